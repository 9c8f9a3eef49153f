#pragma once

#include "DbRows.h"
#include "TDM.h"

#include <QStringList>
#include <QVariantList>

namespace dovra {

// Raised inside a write when the row a screen loaded was changed by another
// seat since it was read: nothing of the save is written. A kind of
// RowGoneError, so a write that does not tell the two apart still writes
// nothing.
class RowChangedError : public RowGoneError {
public:
    RowChangedError() = default;
};

// What a screen loaded of one stored row: the table, the columns naming the
// row and every value the screen read with it. A modify or delete checks it
// inside its own transaction, with the row locked, before it writes: when the
// stored row is no longer what was loaded, the save stops instead of writing
// over another seat's save.
//
// The values compared are those of the loaded row's columns that the table
// has (a list may carry other columns beside them); they are compared as the
// database gives them back, so a value shown in any format compares exactly.
class RowStamp {
public:
    RowStamp() = default;
    // rows/row: the row as the screen read it. keyColumns must be among its
    // columns; none for a table of one row (its first row is meant).
    // onlyColumns, when given, limits the comparison to the columns
    // the screen writes (with the key): a column another part of the program
    // writes on its own (a photo slot) is not the card's to guard.
    RowStamp(QString table, QStringList keyColumns, const DbRows &rows, int row, const QStringList &onlyColumns = {});

    bool isSet() const { return !m_table.isEmpty(); }
    void clear() { *this = RowStamp(); }
    const QString &table() const { return m_table; }
    const QVariantList &keyValues() const { return m_keyValues; }
    // The loaded value of a column, as text (empty when not loaded).
    QString loadedText(const QString &column) const;

    // Inside the caller's transaction: locks the stored row and compares it
    // with what was loaded. Throws RowGoneError when the row is gone,
    // RowChangedError when it was changed (or is being saved by another seat
    // that does not let go of it), DbError when the database fails.
    void verify(DbConnection &db) const;

    // The row as the caller's transaction holds it now, under these key
    // values (empty: the same as before): after its own write, the stamp the
    // next save of the screen checks against.
    RowStamp reread(DbConnection &db, const QVariantList &keyValues = {}) const;

private:
    QString whereKey() const;

    QString m_table;
    QStringList m_keyColumns;
    QVariantList m_keyValues;
    QStringList m_columns;
    QList<QVariant> m_values; // as read: compared through their text, nulls apart
};

// Runs an UPDATE or DELETE of a loaded row after checking the stamp (see
// RowStamp::verify); raises RowGoneError when the statement changed no row.
FbDatabase::ExecResult executeOnRow(DbConnection &db, const RowStamp &stamp, const QString &sql, const QVariantList &params = {});

// After a commit whose answer was lost: whether the table holds a row with
// exactly these values in these columns (nulls matched as nulls). A lookup
// by what the save itself wrote, never by a look-alike of a few columns.
bool storedAsWritten(DbConnection &db, const QString &table, const QStringList &columns, const QVariantList &values);

} // namespace dovra
