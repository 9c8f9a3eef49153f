#include "data/Cp949.h"
#include "data/DbError.h"
#include "data/SqlText.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>

using namespace dovra;

TEST(Cp949, RoundTripAndRefusesUnmappable)
{
    const QString text = QStringLiteral("굴삭기 02W 한빛");
    auto bytes = toCp949(text);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->toHex(), QByteArray("b1bcbbe8b1e22030325720c7d1ba fb").replace(" ", ""));
    EXPECT_EQ(fromCp949(*bytes), text);
    EXPECT_EQ(cp949Length(QStringLiteral("가나다")), 6);
    EXPECT_FALSE(toCp949(QStringLiteral("트럭 🚚")).has_value());
    EXPECT_EQ(fromCp949(QByteArray("\xb0")), QStringLiteral("\uFFFD"));
}

class Cp949Db : public ::testing::Test {
protected:
    test::TestInstall install;
    std::unique_ptr<TDM> dm = install.makeDM();
};

TEST_F(Cp949Db, KoreanTextIsStoredAsCp949BytesAndReadsBack)
{
    const QString name = QStringLiteral("한빛건설 O'Neil");
    dm->AdoConnR.execute(QStringLiteral("INSERT INTO CAR (CARNO, SANGHO) VALUES (%1, %2)")
                             .arg(QuotedText(QStringLiteral("서울12가3456")), QuotedText(name)));
    DbRows raw = dm->AdoConnR.query(QStringLiteral(
        "SELECT CAST(SANGHO AS VARCHAR(50) CHARACTER SET OCTETS) AS RAW, SANGHO FROM CAR"));
    ASSERT_EQ(raw.size(), 1);
    EXPECT_EQ(raw.value(0, QStringLiteral("RAW")).toByteArray(), *toCp949(name));
    EXPECT_EQ(raw.text(0, QStringLiteral("SANGHO")), name);
    // A lookup with the Korean key through the statement text finds the row.
    EXPECT_EQ(dm->AdoConnR.query(QStringLiteral("SELECT SANGHO FROM CAR WHERE CARNO = '서울12가3456'")).size(), 1);
}

TEST_F(Cp949Db, FifteenSyllablesFitThirtyBytesSixteenFailCleanly)
{
    const QString fifteen = QString(15, QChar(0xAC00));
    const QString sixteen = QString(16, QChar(0xAC00));
    dm->AdoConnR.execute(QStringLiteral("INSERT INTO CAR (CARNO) VALUES (%1)").arg(QuotedText(fifteen)));
    EXPECT_EQ(dm->AdoConnR.query(QStringLiteral("SELECT CARNO FROM CAR")).text(0, QStringLiteral("CARNO")), fifteen);
    EXPECT_THROW(dm->AdoConnR.execute(QStringLiteral("INSERT INTO CAR (CARNO) VALUES (%1)").arg(QuotedText(sixteen))),
                 DbError);
    EXPECT_EQ(dm->AdoConnR.query(QStringLiteral("SELECT COUNT(*) FROM CAR")).value(0, 0).toLongLong(), 1);
    // Text the code page cannot hold is refused before the database sees it.
    EXPECT_THROW(dm->AdoConnR.execute(QStringLiteral("INSERT INTO CAR (CARNO) VALUES ('🚚')")), DbError);
}

TEST_F(Cp949Db, BoundParametersAndMemoBlobsCarryKoreanText)
{
    dm->AdoConnR.execute(QStringLiteral("INSERT INTO BUSINESS (CARNO) VALUES (?)"), {QStringLiteral("O'Neil 건설")});
    const QString memo = QStringLiteral("첫 줄 메모\r\n둘째 줄 '따옴표'") + QString(3000, QLatin1Char('x'));
    dm->AdoConnR.execute(QStringLiteral("INSERT INTO BIZMEMO (CARNO, INFO) VALUES (?, ?)"),
                         {QStringLiteral("O'Neil 건설"), memo});
    DbRows r = dm->AdoConnR.query(QStringLiteral("SELECT INFO FROM BIZMEMO WHERE CARNO = ?"),
                                  {QStringLiteral("O'Neil 건설")});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.text(0, QStringLiteral("INFO")), memo);
}
