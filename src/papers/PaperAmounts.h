#pragma once

#include "data/Money.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace dovra {

// The arithmetic of the papers: VAT, whole won, amounts in words, days.

// A rental amount split for the papers, in whole won.
struct VatAmounts {
    int64_t supply = 0; // 공급가액
    int64_t tax = 0;    // 세액
    int64_t total = 0;  // 합계
};
// With the tax included in the amount: supply = amount × 10 ÷ 11 rounded
// down, tax = amount − supply. Without: tax = 10 % rounded down, total =
// amount + tax. Negative amounts are split like their positive counterparts.
VatAmounts vatAmounts(int64_t amountWon, bool taxIncluded);
// The contract amount in whole won as the papers print it (half away from zero).
int64_t paperWon(Money amount);

// A whole number in Korean words as written on money papers: every digit
// with its place (일천이백삼십사만오천육백칠십팔), "영" for 0, a leading
// "마이너스" for a negative amount. Up to 조 (10^16 − 1).
QString koreanNumberWords(int64_t value);
// "금 일백이십만원정"
QString amountInWords(int64_t won);

// Days of a rental period, first and last included; 0 when either date is not valid or the end is before the start.
int rentalDays(const QDate &start, const QDate &end);

} // namespace dovra
