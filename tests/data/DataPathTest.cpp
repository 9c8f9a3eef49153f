/*
 * Tests DbRows as the fetch gives it back: the value type for each column type, NULL against empty
 * text, and lookups by name in any case. It also tests changing rows in place without affecting
 * copies, and CP949 conversion running in several threads at once. The first two tests read
 * through a TestInstall's data module; the thread test uses the converters alone.
 */
#include "data/Cp949.h"
#include "data/DbRows.h"
#include "data/TDM.h"
#include "support/TestInstall.h"

#include <QDateTime>
#include <QThread>
#include <gtest/gtest.h>

using namespace dovra;

// Every column type the program reads, as the fetched rows give it back:
// values, their types, NULLs, NUMERIC scales, CP949 text, blobs.
TEST(DataPath, EveryTypeAndNullReadsBack)
{
    test::TestInstall install;
    auto dm = install.makeDM();
    DbConnection &db = dm->AdoConnR;
    db.execute(QStringLiteral(
        "CREATE TABLE T (S SMALLINT, I INTEGER, B BIGINT, N154 NUMERIC(15,4), N92 NUMERIC(9,2), N41 NUMERIC(4,1), "
        "D DOUBLE PRECISION, F FLOAT, OK BOOLEAN, DT DATE, TM TIME, TS TIMESTAMP, C CHAR(4), "
        "V VARCHAR(30) CHARACTER SET NONE, O VARCHAR(8) CHARACTER SET OCTETS, MEMO BLOB SUB_TYPE 1, BIN BLOB SUB_TYPE 0)"));
    // The four placeholders fill V, O, MEMO and BIN in order. O takes raw bytes, a zero byte
    // included.
    db.execute(QStringLiteral(
                   "INSERT INTO T VALUES (-7, 2147483647, -9223372036854775807, -12345678901.2345, 1234567.89, -123.4, 0.125, 1.5, TRUE, "
                   "'1858-11-17', '23:59:58.1230', '2024-02-29 12:34:56.7890', 'ab', ?, ?, ?, ?)"),
               {QStringLiteral("한빛건설 O'Neil"), QByteArray("\x00\xff\x80", 3), QStringLiteral("메모\r\n둘째 줄"), QByteArray("\x01\x02", 2)});
    // Every column of this row is NULL.
    db.execute(QStringLiteral("INSERT INTO T (S) VALUES (NULL)"));
    db.execute(QStringLiteral("INSERT INTO T (DT, V) VALUES ('0001-01-01', '')"));
    // The full row sorts first (S = -7). Of the rows with NULL S, the one with DT 0001-01-01 comes
    // before the all-NULL row. So the indexes are 0, 1 and 2 as the checks below use them.
    const DbRows rows = db.query(QStringLiteral("SELECT * FROM T ORDER BY S NULLS LAST, DT NULLS LAST"));
    ASSERT_EQ(rows.size(), 3);
    // Each NUMERIC, whatever its scale, reads back as Money. FLOAT reads back as a double, and
    // CHAR keeps its padding spaces.
    const struct { const char *column; QVariant expected; } cases[] = {
        {"S", QVariant(-7)},
        {"I", QVariant(2147483647)},
        {"B", QVariant(qlonglong(-9223372036854775807LL))},
        {"N154", QVariant::fromValue(*Money::parse(QStringLiteral("-12345678901.2345")))},
        {"N92", QVariant::fromValue(*Money::parse(QStringLiteral("1234567.89")))},
        {"N41", QVariant::fromValue(*Money::parse(QStringLiteral("-123.4")))},
        {"D", QVariant(0.125)},
        {"F", QVariant(1.5)},
        {"OK", QVariant(true)},
        {"DT", QVariant(QDate(1858, 11, 17))},
        {"TM", QVariant(QTime(23, 59, 58, 123))},
        {"TS", QVariant(QDateTime(QDate(2024, 2, 29), QTime(12, 34, 56, 789)))},
        {"C", QVariant(QStringLiteral("ab  "))},
        {"V", QVariant(QStringLiteral("한빛건설 O'Neil"))},
        {"O", QVariant(QByteArray("\x00\xff\x80", 3))},
        {"MEMO", QVariant(QStringLiteral("메모\r\n둘째 줄"))},
        {"BIN", QVariant(QByteArray("\x01\x02", 2))},
    };
    for (const auto &c : cases) {
        const QVariant v = rows.value(0, QLatin1String(c.column));
        // The type is checked separately, so a value equal in content but of another type still
        // fails.
        EXPECT_EQ(v.metaType(), c.expected.metaType()) << c.column;
        EXPECT_EQ(v, c.expected) << c.column << " " << qPrintable(valueText(v));
        EXPECT_TRUE(rows.value(2, QLatin1String(c.column)).isNull()) << c.column; // the row of NULLs
    }
    EXPECT_EQ(rows.value(1, QStringLiteral("dt")).toDate(), QDate(1, 1, 1)); // names in any case
    EXPECT_EQ(rows.value(1, QStringLiteral("V")), QVariant(QString())); // empty, not NULL
    EXPECT_FALSE(rows.value(1, QStringLiteral("V")).isNull());
    // An unknown column name gives a null value rather than an error.
    EXPECT_TRUE(rows.value(0, QStringLiteral("NOSUCH")).isNull());
    // So does a row past the end.
    EXPECT_TRUE(rows.value(3, 0).isNull());
}

// Rows changed in place keep every fetched value; the column lookup follows
// a changed column list.
TEST(DataPath, ChangingFetchedRowsInPlace)
{
    test::TestInstall install;
    auto dm = install.makeDM();
    for (int i = 0; i < 3; ++i)
        dm->AdoConnR.execute(QStringLiteral("INSERT INTO CAR (CARNO, MANAGEBI, SANGHO) VALUES (?, ?, ?)"),
                             {QStringLiteral("차%1").arg(i), QVariant::fromValue(Money::fromWon(1000 * i)), i == 1 ? QVariant() : QVariant(QStringLiteral("상호"))});
    DbRows rows = dm->AdoConnR.query(QStringLiteral("SELECT CARNO, MANAGEBI, SANGHO FROM CAR ORDER BY CARNO"));
    // The copy is taken before the changes below, so its size stays 3 and it has no EXTRA column.
    const DbRows untouched = rows; // a copy shares the fetched rows and must not see the changes
    rows.appendColumn(QStringLiteral("EXTRA"));
    // The lookup ignores case. Rows that existed before appendColumn hold NULL in the new column.
    rows.setValue(2, rows.columnIndex(QStringLiteral("extra")), QStringLiteral("셋"));
    // The appended row lists its values in column order, the new column last.
    rows.appendRow({QStringLiteral("새차"), QVariant::fromValue(Money::fromWon(5)), QVariant(), QStringLiteral("넷")});
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.text(0, QStringLiteral("CARNO")), QStringLiteral("차0"));
    EXPECT_EQ(rows.money(2, QStringLiteral("MANAGEBI")), Money::fromWon(2000));
    EXPECT_TRUE(rows.value(1, QStringLiteral("SANGHO")).isNull());
    EXPECT_TRUE(rows.value(0, QStringLiteral("EXTRA")).isNull());
    EXPECT_EQ(rows.text(2, QStringLiteral("EXTRA")), QStringLiteral("셋"));
    EXPECT_EQ(rows.text(3, QStringLiteral("EXTRA")), QStringLiteral("넷"));
    EXPECT_EQ(untouched.size(), 3);
    EXPECT_EQ(untouched.columnIndex(QStringLiteral("EXTRA")), -1);
    // columns is a public list, and lookups follow a rename at once.
    rows.columns[0] = QStringLiteral("NUMBER");
    EXPECT_EQ(rows.text(0, QStringLiteral("NUMBER")), QStringLiteral("차0"));
    EXPECT_EQ(rows.columnIndex(QStringLiteral("CARNO")), -1);
}

// The converters are kept per thread: conversions in several threads at once
// give the same texts.
TEST(DataPath, ConversionsInSeveralThreads)
{
    const QString text = QStringLiteral("굴삭기 02W 한빛건설 O'Neil");
    const QByteArray bytes = *toCp949(text);
    // Each of four threads makes 2000 round trips and counts mismatches in a shared atomic. Any
    // difference between threads shows as a count above 0.
    std::atomic<int> wrong{0};
    QList<QThread *> threads;
    for (int t = 0; t < 4; ++t)
        threads << QThread::create([&] {
            for (int i = 0; i < 2000; ++i)
                if (toCp949(text) != bytes || fromCp949(bytes) != text) ++wrong;
        });
    for (QThread *t : threads) t->start();
    // Each thread is waited for before it is deleted.
    for (QThread *t : threads) {
        t->wait();
        delete t;
    }
    EXPECT_EQ(wrong.load(), 0);
}
