// Fetched rows are kept packed and decoded cell by cell: every kind of cell
// reads back as it was put, whatever its size, with nulls anywhere.
#include "data/DbRows.h"
#include "data/Money.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <gtest/gtest.h>

#include <limits>

using namespace dovra;

namespace {

using Kind = PackedRows::Kind;

TEST(PackedRows, EveryCellReadsBackAsPut)
{
    // These values sit on both sides of each signed 8-, 16-, 32- and 64-bit limit, so every
    // integer size is crossed.
    const qint64 numbers[] = {0, 1, -1, 127, 128, -128, -129, 32767, 32768, -32768, -32769, 2147483647LL, 2147483648LL,
                              -2147483648LL, -2147483649LL, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
    // Texts (CP949 bytes) of lengths around the short form's limit, and empty.
    const QList<QByteArray> texts{QByteArray(), QByteArray("A"), QByteArray(252, 'x'), QByteArray(253, 'y'), QByteArray(254, 'z'),
                                  QByteArray(255, 'w'), QByteArray(70000, 'v'), QByteArray("\xb0\xa1\xb3\xaa")}; // "가나"
    // There are ten columns, indices 0 to 9; the Scaled column with -4 stores n as n × 10^-4 and
    // reads it back as Money.
    PackedRows rows({{Kind::Int64}, {Kind::Text}, {Kind::Scaled, -4}, {Kind::Date}, {Kind::Bytes}, {Kind::Timestamp}, {Kind::Int32},
                     {Kind::Double}, {Kind::Bool}, {Kind::Time}});
    const int count = int(std::size(numbers));
    for (int r = 0; r < count; ++r) {
        rows.beginRow();
        rows.addInteger(numbers[r]);
        // Seventeen rows cycle through the eight texts, so rows 0, 8 and 16 get the empty text.
        const QByteArray &text = texts[r % texts.size()];
        rows.addText(text.constData(), quint32(text.size()));
        // Each column uses its own null period (every third, fourth or fifth row), so nulls land
        // beside both null and non-null neighbours.
        if (r % 3 == 0) rows.addNull(); else rows.addInteger(numbers[r]);
        rows.addDate(QDate(2024, 2, 29).toJulianDay() + r);
        if (r % 4 == 1) rows.addNull(); else rows.addText(text.constData(), quint32(text.size()));
        // Both the day and the milliseconds within the day change with each row.
        rows.addTimestamp(QDate(2026, 12, 13).toJulianDay() - r, 1000 * r);
        rows.addInteger(qint32(numbers[r]));
        rows.addDouble(0.5 * r);
        rows.addBool(r % 2 == 0);
        if (r % 5 == 2) rows.addNull(); else rows.addTime(3600000 + r);
        rows.endRow();
    }
    rows.finish();
    ASSERT_EQ(rows.size(), count);
    for (int r = 0; r < count; ++r) {
        const QByteArray &text = texts[r % texts.size()];
        SCOPED_TRACE(r);
        EXPECT_EQ(rows.value(r, 0).toLongLong(), numbers[r]);
        // The non-ASCII bytes decode as CP949; the ASCII texts read back as the same Latin-1
        // characters.
        EXPECT_EQ(rows.value(r, 1).toString(), text == "\xb0\xa1\xb3\xaa" ? QStringLiteral("가나") : QString::fromLatin1(text));
        // The '-' fallback makes a missing result fail, so an empty text must come back as an
        // empty view, not as no value.
        EXPECT_EQ(rows.textBytes(r, 1).value_or(QByteArrayView("-")).toByteArray(), text);
        if (r % 3 == 0) EXPECT_TRUE(rows.value(r, 2).isNull());
        else EXPECT_EQ(rows.value(r, 2).value<Money>(), Money::fromScaled(numbers[r], -4));
        EXPECT_EQ(rows.value(r, 3).toDate(), QDate(2024, 2, 29).addDays(r));
        if (r % 4 == 1) EXPECT_TRUE(rows.value(r, 4).isNull());
        else EXPECT_EQ(rows.value(r, 4).toByteArray(), text);
        // textBytes gives nothing for a Bytes column even when the cell holds data.
        EXPECT_FALSE(rows.textBytes(r, 4)); // binary is not text
        EXPECT_EQ(rows.value(r, 5).toDateTime(), QDateTime(QDate(2026, 12, 13).addDays(-r), QTime::fromMSecsSinceStartOfDay(1000 * r)));
        EXPECT_EQ(rows.value(r, 6).toInt(), qint32(numbers[r]));
        EXPECT_EQ(rows.value(r, 7).toDouble(), 0.5 * r);
        EXPECT_EQ(rows.value(r, 8).toBool(), r % 2 == 0);
        if (r % 5 == 2) EXPECT_TRUE(rows.value(r, 9).isNull());
        else EXPECT_EQ(rows.value(r, 9).toTime(), QTime::fromMSecsSinceStartOfDay(3600000 + r));
    }
    // Outside the rows and columns: nothing.
    EXPECT_TRUE(rows.value(count, 0).isNull());
    // Column 10 is one past the last column.
    EXPECT_TRUE(rows.value(0, 10).isNull());
}

} // namespace
