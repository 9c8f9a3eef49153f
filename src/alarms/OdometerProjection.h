#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QString>

namespace dovra {

class DbConnection;

// One odometer reading of a vehicle: a work record, a refuelling or a repair.
struct OdometerReading {
    QDate day;
    double km = 0;
};

// The day a vehicle's odometer reaches trigger, estimated from its readings
// of the windowDays days up to today: past the last reading at the pace of
// the window (first to last reading), before it between the two readings
// that enclose the trigger. A reading of 0 km is a mileage left empty and
// is left out. Invalid whenever the readings cannot tell:
// fewer than two reading days, no distance driven, a reading lower than an
// earlier one, a trigger the window's first reading had passed already, or
// a day more than ten years away.
QDate projectedOdometerDate(QList<OdometerReading> readings, qint64 trigger, const QDate &today, int windowDays = 90);

// The readings of the vehicles from the work records, the fuel log and the
// repair log between two days (inclusive), per vehicle, read in one statement
// per 300 vehicles. Throws DbError.
QMap<QString, QList<OdometerReading>> readOdometerReadings(DbConnection &db, const QStringList &cars, const QDate &from,
                                                           const QDate &to);

// The odometer trigger of an alarm row (RunValue of a "운행"/"마일" row), or -1.
qint64 odometerTrigger(const QString &alarmWay, const QString &runValue);

} // namespace dovra
