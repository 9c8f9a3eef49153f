// The spreadsheet of the 20 000 clients, against libxlsxwriter writing the same cells.
#include "Bench.h"

using namespace bench;

namespace {

int xlsxProgram(TDM &dm, const QString &out)
{
    // Rows and fields are read before the timer starts, so only the building and writing of the
    // workbook is measured.
    const DbRows rows = fetchAll(dm, kClientSql);
    const QList<RegisterField> fields = clientRegister();
    const long base = rssKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    SheetSection s;
    s.title = QStringLiteral("거래처리스트");
    // Column 4 matches the floor, which also writes its title into column 4.
    s.titleColumn = 4;
    for (const RegisterField &f : fields) s.columns.append({f.title, false, {}});
    s.rowCount = rows.size();
    // Cells are read from the rows only when the writer asks for them. The lambda holds rows and
    // fields by reference, and both live until writeWorkbook returns.
    s.cell = [&rows, &fields](int r, int c) { return rows.value(r, fields[c].column); };
    QString error;
    // A failed write returns 1, and its error text is not printed.
    if (!writeWorkbook(out, {QStringLiteral("거래처"), {s}}, {}, &error)) return 1;
    std::printf("ms=%.3f base_kb=%ld rows=%d\n", t.nsecsElapsed() / 1e6, base, rows.size());
    return 0;
}

int xlsxFloor(TDM &dm, const QString &out)
{
    const DbRows rows = fetchAll(dm, kClientSql);
    const QList<RegisterField> fields = clientRegister();
    const long base = rssKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    lxw_workbook *wb = workbook_new(out.toUtf8().constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "거래처");
    // The title goes in row 0, the headings in row 2 and the data from row 3 on. Data row r lands
    // in sheet row r+3.
    worksheet_write_string(ws, 0, 4, "거래처리스트", nullptr);
    for (int c = 0; c < fields.size(); ++c) worksheet_write_string(ws, 2, lxw_col_t(c), fields[c].title.toUtf8().constData(), nullptr);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < fields.size(); ++c) {
            const QString text = rows.text(r, fields[c].column);
            // Empty texts get no cell at all, so blank cells cost nothing in the floor.
            if (!text.isEmpty()) worksheet_write_string(ws, lxw_row_t(r + 3), lxw_col_t(c), text.toUtf8().constData(), nullptr);
        }
    // workbook_close is the call that writes the file and frees the workbook.
    workbook_close(wb);
    std::printf("ms=%.3f base_kb=%ld rows=%d\n", t.nsecsElapsed() / 1e6, base, rows.size());
    return 0;
}

const bool added = addWork("xlsx", [](const QString &f) { return inFile(f, xlsxProgram, "c.xlsx"); })
                   && addWork("xlsx-floor", [](const QString &f) { return inFile(f, xlsxFloor, "c-floor.xlsx"); })
                   && addLine({60, "spreadsheet of the 20 000 clients", "xlsx", "xlsx-floor", false});

} // namespace
