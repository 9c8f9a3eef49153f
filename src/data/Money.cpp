/*
 * Holds money as a whole count of ticks at four decimal places and converts to and from that form.
 * Every conversion here rounds halves away from zero, and parse rejects, rather than wraps, any
 * amount too large for the tick count.
 */
#include "Money.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dovra {

Money roundedTo(Money value, int decimals)
{
    // Out-of-range decimals are clamped. With 0 decimals the step is 10000, so 25000 ticks become
    // 30000 and -25000 become -30000.
    decimals = std::clamp(decimals, 0, 4);
    int64_t step = 1;
    for (int i = decimals; i < 4; ++i) step *= 10;
    const int64_t t = value.ticks();
    const int64_t half = step / 2;
    const int64_t q = t >= 0 ? (t + half) / step : -((-t + half) / step);
    return Money::fromTicks(q * step);
}

Money Money::fromDouble(double value)
{
    return fromTicks(int64_t(std::llround(value * kScale)));
}

Money Money::fromScaled(int64_t value, int scale)
{
    // scale is Firebird's: negative for decimals.
    int shift = 4 + scale; // digits to multiply (>0) or divide (<0)
    // For example, 12345 at scale -2 gives shift 2 and becomes 1234500 ticks.
    if (shift >= 0) {
        int64_t f = 1;
        for (int i = 0; i < shift; ++i) f *= 10;
        return fromTicks(value * f);
    }
    int64_t d = 1;
    for (int i = 0; i < -shift; ++i) d *= 10;
    int64_t q = value / d, r = value % d;
    // For example, 1234567 at scale -6 gives d 100, q 12345 and r 67, so the result is 12346
    // ticks.
    if (2 * (r < 0 ? -r : r) >= d) q += (value < 0 ? -1 : 1);
    return fromTicks(q);
}

int64_t Money::roundedWon() const
{
    int64_t q = m_ticks / kScale, r = m_ticks % kScale;
    // Rounds the same way as fromScaled: 15000 ticks give 2, and -15000 give -2.
    if (2 * (r < 0 ? -r : r) >= kScale) q += (m_ticks < 0 ? -1 : 1);
    return q;
}

std::optional<Money> Money::parse(const QString &text)
{
    QString s;
    for (QChar c : text) {
        // Blanks and commas are dropped wherever they appear, so '1 234,5' parses as 12345.
        if (c.isSpace() || c == QLatin1Char(',')) continue;
        s.append(c);
    }
    if (s.isEmpty()) return std::nullopt;
    bool negative = false;
    int i = 0;
    if (s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+')) { negative = s[0] == QLatin1Char('-'); i = 1; }
    int64_t whole = 0, frac = 0;
    int fracDigits = 0;
    bool any = false, point = false, roundUp = false;
    constexpr int64_t limit = std::numeric_limits<int64_t>::max() / kScale / 10;
    for (; i < s.size(); ++i) {
        QChar c = s[i];
        if (c == QLatin1Char('.')) {
            if (point) return std::nullopt;
            point = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        any = true;
        int digit = c.unicode() - '0';
        if (!point) {
            // Checked before multiplying so that whole*10 cannot overflow. The second check leaves
            // room for the fraction and the round-up added below.
            if (whole > limit) return std::nullopt;
            whole = whole * 10 + digit;
            // Whole won beyond what the tick count holds do not fit: never wrap.
            if (whole > std::numeric_limits<int64_t>::max() / kScale - 1) return std::nullopt;
        } else if (fracDigits < 4) {
            frac = frac * 10 + digit;
            ++fracDigits;
        } else if (fracDigits == 4) {
            // A fifth decimal only decides how the fourth is rounded, and later digits are
            // ignored. For example, '-1,234.56789' gives whole 1234, frac 5678 and a round-up, so
            // -12345679 ticks.
            roundUp = digit >= 5;
            ++fracDigits;
        }
    }
    // A sign or point with no digits, such as '-' or '.', is not a number.
    if (!any) return std::nullopt;
    // Pads short fractions to four digits, so '.5' gives frac 5000.
    for (int k = std::min(fracDigits, 4); k < 4; ++k) frac *= 10;
    int64_t ticks = whole * kScale + frac + (roundUp ? 1 : 0);
    return fromTicks(negative ? -ticks : ticks);
}

} // namespace dovra
