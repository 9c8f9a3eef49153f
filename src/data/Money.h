#pragma once

#include <QMetaType>
#include <QString>
#include <cstdint>
#include <optional>

namespace dovra {

// An exact amount of money: a count of ten-thousandths of a won.
// Amounts are summed and compared as integers, never as binary floats.
class Money {
public:
    static constexpr int64_t kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromTicks(int64_t ticks) { Money m; m.m_ticks = ticks; return m; }
    static constexpr Money fromWon(int64_t won) { return fromTicks(won * kScale); }
    // Rounds half away from zero to the nearest ten-thousandth.
    static Money fromDouble(double value);
    // A decimal number with '.' as point; blanks and thousands separators are ignored.
    // Returns nothing for text that is not a number or does not fit.
    static std::optional<Money> parse(const QString &text);
    // A value held with the given decimal scale (Firebird's NUMERIC: value * 10^scale).
    static Money fromScaled(int64_t value, int scale);

    constexpr int64_t ticks() const { return m_ticks; }
    double toDouble() const { return double(m_ticks) / kScale; }
    // Whole won, rounded half away from zero.
    int64_t roundedWon() const;
    bool isZero() const { return m_ticks == 0; }
    bool isNegative() const { return m_ticks < 0; }

    Money operator+(Money o) const { return fromTicks(m_ticks + o.m_ticks); }
    Money operator-(Money o) const { return fromTicks(m_ticks - o.m_ticks); }
    Money operator-() const { return fromTicks(-m_ticks); }
    Money &operator+=(Money o) { m_ticks += o.m_ticks; return *this; }
    Money &operator-=(Money o) { m_ticks -= o.m_ticks; return *this; }
    auto operator<=>(const Money &) const = default;

private:
    int64_t m_ticks = 0;
};

// The amount rounded half away from zero to the given number of decimals (0–4).
Money roundedTo(Money value, int decimals);

} // namespace dovra

Q_DECLARE_METATYPE(dovra::Money)
