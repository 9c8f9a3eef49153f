/*
 * Lays out the 거래명세서 statement as a ReportDocument measured in millimetres. buildStatement first
 * adds up every line's VAT split, then makes one page per kStatementLinesPerCopy lines. On each
 * page it calls statementCopy twice, once for the upper copy and once for the lower, with a cut
 * line between them. statementCopy appends positioned text, line and box items to the page through
 * the shared cell and supplierBlock helpers. Only the last page receives the grand totals; earlier
 * pages show a continuation note in the amount line and leave the totals row empty.
 */
#include "PaperLayoutParts.h"

#include "PaperAmounts.h"

namespace dovra {

using namespace paperlayout;

namespace {

// One copy of the statement: the block from `top`, `height` mm tall.
void statementCopy(ReportPage &page, const StatementPaper &paper, qreal top, const QString &copy, const QList<PaperContract> &lines,
                   int firstLine, bool totals, const VatAmounts &sum, int pageNo, int pages)
{
    // The block starts 10 mm from the left and is 190 mm wide, which the seven line columns below
    // fill exactly (20+48+38+11+25+22+26 = 190).
    const qreal x = 10, w = 190;
    page.items.append(reportText(Role::Title, QRectF(x, top, w, 10), QStringLiteral("거 래 명 세 서"), 16, true, kCenter));
    page.items.append(reportText(Role::Header, QRectF(x + w - 50, top + 1, 50, 8), QStringLiteral("(") + copy + QLatin1Char(')'), 8.5,
                                 false, kRight));
    const qreal y0 = top + 13, rowH = 6.5;
    // Left: date, buyer, period.
    page.items.append(reportText(Role::Header, QRectF(x, y0, 80, 6), QStringLiteral("일자 : ") + longDate(paper.written), 9));
    page.items.append(reportText(Role::Header, QRectF(x, y0 + 7, 80, 8), paper.client.name + QStringLiteral(" 귀하"), 12, true));
    page.items.append(ReportItem{ReportItem::Kind::Line, Role::Other, QRectF(QPointF(x, y0 + 15), QPointF(x + 80, y0 + 15))});
    if (!paper.periodText.isEmpty())
        page.items.append(reportText(Role::Header, QRectF(x, y0 + 16.5, 80, 5.5), QStringLiteral("거래기간 : ") + paper.periodText, 9));
    page.items.append(reportText(Role::Other, QRectF(x, y0 + 21, 80, 5.5), QStringLiteral("아래와 같이 계산합니다."), 9));
    supplierBlock(page, paper, x + 84, y0, w - 84, rowH);
    // The amount line.
    const qreal ya = y0 + rowH * 4 + 2;
    cell(page, QRectF(x, ya, 28, 8), QStringLiteral("합계금액"), 9.5, true, kCenter, Role::Caption);
    // With totals false, on every page but the last, the amount cell shows a continuation note
    // instead of the grand total, since sum already covers lines printed on later pages.
    cell(page, QRectF(x + 28, ya, w - 28, 8),
         totals ? amountInWords(sum.total) + QStringLiteral(" (₩") + won(sum.total) + QLatin1Char(')') : QStringLiteral("다음 장에 계속"), 10,
         true, kLeft, Role::Total);
    // The lines.
    struct Col { QString title; qreal width; Qt::Alignment align; };
    const QList<Col> cols = {{QStringLiteral("일자"), 20, kCenter},   {QStringLiteral("품 목"), 48, kLeft},
                             {QStringLiteral("기 간"), 38, kCenter}, {QStringLiteral("일수"), 11, kRight},
                             {QStringLiteral("공급가액"), 25, kRight}, {QStringLiteral("세 액"), 22, kRight},
                             {QStringLiteral("합 계"), 26, kRight}};
    qreal yl = ya + 10, cx = x;
    for (const Col &c : cols) {
        cell(page, QRectF(cx, yl, c.width, rowH), c.title, 8.5, true, kCenter, Role::Caption);
        cx += c.width;
    }
    yl += rowH;
    // Every copy draws exactly kStatementLinesPerCopy rows; indexes past the end of lines keep
    // seven empty texts, giving ruled blank rows so each copy keeps the same height.
    for (int i = 0; i < kStatementLinesPerCopy; ++i) {
        const int n = firstLine + i;
        QStringList texts(cols.size());
        if (n < lines.size()) {
            const PaperContract &c = lines.at(n);
            const VatAmounts v = vatAmounts(paperWon(c.amount), paper.taxIncluded);
            const int days = rentalDays(isoDate(c.startDay), isoDate(c.endDay));
            // A period within one year without its year; across years with both.
            const bool acrossYears = c.startDay.left(4) != c.endDay.left(4);
            texts = {c.startDay, vehicleText(c),
                     acrossYears ? c.startDay + QLatin1Char('~') + c.endDay : c.startDay.mid(5) + QLatin1Char('~') + c.endDay.mid(5),
                     days > 0 ? QString::number(days) : QString(), won(v.supply), won(v.tax), won(v.total)};
        }
        cx = x;
        for (int k = 0; k < cols.size(); ++k) {
            // The period with its years takes a size that fits its column.
            const qreal pt = k == 2 && texts.at(k).size() > 11 ? 7 : 8;
            cell(page, QRectF(cx, yl, cols.at(k).width, rowH), texts.at(k), pt, false, cols.at(k).align);
            // dataRow ties the last item the cell added (its text, or its box when the text is
            // empty) to the line's index in lines; blank filler rows get none.
            if (n < lines.size()) page.items.last().dataRow = n;
            cx += cols.at(k).width;
        }
        yl += rowH;
    }
    // The totals row.
    const qreal sumX = x + 20 + 48 + 38 + 11;
    // The label cell spans the first four columns, 117 mm, so the three sums start at sumX = 127
    // mm, under the supply, tax and total columns.
    cell(page, QRectF(x, yl, sumX - x, rowH), totals ? QStringLiteral("계") : QString(), 9, true, kCenter, Role::Caption);
    const QList<QPair<qreal, int64_t>> sums = {{25, sum.supply}, {22, sum.tax}, {26, sum.total}};
    cx = sumX;
    for (const auto &[width, value] : sums) {
        cell(page, QRectF(cx, yl, width, rowH), totals ? won(value) : QString(), 8.5, true, kRight, Role::Total);
        cx += width;
    }
    yl += rowH + 1.5;
    const QString vatNote = paper.taxIncluded ? QStringLiteral("임대 금액은 부가세 포함 금액입니다.") : QStringLiteral("부가세 별도");
    QString foot = vatNote;
    if (!paper.company.bank.isEmpty()) foot = QStringLiteral("입금계좌 : ") + paper.company.bank + QStringLiteral("    ") + vatNote;
    page.items.append(reportText(Role::Other, QRectF(x, yl, w - 20, 5.5), foot, 8));
    if (pages > 1)
        page.items.append(reportText(Role::PageNumber, QRectF(x + w - 20, yl, 20, 5.5), QStringLiteral("%1 / %2").arg(pageNo).arg(pages), 8,
                                     false, kRight));
}

} // namespace

ReportDocument buildStatement(const StatementPaper &paper)
{
    ReportDocument doc;
    doc.title = QStringLiteral("거래명세서");
    doc.orientation = QPageLayout::Portrait;
    // The grand totals add each line's own rounded split, so they equal the sums of the line
    // amounts as printed rather than a split of the summed amounts.
    VatAmounts sum;
    for (const PaperContract &c : paper.lines) {
        const VatAmounts v = vatAmounts(paperWon(c.amount), paper.taxIncluded);
        sum.supply += v.supply;
        sum.tax += v.tax;
        sum.total += v.total;
    }
    // The line count is divided by kStatementLinesPerCopy and rounded up, with one page at least,
    // so an empty statement still prints its blank form.
    const int pages = std::max<int>(1, int((paper.lines.size() + kStatementLinesPerCopy - 1) / kStatementLinesPerCopy));
    for (int p = 0; p < pages; ++p) {
        ReportPage page;
        const bool last = p == pages - 1;
        statementCopy(page, paper, 8, QStringLiteral("공급받는자 보관용"), paper.lines, p * kStatementLinesPerCopy, last, sum, p + 1, pages);
        // The cutting line between the copies.
        ReportItem cut{ReportItem::Kind::Line, Role::Other, QRectF(QPointF(6, 148.5), QPointF(204, 148.5))};
        // The thin cut line at 148.5 mm falls between the upper copy starting at 8 mm and the
        // lower one at 154 mm.
        cut.penMm = 0.1;
        page.items.append(cut);
        statementCopy(page, paper, 154, QStringLiteral("공급자 보관용"), paper.lines, p * kStatementLinesPerCopy, last, sum, p + 1, pages);
        doc.pages.append(page);
    }
    return doc;
}

} // namespace dovra
