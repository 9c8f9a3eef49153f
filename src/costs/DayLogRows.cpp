/*
 * Builds the parameterised INSERT and UPDATE for one day-log row from a single list of columns and
 * values. Both keep their bound values in the same order as their ? marks. The insert adds the
 * user number as the last column and returns the new row's id. The update binds the id last, for
 * its where clause.
 */
#include "DayLogRows.h"

#include "data/SqlText.h"

#include <QStringList>

namespace dovra {

namespace {
// Texts are stored without their surrounding blanks, as the logs always stored them.
QVariant stored(const QVariant &v)
{
    // Only QString values are trimmed; a Money amount or any other type is bound as given.
    return v.typeId() == QMetaType::QString ? QVariant(TrimText(v.toString())) : v;
}
} // namespace

DayLogStatement dayLogInsert(const QString &table, const QList<DayLogValue> &values, const QString &userNo, const QString &idColumn)
{
    DayLogStatement s;
    QStringList columns, marks;
    for (const DayLogValue &v : values) {
        columns << v.column;
        marks << QStringLiteral("?");
        s.params << stored(v.value);
    }
    columns << QStringLiteral("userno");
    marks << QStringLiteral("?");
    s.params << userNo;
    // For values WorkDay and CarNo on CarFee this gives "Insert Into CarFee (WorkDay,CarNo,userno)
    // values(?,?,?) returning FIXID", with three params in that order.
    s.sql = QStringLiteral("Insert Into %1 (%2) values(%3) returning %4")
                .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')), idColumn);
    return s;
}

DayLogStatement dayLogUpdate(const QString &table, const QList<DayLogValue> &values, const QString &idColumn, qlonglong id)
{
    DayLogStatement s;
    QStringList sets;
    for (const DayLogValue &v : values) {
        sets << v.column + QStringLiteral("=?");
        s.params << stored(v.value);
    }
    // The id is appended after every column value, so it binds to the final ? of the where clause.
    s.params << id;
    s.sql = QStringLiteral("update %1 Set %2 where %3=?").arg(table, sets.join(QLatin1Char(',')), idColumn);
    return s;
}

} // namespace dovra
