/*
 * Period screen that lists, for each vehicle, its contract with the latest end date inside the
 * period, using the shared rentalExpirySql. makePeriodScreen builds the period bar, grid and
 * model. A PeriodFollower shows each search and re-reads it when the CARRENT or CAR tables change,
 * keeping the position by SEQNO. Printing stays disabled until a search succeeds.
 */
#include "TFmExpirRent.h"
#include "RentalQueries.h"

#include "RentalLists.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "reports/ReportOutput.h"
#include "ui/CloseScreen.h"
#include "ui/DataGrid.h"
#include "ui/Inputs.h"
#include "ui/PeriodBar.h"
#include "ui/Prompt.h"
#include "services/LoginState.h"
#include "ui/Widgets.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovra {

TFmExpirRent::TFmExpirRent(ScreenContext context, QWidget *parent)
    : QWidget(parent)
    , m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("TFmExpirRent"));
    setWindowTitle(QStringLiteral("임대 만기 현황"));
    // The period starts as the month containing today.
    const auto period = monthPeriod(QDate::currentDate());
    const PeriodScreen screen = makePeriodScreen(this, {QStringLiteral("임대만기일")}, QStringLiteral("DgSafe"), period.first, period.second,
                                                 [this] { search(); }, [this] { print(); });
    cBoxFilter = screen.bar.kind;
    EdDay1 = screen.bar.from;
    EdDay2 = screen.bar.to;
    m_print = screen.bar.print;
    m_print->setEnabled(false);
    m_model = screen.model;
    DgSafe = screen.grid;
    // CAR is followed as well as CARRENT, since the listed rows come from both.
    m_follow = std::make_unique<PeriodFollower>(this, m_model, DgSafe, QStringList{QStringLiteral("CARRENT"), QStringLiteral("CAR")},
                                                QStringList{QStringLiteral("SEQNO")});
    auto columns = rentalListColumns();
    // Vehicle first in this list.
    columns.move(2, 0);
    // The shared order is STARTDAY, ENDDAY, CARNO, CARNAME, and so on. Moving 2 to 0 gives CARNO,
    // STARTDAY, ENDDAY, CARNAME; moving 3 to 1 then gives CARNO, CARNAME, STARTDAY, ENDDAY.
    columns.move(3, 1);
    m_model->setColumns(columns);
    markCompletedContracts(m_model);
    resize(1000, 560);
}

void TFmExpirRent::setPeriod(const QString &from, const QString &to)
{
    EdDay1->setDateText(from);
    EdDay2->setDateText(to);
}

int TFmExpirRent::rowCount() const
{
    return m_model->rowCount();
}

QString TFmExpirRent::listSql(const QString &from, const QString &to, const LoginState &login)
{
    return rentalExpirySql(from, to, login);
}

// The checks run in this order: a valid period, then a connection probe, then the follower runs
// the query and shows its rows. Only when the rows are shown does the screen count as searched and
// printing become enabled.
bool TFmExpirRent::search()
{
    const QString from = EdDay1->dateText().trimmed(), to = EdDay2->dateText().trimmed();
    if (!checkPeriod(m_ctx.prompt, from, to)) return false;
    if (m_ctx.dm.checkConnection() == TDM::Probe::Failed) {
        m_ctx.prompt.message(QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 시도하세요."));
        return false;
    }
    const QString sql = listSql(from, to, m_ctx.login);
    if (!m_follow->show(m_ctx.prompt, [this, sql] { return m_ctx.dm.AdoConnR.query(sql); })) return false;
    m_searched = true;
    m_print->setEnabled(true);
    return true;
}

// printRentalList is given whether a search has run, together with the listed model and grid.
void TFmExpirRent::print()
{
    printRentalList(m_ctx, m_searched, m_model, DgSafe, TFmPrExpirRent(), QStringLiteral("임대 만료 목록"));
}

void TFmExpirRent::keyPressEvent(QKeyEvent *event)
{
    if (!screenKey(this, event)) QWidget::keyPressEvent(event);
}

} // namespace dovra
