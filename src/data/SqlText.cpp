/*
 * Turns values into SQL text: trimmed, quote-doubled string literals, plain integers, exact
 * decimal amounts built from Money's ticks, and the one reserved column name in double quotes.
 */
#include "SqlText.h"

namespace dovra {

// Code points up to 0x20 count as blank, so tabs, line breaks and other control characters are
// trimmed along with spaces; an all-blank text becomes empty.
QString TrimText(const QString &text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20) ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20) --end;
    return text.mid(begin, end - begin);
}

QString QuotedText(const QString &text)
{
    QString trimmed = TrimText(text);
    // Example: O'Neil becomes 'O''Neil'.
    trimmed.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + trimmed + QLatin1Char('\'');
}

QString QuotedTextAsTyped(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString NumberText(int32_t value)
{
    return QString::number(value);
}

// The digits are read as ten-thousandths: ticks 12345 give 1.2345, ticks 5 are padded to 00005 and
// give 0.0005, and ticks -1500000 give -150.
QString AmountText(Money value)
{
    int64_t ticks = value.ticks();
    bool negative = ticks < 0;
    // The negation goes through ticks+1, so the smallest int64 does not overflow.
    uint64_t magnitude = negative ? uint64_t(-(ticks + 1)) + 1 : uint64_t(ticks);
    // Exact decimal digits of magnitude / 10000.
    QString digits = QString::number(magnitude);
    while (digits.size() < 5) digits.prepend(QLatin1Char('0'));
    QString whole = digits.left(digits.size() - 4);
    QString frac = digits.right(4);
    // Keep at most 15 significant digits, rounding half up.
    QString all = whole + frac;
    int firstSignificant = 0;
    while (firstSignificant < all.size() && all[firstSignificant] == QLatin1Char('0')) ++firstSignificant;
    int significant = all.size() - firstSignificant;
    // Example: ticks 1234567890123456 have 16 significant digits; the dropped last digit 6 rounds
    // the 5 before it up, which gives 1234567890123460, whole 123456789012 and frac 3460, and
    // after the trailing zero goes the result is 123456789012.346.
    if (significant > 15) {
        int cut = firstSignificant + 15; // index of the first dropped digit
        bool up = all[cut] >= QLatin1Char('5');
        for (int i = cut; i < all.size(); ++i) all[i] = QLatin1Char('0');
        for (int i = cut - 1; up && i >= 0; --i) {
            if (all[i] == QLatin1Char('9')) { all[i] = QLatin1Char('0'); }
            else { all[i] = QChar(all[i].unicode() + 1); up = false; }
        }
        // A carry past the first digit adds a new leading 1, as when all the kept digits are 9.
        if (up) all.prepend(QLatin1Char('1'));
        whole = all.left(all.size() - 4);
        frac = all.right(4);
    }
    while (whole.size() > 1 && whole[0] == QLatin1Char('0')) whole.remove(0, 1);
    while (!frac.isEmpty() && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    QString result = frac.isEmpty() ? whole : whole + QLatin1Char('.') + frac;
    // A negative amount never comes out as -0.
    if (negative && result != QLatin1String("0")) result.prepend(QLatin1Char('-'));
    return result;
}

QString ColumnSql(const QString &column)
{
    return column == QLatin1String("COMMENT") ? QStringLiteral("\"COMMENT\"") : column;
}

} // namespace dovra
