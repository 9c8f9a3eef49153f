#pragma once

#include "ReportModel.h"

#include <QStringList>

namespace dovra {

class DbRows;

// Kind B: a ruled form with exactly rowsPerPage rows on every page; the last
// page is filled up with empty ruled rows.
struct GridReportForm {
    QString title;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int rowsPerPage = 20;
    QList<ReportColumn> columns;
    QStringList headerLeft;   // e.g. "기간 : 2024-03-01 ~ 2024-03-31"
    QStringList headerRight;  // e.g. a date line
};
ReportDocument buildGridReport(const GridReportForm &form, const RowSource &rows);
// The same over fetched rows; a report of more than kMadeOnPaint pages keeps
// a copy of the rows (sharing their storage) and makes each page when it is painted.
constexpr int kMadeOnPaint = 20;
ReportDocument buildGridReport(const GridReportForm &form, const DbRows &rows);

// Kind A: a bound report over the rows as they come, with a page header on
// every page (or the title once and the captions on every page), optional
// group footers with subtotals of the summed columns, and a summary "계".
struct BandReportForm {
    QString title;
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
    QList<ReportColumn> columns;
    QStringList headerLeft;
    QStringList headerRight;
    QString groupField;        // empty: no group footers
    bool titleOnce = false;    // title / column-header variant
    bool summary = true;
    QString summaryCompany;    // printed beside the grand total when not empty
};
ReportDocument buildBandReport(const BandReportForm &form, const RowSource &rows);

QString subtotalLabel(); // "소                   계"
QString totalLabel();    // "계"

// The text of one cell, as grids and reports show it.
QString reportCellText(const ReportColumn &column, const RowSource &rows, int row, int runningNumber);

} // namespace dovra
