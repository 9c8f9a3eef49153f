/*
 * Vehicle search pop-up: a PickList of number, name, load and tonnage that open() fills from a Car
 * query built from an input's text.
 */
#include "VehicleLookup.h"

#include "data/DbError.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "services/LoginState.h"
#include "services/ScreenContext.h"
#include "ui/Prompt.h"

#include <QLineEdit>

namespace dovra {

VehicleLookup::VehicleLookup(QWidget *host, ScreenContext &context)
    : PickList(host, QStringLiteral("GridCarList"),
               {{QStringLiteral("CARNO"), QStringLiteral("차량번호"), 130},
                {QStringLiteral("CARNAME"), QStringLiteral("차  명"), 120},
                {QStringLiteral("LOAD"), QStringLiteral("적  재"), 70},
                {QStringLiteral("TON"), QStringLiteral("톤  수"), 70}})
    , m_ctx(context)
{
}

bool VehicleLookup::open(QLineEdit *input, bool byNumber, bool hideOutOfUse)
{
    // byNumber chooses both the searched column and the sort column.
    const QString column = byNumber ? QStringLiteral("CarNo") : QStringLiteral("CarName");
    // Matches the trimmed input anywhere in the column, so an empty input matches every non-null
    // value. The owner filter narrows this further for users who see only their own rows.
    const QString condition = QLatin1Char(' ') + column + QStringLiteral(" Like ") + QuotedText(QLatin1Char('%') + TrimText(input->text()) + QLatin1Char('%')) + m_ctx.login.ownRowsFilter();
    // hideOutOfUse also keeps only the rows whose CARSAYONG equals the quoted value or is NULL.
    const QString sql = hideOutOfUse ? QStringLiteral("select CarNo, CarName, Load, Ton From Car Where ") + condition
                                           + QStringLiteral(" and ((CARSAYONG='사용') OR (CARSAYONG IS NULL)) Order by ") + column
                                     : QStringLiteral("select CarNo, CarName, Load, Ton from Car  Where ") + condition
                                           + QStringLiteral(" Order by ") + column;
    // A database error is reported to the user and yields false, with no pop-up shown.
    try {
        popup(input, m_ctx.dm.AdoConnR.query(sql));
        return true;
    } catch (const DbError &) {
        m_ctx.prompt.message(failedMessage());
        return false;
    }
}

} // namespace dovra
