/*
 * Colours completed contracts in a contract grid, defines the ruled portrait print forms for the
 * rental status and expiry lists, and prints a searched list. markCompletedContracts installs a
 * decorate callback on the model that the grid consults per cell and role. rentPrint holds the
 * column layout both forms share and differs only by title. printRentalList hands the report
 * runner a request whose document is built only when the runner calls build, from the model's rows
 * at that moment.
 */
#include "RentalLists.h"

#include "services/ScreenContext.h"
#include "reports/ReportOutput.h"

#include <QColor>

namespace dovra {

void markCompletedContracts(RowsModel *model)
{
    model->decorate = [model](int row, const QString &field, int role) -> QVariant {
        // Rows whose EXPCHK is anything other than 1 get an empty QVariant for every role, leaving
        // them in the grid's default look.
        if (valueInteger(model->value(row, QStringLiteral("EXPCHK"))) != 1) return {};
        if (role == Qt::BackgroundRole) return QColor(0xE0, 0xFF, 0xFF);
        // Only the ENDDAY cell turns red; every other column of a completed row keeps its default
        // text colour.
        if (role == Qt::ForegroundRole && field == QLatin1String("ENDDAY")) return QColor(Qt::red);
        return {};
    };
}

namespace {
GridReportForm rentPrint(const QString &title)
{
    GridReportForm s;
    s.title = title;
    s.orientation = QPageLayout::Portrait;
    s.rowsPerPage = 38;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter, center = Qt::AlignCenter;
    // The two money columns, DEPOSIKEUM and PAYKEUM, are right-aligned and use a
    // thousands-separated format with up to two decimals.
    s.columns = {{QStringLiteral("차량번호"), QStringLiteral("CARNO"), 1.4},
                 {QStringLiteral("임대시작일"), QStringLiteral("STARTDAY"), 1.1, center},
                 {QStringLiteral("임대종료일"), QStringLiteral("ENDDAY"), 1.1, center},
                 {QStringLiteral("보증금"), QStringLiteral("DEPOSIKEUM"), 1.1, right, QStringLiteral("#,0.##")},
                 {QStringLiteral("금 액"), QStringLiteral("PAYKEUM"), 1.1, right, QStringLiteral("#,0.##")},
                 {QStringLiteral("비   고"), QStringLiteral("BIGO"), 1.4},
                 {QStringLiteral("거래처"), QStringLiteral("ENTERNAME"), 1.4}};
    return s;
}
} // namespace

void printRentalList(ScreenContext &context, bool searched, const RowsModel *model, DataGrid *grid, const GridReportForm &form,
                     const QString &jobTitle)
{
    PrintRequest request = searchedListRequest(searched, model->rowCount(), grid);
    // The form and job title are captured by reference, so the caller's objects must stay alive
    // for as long as the request's build can still be called.
    request.build = [model, &form, &jobTitle] {
        ReportDocument doc = buildGridReport(form, model->rows());
        doc.title = jobTitle;
        return doc;
    };
    runReport(context.dm, context.prompt, context.reports, request);
}

GridReportForm TFmPrRent()
{
    return rentPrint(QStringLiteral("임대 현황"));
}

GridReportForm TFmPrExpirRent()
{
    return rentPrint(QStringLiteral("임대 만료 리스트"));
}

} // namespace dovra
