/*
 * Builds the vehicle lookup query from the text typed into an input box and shows the matching
 * rows in the pick list under that box. The constructor fixes the list's five columns (field,
 * caption, width) over the CarNo, CarName, Boss, WorkSpot and Tel fields. open matches the text
 * anywhere in one column, sorts by that same column and reports a database failure to the user
 * instead of throwing.
 */
#include "VehiclePicker.h"

#include "services/ScreenContext.h"
#include "data/DbError.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "ui/Prompt.h"
#include "services/LoginState.h"

#include <QLineEdit>

namespace dovra {

VehiclePicker::VehiclePicker(QWidget *host, ScreenContext &context)
    : PickList(host, QStringLiteral("GridCarList"),
               {{QStringLiteral("CARNO"), QStringLiteral("차량번호"), 130},
                {QStringLiteral("CARNAME"), QStringLiteral("차  명"), 110},
                {QStringLiteral("BOSS"), QStringLiteral("대표자"), 80},
                {QStringLiteral("WORKSPOT"), QStringLiteral("근무지"), 100},
                {QStringLiteral("TEL"), QStringLiteral("전화번호"), 100}})
    , m_ctx(context)
{
}

bool VehiclePicker::open(QLineEdit *input, bool byNumber)
{
    const QString column = byNumber ? QStringLiteral("CarNo") : QStringLiteral("CarName");
    // The trimmed text is wrapped in % on both sides, so "12" matches any value containing 12. The
    // login's own-rows filter is appended directly after the Like value, so it must be empty or a
    // whole clause with its own leading connective.
    const QString sql = QStringLiteral("select CarNo, CarName, Boss, WorkSpot, Tel From Car Where ") + column + QStringLiteral(" Like ")
                        + QuotedText(QLatin1Char('%') + TrimText(input->text()) + QLatin1Char('%')) + m_ctx.login.ownRowsFilter()
                        + QStringLiteral(" Order by ") + column;
    try {
        popup(input, m_ctx.dm.AdoConnR.query(sql));
        return true;
    } catch (const DbError &) {
        m_ctx.prompt.message(QStringLiteral("\"검색\"을 클릭하여 네트웍 연결이 정상인지 확인하세요"));
        return false;
    }
}

} // namespace dovra
