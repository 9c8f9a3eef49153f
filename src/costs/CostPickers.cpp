#include "CostPickers.h"

#include "data/DbError.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "services/LoginState.h"
#include "services/ScreenContext.h"
#include "ui/Prompt.h"

#include <QLineEdit>

namespace dovra {

namespace {
QString lookupFailedMessage()
{
    return QStringLiteral("\"검색\"을 클릭하여 네트웍 연결이 정상인지 확인하세요");
}
QString likePattern(const QLineEdit *input)
{
    return QuotedText(QLatin1Char('%') + TrimText(input->text()) + QLatin1Char('%'));
}
} // namespace

CostVehiclePicker::CostVehiclePicker(QWidget *host, ScreenContext &context)
    : PickList(host, QStringLiteral("GridCarList"),
               {{QStringLiteral("CARNO"), QStringLiteral("차량번호"), 130},
                {QStringLiteral("CARNAME"), QStringLiteral("차  명"), 120},
                {QStringLiteral("LOAD"), QStringLiteral("적  재"), 70},
                {QStringLiteral("TON"), QStringLiteral("톤  수"), 70}})
    , m_ctx(context)
{
}

bool CostVehiclePicker::open(QLineEdit *input, bool byNumber, bool hideOutOfUse)
{
    const QString column = byNumber ? QStringLiteral("CarNo") : QStringLiteral("CarName");
    const QString condition = QLatin1Char(' ') + column + QStringLiteral(" Like ") + likePattern(input) + m_ctx.login.ownRowsFilter();
    const QString sql = hideOutOfUse ? QStringLiteral("select CarNo, CarName, Load, Ton From Car Where ") + condition
                                           + QStringLiteral(" and ((CARSAYONG='사용') OR (CARSAYONG IS NULL)) Order by ") + column
                                     : QStringLiteral("select CarNo, CarName, Load, Ton from Car  Where ") + condition
                                           + QStringLiteral(" Order by ") + column;
    try {
        popup(input, m_ctx.dm.AdoConnR.query(sql));
        return true;
    } catch (const DbError &) {
        m_ctx.prompt.message(lookupFailedMessage());
        return false;
    }
}

NamePicker::NamePicker(QWidget *host, ScreenContext &context, const QString &objectName, const QList<Column> &columns, QString sql)
    : PickList(host, objectName, columns)
    , m_ctx(context)
    , m_sql(std::move(sql))
{
}

bool NamePicker::open(QLineEdit *input)
{
    DbRows rows;
    try {
        rows = m_ctx.dm.AdoConnR.query(m_sql.arg(likePattern(input)));
    } catch (const DbError &) {
        m_ctx.prompt.message(lookupFailedMessage());
        return false;
    }
    if (rows.isEmpty()) return false;
    popup(input, rows);
    return true;
}

} // namespace dovra
