/*
 * Lays out report pages as lists of positioned items measured in millimetres, in two styles. Grid
 * reports rule a fixed number of rows on every page, and for fetched rows spanning many pages they
 * defer building each page until it is asked for. Band reports flow rows down the page, starting a
 * new page when the next row or sum line would not fit, with optional group subtotals and a grand
 * total. Both styles share the proportional column widths, the page header and reportCellText.
 */
#include "ReportBuilders.h"
#include "ReportOutput.h"

#include <memory>

#include "data/DbRows.h"
#include "data/NumberFormat.h"

namespace dovra {

QString subtotalLabel() { return QStringLiteral("소                   계"); }
QString totalLabel() { return QStringLiteral("계"); }

namespace {

// The margin is applied on every side. kFooterSpace keeps the bottom clear for the 6 mm footer
// band that ReportDocument::appendFooter adds.
constexpr qreal kMargin = 12;
constexpr qreal kFooterSpace = 10;

// Each width is its weight's share of the total. For example, weights 1 and 3 over 186 mm give
// 46.5 and 139.5 mm. When all weights are zero, every column gets 0 instead of dividing by zero.
QList<qreal> columnWidths(const QList<ReportColumn> &columns, qreal total)
{
    qreal weights = 0;
    for (const ReportColumn &c : columns) weights += c.width;
    QList<qreal> out;
    for (const ReportColumn &c : columns) out.append(weights > 0 ? total * c.width / weights : 0);
    return out;
}

// A horizontal rule: the rect has zero height at y, running from x1 to x2.
ReportItem line(qreal x1, qreal y, qreal x2, qreal pen = 0.2)
{
    ReportItem i;
    i.kind = ReportItem::Kind::Line;
    i.rect = QRectF(QPointF(x1, y), QPointF(x2, y));
    i.penMm = pen;
    return i;
}

// Title and header lines; returns the y below them.
qreal pageHeader(ReportPage &page, const QString &title, const QStringList &left, const QStringList &right,
                 qreal width, bool withTitle)
{
    qreal y = kMargin;
    // With withTitle false nothing is added and kMargin is returned, so the header lines are
    // dropped along with the title.
    if (withTitle) {
        page.items.append(reportText(ReportItem::Role::Title, QRectF(kMargin, y, width, 12), title, 16, true, Qt::AlignCenter));
        y += 14;
        // Each left and right line shares one full-width rect, aligned left or right. The longer
        // list sets the count: two left lines and one right line take 12 mm.
        const int lines = int(std::max(left.size(), right.size()));
        for (int i = 0; i < lines; ++i) {
            if (i < left.size())
                page.items.append(reportText(ReportItem::Role::Header, QRectF(kMargin, y, width, 6), left[i]));
            if (i < right.size())
                page.items.append(reportText(ReportItem::Role::Header, QRectF(kMargin, y, width, 6), right[i], 9, false,
                                       Qt::AlignRight | Qt::AlignVCenter));
            y += 6;
        }
        y += 2;
    }
    return y;
}

Qt::Alignment alignFor(const ReportColumn &c)
{
    return c.align;
}

} // namespace

// A running-number column wins over a custom text function, which wins over the formatted field
// value. Both builders pass row + 1, so numbering continues across pages.
QString reportCellText(const ReportColumn &column, const RowSource &rows, int row, int runningNumber)
{
    if (column.runningNumber) return QString::number(runningNumber);
    if (column.text) return column.text(rows, row);
    const QVariant v = rows.value(row, column.field);
    return column.format.isEmpty() ? valueText(v) : formatValue(v, column.format);
}

namespace {

// Page `index` of a ruled form: every page holds exactly rowsPerPage rows;
// past the last source row the rows print empty.
ReportPage gridPage(const GridReportForm &form, const RowSource &rows, const QSizeF &paper, int index)
{
    const qreal width = paper.width() - 2 * kMargin;
    const QList<qreal> widths = columnWidths(form.columns, width);
    // A rowsPerPage below 1 is treated as 1, the same as in gridPageCount, so the page count and
    // the page contents agree.
    const int pageSize = std::max(1, form.rowsPerPage);
    ReportPage page;
    const qreal y = pageHeader(page, form.title, form.headerLeft, form.headerRight, width, true);
    const qreal available = paper.height() - kMargin - kFooterSpace - y;
    // The caption row and pageSize detail rows share the room left, capped at 9 mm. For portrait
    // with one header line, y is 34 and 241 mm remain: 20 rows give 241/21 ≈ 11.5, so the row
    // height is 9.
    const qreal rowH = std::min<qreal>(9, available / (pageSize + 1));
    qreal x = kMargin;
    for (int c = 0; c < form.columns.size(); ++c) {
        const QRectF cell(x, y, widths[c], rowH);
        page.items.append(reportBox(ReportItem::Role::Caption, cell));
        ReportItem t = reportText(ReportItem::Role::Caption, cell.adjusted(0.8, 0, -0.8, 0), form.columns[c].title, 9, true,
                                  Qt::AlignCenter);
        t.column = c;
        page.items.append(t);
        x += widths[c];
    }
    const qreal top = y + rowH;
    const int n = rows.count();
    for (int i = 0; i < pageSize; ++i) {
        // Page 2 with 20 rows per page starts at source row 40. Slots past the last row keep their
        // boxes but get empty text and dataRow -1, which ReportPage::dataLines skips.
        const int current = index * pageSize + i;
        const bool filled = current < n;
        const qreal rowY = top + i * rowH;
        x = kMargin;
        for (int c = 0; c < form.columns.size(); ++c) {
            const QRectF cell(x, rowY, widths[c], rowH);
            page.items.append(reportBox(ReportItem::Role::Detail, cell));
            ReportItem t = reportText(ReportItem::Role::Detail, cell.adjusted(0.8, 0, -0.8, 0),
                                      filled ? reportCellText(form.columns[c], rows, current, current + 1) : QString(), 9, false,
                                      alignFor(form.columns[c]));
            t.dataRow = filled ? current : -1;
            t.column = c;
            page.items.append(t);
            x += widths[c];
        }
    }
    // The end rule closes every page's grid.
    page.items.append(line(kMargin, top + pageSize * rowH, kMargin + width, 0.5));
    return page;
}

int gridPageCount(const GridReportForm &form, int rows)
{
    const int pageSize = std::max(1, form.rowsPerPage);
    // Ceiling division with at least one page: 41 rows at 20 per page make 3 pages, and 0 rows
    // still make one empty ruled page.
    return std::max(1, (rows + pageSize - 1) / pageSize);
}

} // namespace

ReportDocument buildGridReport(const GridReportForm &form, const RowSource &rows)
{
    ReportDocument doc;
    doc.title = form.title;
    doc.orientation = form.orientation;
    // paperMm depends on orientation, so it must be read after orientation is set.
    const QSizeF paper = doc.paperMm();
    const int count = gridPageCount(form, rows.count());
    for (int i = 0; i < count; ++i) doc.pages.append(gridPage(form, rows, paper, i));
    return doc;
}

ReportDocument buildGridReport(const GridReportForm &form, const DbRows &rows)
{
    const int count = gridPageCount(form, rows.size());
    // Small reports are built at once through the RowSource overload. The temporary DbRowsSource
    // only has to live through that call.
    if (count <= kMadeOnPaint) return buildGridReport(form, DbRowsSource(rows));
    ReportDocument doc;
    doc.title = form.title;
    doc.orientation = form.orientation;
    doc.madePages = count;
    // The shared source, the copied form and the paper size captured now keep the lambda usable
    // after this function returns. pages stays empty; madePages holds the count and
    // ReportDocument::page calls makePage.
    auto source = std::make_shared<DbRowsSource>(rows);
    doc.makePage = [form, source, paper = doc.paperMm()](int i) { return gridPage(form, *source, paper, i); };
    return doc;
}

ReportDocument buildBandReport(const BandReportForm &form, const RowSource &rows)
{
    ReportDocument doc;
    doc.title = form.title;
    doc.orientation = form.orientation;
    const QSizeF paper = doc.paperMm();
    const qreal width = paper.width() - 2 * kMargin;
    const QList<qreal> widths = columnWidths(form.columns, width);
    const qreal rowH = 6;
    // bottom is the lowest y any row or sum line may reach before ensureRoom starts a new page.
    const qreal bottom = paper.height() - kMargin - kFooterSpace;
    qreal y = 0;

    // Appends a page and sets y below its header and captions. With titleOnce, only the first page
    // gets the title and header lines; every page gets the captions between two 0.4 mm rules.
    auto newPage = [&] {
        doc.pages.append(ReportPage());
        ReportPage &page = doc.pages.last();
        y = pageHeader(page, form.title, form.headerLeft, form.headerRight, width, !form.titleOnce || doc.pages.size() == 1);
        page.items.append(line(kMargin, y, kMargin + width, 0.4));
        qreal x = kMargin;
        for (int c = 0; c < form.columns.size(); ++c) {
            ReportItem t = reportText(ReportItem::Role::Caption, QRectF(x, y, widths[c], rowH).adjusted(0.8, 0, -0.8, 0),
                                form.columns[c].title, 9, true, Qt::AlignCenter);
            t.column = c;
            page.items.append(t);
            x += widths[c];
        }
        y += rowH;
        page.items.append(line(kMargin, y, kMargin + width, 0.4));
    };
    auto ensureRoom = [&](qreal h) {
        // This also creates the first page when none exists yet.
        if (doc.pages.isEmpty() || y + h > bottom) newPage();
    };
    // The label spans the columns before the first summed column, or at least column 0. With
    // widths 40, 60 and 86 and only column 2 summed, the label is 100 mm wide.
    auto sumRow = [&](ReportItem::Role role, const QString &label, const QList<Money> &sums, const QString &extra) {
        ensureRoom(rowH);
        ReportPage &page = doc.pages.last();
        page.items.append(line(kMargin, y, kMargin + width, role == ReportItem::Role::Total ? 0.4 : 0.2));
        // With no summed column, firstSum stays at the column count.
        int firstSum = int(form.columns.size());
        for (int c = 0; c < form.columns.size(); ++c)
            if (form.columns[c].sum) { firstSum = c; break; }
        qreal labelWidth = 0;
        for (int c = 0; c < std::max(1, firstSum); ++c) labelWidth += widths.value(c);
        page.items.append(reportText(role, QRectF(kMargin, y, labelWidth, rowH), label, 9, true, Qt::AlignCenter));
        qreal x = kMargin;
        for (int c = 0; c < form.columns.size(); ++c) {
            if (form.columns[c].sum) {
                // Sums without a format of their own print as "#,0".
                const QString format = form.columns[c].format.isEmpty() ? QStringLiteral("#,0") : form.columns[c].format;
                ReportItem t = reportText(role, QRectF(x, y, widths[c], rowH).adjusted(0.8, 0, -0.8, 0),
                                    formatNumber(sums[c], format), 9, true, Qt::AlignRight | Qt::AlignVCenter);
                t.column = c;
                page.items.append(t);
            }
            x += widths[c];
        }
        // extra goes on the sum row itself only when no column is summed. Otherwise a total prints
        // it on its own line under the closing rule.
        if (!extra.isEmpty() && firstSum > 0 && firstSum == int(form.columns.size()))
            page.items.append(reportText(role, QRectF(kMargin, y, width, rowH), extra, 9, false, Qt::AlignRight | Qt::AlignVCenter));
        y += rowH;
        if (role == ReportItem::Role::Total) {
            page.items.append(line(kMargin, y, kMargin + width, 0.4));
            if (!extra.isEmpty() && firstSum < int(form.columns.size())) {
                // This line may move to a new page, where y lies below the new header.
                ensureRoom(rowH);
                doc.pages.last().items.append(reportText(ReportItem::Role::Company, QRectF(kMargin, y, width, rowH), extra, 9,
                                                   false, Qt::AlignRight | Qt::AlignVCenter));
                y += rowH;
            }
        }
    };

    const int n = rows.count();
    QList<Money> groupSums(form.columns.size()), totals(form.columns.size());
    newPage();
    for (int r = 0; r < n; ++r) {
        // A cell may print on several lines; the row takes the height of the longest.
        QList<QStringList> cells;
        int lineCount = 1;
        for (const ReportColumn &col : form.columns) {
            const QString t = reportCellText(col, rows, r, r + 1);
            cells.append(col.lines ? col.lines(t) : QStringList(t));
            lineCount = std::max(lineCount, int(cells.last().size()));
        }
        // Multi-line rows use 4.5 mm lines, so a three-line row takes 13.5 mm while a one-line row
        // takes 6 mm.
        const qreal lineH = lineCount > 1 ? 4.5 : rowH;
        // A row is never split: if all of its lines do not fit, the whole row moves to a new page.
        ensureRoom(lineH * lineCount);
        ReportPage &page = doc.pages.last();
        qreal x = kMargin;
        for (int c = 0; c < form.columns.size(); ++c) {
            const ReportColumn &col = form.columns[c];
            for (int k = 0; k < cells[c].size(); ++k) {
                ReportItem t = reportText(ReportItem::Role::Detail, QRectF(x, y + k * lineH, widths[c], lineH).adjusted(0.8, 0, -0.8, 0),
                                    cells[c][k], 9, false, alignFor(col));
                t.dataRow = r;
                t.column = c;
                page.items.append(t);
            }
            if (col.sum) {
                // Sums add the raw field value through valueMoney, not the displayed cell text.
                const Money v = valueMoney(rows.value(r, col.field));
                groupSums[c] += v;
                totals[c] += v;
            }
            x += widths[c];
        }
        y += lineH * lineCount;
        if (!form.groupField.isEmpty()) {
            // A group is a run of consecutive rows whose groupField text is equal. Rows must
            // arrive ordered by that field, or one key yields several subtotals.
            const bool lastOfGroup = r + 1 >= n
                                     || valueText(rows.value(r + 1, form.groupField)) != valueText(rows.value(r, form.groupField));
            if (lastOfGroup) {
                sumRow(ReportItem::Role::Subtotal, subtotalLabel(), groupSums, QString());
                // The group sums are reset after each subtotal, while totals keep accumulating for
                // the grand total.
                groupSums = QList<Money>(form.columns.size());
            }
        }
    }
    if (form.summary) sumRow(ReportItem::Role::Total, totalLabel(), totals, form.summaryCompany);
    return doc;
}

} // namespace dovra
