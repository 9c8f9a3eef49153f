/*
 * Provides the date and money boxes and the date and post-code helpers the screens share. Dates
 * travel as "yyyy-MM-dd" text, and DateEdit reads back what its input mask shows, blanks included.
 * MoneyEdit keeps the amount it was given beside its formatted text. Reading an untouched box
 * therefore returns that exact amount, while typed text is parsed and rounded to the display
 * format's decimals. The post-code helpers limit a line edit to short digit codes and add the dash
 * to six typed digits.
 */
#include "Inputs.h"

#include "data/IsoDate.h"
#include "data/NumberFormat.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>

namespace dovra {

bool isDateText(const QString &text)
{
    // Both the length and a valid date are required; the trimmed empty mask "-  -" fails on its
    // length alone.
    return text.size() == 10 && dateFromText(text).isValid();
}

QDate dateFromText(const QString &text)
{
    // The stored form read directly (lists read thousands of dates); the
    // general parser only for what that does not take.
    const QDate day = isoDate(text);
    return day.isValid() ? day : QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

QString dateToText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QPair<QString, QString> monthPeriod(const QDate &day)
{
    // left(8) keeps "YYYY-MM-": for 2024-02-10 the pair is "2024-02-01" and "2024-02-29".
    const QString prefix = dateToText(day).left(8);
    return {prefix + QStringLiteral("01"), prefix + QString::number(day.daysInMonth())};
}

DateEdit::DateEdit(QWidget *parent) : QLineEdit(parent)
{
    // The mask takes digits only and shows blanks as underscores; the dashes belong to the mask,
    // which is why setDateText removes them before setText.
    setInputMask(QStringLiteral("9999-99-99;_"));
    setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 24);
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 16);
}

QString DateEdit::dateText() const
{
    QString t = displayText();
    // Underscores become spaces, so an empty box reads "    -  -  " and trims to "-  -".
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    return t;
}

bool DateEdit::hasValidDate() const
{
    return isDateText(dateText().trimmed());
}

QDate DateEdit::date() const
{
    return dateFromText(dateText().trimmed());
}

void DateEdit::setDateText(const QString &text)
{
    QString digits = text.trimmed();
    digits.remove(QLatin1Char('-'));
    setText(digits);
}

void DateEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Only an empty box moves the cursor to the start; a partly typed date keeps the cursor where
    // the click put it.
    if (dateText().trimmed() == QLatin1String("-  -")) setCursorPosition(0);
}

MoneyEdit::MoneyEdit(QWidget *parent, QString format) : QLineEdit(parent), m_format(std::move(format))
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The validator accepts an optional minus, digits with commas and one decimal part; whether
    // the number fits is checked at save time.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9,]*(\\.[0-9]*)?")), this));
    setValue(Money());
    connect(this, &QLineEdit::textEdited, this, [this] { m_typed = true; });
}

Money MoneyEdit::value() const
{
    // Untouched text returns the exact given amount, even one with more decimals than the format
    // shows.
    if (!m_typed && text() == m_givenText) return m_given;
    const Money m = Money::parse(text()).value_or(Money());
    // A typed amount holds what the box shows: as many decimals as its format has.
    const int point = m_format.indexOf(QLatin1Char('.'));
    // The decimals follow the format: "#,0" has no point and gives 0, while "#,0.00" gives 2, so a
    // typed 1.234 reads as 1.23.
    const int decimals = point < 0 ? 0 : int(m_format.size() - point - 1);
    return roundedTo(m, decimals);
}

void MoneyEdit::setValue(Money value)
{
    m_given = value;
    m_givenText = formatNumber(value, m_format);
    setText(m_givenText);
    m_typed = false;
}

void MoneyEdit::focusOutEvent(QFocusEvent *event)
{
    // A text that is no amount stays as typed, for the save to refuse.
    if (text().trimmed().isEmpty() || Money::parse(text())) setValue(value());
    QLineEdit::focusOutEvent(event);
}

void makePostCodeInput(QLineEdit *box)
{
    box->setInputMask(QString());
    box->setMaxLength(7);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}|\\d{3}-\\d{0,3}")), box));
}

QString postCodeText(const QLineEdit *box)
{
    const QString text = box->text().trimmed();
    // An untouched box returns its text untrimmed, exactly as it was set.
    if (!box->isModified()) return box->text();
    static const QRegularExpression sixDigits(QStringLiteral("^\\d{6}$"));
    // Only six bare digits get the dash; five digits and "123-456" pass through unchanged.
    return sixDigits.match(text).hasMatch() ? text.left(3) + QLatin1Char('-') + text.mid(3) : text;
}

} // namespace dovra
