#pragma once

#include "reports/ReportBuilders.h"
#include "reports/SheetExport.h"

#include <QHash>
#include <QList>
#include "VehicleCosts.h"

namespace dovra {

class DbRows;

// Every output of the vehicle statistics, each print beside its sheet: the
// running-cost lists (repairs, fuel, expenses) and the per-vehicle costs
// with rental income.

enum class CostKind { Repairs, Fuel, Expenses };
// "차량 정비 현황", "차량 연료 사용 현황", "기타 경비 사용 현황"
QString costSheetTitle(CostKind kind);
// One sheet section over a list: the columns of its kind, subtotals per
// group (groupField's value), the total.
SheetSection costSheet(CostKind kind, const DbRows &list, const QString &groupField);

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

// The stand-alone repair list "차량 정비 현황" (contents wrapped at 52
// bytes, remarks at 18, three lines at most).
BandReportForm TFmPrCarFix(const CostPrintScope &scope);
// Its section of the combined cost report ("차         명" over the name, no company).
BandReportForm TFmPrCarFix_Tot(const CostPrintScope &scope);

// The stand-alone expense list "차량 기타경비 현황".
BandReportForm TFmPrCarFee(const CostPrintScope &scope);
// Its section of the combined cost report "기타 경비 사용 현황".
BandReportForm TFmPrCarFee_Tot(const CostPrintScope &scope);

// The per-vehicle costs and margin: one description for its list, its
// print and its sheet.
struct VehicleCostColumn {
    QString field;
    QString title;      // the list's and the sheet's
    QString printTitle; // the print's (shorter where the paper is narrow)
    QString format;     // empty for text
    qreal printWidth;
    bool sum;
};
const QList<VehicleCostColumn> &vehicleCostColumns();
BandReportForm vehicleCostPrint(const QString &period, const QString &vehicleLabel, const QString &company);
SheetSection vehicleCostSheet(const DbRows &rows);

// Utilisation per vehicle: the list, its print and its sheet share one description.
const QList<VehicleCostColumn> &utilisationColumns();
// The rows as listed: highest rate first, the fleet's line last ("전체").
DbRows utilisationTable(const QList<UtilisationRow> &rows, const QHash<QString, QString> &names);
BandReportForm utilisationPrint(const QString &period, const QString &vehicleLabel);
SheetSection utilisationSheet(const DbRows &rows);

} // namespace dovra
