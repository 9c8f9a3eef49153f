#pragma once

#include "Money.h"

#include <QStringList>
#include <QVariant>
#include <QVector>

namespace dovra {

// The rows a statement returned. Values are QString (text, decoded from the
// database's code page), int / qlonglong (whole numbers), Money (any numeric
// with decimals), double (floating columns), bool, QDate / QTime / QDateTime,
// QByteArray (binary blobs) or a null QVariant for SQL NULL.
class DbRows {
public:
    QStringList columns;
    QVector<QVector<QVariant>> rows;

    int columnIndex(const QString &name) const; // case-insensitive, -1 when absent
    int size() const { return rows.size(); }
    bool isEmpty() const { return rows.isEmpty(); }
    QVariant value(int row, const QString &column) const;
    QString text(int row, const QString &column) const;
    Money money(int row, const QString &column) const;
    qlonglong integer(int row, const QString &column) const;
};

// Conversions used for any value read from the database.
QString valueText(const QVariant &v);
Money valueMoney(const QVariant &v);
qlonglong valueInteger(const QVariant &v);

} // namespace dovra
