// The PDF of the 100 000-row rental print, against the same texts in the same ruled cells drawn by Qt alone.
#include "Bench.h"

using namespace bench;

namespace {

int pdfProgram(TDM &dm, const QString &out)
{
    const DbRows rows = fetchAll(dm, kStatusSql);
    const long base = rssKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    ReportDocument doc = buildGridReport(TFmPrRent(), rows);
    doc.addPageFooters(QStringLiteral("도브라 렌탈"));
    saveReportPdf(doc, out);
    std::printf("ms=%.3f base_kb=%ld rows=%d pages=%d\n", t.nsecsElapsed() / 1e6, base, rows.size(), doc.pageCount());
    return 0;
}

// A PDF of the same texts in the same ruled cells, drawn with the same PDF
// engine and font: the least a ruled print of these rows can cost.
int pdfFloor(TDM &dm, const QString &out)
{
    const DbRows rows = fetchAll(dm, kStatusSql);
    const char *fields[] = {"CARNO", "STARTDAY", "ENDDAY", "DEPOSIKEUM", "PAYKEUM", "BIGO", "ENTERNAME"};
    const long base = rssKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    QPdfWriter pdf(out);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(1200);
    QPainter p(&pdf);
    p.setPen(QPen(Qt::black, 0.2 * pdf.resolution() / 25.4));
    QFont font(QStringLiteral("NanumGothic"));
    font.setPointSizeF(9);
    p.setFont(font);
    const double mm = pdf.resolution() / 25.4;
    const int perPage = 38;
    for (int r = 0; r < rows.size(); ++r) {
        if (r > 0 && r % perPage == 0) pdf.newPage();
        if (r % perPage == 0) p.drawText(QRectF(10 * mm, 10 * mm, 190 * mm, 10 * mm), Qt::AlignCenter, QStringLiteral("임대 현황"));
        const double y = (30 + (r % perPage) * 6.5) * mm;
        for (int c = 0; c < 7; ++c) {
            const QVariant v = rows.value(r, QLatin1String(fields[c]));
            const QString text = (c == 3 || c == 4) ? formatValue(v, QStringLiteral("#,0.##")) : valueText(v);
            const QRectF cell((10 + c * 27) * mm, y, 27 * mm, 6.5 * mm);
            p.drawRect(cell); // the ruled form
            p.drawText(cell.adjusted(0.8 * mm, 0, -0.8 * mm, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        }
    }
    p.end();
    std::printf("ms=%.3f base_kb=%ld rows=%d\n", t.nsecsElapsed() / 1e6, base, rows.size());
    return 0;
}

const bool added = addWork("pdf", [](const QString &f) { return inFile(f, pdfProgram, "r.pdf"); })
                   && addWork("pdf-floor", [](const QString &f) { return inFile(f, pdfFloor, "r-floor.pdf"); })
                   && addLine({50, "PDF of the 100 000-row rental print", "pdf", "pdf-floor", false});

} // namespace
