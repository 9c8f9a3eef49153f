/*
 * Lays out the quote as one portrait page: the title, then the date, client and validity on the
 * left beside the supplier block on the right, the total in words and figures, a seven-column
 * table with one filled line, four ruled blank lines and a sum row, and a notes table. The offer's
 * amount is split once by vatAmounts according to taxIncluded, so the total, the table line and
 * the sum row show the same supply, tax and total.
 */
#include "PaperLayoutParts.h"

#include "PaperAmounts.h"

namespace dovra {

using namespace paperlayout;

ReportDocument buildQuote(const QuotePaper &paper)
{
    ReportDocument doc;
    doc.title = QStringLiteral("견적서");
    doc.orientation = QPageLayout::Portrait;
    ReportPage page;
    // Every row spans x to x + w; the seven column widths below add up to exactly the 180 of w.
    const qreal x = 15, w = 180, rowH = 7.5;
    page.items.append(reportText(Role::Title, QRectF(x, 16, w, 14), QStringLiteral("견 적 서"), 22, true, kCenter));
    qreal y = 38;
    page.items.append(reportText(Role::Header, QRectF(x, y, 84, 6), QStringLiteral("견적일 : ") + longDate(paper.written), 9.5));
    page.items.append(reportText(Role::Header, QRectF(x, y + 8, 84, 9), paper.client.name + QStringLiteral(" 귀하"), 13, true));
    page.items.append(ReportItem{ReportItem::Kind::Line, Role::Other, QRectF(QPointF(x, y + 17.5), QPointF(x + 84, y + 17.5))});
    page.items.append(reportText(Role::Other, QRectF(x, y + 20, 84, 6), QStringLiteral("아래와 같이 견적합니다."), 9.5));
    if (paper.validUntil.isValid())
        page.items.append(reportText(Role::Header, QRectF(x, y + 27, 84, 6), QStringLiteral("유효기간 : ") + longDate(paper.validUntil) +
                                                                             QStringLiteral("까지"), 9.5));
    supplierBlock(page, paper, x + 88, y, w - 88, rowH);
    y += rowH * 4;
    // The table starts below the taller of the supplier block and the left column: 38 + 4 × 7.5 =
    // 68 is under 72, so the total row starts at 72 + 4 = 76.
    y = std::max(y, qreal(38 + 34)) + 4;
    const PaperContract &o = paper.offer;
    const VatAmounts v = vatAmounts(paperWon(o.amount), paper.taxIncluded);
    cell(page, QRectF(x, y, 32, 10), QStringLiteral("견적금액"), 10, true, kCenter, Role::Caption);
    cell(page, QRectF(x + 32, y, w - 32, 10), amountInWords(v.total) + QStringLiteral(" (₩") + won(v.total) + QLatin1Char(')'), 11, true,
         kLeft, Role::Total);
    y += 14;
    struct Col { QString title; qreal width; Qt::Alignment align; };
    const QList<Col> cols = {{QStringLiteral("품 목"), 45, kLeft},   {QStringLiteral("적 재"), 16, kCenter},
                             {QStringLiteral("기 간"), 47, kCenter}, {QStringLiteral("일수"), 10, kRight},
                             {QStringLiteral("공급가액"), 22, kRight}, {QStringLiteral("세 액"), 18, kRight},
                             {QStringLiteral("합 계"), 22, kRight}};
    qreal cx = x;
    for (const Col &c : cols) {
        cell(page, QRectF(cx, y, c.width, rowH), c.title, 9, true, kCenter, Role::Caption);
        cx += c.width;
    }
    y += rowH;
    const int days = rentalDays(isoDate(o.startDay), isoDate(o.endDay));
    // The period cell is blank only when both days are empty, and a day count of zero or less
    // leaves the day cell blank.
    const QStringList texts = {vehicleText(o), o.load,
                               o.startDay.isEmpty() && o.endDay.isEmpty() ? QString() : o.startDay + QStringLiteral(" ~ ") + o.endDay,
                               days > 0 ? QString::number(days) : QString(), won(v.supply), won(v.tax), won(v.total)};
    for (int r = 0; r < 5; ++r) {
        cx = x;
        for (int k = 0; k < cols.size(); ++k) {
            cell(page, QRectF(cx, y, cols.at(k).width, rowH), r == 0 ? texts.at(k) : QString(), 9, false, cols.at(k).align);
            // Tags each filled cell as data row 0; the four blank rows carry no data row.
            if (r == 0) page.items.last().dataRow = 0;
            cx += cols.at(k).width;
        }
        y += rowH;
    }
    // 45 + 16 + 47 + 10 puts the sums under the last three columns, at x + 118, with the caption
    // spanning the first four.
    const qreal sumX = x + 45 + 16 + 47 + 10;
    cell(page, QRectF(x, y, sumX - x, rowH), QStringLiteral("계"), 9.5, true, kCenter, Role::Caption);
    cx = sumX;
    for (const auto &[width, value] : QList<QPair<qreal, int64_t>>{{22, v.supply}, {18, v.tax}, {22, v.total}}) {
        cell(page, QRectF(cx, y, width, rowH), won(value), 9, true, kRight, Role::Total);
        cx += width;
    }
    y += rowH + 5;
    QList<FormRow> notes;
    // The deposit line appears only when it is not zero, but the tax line is always added, so the
    // notes table is never empty.
    if (!o.deposit.isZero()) notes.append({QStringLiteral("보 증 금"), wonText(paperWon(o.deposit)), {}, {}});
    notes.append({QStringLiteral("부 가 세"), paper.taxIncluded ? QStringLiteral("견적금액에 포함") : QStringLiteral("별도 (합계에 포함)"), {}, {}});
    if (!paper.company.bank.isEmpty()) notes.append({QStringLiteral("입금계좌"), paper.company.bank, {}, {}});
    if (!paper.company.phone.isEmpty() || !paper.company.fax.isEmpty())
        notes.append({QStringLiteral("전화/팩스"), joined(paper.company.phone, paper.company.fax), {}, {}});
    if (!o.remark.isEmpty()) notes.append({QStringLiteral("비 고"), o.remark, {}, {}});
    // No note has a second pair, so each value spans the row after a label 28 wide.
    pairTable(page, x, y, w, rowH, notes, 28);
    doc.pages.append(page);
    return doc;
}

} // namespace dovra
