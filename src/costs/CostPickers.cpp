/*
 * Fills a one-column pick list from a name query whose pattern comes from the typed text, and
 * reports whether it was shown.
 */
#include "CostPickers.h"
#include "services/VehicleLookup.h"

#include "data/DbError.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "services/LoginState.h"
#include "services/ScreenContext.h"
#include "ui/Prompt.h"

#include <QLineEdit>

namespace dovra {

namespace {
QString likePattern(const QLineEdit *input)
{
    // The trimmed text wrapped in percent signs and quoted, so "abc " becomes a quoted %abc%
    // matching any name containing abc.
    return QuotedText(QLatin1Char('%') + TrimText(input->text()) + QLatin1Char('%'));
}
} // namespace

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
        // m_sql's %1 receives the quoted pattern; a database error is told to the user and returns
        // false without a popup.
        rows = m_ctx.dm.AdoConnR.query(m_sql.arg(likePattern(input)));
    } catch (const DbError &) {
        m_ctx.prompt.message(VehicleLookup::failedMessage());
        return false;
    }
    // Nothing matched: no popup, and the typed text stays as entered.
    if (rows.isEmpty()) return false;
    popup(input, rows);
    return true;
}

} // namespace dovra
