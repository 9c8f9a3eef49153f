#include "OdometerProjection.h"

#include "data/DbRows.h"
#include "data/TDM.h"
#include "ui/Inputs.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace dovra {

QDate projectedOdometerDate(QList<OdometerReading> readings, qint64 trigger, const QDate &today, int windowDays)
{
    const QDate from = today.addDays(-windowDays);
    // The fuel and repair logs store 0 for a mileage left empty: no reading.
    readings.erase(std::remove_if(readings.begin(), readings.end(),
                                  [&](const OdometerReading &r) { return !r.day.isValid() || r.day < from || r.day > today || r.km <= 0; }),
                   readings.end());
    std::stable_sort(readings.begin(), readings.end(), [](const OdometerReading &a, const OdometerReading &b) {
        return a.day != b.day ? a.day < b.day : a.km < b.km;
    });
    if (readings.size() < 2) return {};
    // A reading below an earlier one (a typing slip, a changed meter) makes every pace a guess.
    for (int i = 1; i < readings.size(); ++i)
        if (readings[i].km < readings[i - 1].km) return {};
    const OdometerReading &first = readings.first(), &last = readings.last();
    const qint64 days = first.day.daysTo(last.day);
    const double distance = last.km - first.km;
    if (days <= 0 || distance <= 0) return {};
    if (trigger <= first.km) return {};

    if (trigger > last.km) {
        const double ahead = std::ceil((trigger - last.km) * double(days) / distance);
        if (ahead > 3650) return {};
        return last.day.addDays(qint64(ahead));
    }
    // Reached inside the window: between the readings that enclose it.
    for (int i = 1; i < readings.size(); ++i) {
        const OdometerReading &a = readings[i - 1], &b = readings[i];
        if (a.km < trigger && trigger <= b.km) {
            const double share = (trigger - a.km) / (b.km - a.km);
            return a.day.addDays(qint64(std::ceil(share * double(a.day.daysTo(b.day)))));
        }
    }
    return {};
}

QMap<QString, QList<OdometerReading>> readOdometerReadings(DbConnection &db, const QStringList &cars, const QDate &from,
                                                           const QDate &to)
{
    QMap<QString, QList<OdometerReading>> out;
    if (cars.isEmpty()) return out;
    // The period's readings of every vehicle by date range, in one statement
    // (the logs are indexed by day); the vehicles asked for are kept here.
    const QSet<QString> wanted(cars.begin(), cars.end());
    const QString a = dateToText(from), b = dateToText(to);
    const DbRows rows = db.query(QStringLiteral("Select CarNo, WorkDay, Cast(Mile as Numeric(18,4)) as Mile From CarMile Where WorkDay>=? and WorkDay<=? "
                                                "Union All Select CarNo, WorkDay, CarMile From CarOil Where WorkDay>=? and WorkDay<=? and CarMile>0 "
                                                "Union All Select CarNo, WorkDay, Mile From CarFix Where WorkDay>=? and WorkDay<=? and Mile>0"),
                                 {a, b, a, b, a, b});
    for (int i = 0; i < rows.size(); ++i) {
        const QString car = rows.text(i, QStringLiteral("CARNO"));
        if (!wanted.contains(car)) continue;
        const QString day = rows.text(i, QStringLiteral("WORKDAY")).trimmed();
        if (!isDateText(day)) continue;
        out[car].append({dateFromText(day), rows.money(i, QStringLiteral("MILE")).toDouble()});
    }
    return out;
}

qint64 odometerTrigger(const QString &alarmWay, const QString &runValue)
{
    const QString way = alarmWay.trimmed();
    if (way != QStringLiteral("운행") && way != QStringLiteral("마일")) return -1;
    bool ok = false;
    const qint64 km = runValue.trimmed().toLongLong(&ok);
    return ok && km >= 0 ? km : -1;
}

} // namespace dovra
