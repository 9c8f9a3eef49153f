/*
 * Exports a SheetLayout as an .xlsx workbook through libxlsxwriter. writeWorkbook stacks the
 * sections on one worksheet: an optional title, column headings two rows lower, then the data rows
 * with optional group subtotals and a total. Along the way it tracks column widths and reports
 * progress. sheetCellFormat picks each number's Excel format so trailing zero decimals do not
 * show. SheetExporter::run asks for a path, writes the workbook to a ".part" file, moves it into
 * place and opens it with the desktop's handler.
 */
#include "SheetExport.h"

#include "data/ByteText.h"

#include "data/ProcessSignals.h"

#include "data/Cp949.h"
#include "data/DbRows.h"
#include "data/NumberFormat.h"
#include "ui/ProgressPanel.h"
#include "ui/Prompt.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <xlsxwriter.h>

namespace dovra {


// Keeps the text before the first "(": "Qty(kg)" becomes "Qty". A title without "(" is unchanged,
// and one that starts with "(" becomes empty.
QString sheetColumnTitle(const QString &title)
{
    const int paren = title.indexOf(QLatin1Char('('));
    return paren < 0 ? title : title.left(paren);
}

namespace {

// libxlsxwriter wants its number formats in Excel's own notation.
QByteArray excelFormat(const QString &format)
{
    // Only a leading "#,0" is expanded, so "#,0.00" becomes "#,##0.00". Any other format passes
    // through unchanged.
    QString f = format;
    if (f.startsWith(QLatin1String("#,0"))) f.replace(0, 3, QStringLiteral("#,##0"));
    return f.toUtf8();
}

} // namespace

// An empty format means "#,0". A format whose decimals are not all "#" is returned as it is.
QString sheetCellFormat(const QString &format, Money value)
{
    const QString f = QString::fromUtf8(excelFormat(format.isEmpty() ? QStringLiteral("#,0") : format));
    const int point = int(f.indexOf(QLatin1Char('.')));
    if (point < 0) return f;
    const QString decimals = f.mid(point + 1);
    if (decimals.isEmpty() || decimals.count(QLatin1Char('#')) != decimals.size()) return f;
    // The value rounded as the print rounds it, then its last non-zero decimal.
    const int most = std::min<int>(int(decimals.size()), 4);
    int64_t step = 1;
    for (int i = 0; i < 4 - most; ++i) step *= 10;
    int64_t ticks = value.ticks();
    const int64_t rest = ticks % step;
    ticks -= rest;
    if (2 * std::abs(rest) >= step) ticks += value.ticks() < 0 ? -step : step;
    int shown = most;
    for (int64_t unit = step; shown > 0 && (ticks / unit) % 10 == 0; unit *= 10) --shown;
    return shown == 0 ? f.left(point) : f.left(point) + QLatin1Char('.') + QString(shown, QLatin1Char('0'));
}

namespace {

// A column's width in CP949 bytes, counted from the characters (no conversion).
double widthOf(const QString &text)
{
    // Width in CP949 bytes, so a Hangul character counts as two and an ASCII character as one.
    return double(textBytes(text));
}

} // namespace

bool writeWorkbook(const QString &path, const SheetLayout &sheet, const std::function<void(int, int)> &progress,
                   QString *error)
{
    // workbook_new returns null when the file cannot be created.
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    if (!wb) {
        if (error) *error = QStringLiteral("cannot create %1").arg(path);
        return false;
    }
    // Excel allows at most 31 characters in a sheet name. An empty name leaves the library's
    // default.
    QString sheetName = sheet.sheetName.left(31);
    lxw_worksheet *ws = workbook_add_worksheet(wb, sheetName.isEmpty() ? nullptr : sheetName.toUtf8().constData());
    if (!ws) {
        workbook_close(wb);
        if (error) *error = QStringLiteral("invalid sheet name");
        return false;
    }
    // The "@" format keeps strings as text, so Excel does not turn codes or dates into numbers.
    lxw_format *textFormat = workbook_add_format(wb);
    format_set_num_format(textFormat, "@");
    lxw_format *titleFormat = workbook_add_format(wb);
    format_set_bold(titleFormat);
    format_set_font_size(titleFormat, 14);
    lxw_format *headFormat = workbook_add_format(wb);
    format_set_bold(headFormat);
    format_set_align(headFormat, LXW_ALIGN_CENTER);
    format_set_bottom(headFormat, LXW_BORDER_THIN);

    // Each workbook_add_format adds a new style to the file, so number formats are made once per
    // format string and boldness.
    QMap<QString, lxw_format *> numberFormats, boldNumberFormats;
    auto numberFormat = [&](const QString &fmt, bool bold) {
        auto &map = bold ? boldNumberFormats : numberFormats;
        if (!map.contains(fmt)) {
            lxw_format *f = workbook_add_format(wb);
            format_set_num_format(f, fmt.toUtf8().constData());
            if (bold) format_set_bold(f);
            map.insert(fmt, f);
        }
        return map.value(fmt);
    };
    lxw_format *boldText = workbook_add_format(wb);
    format_set_bold(boldText);

    QList<double> widths;
    // A column starts at 8 and only ever widens, to the text's width plus 2, capped at 60.
    auto noteWidth = [&](int col, double w) {
        while (widths.size() <= col) widths.append(8);
        widths[col] = std::max(widths[col], std::min(60.0, w + 2));
    };

    int total = 0, done = 0;
    for (const SheetSection &s : sheet.sections) total += s.rowCount;

    lxw_error failed = LXW_NO_ERROR;
    // Only the first error is kept. Writing goes on, and the error is reported after the workbook
    // is closed.
    auto check = [&](lxw_error e) { if (e != LXW_NO_ERROR && failed == LXW_NO_ERROR) failed = e; };
    lxw_row_t row = 0; // 0-based: row 0 is the sheet's row 1
    for (const SheetSection &s : sheet.sections) {
        if (!s.title.isEmpty())
            check(worksheet_write_string(ws, row, lxw_col_t(std::max(0, s.titleColumn - 1)), s.title.toUtf8().constData(),
                                         titleFormat));
        // The headings go two rows below the section's start, leaving a blank row under the title.
        const lxw_row_t titles = row + 2;
        for (int c = 0; c < s.columns.size(); ++c) {
            const QString t = s.cutTitles ? sheetColumnTitle(s.columns[c].title) : s.columns[c].title;
            check(worksheet_write_string(ws, titles, lxw_col_t(c), t.toUtf8().constData(), headFormat));
            noteWidth(c, widthOf(t));
            // A column that is not numeric is given the text format for the whole column.
            if (!s.columns[c].number) worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), LXW_DEF_COL_WIDTH, textFormat);
        }
        lxw_row_t r = titles + 1;
        QList<Money> groupSums(s.columns.size()), totals(s.columns.size());
        // The label is written in bold in labelColumn, and each sum in sumColumns gets a bold
        // format chosen for that sum's value.
        auto writeSums = [&](const QString &label, const QList<Money> &sums) {
            check(worksheet_write_string(ws, r, lxw_col_t(s.labelColumn), label.toUtf8().constData(), boldText));
            for (int c : s.sumColumns)
                check(worksheet_write_number(ws, r, lxw_col_t(c), sums.value(c).toDouble(),
                                             numberFormat(sheetCellFormat(s.columns.value(c).format, sums.value(c)), true)));
            ++r;
        };
        for (int i = 0; i < s.rowCount; ++i) {
            for (int c = 0; c < s.columns.size(); ++c) {
                const QVariant v = s.cell(i, c);
                const SheetColumn &col = s.columns[c];
                if (col.number && !v.isNull()) {
                    const Money m = valueMoney(v);
                    check(worksheet_write_number(ws, r, lxw_col_t(c), m.toDouble(), numberFormat(sheetCellFormat(col.format, m), false)));
                    // The width is measured on the number as printed with the column's format.
                    noteWidth(c, widthOf(formatNumber(m, col.format.isEmpty() ? QStringLiteral("#,0") : col.format)));
                    if (s.sumColumns.contains(c)) { groupSums[c] += m; totals[c] += m; }
                } else {
                    const QString text = valueText(v);
                    if (!text.isEmpty())
                        check(worksheet_write_string(ws, r, lxw_col_t(c), text.toUtf8().constData(), textFormat));
                    noteWidth(c, widthOf(text));
                }
            }
            ++r;
            // A group ends at the last row or where the next row's key differs, so subtotals cover
            // runs of equal keys: rows must come sorted by group.
            if (s.groupKey && (i + 1 >= s.rowCount || s.groupKey(i + 1) != s.groupKey(i))) {
                writeSums(s.subtotalLabel, groupSums);
                groupSums = QList<Money>(s.columns.size());
            }
            ++done;
            // Progress counts rows over all sections and is reported every 20 rows and at the last
            // row.
            if (progress && (done % 20 == 0 || done == total)) progress(done, total);
        }
        if (!s.totalLabel.isEmpty()) writeSums(s.totalLabel, totals);
        // Two blank rows separate this section's last row from the next section's title.
        row = r + 2; // the next section starts after two blank rows
    }
    for (int c = 0; c < widths.size(); ++c) {
        // A column is formatted as text only when no section treats it as a number.
        const bool isText = [&] {
            for (const SheetSection &s : sheet.sections)
                if (c < s.columns.size() && s.columns[c].number) return false;
            return true;
        }();
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths[c], isText ? textFormat : nullptr);
    }
    // The file is actually written on close, so its error counts when nothing failed earlier.
    const lxw_error closed = workbook_close(wb);
    if (failed == LXW_NO_ERROR) failed = closed;
    if (failed != LXW_NO_ERROR) {
        if (error) *error = QString::fromUtf8(lxw_strerror(failed));
        return false;
    }
    return true;
}

SheetExporter::SheetExporter(Prompt &prompt, QWidget *parent)
    : openFile([](const QString &path) {
        // The viewer gets the ending signals back: it must end on a logout.
        const EndingSignalsUnblocked forTheViewer;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    })
    , m_prompt(prompt)
    , m_parent(parent)
{
}

QString SheetExporter::run(const SheetLayout &sheet, const QString &suggestedName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when no Documents folder exists.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    // The "yyyyMMdd_HHmm" stamp gives each minute's export its own suggested name.
    const QString suggested = folder + QLatin1Char('/') + suggestedName + QLatin1Char('_')
                              + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmm")) + QStringLiteral(".xlsx");
    QString path = m_prompt.saveFileName(QStringLiteral("엑셀 파일로 저장"), suggested, QStringLiteral("엑셀 파일 (*.xlsx)"));
    if (path.isEmpty()) return QString();
    if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) path += QStringLiteral(".xlsx");

    // Written beside the target under another name and moved into place at
    // the end, so that a failure never leaves a half-written file behind.
    const QString partial = path + QStringLiteral(".part");
    // Removes a leftover ".part" file from an earlier failed run.
    QFile::remove(partial);
    ProgressPanel panel(m_parent, QStringLiteral("자료를 처리중.  잠시 대기하세요."));
    QString error;
    bool ok = writeWorkbook(partial, sheet, [&panel](int done, int total) { panel.setProgress(done, total); }, &error);
    if (ok) {
        // QFile::rename does not overwrite, so an existing target is removed first. If that
        // removal fails, the rename is skipped.
        if (QFile::exists(path)) ok = QFile::remove(path);
        ok = ok && QFile::rename(partial, path);
    }
    // The panel is hidden before any message can appear over it.
    panel.hide();
    if (!ok) {
        QFile::remove(partial);
        m_prompt.message(failedMessage());
        return QString();
    }
    // A file that cannot be opened still counts as saved: its path is shown and returned.
    if (!openFile || !openFile(path))
        m_prompt.message(QStringLiteral("엑셀이 설치되어 있지 않습니다.\n\n변환한 자료는 다음 파일에 저장되어 있습니다.\n") +
                         QDir::toNativeSeparators(path));
    return path;
}

} // namespace dovra
