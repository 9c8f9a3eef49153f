/*
 * Lays out a lease agreement as report items in millimetres, in portrait, on a column from x 18 to
 * x 192. The title and header come first, then the lessor, lessee and rental-terms tables, then
 * the wrapped clauses. A closing sentence with the written date follows, and then the two
 * signature rows. A running y holds the next free position, and pairTable returns the y below its
 * last row. Clause lines move to a new page past y 236. The closing block moves to a fresh page
 * past y 240, so the closing sentence and both signatures share one page.
 */
#include "PaperLayoutParts.h"

#include "PaperAmounts.h"

namespace dovra {

using namespace paperlayout;

ReportDocument buildAgreement(const AgreementPaper &paper)
{
    ReportDocument doc;
    doc.title = QStringLiteral("임대차 계약서");
    doc.orientation = QPageLayout::Portrait;
    ReportPage page;
    const qreal x = 18, w = 174, rowH = 7.5;
    page.items.append(reportText(Role::Title, QRectF(x, 14, w, 12), QStringLiteral("임 대 차 계 약 서"), 20, true, kCenter));
    const PaperContract &c = paper.contract;
    // The contract number fills the left half only when seqNo is set; the written date always
    // fills the right half, right-aligned.
    if (!c.seqNo.isEmpty())
        page.items.append(reportText(Role::Header, QRectF(x, 29, w / 2, 6), QStringLiteral("계약번호 : ") + c.seqNo, 9));
    page.items.append(reportText(Role::Header, QRectF(x + w / 2, 29, w / 2, 6), QStringLiteral("작성일 : ") + longDate(paper.written), 9,
                                 false, kRight));
    qreal y = 37;
    const PaperParty &lessor = paper.company, &lessee = paper.client;
    sectionTitle(page, x, y, w, QStringLiteral("임대인 (갑)"));
    // Rows with an empty second label span the full width. With rows 7.5 high the four lessor rows
    // run from 44 to 74, and after the 3 gap the lessee title sits at 77.
    y = pairTable(page, x, y + 7, w, rowH,
                  {{QStringLiteral("상 호"), lessor.name, QStringLiteral("사업자번호"), lessor.regNo},
                   {QStringLiteral("대 표 자"), lessor.representative, QStringLiteral("전화/팩스"), joined(lessor.phone, lessor.fax)},
                   {QStringLiteral("주 소"), lessor.address, {}, {}},
                   {QStringLiteral("업태/종목"), joined(lessor.businessType, lessor.businessItem), {}, {}}});
    y += 3;
    sectionTitle(page, x, y, w, QStringLiteral("임차인 (을)"));
    y = pairTable(page, x, y + 7, w, rowH,
                  {{QStringLiteral("상 호"), lessee.name, QStringLiteral("사업자번호"), lessee.regNo},
                   {QStringLiteral("대 표 자"), lessee.representative, QStringLiteral("전 화"), joined(lessee.phone, lessee.fax)},
                   {QStringLiteral("주 소"), lessee.address, {}, {}}});
    y += 3;
    // The VAT split is computed once from the amount rounded to whole won. The supply, tax and
    // total rows all come from it, e.g. 110000 with tax included gives 100000 and 10000.
    const VatAmounts vat = vatAmounts(paperWon(c.amount), paper.taxIncluded);
    sectionTitle(page, x, y, w, QStringLiteral("임대 물건과 조건"));
    // A 30 mm label column makes room for the longer labels such as 합계(부가세포함). The day count is
    // shown only when positive, i.e. both texts are valid ISO dates and the end is not before the
    // start. The first to the eighth of a month prints 8일. The period row is blank only when both
    // dates are empty.
    y = pairTable(page, x, y + 7, w, rowH,
                  {{QStringLiteral("차량번호"), c.carNo, QStringLiteral("차 명"), c.carName},
                   {QStringLiteral("적 재"), c.load, QStringLiteral("임대일수"),
                    rentalDays(isoDate(c.startDay), isoDate(c.endDay)) > 0
                        ? QStringLiteral("%1일").arg(rentalDays(isoDate(c.startDay), isoDate(c.endDay)))
                        : QString()},
                   {QStringLiteral("임대기간"), c.startDay.isEmpty() && c.endDay.isEmpty() ? QString() : c.startDay + QStringLiteral(" ~ ") + c.endDay,
                    {}, {}},
                   {QStringLiteral("보 증 금"), wonText(paperWon(c.deposit)), QStringLiteral("임 대 료"), wonText(paperWon(c.amount))},
                   {QStringLiteral("공급가액"), wonText(vat.supply), QStringLiteral("세 액"), wonText(vat.tax)},
                   {paper.taxIncluded ? QStringLiteral("합계(부가세포함)") : QStringLiteral("합 계"),
                    amountInWords(vat.total) + QStringLiteral(" (₩") + won(vat.total) + QLatin1Char(')'), {}, {}},
                   {QStringLiteral("비 고"), c.remark, {}, {}}},
                  30);
    y += 3;
    // The clauses are wrapped at 170 mm and 9 pt, the same width and size each line is drawn with
    // below. When there are no lines, the heading is left out too.
    const QStringList clauseLines = wrapText(paper.clauses, w - 4, 9);
    if (!clauseLines.isEmpty()) {
        sectionTitle(page, x, y, w, QStringLiteral("계약 조항"));
        y += 8;
        for (const QString &line : clauseLines) {
            if (y > 236) { // the rest on a following page, the signatures after it
                doc.pages.append(page);
                page = ReportPage();
                // A continued page starts its text at 18 from the top.
                y = 18;
            }
            page.items.append(reportText(Role::Detail, QRectF(x + 2, y, w - 4, 5.5), line, 9));
            y += 5.5;
        }
        y += 3;
    }
    // The closing and signature block needs about 43 more, 17 for the sentences and 13 per
    // signature, so past 240 it goes to a new page.
    if (y > 240) {
        doc.pages.append(page);
        page = ReportPage();
        y = 18;
    }
    page.items.append(reportText(Role::Other, QRectF(x, y, w, 6),
                                 QStringLiteral("위와 같이 임대차 계약을 맺고 계약서 2부를 작성하여 각각 1부씩 보관한다."), 9.5, false, kCenter));
    page.items.append(reportText(Role::Other, QRectF(x, y + 7, w, 6), longDate(paper.written), 10, true, kCenter));
    y += 17;
    // The lambda captures page and y by reference, so each call draws on the current page and
    // moves y down 13 for the next row.
    auto signature = [&](const QString &who, const PaperParty &p, bool seal) {
        page.items.append(reportText(Role::Caption, QRectF(x, y, 26, 8), who, 10, true));
        page.items.append(reportText(Role::Other, QRectF(x + 26, y, 72, 8), QStringLiteral("상호 : ") + p.name, 9.5));
        page.items.append(reportText(Role::Other, QRectF(x + 100, y, 56, 8), QStringLiteral("대표자 : ") + p.representative, 9.5));
        const QRectF in(x + w - 16, y, 14, 8);
        page.items.append(reportText(Role::Other, in, QStringLiteral("(인)"), 9.5, false, kCenter));
        // Only the lessor's row gets the seal, an 18 mm square centred on the "(인)" box.
        if (seal) placeSeal(page, paper.seal, QRectF(in.center().x() - 9, in.center().y() - 9, 18, 18));
        // The underline runs from the end of the caption to the right edge of the column, under
        // the name and 인 boxes.
        page.items.append(ReportItem{ReportItem::Kind::Line, Role::Other, QRectF(QPointF(x + 26, y + 8), QPointF(x + w, y + 8))});
        y += 13;
    };
    signature(QStringLiteral("임대인 (갑)"), lessor, true);
    signature(QStringLiteral("임차인 (을)"), lessee, false);
    doc.pages.append(page);
    return doc;
}

} // namespace dovra
