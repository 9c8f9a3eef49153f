#include "VehicleCosts.h"

#include "FuelEconomy.h"

#include <QDate>
#include <QHash>

namespace dovra {

namespace {
QDate day(const QString &text) { return QDate::fromString(text, QStringLiteral("yyyy-MM-dd")); }
bool inside(const QString &d, const QString &from, const QString &to) { return d >= from && d <= to; }
} // namespace

Money incomeInPeriod(const RentalRecord &rental, const QString &from, const QString &to)
{
    const QDate start = day(rental.start), end = day(rental.end), a = day(from), b = day(to);
    if (!start.isValid() || !end.isValid() || !a.isValid() || !b.isValid() || end < start) return Money();
    const QDate first = std::max(start, a), last = std::min(end, b);
    if (last < first) return Money();
    const qint64 days = start.daysTo(end) + 1, within = first.daysTo(last) + 1;
    // Exact: ticks × within ÷ days, then whole won.
    const long double share = static_cast<long double>(rental.amount.ticks()) * within / days;
    return roundedTo(Money::fromTicks(static_cast<int64_t>(share >= 0 ? share + 0.5L : share - 0.5L)), 0);
}

QList<VehicleCostRow> vehicleCosts(const QStringList &carNos, const QList<CostRecord> &records, const QList<RentalRecord> &rentals,
                                   const QString &from, const QString &to)
{
    QList<VehicleCostRow> out;
    for (const QString &car : carNos) {
        VehicleCostRow row;
        row.carNo = car;
        qlonglong low = 0, high = 0;
        int readings = 0;
        QList<Refuelling> refuellings;
        for (const CostRecord &r : records) {
            if (r.carNo != car || !inside(r.day, from, to)) continue;
            switch (r.kind) {
            case CostRecord::Kind::Fuel:
                row.fuel += r.amount;
                row.liters += r.liters;
                refuellings.append({car, r.reading, r.liters});
                break;
            case CostRecord::Kind::Repair: row.repair += r.amount; break;
            case CostRecord::Kind::Expense: row.other += r.amount; break;
            }
            if (r.reading > 0) {
                low = readings == 0 ? r.reading : std::min(low, r.reading);
                high = readings == 0 ? r.reading : std::max(high, r.reading);
                ++readings;
            }
        }
        row.total = row.fuel + row.repair + row.other;
        if (readings >= 2) row.distanceKm = high - low;
        // Economy over the stretches the refuellings close (records come in date order).
        qlonglong km = 0;
        Money stretchLiters;
        const QList<FuelStretch> stretches = fuelStretches(refuellings);
        for (int i = 0; i < stretches.size(); ++i)
            if (stretches[i].kmPerLiter) {
                km += *stretches[i].distanceKm;
                stretchLiters += refuellings[i].liters;
            }
        if (km > 0 && stretchLiters.toDouble() > 0) row.kmPerLiter = double(km) / stretchLiters.toDouble();
        if (row.distanceKm && *row.distanceKm > 0)
            row.costPerKm = roundedTo(Money::fromTicks(row.total.ticks() / *row.distanceKm), 0);
        for (const RentalRecord &rental : rentals)
            if (rental.carNo == car) row.income += incomeInPeriod(rental, from, to);
        row.margin = row.income - row.total;
        out.append(row);
    }
    return out;
}

QList<MonthCosts> monthlyCosts(const QList<CostRecord> &records, const QString &from, const QString &to)
{
    QList<MonthCosts> out;
    const QDate a = day(from), b = day(to);
    if (!a.isValid() || !b.isValid() || b < a) return out;
    QHash<QString, int> index;
    for (QDate m(a.year(), a.month(), 1); m <= b; m = m.addMonths(1)) {
        index.insert(m.toString(QStringLiteral("yyyy-MM")), int(out.size()));
        out.append({m.toString(QStringLiteral("yyyy-MM")), {}, {}, {}});
    }
    for (const CostRecord &r : records) {
        if (!inside(r.day, from, to)) continue;
        const auto it = index.constFind(r.day.left(7));
        if (it == index.constEnd()) continue;
        MonthCosts &m = out[*it];
        switch (r.kind) {
        case CostRecord::Kind::Fuel: m.fuel += r.amount; break;
        case CostRecord::Kind::Repair: m.repair += r.amount; break;
        case CostRecord::Kind::Expense: m.other += r.amount; break;
        }
    }
    return out;
}

} // namespace dovra
