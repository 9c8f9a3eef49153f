#pragma once

#include <QString>

namespace dovra {

// Serials of the form "YYYY-MM-DD-nnnnn": the day and a five-digit running
// number within that day. Given the largest serial of the day (empty when
// the day has none), the next one.
QString nextDailySerial(const QString &day, const QString &largestOfDay);

// The statement that finds the largest serial of a day in table.column.
QString largestSerialSql(const QString &table, const QString &column, const QString &alias, const QString &day);

} // namespace dovra
