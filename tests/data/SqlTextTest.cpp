/*
 * Tests the helpers that build SQL literals, and the fixed-point Money type with ten thousand
 * ticks to one unit. QuotedText trims the text and doubles its quotes, while the AsTyped form only
 * doubles them. NumberText and AmountText print integers and amounts, the latter to at most 15
 * significant digits. Money parses text, converts scaled integers and rounds half away from zero.
 */
#include "data/Money.h"
#include "data/SqlText.h"

#include <gtest/gtest.h>

using namespace dovra;

TEST(SqlText, QuotedTextTrimsAndDoublesQuotes)
{
    // Trimming removes tabs, line ends and control characters such as \x01 along with spaces, but
    // inner runs of spaces stay.
    const struct { QString in; QString out; } cases[] = {
        {QStringLiteral("  ABC  "), QStringLiteral("'ABC'")},
        {QString(), QStringLiteral("''")},
        {QStringLiteral("\t\r\n 한글 \x01"), QStringLiteral("'한글'")},
        {QStringLiteral("O'Neil 건설"), QStringLiteral("'O''Neil 건설'")},
        {QStringLiteral("X' OR '1'='1"), QStringLiteral("'X'' OR ''1''=''1'")},
        {QStringLiteral("a  b"), QStringLiteral("'a  b'")},
    };
    for (const auto &c : cases) EXPECT_EQ(QuotedText(c.in), c.out) << c.in.toStdString();
    // The AsTyped form keeps the outer spaces and only doubles the quote.
    EXPECT_EQ(QuotedTextAsTyped(QStringLiteral(" O'Neil ")), QStringLiteral("' O''Neil '"));
}

TEST(SqlText, NumberTextAndAmountText)
{
    EXPECT_EQ(NumberText(-5), QStringLiteral("-5"));
    EXPECT_EQ(NumberText(0), QStringLiteral("0"));
    EXPECT_EQ(NumberText(2147483647), QStringLiteral("2147483647"));
    // The minimum int is written as -2147483647 - 1 because 2147483648 does not fit in an int
    // literal.
    EXPECT_EQ(NumberText(-2147483647 - 1), QStringLiteral("-2147483648"));

    // 125000 ticks print as 12.5 and -50000 as -5, with trailing zeros dropped.
    const struct { int64_t ticks; const char *text; } amounts[] = {
        {0, "0"},
        {150000LL * 10000, "150000"},
        {125000, "12.5"},
        {-125000, "-12.5"},
        {-50000, "-5"},
        {1, "0.0001"},
        {-1, "-0.0001"},
        {12345678901234LL * 10000 + 5678, "12345678901234.6"}, // 15 significant digits, rounded
        {9999999999999999LL, "1000000000000"},                // 16 digits round to 15
        {INT64_MIN, "-922337203685478"},
    };
    // INT64_MIN ticks are -922337203685477.5808 units, which at 15 significant digits prints as
    // -922337203685478.
    for (const auto &a : amounts)
        EXPECT_EQ(AmountText(Money::fromTicks(a.ticks)), QString::fromLatin1(a.text)) << a.ticks;
}

TEST(Money, ParseScaleAndRound)
{
    EXPECT_EQ(Money::parse(QStringLiteral("1,234,567")), Money::fromWon(1234567));
    EXPECT_EQ(Money::parse(QStringLiteral(" -12.5 ")), Money::fromTicks(-125000));
    EXPECT_EQ(Money::parse(QStringLiteral("0.00005")), Money::fromTicks(1)); // rounded half up
    EXPECT_FALSE(Money::parse(QStringLiteral("12a")).has_value());
    EXPECT_FALSE(Money::parse(QStringLiteral("")).has_value());
    EXPECT_FALSE(Money::parse(QStringLiteral("1.2.3")).has_value());
    EXPECT_EQ(Money::fromScaled(1234567, -2), Money::fromTicks(123456700)); // NUMERIC(15,2) 12345.67
    EXPECT_EQ(Money::fromScaled(-15, -5), Money::fromTicks(-2));             // -0.00015 rounds away
    // 15000 ticks are 1.5 units, and halves round away from zero, giving 2 and -2.
    EXPECT_EQ(Money::fromTicks(15000).roundedWon(), 2);
    EXPECT_EQ(Money::fromTicks(-15000).roundedWon(), -2);
    // Exact sums where binary floating point is not.
    Money sum;
    for (int i = 0; i < 10; ++i) sum += *Money::parse(QStringLiteral("0.1"));
    EXPECT_EQ(sum, Money::fromWon(1));
}
