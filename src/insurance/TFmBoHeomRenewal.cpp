/*
 * Handles the renewal of a loaded insurance contract and the listing of a vehicle's earlier
 * contracts. The renewal date panel is built once, starts hidden and is shown centred by
 * startRenewal. startRenewal only opens it after a search has loaded a record with a nonzero
 * m_addNo. renew looks for an existing BoHeom row with the same car and renewal date. If one
 * exists it reloads it through search(); otherwise it starts a new contract on that date.
 * showPreviousContracts fills the m_previous pick list with car and contract-date rows. Each
 * database failure shows a message and leaves the screen as it was.
 */
#include "TFmBoHeom.h"
#include "TFmBoHeomParts.h"

#include "InsuranceLedger.h"
#include "alarms/AlarmRules.h"
#include "data/DbError.h"
#include "data/NumberFormat.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "services/LoginState.h"
#include "services/Settings.h"
#include "services/VehicleLookup.h"
#include "ui/CloseScreen.h"
#include "ui/DataGrid.h"
#include "ui/InputLimits.h"
#include "ui/Inputs.h"
#include "ui/KeyNav.h"
#include "ui/PickList.h"
#include "ui/Prompt.h"
#include "ui/RowsModel.h"
#include "ui/Widgets.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The insurance window: renewal of a contract and the vehicle's earlier contracts.

namespace dovra {

// The panel is a raised child frame of the window, so it floats over the form rather than taking
// space in its layout.
void TFmBoHeom::buildRenewalPanel()
{
    m_renewPanel = new QFrame(this);
    m_renewPanel->setObjectName(QStringLiteral("PnReGyeYak"));
    m_renewPanel->setFrameShape(QFrame::Panel);
    m_renewPanel->setFrameShadow(QFrame::Raised);
    m_renewPanel->setLineWidth(2);
    m_renewPanel->setAutoFillBackground(true);
    DeRenewDate = dateEdit("DeReGyeYakDate");
    auto *renewButton = makeButton(QStringLiteral("BtnRenew"), QStringLiteral("갱 신"));
    auto *closeButton = makeButton(QStringLiteral("BtnRenewClose"), QStringLiteral("닫 기"));
    connect(renewButton, &QPushButton::clicked, this, &TFmBoHeom::renew);
    // Closing only hides the panel; the date it holds is replaced on the next startRenewal.
    connect(closeButton, &QPushButton::clicked, m_renewPanel, &QWidget::hide);
    auto *layout = new QVBoxLayout(m_renewPanel);
    layout->addWidget(new QLabel(QStringLiteral("차량 보험을 재 갱신하고자 하는 경우 재계약일을\r\n입력하세요.")));
    auto *row = new QHBoxLayout;
    row->addWidget(makeLabel(QStringLiteral("재계약일"), DeRenewDate));
    row->addWidget(DeRenewDate);
    row->addWidget(renewButton);
    row->addWidget(closeButton);
    layout->addLayout(row);
    m_renewPanel->adjustSize();
    m_renewPanel->hide();
    // The key chain holds just the date box, so Enter in it runs renew() directly, like the 갱 신
    // button.
    auto *nav = new KeyNav(this);
    nav->setChain({DeRenewDate});
    nav->onEnter(DeRenewDate, [this] { renew(); return true; });
}

PickList *TFmBoHeom::previousList() const
{
    return m_previous;
}

void TFmBoHeom::startRenewal()
{
    // A renewal needs a loaded contract: without a search, or with m_addNo still 0, there is
    // nothing to copy forward.
    if (!m_searched || m_addNo == 0) {
        m_ctx.prompt.message(QStringLiteral("재계약하고자 하는 이전 보험 내역을 불러오기 하세요."));
        return;
    }
    DeRenewDate->setDateText(dateToText(QDate::currentDate()));
    m_renewPanel->adjustSize();
    // The panel is centred in the window, e.g. a 900 wide window and a 300 wide panel put its left
    // edge at 300.
    m_renewPanel->move((width() - m_renewPanel->width()) / 2, (height() - m_renewPanel->height()) / 2);
    m_renewPanel->show();
    m_renewPanel->raise();
    DeRenewDate->setFocus();
}

void TFmBoHeom::renew()
{
    // Rejecting an invalid date here keeps the query and the contract date box from taking a
    // malformed value.
    if (!DeRenewDate->hasValidDate()) {
        m_ctx.prompt.message(QStringLiteral("재계약일을 바르게 입력하세요"));
        DeRenewDate->setFocus();
        return;
    }
    const QString date = DeRenewDate->dateText().trimmed();
    const QString car = TrimText(EdCarNo->text());
    DbRows found;
    try {
        // The match is by car number and contract date, narrowed by the login's own-rows filter,
        // so another user's contract on that date is not found.
        found = m_ctx.dm.AdoConnR.query(QStringLiteral("Select AddNo From BoHeom Where CarNo=%1").arg(QuotedText(car)) + m_ctx.login.ownRowsFilter()
                                        + QStringLiteral(" and GyeYakDate=%1").arg(QuotedText(date)));
    } catch (const DbError &) {
        m_ctx.prompt.message(kNetworkLookup);
        return;
    }
    // The contract date box takes the renewal date before either branch, so search() and the new
    // contract both run with it in place.
    DeGyeYakDate->setDateText(date);
    m_renewPanel->hide();
    if (!found.isEmpty()) {
        m_ctx.prompt.message(QStringLiteral("재계약일에 해당하는 자료가 있습니다. 불러옵니다."));
        search();
        return;
    }
    // A new contract that keeps the parties and the vehicle.
    clearContractFields(true);
    enterNewContract();
    DeGiGanDate1->setFocus();
}

void TFmBoHeom::showPreviousContracts()
{
    // The vehicle picker is closed first so it cannot overlap the previous-contracts list.
    m_vehicles->hidePicker();
    const QString car = TrimText(EdCarNo->text());
    // With no car entered every car is listed, limited to the user's own rows only when
    // ownRowsOnly is set. Either way the newest contract date comes first, then car number.
    const QString sql =
        car.isEmpty()
            ? QStringLiteral("Select CarNo, GyeYakDate From BoHeom")
                  + (m_ctx.login.ownRowsOnly() ? QStringLiteral(" where userno=%1").arg(QuotedText(m_ctx.login.UserNo)) : QString())
                  + QStringLiteral(" Order By GyeYakDate Desc, CarNo")
            : QStringLiteral("Select CarNo, GyeYakDate From BoHeom where CarNo=%1").arg(QuotedText(car)) + m_ctx.login.ownRowsFilter()
                  + QStringLiteral(" Order By GyeYakDate Desc, CarNo");
    DbRows rows;
    try {
        rows = m_ctx.dm.AdoConnR.query(sql);
    } catch (const DbError &) {
        m_ctx.prompt.message(QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다.\n\n상단의 \"검색\"을 눌러 재접속 하신후 다시 시도하세요."));
        return;
    }
    if (rows.isEmpty()) {
        // For a named car the message explains that clearing the screen lists all cars, because an
        // empty car box selects the all-cars query.
        m_ctx.prompt.message(car.isEmpty() ? QStringLiteral("등록된 자료가 없습니다.")
                                           : car + QStringLiteral(" 차량 관련 자료가 없습니다.\n\n모든 차량의 이전자료를 불러오려면 화면지우기를 누른후에 클릭해 주세요."));
        return;
    }
    // The list opens anchored to the car number box, and focus moves into its grid so the keyboard
    // can pick a row at once.
    m_previous->popup(EdCarNo, rows);
    m_previous->grid()->setFocus();
}

} // namespace dovra
