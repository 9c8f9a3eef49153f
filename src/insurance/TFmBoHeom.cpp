/*
 * The vehicle insurance contract screen finds a contract by vehicle number and contract date,
 * shows its fields and its ledger of changes and payments, and saves or deletes it. search and
 * openOn check the inputs and pass to runSearch. runSearch reads the contract, falling back to the
 * vehicle's latest date, plus the vehicle name and the ledger, then takes the contract's stamp.
 * save turns the boxes into an InsuranceSave for saveInsurance and acts on each WriteResult.
 * m_addNo (0 for a new contract), m_loadedDate, m_loadedContract and m_searched are shared by
 * every step; m_edits and m_notice decide whether a save made elsewhere is read in at once or only
 * announced.
 */
#include "TFmBoHeom.h"
#include "ui/Messages.h"
#include "InsuranceSave.h"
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

namespace dovra {

// Builds every box and button and wires them up. It ends with clearScreen, so the window opens on
// a new contract dated today with the cursor in the vehicle number.
TFmBoHeom::TFmBoHeom(ScreenContext context, QWidget *parent)
    : QWidget(parent)
    , m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("TFmBoHeom"));
    setWindowTitle(QStringLiteral("차량 보험"));

    EdCarNo = lineEdit("EdCarNo", 150);
    EdCarName = lineEdit("EdCarName", 150);
    DeGyeYakDate = dateEdit("DeGyeYakDate");
    auto *searchButton = makeButton(QStringLiteral("BtnSearch"), QStringLiteral("검  색(&F2)"));
    auto *renewal = makeButton(QStringLiteral("BtnReGyeYak"), QStringLiteral("재계약"));
    auto *status = makeButton(QStringLiteral("BtnBoHeomSt"), QStringLiteral("보험가입현황"));
    auto *closeButton = makeButton(QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));
    auto *previous = makeButton(QStringLiteral("BtnPrev"), QStringLiteral("이전 자료"));
    m_save = makeButton(QStringLiteral("BtnSave"), QStringLiteral("저장(&S)"));
    auto *del = makeButton(QStringLiteral("BtnDel"), QStringLiteral("삭제(&D)"));
    auto *clear = makeButton(QStringLiteral("BtnClear"), QStringLiteral("화면지우기(&E)"));
    connect(searchButton, &QPushButton::clicked, this, &TFmBoHeom::search);
    connect(renewal, &QPushButton::clicked, this, &TFmBoHeom::startRenewal);
    // The status list opens only when the context supplies an openScreen callback; otherwise the
    // button does nothing.
    connect(status, &QPushButton::clicked, this, [this] { if (m_ctx.openScreen) m_ctx.openScreen(QStringLiteral("TFmBoHeomSt")); });
    connect(closeButton, &QPushButton::clicked, this, [this] { closeScreen(this); });
    connect(previous, &QPushButton::clicked, this, &TFmBoHeom::showPreviousContracts);
    connect(m_save, &QPushButton::clicked, this, &TFmBoHeom::save);
    connect(del, &QPushButton::clicked, this, &TFmBoHeom::deleteContract);
    connect(clear, &QPushButton::clicked, this, &TFmBoHeom::clearScreen);
    // Qt emits textEdited for the user's edits but not for setText, so dates set while loading or
    // clearing do not count as another contract.
    connect(DeGyeYakDate, &QLineEdit::textEdited, this, &TFmBoHeom::contractDateEdited);

    auto *top = new QHBoxLayout;
    top->addWidget(makeLabel(QStringLiteral("차량번호"), EdCarNo));
    top->addWidget(EdCarNo);
    top->addWidget(makeLabel(QStringLiteral("차     명"), EdCarName));
    top->addWidget(EdCarName);
    top->addWidget(makeLabel(QStringLiteral("계약일"), DeGyeYakDate));
    top->addWidget(DeGyeYakDate);
    top->addWidget(searchButton);
    top->addWidget(previous);
    top->addStretch();
    top->addWidget(renewal);
    top->addWidget(status);
    top->addWidget(closeButton);

    QWidget *contractBox = buildContractBox();
    QWidget *coverageBox = buildCoverageBox();
    auto *right = new QVBoxLayout;
    right->addWidget(buildChangeBox());
    right->addWidget(buildPaymentBox());
    right->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(contractBox, 5);
    middle->addWidget(coverageBox, 4);
    middle->addLayout(right, 4);

    m_ledger = new RowsModel(this);
    const Qt::Alignment alignRight = Qt::AlignRight | Qt::AlignVCenter;
    // The three amount columns use the money format and are right-aligned; the others are centred
    // except the note.
    m_ledger->setColumns({{QStringLiteral("GUBUN"), QStringLiteral("구분"), {}, Qt::AlignCenter},
                          {QStringLiteral("YOUNGSUDATE"), QStringLiteral("납부일/변경일"), {}, Qt::AlignCenter},
                          {QStringLiteral("PAYWAY"), QStringLiteral("결제수단"), {}, Qt::AlignCenter},
                          {QStringLiteral("CHANGEMONEY"), QStringLiteral("환급/추가 금액"), money, alignRight},
                          {QStringLiteral("NABBUMONEY"), QStringLiteral("납부 금액"), money, alignRight},
                          {QStringLiteral("REMAINMONEY"), QStringLiteral("남은 금액"), money, alignRight},
                          {QStringLiteral("BIGO"), QStringLiteral("비고 /  보험 변경 내용"), {}}});
    GridNabBu = new DataGrid;
    GridNabBu->setObjectName(QStringLiteral("GridNabBu"));
    GridNabBu->setModel(m_ledger);
    GridNabBu->setMinimumHeight(96);
    // Choosing a ledger row by double-click or Enter hands it to takeLedgerRow.
    connect(GridNabBu, &DataGrid::rowChosen, this, &TFmBoHeom::takeLedgerRow);
    auto *ledgerBox = new QGroupBox(QStringLiteral("보험료 납입 현황   (선택 : 더블클릭, 엔터)"));
    auto *ledgerLayout = new QVBoxLayout(ledgerBox);
    ledgerLayout->setContentsMargins(6, 4, 6, 6);
    ledgerLayout->addWidget(GridNabBu, 1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {m_save, del, clear}) {
        b->setMinimumHeight(30);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(ledgerBox, 1);
    bottom->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addLayout(bottom, 1);
    resize(1320, 596);

    m_vehicles = new VehicleLookup(this, m_ctx);
    // A vehicle picked from the lookup fills both number and name. A date box still holding only
    // its empty mask "-  -" gets today's date first, so the search always has a valid date.
    connect(m_vehicles, &PickList::chosen, this, [this](int row) {
        EdCarNo->setText(m_vehicles->rows().text(row, QStringLiteral("CARNO")));
        EdCarName->setText(m_vehicles->rows().text(row, QStringLiteral("CARNAME")));
        if (DeGyeYakDate->dateText().trimmed() == QLatin1String("-  -")) DeGyeYakDate->setDateText(dateToText(QDate::currentDate()));
        search();
    });
    // Lists the vehicle's earlier contracts. Choosing one clears the name box; runSearch fills the
    // name from Car only when that box is empty.
    m_previous = new PickList(this, QStringLiteral("GridPrevious"),
                              {{QStringLiteral("CARNO"), QStringLiteral("차량번호"), 140}, {QStringLiteral("GYEYAKDATE"), QStringLiteral("계약일"), 110}});
    m_previous->resize(300, 240);
    m_previousHint = new QLabel(QStringLiteral("이전자료 닫기 : ESC키"));
    if (auto *box = qobject_cast<QVBoxLayout *>(m_previous->layout())) box->addWidget(m_previousHint);
    connect(m_previous, &PickList::chosen, this, [this](int row) {
        const QString car = m_previous->rows().text(row, QStringLiteral("CARNO"));
        const QString date = m_previous->rows().text(row, QStringLiteral("GYEYAKDATE"));
        EdCarNo->setText(car);
        EdCarName->clear();
        DeGyeYakDate->setDateText(date);
        search();
    });
    buildRenewalPanel();

    m_nav = new KeyNav(this);
    m_nav->setChain(inputChain());
    // Enter in the number box or the name box opens the vehicle lookup on that box. The third
    // argument comes from the MISAYOUG setting, which counts as "YES" when absent.
    m_nav->onEnter(EdCarNo, [this] {
        m_vehicles->open(EdCarNo, true, Settings::read(m_ctx.dm, QStringLiteral("MISAYOUG"), QStringLiteral("YES")) == QLatin1String("YES"));
        return true;
    });
    m_nav->onEnter(EdCarName, [this] {
        m_vehicles->open(EdCarName, false, Settings::read(m_ctx.dm, QStringLiteral("MISAYOUG"), QStringLiteral("YES")) == QLatin1String("YES"));
        return true;
    });

    // A read-only login loses every writing button, found by object name. This runs after every
    // panel is built, because findChildren only finds buttons that already exist.
    if (m_ctx.login.readOnlyB()) {
        for (QPushButton *b : findChildren<QPushButton *>()) {
            const QString n = b->objectName();
            if (n == QLatin1String("BtnReGyeYak") || n == QLatin1String("BtnDel") || n == QLatin1String("BtnSave")
                || n == QLatin1String("BtnChangeDel") || n == QLatin1String("BtnChangeClear") || n == QLatin1String("BtnPayDel")
                || n == QLatin1String("BtnPayClear"))
                b->setEnabled(false);
        }
    }
    // clearScreen checks both pointers before using them, so calling it before this point does no
    // harm.
    m_edits = new EditWatch(this);
    m_notice = std::make_unique<ChangedNotice>(this);
    clearScreen();
    EdCarNo->setFocus();
}

// With m_addNo at 0, saveInsurance inserts a contract under a new number. Any contract already
// stored for the same vehicle and date then stops the save as otherContract instead of being
// overwritten.
void TFmBoHeom::enterNewContract()
{
    m_addNo = 0;
    m_loadedContract.clear();
    m_loadedDate.clear();
    m_ledger->setRows(DbRows());
    clearChangePanel();
    clearPaymentPanel();
}

// Also clears m_searched, so save and delete refuse until the next search.
void TFmBoHeom::clearScreen()
{
    m_vehicles->hidePicker();
    m_previous->hidePicker();
    m_renewPanel->hide();
    EdCarNo->clear();
    EdCarName->clear();
    clearContractFields(false);
    enterNewContract();
    DeGyeYakDate->setDateText(dateToText(QDate::currentDate()));
    m_searched = false;
    if (m_edits) m_edits->reset();
    if (m_notice) m_notice->hide();
    EdCarNo->setFocus();
}

// Example: the contract of 2024-03-05 is loaded and the user types 2025-03-05. m_addNo becomes 0
// and the ledger empties; refund and paid go to zero and the real premium to the total, so the
// next save adds a contract. enterNewContract clears m_loadedDate, so later edits return at the
// first check.
void TFmBoHeom::contractDateEdited()
{
    // Another contract date than the loaded contract's is another contract:
    // it starts with empty change and payment panels and its own ledger.
    if (m_addNo == 0 || !DeGyeYakDate->hasValidDate()) return;
    if (DeGyeYakDate->dateText().trimmed() == m_loadedDate) return;
    enterNewContract();
    EdHwanKeub->setValue(Money());
    EdRealCoin->setValue(EdToTalCoin->value());
    EdUseNabIb->setValue(Money());
}

// F5 reads again only after a search and with a vehicle number in the box.
void TFmBoHeom::refreshSearch()
{
    if (m_searched && !TrimText(EdCarNo->text()).isEmpty()) search();
}

bool TFmBoHeom::noticeShown() const
{
    return m_notice->shown();
}

void TFmBoHeom::tablesChanged(const QStringList &tables)
{
    // Only saves to the contract or ledger tables matter here.
    if (!m_searched || (!tables.contains(QStringLiteral("BOHEOM")) && !tables.contains(QStringLiteral("NABBUKEUM")))) return;
    const QString car = TrimText(EdCarNo->text());
    if (car.isEmpty() || !DeGyeYakDate->hasValidDate()) return;
    // The renewal panel and the earlier-contracts list are work in progress too.
    const bool busy = m_edits->edited() || m_renewPanel->isVisible() || m_previous->isVisible() || m_vehicles->isVisible();
    // The busy flag covers typed changes and every open panel or picker. When mayReadAgain
    // refuses, nothing is read.
    if (!mayReadAgain(busy, *m_notice)) return;
    // No contract in work (a new one, or the screen just emptied by a delete):
    // reading again would load another contract into what the user starts
    // typing. The notice tells; F5 reads.
    if (m_addNo == 0) {
        m_notice->show();
        return;
    }
    // The same ledger row stays current when it is still there.
    const int row = GridNabBu->currentRowIndex();
    const QString day = row >= 0 ? m_ledger->rows().text(row, QStringLiteral("YOUNGSUDATE")).trimmed() : QString();
    const QString kind = row >= 0 ? m_ledger->rows().text(row, QStringLiteral("GUBUN")).trimmed() : QString();
    // Passing true as quiet keeps runSearch from showing any message or moving the focus.
    if (!runSearch(car, DeGyeYakDate->dateText().trimmed(), true)) return;
    const int again = kind.isEmpty() ? -1 : ledgerRow(kind, day);
    if (again >= 0) GridNabBu->setCurrentRowIndex(again);
}

bool TFmBoHeom::search()
{
    m_vehicles->hidePicker();
    m_previous->hidePicker();
    const QString car = TrimText(EdCarNo->text());
    if (car.isEmpty()) {
        m_ctx.prompt.message(QStringLiteral("차량 번호가 누락이 되어 있습니다."));
        EdCarNo->setFocus();
        return false;
    }
    if (!DeGyeYakDate->hasValidDate()) {
        m_ctx.prompt.message(QStringLiteral("계약일을 바르게 입력하세요"));
        DeGyeYakDate->setFocus();
        return false;
    }
    // A successful check enables saving again, except for a read-only login.
    if (!m_ctx.login.readOnlyB()) m_save->setEnabled(true);
    return runSearch(car, DeGyeYakDate->dateText().trimmed());
}

// Opens on the vehicle's latest contract date. A failed read or a value that is not a date leaves
// the date box as it was, and the search still runs. The second argument is ignored.
void TFmBoHeom::openOn(const QString &carNo, const QString &)
{
    const QString car = carNo.trimmed();
    QString latest;
    try {
        latest = m_ctx.dm.AdoConnR
                     .query(QStringLiteral("Select Max(GyeYakDate) as MaxDate From BoHeom Where CarNo=%1").arg(QuotedText(car))
                            + m_ctx.login.ownRowsFilter())
                     .text(0, QStringLiteral("MAXDATE"))
                     .trimmed();
    } catch (const DbError &) {
    }
    EdCarNo->setText(car);
    EdCarName->clear();
    if (isDateText(latest)) DeGyeYakDate->setDateText(latest);
    if (!m_ctx.login.readOnlyB()) m_save->setEnabled(true);
    runSearch(car, DeGyeYakDate->dateText().trimmed());
}

// Returns false only when the reads failed; the screen then keeps what it showed.
bool TFmBoHeom::runSearch(const QString &car, const QString &date, bool quiet)
{
    DbConnection &db = m_ctx.dm.AdoConnR;
    const QString owner = m_ctx.login.ownRowsFilter();
    DbRows contract, ledger, name;
    bool fellBack = false;
    QString error;
    bool reconnected = false;
    // One reconnect and one more try at most: a statement that fails for
    // another reason than a lost connection does not run again and again.
    const bool ok = m_ctx.dm.withReconnect(
        [&] {
            // The lambda can run a second time after a reconnect, so the fallback flag starts
            // again each time.
            fellBack = false;
            contract = db.query(QStringLiteral("Select * From BoHeom Where CarNo=%1").arg(QuotedText(car)) + owner
                                + QStringLiteral(" and GyeYakDate=%1").arg(QuotedText(date)));
            // Example: 2024-06-01 is typed, but the vehicle has contracts only on 2023-03-05 and
            // 2024-03-05. The second query loads 2024-03-05, and the user is told so unless quiet
            // is set.
            if (contract.isEmpty()) {
                const DbRows latest = db.query(QStringLiteral("Select Max(GyeYakDate) as MaxDate From BoHeom Where CarNo=%1").arg(QuotedText(car)) + owner);
                const QString maxDate = latest.text(0, QStringLiteral("MAXDATE"));
                if (!latest.value(0, QStringLiteral("MAXDATE")).isNull() && !maxDate.isEmpty()) {
                    contract = db.query(QStringLiteral("Select * From BoHeom Where CarNo=%1").arg(QuotedText(car)) + owner
                                        + QStringLiteral(" and GyeYakDate=%1").arg(QuotedTextAsTyped(maxDate)));
                    fellBack = true;
                }
            }
            name = db.query(QStringLiteral("Select CarName From Car Where CarNo=%1").arg(QuotedText(car)));
            // The ledger is read only for a contract that was found, using the first row's ADDNO.
            ledger = contract.isEmpty() ? DbRows() : db.query(ledgerSql(int(contract.integer(0, QStringLiteral("ADDNO")))));
        },
        &error, &reconnected);
    if (!ok) {
        if (!quiet) m_ctx.prompt.message(QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고\n\n\"검색\"을 눌러 다시 자료를 불러오세요."));
        return false;
    }
    m_searched = true;
    if (fellBack && !quiet) m_ctx.prompt.message(QStringLiteral("해당 계약일의 자료가 없어서 최근 계약건을 불러옵니다."));
    if (TrimText(EdCarName->text()).isEmpty() && !name.isEmpty()) EdCarName->setText(name.text(0, QStringLiteral("CARNAME")));
    m_renewPanel->hide();
    if (contract.isEmpty()) {
        // No contract for this vehicle: a new contract on the typed date.
        clearContractFields(false);
        enterNewContract();
    } else {
        loadContract(contract);
        m_ledger->setRows(ledger);
        fillPanelsFromLedger();
        GridNabBu->setCurrentRowIndex(0);
        // The stamp comes from the same read that filled the boxes, so the next update or delete
        // checks against exactly what is shown.
        m_loadedContract.loaded(this, contractStamp(contract));
    }
    // What the screen shows is what the database has now.
    m_edits->reset();
    m_notice->hide();
    if (!quiet) EdInSuNo->setFocus();
    // When the read needed a reconnect, this screen becomes CARBOHEOM as the current screen and
    // every open screen is asked to refresh.
    if (reconnected) {
        m_ctx.dm.CurrentScreen = QStringLiteral("CARBOHEOM");
        if (m_ctx.refreshOpenScreens) m_ctx.refreshOpenScreens();
    }
    return true;
}

namespace {
// An empty 우편번호 is stored as "-", as this screen always stored it (its
// old 999-999 box gave its separator alone).
QString storedPostCode(const QString &typed)
{
    // Examples: an empty or blank entry is stored as "-"; " 12345 " is stored as "12345".
    const QString code = TrimText(typed);
    return code.isEmpty() ? QStringLiteral("-") : code;
}
} // namespace

void TFmBoHeom::save()
{
    m_vehicles->hidePicker();
    m_previous->hidePicker();
    // Only a failed connection probe stops the save here, before anything is checked or written.
    if (m_ctx.dm.checkConnection() == TDM::Probe::Failed) {
        m_ctx.prompt.message(QStringLiteral("서버와의 네트웍연결이 잠시 끊긴것 같습니다. 네트웍 연결을 확인해 보신 후\n\n\"검색\"을 클릭하여 다시 자료를 불러오세요."));
        return;
    }
    const QString car = requiredVehicleNumber(m_ctx.prompt, EdCarNo);
    if (car.isEmpty()) return;
    // Saving needs a prior search, so m_addNo and the stamp belong to the vehicle in the boxes.
    if (!m_searched) {
        m_ctx.prompt.message(QStringLiteral("작업영역을 설정하지 않았습니다. 차량번호, 계약일을 선택하여 등록(F2) 버튼을 눌러주세요."));
        return;
    }
    // The total is the box's: the stored one, or the sum once a premium was changed here.
    if (!checkInputs()) return;

    const QString date = DeGyeYakDate->dateText().trimmed();
    // The change row is optional: an invalid change date means no change entry. The payment row is
    // always written.
    const QString changeDate = DeChangeDate->hasValidDate() ? DeChangeDate->dateText().trimmed() : QString();
    const QString payDate = DeNabBuDate->dateText().trimmed();
    InsuranceSave work;
    work.car = car;
    work.contractDate = date;
    work.loadedAddNo = m_addNo;
    work.loaded = m_loadedContract.stamp();
    work.userNo = m_ctx.login.UserNo;
    // The columns of BoHeom; AddNo and UserNo are left to saveInsurance, which adds both only on
    // insert.
    work.contract = {
        {QStringLiteral("CarNo"), car},
        {QStringLiteral("GyeYakDate"), date},
        {QStringLiteral("InSuNo"), TrimText(EdInSuNo->text())},
        {QStringLiteral("InSuCompany"), TrimText(EdInSuCompany->text())},
        {QStringLiteral("InSuUser"), TrimText(EdInSuUser->text())},
        {QStringLiteral("InSuTel"), TrimText(EdInSuTel->text())},
        {QStringLiteral("GyeYakJa"), TrimText(EdGyeYakJa->text())},
        {QStringLiteral("GyeYakJaNo"), TrimText(EdGyeYakJaNo->text())},
        {QStringLiteral("PiBoHeomJa"), TrimText(EdPiBoHeomJa->text())},
        {QStringLiteral("PiBoHeomJaNo"), TrimText(EdPiBoHeomJaNo->text())},
        {QStringLiteral("UserAge"), ageBand()},
        {QStringLiteral("ZipCode"), storedPostCode(postCodeText(EdZipCode))},
        {QStringLiteral("JuSo"), TrimText(EdJuSo->text())},
        {QStringLiteral("GiGanDate1"), DeGiGanDate1->dateText().trimmed()},
        {QStringLiteral("GiGanTime1"), TrimText(EdGiGanTime1->text())},
        {QStringLiteral("GiGanDate2"), DeGiGanDate2->dateText().trimmed()},
        {QStringLiteral("GiGanTime2"), TrimText(EdGiGanTime2->text())},
        {QStringLiteral("BiGo2"), EdBiGo2->text()},
        {QStringLiteral("GaIbPercent"), QVariant::fromValue(EdGaIbPercent->value())},
        {QStringLiteral("DaeInPercent"), QVariant::fromValue(EdDaeInPercent->value())},
        {QStringLiteral("ImuiPercent"), QVariant::fromValue(EdImuiPercent->value())},
        {QStringLiteral("StandPercent"), QVariant::fromValue(EdStandPercent->value())}};
    // Each coverage gives two columns: its joined flag as 1 or 0 under its own name, and its
    // premium under that name plus "Coin". Example: column "X" gives "X" and "XCoin".
    for (const Coverage &c : std::as_const(m_coverages)) {
        work.contract.append({c.column, c.joined->isChecked() ? 1 : 0});
        work.contract.append({c.column + QStringLiteral("Coin"), QVariant::fromValue(c.premium->value())});
    }
    work.contract.append({QStringLiteral("YakKwan"), MemoYakKwan->toPlainText()});
    work.contract.append({QStringLiteral("ToTalCoin"), QVariant::fromValue(EdToTalCoin->value())});
    work.contract.append({QStringLiteral("SumNabIb"), QVariant::fromValue(EdSumNabIb->value())});
    work.contract.append({QStringLiteral("AddNabIb"), QVariant::fromValue(EdAddNabIb->value())});
    work.contract.append({QStringLiteral("BunNabDate"), DeBunNabDate->dateText()});
    // A change entry carries a null payWay, so updating an existing change row writes only its
    // amount and note.
    if (!changeDate.isEmpty())
        work.change = LedgerEntry{LedgerKind::change(), changeDate, EdChangeMoney->value(), QString(), TrimText(EdChangeBigo->text())};
    work.payment = LedgerEntry{LedgerKind::payment(), payDate, EdNabBuMoney->value(),
                               RbCard->isChecked() ? QStringLiteral("카드") : QStringLiteral("현금"), TrimText(EdNabBuBigo->text())};
    const InsuranceSaveOutcome outcome = saveInsurance(m_ctx.dm.AdoConnR, m_ctx.prompt, work);
    const WriteResult written = outcome.written;
    const bool added = outcome.added, otherContract = outcome.otherContract;
    const int saved = outcome.addNo;
    // Nothing was written; the search loads the contract already stored for this vehicle and date.
    if (otherContract) {
        m_ctx.prompt.message(QStringLiteral("동일한 일자의 계약건이 존재합니다. 자료를 불러옵니다."));
        search();
        return;
    }
    // Whether the commit took effect is unknown, so the screen keeps what was typed and reads
    // nothing.
    if (written == WriteResult::Uncertain) {
        m_ctx.prompt.message(saveUncertainMessage());
        return;
    }
    if (written == WriteResult::ConnectionLost) {
        m_ctx.prompt.message(QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 다시 저장해 주십시오."));
        search();
        return;
    }
    // showChanged reloads the loaded date quietly. When it returns true the typed values still
    // differ from what is stored, so they count as unsaved edits.
    if (written == WriteResult::RowChanged || written == WriteResult::RowGone) {
        // Changed elsewhere since it was loaded: the stored contract shows,
        // with what was typed where the other seat changed nothing.
        const QString loadedDate = m_loadedDate;
        if (m_loadedContract.showChanged(this, m_ctx.prompt, [&] { runSearch(car, loadedDate, true); })) m_edits->markEdited();
        return;
    }
    if (written != WriteResult::Written) {
        // Nothing was written; the screen keeps the contract in work and what was typed.
        m_ctx.prompt.message(QStringLiteral("등록이 안된 차량번호를 입력 하셨거나 기타 다른 이유로 저장할 수 없습니다.\n"
                                            "만약 등록이 안된 차량인 경우 먼저 차량 등록 메뉴에서 차량을 등록하세요."));
        return;
    }
    // From now on the screen works on the saved contract, so the next save is an update of this
    // number.
    m_addNo = saved;
    m_loadedDate = date;
    // A pending notice means a save elsewhere is waiting, so the whole contract is read again.
    // Otherwise only the ledger is read again.
    if (m_notice->shown()) runSearch(car, date, true); // a save elsewhere waited for this one
    else readLedger();
    m_edits->reset();
    // After a full reread runSearch has already taken a fresh stamp; otherwise the stamp left by
    // the save becomes the one the next save checks.
    if (!m_notice->shown()) m_loadedContract.saved(this, outcome.stamp);
    // The cursor goes to the payment row of the day just saved, or to row 0 when ledgerRow finds
    // none (-1).
    GridNabBu->setCurrentRowIndex(std::max(0, ledgerRow(LedgerKind::payment(), payDate)));
    m_ctx.prompt.message(added ? QStringLiteral("추가하였습니다.") : QStringLiteral("수정하였습니다."));
}

void TFmBoHeom::deleteContract()
{
    if (!m_searched) {
        m_ctx.prompt.message(kSearchFirst);
        return;
    }
    // The question comes before the m_addNo check, so a screen with no loaded contract asks first
    // and then reports nothing to delete.
    if (!m_ctx.prompt.question(QStringLiteral("지금 선택한 보험 자료를 삭제 하시겠습니까?"), QStringLiteral("질문"), Prompt::Button::No)) return;
    if (m_addNo == 0) {
        m_ctx.prompt.message(kNothingToDelete);
        return;
    }
    DbConnection &db = m_ctx.dm.AdoConnR;
    // Both deletes and the stamp check run in one transaction. A changed or missing contract
    // throws before anything is deleted, so the ledger never goes without its contract.
    const WriteResult written = writeInTransaction(db, [&] {
        // Only the contract as it was loaded: another seat's change stops the delete.
        m_loadedContract.stamp().verify(db);
        // Its ledger goes with it: no later contract may inherit its payments.
        db.execute(QStringLiteral("Delete From NabBuKeum Where AddNo=%1").arg(m_addNo));
        executeOnRow(db, QStringLiteral("Delete From BoHeom Where AddNo=%1").arg(m_addNo));
    });
    if (written == WriteResult::ConnectionLost) {
        m_ctx.prompt.message(QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 다시 삭제해 주십시오."));
        search();
        return;
    }
    if (written == WriteResult::RowChanged || written == WriteResult::RowGone) {
        // Nothing deleted: the screen shows what is stored now.
        m_ctx.prompt.message(written == WriteResult::RowChanged ? rowChangedReloadedMessage() : rowChangedElsewhereMessage());
        // The reread uses the loaded date, not whatever date is typed now.
        runSearch(TrimText(EdCarNo->text()), m_loadedDate, true);
        return;
    }
    if (written != WriteResult::Written) {
        m_ctx.prompt.message(kDeleteFailed);
        return;
    }
    // Keeps the vehicle after a delete. m_searched is set again, so the next save adds a new
    // contract without another search.
    const QString car = EdCarNo->text(), name = EdCarName->text();
    clearScreen();
    // The work area stays on the vehicle: the next save starts a new contract.
    EdCarNo->setText(car);
    EdCarName->setText(name);
    m_searched = true;
}

void TFmBoHeom::keyPressEvent(QKeyEvent *event)
{
    // Escape first closes an open renewal panel; only with the panel hidden does it reach
    // screenKey.
    if (event->key() == Qt::Key_Escape && m_renewPanel->isVisible()) {
        m_renewPanel->hide();
        return;
    }
    // screenKey gets search as its callback; any key it does not take goes to QWidget's own
    // handling.
    if (!screenKey(this, event, [this] { search(); })) QWidget::keyPressEvent(event);
}

} // namespace dovra
