#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace dovra {

// The statements that write one row of a day log (fuel, repairs, expenses):
// each log names its columns and values once, and the add and the modify are
// built from that one list with bound values.
struct DayLogValue {
    QString column;
    QVariant value; // text (stored trimmed), or a Money amount
};

struct DayLogStatement {
    QString sql;
    QVariantList params;
};

// INSERT of the values and the user's number, returning the new row's id.
DayLogStatement dayLogInsert(const QString &table, const QList<DayLogValue> &values, const QString &userNo, const QString &idColumn);
// UPDATE of the values on the row with that id.
DayLogStatement dayLogUpdate(const QString &table, const QList<DayLogValue> &values, const QString &idColumn, qlonglong id);

} // namespace dovra
