/*
 * Builds the band report forms for the repair, fuel and expense lists, each both as a stand-alone
 * print and as a section of the combined cost report. Each public function only calls a private
 * builder with section false or true. costForm sets what all of them share from the scope: title,
 * landscape page, period and vehicle lines, grouping field and summary. The builders then set
 * their kind's columns, where the section variant differs only in some titles.
 */
#include "CostPrints.h"

#include "data/ByteText.h"

namespace dovra {

namespace {

// Title, period, vehicle and grouping as the statistics screen sets them.
BandReportForm costForm(const CostPrintScope &scope, const QString &title, bool section)
{
    BandReportForm f;
    f.title = title;
    f.orientation = QPageLayout::Landscape;
    // Two header lines: the period with the from and to dates joined by a tilde, then the vehicle
    // label exactly as the screen set it.
    f.headerLeft = {QStringLiteral("기간 : ") + scope.from + QStringLiteral(" ~ ") + scope.to, scope.vehicleLabel};
    f.groupField = scope.groupField;
    // A section prints its title block once, as the combined report expects; a stand-alone list
    // takes the default.
    f.titleOnce = section;
    f.summary = true;
    // Only a stand-alone list shows the company beside its total; a section leaves it empty.
    f.summaryCompany = section ? QString() : scope.company;
    return f;
}

BandReportForm fuelForm(const CostPrintScope &scope, bool section)
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment center = Qt::AlignCenter;
    // The section and the stand-alone list differ in the title and in the fuel name and unit price
    // headings.
    BandReportForm f = costForm(scope, section ? QStringLiteral("차량 연료 사용 현황") : QStringLiteral("차량 유류 사용 현황"), section);
    // Each entry gives heading, field, relative width and, where needed, alignment, number format
    // and a true flag; only the fuel amount and the litres carry that flag.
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

BandReportForm repairForm(const CostPrintScope &scope, bool section)
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment center = Qt::AlignCenter;
    // Both variants of the repair list share one title.
    BandReportForm f = costForm(scope, QStringLiteral("차량 정비 현황"), section);
    // Widths in tenths of the landscape page's 273 mm: the contents take a
    // line of 52 bytes and the remark one of 18 at the printed font, whole.
    ReportColumn contents{QStringLiteral("수리 내용"), QStringLiteral("FIX"), 8.4};
    // printLines splits the repair contents into printed lines of at most 52 bytes, which fit the
    // 8.4 column.
    contents.lines = [](const QString &t) { return printLines(t, 52); };
    ReportColumn remarks{QStringLiteral("비      고"), QStringLiteral("BIGO"), 4.0};
    remarks.lines = [](const QString &t) { return printLines(t, 18); };
    // The widths add up to 27.3, the full 273 mm of the landscape page in tenths, so the row fills
    // the page exactly.
    f.columns = {
        {QStringLiteral("차 량 번 호"), QStringLiteral("CARNO"), 2.6},
        {section ? QStringLiteral("차         명") : QStringLiteral("차         종"), QStringLiteral("CARNAME"), 2.3},
        {QStringLiteral("입고일"), QStringLiteral("IBGODAY"), 2.0, center},
        {QStringLiteral("출고일"), QStringLiteral("CHULGODAY"), 2.0, center},
        {QStringLiteral("마일리지"), QStringLiteral("MILE"), 1.7, right, QStringLiteral("#,0")},
        contents,
        {QStringLiteral("수리 업체"), QStringLiteral("FIXCOMPANY"), 2.2},
        {QStringLiteral("수 리 비"), QStringLiteral("FIXMONEY"), 2.1, right, QStringLiteral("#,0"), true},
        remarks,
    };
    return f;
}

BandReportForm expenseForm(const CostPrintScope &scope, bool section)
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The expense title and the details heading are the only parts that depend on section.
    BandReportForm f = costForm(scope, section ? QStringLiteral("기타 경비 사용 현황") : QStringLiteral("차량 기타경비 현황"), section);
    // Only the expense amount carries the true flag here.
    f.columns = {
        {QStringLiteral("일  자"), QStringLiteral("WORKDAY"), 1.0, Qt::AlignCenter},
        {QStringLiteral("차 량 번 호"), QStringLiteral("CARNO"), 1.3},
        {QStringLiteral("차    명"), QStringLiteral("CARNAME"), 1.2},
        {QStringLiteral("경비 항목"), QStringLiteral("FEELIST"), 1.2},
        {QStringLiteral("경비 금액"), QStringLiteral("FEE"), 1.1, right, QStringLiteral("#,0"), true},
        {section ? QStringLiteral("세부사항") : QStringLiteral("세 부 사 항"), QStringLiteral("FEECONTENT"), 2.0},
        {QStringLiteral("비  고"), QStringLiteral("FEEMEMO"), 2.0},
    };
    return f;
}

} // namespace

// The six public forms differ only in the builder they call and the section flag they pass.
BandReportForm TFmPrCarFix(const CostPrintScope &scope)
{
    return repairForm(scope, false);
}

BandReportForm TFmPrCarFix_Tot(const CostPrintScope &scope)
{
    return repairForm(scope, true);
}

BandReportForm TFmPrCarFee(const CostPrintScope &scope)
{
    return expenseForm(scope, false);
}

BandReportForm TFmPrCarFee_Tot(const CostPrintScope &scope)
{
    return expenseForm(scope, true);
}

BandReportForm TFmPrCarOil(const CostPrintScope &scope)
{
    return fuelForm(scope, false);
}

BandReportForm TFmPrCarOil_Tot(const CostPrintScope &scope)
{
    return fuelForm(scope, true);
}

} // namespace dovra
