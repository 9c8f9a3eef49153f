/*
 * Builds the next day-numbered serial from the largest serial of that day, and the statement that
 * finds that largest serial through a range on the column.
 */
#include "Serials.h"

#include "SqlText.h"

namespace dovra {

QString nextDailySerial(const QString &day, const QString &largestOfDay)
{
    const QString trimmed = largestOfDay.trimmed();
    bool ok = false;
    const int number = trimmed.mid(11, 5).toInt(&ok);
    // Example: a largest of "<day>-00041" gives "<day>-00042"; an empty value, one from another
    // day or an unreadable number starts again at 00001.
    const int next = trimmed.startsWith(day) && ok ? number + 1 : 1;
    return day + QLatin1Char('-') + QString::number(next).rightJustified(5, QLatin1Char('0'));
}

QString largestSerialSql(const QString &table, const QString &column, const QString &alias, const QString &day)
{
    return QStringLiteral("Select Max(%1) As %2 From %3 Where %1>=%4 and %1<=%5")
        .arg(column, alias, table, QuotedText(day + QStringLiteral("-00001")), QuotedText(day + QStringLiteral("-99999")));
}

} // namespace dovra
