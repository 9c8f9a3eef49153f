/*
 * Exercises the printed rental papers end to end, starting with the arithmetic they rely on: the
 * VAT split, whole-won rounding, amounts spelled in Korean words, and escaping of clause text onto
 * one settings line. It then builds the agreement, the monthly client statement and the quote from
 * rows the fixture inserts. Each paper lands in the fixture's output.shown list, so the helpers
 * below can pull out its text items, its pictures and, through pdftotext, the text a saved PDF
 * really carries. The later tests drive the same printing from the rental card's menu, the status
 * list and the options dialog. They swap the global askPaperMonth and runQuoteDialog hooks for
 * lambdas and put the defaults back at the end.
 */
#include "app/TFMOption.h"
#include "data/IniFile.h"
#include "rentals/ContractCard.h"
#include "papers/RentalDocuments.h"
#include "papers/RentalPapers.h"
#include "rentals/TFmCarRent.h"
#include "rentals/TfmTotalRent.h"
#include "services/Settings.h"
#include "support/ScreenFixture.h"
#include "ui/DataGrid.h"
#include "ui/Inputs.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

using namespace dovra;

TEST(PaperArithmetic, VatSplitsInWholeWon)
{
    // One row of the table: the amount handed in, whether it already holds the tax, and the three
    // figures expected back.
    struct Case {
        int64_t amount;
        bool included;
        int64_t supply, tax, total;
    };
    // The included rows expect the supply to be the whole-won part of amount / 1.1, with the tax
    // taking the rest. For example, 1,000,000 gives 909,090.9, so 909,090 supply and 90,910 tax;
    // even 1 won gives supply 0 and tax 1. The excluded rows expect the tax to be the whole-won
    // part of a tenth, so 19 gives tax 1 and total 20.
    const Case cases[] = {
        {0, true, 0, 0, 0},
        {1, true, 0, 1, 1},
        {10, true, 9, 1, 10},
        {11, true, 10, 1, 11},
        {1000000, true, 909090, 90910, 1000000},
        {1234567890, true, 1122334445, 112233445, 1234567890},
        {9999999999999, true, 9090909090908, 909090909091, 9999999999999},
        {0, false, 0, 0, 0},
        {1, false, 1, 0, 1},
        {10, false, 10, 1, 11},
        {11, false, 11, 1, 12},
        {19, false, 19, 1, 20},
        {1000000, false, 1000000, 100000, 1100000},
        {1234567890, false, 1234567890, 123456789, 1358024679},
        {9999999999999, false, 9999999999999, 999999999999, 10999999999998},
        {-1100, true, -1000, -100, -1100}, // a refund is split like a charge
    };
    for (const Case &c : cases) {
        const VatAmounts v = vatAmounts(c.amount, c.included);
        EXPECT_EQ(v.supply, c.supply) << c.amount << " " << c.included;
        EXPECT_EQ(v.tax, c.tax) << c.amount << " " << c.included;
        EXPECT_EQ(v.total, c.total) << c.amount << " " << c.included;
        // Whatever the rounding, the two parts must add back to the total exactly, so the split
        // neither loses nor invents a won.
        EXPECT_EQ(v.supply + v.tax, v.total) << c.amount;
    }
    // A stored amount below the won prints rounded half away from zero.
    EXPECT_EQ(paperWon(*Money::parse(QStringLiteral("333333.5"))), 333334);
    // 50000.25 lies below the half and drops to 50000, whereas 333333.5 sits on the half and goes
    // up.
    EXPECT_EQ(paperWon(*Money::parse(QStringLiteral("50000.25"))), 50000);
}

TEST(PaperArithmetic, AmountsInKoreanWords)
{
    const QList<QPair<int64_t, QString>> cases = {
        {0, QStringLiteral("영")},
        {1, QStringLiteral("일")},
        {10, QStringLiteral("일십")},
        {11, QStringLiteral("일십일")},
        {1000, QStringLiteral("일천")},
        {10000, QStringLiteral("일만")},
        {10010, QStringLiteral("일만일십")},
        {1000000, QStringLiteral("일백만")},
        {1200000, QStringLiteral("일백이십만")},
        {100000001, QStringLiteral("일억일")},
        {1234567890, QStringLiteral("일십이억삼천사백오십육만칠천팔백구십")},
        {1000000000000, QStringLiteral("일조")},
        {9999999999999, QStringLiteral("구조구천구백구십구억구천구백구십구만구천구백구십구")},
        {-5000, QStringLiteral("마이너스오천")},
    };
    // The cases cover each unit from 십 to 조 and skipped zero groups, such as 100000001 giving 일억일.
    // They also keep 일 before a unit, as in 일십 and 일천, and prefix a negative value with 마이너스.
    for (const auto &[value, words] : cases) EXPECT_EQ(koreanNumberWords(value), words) << value;
    // amountInWords wraps the same words in the 금 … 원정 form the papers print.
    EXPECT_EQ(amountInWords(1200000), QStringLiteral("금 일백이십만원정"));
}

TEST(PaperArithmetic, ClauseTextSurvivesOneSettingsLine)
{
    // The samples hold a backslash followed by n, a trailing backslash, an empty text and blank
    // lines at both ends, which are the cases where a naive escape would not round-trip.
    for (const QString &text : {QStringLiteral("1. 첫째\n2. 둘째"), QStringLiteral("C:\\new\\n 경로\\"), QString(), QStringLiteral("\n\n끝\n")}) {
        const QString line = unescapeSettingText(escapeSettingText(text));
        EXPECT_EQ(line, text) << text.toStdString();
        // The escaped form must be free of line breaks so it fits one line of the settings file.
        EXPECT_FALSE(escapeSettingText(text).contains(QLatin1Char('\n')));
    }
}

namespace {

// Joins the text of every text item on every page, one per line, so a test can search a whole
// paper with contains().
QString allText(const ReportDocument &doc)
{
    QStringList out;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const ReportItem &i : doc.page(p).items)
            if (i.kind == ReportItem::Kind::Text) out << i.text;
    return out.join(QLatin1Char('\n'));
}

// Collects the picture items of all pages in page order; the seal checks count these.
QList<ReportItem> pictures(const ReportDocument &doc)
{
    QList<ReportItem> out;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const ReportItem &i : doc.page(p).items)
            if (i.kind == ReportItem::Kind::Picture) out << i;
    return out;
}

// Saves the paper as a PDF in a temporary folder and returns what the external pdftotext tool
// writes to standard output. An empty string comes back when the save fails, which then fails the
// callers' contains() checks. The folder and file are removed when the function returns.
QString pdfText(const ReportDocument &doc)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("paper.pdf"));
    if (!saveReportPdf(doc, pdf)) return {};
    QProcess extract;
    extract.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // Waits at most 20 seconds for the tool before reading what it printed.
    extract.waitForFinished(20000);
    return QString::fromUtf8(extract.readAllStandardOutput());
}

// Every item of a page inside the paper, nothing drawn past its edges.
void expectOnPaper(const ReportDocument &doc)
{
    const QSizeF paper = doc.paperMm();
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const ReportItem &i : doc.page(p).items) {
            // normalized() puts the corners of a rectangle with a negative width or height in
            // order, so the edge checks hold for any drawing direction.
            const QRectF r = i.rect.normalized();
            EXPECT_GE(r.left(), 0) << i.text.toStdString();
            EXPECT_GE(r.top(), 0) << i.text.toStdString();
            EXPECT_LE(r.right(), paper.width()) << i.text.toStdString();
            EXPECT_LE(r.bottom(), paper.height()) << i.text.toStdString();
        }
}

// The first page at 5 px per mm in build/screenshots, for a look.
void keepForALook(const ReportDocument &doc, const char *name)
{
    QDir().mkpath(QStringLiteral(DOVRA_SCREENSHOTS));
    // The image is the paper size in millimetres times 5, matching the scale handed to
    // paintReportPage.
    QImage image((doc.paperMm() * 5).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintReportPage(painter, doc.page(0), 5);
    painter.end();
    // The macro must expand to a string literal, since it is joined to the file name by literal
    // concatenation.
    image.save(QStringLiteral(DOVRA_SCREENSHOTS "/%1.png").arg(QLatin1String(name)));
}

} // namespace

// Seeds two vehicles, a client with full details, a client with only its name and the single
// office record. It then offers helpers to add a contract and to point the papers at a seal file.
class Papers : public test::ScreenFixture {
protected:
    void SetUp() override
    {
        // The office record is wiped first so the row inserted below is the only one the papers
        // can read.
        db().execute(QStringLiteral("DELETE FROM CARUSER"));
        // BUSINESS keeps the client name in its CARNO column, and that value is what contracts
        // name in ENTERNAME. The CARUSER row fills the lessor side of the papers; its JUSO2 text
        // is what the statement test later expects to see printed.
        for (const char *sql :
             {"INSERT INTO CAR (CARNO, CARNAME, LOAD, USERNO) VALUES ('서울12가3456', '굴삭기 06W', '0.6㎥', 'DOVRA')",
              "INSERT INTO CAR (CARNO, CARNAME, LOAD, USERNO) VALUES ('경기2나2', '지게차', '3톤', 'DOVRA')",
              "INSERT INTO BUSINESS (CARNO, CUSTNO, NAME, SAUPJANO, ADDR, TEL) VALUES ('㈜한빛건설', '2024-01-01-00001', '김한빛', "
              "'123-45-67890', '서울시 중구 세종대로 1', '02-123-4567')",
              "INSERT INTO BUSINESS (CARNO, CUSTNO) VALUES ('다른건설', '2024-01-01-00002')",
              "INSERT INTO CARUSER (SANGHO, SAUPNO, DAEPYO, TEL, FAX, JUSO1, JUSO2, UPTAE, JONGMOK) VALUES ('도브라중기㈜', "
              "'111-22-33333', '박대표', '031-111-2222', '031-111-3333', '경기도 수원시 팔달구 1', '국민은행 123-456-789 도브라중기', "
              "'임대업', '건설기계')"})
            db().execute(QString::fromUtf8(sql));
    }
    // Inserts one contract with bound values, copying the vehicle name from CAR by its number. It
    // returns the greatest SEQNO, which is the new row's number as long as sequence numbers rise
    // with each insert.
    qlonglong contract(const QString &car, const QString &start, const QString &end, qlonglong deposit, qlonglong pay,
                       const QString &client, const QString &remark = QString())
    {
        db().execute(QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, CARNAME, DEPOSIKEUM, PAYKEUM, ENTERNAME, BIGO, EXPCHK) "
                                    "VALUES (?,?,?,(SELECT CARNAME FROM CAR WHERE CARNO=?),?,?,?,?,0)"),
                     {start, end, car, car, deposit, pay, client, remark});
        return count(QStringLiteral("SELECT MAX(SEQNO) FROM CARRENT"));
    }
    void setSeal(const QString &file)
    {
        // The papers find the seal through the Picture/FileName entry of the ini file at
        // PalvoIniPath, so each test writes that entry before printing.
        ASSERT_TRUE(IniFile(dm->PalvoIniPath()).writeString(QStringLiteral("Picture"), QStringLiteral("FileName"), file));
    }
    // Holds the seal images a test writes; the folder is removed with the fixture.
    QTemporaryDir files;
};

TEST_F(Papers, AgreementPrintsBothPartiesTermsAndSeal)
{
    // A square 400 × 400 image, so the printed seal must come out square too.
    QImage seal(400, 400, QImage::Format_RGB32);
    seal.fill(Qt::red);
    const QString sealFile = files.filePath(QStringLiteral("seal.bmp"));
    ASSERT_TRUE(seal.save(sealFile));
    setSeal(sealFile);
    // A 1,200,000 contract with the tax included. The paper is expected to split it into 1,090,909
    // supply and 109,091 tax, and to count 31 days from the first to the last of the month.
    const qlonglong seq = contract(QStringLiteral("서울12가3456"), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), 500000, 1200000,
                                   QStringLiteral("㈜한빛건설"), QStringLiteral("운전원 포함"));
    ScreenContext ctx = context();
    ASSERT_TRUE(printAgreementPaper(ctx, QString::number(seq)));
    // Exactly one document is expected from a single call.
    ASSERT_EQ(output.shown.size(), 1);
    const ReportDocument &doc = output.shown.first();
    const QString text = allText(doc);
    for (const QString &want :
         {QStringLiteral("임 대 차 계 약 서"), QStringLiteral("도브라중기㈜"), QStringLiteral("111-22-33333"), QStringLiteral("박대표"),
          QStringLiteral("031-111-2222 / 031-111-3333"), QStringLiteral("임대업 / 건설기계"), QStringLiteral("㈜한빛건설"),
          QStringLiteral("123-45-67890"), QStringLiteral("김한빛"), QStringLiteral("서울시 중구 세종대로 1"), QStringLiteral("서울12가3456"),
          QStringLiteral("굴삭기 06W"), QStringLiteral("0.6㎥"), QStringLiteral("2026-12-01 ~ 2026-12-31"), QStringLiteral("31일"),
          QStringLiteral("500,000원"), QStringLiteral("1,200,000원"), QStringLiteral("금 일백이십만원정 (₩1,200,000)"),
          QStringLiteral("1,090,909원"), QStringLiteral("109,091원"), QStringLiteral("운전원 포함"), QStringLiteral("임대인 (갑)"),
          QStringLiteral("임차인 (을)")})
        EXPECT_TRUE(text.contains(want)) << want.toStdString();
    // The default clauses print until the office writes its own.
    EXPECT_TRUE(text.contains(defaultClauses().split(QLatin1Char('\n')).first().left(20)));
    // The seal, its shape kept, inside an 18 mm box.
    const QList<ReportItem> seals = pictures(doc);
    ASSERT_EQ(seals.size(), 1);
    // 18 mm plus a small margin for floating-point rounding.
    EXPECT_LE(seals.first().rect.width(), 18.01);
    EXPECT_NEAR(seals.first().rect.width(), seals.first().rect.height(), 0.01);
    expectOnPaper(doc);
    keepForALook(doc, "paper-agreement");

    // The PDF holds the words as text, ㈜ and ㎥ as stored.
    const QString pdf = pdfText(doc);
    // The search uses the stored ㈜ and ㎥ characters, so a PDF that carried other letters in their
    // place would fail it.
    for (const QString &want : {QStringLiteral("도브라중기㈜"), QStringLiteral("㈜한빛건설"), QStringLiteral("일백이십만원정"),
                                QStringLiteral("0.6㎥"), QStringLiteral("1,090,909원")})
        EXPECT_TRUE(pdf.contains(want)) << want.toStdString() << "\n" << pdf.toStdString();
}

TEST_F(Papers, ClientStatementTakesEveryContractTouchingTheMonth)
{
    // December 2026 for ㈜한빛건설: three contracts touch it, three do not.
    contract(QStringLiteral("서울12가3456"), QStringLiteral("2026-11-20"), QStringLiteral("2026-12-01"), 0, 1100000, QStringLiteral("㈜한빛건설"));
    // Starts on the month's last day, so it counts.
    contract(QStringLiteral("경기2나2"), QStringLiteral("2026-12-31"), QStringLiteral("2027-01-10"), 0, 220000, QStringLiteral("㈜한빛건설"));
    // Spans the whole month from both sides.
    contract(QStringLiteral("경기2나2"), QStringLiteral("2026-11-15"), QStringLiteral("2027-01-15"), 0, 3333333, QStringLiteral("㈜한빛건설"));
    // Ends the day before the month begins, so it is left out.
    contract(QStringLiteral("서울12가3456"), QStringLiteral("2026-11-01"), QStringLiteral("2026-11-30"), 0, 990000, QStringLiteral("㈜한빛건설"));
    // Begins the day after the month ends.
    contract(QStringLiteral("서울12가3456"), QStringLiteral("2027-01-01"), QStringLiteral("2027-01-05"), 0, 550000, QStringLiteral("㈜한빛건설"));
    // Inside the month but for another client.
    contract(QStringLiteral("서울12가3456"), QStringLiteral("2026-12-10"), QStringLiteral("2026-12-12"), 0, 770000, QStringLiteral("다른건설"));

    // Any day of the month selects it; the 17th gives December. The three lines are expected in
    // start-day order.
    const QList<PaperContract> lines = readClientMonth(*dm, QStringLiteral("㈜한빛건설"), QDate(2026, 12, 17));
    QStringList starts;
    for (const PaperContract &c : lines) starts << c.startDay;
    EXPECT_EQ(starts, QStringList({QStringLiteral("2026-11-15"), QStringLiteral("2026-11-20"), QStringLiteral("2026-12-31")}));

    // A transparent image with a red ring, so a PNG with alpha is printed as well as the opaque
    // bitmap used earlier.
    QImage seal(120, 120, QImage::Format_ARGB32);
    seal.fill(Qt::transparent);
    {
        QPainter p(&seal);
        p.setPen(QPen(Qt::red, 8));
        p.drawEllipse(8, 8, 104, 104);
    }
    ASSERT_TRUE(seal.save(files.filePath(QStringLiteral("seal.png"))));
    setSeal(files.filePath(QStringLiteral("seal.png")));
    ScreenContext ctx = context();
    // The spaces around the client name must not stop the match.
    ASSERT_TRUE(printClientStatement(ctx, QStringLiteral(" ㈜한빛건설 "), QDate(2026, 12, 1)));
    ASSERT_EQ(output.shown.size(), 1);
    const ReportDocument &doc = output.shown.first();
    // Three lines fit one page, so both copies share it.
    ASSERT_EQ(doc.pageCount(), 1);
    const QString text = allText(doc);
    // Both copies on the one page.
    EXPECT_EQ(text.count(QStringLiteral("공급받는자 보관용")), 1);
    EXPECT_EQ(text.count(QStringLiteral("공급자 보관용")), 1);
    // Each copy addresses the client once, hence two.
    EXPECT_EQ(text.count(QStringLiteral("㈜한빛건설 귀하")), 2);
    // Lines: 3 333 333 → 3 030 302 + 303 031; 1 100 000 → 1 000 000 + 100 000; 220 000 → 200 000 + 20 000.
    for (const QString &want : {QStringLiteral("3,030,302"), QStringLiteral("303,031"), QStringLiteral("1,000,000"), QStringLiteral("100,000"),
                                QStringLiteral("200,000"), QStringLiteral("20,000"), QStringLiteral("4,230,302"), QStringLiteral("423,031"),
                                QStringLiteral("4,653,333"), QStringLiteral("금 사백육십오만삼천삼백삼십삼원정"), QStringLiteral("62"),
                                QStringLiteral("지게차 (경기2나2)"), QStringLiteral("국민은행 123-456-789 도브라중기"),
                                QStringLiteral("2026-12-01 ~ 2026-12-31")})
        EXPECT_TRUE(text.contains(want)) << want.toStdString();
    // The sums expected above are 3,030,302 + 1,000,000 + 200,000 = 4,230,302 supply, 303,031 +
    // 100,000 + 20,000 = 423,031 tax, and 4,653,333 in all. The 62 matches the 16 + 31 + 15 days
    // of the contract running from mid-November to mid-January. The two amounts checked here
    // belong to the contracts left out.
    EXPECT_FALSE(text.contains(QStringLiteral("990,000")));
    EXPECT_FALSE(text.contains(QStringLiteral("770,000")));
    expectOnPaper(doc);
    keepForALook(doc, "paper-statement");
    // One picture per copy.
    EXPECT_EQ(pictures(doc).size(), 2); // the seal on each copy
    const QString pdf = pdfText(doc);
    EXPECT_TRUE(pdf.contains(QStringLiteral("사백육십오만삼천삼백삼십삼원정"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("4,653,333")));
    // A period across a year shows both years, whole on the paper; one within a year, none.
    EXPECT_TRUE(pdf.contains(QStringLiteral("2026-11-15~2027-01-15"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("2026-12-31~2027-01-10")));
    // A period inside one year drops the year from both ends, so the year-prefixed start must not
    // appear.
    EXPECT_TRUE(pdf.contains(QStringLiteral("11-20~12-01")) && !pdf.contains(QStringLiteral("2026-11-20~")));

    // With the tax on top, each line adds its 10 %.
    ASSERT_TRUE(Settings::write(*dm, QStringLiteral("VATINCLUDED"), QStringLiteral("NO")));
    // With the tax outside, each line's tax is a tenth cut to whole won: 333,333 + 110,000 +
    // 22,000 = 465,333, and 4,653,333 + 465,333 = 5,118,666. This setting stays for the rest of
    // the test.
    ASSERT_TRUE(printClientStatement(ctx, QStringLiteral("㈜한빛건설"), QDate(2026, 12, 1)));
    const QString onTop = allText(output.shown.last());
    EXPECT_TRUE(onTop.contains(QStringLiteral("4,653,333")) && onTop.contains(QStringLiteral("465,333")) &&
                onTop.contains(QStringLiteral("5,118,666")))
        << onTop.toStdString();

    // Many contracts continue on further pages, the totals on the last one only.
    for (int i = 0; i < kStatementLinesPerCopy + 2; ++i)
        contract(QStringLiteral("서울12가3456"), QStringLiteral("2026-12-%1").arg(i + 2, 2, 10, QLatin1Char('0')),
                 QStringLiteral("2026-12-%1").arg(i + 2, 2, 10, QLatin1Char('0')), 0, 10000, QStringLiteral("㈜한빛건설"));
    // The kStatementLinesPerCopy + 2 new one-day contracts, plus the three earlier ones, make
    // kStatementLinesPerCopy + 5 lines. The expected split of 8 and 5 puts that constant at 8.
    ASSERT_TRUE(printClientStatement(ctx, QStringLiteral("㈜한빛건설"), QDate(2026, 12, 1)));
    const ReportDocument &longer = output.shown.last();
    ASSERT_EQ(longer.pageCount(), 2);
    EXPECT_EQ(longer.page(0).dataLines(), kStatementLinesPerCopy);
    EXPECT_EQ(longer.page(1).dataLines(), 5); // 13 lines: 8 on the first page, 5 on the second
    // The continuation note marks the break between the pages.
    EXPECT_TRUE(allText(longer).contains(QStringLiteral("다음 장에 계속")));

    // A month without contracts prints nothing and says so.
    prompt.shown.clear();
    const int before = int(output.shown.size());
    // October has none of this client's contracts, so the call returns false and adds no document.
    EXPECT_FALSE(printClientStatement(ctx, QStringLiteral("㈜한빛건설"), QDate(2026, 10, 1)));
    EXPECT_EQ(output.shown.size(), before);
    // The message names the year, the month and the client in quotes.
    EXPECT_EQ(prompt.texts().value(0), QStringLiteral("2026년 10월에 거래처 \"㈜한빛건설\"의 임대 계약이 없습니다."));
}

TEST_F(Papers, MissingOrBadSealAndEmptyCompanyLeaveTheirBoxesEmpty)
{
    db().execute(QStringLiteral("DELETE FROM CARUSER"));
    // An office row with SANGHO NULL and every other field unset.
    db().execute(QStringLiteral("INSERT INTO CARUSER (SANGHO) VALUES (NULL)"));
    // A one-day contract of 10,000 for the client that has only its name, so the client fields are
    // empty too.
    const qlonglong seq = contract(QStringLiteral("경기2나2"), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-01"), 0, 10000,
                                   QStringLiteral("다른건설"));
    ScreenContext ctx = context();
    const QString broken = files.filePath(QStringLiteral("broken.bmp"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A file starting like a bitmap but holding no image data, so loading it fails.
        f.write("BM not really a picture");
    }
    // Three seal settings: a path to no file, the unreadable file, and no path at all. Each must
    // still print all three papers, with no picture.
    for (const QString &seal : {files.filePath(QStringLiteral("none.bmp")), broken, QString()}) {
        setSeal(seal);
        output.shown.clear();
        ASSERT_TRUE(printAgreementPaper(ctx, QString::number(seq)));
        ASSERT_TRUE(printContractStatement(ctx, QString::number(seq)));
        // A quote built directly, holding only a vehicle and 50,000 won.
        PaperContract offer;
        offer.carNo = QStringLiteral("경기2나2");
        offer.amount = Money::fromWon(50000);
        ASSERT_TRUE(printQuotePaper(ctx, offer, QDate()));
        ASSERT_EQ(output.shown.size(), 3);
        for (const ReportDocument &doc : std::as_const(output.shown)) {
            EXPECT_TRUE(pictures(doc).isEmpty()) << seal.toStdString();
            for (int p = 0; p < doc.pageCount(); ++p)
                for (const ReportItem &i : doc.page(p).items) {
                    // Only detail text is checked, since captions and titles are fixed wording.
                    if (i.kind != ReportItem::Kind::Text || i.role != ReportItem::Role::Detail) continue;
                    // Empty company and client fields print nothing: never "0", "null" or a lone separator.
                    EXPECT_NE(i.text, QStringLiteral("0")) << doc.title.toStdString();
                    EXPECT_FALSE(i.text.contains(QStringLiteral("null"), Qt::CaseInsensitive));
                    EXPECT_NE(i.text.trimmed(), QStringLiteral("/"));
                }
        }
    }
    // None of the three seal settings led to a message for the user.
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();

    // A huge seal is scaled into its box and never kept whole.
    QImage huge(5000, 2500, QImage::Format_RGB32);
    huge.fill(Qt::blue);
    const QString hugeFile = files.filePath(QStringLiteral("huge.png"));
    // 5000 × 2500 is twice as wide as it is high, so the scaled seal must keep that 2:1 ratio
    // within the 18 mm box.
    ASSERT_TRUE(huge.save(hugeFile));
    setSeal(hugeFile);
    output.shown.clear();
    ASSERT_TRUE(printAgreementPaper(ctx, QString::number(seq)));
    const QList<ReportItem> seals = pictures(output.shown.first());
    ASSERT_EQ(seals.size(), 1);
    EXPECT_LE(seals.first().rect.width(), 18.01);
    EXPECT_NEAR(seals.first().rect.width() / seals.first().rect.height(), 2.0, 0.01);
    // The stored picture is at most 600 pixels wide, so the 5000-pixel image is not carried into
    // the document.
    EXPECT_LE(seals.first().picture.width(), 600);
}

TEST_F(Papers, RentalCardMenuAndQuoteDialog)
{
    const qlonglong seq = contract(QStringLiteral("서울12가3456"), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-10"), 0, 1100000,
                                   QStringLiteral("㈜한빛건설"));
    // Both hooks are globals the screens call; the defaults are kept here and put back at the end
    // so other tests get them.
    const auto defaultAsk = askPaperMonth;
    const auto defaultRun = runQuoteDialog;
    TFmCarRent w(context());
    // The paper actions sit in the menu named PapersMenu. action() picks one by the start of its
    // text and yields nullptr when none matches.
    auto *menu = w.findChild<QMenu *>(QStringLiteral("PapersMenu"));
    ASSERT_NE(menu, nullptr);
    auto action = [menu](const QString &start) {
        for (QAction *a : menu->actions())
            if (a->text().startsWith(start)) return a;
        return static_cast<QAction *>(nullptr);
    };
    // Nothing loaded: the agreement asks for a contract first.
    action(QStringLiteral("임대차 계약서"))->trigger();
    // Output and prompt are still empty here, so index 0 is this refusal.
    EXPECT_TRUE(output.shown.isEmpty());
    EXPECT_EQ(prompt.texts().value(0), QStringLiteral("저장된 계약을 먼저 불러오세요. (목록에서 더블클릭, 엔터키)"));

    // Loads the contract into the card, setting its seqNo, which the papers then print from.
    w.openOn(QStringLiteral("서울12가3456"), QString::number(seq));
    ASSERT_EQ(w.card()->seqNo, QString::number(seq));
    action(QStringLiteral("임대차 계약서"))->trigger();
    action(QStringLiteral("거래명세서 - 이 계약"))->trigger();
    // The agreement and the one-contract statement, one document each.
    ASSERT_EQ(output.shown.size(), 2);
    EXPECT_TRUE(allText(output.shown.at(0)).contains(QStringLiteral("금 일백일십만원정")));
    // 1,100,000 with the tax included splits into 1,000,000 supply and 100,000 tax.
    EXPECT_TRUE(allText(output.shown.at(1)).contains(QStringLiteral("1,000,000")));

    // The monthly statement of the card's client, for the month asked.
    askPaperMonth = [](QWidget *, QDate *month) {
        // The month offered is that of the card's contract start.
        EXPECT_EQ(*month, QDate(2026, 12, 1));
        return true;
    };
    action(QStringLiteral("거래명세서 - 거래처 월별"))->trigger();
    ASSERT_EQ(output.shown.size(), 3);
    // The statement covers the whole month the hook returned.
    EXPECT_TRUE(allText(output.shown.at(2)).contains(QStringLiteral("2026-12-01 ~ 2026-12-31")));

    // The quote starts from what the card shows, unsaved changes included; nothing is stored.
    w.card()->cePayKeum->setText(QStringLiteral("2,200,000"));
    // Days another contract of the vehicle holds are warned of (the quote's own contract is no clash).
    contract(QStringLiteral("서울12가3456"), QStringLiteral("2026-12-15"), QStringLiteral("2026-12-18"), 0, 1, QStringLiteral("다른건설"));
    // Counted after the clashing contract, so the check at the end shows the quote adds no row.
    const qlonglong contracts = count(QStringLiteral("SELECT COUNT(*) FROM CARRENT"));
    // Stands in for the quote dialog. It checks the fields taken from the card, the unsaved
    // 2,200,000 included, then previews with three end dates.
    runQuoteDialog = [&](TFmQuote &q) {
        EXPECT_EQ(q.EdClient->text(), QStringLiteral("㈜한빛건설"));
        EXPECT_EQ(q.EdCarNo->text(), QStringLiteral("서울12가3456"));
        EXPECT_EQ(q.CeAmount->value(), Money::fromWon(2200000));
        q.DeEnd->setDateText(QStringLiteral("2026-11-30"));
        prompt.shown.clear();
        // An end before the start is refused and previews nothing.
        EXPECT_FALSE(q.preview());
        EXPECT_EQ(prompt.texts().value(0), QStringLiteral("임대종료일이 임대시작일보다 앞설 수 없습니다."));
        q.DeEnd->setDateText(QStringLiteral("2026-12-14"));
        prompt.shown.clear();
        // Ending on the 14th stays clear of the other contract's 15th to 18th, so no warning
        // shows.
        EXPECT_TRUE(q.preview());
        EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join('|').toStdString();
        q.DeEnd->setDateText(QStringLiteral("2026-12-20"));
        q.DeValid->setDateText(QStringLiteral("2026-12-31"));
        // Ending on the 20th overlaps that contract; the preview still succeeds and warns once.
        // The previous preview showed nothing, so this warning is the only text.
        EXPECT_TRUE(q.preview());
        EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("이 기간에 이미 임대 중입니다: 다른건설 2026-12-15~2026-12-18.")));
    };
    action(QStringLiteral("견적서"))->trigger();
    // The two successful previews made documents 4 and 5 after the three earlier ones; the last is
    // the quote checked below.
    ASSERT_EQ(output.shown.size(), 5);
    const QString quote = allText(output.shown.at(4));
    for (const QString &want : {QStringLiteral("견 적 서"), QStringLiteral("㈜한빛건설 귀하"), QStringLiteral("금 이백이십만원정 (₩2,200,000)"),
                                QStringLiteral("2026-12-01 ~ 2026-12-20"), QStringLiteral("0.6㎥"), QStringLiteral("2026년 12월 31일까지")})
        EXPECT_TRUE(quote.contains(want)) << want.toStdString() << "\n" << quote.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARRENT")), contracts);
    expectOnPaper(output.shown.at(4));
    keepForALook(output.shown.at(4), "paper-quote");
    askPaperMonth = defaultAsk;
    runQuoteDialog = defaultRun;
}

TEST_F(Papers, StatusListStatementUsesTheFilteredClient)
{
    contract(QStringLiteral("서울12가3456"), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-10"), 0, 110000, QStringLiteral("㈜한빛건설"));
    contract(QStringLiteral("경기2나2"), QStringLiteral("2026-12-05"), QStringLiteral("2026-12-06"), 0, 330000, QStringLiteral("다른건설"));
    const auto defaultAsk = askPaperMonth;
    TfmTotalRent w(context());
    w.findChild<DateEdit *>(QStringLiteral("deStartDay"))->setDateText(QStringLiteral("2026-12-01"));
    w.findChild<DateEdit *>(QStringLiteral("DeEndDay"))->setDateText(QStringLiteral("2026-12-31"));
    QDate asked;
    // Records the month offered and accepts it.
    askPaperMonth = [&asked](QWidget *, QDate *month) {
        asked = *month;
        return true;
    };
    // The client filter typed on the list becomes the statement's client.
    w.findChild<QLineEdit *>(QStringLiteral("EdEnterName"))->setText(QStringLiteral("다른건설"));
    w.printStatement();
    // The month offered is that of the list's start date.
    EXPECT_EQ(asked, QDate(2026, 12, 1));
    ASSERT_EQ(output.shown.size(), 1);
    EXPECT_TRUE(allText(output.shown.first()).contains(QStringLiteral("다른건설 귀하")));
    EXPECT_TRUE(allText(output.shown.first()).contains(QStringLiteral("330,000")));
    // The other client's 110,000 contract in the same month stays out.
    EXPECT_FALSE(allText(output.shown.first()).contains(QStringLiteral("110,000")));
    // Cancelling the month prints nothing.
    askPaperMonth = [](QWidget *, QDate *) { return false; };
    // Returns false, as a cancelled month choice does.
    w.printStatement();
    // Still one document: nothing was added.
    EXPECT_EQ(output.shown.size(), 1);
    askPaperMonth = defaultAsk;
}

TEST_F(Papers, OptionsKeepTheTaxChoiceAndTheClauses)
{
    // Before anything is stored, the tax counts as included and the default clauses apply.
    EXPECT_TRUE(paperTaxIncluded(*dm));
    EXPECT_EQ(paperClauses(*dm), defaultClauses());
    {
        // Scoped so the dialog is destroyed before the values are read back.
        TFMOption options(*dm, nullptr);
        auto *vat = options.findChild<QCheckBox *>(QStringLiteral("CbVatIncluded"));
        ASSERT_TRUE(vat->isChecked());
        // Clicking unchecks the box.
        vat->click();
        options.findChild<QPlainTextEdit *>(QStringLiteral("MmClauses"))->setPlainText(QStringLiteral("1. ㈜도브라 약관\n2. 둘째 줄"));
        options.accept(); // closing stores what was typed
    }
    EXPECT_FALSE(paperTaxIncluded(*dm));
    // The line break inside the clauses survives the store.
    EXPECT_EQ(paperClauses(*dm), QStringLiteral("1. ㈜도브라 약관\n2. 둘째 줄"));
    // An office that empties the clauses prints none.
    ASSERT_TRUE(writePaperClauses(*dm, QString()));
    // Emptied clauses stay empty instead of falling back to the defaults, so an unset value and an
    // emptied one differ.
    EXPECT_EQ(paperClauses(*dm), QString());
}
