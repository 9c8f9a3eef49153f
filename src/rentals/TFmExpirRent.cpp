#include "TFmExpirRent.h"

#include "RentalLists.h"
#include "data/DbError.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "reports/ReportOutput.h"
#include "ui/CloseScreen.h"
#include "ui/DataGrid.h"
#include "ui/Inputs.h"
#include "ui/KeyNav.h"
#include "ui/Prompt.h"
#include "services/LoginState.h"
#include "ui/Widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovra {

TFmExpirRent::TFmExpirRent(ScreenContext context, QWidget *parent)
    : QWidget(parent)
    , m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("TFmExpirRent"));
    setWindowTitle(QStringLiteral("임대 만기 현황"));
    cBoxFilter = new QComboBox;
    cBoxFilter->setObjectName(QStringLiteral("cBoxFilter"));
    cBoxFilter->addItem(QStringLiteral("임대만기일"));
    EdDay1 = new DateEdit;
    EdDay1->setObjectName(QStringLiteral("EdDay1"));
    EdDay2 = new DateEdit;
    EdDay2->setObjectName(QStringLiteral("EdDay2"));
    const auto period = monthPeriod(QDate::currentDate());
    setPeriod(period.first, period.second);
    auto *searchButton = makeButton(QStringLiteral("BtnSearch"), QStringLiteral("검색하기(&V)"));
    m_print = makeButton(QStringLiteral("BtnPrint"), QStringLiteral("인 쇄(&P)"));
    m_print->setEnabled(false);
    auto *close = makeButton(QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));
    connect(searchButton, &QPushButton::clicked, this, &TFmExpirRent::search);
    connect(m_print, &QPushButton::clicked, this, &TFmExpirRent::print);
    connect(close, &QPushButton::clicked, this, [this] { closeScreen(this); });

    auto *bar = new QHBoxLayout;
    auto *itemLabel = new QLabel(QStringLiteral("항목"));
    itemLabel->setBuddy(cBoxFilter);
    auto *periodLabel = new QLabel(QStringLiteral("기간"));
    periodLabel->setBuddy(EdDay1);
    bar->addWidget(itemLabel);
    bar->addWidget(cBoxFilter);
    bar->addSpacing(12);
    bar->addWidget(periodLabel);
    bar->addWidget(EdDay1);
    bar->addWidget(new QLabel(QStringLiteral("∼")));
    bar->addWidget(EdDay2);
    // The two boxes share one label: each gets its own name.
    EdDay1->setAccessibleName(QStringLiteral("시작일"));
    EdDay2->setAccessibleName(QStringLiteral("종료일"));
    bar->addWidget(searchButton);
    bar->addWidget(m_print);
    bar->addStretch();
    bar->addWidget(close);

    m_model = new RowsModel(this);
    auto columns = rentalListColumns();
    // Vehicle first in this list.
    columns.move(2, 0);
    columns.move(3, 1);
    m_model->setColumns(columns);
    markCompletedContracts(m_model);
    DgSafe = new DataGrid;
    DgSafe->setObjectName(QStringLiteral("DgSafe"));
    DgSafe->setModel(m_model);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(DgSafe, 1);
    resize(1000, 560);
    auto *nav = new KeyNav(this);
    nav->setChain({EdDay1, EdDay2});
    nav->onEnter(EdDay2, [searchButton] { searchButton->setFocus(); return true; });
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

bool TFmExpirRent::search()
{
    const QString from = EdDay1->dateText().trimmed(), to = EdDay2->dateText().trimmed();
    if (from == QLatin1String("-  -") || to == QLatin1String("-  -")) {
        m_ctx.prompt.message(QStringLiteral("날자를 바르게 입력하세요"));
        return false;
    }
    if (from.size() != 10 || to.size() != 10) {
        m_ctx.prompt.message(QStringLiteral("날자를 바르게 입력하세요!"));
        return false;
    }
    if (m_ctx.dm.checkConnection() == TDM::Probe::Failed) {
        m_ctx.prompt.message(QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 시도하세요."));
        return false;
    }
    // Users who see only their own rows see the contracts of their own
    // vehicles: the contracts themselves carry no owner.
    const QString owner = m_ctx.login.SeeAllUsers
                              ? QString()
                              : QStringLiteral(" and CarNo in (Select C.CarNo From Car C Where C.userno=") + QuotedText(m_ctx.login.UserNo)
                                    + QLatin1Char(')');
    const QString sql =
        QStringLiteral("Select CarNo,CarName, StartDay, EndDay, PayKeum, DeposiKeum, EnterName, Bigo,ExpChk From CarRent A, "
                       "(Select CarNo as MCarNo, Max(EndDay) as MaxEndDay from CarRent where EndDay>=")
        + QuotedText(from) + QStringLiteral(" and EndDay<=") + QuotedText(to) + owner
        + QStringLiteral(" GROUP BY CarNO) as B where A.CarNO=B.MCarNo and A.EndDay=B.MaxEndDay order by EndDay,CarNo");
    try {
        m_model->setRows(m_ctx.dm.AdoConnR.query(sql));
    } catch (const DbError &e) {
        m_ctx.prompt.message(e.message());
        return false;
    }
    m_searched = true;
    m_print->setEnabled(true);
    DgSafe->setCurrentRowIndex(0);
    if (m_model->rowCount() == 0) m_ctx.prompt.message(QStringLiteral("찾는 자료가 없습니다."));
    return true;
}

void TFmExpirRent::print()
{
    printRentalList(m_ctx, m_searched, m_model, DgSafe, TFmPrExpirRent(), QStringLiteral("임대 만료 목록"));
}

void TFmExpirRent::keyPressEvent(QKeyEvent *event)
{
    if (!screenKey(this, event)) QWidget::keyPressEvent(event);
}

} // namespace dovra
