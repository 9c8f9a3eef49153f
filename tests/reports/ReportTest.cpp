/*
 * Tests the report layer: shared number formats, ruled grid reports with fixed rows per page,
 * banded reports with group subtotals, joining and page footers, the runReport opener, PDF saving,
 * how painted text is placed and cut, and the preview window. Helpers in the anonymous namespace
 * build test rows (numbered) and a three-column landscape form (gridForm). RecordingOutput keeps
 * documents instead of showing or printing them. pdfPages counts pages in a saved file. Several
 * tests also save PNG or PDF files into DOVRA_SCREENSHOTS for a look.
 */
#include "data/SqlText.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportOutput.h"
#include "reports/ReportPreview.h"
#include "reports/VehiclePrints.h"
#include "support/TestInstall.h"
#include "ui/DataGrid.h"
#include "data/NumberFormat.h"
#include "ui/Prompt.h"
#include "ui/RowsModel.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QRegularExpression>
#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dovra;

namespace {

// Builds n rows with CARNO 차량1 to 차량n and MANAGEBI of 1000 won times the row number, so the 21st
// row holds 21,000.
DbRows numbered(int n)
{
    DbRows rows;
    rows.columns = {QStringLiteral("CARNO"), QStringLiteral("MANAGEBI")};
    for (int i = 0; i < n; ++i)
        rows.appendRow({QStringLiteral("차량%1").arg(i + 1), QVariant::fromValue(Money::fromWon(1000 * (i + 1)))});
    return rows;
}

// The first column has no data field; the tests read the running number from it. The vehicle
// column has twice the weight of the money column, which is formatted with "#,0".
GridReportForm gridForm(int perPage)
{
    GridReportForm form;
    form.title = QStringLiteral("차량 등록 현황");
    form.orientation = QPageLayout::Landscape;
    form.rowsPerPage = perPage;
    form.columns = {{QStringLiteral("순번"), {}, 0.5, Qt::AlignCenter, {}, false, true, {}},
                    {QStringLiteral("차량번호"), QStringLiteral("CARNO"), 2},
                    {QStringLiteral("관리비"), QStringLiteral("MANAGEBI"), 1, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("#,0")}};
    return form;
}

// preview records the document before it throws, so a failing output still keeps what it was
// given. fail lets the opener's error path be tested.
class RecordingOutput : public ReportOutput {
public:
    void preview(const ReportDocument &doc) override { shown.append(doc); if (fail) throw std::runtime_error("printer on fire"); }
    void print(const ReportDocument &doc) override { printed.append(doc); }
    QList<ReportDocument> shown, printed;
    bool fail = false;
};

// Latin-1 maps each byte to one character, so binary streams do not break the search. /Page
// followed by a non-s character counts page objects and skips /Pages nodes. The result is -1 if
// the file cannot be opened.
int pdfPages(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray pdf = f.readAll();
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

} // namespace

TEST(NumberFormat, SharedFormats)
{
    // Ticks are ten-thousandths of a won: 16505000 ticks is 1650.5. Halves round away from zero
    // (-1234.5 gives -1,235), 4999 ticks rounds to 0, and "0000000" pads to seven digits.
    const struct { int64_t ticks; const char *format; const char *text; } cases[] = {
        {12345678 * 10000LL, "#,0", "12,345,678"},
        {-1234 * 10000LL - 5000, "#,0", "-1,235"},
        {4999, "#,0", "0"},
        {16505000, "#,0.#", "1,650.5"},
        {16500000, "#,0.#", "1,650"},
        {12345, "#,0.##", "1.23"},
        {12355, "#,0.##", "1.24"},
        {1000 * 10000LL, "#,##0", "1,000"},
        {15000 * 10000LL, "0000000", "0015000"},
        {1234567 * 10000LL + 1235, "#,0.###", "1,234,567.124"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatNumber(Money::fromTicks(c.ticks), QLatin1String(c.format)), QString::fromUtf8(c.text)) << c.format;
    // A value that is not a number passes through unchanged; a null QVariant gives an empty
    // string.
    EXPECT_EQ(formatValue(QStringLiteral("abc"), QStringLiteral("#,0")), QStringLiteral("abc"));
    EXPECT_EQ(formatValue(QVariant(), QStringLiteral("#,0")), QString());
}

TEST(GridReport, FixedRowsPerPageAndPadding)
{
    // Fields are rows, rows per page, expected pages, data lines on the last page and blank lines
    // on it. For example 21 rows at 20 per page give 2 pages, the last holding 1 data line and 19
    // blanks. 0 rows still give one page of 20 blanks.
    const struct { int rows, perPage, pages, lastData, lastEmpty; } cases[] = {
        {20, 20, 1, 20, 0}, {21, 20, 2, 1, 19}, {39, 38, 2, 1, 37}, {38, 38, 1, 38, 0}, {0, 20, 1, 0, 20},
    };
    for (const auto &c : cases) {
        const DbRows rows = numbered(c.rows);
        const ReportDocument doc = buildGridReport(gridForm(c.perPage), DbRowsSource(rows));
        ASSERT_EQ(doc.pages.size(), c.pages) << c.rows << "/" << c.perPage;
        // Every page, not only the last, holds exactly perPage detail lines.
        for (const ReportPage &p : doc.pages) EXPECT_EQ(p.detailLines(), c.perPage);
        EXPECT_EQ(doc.pages.last().dataLines(), c.lastData) << c.rows;
        EXPECT_EQ(doc.pages.last().detailLines() - doc.pages.last().dataLines(), c.lastEmpty) << c.rows;
    }
    // The running number goes on across pages; money is formatted.
    const DbRows rows = numbered(21);
    const ReportDocument doc = buildGridReport(gridForm(20), DbRowsSource(rows));
    QStringList second;
    // dataRow counts from zero, so row 20 is the 21st row, the only one on page two.
    for (const ReportItem &i : doc.pages[1].itemsWithRole(ReportItem::Role::Detail))
        if (i.dataRow == 20) second << i.text;
    EXPECT_EQ(second, QStringList({QStringLiteral("21"), QStringLiteral("차량21"), QStringLiteral("21,000")}));
    EXPECT_EQ(doc.pages[1].itemsWithRole(ReportItem::Role::Title).value(0).text, QStringLiteral("차량 등록 현황"));
}

// A long ruled report is made a page at a time as it is painted, from its
// own copy of the rows; each page equals the one the whole report would hold.
TEST(GridReport, LongReportsAreMadeWhenPaintedAndEqualTheWholeOne)
{
    auto shown = [](const ReportPage &page) {
        QStringList out;
        for (const ReportItem &i : page.items)
            out << QStringLiteral("%1|%2|%3|%4|%5|%6,%7,%8,%9")
                       .arg(int(i.kind)).arg(int(i.role)).arg(i.text).arg(i.dataRow).arg(i.column)
                       .arg(i.rect.x()).arg(i.rect.y()).arg(i.rect.width()).arg(i.rect.height());
        return out;
    };
    // kMadeOnPaint + 5 full pages plus 7 more rows give kMadeOnPaint + 6 pages.
    const int n = 20 * (kMadeOnPaint + 5) + 7;
    auto rows = std::make_unique<DbRows>(numbered(n));
    ReportDocument whole = buildGridReport(gridForm(20), DbRowsSource(*rows));
    // Given the rows themselves rather than a DbRowsSource, the document for this length keeps no
    // pages; pageCount() and page(i) provide them.
    ReportDocument made = buildGridReport(gridForm(20), *rows);
    rows->setValue(0, 1, QStringLiteral("바뀜")); // later changes of the list do not reach the report
    rows.reset();                                  // nor does the list's end
    EXPECT_TRUE(made.pages.isEmpty());
    ASSERT_EQ(made.pageCount(), int(whole.pages.size()));
    EXPECT_EQ(made.pageCount(), kMadeOnPaint + 6);
    whole.addPageFooters(QStringLiteral("도브라 렌탈"));
    made.addPageFooters(QStringLiteral("도브라 렌탈"));
    // shown() flattens each item's kind, role, text, row, column and rectangle, so the pages are
    // compared field by field.
    for (int i = 0; i < made.pageCount(); ++i) EXPECT_EQ(shown(made.page(i)), shown(whole.page(i))) << "page " << i;
    // The page number on the last page is the page count between dashes, e.g. "- 3 -" for three
    // pages.
    EXPECT_EQ(made.page(made.pageCount() - 1).itemsWithRole(ReportItem::Role::PageNumber).value(0).text,
              QStringLiteral("- %1 -").arg(made.pageCount()));
    // A short list keeps its pages.
    EXPECT_EQ(buildGridReport(gridForm(20), numbered(40)).pages.size(), 2);
    // Joined with others, its pages are all there.
    EXPECT_EQ(ReportDocument::join({made, buildGridReport(gridForm(20), numbered(1))}).pages.size(), kMadeOnPaint + 7);
}

TEST(BandReport, GroupSubtotalsAndGrandTotalAreExact)
{
    DbRows rows;
    rows.columns = {QStringLiteral("WORKDAY"), QStringLiteral("CARNO"), QStringLiteral("FEE")};
    // Amounts are parsed as decimals, so subtotals are exact: 0.1 + 0.2 = 0.3, 1234567.15 + 0.05 =
    // 1234567.2 (trailing zero dropped by "#,0.##"), and the total is 1,234,568.2.
    const struct { const char *day, *car, *fee; } data[] = {
        {"2024-03-01", "가1", "0.1"}, {"2024-03-01", "나2", "0.2"},
        {"2024-03-02", "가1", "1234567.15"}, {"2024-03-02", "가1", "0.05"}, {"2024-03-03", "나2", "0.7"},
    };
    for (const auto &d : data)
        rows.appendRow({QString::fromUtf8(d.day), QString::fromUtf8(d.car), QVariant::fromValue(*Money::parse(QLatin1String(d.fee)))});
    BandReportForm form;
    form.title = QStringLiteral("기타 경비 사용 현황");
    form.columns = {{QStringLiteral("사용일자"), QStringLiteral("WORKDAY"), 1},
                    {QStringLiteral("차량번호"), QStringLiteral("CARNO"), 1},
                    {QStringLiteral("경비금액"), QStringLiteral("FEE"), 1, Qt::AlignRight, QStringLiteral("#,0.##"), true}};
    form.groupField = QStringLiteral("WORKDAY");
    ReportDocument doc = buildBandReport(form, DbRowsSource(rows));
    QStringList subtotals;
    for (const ReportItem &i : doc.pages[0].itemsWithRole(ReportItem::Role::Subtotal)) subtotals << i.text;
    // Each group adds its label followed by its value, in day order.
    EXPECT_EQ(subtotals, QStringList({subtotalLabel(), QStringLiteral("0.3"), subtotalLabel(), QStringLiteral("1,234,567.2"),
                                      subtotalLabel(), QStringLiteral("0.7")}));
    QStringList totals;
    for (const ReportItem &i : doc.pages[0].itemsWithRole(ReportItem::Role::Total)) totals << i.text;
    EXPECT_EQ(totals, QStringList({totalLabel(), QStringLiteral("1,234,568.2")}));

    // Grouped by vehicle instead (the opener sorts the rows by it).
    {
        QList<int> order;
        for (int r = 0; r < rows.size(); ++r) order << r;
        // A stable sort on the vehicle keeps each vehicle's rows in day order. Grouped by vehicle,
        // 가1 sums 0.1 + 1234567.15 + 0.05 = 1234567.3 and 나2 sums 0.2 + 0.7 = 0.9.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rows.value(a, 1).toString() < rows.value(b, 1).toString(); });
        DbRows sorted(rows.columns);
        for (int r : order) {
            QVector<QVariant> row;
            for (int c = 0; c < rows.columns.size(); ++c) row << rows.value(r, c);
            sorted.appendRow(row);
        }
        rows = sorted;
    }
    form.groupField = QStringLiteral("CARNO");
    doc = buildBandReport(form, DbRowsSource(rows));
    subtotals.clear();
    for (const ReportItem &i : doc.pages[0].itemsWithRole(ReportItem::Role::Subtotal)) subtotals << i.text;
    EXPECT_EQ(subtotals, QStringList({subtotalLabel(), QStringLiteral("1,234,567.3"), subtotalLabel(), QStringLiteral("0.9")}));

    // A long list breaks into pages, each with its header; sections join into one document.
    DbRows many = numbered(200);
    BandReportForm plain;
    plain.title = QStringLiteral("목록");
    plain.columns = {{QStringLiteral("차량번호"), QStringLiteral("CARNO"), 1},
                     {QStringLiteral("관리비"), QStringLiteral("MANAGEBI"), 1, Qt::AlignRight, QStringLiteral("#,0"), true}};
    const ReportDocument longDoc = buildBandReport(plain, DbRowsSource(many));
    // 200 rows need more than four pages; each page repeats both column captions.
    EXPECT_GT(longDoc.pages.size(), 4);
    for (const ReportPage &p : longDoc.pages) EXPECT_EQ(p.itemsWithRole(ReportItem::Role::Caption).size(), 2);
    ReportDocument joined = ReportDocument::join({doc, longDoc});
    // Footers are added after joining, so page numbers run through both sections and the last one
    // shows the joined page count.
    joined.addPageFooters(QStringLiteral("도브라"));
    EXPECT_EQ(joined.pages.size(), doc.pages.size() + longDoc.pages.size());
    EXPECT_EQ(joined.pages.last().itemsWithRole(ReportItem::Role::PageNumber).value(0).text,
              QStringLiteral("- %1 -").arg(joined.pages.size()));
}

class Opener : public ::testing::Test {
protected:
    // The grid starts on row 5, so the tests can check the opener puts it back there.
    void SetUp() override
    {
        model.setColumns({{QStringLiteral("CARNO"), QStringLiteral("차량번호"), {}}});
        model.setRows(rows);
        grid.setModel(&model);
        grid.setCurrentRowIndex(5);
    }
    PrintRequest request()
    {
        PrintRequest r;
        r.rowCount = rows.size();
        r.grid = &grid;
        // The build moves the grid to row 0 to check the opener restores the row. Its 45 rows at
        // 20 per page give 3 pages.
        r.build = [this] {
            EXPECT_FALSE(grid.updatesEnabled()); // the list is frozen while the report runs
            grid.setCurrentRowIndex(0);           // the report walks the rows
            return buildGridReport(gridForm(20), DbRowsSource(rows));
        };
        return r;
    }
    test::TestInstall install;
    std::unique_ptr<TDM> dm = install.makeDM();
    ScriptedPrompt prompt;
    RecordingOutput output;
    DbRows rows = numbered(45);
    RowsModel model;
    DataGrid grid;
};

TEST_F(Opener, RestoresTheRowAndPutsTheCompanyInEveryFooter)
{
    // A single company row gives the name that must appear on every page; QyUser must be closed
    // again afterwards.
    dm->AdoConnR.execute(QStringLiteral("INSERT INTO CARUSER (SANGHO) VALUES ('도브라 렌탈')"));
    EXPECT_TRUE(runReport(*dm, prompt, output, request()));
    ASSERT_EQ(output.shown.size(), 1);
    EXPECT_EQ(grid.currentRowIndex(), 5);
    EXPECT_TRUE(grid.updatesEnabled());
    const ReportDocument &doc = output.shown[0];
    ASSERT_EQ(doc.pages.size(), 3);
    for (const ReportPage &p : doc.pages)
        EXPECT_EQ(p.itemsWithRole(ReportItem::Role::Company).value(0).text, QStringLiteral("도브라 렌탈"));
    EXPECT_FALSE(dm->QyUser.isOpen());

    PrintRequest direct = request();
    // With preview off the opener prints, so the document lands in printed instead of shown.
    direct.preview = false;
    EXPECT_TRUE(runReport(*dm, prompt, output, direct));
    EXPECT_EQ(output.printed.size(), 1);
}

TEST_F(Opener, ErrorsAndRefusalsLeaveTheListAsItWas)
{
    // An empty company table prints an empty name.
    EXPECT_TRUE(runReport(*dm, prompt, output, request()));
    EXPECT_EQ(output.shown[0].pages[0].itemsWithRole(ReportItem::Role::Company).value(0).text, QString());

    // With a throwing preview, runReport returns false, restores the row and updates, and shows
    // the thrown text in a prompt.
    output.fail = true;
    EXPECT_FALSE(runReport(*dm, prompt, output, request()));
    EXPECT_EQ(grid.currentRowIndex(), 5);
    EXPECT_TRUE(grid.updatesEnabled());
    EXPECT_TRUE(prompt.texts().value(0).contains(QStringLiteral("printer on fire")));

    prompt.shown.clear();
    // A list not opened and a list with no rows are each refused with a message: the first a fixed
    // one, the second the request's emptyMessage.
    PrintRequest notOpen = request();
    notOpen.listOpen = false;
    EXPECT_FALSE(runReport(*dm, prompt, output, notOpen));
    PrintRequest empty = request();
    empty.rowCount = 0;
    empty.emptyMessage = QStringLiteral("출력할 자료가 없습니다.");
    EXPECT_FALSE(runReport(*dm, prompt, output, empty));
    EXPECT_EQ(prompt.texts(), QStringList({QStringLiteral("자료를 먼저 검색하세요."), QStringLiteral("출력할 자료가 없습니다.")}));

    // No connection: the opener's reconnect message, nothing printed.
    install.writeNorvi(install.folder() + QStringLiteral("gone/"), QString());
    dm->AdoConnR.disconnect();
    prompt.shown.clear();
    EXPECT_FALSE(runReport(*dm, prompt, output, request()));
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 불러오세요.")));
}

TEST(ReportPdf, PageCountAndPictures)
{
    QTemporaryDir dir;
    const DbRows rows = numbered(39);
    // 39 rows at 38 per page give 2 pages, checked in the saved PDF itself.
    GridReportForm form = gridForm(38);
    form.orientation = QPageLayout::Portrait;
    form.headerLeft = {QStringLiteral("기간 : 2024-03-01 ~ 2024-03-31")};
    form.headerRight = {QStringLiteral("2024년 03월 31일")};
    ReportDocument doc = buildGridReport(form, DbRowsSource(rows));
    doc.addPageFooters(QStringLiteral("도브라 렌탈"));
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(saveReportPdf(doc, pdf));
    EXPECT_EQ(pdfPages(pdf), 2);

    // The pages as pictures, for a look (build/screenshots).
    QDir().mkpath(QStringLiteral(DOVRA_SCREENSHOTS));
    // QFile::copy does not overwrite an existing file, so the old copy is removed first.
    QFile::remove(QStringLiteral(DOVRA_SCREENSHOTS "/report-grid.pdf"));
    QFile::copy(pdf, QStringLiteral(DOVRA_SCREENSHOTS "/report-grid.pdf"));
    // kind 0 paints the grid report's first page. kind 1 builds a band report of 12 rows, four per
    // day over three days, with fees of 12500 won times the row number.
    for (int kind = 0; kind < 2; ++kind) {
        ReportDocument shown = doc;
        if (kind == 1) {
            DbRows money;
            money.columns = {QStringLiteral("WORKDAY"), QStringLiteral("CARNO"), QStringLiteral("FEE")};
            for (int i = 0; i < 12; ++i)
                money.appendRow({QStringLiteral("2024-03-%1").arg(1 + i / 4, 2, 10, QLatin1Char('0')), QStringLiteral("서울12가345%1").arg(i % 3),
                                   QVariant::fromValue(Money::fromWon(12500 * (i + 1)))});
            BandReportForm band;
            band.title = QStringLiteral("차량 기타경비 현황");
            band.headerLeft = {QStringLiteral("기간 : 2024-03-01 ~ 2024-03-31"), QStringLiteral("차량 : 전체")};
            band.columns = {{QStringLiteral("사용일자"), QStringLiteral("WORKDAY"), 1}, {QStringLiteral("차량번호"), QStringLiteral("CARNO"), 1.4},
                            {QStringLiteral("경비금액"), QStringLiteral("FEE"), 1, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("#,0"), true}};
            band.groupField = QStringLiteral("WORKDAY");
            shown = buildBandReport(band, DbRowsSource(money));
            shown.addPageFooters(QStringLiteral("도브라 렌탈"));
        }
        const QSizeF mm = shown.paperMm();
        // The picture is sized at 4 pixels per millimetre of the document's own paper, so
        // orientation is kept.
        QImage image(QSize(int(mm.width() * 4), int(mm.height() * 4)), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintReportPage(painter, shown.pages[0], 4);
        painter.end();
        EXPECT_TRUE(image.save(QStringLiteral(DOVRA_SCREENSHOTS "/report-%1.png").arg(kind == 0 ? QStringLiteral("grid") : QStringLiteral("band"))));
    }
}

// The text of a saved PDF reads as it was printed: blanks included,
// whatever the alignment (searching and copying from the PDF rely on it).
TEST(ReportPdf, TextExtractsAsPrinted)
{
    QTemporaryDir dir;
    DbRows rows;
    rows.columns = {QStringLiteral("CARNO"), QStringLiteral("MANAGEBI")};
    rows.appendRow({QStringLiteral("O'Neil 건설"), QVariant::fromValue(Money::fromWon(1234567))});
    rows.appendRow({QStringLiteral("월말 정산 차량"), QVariant::fromValue(Money::fromWon(5))});
    GridReportForm form = gridForm(20);
    form.title = QStringLiteral("임대 현황");
    form.headerLeft = {QStringLiteral("기간 : 2024-03-01 ~ 2024-03-31")};
    ReportDocument doc = buildGridReport(form, DbRowsSource(rows));
    doc.addPageFooters(QStringLiteral("도브라 렌탈"));
    const QString pdf = dir.filePath(QStringLiteral("text.pdf"));
    ASSERT_TRUE(saveReportPdf(doc, pdf));
    QProcess extract;
    // Needs pdftotext on the path; "-" sends the text to standard output, and the wait is limited
    // to 20 seconds.
    extract.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(extract.waitForFinished(20000));
    const QString text = QString::fromUtf8(extract.readAllStandardOutput());
    for (const char *expected : {"임대 현황", "O'Neil 건설", "월말 정산 차량", "기간 : 2024-03-01 ~ 2024-03-31", "도브라 렌탈", "1,234,567"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QChar(1)));
}

namespace {
// The ink of one text item printed in its box (at 8 px a mm, 10 pt), and
// the ink of the same text drawn whole by Qt from the box's corner.
struct PrintedInk {
    QRect drawn, whole;
};
// Draws one text twice: through paintReportPage in a box at 5,5 mm that is 12 mm high and boxMm
// wide, and directly by QPainter in the same pixel rectangle. Both use NanumGothic at 10 pt, which
// is 10 × 25.4 / 72 × 8 ≈ 28 pixels. It returns the bounding box of dark pixels (gray below 128)
// of each.
PrintedInk printedInk(const QString &text, qreal boxMm, Qt::Alignment align)
{
    const qreal pxPerMm = 8;
    const auto ink = [](const QImage &image) {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) box = box.united(QRect(x, y, 1, 1));
        return box;
    };
    ReportPage page;
    page.items << reportText(ReportItem::Role::Detail, QRectF(5, 5, boxMm, 12), text, 10, false, align);
    QImage drawn(1200, 160, QImage::Format_RGB32), whole(1200, 160, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    whole.fill(Qt::white);
    {
        QPainter p(&drawn);
        paintReportPage(p, page, pxPerMm);
    }
    {
        QPainter p(&whole);
        QFont font(QStringLiteral("NanumGothic"));
        font.setPixelSize(qRound(10 * 25.4 / 72.0 * pxPerMm));
        p.setFont(font);
        p.setPen(Qt::black);
        // TextDontClip lets the reference draw the full text even past its box, so it stays uncut.
        p.drawText(QRectF(5 * pxPerMm, 5 * pxPerMm, boxMm * pxPerMm, 12 * pxPerMm), int(align) | Qt::TextSingleLine | Qt::TextDontClip, text);
    }
    return {ink(drawn), ink(whole)};
}
} // namespace

// A text with blanks is drawn without its blanks' glyphs, but its words land
// where the whole line puts them, in each alignment: the ink of the drawn
// words covers the whole line's ink to the pixel (rounding aside).
TEST(ReportPdf, WordsLandWhereTheWholeLineDrawsThem)
{
    // Five alignments times three texts; every edge of the two inks must agree within one pixel.
    for (const Qt::Alignment align : {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
                                      Qt::AlignRight | Qt::AlignBottom, Qt::AlignLeft | Qt::AlignTop})
        for (const QString &text : {QStringLiteral("임대 현황"), QStringLiteral("O'Neil 건설  2024-03-01 ~ 2024-03-31"), QStringLiteral("㈜대성 중기 A")}) {
            const auto [a, b] = printedInk(text, 90, align);
            const std::string where = text.toStdString() + " align " + std::to_string(int(align));
            ASSERT_FALSE(a.isEmpty()) << where;
            EXPECT_LE(std::abs(a.left() - b.left()), 1) << where;
            EXPECT_LE(std::abs(a.right() - b.right()), 1) << where;
            EXPECT_LE(std::abs(a.top() - b.top()), 1) << where;
            EXPECT_LE(std::abs(a.bottom() - b.bottom()), 1) << where;
        }
}

// A text too long for its box is cut with "…" inside the box; one that fits,
// however closely, is drawn whole (Korean, digits, with blanks or without).
TEST(ReportPdf, OnlyTextsWiderThanTheirBoxAreCut)
{
    const qreal pxPerMm = 8;
    QFont font(QStringLiteral("NanumGothic"));
    font.setPixelSize(qRound(10 * 25.4 / 72.0 * pxPerMm));
    QImage probe(1, 1, QImage::Format_RGB32);
    for (const QString &text : {QStringLiteral("가나다라마바사아자차카타파하"), QStringLiteral("2024-03-01"), QStringLiteral("월말 정산 차량 A-1"),
                                QStringLiteral("WWWWMMMM@@")}) {
        // Measuring on a probe image uses the image's resolution, as the drawing does, rather than
        // the screen's.
        const qreal width = QFontMetricsF(font, &probe).horizontalAdvance(text) / pxPerMm;
        // A box 0.1 mm wider than the text must draw it whole. One at 60% of the width must cut
        // it: its ink must end within the box and at least one millimetre (8 pixels) short of the
        // uncut ink.
        for (const qreal boxMm : {width + 0.1, width * 0.6}) {
            const auto [a, b] = printedInk(text, boxMm, Qt::AlignLeft | Qt::AlignVCenter);
            const std::string where = text.toStdString() + " in " + std::to_string(boxMm) + " mm";
            ASSERT_FALSE(a.isEmpty()) << where;
            if (boxMm > width) {
                EXPECT_LE(std::abs(a.right() - b.right()), 1) << where; // whole
            } else {
                EXPECT_LE(a.right(), (5 + boxMm) * pxPerMm + 1) << where; // cut inside the box
                EXPECT_LT(a.right(), b.right() - pxPerMm) << where;
            }
        }
    }
}

// Typical values of every column of the vehicle register print fit their
// column at the printed font: nothing is cut to "…".
TEST(ReportLayout, VehicleRegisterColumnsFitTypicalValues)
{
    // One row with a typical value for each of the eleven columns of the vehicle register.
    DbRows rows;
    rows.columns = {QStringLiteral("CARNO"), QStringLiteral("WORKSPOT"), QStringLiteral("SANGHO"), QStringLiteral("BOSS"),
                    QStringLiteral("BIZNO"), QStringLiteral("TEL"), QStringLiteral("JUMINNO"), QStringLiteral("CARNAME"),
                    QStringLiteral("LOAD"), QStringLiteral("TON"), QStringLiteral("CARYEAR")};
    rows.appendRow({QStringLiteral("경기12가3456"), QStringLiteral("평택 현장"), QStringLiteral("도브라 건설"), QStringLiteral("홍길동"),
                      QStringLiteral("123-45-67890"), QStringLiteral("010-1234-5678"), QStringLiteral("800101-1234567"),
                      QStringLiteral("굴삭기 DX140"), QStringLiteral("12톤"), QStringLiteral("14톤"), QStringLiteral("2019년식")});
    const ReportDocument doc = buildGridReport(TFmPrCarAdd(), DbRowsSource(rows));
    const qreal pxPerMm = 10;
    int checked = 0;
    for (const ReportItem &item : doc.pages[0].items) {
        // Only non-empty text of detail lines and column captions is measured; titles, footers and
        // blank padding are skipped.
        if (item.kind != ReportItem::Kind::Text || item.text.isEmpty()
            || (item.role != ReportItem::Role::Detail && item.role != ReportItem::Role::Caption))
            continue;
        QFont font(QStringLiteral("NanumGothic"));
        // The point size converts to pixels at 10 per millimetre: 10 pt gives about 35 pixels.
        font.setPixelSize(qRound(item.fontPt * 25.4 / 72.0 * pxPerMm));
        font.setBold(item.bold);
        const qreal widthMm = QFontMetricsF(font).horizontalAdvance(item.text) / pxPerMm;
        EXPECT_LE(widthMm, item.rect.width()) << item.text.toStdString();
        ++checked;
    }
    // At least a caption and a value for each of the eleven columns must have been checked.
    EXPECT_GE(checked, 2 * 11);
}

// A preview of thousands of pages opens at once: it makes and draws only the
// page it shows.
TEST(ReportPreview, ALongReportMakesOnlyThePagesShown)
{
    ScriptedPrompt prompt;
    // 40,000 rows at 20 per page give 2000 pages; the wrapped makePage counts how many of them are
    // actually made.
    DbRows rows = numbered(20 * 2000);
    ReportDocument doc = buildGridReport(gridForm(20), rows);
    doc.addPageFooters(QStringLiteral("도브라 렌탈"));
    int made = 0;
    const auto make = doc.makePage;
    doc.makePage = [&made, make](int i) { ++made; return make(i); };
    ReportPreview preview(doc, prompt);
    preview.show();
    QApplication::processEvents();
    EXPECT_EQ(preview.pageText(), QStringLiteral("1 / 2000"));
    QTest::keyClick(&preview, Qt::Key_End);
    QApplication::processEvents();
    EXPECT_EQ(preview.pageText(), QStringLiteral("2000 / 2000"));
    QTest::keyClick(&preview, Qt::Key_PageUp);
    QTest::keyClick(&preview, Qt::Key_PageDown);
    QTest::keyClick(&preview, Qt::Key_PageDown); // no page after the last
    QApplication::processEvents();
    // currentPage counts from zero, so 1999 is the last of 2000.
    EXPECT_EQ(preview.currentPage(), 1999);
    // Opening, End, PageUp and two PageDowns must make no more than four pages in all.
    EXPECT_LE(made, 4);
    preview.setFitWidth(true);
    preview.resize(1100, 800);
    QApplication::processEvents();
    preview.grab().save(QStringLiteral(DOVRA_SCREENSHOTS "/preview-long.png"));
}

TEST(ReportPreview, ShowsThePagesInAModalWindow)
{
    ScriptedPrompt prompt;
    QtReportOutput output(prompt);
    const DbRows rows = numbered(21);
    ReportDocument doc = buildGridReport(gridForm(20), DbRowsSource(rows));
    doc.addPageFooters(QStringLiteral("도브라 렌탈"));
    bool seen = false;
    // The test relies on output.preview blocking in a modal window: the timer fires inside it
    // after 500 ms, saves a picture and closes the window so preview returns. seen stays false if
    // no modal window came up.
    QTimer::singleShot(500, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            seen = true;
            w->resize(1100, 800);
            QApplication::processEvents();
            w->grab().save(QStringLiteral(DOVRA_SCREENSHOTS "/preview.png"));
            w->close();
        }
    });
    output.preview(doc);
    EXPECT_TRUE(seen);
}
