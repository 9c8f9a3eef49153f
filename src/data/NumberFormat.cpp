/*
 * Turns an exact Money amount into display text using a small pattern language. parse reads a
 * format into a Pattern, and formatNumber rounds the tick count in unsigned integers to the
 * pattern's decimals, trims trailing zeros, then pads and groups the whole part. The other two
 * entry points turn their input into Money and use the same routine.
 */
#include "NumberFormat.h"

#include "data/DbRows.h"

namespace dovra {

namespace {

struct Pattern {
    bool grouping = false;
    int minWhole = 1;
    int minDecimals = 0;
    int maxDecimals = 0;
};

// Everything before the first '.' is the whole part, and characters other than ',', '0' and '#'
// are ignored, so "#,##0" asks for grouping and one required digit.
Pattern parse(const QString &format)
{
    Pattern p;
    const int point = format.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? format : format.left(point);
    const QString frac = point < 0 ? QString() : format.mid(point + 1);
    p.grouping = whole.contains(QLatin1Char(','));
    p.minWhole = int(whole.count(QLatin1Char('0')));
    for (QChar c : frac) {
        if (c == QLatin1Char('0')) { ++p.minDecimals; ++p.maxDecimals; }
        else if (c == QLatin1Char('#')) ++p.maxDecimals;
    }
    return p;
}

} // namespace

QString formatNumber(Money value, const QString &format)
{
    const Pattern p = parse(format);
    const int drop = 4 - std::min(p.maxDecimals, 4);
    int64_t ticks = value.ticks();
    const bool negative = ticks < 0;
    // The magnitude is built as -(ticks+1)+1 so that the most negative int64 does not overflow
    // when negated.
    uint64_t mag = negative ? uint64_t(-(ticks + 1)) + 1 : uint64_t(ticks);
    uint64_t div = 1;
    for (int i = 0; i < drop; ++i) div *= 10;
    uint64_t q = mag / div, r = mag % div;
    // Rounds half away from zero on the magnitude: with "#,0.##", 12350 ticks gives q 123 and r
    // 50, and 50*2 >= 100 raises q to 124, shown as "1.24".
    if (div > 1 && r * 2 >= div) ++q;
    const int decimals = 4 - drop;
    uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    QString whole = QString::number(q / scale);
    QString frac = decimals ? QString::number(q % scale).rightJustified(decimals, QLatin1Char('0')) : QString();
    while (frac.size() > p.minDecimals && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    // A pattern with no '0' before the point drops the lone zero, so 0.5 with ".#" shows as ".5".
    if (p.minWhole == 0 && whole == QLatin1String("0") && !frac.isEmpty()) whole.clear();
    while (whole.size() < p.minWhole) whole.prepend(QLatin1Char('0'));
    if (p.grouping)
        for (int i = int(whole.size()) - 3; i > 0; i -= 3) whole.insert(i, QLatin1Char(','));
    QString result = frac.isEmpty() ? whole : whole + QLatin1Char('.') + frac;
    // No sign when the amount rounds to zero: -4000 ticks with "#,0" gives q 0 and shows "0", not
    // "-0".
    if (negative && q != 0) result.prepend(QLatin1Char('-'));
    return result;
}

QString formatNumber(qlonglong value, const QString &format)
{
    return formatNumber(Money::fromWon(value), format);
}

QString formatValue(const QVariant &value, const QString &format)
{
    if (value.isNull()) return QString();
    const int id = value.metaType().id();
    if (value.metaType() == QMetaType::fromType<Money>() || id == QMetaType::Int || id == QMetaType::LongLong
        || id == QMetaType::Double || id == QMetaType::Short)
        return formatNumber(valueMoney(value), format);
    const QString text = valueText(value);
    auto parsed = Money::parse(text);
    return parsed ? formatNumber(*parsed, format) : text;
}

} // namespace dovra
