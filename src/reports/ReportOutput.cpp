#include "ReportOutput.h"
#include "ReportPreview.h"

#include "data/DbError.h"
#include "data/DbRows.h"
#include "data/TDM.h"
#include "ui/DataGrid.h"
#include "ui/Prompt.h"
#include "ui/Widgets.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRawFont>
#include <QGlyphRun>
#include <QTextLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <array>
#include <optional>

namespace dovra {

namespace {

// A one-line text with blanks, shaped once: its glyphs where the line puts
// them, but for the blanks'. No blank is drawn as a glyph: the PDF writer
// names a font's blank glyph by the lowest character that maps to it, which
// in some fonts is a control character, and a saved PDF's text would then
// read "임대\x01현황".
struct BlankLine {
    QList<QGlyphRun> runs;
    qreal width = 0;
    qreal height = 0;
};

BlankLine shapeWithoutBlanks(const QString &text, const QFont &font, QPaintDevice *device)
{
    BlankLine out;
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) return out;
    out.width = line.naturalTextWidth();
    // The line's height unrounded, as a drawn text aligns it.
    out.height = line.ascent() + line.descent();
    for (QGlyphRun run : layout.glyphRuns()) {
        const QList<quint32> blank = run.rawFont().glyphIndexesForString(QStringLiteral(" "));
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> places = run.positions();
        QList<quint32> kept;
        QList<QPointF> keptPlaces;
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            if (blank.isEmpty() || glyphs[i] != blank[0]) {
                kept << glyphs[i];
                keptPlaces << places.value(i);
            }
        if (kept.isEmpty()) continue;
        run.setGlyphIndexes(kept);
        run.setPositions(keptPlaces);
        out.runs.append(run);
    }
    return out;
}

// Draws a one-line text in its box; a text with blanks as its shaped glyphs
// without the blanks' (kept per text: names and remarks come back again and
// again in a print).
void drawWords(QPainter &painter, const QRectF &r, Qt::Alignment align, const QString &text, QHash<QString, BlankLine> &shaped)
{
    if (!text.contains(QLatin1Char(' '))) {
        painter.drawText(r, int(align) | Qt::TextSingleLine | Qt::TextDontClip, text);
        return;
    }
    auto it = shaped.constFind(text);
    if (it == shaped.constEnd()) {
        if (shaped.size() > 20000) shaped.clear(); // bounded, whatever the print
        it = shaped.insert(text, shapeWithoutBlanks(text, painter.font(), painter.device()));
    }
    const BlankLine &line = *it;
    qreal left = r.left();
    if (align & Qt::AlignRight) left = r.right() - line.width;
    else if (align & Qt::AlignHCenter) left = r.left() + (r.width() - line.width) / 2;
    qreal top = r.top();
    if (align & Qt::AlignBottom) top = r.bottom() - line.height;
    else if (align & Qt::AlignVCenter) top = r.top() + (r.height() - line.height) / 2;
    for (const QGlyphRun &run : line.runs) painter.drawGlyphRun(QPointF(left, top), run);
}

// What a font's texts can be without shaping them: an upper bound of a
// text's width from its characters' own advances (printable ASCII one by
// one, anything else at the font's widest glyph). A text whose bound fits
// its box is drawn as it is; only the others are measured, and cut with
// "…" when they do not fit.
struct FontBound {
    std::array<qreal, 95> ascii{};
    qreal widest = 0;

    explicit FontBound(const QFontMetricsF &metrics) : widest(metrics.maxWidth())
    {
        for (int c = 0; c < 95; ++c) ascii[size_t(c)] = metrics.horizontalAdvance(QChar(32 + c));
    }
    qreal of(const QString &text) const
    {
        qreal sum = 0;
        for (const QChar c : text) sum += c.unicode() >= 32 && c.unicode() < 127 ? ascii[c.unicode() - 32] : widest;
        // A little room for what shaping adds (kerning, hinting).
        return sum * 1.02 + 1;
    }
};
// Per font (pixel size and weight) of one print.
struct FontState {
    FontBound bound;
    QHash<QString, BlankLine> shaped;
};
using PrintFonts = QHash<quint64, FontState>;

void paintPage(QPainter &painter, const ReportPage &page, qreal pxPerMm, PrintFonts &fonts);
} // namespace

void paintReportPage(QPainter &painter, const ReportPage &page, qreal pxPerMm)
{
    PrintFonts fonts;
    paintPage(painter, page, pxPerMm, fonts);
}

namespace {
void paintPage(QPainter &painter, const ReportPage &page, qreal pxPerMm, PrintFonts &fonts)
{
    auto px = [pxPerMm](const QRectF &r) {
        return QRectF(r.x() * pxPerMm, r.y() * pxPerMm, r.width() * pxPerMm, r.height() * pxPerMm);
    };
    // One font per size and weight, set only when it changes.
    int fontPixels = -1;
    bool fontBold = false;
    std::optional<QFontMetricsF> metrics;
    FontState *state = nullptr;
    for (const ReportItem &item : page.items) {
        switch (item.kind) {
        case ReportItem::Kind::Line: {
            painter.setPen(QPen(Qt::black, std::max<qreal>(1, item.penMm * pxPerMm)));
            painter.drawLine(QPointF(item.rect.left() * pxPerMm, item.rect.top() * pxPerMm),
                             QPointF(item.rect.right() * pxPerMm, item.rect.bottom() * pxPerMm));
            break;
        }
        case ReportItem::Kind::Box:
            painter.setPen(QPen(Qt::black, std::max<qreal>(1, item.penMm * pxPerMm)));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(px(item.rect));
            break;
        case ReportItem::Kind::Picture:
            if (!item.picture.isNull()) painter.drawImage(px(item.rect), item.picture);
            break;
        case ReportItem::Kind::Text: {
            if (item.text.isEmpty()) break;
            // Point sizes are physical: 1 pt = 25.4 / 72 mm.
            const int pixels = std::max(1, qRound(item.fontPt * 25.4 / 72.0 * pxPerMm));
            if (pixels != fontPixels || item.bold != fontBold || !metrics) {
                QFont font(QStringLiteral("NanumGothic"));
                font.setPixelSize(pixels);
                font.setBold(item.bold);
                painter.setFont(font);
                metrics.emplace(painter.font(), painter.device());
                fontPixels = pixels;
                fontBold = item.bold;
                const quint64 key = (quint64(quint32(pixels)) << 1) | quint64(item.bold);
                auto known = fonts.find(key);
                if (known == fonts.end()) known = fonts.insert(key, FontState{FontBound(*metrics), {}});
                state = &*known;
            }
            // Text needs only the colour: the rules' pen, already black, is kept (no state change in the file).
            if (painter.pen().color() != Qt::black || painter.pen().style() != Qt::SolidLine) painter.setPen(Qt::black);
            const QRectF r = px(item.rect);
            // One line: a stored line break or tab shows as a blank.
            QString line = item.text;
            if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\t')))
                for (QChar &c : line)
                    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t')) c = QLatin1Char(' ');
            const QString shown = state->bound.of(line) <= r.width() || metrics->horizontalAdvance(line) <= r.width()
                                      ? line
                                      : metrics->elidedText(line, Qt::ElideRight, r.width());
            drawWords(painter, r, item.align, shown, state->shaped);
            break;
        }
        }
    }
}

} // namespace

void paintReport(const ReportDocument &doc, QPrinter &printer)
{
    PrintFonts fonts;
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(doc.orientation);
    printer.setFullPage(true);
    printer.setDocName(doc.title);
    QPainter painter(&printer);
    const qreal pxPerMm = printer.resolution() / 25.4;
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0) printer.newPage();
        paintPage(painter, doc.page(i), pxPerMm, fonts);
    }
}

bool saveReportPdf(const ReportDocument &doc, const QString &path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    paintReport(doc, printer);
    return QFileInfo(path).size() > 0;
}

void QtReportOutput::preview(const ReportDocument &doc)
{
    ReportPreview dialog(doc, m_prompt, m_parent);
    dialog.exec();
}

void QtReportOutput::print(const ReportDocument &doc)
{
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    paintReport(doc, printer);
}

int DbRowsSource::count() const
{
    return m_rows.size();
}

QVariant DbRowsSource::value(int row, const QString &field) const
{
    return m_rows.value(row, field);
}

QString reportCompanyName(TDM &dm)
{
    QString name;
    try {
        dm.QyUser.open();
        dm.QyUser.first();
        if (!dm.QyUser.eof()) name = dm.QyUser.fieldText(QStringLiteral("SANGHO"));
    } catch (const DbError &) {
    }
    dm.QyUser.close();
    return name;
}

bool runReport(TDM &dm, Prompt &prompt, ReportOutput &output, const PrintRequest &request)
{
    if (dm.checkConnection() == TDM::Probe::Failed) {
        prompt.message(request.reconnectMessage);
        return false;
    }
    if (!request.listOpen) {
        prompt.message(request.notOpenMessage);
        return false;
    }
    if (request.rowCount <= 0) {
        prompt.message(request.emptyMessage);
        return false;
    }
    const int remembered = request.grid ? request.grid->currentRowIndex() : -1;
    if (request.grid) request.grid->setUpdatesEnabled(false);
    bool done = false;
    try {
        ReportDocument doc = request.build();
        doc.addPageFooters(reportCompanyName(dm));
        if (request.preview) output.preview(doc);
        else output.print(doc);
        done = true;
    } catch (const DbError &e) {
        prompt.message(QStringLiteral("출력하는 중에 오류가 발생하였습니다.\n\n") + e.message());
    } catch (const std::exception &e) {
        prompt.message(QStringLiteral("출력하는 중에 오류가 발생하였습니다.\n\n") + QString::fromUtf8(e.what()));
    }
    if (request.grid) {
        request.grid->setUpdatesEnabled(true);
        if (remembered >= 0) request.grid->setCurrentRowIndex(remembered);
    }
    return done;
}

PrintRequest searchedListRequest(bool searched, int rowCount, DataGrid *grid)
{
    PrintRequest request;
    request.listOpen = searched;
    request.rowCount = rowCount;
    request.notOpenMessage = QStringLiteral("먼저 검색하기를 클릭하여 출력할 자료를 불러오세요");
    request.emptyMessage = QStringLiteral("출력할 자료가 없습니다.");
    request.reconnectMessage = QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 시도하세요.");
    request.grid = grid;
    return request;
}

} // namespace dovra
