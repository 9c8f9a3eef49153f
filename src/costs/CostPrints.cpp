#include "CostPrints.h"

namespace dovra {

namespace {

BandReportForm fuelForm(const CostPrintScope &scope, bool section)
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment center = Qt::AlignCenter;
    BandReportForm f;
    f.title = section ? QStringLiteral("차량 연료 사용 현황") : QStringLiteral("차량 유류 사용 현황");
    f.orientation = QPageLayout::Landscape;
    f.headerLeft = {QStringLiteral("기간 : ") + scope.from + QStringLiteral(" ~ ") + scope.to, scope.vehicleLabel};
    f.groupField = scope.groupField;
    f.titleOnce = section;
    f.summary = true;
    f.summaryCompany = section ? QString() : scope.company;
    f.columns = {
        {QStringLiteral("일  자"), QStringLiteral("WORKDAY"), 1.0, center},
        {QStringLiteral("차 량 번 호"), QStringLiteral("CARNO"), 1.3},
        {QStringLiteral("차    명"), QStringLiteral("CARNAME"), 1.2},
        {section ? QStringLiteral("연 료 명") : QStringLiteral("유 류 명"), QStringLiteral("CAROIL"), 0.9},
        {section ? QStringLiteral("연료 단가") : QStringLiteral("유류 단가"), QStringLiteral("OILDANGA"), 0.9, right, QStringLiteral("#,0.#")},
        {QStringLiteral("주유 금액"), QStringLiteral("OILMONEY"), 1.1, right, QStringLiteral("#,0"), true},
        {QStringLiteral("주유량(ℓ)"), QStringLiteral("OILLITER"), 0.9, right, QStringLiteral("#,0.#"), true},
        {QStringLiteral("주유소 명"), QStringLiteral("OILCOMPANY"), 1.3},
        {QStringLiteral("마일리지"), QStringLiteral("CARMILE"), 0.9, right, QStringLiteral("#,0")},
        {QStringLiteral("비     고"), QStringLiteral("<none>"), 0.9},
    };
    return f;
}

} // namespace

BandReportForm TFmPrCarOil(const CostPrintScope &scope)
{
    return fuelForm(scope, false);
}

BandReportForm TFmPrCarOil_Tot(const CostPrintScope &scope)
{
    return fuelForm(scope, true);
}

} // namespace dovra
