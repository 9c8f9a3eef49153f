#include "RentalLists.h"

#include <QColor>

namespace dovra {

void markCompletedContracts(RowsModel *model)
{
    model->decorate = [model](int row, const QString &field, int role) -> QVariant {
        if (valueInteger(model->value(row, QStringLiteral("EXPCHK"))) != 1) return {};
        if (role == Qt::BackgroundRole) return QColor(0xE0, 0xFF, 0xFF);
        if (role == Qt::ForegroundRole && field == QLatin1String("ENDDAY")) return QColor(Qt::red);
        return {};
    };
}

namespace {
GridReportSpec rentPrint(const QString &title)
{
    GridReportSpec s;
    s.title = title;
    s.orientation = QPageLayout::Portrait;
    s.rowsPerPage = 38;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter, center = Qt::AlignCenter;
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

GridReportSpec TFmPrRent()
{
    return rentPrint(QStringLiteral("임대 현황"));
}

GridReportSpec TFmPrExpirRent()
{
    return rentPrint(QStringLiteral("임대 만료 리스트"));
}

} // namespace dovra
