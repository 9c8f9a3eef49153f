/*
 * Draws monthly figures as a bar chart in a dialog: each constructor fills bar sets from its month
 * list and hands the series to finish, which builds the chart, axes, view and buttons. picture
 * renders the chart at any size without showing it, and both the report page for previewReport and
 * the file from savePng use it. m_months keeps one entry per month in both modes, so months()
 * counts the bars.
 */
#include "CostChart.h"

#include "reports/ReportModel.h"
#include "reports/ReportOutput.h"
#include "ui/Prompt.h"
#include "ui/Widgets.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QStandardPaths>
#include <QLocale>
#include <QValueAxis>
#include <QVBoxLayout>

namespace dovra {

CostChart::CostChart(ScreenContext &context, const QList<MonthCosts> &months, const QString &caption, QWidget *parent)
    : F12Dialog(parent)
    , m_ctx(context)
    , m_months(months)
    , m_caption(caption)
{
    setObjectName(QStringLiteral("CostChart"));
    setWindowTitle(QStringLiteral("월별 비용 차트"));
    auto *fuel = new QBarSet(QStringLiteral("연료"));
    auto *repair = new QBarSet(QStringLiteral("정비"));
    auto *other = new QBarSet(QStringLiteral("기타경비"));
    QStringList categories;
    double highest = 0;
    for (const MonthCosts &m : m_months) {
        fuel->append(m.fuel.toDouble());
        repair->append(m.repair.toDouble());
        other->append(m.other.toDouble());
        categories << m.month;
        // Stacked bars rise to each month's total, so the axis top comes from the largest sum of
        // the three amounts, not the largest single amount.
        highest = std::max(highest, (m.fuel + m.repair + m.other).toDouble());
    }
    auto *series = new QStackedBarSeries;
    series->append(fuel);
    series->append(repair);
    series->append(other);
    finish(series, categories, highest, QStringLiteral("원"));
}

CostChart::CostChart(ScreenContext &context, const QList<MonthUtilisation> &months, const QString &caption, QWidget *parent)
    : F12Dialog(parent)
    , m_ctx(context)
    , m_caption(caption)
{
    setObjectName(QStringLiteral("UtilisationChart"));
    setWindowTitle(QStringLiteral("월별 가동률 차트"));
    auto *rate = new QBarSet(QStringLiteral("가동률(%)"));
    QStringList categories;
    for (const MonthUtilisation &m : months) {
        rate->append(m.rate);
        categories << m.month;
        // Only the month is kept, with empty amounts, so months() works for this chart too.
        m_months.append({m.month, {}, {}, {}});
    }
    auto *series = new QBarSeries;
    series->append(rate);
    // finish multiplies by 1.1 for headroom; passing 100 / 1.1 makes the axis end at 100 percent.
    finish(series, categories, 100.0 / 1.1, QStringLiteral("%"));
}

void CostChart::finish(QAbstractBarSeries *series, const QStringList &categories, double highest, const QString &unit)
{
    m_chart = new QChart;
    m_chart->addSeries(series);
    m_chart->setTitle(m_caption);
    m_chart->setAnimationOptions(QChart::NoAnimation);
    // Axis amounts with thousands separators ("1,200,000"), as everywhere else.
    m_chart->setLocalizeNumbers(true);
    m_chart->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));
    auto *x = new QBarCategoryAxis;
    x->append(categories);
    // Many months side by side: the labels slant rather than being cut to "2026-…".
    if (categories.size() > 6) x->setLabelsAngle(-45);
    m_chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto *y = new QValueAxis;
    // Ten percent above the highest bar, e.g. 2,000,000 gives a top of 2,200,000 before
    // applyNiceNumbers rounds the range; all-zero data gets 0 to 1 so the range is never empty.
    y->setRange(0, highest > 0 ? highest * 1.1 : 1);
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->applyNiceNumbers();
    y->setTitleText(unit);
    m_chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_view = new QChartView(m_chart);
    m_view->setObjectName(QStringLiteral("ChartView"));
    m_view->setRenderHint(QPainter::Antialiasing);

    auto *preview = makeButton(QStringLiteral("BtnChartPreview"), QStringLiteral("미리 보기(&V)"));
    auto *png = makeButton(QStringLiteral("BtnChartPng"), QStringLiteral("PNG로 저장"));
    auto *close = makeButton(QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));
    connect(preview, &QPushButton::clicked, this, &CostChart::previewReport);
    connect(png, &QPushButton::clicked, this, &CostChart::savePng);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(preview);
    buttons->addWidget(png);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    resize(900, 560);
}

int CostChart::barSets() const
{
    // The number of bar sets in the first series: three for costs, one for utilisation, zero when
    // the chart has no series.
    return m_chart->series().isEmpty() ? 0 : int(static_cast<QAbstractBarSeries *>(m_chart->series().first())->count());
}

QImage CostChart::picture(const QSize &size) const
{
    // The chart laid out at the asked size (the window may not even be shown), then put back.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    const QRectF oldGeometry = m_chart->geometry();
    QGraphicsScene *scene = m_chart->scene();
    const QRectF oldScene = scene->sceneRect();
    // Geometry and scene rect are set to the asked size here and restored afterwards, so the shown
    // view keeps its own layout.
    m_chart->setGeometry(area);
    scene->setSceneRect(area);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene->render(&painter, area, area);
    }
    scene->setSceneRect(oldScene);
    m_chart->setGeometry(oldGeometry);
    return image;
}

ReportDocument CostChart::report() const
{
    ReportDocument doc;
    doc.title = QStringLiteral("월별 비용 차트");
    doc.orientation = QPageLayout::Landscape;
    ReportPage page;
    page.items.append(reportText(ReportItem::Role::Title, QRectF(12, 10, 273, 10), m_caption, 16, true, Qt::AlignCenter));
    // 1365 by 800 pixels for a 273 by 160 area is five pixels per unit both ways, so the picture
    // keeps the area's shape.
    page.items.append(reportPicture(ReportItem::Role::Other, QRectF(12, 24, 273, 160), picture(QSize(1365, 800))));
    doc.pages.append(page);
    return doc;
}

void CostChart::previewReport()
{
    ReportDocument doc = report();
    // Footers with the company name are added only for the preview; report() itself has none.
    doc.addPageFooters(reportCompanyName(m_ctx.dm));
    m_ctx.reports.preview(doc);
}

QString CostChart::savePng()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = m_ctx.prompt.saveFileName(QStringLiteral("PNG로 저장"), folder + QStringLiteral("/월별 비용 차트.png"),
                                             QStringLiteral("PNG 그림 (*.png)"));
    // A cancelled file dialog returns an empty path and writes nothing.
    if (path.isEmpty()) return QString();
    // The extension is matched without case, so "chart.PNG" stays as it is and "chart" becomes
    // "chart.png".
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) path += QStringLiteral(".png");
    if (!picture(QSize(1600, 1000)).save(path, "PNG")) {
        m_ctx.prompt.message(QStringLiteral("그림 파일을 저장할 수 없습니다.\n\n") + path);
        return QString();
    }
    // The saved path on success; empty on cancel or a failed write.
    return path;
}

} // namespace dovra
