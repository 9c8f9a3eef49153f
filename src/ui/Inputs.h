#pragma once

#include "data/Money.h"

#include <QDate>
#include <QLineEdit>

namespace dovra {

// A date box for "YYYY-MM-DD" texts. An empty box reads "-  -" once trimmed,
// as the stored empty dates of this system do.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);
    // The box's text with blanks for the digits not typed ("2024-03-  ").
    QString dateText() const;
    // The trimmed text when it is a real date of exactly ten characters.
    bool hasValidDate() const;
    QDate date() const;
    void setDateText(const QString &text);
    void clearDate() { setDateText(QString()); }

protected:
    // An empty box takes typing from its first digit, however it got the focus.
    void focusInEvent(QFocusEvent *event) override;
};

// True for a ten-character "YYYY-MM-DD" text naming a real day.
bool isDateText(const QString &text);
QDate dateFromText(const QString &text);
QString dateToText(const QDate &date);

// The first and the last day of the month of a date, as "YYYY-MM-DD" texts
// (February ends on the 29th in leap years).
QPair<QString, QString> monthPeriod(const QDate &day);

// A money box: whole won shown as "#,0", typed with or without separators.
class MoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MoneyEdit(QWidget *parent = nullptr, QString format = QStringLiteral("#,0"));
    Money value() const;
    void setValue(Money value);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString m_format;
    // What setValue was given and the text it showed for it: while the text
    // is untouched, value() gives back the amount itself, not its display.
    Money m_given;
    QString m_givenText;
    bool m_typed = false;
};

// A 우편번호 box: the five digits of today's codes, or an older code of six
// ("123-456", typed with or without its dash). A code set in the box shows
// and is given back exactly as it stands.
void makePostCodeInput(QLineEdit *box);
// What a 우편번호 box holds to store: typed six digits get their dash
// ("123456" → "123-456"); an untouched box gives back what it was given.
QString postCodeText(const QLineEdit *box);

} // namespace dovra
