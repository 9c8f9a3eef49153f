/*
 * Entry screen for one vehicle's rental contracts. A vehicle is loaded by typing its number or
 * choosing it in the picker; its contracts are read into the grid, latest end day first, and a
 * ContractCard above the grid edits either the chosen contract or a new one. search and readList
 * fill the list and record the listed vehicle in m_listCar and set m_searched. save and
 * deleteContract refuse to run before that, and afterwards they read the list again so it matches
 * what is stored. Saves made on other PCs arrive through tablesChanged.
 */
#include "TFmCarRent.h"

#include "data/RowStamp.h"
#include "ui/Widgets.h"

#include "ContractCard.h"
#include "RentalQueries.h"
#include "papers/RentalPapers.h"
#include "RentalLists.h"
#include "VehiclePicker.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "ui/CloseScreen.h"
#include "ui/DataGrid.h"
#include "ui/InputLimits.h"
#include "ui/Inputs.h"
#include "ui/KeyNav.h"
#include "data/NumberFormat.h"
#include "ui/Messages.h"
#include "ui/Prompt.h"
#include "ui/RowsModel.h"
#include "services/LoginState.h"

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovra {

// Shared by the three contract lists.
QList<RowsModel::Column> rentalListColumns()
{
    auto money = [](const QVariant &v) { return formatValue(v, QStringLiteral("#,0")); };
    // Keys are the upper-case field names of the contract selects. The EXPCHK column shows "완료"
    // only when its integer value is exactly 1; 0, null or any other value leaves the cell blank.
    return {{QStringLiteral("STARTDAY"), QStringLiteral("임대시작일"), {}},
            {QStringLiteral("ENDDAY"), QStringLiteral("임대종료일"), {}},
            {QStringLiteral("CARNO"), QStringLiteral("차량번호"), {}},
            {QStringLiteral("CARNAME"), QStringLiteral("차명"), {}},
            {QStringLiteral("DEPOSIKEUM"), QStringLiteral("보증금"), money, Qt::AlignRight | Qt::AlignVCenter},
            {QStringLiteral("PAYKEUM"), QStringLiteral("금액"), money, Qt::AlignRight | Qt::AlignVCenter},
            {QStringLiteral("ENTERNAME"), QStringLiteral("거래처"), {}},
            {QStringLiteral("BIGO"), QStringLiteral("비고"), {}},
            {QStringLiteral("EXPCHK"), QStringLiteral("계약완료"),
             [](const QVariant &v) { return valueInteger(v) == 1 ? QStringLiteral("완료") : QString(); }, Qt::AlignCenter}};
}

TFmCarRent::TFmCarRent(ScreenContext context, QWidget *parent)
    : QWidget(parent)
    , m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("TFmCarRent"));
    setWindowTitle(QStringLiteral("임대 등록"));
    // The schema upgrade runs before any widget exists, and its messages go to this screen's
    // prompt. Its true/false result is used further down to decide the read-only lockout.
    const bool upgraded = Schema::upgradeAtRentalScreen(m_ctx.dm.AdoConnR, messagesTo(m_ctx.prompt));

    EdCarNo = new QLineEdit;
    EdCarNo->setObjectName(QStringLiteral("EdCarNo"));
    edCarName = new QLineEdit;
    edCarName->setObjectName(QStringLiteral("edCarName"));
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The order of these items is relied on by listSql: index 0 limits the list to 50 rows, index
    // 1 to 100, and any other index lists every contract.
    ComboBox1->addItems({QStringLiteral("50개"), QStringLiteral("100개"), QStringLiteral("전체")});
    auto *searchButton = makeButton(QStringLiteral("BtnSearch"), QStringLiteral("검 색(&F2)"));
    auto *expiry = makeButton(QStringLiteral("btnCarAmount"), QStringLiteral("임대 만기 현황"));
    auto *status = makeButton(QStringLiteral("btnPreview"), QStringLiteral("거래처별 임대현황(&V)"));
    auto *closeButton = makeButton(QStringLiteral("BtnClose"), QStringLiteral("종  료(F12)"));
    connect(searchButton, &QPushButton::clicked, this, &TFmCarRent::search);
    // A change of limit reads the list again only when a vehicle number is present. Otherwise the
    // "차량번호를 불러오세요" message from search would appear just because the combo was changed.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { if (!TrimText(EdCarNo->text()).isEmpty()) search(); });
    connect(expiry, &QPushButton::clicked, this, [this] { if (m_ctx.openScreen) m_ctx.openScreen(QStringLiteral("TFmExpirRent")); });
    connect(status, &QPushButton::clicked, this, [this] { if (m_ctx.openScreen) m_ctx.openScreen(QStringLiteral("TfmTotalRent")); });
    connect(closeButton, &QPushButton::clicked, this, [this] { closeScreen(this); });

    auto *upper = new QGridLayout;
    upper->addWidget(makeLabel(QStringLiteral("차량번호"), EdCarNo), 0, 0);
    upper->addWidget(EdCarNo, 0, 1);
    upper->addWidget(makeLabel(QStringLiteral("차     명"), edCarName), 0, 2);
    upper->addWidget(edCarName, 0, 3);
    upper->addWidget(searchButton, 0, 4);
    upper->addWidget(makeLabel(QStringLiteral("검색자료"), ComboBox1), 0, 5);
    upper->addWidget(ComboBox1, 0, 6);
    upper->setColumnStretch(7, 1);
    upper->addWidget(expiry, 0, 8);
    upper->addWidget(status, 0, 9);
    upper->addWidget(closeButton, 0, 10);

    m_card = new ContractCard(m_ctx, this);
    auto *add = makeButton(QStringLiteral("btnASave"), QStringLiteral("추가 저장(&S)"));
    auto *modify = makeButton(QStringLiteral("BtnESave"), QStringLiteral("수정 저장(&A)"));
    auto *del = makeButton(QStringLiteral("BtnDel"), QStringLiteral("삭 제(&D)"));
    auto *clear = makeButton(QStringLiteral("BtnClear"), QStringLiteral("화면지우기(&E)"));
    connect(add, &QPushButton::clicked, this, [this] { save(false); });
    connect(modify, &QPushButton::clicked, this, [this] { save(true); });
    connect(del, &QPushButton::clicked, this, &TFmCarRent::deleteContract);
    connect(clear, &QPushButton::clicked, this, &TFmCarRent::clearCard);
    // The four card buttons are disabled only when the upgrade returned true and the login is
    // read-only. The papers button is not in this set.
    if (upgraded && m_ctx.login.readOnlyB())
        for (QPushButton *b : {add, modify, del, clear}) b->setEnabled(false);
    // Each call of this lambda builds a PaperSource from the card's current seqNo and its shown
    // values. The booked-days check captures a pointer to this screen's m_ctx and checks the
    // paper's own vehicle and days, skipping the contract it is given.
    auto *papers = makePapersButton(m_ctx, this, [this] {
        ScreenContext *ctx = &m_ctx;
        return PaperSource{m_card->seqNo, m_card->shown(EdCarNo->text(), edCarName->text()),
                           [ctx](const PaperContract &offer, qlonglong except) {
                               return bookedDaysWarning(ctx->dm.AdoConnR, offer.carNo, offer.startDay, offer.endDay, except);
                           }};
    });
    auto *cardButtons = new QVBoxLayout;
    for (QPushButton *b : {add, modify, del, clear, papers}) cardButtons->addWidget(b);
    cardButtons->addStretch();
    auto *cardBox = new QGroupBox(QStringLiteral("임대 계약"));
    auto *cardLayout = new QHBoxLayout(cardBox);
    cardLayout->addWidget(m_card, 1);
    cardLayout->addLayout(cardButtons);

    QyCarFix = new RowsModel(this);
    QyCarFix->setColumns(rentalListColumns());
    markCompletedContracts(QyCarFix);
    GridCarFix = new DataGrid;
    GridCarFix->setObjectName(QStringLiteral("GridCarFix"));
    GridCarFix->setModel(QyCarFix);
    // Choosing a row in the grid loads that row into the card. Moving the grid's current row by
    // itself does not.
    connect(GridCarFix, &DataGrid::rowChosen, this, &TFmCarRent::selectRow);

    m_notice = std::make_unique<ChangedNotice>(this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(upper);
    layout->addWidget(cardBox);
    layout->addWidget(new QLabel(QStringLiteral("선택 : 더블클릭, 엔터키")));
    layout->addWidget(GridCarFix, 1);
    resize(1100, 620);

    m_vehicles = new VehiclePicker(this, m_ctx);
    // Picking a vehicle fills both boxes and searches at once, which lists the vehicle's contracts
    // and clears the card for a new contract.
    connect(m_vehicles, &PickList::chosen, this, [this](int row) {
        EdCarNo->setText(m_vehicles->rows().text(row, QStringLiteral("CARNO")));
        edCarName->setText(m_vehicles->rows().text(row, QStringLiteral("CARNAME")));
        search();
    });
    m_nav = new KeyNav(this);
    m_nav->setChain({EdCarNo, edCarName});
    m_nav->onEnter(EdCarNo, [this] { m_vehicles->open(EdCarNo, true); return true; });
    m_nav->onEnter(edCarName, [this] { m_vehicles->open(edCarName, false); return true; });
    // The card's fields have their own key chain. Enter in the client name box opens the client
    // picker instead of moving on.
    m_cardNav = new KeyNav(this);
    m_cardNav->setChain(m_card->chain());
    m_cardNav->onEnter(m_card->EdEnterName, [this] { m_card->openClientPicker(); return true; });
    EdCarNo->setFocus();
}

// Builds the select with the "First n SKIP 0" row limit. Because the limit applies after ordering,
// the 50 or 100 contracts with the latest end days are the ones listed. Example: index 1 with
// vehicle X gives "Select First 100 SKIP 0 SEQNO,StartDay,…,ExpChk From CarRent Where CarNo='X'
// Order By EndDay DESC", with X quoted by QuotedText.
QString TFmCarRent::listSql(const QString &car) const
{
    const QString head = ComboBox1->currentIndex() == 0   ? QStringLiteral("Select First 50 SKIP 0 SEQNO,")
                         : ComboBox1->currentIndex() == 1 ? QStringLiteral("Select First 100 SKIP 0 SEQNO,")
                                                          : QStringLiteral("Select SEQNO,");
    return head + QStringLiteral("StartDay,EndDay,CarNo,CarName,DeposiKeum,PayKeum,EnterName,Bigo,ExpChk From CarRent Where CarNo=")
           + QuotedText(car) + QStringLiteral(" Order By EndDay DESC");
}

int TFmCarRent::rowCount() const
{
    return QyCarFix->rowCount();
}

// The list is read before the card is touched, so a failed read leaves the screen as it was. A
// database error in the name lookup is ignored, because the list has already loaded and the name
// box keeps what was typed.
void TFmCarRent::search()
{
    const QString car = TrimText(EdCarNo->text());
    if (car.isEmpty()) {
        m_ctx.prompt.message(QStringLiteral("차량번호를 불러오세요"));
        EdCarNo->setFocus();
        return;
    }
    if (!readList(car)) return;
    // The vehicle's name goes with each contract it saves: the searched
    // vehicle brings its registered name (a number typed without the picker
    // left the name box empty, and its contracts lost their vehicle name).
    try {
        const DbRows name = m_ctx.dm.AdoConnR.query(QStringLiteral("Select CarName From Car Where CarNo=?"), {car});
        if (!name.isEmpty()) edCarName->setText(name.text(0, QStringLiteral("CARNAME")).trimmed());
    } catch (const DbError &) {
    }
    m_card->clear();
    // The card is emptied for a new contract of the vehicle just searched.
    m_card->DeStartDay->setFocus();
}

// The query throws before setRows is called, so a failed read keeps the previous rows, m_listCar
// and m_searched. Only a successful read sets m_listCar, which save later compares against, and
// selects grid row 0 without loading it into the card. Callers that report their own outcome pass
// reportErrors false.
bool TFmCarRent::readList(const QString &car, bool reportErrors)
{
    try {
        QyCarFix->setRows(m_ctx.dm.AdoConnR.query(listSql(car)));
    } catch (const DbError &) {
        if (reportErrors) m_ctx.prompt.message(QStringLiteral("\"검색\"을 클릭하여 네트웍 연결이 정상인지 확인하세요"));
        return false;
    }
    m_searched = true;
    m_listCar = car;
    GridCarFix->setCurrentRowIndex(0);
    if (m_notice) m_notice->hide(); // the list is as the database has it now
    return true;
}

void TFmCarRent::refreshSearch()
{
    // Hiding the notice comes first. refreshFromOutside then reads nothing when no search has run
    // or the list is empty.
    m_notice->hide();
    refreshFromOutside();
}

bool TFmCarRent::noticeShown() const
{
    return m_notice->shown();
}

void TFmCarRent::tablesChanged(const QStringList &tables)
{
    // Only a change to CARRENT after a search matters. mayReadAgain receives whether the card has
    // edits, together with the notice.
    if (!m_searched || !tables.contains(QStringLiteral("CARRENT"))) return;
    if (!mayReadAgain(m_card->edited(), *m_notice)) return;
    // Read again in place: the same contract stays in the card when it is still there.
    const QString seq = m_card->seqNo;
    // The read is silent, so a change made on another PC never raises an error box here. The
    // card's serial is taken first so the same contract can be shown again, or the card cleared if
    // it is gone.
    if (!readList(m_listCar, false)) return;
    const int row = seq.isEmpty() ? -1 : QyCarFix->find(QStringLiteral("SEQNO"), seq);
    if (row >= 0) selectRow(row);
    else m_card->clear();
    m_notice->hide();
}

void TFmCarRent::refreshFromOutside()
{
    // An empty list is left alone as well as an unsearched one. The card is cleared only when the
    // read succeeds.
    if (!m_searched || QyCarFix->rowCount() == 0) return;
    if (readList(m_listCar)) m_card->clear();
}

// The dates are written in ISO form, which is the stored "YYYY-MM-DD" day format. If the list read
// fails, the card is not filled.
void TFmCarRent::startNew(const QString &carNo, const QString &carName, const QDate &start, const QDate &end)
{
    EdCarNo->setText(carNo.trimmed());
    edCarName->setText(carName.trimmed());
    if (!readList(carNo.trimmed())) return;
    m_card->clear();
    m_card->DeStartDay->setDateText(start.toString(Qt::ISODate));
    m_card->DeEndDay->setDateText(end.toString(Qt::ISODate));
    m_card->cePayKeum->setFocus();
    // Selecting all of the pay box means typing replaces its contents.
    m_card->cePayKeum->selectAll(); // typing replaces the 0
}

void TFmCarRent::openOn(const QString &carNo, const QString &seqNo)
{
    EdCarNo->setText(carNo.trimmed());
    if (!readList(carNo.trimmed())) return;
    // The vehicle name comes from the first listed contract, not from the Car table.
    edCarName->setText(QyCarFix->text(0, QStringLiteral("CARNAME")));
    m_card->clear();
    // An empty or unlisted serial leaves the card cleared, ready for a new contract of the
    // vehicle.
    const int row = seqNo.isEmpty() ? -1 : QyCarFix->find(QStringLiteral("SEQNO"), seqNo);
    if (row >= 0) selectRow(row);
    m_card->DeStartDay->setFocus();
}

void TFmCarRent::selectRow(int row)
{
    // Any row outside the list is ignored, including the -1 that find returns for a missing
    // serial.
    if (row < 0 || row >= QyCarFix->rowCount()) return;
    GridCarFix->setCurrentRowIndex(row);
    m_card->load(QyCarFix->rows(), row);
}

void TFmCarRent::clearCard()
{
    m_card->clear();
    m_card->DeStartDay->setFocus();
}

// Checks run in this order: a search must have run, the vehicle number must be valid, and the
// number must be the listed vehicle's when the list has rows. When the list is empty, any valid
// number passes. The target row is the grid's current row, else row 0, else -1.
void TFmCarRent::save(bool modify)
{
    if (!m_searched) {
        m_ctx.prompt.message(QStringLiteral("먼저 검색 버튼을 눌러 차량번호를 불러오기를 하세요."));
        return;
    }
    const QString car = requiredVehicleNumber(m_ctx.prompt, EdCarNo);
    if (car.isEmpty()) return;
    if (QyCarFix->rowCount() > 0 && car != m_listCar) {
        m_ctx.prompt.message(QStringLiteral("차량번호를 다시 불러와 주세요."));
        return;
    }
    const int row = GridCarFix->currentRowIndex() >= 0 ? GridCarFix->currentRowIndex() : (QyCarFix->rowCount() ? 0 : -1);
    qlonglong rowSeq = -1;
    QString rowCar, rowEnd;
    if (modify) {
        const QString listed = row >= 0 ? QyCarFix->text(row, QStringLiteral("SEQNO")) : QString();
        // A modify needs the card to hold exactly the contract at the target row. Example: the
        // card loaded serial 17 but the grid now points at serial 20, so the save stops here
        // instead of changing 20 with 17's values.
        if (m_card->seqNo.isEmpty() || m_card->seqNo != listed) {
            m_ctx.prompt.message(QStringLiteral("수정할 자료를 하단의 목록에서 더블클릭하여 선택한후에 수정을 해주세요."));
            return;
        }
        if (QyCarFix->rowCount() == 0) {
            m_ctx.prompt.message(QStringLiteral("등록된 자료가 없어서 자료를 수정 할 수 없습니다."));
            return;
        }
        // The listed serial, vehicle and end day are passed to the card as the stored contract
        // being replaced.
        rowSeq = QyCarFix->value(row, QStringLiteral("SEQNO")).toLongLong();
        rowCar = QyCarFix->text(row, QStringLiteral("CARNO"));
        rowEnd = QyCarFix->text(row, QStringLiteral("ENDDAY"));
    }
    qlonglong saved = -1;
    const auto result = m_card->save(car, TrimText(edCarName->text()), modify, rowSeq, rowCar, rowEnd, &saved);
    if (result == ContractCard::Result::NetworkLost) {
        // search reads the list again and empties the card, so the typed values are dropped.
        search();
        return;
    }
    if (result == ContractCard::Result::RowGone) {
        // Deleted elsewhere: show the vehicle's contracts as they are now.
        readList(car, false);
        m_card->clear();
        return;
    }
    if (result == ContractCard::Result::RowChanged) {
        // The card shows the stored contract; the list follows it.
        const QString seq = m_card->seqNo;
        readList(car, false);
        const int r = seq.isEmpty() ? -1 : QyCarFix->find(QStringLiteral("SEQNO"), seq);
        if (r >= 0) GridCarFix->setCurrentRowIndex(r);
        return;
    }
    // Any other result leaves the list and the card as they are, so what was typed stays for
    // another try.
    if (result != ContractCard::Result::Saved) return;
    readList(car, false);
    const int r = QyCarFix->find(QStringLiteral("SEQNO"), QString::number(saved));
    if (r >= 0) GridCarFix->setCurrentRowIndex(r);
    // The card keeps the saved serial, so a following 수정 저장 targets the same contract. Example: an
    // add saved as 1234 makes seqNo "1234", which matches the listed row that the grid was just
    // moved to.
    m_card->seqNo = QString::number(saved);
}

void TFmCarRent::deleteContract()
{
    if (!m_searched) {
        m_ctx.prompt.message(QStringLiteral("자료를 먼저 검색하세요."));
        return;
    }
    // The question is asked before the empty-list check, with Yes as the default button.
    if (!m_ctx.prompt.question(QStringLiteral("지금 선택한 자료를 삭제하시겠습니까?"), QStringLiteral("질문"), Prompt::Button::Yes)) return;
    if (QyCarFix->rowCount() == 0) {
        m_ctx.prompt.message(QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    // The deleted contract is the grid's current row, or row 0 when there is none, not the serial
    // held in the card.
    const int row = GridCarFix->currentRowIndex() >= 0 ? GridCarFix->currentRowIndex() : 0;
    DbConnection &db = m_ctx.dm.AdoConnR;
    const QString seq = QyCarFix->text(row, QStringLiteral("SEQNO"));
    // The row is stamped as it was listed, keyed by SEQNO. executeOnRow runs the delete against
    // that stamp inside writeInTransaction, and the outcomes below report a row that differs from
    // the stamp or is gone.
    const RowStamp shown(QStringLiteral("CARRENT"), {QStringLiteral("SEQNO")}, QyCarFix->rows(), row);
    const WriteResult written = writeInTransaction(db, [&] {
        executeOnRow(db, shown, QStringLiteral("delete from CarRent where SEQNO=") + QuotedText(seq));
    });
    if (written == WriteResult::RowChanged || written == WriteResult::RowGone) {
        // Changed or deleted elsewhere: nothing deleted; the list and the card show what is stored.
        m_ctx.prompt.message(written == WriteResult::RowChanged ? rowChangedReloadedMessage() : rowChangedElsewhereMessage());
        // The silent read keeps this path to the single message shown above.
        readList(m_listCar, false);
        const int r = QyCarFix->find(QStringLiteral("SEQNO"), seq);
        if (r >= 0) selectRow(r);
        else m_card->clear();
        return;
    }
    if (written == WriteResult::ConnectionLost) {
        m_ctx.prompt.message(QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 다시 삭제해 주십시오."));
        // search reads the vehicle's list again and clears the card, so the user can retry on
        // fresh rows.
        search();
        return;
    }
    if (written == WriteResult::Failed) {
        m_ctx.prompt.message(QStringLiteral("자료를 삭제시 오류가 발생하였습니다."));
        return;
    }
    if (readList(m_listCar)) {
        m_card->clear();
        m_card->DeStartDay->setFocus();
    }
    // The card is refilled with the contract that now holds the deleted one's place, clamped to
    // the new end. Example: deleting index 4 of 5 rows leaves 4 rows, and min(4, 3) loads index 3.
    if (QyCarFix->rowCount() > 0) selectRow(std::min(row, QyCarFix->rowCount() - 1));
    else m_card->clear();
}

void TFmCarRent::keyPressEvent(QKeyEvent *event)
{
    // Keys that screenKey handles never reach QWidget. The lambda is how screenKey runs this
    // screen's search.
    if (!screenKey(this, event, [this] { search(); })) QWidget::keyPressEvent(event);
}

} // namespace dovra
