#pragma once

#include "reports/ReportBuilders.h"
#include "ui/RowsModel.h"

namespace dovra {

// The columns of the contract lists (entry screen, status, expiry).
QList<RowsModel::Column> rentalListColumns();
// Completed contracts (EXPCHK = 1): light cyan rows with the end date in red.
void markCompletedContracts(RowsModel *model);
// The ruled rental prints: portrait, 38 rows a page.
GridReportForm TFmPrRent();
GridReportForm TFmPrExpirRent();

class DataGrid;
struct ScreenContext;
// Prints a searched contract list on its ruled form (refusals, row restore: the opener protocol).
void printRentalList(ScreenContext &context, bool searched, const RowsModel *model, DataGrid *grid, const GridReportForm &form,
                     const QString &jobTitle);

} // namespace dovra
