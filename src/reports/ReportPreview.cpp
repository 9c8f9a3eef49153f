/*
 * Shows a report one page at a time in a modal dialog. PageView paints the current page into a
 * cached image scaled to its widget, PageScroll resizes the view whenever its viewport changes,
 * and ReportPreview routes toolbar actions and keys to showPage, fit-to-width, printing and PDF
 * saving. The dialog and the view both hold the document by reference, so the document must
 * outlive the dialog. A page image is redrawn only after the page, the fit mode, the view size or
 * the device pixel ratio changes.
 */
#include "ReportPreview.h"

#include "ReportOutput.h"
#include "ui/Prompt.h"
#include "ui/Widgets.h"

#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolBar>
#include <QVBoxLayout>

namespace dovra {

// One page, drawn for the size it is shown at and kept until the page or the size changes.
class PageView : public QWidget {
public:
    // The document is held by reference and is never copied, so it must outlive the view.
    explicit PageView(const ReportDocument &doc) : m_doc(doc) { setObjectName(QStringLiteral("PreviewPage")); }

    // Dropping the cached image makes the next paintEvent draw the new page.
    void setPage(int index)
    {
        m_index = index;
        m_image = QImage();
        update();
    }
    // Fit: the whole page in the view, or its width (the view then scrolls).
    void setFitWidth(bool on)
    {
        m_fitWidth = on;
        m_image = QImage();
        updateGeometry();
        update();
    }
    bool fitWidth() const { return m_fitWidth; }
    // Keeps a 12 px margin on each side. In fit-to-width the height follows the paper: for A4
    // portrait (210 × 297 mm) and an 824 px viewport, w = 800 and h = int(800 × 297 / 210) + 24 =
    // 1155, so the view scrolls. In fit-page the height is the viewport's, at least 100.
    void setViewport(QSize size)
    {
        const QSizeF paper = m_doc.paperMm();
        const int w = std::max(100, size.width() - 24);
        const int h = m_fitWidth ? int(w * paper.height() / paper.width()) + 24 : std::max(100, size.height());
        resize(size.width(), h);
        m_image = QImage();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        const QSizeF paper = m_doc.paperMm();
        // Device pixels per millimetre. Fit-page takes the smaller of the two scales: an 824 × 700
        // view of A4 portrait gives 800 / 210 ≈ 3.81 and 676 / 297 ≈ 2.28, so 2.28 wins.
        const qreal scale = m_fitWidth ? (width() - 24) / paper.width()
                                       : std::min((width() - 24) / paper.width(), (height() - 24) / paper.height());
        const QSize pageSize(std::max(1, int(paper.width() * scale)), std::max(1, int(paper.height() * scale)));
        const qreal dpr = devicePixelRatioF();
        // The image is kept in device pixels, so a move to a screen with another pixel ratio also
        // forces a redraw.
        if (m_image.isNull() || m_image.size() != pageSize * dpr) {
            m_image = QImage(pageSize * dpr, QImage::Format_RGB32);
            m_image.setDevicePixelRatio(dpr);
            m_image.fill(Qt::white);
            QPainter page(&m_image);
            page.setRenderHint(QPainter::Antialiasing);
            page.setRenderHint(QPainter::TextAntialiasing);
            // The range check covers a document with no pages, which then shows a blank sheet.
            if (m_index >= 0 && m_index < m_doc.pageCount()) paintReportPage(page, m_doc.page(m_index), scale);
        }
        // The page is centred horizontally 12 px below the top, with a darker copy offset by 3 px
        // behind it as a shadow.
        const QPoint at((width() - pageSize.width()) / 2, 12);
        p.fillRect(QRect(at + QPoint(3, 3), pageSize), QColor(0x50, 0x50, 0x50));
        p.drawImage(at, m_image);
    }

private:
    const ReportDocument &m_doc;
    int m_index = 0;
    bool m_fitWidth = false;
    QImage m_image;
};

namespace {
// The scroll area keeps the page as wide as itself.
class PageScroll : public QScrollArea {
public:
    // NoFocus keeps PageUp, PageDown, Home and End from being consumed by the scroll area, so they
    // reach the dialog's keyPressEvent.
    explicit PageScroll(PageView *view) : m_view(view) { setWidget(view); setAlignment(Qt::AlignHCenter); setFocusPolicy(Qt::NoFocus); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        // Sizes the page view to the viewport that has just been resized.
        m_view->setViewport(viewport()->size());
    }

private:
    PageView *m_view;
};
} // namespace

ReportPreview::ReportPreview(const ReportDocument &doc, Prompt &prompt, QWidget *parent)
    : QDialog(parent)
    , m_doc(doc)
    , m_prompt(prompt)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(doc.title.isEmpty() ? QStringLiteral("미리 보기") : doc.title + QStringLiteral(" - 미리 보기"));
    auto *bar = new QToolBar;
    bar->setObjectName(QStringLiteral("PreviewBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each action gets an object name, which setFitWidth uses to find the fit-to-width action
    // again.
    auto add = [this, bar](const QString &name, const QString &text, auto slot) {
        QAction *a = bar->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(QStringLiteral("AcFirst"), QStringLiteral("처음(Home)"), [this] { showPage(0); });
    // Going past either end is harmless: showPage clamps the index.
    add(QStringLiteral("AcPrevious"), QStringLiteral("이전(PgUp)"), [this] { showPage(m_page - 1); });
    m_pageLabel = new QLabel;
    m_pageLabel->setObjectName(QStringLiteral("LbPage"));
    m_pageLabel->setMinimumWidth(110);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_pageLabel);
    add(QStringLiteral("AcNext"), QStringLiteral("다음(PgDn)"), [this] { showPage(m_page + 1); });
    add(QStringLiteral("AcLast"), QStringLiteral("마지막(End)"), [this] { showPage(m_doc.pageCount() - 1); });
    bar->addSeparator();
    // triggered passes the new checked state, which becomes the fit mode.
    QAction *width = add(QStringLiteral("AcFitWidth"), QStringLiteral("폭 맞춤"), [this](bool on) { setFitWidth(on); });
    width->setCheckable(true);
    bar->addSeparator();
    add(QStringLiteral("AcPrint"), QStringLiteral("인쇄"), [this] { printOnPrinter(); });
    add(QStringLiteral("AcPdf"), QStringLiteral("PDF로 저장"), [this] { savePdf(); });
    bar->addSeparator();
    add(QStringLiteral("AcClose"), QStringLiteral("닫기(F12)"), [this] { accept(); });

    m_view = new PageView(doc);
    auto *scroll = new PageScroll(m_view);
    scroll->setObjectName(QStringLiteral("PreviewScroll"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(scroll, 1);
    resizeWithinScreen(this, QSize(1000, 760));
    showPage(0);
}

QString ReportPreview::pageText() const
{
    // Shows "0 / 0" for a document with no pages.
    return QStringLiteral("%1 / %2").arg(m_doc.pageCount() == 0 ? 0 : m_page + 1).arg(m_doc.pageCount());
}

void ReportPreview::showPage(int index)
{
    // The max(0, …) keeps the upper bound from going below the lower one when there are no pages,
    // which std::clamp requires.
    m_page = std::clamp(index, 0, std::max(0, m_doc.pageCount() - 1));
    m_pageLabel->setText(pageText());
    m_view->setPage(m_page);
}

void ReportPreview::setFitWidth(bool on)
{
    m_view->setFitWidth(on);
    // A mode change causes no resizeEvent, so the view is resized here. The action's check state
    // is also synced for calls that do not come from the button.
    if (auto *scroll = findChild<QScrollArea *>()) m_view->setViewport(scroll->viewport()->size());
    if (QAction *a = findChild<QAction *>(QStringLiteral("AcFitWidth"))) a->setChecked(on);
}

void ReportPreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: showPage(m_page + 1); return;
    case Qt::Key_PageUp: showPage(m_page - 1); return;
    case Qt::Key_Home: showPage(0); return;
    case Qt::Key_End: showPage(m_doc.pageCount() - 1); return;
    case Qt::Key_F12: accept(); return;
    default: QDialog::keyPressEvent(event);
    }
}

void ReportPreview::printOnPrinter()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(m_doc.orientation);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("인쇄"));
    if (dialog.exec() != QDialog::Accepted) return;
    // paintReport sets A4 and the document's orientation again, whatever paper the dialog chose.
    paintReport(m_doc, printer);
}

void ReportPreview::savePdf()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = m_prompt.saveFileName(QStringLiteral("PDF로 저장"), folder + QLatin1Char('/') + m_doc.title + QStringLiteral(".pdf"),
                                         QStringLiteral("PDF 파일 (*.pdf)"));
    if (path.isEmpty()) return;
    // Appends ".pdf" when the chosen name does not already end with it in any case.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    // saveReportPdf reports failure when the written file is missing or empty.
    if (!saveReportPdf(m_doc, path)) m_prompt.message(QStringLiteral("PDF 파일을 저장할 수 없습니다.\n\n") + path);
}

} // namespace dovra
