#pragma once

#include "reports/ReportBuilders.h"

namespace dovra {

// What the statistics screen sets on a running-cost print.
struct CostPrintScope {
    QString from, to;       // the period "YYYY-MM-DD"
    QString vehicleLabel;   // e.g. "차량 : 전체" or "차량 : 서울12가3456"
    QString groupField;     // "WORKDAY" or "CARNO": one subtotal per group
    QString company;        // beside the total of a stand-alone list
};

// The stand-alone fuel list "차량 유류 사용 현황" (landscape, kind A).
BandReportForm TFmPrCarOil(const CostPrintScope &scope);
// The fuel section of the combined cost report "차량 연료 사용 현황": the
// title block on the first page, column titles on every page, no company.
BandReportForm TFmPrCarOil_Tot(const CostPrintScope &scope);

} // namespace dovra
