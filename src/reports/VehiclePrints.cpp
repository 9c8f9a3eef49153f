/*
 * Builds two GridReportForm values from literals: a title, the page orientation, the ruled rows
 * per page and a column list. Each column entry starts with its printed heading, followed by an
 * upper-case column name for every column except the first column of the register.
 */
#include "VehiclePrints.h"

namespace dovra {

GridReportForm TFmPrCarAdd()
{
    GridReportForm s;
    s.title = QStringLiteral("차량 등록 현황");
    s.orientation = QPageLayout::Landscape;
    s.rowsPerPage = 20;
    const Qt::Alignment center = Qt::AlignCenter;
    // The first entry has no column name and sets two more members than the others; the header
    // says this form carries a running number.
    s.columns = {
        {QStringLiteral("순번"), {}, 0.6, center, {}, false, true},
        {QStringLiteral("차량번호"), QStringLiteral("CARNO"), 1.5},
        {QStringLiteral("근무지"), QStringLiteral("WORKSPOT"), 1.2},
        {QStringLiteral("상 호"), QStringLiteral("SANGHO"), 1.4},
        {QStringLiteral("대표자"), QStringLiteral("BOSS"), 1},
        {QStringLiteral("사업자번호"), QStringLiteral("BIZNO"), 1.3, center},
        {QStringLiteral("전화번호"), QStringLiteral("TEL"), 1.3, center},
        {QStringLiteral("주민번호"), QStringLiteral("JUMINNO"), 1.4, center},
        {QStringLiteral("차 명"), QStringLiteral("CARNAME"), 1.3},
        {QStringLiteral("적 재"), QStringLiteral("LOAD"), 0.8},
        {QStringLiteral("톤 수"), QStringLiteral("TON"), 0.7},
        {QStringLiteral("연 식"), QStringLiteral("CARYEAR"), 0.9, center},
    };
    return s;
}

GridReportForm TFmPrGumsaCheck()
{
    GridReportForm s;
    s.title = QStringLiteral("차량 검사 현황(최근검사기준)");
    s.orientation = QPageLayout::Portrait;
    // This form has 40 rows per page in portrait, against the register's 20 in landscape.
    s.rowsPerPage = 40;
    const Qt::Alignment center = Qt::AlignCenter;
    s.columns = {
        {QStringLiteral("차량번호"), QStringLiteral("CARNO"), 1.5},
        {QStringLiteral("검사시작일"), QStringLiteral("STARTDAY"), 1.1, center},
        {QStringLiteral("검사종료일"), QStringLiteral("ENDDAY"), 1.1, center},
        {QStringLiteral("검사시행장소"), QStringLiteral("NAME"), 1.6},
        {QStringLiteral(" 비   고"), QStringLiteral("<none>"), 1.2},
    };
    return s;
}

} // namespace dovra
