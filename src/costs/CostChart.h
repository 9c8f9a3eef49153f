#pragma once

#include "VehicleCosts.h"
#include "services/ScreenContext.h"
#include "reports/ReportModel.h"
#include "ui/F12Dialog.h"

#include <QImage>

QT_BEGIN_NAMESPACE
class QAbstractBarSeries;
class QChart;
class QChartView;
QT_END_NAMESPACE

namespace dovra {

// "월별 비용 차트": the running costs of each month of a period as stacked
// bars (fuel, repairs, other expenses), to preview, print, PDF or PNG.
class CostChart : public F12Dialog {
    Q_OBJECT
public:
    CostChart(ScreenContext &context, const QList<MonthCosts> &months, const QString &caption, QWidget *parent = nullptr);
    // "월별 가동률 차트": the fleet's utilisation of each month, in percent.
    CostChart(ScreenContext &context, const QList<MonthUtilisation> &months, const QString &caption, QWidget *parent = nullptr);

    // The chart drawn at the given size (for the report and the PNG).
    QImage picture(const QSize &size) const;
    // The report the preview shows: the caption and the chart on a landscape page.
    ReportDocument report() const;
    int barSets() const;
    int months() const { return int(m_months.size()); }

    void previewReport();
    QString savePng();

private:
    void finish(QAbstractBarSeries *series, const QStringList &categories, double highest, const QString &unit);
    ScreenContext &m_ctx;
    QList<MonthCosts> m_months;
    QString m_caption;
    QChart *m_chart;
    QChartView *m_view;
};

} // namespace dovra
