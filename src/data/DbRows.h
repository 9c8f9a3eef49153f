#pragma once

#include "Money.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace dovra {

// Fetched rows kept as the database sent them: per row its cells back to
// back (a tag byte that also says null, a text's length or a whole number's
// width, then the value's bytes; texts as CP949 bytes), each cell decoded
// only when it is asked for.
class PackedRows {
public:
    enum class Kind : quint8 { Text, Bytes, Int32, Int64, Scaled, Double, Bool, Date, Time, Timestamp };
    struct Column {
        Kind kind = Kind::Text;
        qint8 scale = 0; // Scaled: the decimal scale (negative)
    };

    explicit PackedRows(QVector<Column> columns) : m_columns(std::move(columns)) {}

    // Row building, one cell after another in column order, then endRow().
    void beginRow() { m_data.clear(); }
    void addNull() { m_data.push_back(0); }
    void addText(const char *bytes, quint32 length);
    void addInteger(qint64 value);
    void addDouble(double value);
    void addBool(bool value);
    void addDate(qint64 julianDay);
    void addTime(qint32 msecs);
    void addTimestamp(qint64 julianDay, qint32 msecs);
    void endRow();
    void finish() { m_rows.shrink_to_fit(); }

    int size() const { return int(m_rows.size()); }
    int columnCount() const { return m_columns.size(); }
    // What the rows take in memory: their blocks and the row index.
    size_t bytes() const { return m_blockBytes + m_rows.capacity() * sizeof(const char *); }
    QVariant value(int row, int column) const;
    // A text cell's bytes as the database sent them (CP949), without
    // decoding: nothing when the cell is null or not text.
    std::optional<QByteArrayView> textBytes(int row, int column) const;

private:
    // Where a cell's value starts; nullptr when the cell is null (or out of range).
    const char *cellAt(int row, int column) const;
    // Rows are stored back to back in blocks of kBlock bytes (a longer row
    // gets a block of its own): no block ever moves, nothing grows by copying.
    static constexpr size_t kBlock = 256 * 1024;
    QVector<Column> m_columns;
    std::vector<char> m_data; // the row being built
    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_blockUsed = kBlock;
    size_t m_blockBytes = 0;
    std::vector<const char *> m_rows;
};

// The rows a statement returned. Values are QString (text, decoded from the
// database's code page), int / qlonglong (whole numbers), Money (any numeric
// with decimals), double (floating columns), bool, QDate / QTime / QDateTime,
// QByteArray (binary blobs) or a null QVariant for SQL NULL.
//
// Fetched rows stay packed (PackedRows) until a row is changed or added in
// place; then they are unpacked into values once.
class DbRows {
public:
    QStringList columns;

    DbRows() = default;
    explicit DbRows(QStringList names) : columns(std::move(names)) {}
    DbRows(QStringList names, std::shared_ptr<const PackedRows> packed) : columns(std::move(names)), m_packed(std::move(packed)) {}

    // Case-insensitive, -1 when absent; looked up in a table made once per column list.
    int columnIndex(const QString &name) const;
    int size() const { return m_packed ? m_packed->size() : int(m_rows.size()); }
    // The memory the rows take while still packed as fetched (0 once unpacked).
    size_t packedBytes() const { return m_packed ? m_packed->bytes() : 0; }
    bool isEmpty() const { return size() == 0; }
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &column) const;
    QString text(int row, const QString &column) const;
    // Rows read in large numbers name the same few texts again and again (a
    // vehicle number, a day): each distinct text is decoded once and shared.
    class TextCache {
    public:
        QString text(const DbRows &rows, int row, int column);
    private:
        std::unordered_map<std::string, QString> m_seen;
    };
    // The cell's CP949 bytes as fetched; nothing when the cell is null, not
    // text, or changed in place.
    std::optional<QByteArrayView> textBytes(int row, int column) const;
    Money money(int row, const QString &column) const;
    qlonglong integer(int row, const QString &column) const;

    // Changes in place. A changed cell of packed rows is kept beside them;
    // a new row or column unpacks them (small, built or extended lists).
    void appendRow(QVector<QVariant> row);
    // A new column, null in every row.
    void appendColumn(const QString &name);
    void setValue(int row, int column, const QVariant &value);

private:
    void unpack();
    static quint64 cell(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }
    QVector<QVector<QVariant>> m_rows;
    QHash<quint64, QVariant> m_changed; // cells changed in packed rows
    std::shared_ptr<const PackedRows> m_packed;
    mutable QHash<QString, int> m_index;
    // The column list the index was made for, held so that its storage
    // cannot be reused by another list: any change of columns detaches it.
    mutable QStringList m_indexed;
};

// Conversions used for any value read from the database.
QString valueText(const QVariant &v);
Money valueMoney(const QVariant &v);
qlonglong valueInteger(const QVariant &v);

} // namespace dovra
