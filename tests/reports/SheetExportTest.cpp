/*
 * Tests the spreadsheet export in three ways: the number format picked for each money value, the
 * layout of a written workbook as read back through the test reader, and the exporter's save flow
 * as driven by a scripted prompt. The layout checks cover the title, the cut headers, subtotals
 * per group, the grand total and stacked sections. The save-flow checks cover cancelling, writing
 * and opening, failing to open, and failing to write.
 */
#include "data/Money.h"
#include "reports/SheetExport.h"
#include "support/Xlsx.h"
#include "ui/Prompt.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dovra;

namespace {

struct Row { const char *day, *name; int64_t fee; };
// The first two rows share a day and so form one group: its subtotal is 1500 + 2500 = 4000, and
// the grand total is 4000 + 1234567 = 1238567.
const Row kRows[] = {{"2024-03-01", "한빛건설", 1500}, {"2024-03-01", "O'Neil 건설", 2500}, {"2024-03-02", "대성중기", 1234567}};

// One-section layout over kRows; the cell callback is called with a row and a column index and
// reads kRows directly.
SheetLayout clientSheet()
{
    SheetSection s;
    s.title = QStringLiteral("거래처리스트");
    // The test expects this title in D1, so the title column counts from 1.
    s.titleColumn = 4;
    s.cutTitles = true; // as the client register cuts its titles
    // Only the amount column has the flag set and a format; the test expects a text format ("@")
    // on the day column.
    s.columns = {{QStringLiteral("일자"), false, {}}, {QStringLiteral("거래처명(상호)"), false, {}},
                 {QStringLiteral("금액"), true, QStringLiteral("#,0.##")}};
    // Must not exceed the size of kRows, because the callbacks index kRows without a check.
    s.rowCount = 3;
    s.cell = [](int r, int c) -> QVariant {
        if (c == 0) return QString::fromUtf8(kRows[r].day);
        if (c == 1) return QString::fromUtf8(kRows[r].name);
        return QVariant::fromValue(Money::fromWon(kRows[r].fee));
    };
    // Consecutive rows with the same key form a group, and a subtotal row follows each group.
    s.groupKey = [](int r) { return QString::fromUtf8(kRows[r].day); };
    // Column index 2 is sheet column C, where the subtotals and the total appear.
    s.sumColumns = {2};
    s.subtotalLabel = QStringLiteral("   소     계 ");
    s.totalLabel = QStringLiteral("     계   ");
    return {QStringLiteral("거래처"), {s}};
}

} // namespace

// Optional decimals become the decimals each value shows in print: never a
// point with nothing after it ("200,000."), never fewer digits than the print.
TEST(SheetExport, CellFormatsShowWhatThePrintShows)
{
    struct Case {
        const char *format;
        // 10000 ticks make one won: 16505000 is 1650.5 and keeps one decimal, 16509600 is 1650.96
        // and shows as a whole 1651 with one optional decimal, and 12500 is 1.25 and needs both
        // optional decimals.
        qint64 ticks; // ten-thousandths
        const char *want;
    };
    const Case cases[] = {
        {"#,0.#", 2000000000, "#,##0"},   {"#,0.#", 16505000, "#,##0.0"}, {"#,0.#", 16505500, "#,##0.0"},
        {"#,0.#", 16509600, "#,##0"},     {"#,0.##", 12500, "#,##0.00"},  {"#,0.##", 15000, "#,##0.0"},
        {"#,0.###", 25000, "#,##0.0"},    {"#,0.###", 12345, "#,##0.000"}, {"#,0.#", -16505000, "#,##0.0"},
        {"#,0", 16505000, "#,##0"},       {"", 5, "#,##0"},                {"#,##0", 10000, "#,##0"},
        {"#,0.#", 0, "#,##0"},
    };
    // The streamed format and ticks say which case failed.
    for (const Case &c : cases)
        EXPECT_EQ(sheetCellFormat(QLatin1String(c.format), Money::fromTicks(c.ticks)), QLatin1String(c.want)) << c.format << " " << c.ticks;

    // Written and read back: each cell carries its own.
    QTemporaryDir dir;
    // The folder and the file are removed when dir goes out of scope.
    const QString path = dir.filePath(QStringLiteral("fuel.xlsx"));
    SheetSection s;
    s.columns = {{QStringLiteral("단가"), true, QStringLiteral("#,0.#")}};
    s.rowCount = 2;
    // Row 0 is the whole value 200000 and row 1 is 1650.5, so each row should get a different
    // format even though the column has one.
    s.cell = [](int r, int) -> QVariant { return QVariant::fromValue(r == 0 ? Money::fromWon(200000) : Money::fromTicks(16505000)); };
    QString error;
    // With no title, the data still starts on sheet row 4, as the A4/A5 checks show.
    ASSERT_TRUE(writeWorkbook(path, {QStringLiteral("연료"), {s}}, {}, &error)) << error.toStdString();
    const test::XlsxContent x = test::readXlsx(path);
    EXPECT_EQ(x.numberFormat.value(QStringLiteral("A4")), QStringLiteral("#,##0"));
    EXPECT_EQ(x.numberFormat.value(QStringLiteral("A5")), QStringLiteral("#,##0.0"));
}

TEST(SheetExport, LayoutReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clients.xlsx"));
    QString error;
    ASSERT_TRUE(writeWorkbook(path, clientSheet(), {}, &error)) << error.toStdString();
    const test::XlsxContent x = test::readXlsx(path);
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.sheetNames, QStringList(QStringLiteral("거래처")));
    EXPECT_EQ(x.cells.value(QStringLiteral("D1")), QStringLiteral("거래처리스트"));
    EXPECT_EQ(x.cells.value(QStringLiteral("A3")), QStringLiteral("일자"));
    // With cutTitles set, the header keeps only the text before the first "(".
    EXPECT_EQ(x.cells.value(QStringLiteral("B3")), QStringLiteral("거래처명"));   // cut before "("
    EXPECT_EQ(x.cells.value(QStringLiteral("B5")), QStringLiteral("O'Neil 건설"));
    EXPECT_EQ(x.cells.value(QStringLiteral("C4")), QStringLiteral("1500"));
    EXPECT_EQ(x.numberFormat.value(QStringLiteral("C4")), QStringLiteral("#,##0")); // a whole value: no dangling point
    EXPECT_EQ(x.numberFormat.value(QStringLiteral("A4")), QStringLiteral("@"));
    // Rows 4-5 are the first day, row 6 its subtotal; the second day and the total follow.
    EXPECT_EQ(x.cells.value(QStringLiteral("A6")), QStringLiteral("   소     계 "));
    // The first day's subtotal: 1500 + 2500.
    EXPECT_EQ(x.cells.value(QStringLiteral("C6")), QStringLiteral("4000"));
    EXPECT_EQ(x.cells.value(QStringLiteral("C8")), QStringLiteral("1234567"));
    EXPECT_EQ(x.cells.value(QStringLiteral("A9")), QStringLiteral("     계   "));
    // The grand total over all three rows.
    EXPECT_EQ(x.cells.value(QStringLiteral("C9")), QStringLiteral("1238567"));

    // Stacked sections: each with its own title, below the previous one.
    SheetLayout stacked = clientSheet();
    stacked.sheetName = QStringLiteral("차량 통합 현황");
    // The copy keeps every setting of the first section, including its groups and total.
    stacked.sections.append(stacked.sections[0]);
    stacked.sections[1].title = QStringLiteral("기타 경비 사용 현황");
    stacked.sections[1].titleColumn = 1;
    ASSERT_TRUE(writeWorkbook(path, stacked, {}, &error));
    const test::XlsxContent y = test::readXlsx(path);
    // The first section ends at row 9 and the second title lands in row 12. From there the layout
    // repeats with an offset of 11: header in row 14 and the total in C20.
    EXPECT_EQ(y.cells.value(QStringLiteral("A12")), QStringLiteral("기타 경비 사용 현황"));
    EXPECT_EQ(y.cells.value(QStringLiteral("A14")), QStringLiteral("일자"));
    EXPECT_EQ(y.cells.value(QStringLiteral("C20")), QStringLiteral("1238567"));
}

TEST(SheetExport, TheUsersFileIsNeverLost)
{
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    SheetExporter exporter(prompt, nullptr);
    QStringList opened;
    // The exporter calls this instead of opening the file itself; it records the path and reports
    // success.
    exporter.openFile = [&](const QString &p) { opened << p; return true; };

    // Cancelled: nothing written, nothing said.
    EXPECT_TRUE(exporter.run(clientSheet(), QStringLiteral("거래처")).isEmpty());
    EXPECT_TRUE(prompt.texts().size() == 1 && prompt.shown[0].kind == QLatin1String("save"));

    // Written where chosen, then opened.
    prompt.shown.clear();
    const QString target = dir.filePath(QStringLiteral("거래처"));
    prompt.fileAnswers = {target};
    const QString written = exporter.run(clientSheet(), QStringLiteral("거래처"));
    // The chosen name had no extension, so ".xlsx" is appended.
    EXPECT_EQ(written, target + QStringLiteral(".xlsx"));
    EXPECT_EQ(opened, QStringList(written));
    EXPECT_TRUE(test::readXlsx(written).ok);

    // Nothing can open it: the user is told where it is.
    exporter.openFile = [](const QString &) { return false; };
    prompt.shown.clear();
    // The same path again: the export overwrites the file it wrote before.
    prompt.fileAnswers = {written};
    exporter.run(clientSheet(), QStringLiteral("거래처"));
    EXPECT_TRUE(prompt.texts().last().startsWith(QStringLiteral("엑셀이 설치되어 있지 않습니다.")));
    EXPECT_TRUE(prompt.texts().last().contains(written));

    // A failing export leaves the file that was there untouched and no part file.
    QFile::remove(written);
    QFile existing(written);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();
    SheetLayout broken = clientSheet();
    // Square brackets are not allowed in Excel sheet names, so writing this layout fails.
    broken.sheetName = QStringLiteral("bad[name]");
    prompt.shown.clear();
    prompt.fileAnswers = {written};
    EXPECT_TRUE(exporter.run(broken, QStringLiteral("거래처")).isEmpty());
    EXPECT_EQ(prompt.texts().last(), QStringLiteral("자료를 엑셀로 변환 중 오류가 발생하였습니다."));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("keep me"));
    // Writing must go through a ".part" file that is removed on failure.
    EXPECT_FALSE(QFile::exists(written + QStringLiteral(".part")));
}
