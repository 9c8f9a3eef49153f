#include "DbRows.h"

#include <cmath>

#include "SqlText.h"

#include <QDate>

namespace dovra {

int DbRows::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant DbRows::value(int row, const QString &column) const
{
    int c = columnIndex(column);
    if (row < 0 || row >= rows.size() || c < 0) return {};
    return rows[row][c];
}

QString DbRows::text(int row, const QString &column) const { return valueText(value(row, column)); }
Money DbRows::money(int row, const QString &column) const { return valueMoney(value(row, column)); }
qlonglong DbRows::integer(int row, const QString &column) const { return valueInteger(value(row, column)); }

QString valueText(const QVariant &v)
{
    if (v.isNull()) return QString();
    if (v.metaType() == QMetaType::fromType<Money>()) return AmountText(v.value<Money>());
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return v.toString();
}

Money valueMoney(const QVariant &v)
{
    if (v.isNull()) return Money();
    if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return Money::fromWon(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Money::fromDouble(v.toDouble());
    default:
        return Money::parse(v.toString()).value_or(Money());
    }
}

qlonglong valueInteger(const QVariant &v)
{
    if (v.isNull()) return 0;
    if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>().roundedWon();
    bool ok = false;
    qlonglong n = v.toLongLong(&ok);
    if (ok) return n;
    // A decimal text: its whole part, and 0 for what is no number or does not fit.
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18) return 0;
    return qlonglong(d);
}

} // namespace dovra
