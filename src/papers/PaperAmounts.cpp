/*
 * Computes the figures the papers print: the VAT split, the amount in whole won, the amount in
 * Korean words and rental day counts. vatAmounts splits the absolute amount and then restores the
 * sign on all three parts, so a refund mirrors a charge. koreanNumberWords walks four groups of
 * four digits, from 조 down to units. Values it cannot word are returned as plain digits.
 */
#include "PaperAmounts.h"

#include <cstdlib>

namespace dovra {

VatAmounts vatAmounts(int64_t amountWon, bool taxIncluded)
{
    const bool negative = amountWon < 0;
    const int64_t a = negative ? -amountWon : amountWon;
    VatAmounts v;
    if (taxIncluded) {
        // a × 10 ÷ 11 without overflowing for the largest amounts the columns hold.
        v.supply = (a / 11) * 10 + ((a % 11) * 10) / 11;
        v.tax = a - v.supply;
        v.total = a;
    } else {
        v.supply = a;
        // The tax is 10 % rounded down, e.g. 12345 gives tax 1234 and total 13579.
        v.tax = a / 10;
        v.total = a + v.tax;
    }
    if (negative) {
        v.supply = -v.supply;
        v.tax = -v.tax;
        v.total = -v.total;
    }
    return v;
}

int64_t paperWon(Money amount)
{
    return amount.roundedWon();
}

QString koreanNumberWords(int64_t value)
{
    if (value == 0) return QStringLiteral("영");
    if (value < 0) {
        // INT64_MIN has no positive counterpart in int64_t, so it is returned as digits instead of
        // being negated.
        if (value == INT64_MIN) return QString::number(value);
        return QStringLiteral("마이너스") + koreanNumberWords(-value);
    }
    constexpr int64_t kLimit = 10000000000000000LL; // 10^16: past 9999조
    if (value >= kLimit) return QString::number(value);
    static const QString digits[] = {QString(), QStringLiteral("일"), QStringLiteral("이"), QStringLiteral("삼"), QStringLiteral("사"),
                                     QStringLiteral("오"), QStringLiteral("육"), QStringLiteral("칠"), QStringLiteral("팔"), QStringLiteral("구")};
    static const QString places[] = {QStringLiteral("천"), QStringLiteral("백"), QStringLiteral("십"), QString()};
    static const QString groups[] = {QStringLiteral("조"), QStringLiteral("억"), QStringLiteral("만"), QString()};
    QString out;
    int64_t groupSize = 1000000000000LL; // 10^12: the 조 group
    // Example: 12345678 skips the empty 조 and 억 groups. Group 1234 gives 일천이백삼십사만 and 5678 gives
    // 오천육백칠십팔. A digit 1 is written as 일 too, and zero groups and digits add nothing.
    for (int g = 0; g < 4; ++g, groupSize /= 10000) {
        const int group = int((value / groupSize) % 10000);
        if (group == 0) continue;
        int divisor = 1000;
        for (int p = 0; p < 4; ++p, divisor /= 10) {
            const int d = (group / divisor) % 10;
            if (d) out += digits[d] + places[p];
        }
        out += groups[g];
    }
    return out;
}

QString amountInWords(int64_t won)
{
    return QStringLiteral("금 ") + koreanNumberWords(won) + QStringLiteral("원정");
}

int rentalDays(const QDate &start, const QDate &end)
{
    if (!start.isValid() || !end.isValid() || end < start) return 0;
    // Both ends count, so a rental that starts and ends on the same day is 1 day.
    return int(start.daysTo(end)) + 1;
}

} // namespace dovra
