#include "FuelEconomy.h"

#include <QHash>
#include <cmath>

namespace dovra {

FuelStretch fuelStretch(std::optional<qlonglong> previousReading, qlonglong reading, Money liters)
{
    FuelStretch s;
    if (reading <= 0 || !previousReading || *previousReading <= 0 || reading < *previousReading) return s;
    s.distanceKm = reading - *previousReading;
    const double litres = liters.toDouble();
    if (*s.distanceKm > 0 && litres > 0) s.kmPerLiter = double(*s.distanceKm) / litres;
    return s;
}

QList<FuelStretch> fuelStretches(const QList<Refuelling> &refuellings)
{
    QHash<QString, qlonglong> last; // each vehicle's last reading so far
    QList<FuelStretch> out;
    out.reserve(refuellings.size());
    for (const Refuelling &r : refuellings) {
        const auto it = last.constFind(r.carNo);
        out.append(fuelStretch(it == last.constEnd() ? std::nullopt : std::optional<qlonglong>(*it), r.reading, r.liters));
        // A lower reading (a typo, a changed odometer) does not become the base of the next stretch.
        if (r.reading > 0 && (it == last.constEnd() || r.reading >= *it)) last.insert(r.carNo, r.reading);
    }
    return out;
}

QString economyText(const std::optional<double> &kmPerLiter)
{
    return kmPerLiter ? QString::number(*kmPerLiter, 'f', 1) : QString();
}

} // namespace dovra

namespace dovra {

namespace {
// a * b / c in ticks, rounded half away from zero, without overflow.
int64_t mulDiv(int64_t a, int64_t b, int64_t c)
{
#ifdef __SIZEOF_INT128__
    const __int128 n = __int128(a) * b;
    const __int128 half = c / 2;
    return int64_t(n >= 0 ? (n + half) / c : -((-n + half) / c));
#else
    return int64_t(std::llround(static_cast<long double>(a) * b / c));
#endif
}
} // namespace

Money litersFor(Money amount, Money unitPrice)
{
    if (unitPrice.isZero()) return Money();
    return roundedTo(Money::fromTicks(mulDiv(amount.ticks(), Money::kScale, unitPrice.ticks())), 1);
}

Money amountFor(Money liters, Money unitPrice)
{
    if (unitPrice.isZero()) return Money();
    return roundedTo(Money::fromTicks(mulDiv(liters.ticks(), unitPrice.ticks(), Money::kScale)), 0);
}

} // namespace dovra
