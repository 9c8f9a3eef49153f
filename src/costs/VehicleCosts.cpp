/*
 * Turns the cost records of the three logs and rental contracts into per-vehicle and per-month
 * reports for a period given as "YYYY-MM-DD" texts. vehicleCosts sums each vehicle's costs,
 * odometer spread, fuel economy and apportioned income; utilisation and monthlyUtilisation mark
 * rented days in bool vectors over the period, so overlapping contracts count a day once, and
 * fleetUtilisation totals those rows. Every contract's income goes through incomeInDays, which
 * spreads its amount evenly over its days.
 */
#include "VehicleCosts.h"

#include "FuelEconomy.h"
#include "data/IsoDate.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QVector>

#include <algorithm>

namespace dovra {

namespace {
QDate day(const QString &text) { return isoDate(text); }
// Plain text comparison, which for "YYYY-MM-DD" texts is date order, so records are filtered
// without building a QDate.
bool inside(const QString &d, const QString &from, const QString &to) { return d >= from && d <= to; }
// Where a text's characters lie, and how many: shared copies of one text
// have the same place.
using TextPlace = std::pair<const QChar *, qsizetype>;
TextPlace placeOf(const QString &text) { return {text.constData(), text.size()}; }
} // namespace

namespace {
// The share of a contract inside the period [a, b] (both valid).
Money incomeInDays(const QDate &start, const QDate &end, Money amount, const QDate &a, const QDate &b)
{
    // An invalid or reversed contract earns nothing, as does one whose days miss [a, b].
    if (!start.isValid() || !end.isValid() || end < start) return Money();
    const QDate first = std::max(start, a), last = std::min(end, b);
    if (last < first) return Money();
    // Both counts are inclusive: a contract from the 1st to the 30th has 30 days; if the period
    // covers its 21st to 30th, within is 10, so 300,000 won yields 300,000 × 10 ÷ 30 = 100,000.
    const qint64 days = start.daysTo(end) + 1, within = first.daysTo(last) + 1;
    // Exact: ticks × within ÷ days, then whole won.
    const long double share = static_cast<long double>(amount.ticks()) * within / days;
    // The share is rounded half away from zero to a whole tick before roundedTo brings it to whole
    // won.
    return roundedTo(Money::fromTicks(static_cast<int64_t>(share >= 0 ? share + 0.5L : share - 0.5L)), 0);
}
} // namespace

Money incomeInPeriod(const RentalRecord &rental, const QString &from, const QString &to)
{
    const QDate a = day(from), b = day(to);
    if (!a.isValid() || !b.isValid()) return Money();
    return incomeInDays(day(rental.start), day(rental.end), rental.amount, a, b);
}

QList<VehicleCostRow> vehicleCosts(const QStringList &carNos, const QList<CostRecord> &records, const QList<RentalRecord> &rentals,
                                   const QString &from, const QString &to)
{
    // One pass over the records and one over the contracts, each to its
    // vehicle's row: the time grows with the records, not with fleet × records.
    QHash<QString, int> rowOf;
    rowOf.reserve(carNos.size());
    QList<VehicleCostRow> out;
    out.reserve(carNos.size());
    for (const QString &car : carNos) {
        // Only a vehicle's first position is recorded; a later duplicate still gets a row but
        // collects no records or contracts itself.
        if (!rowOf.contains(car)) rowOf.insert(car, int(out.size()));
        VehicleCostRow row;
        row.carNo = car;
        out.append(row);
    }
    // Per vehicle: the lowest and highest nonzero odometer readings, how many there were, and the
    // refuellings in record order for the economy.
    struct Readings {
        qlonglong low = 0, high = 0;
        int count = 0;
        QList<Refuelling> refuellings;
    };
    QList<Readings> readings(out.size());
    // Records read in bulk share one text per vehicle and per day (see
    // DbRows::TextCache): a text seen before is known by where it lies and
    // its length, without hashing or comparing its characters again.
    QHash<TextPlace, int> rowOfText;
    rowOfText.reserve(carNos.size() * 2);
    const auto vehicleRow = [&](const QString &carNo) {
        auto known = rowOfText.constFind(placeOf(carNo));
        // A carNo outside the fleet is cached as -1, so its later records are skipped without
        // another lookup in rowOf.
        if (known == rowOfText.constEnd()) known = rowOfText.insert(placeOf(carNo), rowOf.value(carNo, -1));
        return *known;
    };
    TextPlace lastDay;
    bool lastInside = false;
    for (const CostRecord &r : records) {
        const int vehicle = vehicleRow(r.carNo);
        // Consecutive records of one day share its text, so the period test runs once per run of a
        // day; the null check still tests a first record whose place equals the empty default.
        if (placeOf(r.day) != lastDay || !lastDay.first) {
            lastDay = placeOf(r.day);
            lastInside = inside(r.day, from, to);
        }
        if (vehicle < 0 || !lastInside) continue;
        VehicleCostRow &row = out[vehicle];
        Readings &k = readings[vehicle];
        switch (r.kind) {
        case CostRecord::Kind::Fuel:
            row.fuel += r.amount;
            row.liters += r.liters;
            k.refuellings.append({r.carNo, r.reading, r.liters});
            break;
        case CostRecord::Kind::Repair: row.repair += r.amount; break;
        case CostRecord::Kind::Expense: row.other += r.amount; break;
        }
        if (r.reading > 0) {
            // The first reading sets both bounds; a reading of 0 means none and never widens the
            // spread.
            k.low = k.count == 0 ? r.reading : std::min(k.low, r.reading);
            k.high = k.count == 0 ? r.reading : std::max(k.high, r.reading);
            ++k.count;
        }
    }
    const QDate a = day(from), b = day(to);
    if (a.isValid() && b.isValid())
    {
        // Shared texts (see above) are read once: a day's date, a vehicle's row.
        QHash<TextPlace, QDate> dates;
        const auto dateOf = [&dates](const QString &text) {
            auto it = dates.constFind(placeOf(text));
            if (it == dates.constEnd()) it = dates.insert(placeOf(text), day(text));
            return *it;
        };
        for (const RentalRecord &rental : rentals) {
            // A contract outside the period adds nothing: told by its texts, before any date is made.
            if (rental.end < from || rental.start > to) continue;
            const int vehicle = vehicleRow(rental.carNo);
            if (vehicle >= 0) out[vehicle].income += incomeInDays(dateOf(rental.start), dateOf(rental.end), rental.amount, a, b);
        }
    }
    for (int i = 0; i < out.size(); ++i) {
        VehicleCostRow &row = out[i];
        // A vehicle named twice gets the same figures twice.
        const int first = rowOf.value(row.carNo);
        // rowOf holds each vehicle's first position, and only that row collected records and
        // contracts; as it comes earlier in this loop, it is already complete when a duplicate
        // copies it whole.
        if (first != i) {
            row = out[first];
            continue;
        }
        const Readings &k = readings[i];
        row.total = row.fuel + row.repair + row.other;
        // With fewer than two readings the distance stays empty, and so does the cost per km.
        if (k.count >= 2) row.distanceKm = k.high - k.low;
        // Economy over the stretches the refuellings close (records come in date order).
        qlonglong km = 0;
        Money stretchLiters;
        const QList<FuelStretch> stretches = fuelStretches(k.refuellings);
        // Only stretches with a km-per-litre figure count: their distances and the litres at the
        // same index are summed, so 300 km and 400 km on 20 and 30 litres give 700 ÷ 50 = 14.
        for (int s = 0; s < stretches.size(); ++s)
            if (stretches[s].kmPerLiter) {
                km += *stretches[s].distanceKm;
                stretchLiters += k.refuellings[s].liters;
            }
        if (km > 0 && stretchLiters.toDouble() > 0) row.kmPerLiter = double(km) / stretchLiters.toDouble();
        if (row.distanceKm && *row.distanceKm > 0)
            row.costPerKm = roundedTo(Money::fromTicks(row.total.ticks() / *row.distanceKm), 0);
        row.margin = row.income - row.total;
    }
    return out;
}

namespace {
// Marks the days of the period [a, b] (also given as its texts) that the
// contract covers; false when it covers none.
bool markRented(QVector<bool> &marks, const RentalRecord &c, const QDate &a, const QDate &b, const QString &from, const QString &to)
{
    if (c.end < from || c.start > to) return false;
    const QDate s = day(c.start), e = day(c.end);
    if (!s.isValid() || !e.isValid() || e < s) return false;
    // A vector left empty by the caller is sized to the period by the first contract that meets
    // it; monthlyUtilisation relies on this, and a vector still empty afterwards means no contract
    // met the period.
    if (marks.isEmpty()) marks.resize(int(a.daysTo(b)) + 1);
    // d runs over the overlap as offsets from a: a period from the 1st to the 31st and a contract
    // from the 28th to the 3rd of the next month mark indexes 27 to 30.
    for (qint64 d = a.daysTo(std::max(s, a)); d <= a.daysTo(std::min(e, b)); ++d) marks[int(d)] = true;
    return true;
}
} // namespace

QList<UtilisationRow> utilisation(const QStringList &carNos, const QList<RentalRecord> &rentals, const QString &from, const QString &to)
{
    const QDate a = day(from), b = day(to);
    // A missing or reversed period gives 0 days: every row then stays empty with rate 0 and no
    // contract is read.
    const int days = a.isValid() && b.isValid() && a <= b ? int(a.daysTo(b)) + 1 : 0;
    QHash<QString, int> rowOf;
    QList<UtilisationRow> out;
    QList<QVector<bool>> covered;
    for (const QString &car : carNos) {
        // Unlike vehicleCosts, a vehicle named twice gets a single row here.
        if (rowOf.contains(car)) continue;
        rowOf.insert(car, int(out.size()));
        UtilisationRow r;
        r.carNo = car;
        r.periodDays = days;
        out.append(r);
        covered.append(QVector<bool>(days, false));
    }
    if (days > 0)
        for (const RentalRecord &c : rentals) {
            const auto row = rowOf.constFind(c.carNo);
            // Each contract that met the period adds its own share of income even where its days
            // overlap another's, while the marks count such days once.
            if (row != rowOf.constEnd() && markRented(covered[*row], c, a, b, from, to)) out[*row].income += incomeInDays(day(c.start), day(c.end), c.amount, a, b);
        }
    for (int i = 0; i < out.size(); ++i) {
        UtilisationRow &r = out[i];
        r.rentedDays = int(std::count(covered[i].begin(), covered[i].end(), true));
        r.rate = days > 0 ? 100.0 * r.rentedDays / days : 0;
        if (r.rentedDays > 0) r.incomePerDay = roundedTo(Money::fromTicks(r.income.ticks() / r.rentedDays), 0);
    }
    return out;
}

UtilisationRow fleetUtilisation(const QList<UtilisationRow> &rows)
{
    UtilisationRow fleet;
    // available sums every vehicle's period days, while periodDays keeps the last row's value,
    // which utilisation gives all rows alike; two vehicles over 31 days rented 10 and 21 days give
    // 31 ÷ 62 = 50%.
    qint64 available = 0;
    for (const UtilisationRow &r : rows) {
        fleet.rentedDays += r.rentedDays;
        fleet.income += r.income;
        available += r.periodDays;
        fleet.periodDays = r.periodDays;
    }
    fleet.rate = available > 0 ? 100.0 * fleet.rentedDays / available : 0;
    if (fleet.rentedDays > 0) fleet.incomePerDay = roundedTo(Money::fromTicks(fleet.income.ticks() / fleet.rentedDays), 0);
    return fleet;
}

QList<MonthUtilisation> monthlyUtilisation(const QStringList &carNos, const QList<RentalRecord> &rentals, const QString &from,
                                           const QString &to)
{
    QList<MonthUtilisation> out;
    const QDate a = day(from), b = day(to);
    if (!a.isValid() || !b.isValid() || b < a) return out;
    // As a set, the fleet counts a vehicle named twice once in vehicleDays.
    QSet<QString> fleet(carNos.begin(), carNos.end());
    // Each vehicle's rented days, once each, over the period.
    QHash<QString, QVector<bool>> covered;
    for (const RentalRecord &c : rentals)
        if (fleet.contains(c.carNo)) markRented(covered[c.carNo], c, a, b, from, to);
    // m steps through month starts from the period's first month, and first and last clip each
    // month to the period: 15 January to 10 March yields January from the 15th, all of February,
    // and March up to the 10th.
    for (QDate m(a.year(), a.month(), 1); m <= b; m = m.addMonths(1)) {
        const QDate first = std::max(m, a), last = std::min(m.addMonths(1).addDays(-1), b);
        MonthUtilisation u;
        u.month = m.toString(QStringLiteral("yyyy-MM"));
        // Three vehicles over the 17 days from 15 to 31 January give 51 vehicle-days.
        u.vehicleDays = int(fleet.size()) * (int(first.daysTo(last)) + 1);
        for (const QVector<bool> &marks : std::as_const(covered))
            if (!marks.isEmpty()) // a vehicle whose contracts all missed the period
                for (qint64 d = a.daysTo(first); d <= a.daysTo(last); ++d) u.rentedDays += marks[int(d)];
        u.rate = u.vehicleDays > 0 ? 100.0 * u.rentedDays / u.vehicleDays : 0;
        out.append(u);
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
        // A record's month is the first seven characters of its day, which match the "yyyy-MM"
        // keys for "YYYY-MM-DD" texts.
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
