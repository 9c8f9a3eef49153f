/*
 * Tests the CP949 converters: fixed examples, byte-for-byte agreement with iconv on every two-byte
 * code and on random broken input, and the byte count against the real conversion. A fixture then
 * runs Korean text through the database as literals, bound parameters and memo blobs. cp949Length
 * must equal the size of toCp949's output, or be -1 where toCp949 refuses.
 */
#include "data/Cp949.h"
#include "data/DbError.h"
#include "data/SqlText.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <random>

using namespace dovra;

TEST(Cp949, RoundTripAndRefusesUnmappable)
{
    const QString text = QStringLiteral("굴삭기 02W 한빛");
    auto bytes = toCp949(text);
    ASSERT_TRUE(bytes.has_value());
    // The expected hex is written with a space in it, which replace removes before the comparison.
    EXPECT_EQ(bytes->toHex(), QByteArray("b1bcbbe8b1e22030325720c7d1ba fb").replace(" ", ""));
    EXPECT_EQ(fromCp949(*bytes), text);
    // Three Hangul syllables take two bytes each, so the count is 6.
    EXPECT_EQ(cp949Length(QStringLiteral("가나다")), 6);
    EXPECT_FALSE(toCp949(QStringLiteral("트럭 🚚")).has_value());
    // A lead byte with no trail byte decodes to one replacement character.
    EXPECT_EQ(fromCp949(QByteArray("\xb0")), QStringLiteral("\uFFFD"));
}

namespace {
// The decoding as iconv does it on the whole text, an invalid or truncated
// sequence replaced one byte at a time: what the program's table must give.
QString iconvDecoded(const QByteArray &bytes)
{
    iconv_t cd = iconv_open("UTF-8", "CP949");
    QByteArray out;
    QByteArray in = bytes;
    char *inp = in.data();
    size_t inLeft = size_t(in.size());
    // Each input byte yields at most three UTF-8 bytes: a replacement character is three, and a
    // two-byte code is three at most. So one pass of the buffer can hold everything left.
    QByteArray chunk(in.size() * 3 + 4, Qt::Uninitialized);
    while (inLeft > 0) {
        char *outp = chunk.data();
        size_t outLeft = size_t(chunk.size());
        // On an invalid or cut sequence, iconv stops before the bad byte. The part converted so
        // far is kept, one U+FFFD is added, and exactly one byte is skipped before the loop
        // resumes.
        const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
        out.append(chunk.constData(), chunk.size() - qsizetype(outLeft));
        if (r == size_t(-1)) {
            out.append("\xEF\xBF\xBD");
            ++inp;
            --inLeft;
        }
    }
    iconv_close(cd);
    return QString::fromUtf8(out);
}
} // namespace

// Every double-byte code, and random bytes with broken and cut sequences,
// decode as iconv decodes them.
TEST(Cp949, DecodingMatchesIconvForEveryCodeAndForBrokenBytes)
{
    // Covers every lead byte 0x80–0xFF with every trail byte 0x00–0xFF. ASSERT stops at the first
    // mismatch and prints the pair in hex.
    for (int lead = 0x80; lead <= 0xFF; ++lead)
        for (int trail = 0x00; trail <= 0xFF; ++trail) {
            const QByteArray pair{char(lead), char(trail)};
            ASSERT_EQ(fromCp949(pair), iconvDecoded(pair)) << std::hex << lead << ' ' << trail;
        }
    // A fixed seed makes any failing byte string repeat on the next run.
    std::mt19937 random(20261213);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        // Lengths run from 0 to 11, so empty inputs and pairs cut at the end both occur.
        const int length = int(random() % 12);
        for (int i = 0; i < length; ++i) {
            const unsigned r = random();
            // Mostly Korean-looking bytes, some ASCII, some edges.
            bytes.append(char(r % 4 == 0 ? 0x20 + (r >> 8) % 0x5F : 0x80 + (r >> 8) % 0x80));
        }
        ASSERT_EQ(fromCp949(bytes), iconvDecoded(bytes)) << bytes.toHex().constData();
    }
}

// The byte count takes a Hangul syllable for two bytes without converting:
// true of every one of them; mixed texts count as their conversion.
TEST(Cp949, LengthCountsAsTheConversion)
{
    // The range covers all 11172 Hangul syllables.
    for (char16_t u = 0xAC00; u <= 0xD7A3; ++u) {
        const auto bytes = toCp949(QString(QChar(u)));
        ASSERT_TRUE(bytes && bytes->size() == 2) << int(u);
    }
    for (const QString &text : {QStringLiteral("굴삭기 02W 한빛"), QStringLiteral("㈜대성 (主) 중기"), QStringLiteral("가A나"), QString()})
        EXPECT_EQ(cp949Length(text), toCp949(text)->size()) << text.toStdString();
    EXPECT_EQ(cp949Length(QStringLiteral("가🚚")), -1);
    // Whether é converts or not, the count must agree with the conversion, or be -1.
    EXPECT_EQ(cp949Length(QStringLiteral("가\u00e9")), toCp949(QStringLiteral("가\u00e9")) ? toCp949(QStringLiteral("가\u00e9"))->size() : -1);
}

// Each test gets a fresh install and data module. install is declared first, so it is built before
// dm and outlives it.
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
    // Fifteen syllables are 30 bytes; sixteen are 32 and must raise a DbError without storing
    // anything.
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
    // A bound parameter needs no quoting of the apostrophe. The same key then links the memo row.
    dm->AdoConnR.execute(QStringLiteral("INSERT INTO BUSINESS (CARNO) VALUES (?)"), {QStringLiteral("O'Neil 건설")});
    // The CRLF, the quotes and 3000 extra characters check that the blob keeps its text whole.
    const QString memo = QStringLiteral("첫 줄 메모\r\n둘째 줄 '따옴표'") + QString(3000, QLatin1Char('x'));
    dm->AdoConnR.execute(QStringLiteral("INSERT INTO BIZMEMO (CARNO, INFO) VALUES (?, ?)"),
                         {QStringLiteral("O'Neil 건설"), memo});
    DbRows r = dm->AdoConnR.query(QStringLiteral("SELECT INFO FROM BIZMEMO WHERE CARNO = ?"),
                                  {QStringLiteral("O'Neil 건설")});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.text(0, QStringLiteral("INFO")), memo);
}
