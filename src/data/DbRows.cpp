/*
 * Packs fetched rows into a compact byte form, reads cells back only when asked, and gives DbRows
 * its layer of in-place changes and its value conversions. PackedRows builds one row at a time in
 * m_data, copies it into a large block at endRow() and keeps one pointer per row; reading a cell
 * walks the tags of the cells before it. DbRows reads through PackedRows until a row or column is
 * added or an out-of-range cell is set, and then unpack() turns every cell into a QVariant once.
 * Changed cells of packed rows sit in m_changed in the meantime. valueText, valueMoney and
 * valueInteger turn any such value into text, Money or a whole number.
 */
#include "DbRows.h"

#include <cmath>

#include "SqlText.h"

#include "Cp949.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstring>
#include <limits>

namespace dovra {

namespace {

// Cells are packed with no alignment, so values are copied out byte by byte rather than read
// through a cast pointer.
template <typename T>
T read(const char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

// Rows over a quarter block (65,536 bytes with kBlock at 256 KiB) each get a block of their exact
// size; smaller rows share the open block until the next one no longer fits. m_blockUsed starts at
// kBlock, so the first small row always opens a block. Example: a 100-byte row after 262,100 used
// bytes opens a new block, since 262,100 + 100 > 262,144.
void PackedRows::endRow()
{
    const size_t n = m_data.size();
    char *at;
    if (n > kBlock / 4) {
        m_blocks.push_back(std::make_unique<char[]>(n));
        m_blockBytes += n;
        at = m_blocks.back().get();
        // The open block stays open for the rows after this one.
        if (m_blocks.size() > 1) std::swap(m_blocks[m_blocks.size() - 1], m_blocks[m_blocks.size() - 2]);
    } else {
        if (m_blocks.empty() || m_blockUsed + n > kBlock) {
            m_blocks.push_back(std::make_unique<char[]>(kBlock));
            m_blockBytes += kBlock;
            m_blockUsed = 0;
        }
        at = m_blocks.back().get() + m_blockUsed;
        m_blockUsed += n;
    }
    std::memcpy(at, m_data.data(), n);
    // The row index points into the blocks, and these pointers stay valid because a block is never
    // reallocated.
    m_rows.push_back(at);
}

// A cell is a tag byte, 0 for null, then its value. A text's tag holds its
// length plus one when that is under kLongText (else the tag is kLongText and
// four bytes of length follow); a whole number's tag says how many bytes hold
// it (most are small: counts, flags, days, won amounts).
namespace {
constexpr unsigned char kLongText = 0xFF;
enum IntTag : unsigned char { Int8 = 1, Int16 = 2, Int32Tag = 3, Int64Tag = 4 };

// The number of value bytes after an integer's tag; any tag other than 1 to 3 counts as 8 bytes.
int intWidth(unsigned char tag)
{
    switch (tag) {
    case Int8: return 1;
    case Int16: return 2;
    case Int32Tag: return 4;
    default: return 8;
    }
}

// The stored width is widened back to 64 bits with its sign.
qint64 readInt(const char *cell)
{
    const char *p = cell + 1;
    switch (static_cast<unsigned char>(*cell)) {
    case Int8: return read<qint8>(p);
    case Int16: return read<qint16>(p);
    case Int32Tag: return read<qint32>(p);
    default: return read<qint64>(p);
    }
}

QByteArrayView readText(const char *cell)
{
    const unsigned char tag = static_cast<unsigned char>(*cell);
    // A short text is tag minus one bytes right after the tag; a long one has its four-byte length
    // after the 0xFF tag and its bytes from offset 5.
    if (tag != kLongText) return QByteArrayView(cell + 1, tag - 1);
    return QByteArrayView(cell + 5, qsizetype(read<quint32>(cell + 1)));
}
} // namespace

void PackedRows::addText(const char *bytes, quint32 length)
{
    // Example: 10 bytes get tag 11; an empty text gets tag 1, which keeps it apart from null (0);
    // from 254 bytes on, the tag is 0xFF and four bytes of length follow.
    if (length < kLongText - 1) {
        m_data.push_back(char(length + 1));
    } else {
        m_data.push_back(char(kLongText));
        const char *l = reinterpret_cast<const char *>(&length);
        m_data.insert(m_data.end(), l, l + sizeof length);
    }
    m_data.insert(m_data.end(), bytes, bytes + length);
}

void PackedRows::addInteger(qint64 value)
{
    auto put = [this](unsigned char tag, auto v) {
        m_data.push_back(char(tag));
        const char *p = reinterpret_cast<const char *>(&v);
        m_data.insert(m_data.end(), p, p + sizeof v);
    };
    // Example: 100 is stored as Int8 (2 bytes with its tag), 30,000 as Int16, 1,500,000 as
    // Int32Tag (5 bytes), and only values beyond 32 bits take all 8.
    if (value >= std::numeric_limits<qint8>::min() && value <= std::numeric_limits<qint8>::max()) put(Int8, qint8(value));
    else if (value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max()) put(Int16, qint16(value));
    else if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max()) put(Int32Tag, qint32(value));
    else put(Int64Tag, value);
}

void PackedRows::addDouble(double value)
{
    // Here the tag 1 only marks the cell as not null; the column's kind fixes the width.
    m_data.push_back(1);
    const char *p = reinterpret_cast<const char *>(&value);
    m_data.insert(m_data.end(), p, p + sizeof value);
}

void PackedRows::addBool(bool value)
{
    m_data.push_back(1);
    m_data.push_back(value ? 1 : 0);
}

// Julian day numbers are around 2.4 million, so a date takes Int32Tag and five bytes.
void PackedRows::addDate(qint64 julianDay)
{
    addInteger(julianDay);
}

void PackedRows::addTime(qint32 msecs)
{
    m_data.push_back(1);
    const char *p = reinterpret_cast<const char *>(&msecs);
    m_data.insert(m_data.end(), p, p + sizeof msecs);
}

// The milliseconds follow the day number's bytes directly, with no tag of their own; readers find
// them past intWidth of the day's tag.
void PackedRows::addTimestamp(qint64 julianDay, qint32 msecs)
{
    addInteger(julianDay);
    const char *p = reinterpret_cast<const char *>(&msecs);
    m_data.insert(m_data.end(), p, p + sizeof msecs);
}

// Reaching column c decodes the lengths of every cell before it in the row, so later columns cost
// more.
const char *PackedRows::cellAt(int row, int column) const
{
    if (row < 0 || row >= size() || column < 0 || column >= m_columns.size()) return nullptr;
    const char *p = m_rows[size_t(row)];
    // Past the cells before it: each is its tag and, unless null, its value.
    for (int c = 0;; ++c) {
        const unsigned char tag = static_cast<unsigned char>(*p);
        // Returns the position of the cell's tag, not of its value, because readInt and readText
        // need the tag too.
        if (c == column) return tag != 0 ? p : nullptr;
        ++p;
        if (tag == 0) continue;
        switch (m_columns[c].kind) {
        case Kind::Text:
        case Kind::Bytes: {
            // readText expects the tag's position, hence p - 1 after the tag was stepped over.
            const QByteArrayView text = readText(p - 1);
            p = text.data() + text.size();
            break;
        }
        case Kind::Int32:
        case Kind::Int64:
        case Kind::Scaled:
        case Kind::Date: p += intWidth(tag); break;
        case Kind::Timestamp: p += intWidth(tag) + 4; break;
        case Kind::Double: p += 8; break;
        case Kind::Bool: p += 1; break;
        case Kind::Time: p += 4; break;
        }
    }
}

QVariant PackedRows::value(int row, int column) const
{
    const char *cell = cellAt(row, column);
    if (!cell) return {};
    const char *p = cell + 1;
    // Text is decoded from CP949 on every call; Scaled wraps the stored integer with the column's
    // scale as Money.
    switch (m_columns[column].kind) {
    case Kind::Text: {
        const QByteArrayView text = readText(cell);
        return fromCp949(QByteArray::fromRawData(text.data(), text.size()));
    }
    case Kind::Bytes: return readText(cell).toByteArray();
    case Kind::Int32: return int(readInt(cell));
    case Kind::Int64: return qlonglong(readInt(cell));
    case Kind::Scaled: return QVariant::fromValue(Money::fromScaled(readInt(cell), m_columns[column].scale));
    case Kind::Double: return read<double>(p);
    case Kind::Bool: return *p != 0;
    case Kind::Date: return QDate::fromJulianDay(readInt(cell));
    case Kind::Time: return QTime::fromMSecsSinceStartOfDay(read<qint32>(p));
    case Kind::Timestamp:
        // The time of day sits after the day number, whose width comes from the cell's tag.
        return QDateTime(QDate::fromJulianDay(readInt(cell)), QTime::fromMSecsSinceStartOfDay(read<qint32>(p + intWidth(static_cast<unsigned char>(*cell)))));
    }
    return {};
}

int DbRows::columnIndex(const QString &name) const
{
    // QStringList shares its storage on copy: m_indexed shares it with columns until either
    // changes, so an equal data pointer and size mean the index still fits. An empty index is
    // always rebuilt.
    if (m_indexed.constData() != columns.constData() || m_indexed.size() != columns.size() || m_index.isEmpty()) {
        m_index.clear();
        for (int i = int(columns.size()) - 1; i >= 0; --i) m_index.insert(columns[i].toUpper(), i); // the first of equal names wins
        m_indexed = columns;
    }
    return m_index.value(name.toUpper(), -1);
}

QVariant DbRows::value(int row, int column) const
{
    if (m_packed) {
        if (!m_changed.isEmpty()) {
            // cell() puts the row in the high 32 bits and the column in the low ones: row 3,
            // column 2 gives the key 0x0000000300000002.
            const auto it = m_changed.constFind(cell(row, column));
            if (it != m_changed.constEnd()) return *it;
        }
        // Out-of-range cells give a null QVariant through cellAt, as they do in the unpacked
        // branch.
        return m_packed->value(row, column);
    }
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_rows[row].size()) return {};
    return m_rows[row][column];
}

std::optional<QByteArrayView> PackedRows::textBytes(int row, int column) const
{
    const char *cell = cellAt(row, column);
    // Only Text columns give bytes; a Bytes column gives nothing here.
    if (!cell || m_columns[column].kind != Kind::Text) return std::nullopt;
    return readText(cell);
}

std::optional<QByteArrayView> DbRows::textBytes(int row, int column) const
{
    // Unpacked rows and changed cells have no fetched bytes to give.
    if (!m_packed || (!m_changed.isEmpty() && m_changed.contains(cell(row, column)))) return std::nullopt;
    return m_packed->textBytes(row, column);
}

// Keyed by the raw CP949 bytes, so equal texts in any column share one decoded QString. Cells
// without fetched bytes go through value() and valueText() on every call, and a null cell gives an
// empty QString.
QString DbRows::TextCache::text(const DbRows &rows, int row, int column)
{
    const std::optional<QByteArrayView> bytes = rows.textBytes(row, column);
    if (!bytes) return valueText(rows.value(row, column));
    auto [it, added] = m_seen.try_emplace(std::string(bytes->data(), size_t(bytes->size())));
    if (added) it->second = fromCp949(QByteArray::fromRawData(bytes->data(), bytes->size()));
    return it->second;
}

QVariant DbRows::value(int row, const QString &column) const
{
    return value(row, columnIndex(column));
}

void DbRows::unpack()
{
    if (!m_packed) return;
    // The packed rows are held in a local while being copied; m_packed is already empty, so size()
    // and value() take the unpacked path from here.
    const std::shared_ptr<const PackedRows> packed = std::move(m_packed);
    m_packed.reset();
    m_rows.clear();
    m_rows.reserve(packed->size());
    for (int r = 0; r < packed->size(); ++r) {
        QVector<QVariant> row;
        row.reserve(packed->columnCount());
        // A changed cell's value takes the place of the fetched one.
        for (int c = 0; c < packed->columnCount(); ++c) row.append(m_changed.value(cell(r, c), packed->value(r, c)));
        m_rows.append(std::move(row));
    }
    m_changed.clear();
}

void DbRows::appendRow(QVector<QVariant> row)
{
    unpack();
    // The new row is taken as given, of any length.
    m_rows.append(std::move(row));
}

void DbRows::appendColumn(const QString &name)
{
    unpack();
    columns.append(name);
    // Every row grows to the new column count, filled with null QVariants.
    for (QVector<QVariant> &r : m_rows) r.resize(columns.size());
}

void DbRows::setValue(int row, int column, const QVariant &value)
{
    // Inside the packed range a change is only recorded; anything else unpacks first.
    if (m_packed && row >= 0 && row < m_packed->size() && column >= 0 && column < m_packed->columnCount()) {
        m_changed.insert(cell(row, column), value);
        return;
    }
    unpack();
    // Rows out of range are ignored; a column past the row's end grows that row with nulls.
    if (row < 0 || row >= m_rows.size() || column < 0) return;
    if (m_rows[row].size() <= column) m_rows[row].resize(column + 1);
    m_rows[row][column] = value;
}

QString DbRows::text(int row, const QString &column) const { return valueText(value(row, column)); }
Money DbRows::money(int row, const QString &column) const { return valueMoney(value(row, column)); }
qlonglong DbRows::integer(int row, const QString &column) const { return valueInteger(value(row, column)); }

QString valueText(const QVariant &v)
{
    if (v.isNull()) return QString();
    // Money goes through AmountText and dates as yyyy-MM-dd; everything else uses QVariant's own
    // conversion.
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
        // Whole numbers count as won and floating values go through fromDouble; any other value is
        // parsed as text and gives Money() when it does not parse.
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
    // Money gives its rounded won.
    if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>().roundedWon();
    bool ok = false;
    qlonglong n = v.toLongLong(&ok);
    if (ok) return n;
    // A decimal text: its whole part, and 0 for what is no number or does not fit.
    const double d = v.toString().trimmed().toDouble(&ok);
    // The bounds stay just inside qint64's range (about 9.22e18) so the cast cannot overflow; the
    // cast cuts toward zero: "12.7" gives 12 and " -3.9 " gives -3.
    if (!ok || !std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18) return 0;
    return qlonglong(d);
}

} // namespace dovra
