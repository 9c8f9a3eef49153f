/*
 * Records a loaded row's key and column values, then checks during a save that the stored row
 * still matches. verify locks the row, retrying on lock conflicts, compares each loaded column by
 * its text, and throws when the row is gone or changed. reread refreshes the stamp after the
 * save's own write. executeOnRow runs verify before its statement, and storedAsWritten looks up a
 * written row by all of its values.
 */
#include "RowStamp.h"

#include "DbError.h"

#include <QThread>

namespace dovra {

namespace {
// Two nulls match, and a null never matches a value; otherwise values match when valueText gives
// the same text.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return valueText(a) == valueText(b);
}
} // namespace

RowStamp::RowStamp(QString table, QStringList keyColumns, const DbRows &rows, int row, const QStringList &onlyColumns)
    : m_table(std::move(table))
    , m_keyColumns(std::move(keyColumns))
{
    // A row outside the rows leaves the table empty, so isSet() is false and verify throws
    // RowGoneError.
    if (row < 0 || row >= rows.size()) {
        m_table.clear();
        return;
    }
    for (const QString &k : std::as_const(m_keyColumns)) m_keyValues << rows.value(row, k);
    for (int c = 0; c < rows.columns.size(); ++c) {
        // Names are upper-cased, and a repeated column is kept once with its first value; key
        // columns are kept even when onlyColumns leaves them out.
        const QString name = rows.columns[c].toUpper();
        if (m_columns.contains(name)) continue;
        if (!onlyColumns.isEmpty() && !m_keyColumns.contains(name, Qt::CaseInsensitive) && !onlyColumns.contains(name, Qt::CaseInsensitive))
            continue;
        m_columns << name;
        m_values << rows.value(row, c);
    }
}

QString RowStamp::loadedText(const QString &column) const
{
    const int i = m_columns.indexOf(column.toUpper());
    return i < 0 ? QString() : valueText(m_values[i]);
}

QString RowStamp::whereKey() const
{
    QStringList terms;
    for (const QString &k : m_keyColumns) terms << k + QStringLiteral("=?");
    return terms.join(QStringLiteral(" AND "));
}

void RowStamp::verify(DbConnection &db) const
{
    if (!isSet()) throw RowGoneError();
    // A table without a key holds one row (the company record): its first.
    const QString sql = m_keyColumns.isEmpty() ? QStringLiteral("SELECT FIRST 1 * FROM %1 WITH LOCK").arg(m_table)
                                               : QStringLiteral("SELECT * FROM %1 WHERE %2 WITH LOCK").arg(m_table, whereKey());
    DbRows stored;
    // Lock conflicts are retried after a 25 ms wait; when attempt 40 fails it throws
    // RowChangedError, after 40 waits, about one second.
    for (int attempt = 0;; ++attempt) {
        try {
            stored = db.query(sql, m_keyValues);
            break;
        } catch (const DbError &e) {
            if (!isLockConflict(e)) throw;
            // Another seat holds the row in a save of its own: once it lets
            // go the row will be what that seat wrote, not what was loaded.
            // A moment's wait lets a save that is about to end end.
            if (attempt >= 40) throw RowChangedError();
        }
        QThread::msleep(25);
    }
    if (stored.isEmpty()) throw RowGoneError();
    // A key that names several rows (an older table without a unique key):
    // one of them must still be what was loaded.
    for (int r = 0; r < stored.size(); ++r) {
        bool same = true;
        for (int c = 0; c < m_columns.size() && same; ++c) {
            const int s = stored.columnIndex(m_columns[c]);
            // A loaded column that the table no longer returns is not compared.
            if (s >= 0) same = sameValue(stored.value(r, s), m_values[c]);
        }
        if (same) return;
    }
    throw RowChangedError();
}

RowStamp RowStamp::reread(DbConnection &db, const QVariantList &keyValues) const
{
    RowStamp next = *this;
    if (!keyValues.isEmpty()) next.m_keyValues = keyValues;
    // Reads without WITH LOCK and takes only the first row; when the key no longer finds a row, an
    // unset stamp is returned.
    const DbRows stored = next.m_keyColumns.isEmpty()
                              ? db.query(QStringLiteral("SELECT FIRST 1 * FROM %1").arg(m_table))
                              : db.query(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(m_table, next.whereKey()), next.m_keyValues);
    if (stored.isEmpty()) return RowStamp();
    for (int c = 0; c < next.m_columns.size(); ++c) {
        const int s = stored.columnIndex(next.m_columns[c]);
        if (s >= 0) next.m_values[c] = stored.value(0, s);
    }
    return next;
}

FbDatabase::ExecResult executeOnRow(DbConnection &db, const RowStamp &stamp, const QString &sql, const QVariantList &params)
{
    stamp.verify(db);
    return executeOnRow(db, sql, params);
}

bool storedAsWritten(DbConnection &db, const QString &table, const QStringList &columns, const QVariantList &values)
{
    QStringList terms;
    QVariantList bound;
    for (int i = 0; i < columns.size(); ++i) {
        const QVariant v = values.value(i);
        // A null becomes IS NULL with no bound parameter, because '= ?' with a null never matches.
        if (v.isNull()) {
            terms << columns[i] + QStringLiteral(" IS NULL");
        } else {
            terms << columns[i] + QStringLiteral("=?");
            bound << v;
        }
    }
    const DbRows found = db.query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, terms.join(QStringLiteral(" AND "))), bound);
    return !found.isEmpty() && valueInteger(found.value(0, 0)) > 0;
}

} // namespace dovra
