/*
 * Runs the vehicle registration screen: vehicle inputs laid out from the vehicle register, an
 * inspection-period panel, and one vehicle list model shown through three grids that share a
 * selection. reload reads the whole Car table, and moving the current row loads that vehicle's
 * CarCheck periods. Choosing a row (rowChosen) copies it into the inputs and records a RowStamp of
 * what was loaded. Saves and deletes run through writeInTransaction, and each WriteResult gets its
 * own message and refresh. tablesChanged reads the list again when CAR or CARCHECK changed
 * elsewhere, unless mayReadAgain declines because of unsaved edits.
 */
#include "TFmCarAdd.h"
#include "data/RowStamp.h"
#include "VehicleRegister.h"
#include "ui/Widgets.h"

#include "alarms/AlarmRules.h"
#include "services/Settings.h"
#include "data/DbError.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "reports/ReportOutput.h"
#include "reports/SheetExport.h"
#include "reports/VehiclePrints.h"
#include "ui/CloseScreen.h"
#include "ui/DataGrid.h"
#include "ui/Inputs.h"
#include "ui/InputLimits.h"
#include "ui/KeyNav.h"
#include "ui/Messages.h"
#include "data/NumberFormat.h"
#include "ui/Prompt.h"
#include "ui/RowsModel.h"
#include "services/LoginState.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dovra {

namespace {

// The reload button's name in quotes, spliced into the messages that tell the user to read the
// list again after a network failure.
const QString kReload = QStringLiteral("\"재검색\"");
const QString kQuestion = QStringLiteral("질문");
// The whole Car table in car-number order. reload and every refresh after a write read it, so each
// non-empty list shown is in CarNo order.
const QString kCarList = QStringLiteral("Select * From Car  Order By CarNo");


// The vehicle list's columns (GridCar, GridJeWon, GridCar2), from the register.
QList<RowsModel::Column> carColumns()
{
    // One column per register field, in register order. makeGrid splits the result by position
    // (0-12, 13-19, 20-22), and exportSheet's fixed field list is indexed by the same positions,
    // so both depend on this order.
    QList<RowsModel::Column> out;
    for (const RegisterField &f : vehicleRegister()) {
        // Money fields are formatted with the "#,0" pattern and right-aligned; every other field
        // gets no formatter.
        if (f.money)
            out.append({f.column, f.title, [](const QVariant &v) { return formatValue(v, QStringLiteral("#,0")); },
                        Qt::AlignRight | Qt::AlignVCenter});
        else
            out.append({f.column, f.title, {}});
    }
    return out;
}

} // namespace

// Builds every widget first, then calls reload at the end; reload fills the list and, by making
// the first row current, its periods.
TFmCarAdd::TFmCarAdd(ScreenContext context, QWidget *parent)
    : QWidget(parent)
    , m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("TFmCarAdd"));
    setWindowTitle(QStringLiteral("차량등록"));

    // Vehicle inputs: four label/input pairs a line.
    auto *inputs = new QGridLayout;
    inputs->setHorizontalSpacing(6);
    inputs->setVerticalSpacing(4);
    QList<QWidget *> chain;
    int slot = 0;
    // slot counts label/input pairs, four to a grid row; the pair at slot s sits in row s/4, with
    // its label at column (s%4)*2. Example: slot 5 puts the label at (1,2) and the input at (1,3).
    // A wide input (span 2) covers 3 grid columns, including the next pair's label column, and
    // advances slot by 2.
    auto place = [&](const QString &label, QWidget *w, int span = 1) {
        QLabel *l = makeLabel(label, w);
        const int row = slot / 4, col = (slot % 4) * 2;
        inputs->addWidget(l, row, col);
        inputs->addWidget(w, row, col + 1, 1, span * 2 - 1);
        slot += span;
        // chain records inputs in placement order; it is the order later handed to m_nav.
        chain.append(w);
    };
    CeManageBi = new MoneyEdit;
    CeManageBi->setObjectName(QStringLiteral("CeManageBi"));
    for (const QString &column : vehicleCardOrder()) {
        const RegisterField &f = *registerField(vehicleRegister(), column);
        auto *e = new QLineEdit;
        e->setObjectName(f.input);
        m_fields.append({e, f.column, f.label, f.bytes});
        // At slot 3, the last pair of a line, a two-pair input would run past grid column 7. It
        // therefore moves to slot 4, the first pair of the next line, and the skipped pair stays
        // empty.
        if (f.wide && slot % 4 == 3) ++slot; // a wide input starts on a pair boundary
        place(f.label, e, f.wide ? 2 : 1);
        // The management fee is placed right after CHARDAENO, but it is a money input outside
        // m_fields. Loading, saving and stampColumns therefore handle MANAGEBI separately.
        if (f.column == QLatin1String("CHARDAENO")) place(registerField(vehicleRegister(), QStringLiteral("MANAGEBI"))->label, CeManageBi);
    }
    // EdCarNo is whichever input card order places first. saveVehicle takes the vehicle number
    // from it, and clearVehicle gives it the focus.
    EdCarNo = m_fields.first().edit;
    auto *sayongBox = new QWidget;
    sayongBox->setObjectName(QStringLiteral("RgCarSaYong"));
    auto *sayongLayout = new QHBoxLayout(sayongBox);
    sayongLayout->setContentsMargins(0, 0, 0, 0);
    RgCarSaYong = new QButtonGroup(this);
    // Button order matters: index 0 is the in-use choice, which selectVehicle picks for an empty
    // or matching CARSAYONG value. sayong() writes the checked button's text.
    for (const QString &t : {QStringLiteral("사용"), QStringLiteral("미사용")}) {
        auto *b = new QRadioButton(t);
        b->setObjectName(t == QStringLiteral("사용") ? QStringLiteral("RbSaYong") : QStringLiteral("RbMiSaYong"));
        RgCarSaYong->addButton(b);
        sayongLayout->addWidget(b);
    }
    sayongLayout->addStretch();
    RgCarSaYong->buttons().first()->setChecked(true);
    place(QStringLiteral("차량사용여부"), sayongBox);
    // place() appended the radio container to the chain; the chain gets the first radio button
    // instead, so navigation reaches a focusable control.
    chain.removeLast();
    chain.append(RgCarSaYong->buttons().first());

    // Inspection periods.
    m_checkGroup = new QGroupBox(QStringLiteral("검사 유효 기간"));
    m_checkGroup->setObjectName(QStringLiteral("GbCheck"));
    DeStartDay = new DateEdit;
    DeStartDay->setObjectName(QStringLiteral("DeStartDay"));
    DeEndDay = new DateEdit;
    DeEndDay->setObjectName(QStringLiteral("DeEndDay"));
    EdCheck = new QLineEdit;
    EdCheck->setObjectName(QStringLiteral("EdCheck"));
    auto *checkForm = new QGridLayout;
    checkForm->addWidget(makeLabel(QStringLiteral("시작일"), DeStartDay), 0, 0);
    checkForm->addWidget(DeStartDay, 0, 1);
    checkForm->addWidget(makeLabel(QStringLiteral("종료일"), DeEndDay), 0, 2);
    checkForm->addWidget(DeEndDay, 0, 3);
    auto *placeLabel = new QLabel(QStringLiteral("검사시행\n장     소"));
    placeLabel->setBuddy(EdCheck);
    checkForm->addWidget(placeLabel, 1, 0);
    checkForm->addWidget(EdCheck, 1, 1, 1, 3);
    auto *checkAdd = makeButton(QStringLiteral("BtnCheckAdd"), QStringLiteral("추가저장"));
    auto *checkModify = makeButton(QStringLiteral("BtnCheckModify"), QStringLiteral("수정저장"));
    auto *checkDelete = makeButton(QStringLiteral("BtnCheckDelete"), QStringLiteral("삭 제"));
    auto *checkClear = makeButton(QStringLiteral("BtnCheckClear"), QStringLiteral("화면지우기"));
    auto *checkReport = makeButton(QStringLiteral("BtnCheckReport"), QStringLiteral("검사현황"));
    // Add and modify share savePeriod; the flag chooses an UPDATE of the loaded period over an
    // INSERT.
    connect(checkAdd, &QPushButton::clicked, this, [this] { savePeriod(false); });
    connect(checkModify, &QPushButton::clicked, this, [this] { savePeriod(true); });
    connect(checkDelete, &QPushButton::clicked, this, &TFmCarAdd::deletePeriod);
    connect(checkClear, &QPushButton::clicked, this, &TFmCarAdd::clearPeriod);
    connect(checkReport, &QPushButton::clicked, this, &TFmCarAdd::printInspections);
    auto *checkButtons = new QHBoxLayout;
    for (QPushButton *b : {checkAdd, checkModify, checkDelete, checkClear, checkReport}) checkButtons->addWidget(b);
    QyCheck = new RowsModel(this);
    // The period list's columns. STARTDAY and ENDDAY, together with CARNO, are the key used by the
    // period stamps, updates and deletes.
    QyCheck->setColumns({{QStringLiteral("STARTDAY"), QStringLiteral("검사 시작일"), {}},
                         {QStringLiteral("ENDDAY"), QStringLiteral("검사 종료일"), {}},
                         {QStringLiteral("JANGSO"), QStringLiteral("검사 시행장소"), {}}});
    GridCheck = new DataGrid;
    GridCheck->setObjectName(QStringLiteral("GridCheck"));
    GridCheck->setModel(QyCheck);
    // Choosing a period row (rowChosen) is what copies it into the period inputs and makes it the
    // loaded period.
    connect(GridCheck, &DataGrid::rowChosen, this, &TFmCarAdd::selectPeriod);
    // The period list takes the height the vehicle inputs leave, no more:
    // the room below belongs to the vehicle list.
    GridCheck->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    GridCheck->setMinimumHeight(90);
    auto *checkLayout = new QVBoxLayout(m_checkGroup);
    checkLayout->addLayout(checkForm);
    checkLayout->addLayout(checkButtons);
    checkLayout->addWidget(GridCheck, 1);
    m_checkGroup->setMinimumWidth(380);
    // The inspection panel shows only when the car-management setting is on. The period list is
    // still loaded on row changes either way.
    m_checkGroup->setVisible(Settings::carManage(m_ctx.dm));

    // Buttons and the search box.
    auto *add = makeButton(QStringLiteral("BtnAdd"), QStringLiteral("추가저장(&S)"));
    auto *modify = makeButton(QStringLiteral("BtnModify"), QStringLiteral("수정저장(&A)"));
    auto *del = makeButton(QStringLiteral("BtnDelete"), QStringLiteral("삭 제(&D)"));
    auto *clear = makeButton(QStringLiteral("BtnClear"), QStringLiteral("화면지우기(&E)"));
    auto *reloadButton = makeButton(QStringLiteral("BtnReload"), QStringLiteral("재검색(&F2)"));
    auto *preview = makeButton(QStringLiteral("BtnPreview"), QStringLiteral("미리 보기(&V)"));
    auto *print = makeButton(QStringLiteral("BtnPrint"), QStringLiteral("인 쇄(&P)"));
    auto *excel = makeButton(QStringLiteral("BtnExcel"), QStringLiteral("엑셀 변환"));
    auto *closeButton = makeButton(QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));
    connect(add, &QPushButton::clicked, this, [this] { saveVehicle(false); });
    connect(modify, &QPushButton::clicked, this, [this] { saveVehicle(true); });
    connect(del, &QPushButton::clicked, this, &TFmCarAdd::deleteVehicle);
    connect(clear, &QPushButton::clicked, this, &TFmCarAdd::clearVehicle);
    connect(reloadButton, &QPushButton::clicked, this, &TFmCarAdd::reload);
    connect(preview, &QPushButton::clicked, this, [this] { printRegister(true); });
    connect(print, &QPushButton::clicked, this, [this] { printRegister(false); });
    connect(excel, &QPushButton::clicked, this, &TFmCarAdd::exportSheet);
    connect(closeButton, &QPushButton::clicked, this, [this] { closeScreen(this); });
    // A read-only login keeps search, reload, reports and export, but loses the buttons that write
    // vehicles or periods.
    if (m_ctx.login.readOnlyB())
        for (QPushButton *b : {add, modify, del, clear, checkAdd, checkModify, checkDelete, checkClear}) b->setEnabled(false);

    CarNoBox = new QLineEdit;
    CarNoBox->setObjectName(QStringLiteral("CarNoBox"));
    CarNoBox->setPlaceholderText(QStringLiteral("차량번호로 검색하세요"));
    CarNoBox->setClearButtonEnabled(true);
    connect(CarNoBox, &QLineEdit::returnPressed, this, &TFmCarAdd::search);
    auto *findButton = makeButton(QStringLiteral("BtnFind"), QStringLiteral("찾기"));
    connect(findButton, &QPushButton::clicked, this, &TFmCarAdd::search);
    // The ids matter: search reads checkedId() 1 as the BOSS column and anything else as CARNO.
    rgFind = new QButtonGroup(this);
    auto *byCar = new QRadioButton(QStringLiteral("차량번호"));
    byCar->setObjectName(QStringLiteral("RbFindCarNo"));
    auto *byBoss = new QRadioButton(QStringLiteral("대표자명"));
    byBoss->setObjectName(QStringLiteral("RbFindBoss"));
    rgFind->addButton(byCar, 0);
    rgFind->addButton(byBoss, 1);
    byCar->setChecked(true);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {add, modify, del, clear, reloadButton, preview, print, excel}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("선택 : 더블클릭, 엔터키")));
    searchRow->addStretch();
    searchRow->addWidget(byCar);
    searchRow->addWidget(byBoss);
    searchRow->addWidget(CarNoBox);
    searchRow->addWidget(findButton);
    CarNoBox->setMinimumWidth(200);

    // The list: one model, three grids sharing its current row.
    QyCar = new RowsModel(this);
    QyCar->setColumns(carColumns());
    // Each grid shows the same model with every column outside [first, last] hidden. Any grid's
    // rowChosen loads that vehicle into the inputs.
    auto makeGrid = [this](const QString &name, int first, int last) {
        auto *g = new DataGrid;
        g->setObjectName(name);
        g->setModel(QyCar);
        for (int c = 0; c < QyCar->columnCount(); ++c) g->setColumnHidden(c, c < first || c > last);
        connect(g, &DataGrid::rowChosen, this, &TFmCarAdd::selectVehicle);
        return g;
    };
    GridCar = makeGrid(QStringLiteral("GridCar"), 0, 12);
    GridJeWon = makeGrid(QStringLiteral("GridJeWon"), 13, 19);
    GridCar2 = makeGrid(QStringLiteral("GridCar2"), 20, 22);
    // The other two grids take GridCar's selection model, so all three share one current row. The
    // row-change handler below therefore hears a move made in any of them.
    GridJeWon->setSelectionModel(GridCar->selectionModel());
    GridCar2->setSelectionModel(GridCar->selectionModel());
    GridCar->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    connect(GridCar->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                // A move within the same row, to another column, does not read the periods again.
                if (current.row() == previous.row()) return;
                // A failed probe empties the period list and asks the user to reload, instead of
                // leaving the previous vehicle's periods on screen.
                if (!probe()) {
                    QyCheck->setRows(DbRows());
                    m_ctx.prompt.message(QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다.\n\n상단 우편의 ") + kReload
                                         + QStringLiteral("을 눌러 다시 자료를 불러오세요."));
                    return;
                }
                // The period inputs belong to the vehicle they were loaded for.
                clearPeriodInputs();
                loadPeriods();
            });
    // The spec tab holds GridJeWon and GridCar2 side by side at 3:2; reload returns to this first
    // tab.
    m_pages = new QTabWidget;
    auto *jewon = new QWidget;
    auto *jewonLayout = new QHBoxLayout(jewon);
    jewonLayout->setContentsMargins(0, 0, 0, 0);
    jewonLayout->addWidget(GridJeWon, 3);
    jewonLayout->addWidget(GridCar2, 2);
    m_pages->addTab(jewon, QStringLiteral("제원"));

    auto *top = new QHBoxLayout;
    top->addLayout(inputs, 1);
    top->addWidget(m_checkGroup);
    // The splitter gives the main list three parts of the height and the tab one part.
    auto *split = new QSplitter(Qt::Vertical);
    split->addWidget(GridCar);
    split->addWidget(m_pages);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addLayout(searchRow);
    layout->addWidget(split, 1);
    resize(1280, 660);

    // There are two separate navigation chains: one for the vehicle inputs ending at the first
    // in-use radio button, and one for the three period inputs.
    m_nav = new KeyNav(this);
    m_nav->setChain(chain);
    auto *checkNav = new KeyNav(this);
    checkNav->setChain({DeStartDay, DeEndDay, EdCheck});

    // m_edits and m_notice are created before reload, because reload resets and hides them only
    // when they exist.
    m_edits = new EditWatch(this);
    m_notice = std::make_unique<ChangedNotice>(this);
    reload();
}

// Runs a small query on the reader connection and reports only whether it threw DbError. Printing,
// export and the row-change handler call it first to notice a dropped connection.
bool TFmCarAdd::probe()
{
    try {
        m_ctx.dm.AdoConnR.query(QStringLiteral("select comname from comuser"));
        return true;
    } catch (const DbError &) {
        return false;
    }
}

// On failure, empties both models, marks the list closed and returns false, so search,
// deleteVehicle and exportSheet refuse to work until a reload succeeds.
bool TFmCarAdd::reload()
{
    QString error;
    bool reconnected = false;
    DbRows rows;
    // withReconnect runs the query and reports through reconnected whether the connection was
    // renewed on the way.
    const bool ok = m_ctx.dm.withReconnect(
        [&] { rows = m_ctx.dm.AdoConnR.query(kCarList); }, &error, &reconnected);
    if (!ok) {
        m_listOpen = false;
        QyCar->setRows(DbRows());
        QyCheck->setRows(DbRows());
        m_ctx.prompt.message(QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고\n\n") + kReload
                             + QStringLiteral("을 눌러 다시 자료를 불러오세요."));
        // Remembers the failure so that the next successful reload also refreshes the other open
        // screens, even if that reload needs no reconnect.
        m_reconnected = true;
        return false;
    }
    QyCar->setRows(rows);
    m_listOpen = true;
    if (m_notice) m_notice->hide(); // the list is as the database has it now
    if (m_edits) m_edits->reset();
    // Making the first row current loads its periods through the row-change handler. The vehicle
    // inputs are not filled; they are cleared below.
    showFirstOrEmpty(QString());
    // After a reconnect, whether now or on an earlier failed reload, the other open screens are
    // told to refresh, with CurrentScreen naming this one.
    if (reconnected || m_reconnected) {
        m_reconnected = false;
        m_ctx.dm.CurrentScreen = QStringLiteral("CARADD");
        if (m_ctx.refreshOpenScreens) m_ctx.refreshOpenScreens();
    }
    m_pages->setCurrentIndex(0);
    // The inputs and load records are cleared last. After a reload no vehicle counts as loaded, so
    // a modify must first choose a row.
    CarNoBox->clear();
    m_loadedCarNo.clear();
    m_loadedCar.clear();
    for (const Field &f : std::as_const(m_fields)) f.edit->clear();
    CeManageBi->setValue(Money());
    RgCarSaYong->buttons().first()->setChecked(true);
    return true;
}

// Falls back to row 0 when no grid row is current but the list has rows, and gives -1 only for an
// empty list. Callers such as deleteVehicle therefore act on the first vehicle when nothing is
// selected.
int TFmCarAdd::currentRow() const
{
    const int r = GridCar->currentRowIndex();
    return r >= 0 ? r : (QyCar->rowCount() > 0 ? 0 : -1);
}

QString TFmCarAdd::currentCarNo() const
{
    const int r = currentRow();
    return r >= 0 ? QyCar->text(r, QStringLiteral("CARNO")) : QString();
}

// Loads the current vehicle's periods, latest end day first, and makes the first one current
// without filling the period inputs. With no vehicle, or on any query error, the list is left
// empty and no message is shown.
void TFmCarAdd::loadPeriods()
{
    const QString car = currentCarNo();
    if (car.isEmpty()) {
        QyCheck->setRows(DbRows());
        return;
    }
    try {
        QyCheck->setRows(m_ctx.dm.AdoConnR.query(QStringLiteral("Select * From CarCheck Where CARNO=? \nOrder by EndDay DESC"), {car}));
        GridCheck->setCurrentRowIndex(0);
    } catch (const DbError &) {
        QyCheck->setRows(DbRows());
    }
}

bool TFmCarAdd::noticeShown() const
{
    return m_notice && m_notice->shown();
}

// Reacts only to CAR or CARCHECK notices, and only while the list is open. mayReadAgain gets
// whether the inputs were edited and decides, with the notice, whether to read now. If it reads,
// the vehicle is found again by number after reload and loaded back into the inputs, since reload
// clears them.
void TFmCarAdd::tablesChanged(const QStringList &tables)
{
    if (!m_listOpen || (!tables.contains(QStringLiteral("CAR")) && !tables.contains(QStringLiteral("CARCHECK")))) return;
    if (!mayReadAgain(m_edits->edited(), *m_notice)) return;
    // The number is taken before reload, because reload moves the current row to the first
    // vehicle.
    const int row = GridCar->currentRowIndex();
    const QString car = row >= 0 ? QyCar->text(row, QStringLiteral("CARNO")) : QString();
    if (!reload()) return;
    const int again = car.isEmpty() ? -1 : QyCar->find(QStringLiteral("CARNO"), car);
    if (again >= 0) {
        GridCar->setCurrentRowIndex(again);
        selectVehicle(again);
    }
}

void TFmCarAdd::showFirstOrEmpty(const QString &carNo)
{
    // After the list was read again there is no current row: moving to one
    // loads its periods (the row-change handler); without a row to move to,
    // the periods are loaded (or emptied) here.
    const int r = carNo.isEmpty() ? 0 : QyCar->find(QStringLiteral("CARNO"), carNo);
    GridCar->setCurrentRowIndex(r);
    // A carNo missing from the list gives -1, so no row becomes current and this branch loads or
    // empties the periods.
    if (!GridCar->currentIndex().isValid()) loadPeriods();
}

// Opens the screen on one vehicle: reads the list first if it is not open, then selects the
// trimmed number and loads it. A failed reload or a number not in the list leaves the screen as it
// was.
void TFmCarAdd::openOn(const QString &carNo, const QString &)
{
    if (!m_listOpen && !reload()) return;
    const int r = QyCar->find(QStringLiteral("CARNO"), carNo.trimmed());
    if (r < 0) return;
    GridCar->setCurrentRowIndex(r);
    selectVehicle(r);
}

// Moves the current row to the first vehicle, in list order, whose CARNO or BOSS text contains the
// typed text, ignoring case. For example, "12" searched by CARNO stops at the first number
// containing 12. Only the selection moves, so periods load but the inputs stay as they are; no
// match does nothing.
void TFmCarAdd::search()
{
    const QString wanted = CarNoBox->text().trimmed();
    if (!m_listOpen) {
        m_ctx.prompt.message(kReload + QStringLiteral("을 클릭하여 네트웍 연결이 정상인지 확인하세요"));
        return;
    }
    if (wanted.isEmpty()) return;
    const QString field = rgFind->checkedId() == 1 ? QStringLiteral("BOSS") : QStringLiteral("CARNO");
    for (int r = 0; r < QyCar->rowCount(); ++r) {
        const QString value = QyCar->text(r, field);
        if (value == wanted || value.contains(wanted, Qt::CaseInsensitive)) {
            GridCar->setCurrentRowIndex(r);
            return;
        }
    }
}

// Copies a list row into the inputs and resets the edit watch, so the inputs start unedited;
// out-of-range rows are ignored. m_loadedCarNo becomes the key that a modify will update.
void TFmCarAdd::selectVehicle(int row)
{
    if (row < 0 || row >= QyCar->rowCount()) return;
    GridCar->setCurrentRowIndex(row);
    m_loadedCarNo = QyCar->text(row, QStringLiteral("CARNO"));
    if (m_edits) m_edits->reset();
    for (const Field &f : std::as_const(m_fields)) f.edit->setText(QyCar->text(row, f.column));
    CeManageBi->setValue(valueMoney(QyCar->value(row, QStringLiteral("MANAGEBI"))));
    const QString sy = QyCar->text(row, QStringLiteral("CARSAYONG")).trimmed();
    RgCarSaYong->buttons()[sy.isEmpty() || sy == QStringLiteral("사용") ? 0 : 1]->setChecked(true);
    // The stamp records the row over stampColumns as the inputs received it; the next update of
    // this vehicle is run against it.
    m_loadedCar.loaded(this, RowStamp(QStringLiteral("CAR"), {QStringLiteral("CARNO")}, QyCar->rows(), row, stampColumns()));
}

// Exactly the columns saveVehicle assigns, so a stamp covers the same values a save writes; USERNO
// is not included.
QStringList TFmCarAdd::stampColumns() const
{
    QStringList columns;
    for (const Field &f : std::as_const(m_fields)) columns << f.column;
    return columns << QStringLiteral("MANAGEBI") << QStringLiteral("CARSAYONG");
}

QString TFmCarAdd::sayong() const
{
    // With no checked button, the in-use text is returned.
    return RgCarSaYong->checkedButton() ? RgCarSaYong->checkedButton()->text() : QStringLiteral("사용");
}

void TFmCarAdd::clearVehicle()
{
    CarNoBox->clear();
    m_loadedCarNo.clear();
    m_loadedCar.clear();
    for (const Field &f : std::as_const(m_fields)) f.edit->clear();
    CeManageBi->setValue(Money());
    RgCarSaYong->buttons().first()->setChecked(true);
    EdCarNo->setFocus();
}

// Validates the car number, each register field and the fee, then inserts a vehicle (modify false)
// or updates the loaded one (modify true) in one transaction. Each WriteResult ends in its own
// message. Only on success does the list come back with the saved vehicle current and its new
// stamp recorded.
void TFmCarAdd::saveVehicle(bool modify)
{
    const QString carNo = requiredVehicleNumber(m_ctx.prompt, EdCarNo);
    if (carNo.isEmpty()) return;
    for (const Field &f : std::as_const(m_fields))
        if (!checkRegisterInput(m_ctx.prompt, f.edit, *registerField(vehicleRegister(), f.column))) return;
    if (!checkAmounts(m_ctx.prompt, {CeManageBi})) return;
    QString original;
    if (modify) {
        // A modify needs a list with rows and a vehicle chosen into the inputs; a cleared or
        // freshly reloaded screen has neither.
        if (QyCar->rowCount() == 0) {
            m_ctx.prompt.message(QStringLiteral("등록된 자료가 없어서 자료를 수정 할 수 없습니다."));
            return;
        }
        if (m_loadedCarNo.isEmpty()) {
            m_ctx.prompt.message(chooseRowFirstMessage());
            return;
        }
        original = m_loadedCarNo;
        // Changing the number asks first, defaulting to No; original keeps the old key for the
        // WHERE clause.
        if (carNo != original.trimmed()
            && !m_ctx.prompt.question(QStringLiteral("차량번호가 수정됩니다. 차량번호외 다른 항목 수정은\n\n"
                                                     "해당자료를 더블클릭한후에 이용하세요.\n\n수정하시겠습니까?"),
                                      kQuestion, Prompt::Button::No))
            return;
    }
    QStringList columns, values, assigned;
    for (const Field &f : std::as_const(m_fields)) {
        columns << f.column;
        values << QuotedText(f.edit->text());
    }
    columns << QStringLiteral("MANAGEBI") << QStringLiteral("CARSAYONG");
    values << AmountText(CeManageBi->value()) << QuotedText(sayong());
    // Pairs column i with value i. The values are already quoted or formatted: MANAGEBI gets its
    // amount text and CARSAYONG the quoted in-use choice.
    for (int i = 0; i < columns.size(); ++i) assigned << columns[i] + QLatin1Char('=') + values[i];
    // What an insert writes, as stored: a lost commit is recognised by all of it.
    QVariantList stored;
    // The order follows columns and then USERNO, which is the column list passed alongside it
    // below.
    for (const Field &f : std::as_const(m_fields)) stored << TrimText(f.edit->text());
    stored << QVariant::fromValue(CeManageBi->value()) << sayong() << TrimText(m_ctx.login.UserNo);
    DbConnection &db = m_ctx.dm.AdoConnR;
    RowStamp next;
    const WriteResult written = writeInTransaction(
        db,
        [&] {
            if (modify) {
                // The update runs through executeOnRow with the stamp taken when the vehicle was
                // loaded. The RowChanged and RowGone branches below handle the cases where the
                // stored row no longer matches it.
                executeOnRow(db, m_loadedCar.stamp(),
                             QStringLiteral("UPDATE CAR SET %1 WHERE CARNO=%2").arg(assigned.join(QStringLiteral(", ")), QuotedText(original)));
                // The stamp is read again under the new number, because the update may have
                // changed the key.
                next = m_loadedCar.stamp().reread(db, {carNo});
            } else {
                db.execute(QStringLiteral("INSERT INTO CAR (%1, USERNO) VALUES (%2, %3)")
                               .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), QuotedText(m_ctx.login.UserNo)));
                // After an insert, the stamp is taken from the freshly read row, the first of the
                // result.
                next = RowStamp(QStringLiteral("CAR"), {QStringLiteral("CARNO")},
                                db.query(QStringLiteral("Select * From Car Where CarNo=?"), {carNo}), 0, stampColumns());
            }
        },
        nullptr,
        // A new vehicle whose commit answer was lost is there when a row holds
        // every value the insert wrote (another seat's vehicle of the same
        // number differs in the rest, or the insert would have been refused).
        [&] { return !modify && storedAsWritten(db, QStringLiteral("CAR"), columns + QStringList{QStringLiteral("USERNO")}, stored); });
    // Another seat changed the loaded vehicle. showChanged is given a refresh that rereads the
    // list and returns to the old number, or clears the inputs if that number is gone. When
    // showChanged returns true, the inputs are marked edited, and tablesChanged passes that state
    // on to mayReadAgain.
    if (written == WriteResult::RowChanged) {
        if (m_loadedCar.showChanged(this, m_ctx.prompt, [&] {
                try {
                    // A failed read keeps the previous rows.
                    QyCar->setRows(db.query(kCarList));
                } catch (const DbError &) {
                }
                const int r = QyCar->find(QStringLiteral("CARNO"), original.trimmed());
                if (r >= 0) {
                    GridCar->setCurrentRowIndex(r);
                    selectVehicle(r);
                } else {
                    showFirstOrEmpty(QString());
                    clearVehicle();
                }
            })
            && m_edits)
            m_edits->markEdited();
        return;
    }
    // No refresh follows an uncertain result; only the message is shown.
    if (written == WriteResult::Uncertain) {
        m_ctx.prompt.message(saveUncertainMessage());
        return;
    }
    // A lost connection triggers a reread of the list, which on success also clears the inputs.
    if (written == WriteResult::ConnectionLost) {
        m_ctx.prompt.message(QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 다시 추가 혹은 수정해 주십시오."));
        reload();
        return;
    }
    // The inputs are kept so that the user can correct them and try again.
    if (written == WriteResult::Failed) {
        m_ctx.prompt.message(QStringLiteral("중복된 차량번호를 입력하였거나 저장중 오류가 발생하였습니다."));
        return;
    }
    if (written == WriteResult::RowGone) {
        m_ctx.prompt.message(rowChangedElsewhereMessage());
        reload();
        return;
    }
    // Reopen the list and go to the saved vehicle; the inputs keep their values.
    QStringList keep;
    // The typed values are saved before the list is read again and put back afterwards, together
    // with the fee and the in-use choice.
    for (const Field &f : std::as_const(m_fields)) keep << f.edit->text();
    const Money fee = CeManageBi->value();
    const QString sy = sayong();
    try {
        QyCar->setRows(db.query(kCarList));
        m_listOpen = true;
    } catch (const DbError &) {
    }
    showFirstOrEmpty(carNo);
    // After a number change this is the new number, so the next modify targets the row just
    // written.
    m_loadedCarNo = carNo;
    for (int i = 0; i < m_fields.size(); ++i) m_fields[i].edit->setText(keep[i]);
    CeManageBi->setValue(fee);
    // The in-use choice is restored by matching the button text.
    for (QAbstractButton *b : RgCarSaYong->buttons()) b->setChecked(b->text() == sy);
    // The saved stamp replaces the loaded one, so a further modify is checked against the row as
    // just written.
    m_loadedCar.saved(this, next);
}

// Deletes the current list row (the first row if none is current) after a confirmation whose
// wording depends on the car-management setting, then moves to a neighbouring vehicle.
void TFmCarAdd::deleteVehicle()
{
    if (!m_listOpen) {
        m_ctx.prompt.message(QStringLiteral("자료를 먼저 검색하세요."));
        return;
    }
    const QString question = Settings::carManage(m_ctx.dm)
                                 ? QStringLiteral("지금 차량을 삭제하면 이 차량과 관련된 이미 저장된 임대 및 차량관리 자료가 삭제됩니다.\n\n"
                                                  "정말로 지금 차량을 삭제하시겠습니까?")
                                 : QStringLiteral("지금 차량을 삭제하시겠습니까?");
    if (!m_ctx.prompt.question(question, kQuestion, Prompt::Button::No)) return;
    if (QyCar->rowCount() == 0) {
        m_ctx.prompt.message(QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    const int row = currentRow();
    const QString car = QyCar->text(row, QStringLiteral("CARNO"));
    // The neighbour to show afterwards: the next row, else the previous row, else none. Example:
    // deleting row 4 of 5 picks row 3's number; deleting the only row leaves none, and the inputs
    // are cleared.
    const QString next = row + 1 < QyCar->rowCount() ? QyCar->text(row + 1, QStringLiteral("CARNO"))
                                                     : (row > 0 ? QyCar->text(row - 1, QStringLiteral("CARNO")) : QString());
    DbConnection &db = m_ctx.dm.AdoConnR;
    // The stamp comes from the list row as shown, not from the inputs, so the delete is judged
    // against what the list displays.
    const RowStamp shown(QStringLiteral("CAR"), {QStringLiteral("CARNO")}, QyCar->rows(), row, stampColumns());
    const WriteResult written = writeInTransaction(db, [&] {
        executeOnRow(db, shown, QStringLiteral("DELETE FROM CAR WHERE CARNO=%1").arg(QuotedText(car)));
    });
    if (written == WriteResult::RowChanged || written == WriteResult::RowGone) {
        // Nothing deleted: the list shows the vehicle as it is stored now.
        m_ctx.prompt.message(written == WriteResult::RowChanged ? rowChangedReloadedMessage() : rowChangedElsewhereMessage());
        try {
            QyCar->setRows(db.query(kCarList));
        } catch (const DbError &) {
        }
        const int r = QyCar->find(QStringLiteral("CARNO"), car);
        // If the vehicle is still there, it becomes current and is loaded into the inputs; if it
        // vanished, the first row is shown.
        showFirstOrEmpty(r >= 0 ? car : QString());
        if (r >= 0) selectVehicle(r);
        return;
    }
    if (written == WriteResult::ConnectionLost) {
        m_ctx.prompt.message(QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 다시 삭제해 주십시오."));
        reload();
        return;
    }
    if (written == WriteResult::Failed) {
        m_ctx.prompt.message(QStringLiteral("자료를 삭제시 오류가 발생하였습니다."));
        return;
    }
    // On success the list is read again, and the neighbour becomes current and is loaded; with no
    // neighbour, the inputs are cleared.
    try {
        QyCar->setRows(db.query(kCarList));
    } catch (const DbError &) {
    }
    showFirstOrEmpty(next);
    if (!next.isEmpty()) selectVehicle(currentRow());
    else clearVehicle();
}

// Copies a period row into the period inputs. It also records which vehicle and which start and
// end days the inputs came from, with a stamp keyed on those three columns.
void TFmCarAdd::selectPeriod(int row)
{
    if (row < 0 || row >= QyCheck->rowCount()) return;
    GridCheck->setCurrentRowIndex(row);
    m_loadedPeriod = {currentCarNo(), QyCheck->text(row, QStringLiteral("STARTDAY")), QyCheck->text(row, QStringLiteral("ENDDAY"))};
    DeStartDay->setDateText(QyCheck->text(row, QStringLiteral("STARTDAY")));
    DeEndDay->setDateText(QyCheck->text(row, QStringLiteral("ENDDAY")));
    EdCheck->setText(QyCheck->text(row, QStringLiteral("JANGSO")));
    m_loadedCheck.loaded(this, RowStamp(QStringLiteral("CARCHECK"), {QStringLiteral("CARNO"), QStringLiteral("STARTDAY"), QStringLiteral("ENDDAY")},
                                        QyCheck->rows(), row));
}

// Forgets the loaded period, so a modify needs a row chosen again; clearPeriod also puts the focus
// on the start date.
void TFmCarAdd::clearPeriodInputs()
{
    m_loadedPeriod = {};
    m_loadedCheck.clear();
    DeStartDay->clearDate();
    DeEndDay->clearDate();
    EdCheck->clear();
}

void TFmCarAdd::clearPeriod()
{
    clearPeriodInputs();
    DeStartDay->setFocus();
}

// Validates the dates, their order and the place length, and refuses a start or end day the
// vehicle already has in another period. It then inserts or updates inside one write that also
// calls reaimAlarms for the vehicle's inspection alarms. The period inputs keep their values after
// a save.
void TFmCarAdd::savePeriod(bool modify)
{
    // An open but empty vehicle list has no vehicle to attach a period to.
    if (m_listOpen && QyCar->rowCount() == 0) {
        m_ctx.prompt.message(QStringLiteral("먼저 한개이상의 차량내역을 먼저 등록하세요"));
        return;
    }
    for (DateEdit *d : {DeStartDay, DeEndDay}) {
        if (!d->hasValidDate()) {
            m_ctx.prompt.message(QStringLiteral("검사 기간 날짜를 바르게 입력하세요"));
            d->setFocus();
            return;
        }
    }
    const QString start = DeStartDay->dateText().trimmed();
    const QString end = DeEndDay->dateText().trimmed();
    // The day texts are compared as text, not as dates.
    if (end < start) {
        m_ctx.prompt.message(QStringLiteral("검사 시작일이 검사 종료일 보다 날짜가 큽니다."));
        return;
    }
    // The trimmed place text is checked against a 50-byte limit.
    if (!checkBytes(m_ctx.prompt, EdCheck, TrimText(EdCheck->text()), QStringLiteral("검사시행장소"), 50)) return;
    const QString car = currentCarNo();
    if (modify && QyCheck->rowCount() == 0) {
        m_ctx.prompt.message(QStringLiteral("등록된 자료가 없어서 자료를 수정 할 수 없습니다."));
        return;
    }
    // A modify writes the period loaded into the inputs, and only for its own vehicle.
    if (modify && (m_loadedPeriod.start.isEmpty() || m_loadedPeriod.carNo != car)) {
        m_ctx.prompt.message(chooseRowFirstMessage());
        return;
    }
    const QString oldStart = modify ? m_loadedPeriod.start : QString();
    const QString oldEnd = modify ? m_loadedPeriod.end : QString();
    DbConnection &db = m_ctx.dm.AdoConnR;
    try {
        // Duplicate checks for this vehicle: no other period may share the start day, nor the end
        // day. A modify excludes rows with the loaded period's old day, so keeping the same start
        // day does not count as a duplicate.
        const QString others = modify ? QStringLiteral(" and StartDay<>%1").arg(QuotedText(oldStart)) : QString();
        if (!db.query(QStringLiteral("select StartDay from CarCheck where CarNo=%1 and StartDay=%2").arg(QuotedText(car), QuotedText(start)) + others)
                 .isEmpty()) {
            m_ctx.prompt.message(QStringLiteral("동일한 검사시작일이 존재합니다."));
            return;
        }
        const QString othersEnd = modify ? QStringLiteral(" and EndDay<>%1").arg(QuotedText(oldEnd)) : QString();
        if (!db.query(QStringLiteral("select EndDay from CarCheck where CarNo=%1 and EndDay=%2").arg(QuotedText(car), QuotedText(end)) + othersEnd)
                 .isEmpty()) {
            m_ctx.prompt.message(QStringLiteral("동일한 검사종료일이 존재합니다."));
            return;
        }
    } catch (const DbError &) {
        m_ctx.prompt.message(QStringLiteral("자료를 저장 중 오류가 발생하였습니다."));
        return;
    }
    RowStamp next;
    const WriteResult written = writeInTransaction(db, [&] {
        if (modify)
            executeOnRow(db, m_loadedCheck.stamp(), QStringLiteral("UPDATE CarCheck SET CarNo=%1, StartDay=%2, EndDay=%3, JangSo=%4 WHERE CarNo=%1 and StartDay=%5 and EndDay=%6")
                           .arg(QuotedText(car), QuotedText(start), QuotedText(end), QuotedText(EdCheck->text()),
                                QuotedText(oldStart), QuotedText(oldEnd)));
        else
            db.execute(QStringLiteral("INSERT INTO CarCheck (SEQNO, CarNo, StartDay, EndDay, JangSo, USERNO) VALUES (7, %1, %2, %3, %4, %5)")
                           .arg(QuotedText(car), QuotedText(start), QuotedText(end), QuotedText(EdCheck->text()),
                                QuotedText(m_ctx.login.UserNo)));
        // The new stamp is read inside the same write, by the period's new key.
        next = RowStamp(QStringLiteral("CARCHECK"), {QStringLiteral("CARNO"), QStringLiteral("STARTDAY"), QStringLiteral("ENDDAY")},
                        db.query(QStringLiteral("Select * From CarCheck Where CarNo=? and StartDay=? and EndDay=?"), {car, start, end}), 0);
        reaimAlarms(db, m_ctx.prompt, car, AlarmKind::Inspection);
    });
    // The loaded period was changed elsewhere. The refresh reloads the periods and returns to the
    // row with the old start day, or clears the inputs if there is none.
    if (written == WriteResult::RowChanged) {
        const QString loadedStart = oldStart;
        if (m_loadedCheck.showChanged(this, m_ctx.prompt, [&] {
                loadPeriods();
                const int r = QyCheck->find(QStringLiteral("STARTDAY"), loadedStart);
                if (r >= 0) selectPeriod(r);
                else clearPeriodInputs();
            })
            && m_edits)
            m_edits->markEdited();
        return;
    }
    if (written == WriteResult::ConnectionLost) {
        m_ctx.prompt.message(QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. \n\n네트웍을 확인하시고 ") + kReload
                             + QStringLiteral("을 눌러 재접속후 다시 시도하세요."));
        return;
    }
    if (written == WriteResult::Failed) {
        m_ctx.prompt.message(QStringLiteral("자료를 저장 중 오류가 발생하였습니다."));
        return;
    }
    // The loaded period no longer exists, so the inputs are cleared and the list is read again.
    if (written == WriteResult::RowGone) {
        m_ctx.prompt.message(rowChangedElsewhereMessage());
        clearPeriodInputs();
        loadPeriods();
        return;
    }
    // Success rereads the periods and makes the saved one current by start day. The inputs keep
    // their values and become the loaded period, with the new stamp for a further modify.
    loadPeriods();
    const int r = QyCheck->find(QStringLiteral("STARTDAY"), start);
    if (r >= 0) GridCheck->setCurrentRowIndex(r);
    m_loadedPeriod = {car, start, end};
    m_loadedCheck.saved(this, next);
}

// Deletes the current period row (the first if none is current). It is keyed by car number plus
// the row's start and end days taken from the list, not from the inputs.
void TFmCarAdd::deletePeriod()
{
    if (!confirmDelete(m_ctx.prompt, m_listOpen, QyCheck->rowCount())) return;
    const int row = GridCheck->currentRowIndex() >= 0 ? GridCheck->currentRowIndex() : 0;
    DbConnection &db = m_ctx.dm.AdoConnR;
    const RowStamp shown(QStringLiteral("CARCHECK"), {QStringLiteral("CARNO"), QStringLiteral("STARTDAY"), QStringLiteral("ENDDAY")},
                         QyCheck->rows(), row);
    const WriteResult written = writeInTransaction(db, [&] {
        executeOnRow(db, shown, QStringLiteral("DELETE FROM CarCheck WHERE CarNo=%1 and StartDay=%2 and EndDay=%3")
                       .arg(QuotedText(currentCarNo()), QuotedText(QyCheck->text(row, QStringLiteral("STARTDAY"))),
                            QuotedText(QyCheck->text(row, QStringLiteral("ENDDAY")))));
    });
    if (written == WriteResult::ConnectionLost) {
        m_ctx.prompt.message(QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. \n\n네트웍을 확인하시고 ") + kReload
                             + QStringLiteral("을 눌러 재접속후 다시 시도하세요."));
        return;
    }
    if (written == WriteResult::Failed) {
        m_ctx.prompt.message(QStringLiteral("자료를 삭제시 오류가 발생하였습니다."));
        return;
    }
    if (written == WriteResult::RowChanged || written == WriteResult::RowGone) {
        m_ctx.prompt.message(written == WriteResult::RowChanged ? rowChangedReloadedMessage() : rowChangedElsewhereMessage());
        loadPeriods();
        clearPeriodInputs();
        return;
    }
    loadPeriods();
    // Reselects the same position, clamped to the last row. Example: deleting row 2 of 3 leaves
    // two rows and selects row 1; deleting the only row clears the inputs.
    if (QyCheck->rowCount() > 0) selectPeriod(std::min(row, QyCheck->rowCount() - 1));
    else clearPeriod();
}

// Checks the connection, then hands runReport the list state, GridCar and a builder over the whole
// list; preview chooses between preview and direct print.
void TFmCarAdd::printRegister(bool preview)
{
    if (!probe()) {
        m_ctx.prompt.message(QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다.\n\n상단 우편의 ") + kReload
                             + QStringLiteral("을 눌러 재접속 하신후 다시 시도하세요."));
        return;
    }
    PrintRequest request;
    request.listOpen = m_listOpen;
    request.rowCount = QyCar->rowCount();
    request.grid = GridCar;
    request.preview = preview;
    request.build = [this] { return buildGridReport(TFmPrCarAdd(), QyCar->rows()); };
    runReport(m_ctx.dm, m_ctx.prompt, m_ctx.reports, request);
}

void TFmCarAdd::printInspections()
{
    DbRows rows;
    if (!probe()) {
        m_ctx.prompt.message(QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다.\n\n상단 우편의 ") + kReload
                             + QStringLiteral("을 눌러 재접속 하신후 다시 시도하세요."));
        return;
    }
    try {
        // The join against each vehicle's latest EndDay keeps only the period or periods ending on
        // that day, ordered by it. JangSo is selected twice, as Name and as Tel, for the report's
        // columns.
        rows = m_ctx.dm.AdoConnR.query(QStringLiteral(
            "Select CarNo, StartDay, EndDay, JangSo as Name, JangSo as Tel From CarCheck A, "
            "(Select CarNo as MCarNo, Max(EndDay) as MaxEndDay from CarCheck GROUP BY CarNO) as B "
            "where A.CarNO=B.MCarNo and A.EndDay=B.MaxEndDay order by EndDay,CarNo"));
    } catch (const DbError &e) {
        // The database error text is shown as it is, and nothing is printed.
        m_ctx.prompt.message(e.message());
        return;
    }
    PrintRequest request;
    request.rowCount = rows.size();
    request.emptyMessage = QStringLiteral("출력할 자료가 없습니다.");
    request.build = [&rows] { return buildGridReport(TFmPrGumsaCheck(), rows); };
    runReport(m_ctx.dm, m_ctx.prompt, m_ctx.reports, request);
}

// Exports the list to a sheet and returns the path from the exporter, or an empty string when a
// check fails before export.
QString TFmCarAdd::exportSheet()
{
    if (!probe()) {
        m_ctx.prompt.message(QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다.\n\n상단 우편의 ") + kReload
                             + QStringLiteral("을 눌러 재접속 하신후 다시 시도하세요."));
        return QString();
    }
    if (!m_listOpen) {
        m_ctx.prompt.message(QStringLiteral("자료를 먼저 검색하세요."));
        return QString();
    }
    if (QyCar->rowCount() == 0) {
        m_ctx.prompt.message(QStringLiteral("등록된 자료가 없습니다."));
        return QString();
    }
    // The columns of GridCar, then GridCar2, then GridJeWon.
    QList<int> order;
    for (int c = 0; c <= 12; ++c) order << c;
    for (int c = 20; c <= 22; ++c) order << c;
    for (int c = 13; c <= 19; ++c) order << c;
    SheetSection s;
    s.title = QStringLiteral("차량 등록 현황");
    s.titleColumn = 6;
    s.cutTitles = true;
    for (int c : order) {
        const QString title = QyCar->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // Only model column 14, which is MANAGEBI in the field list below, is exported with a
        // number format.
        const bool money = c == 14;
        s.columns.append({title, money, money ? QStringLiteral("#,0.###") : QString()});
    }
    const DbRows &rows = QyCar->rows();
    // Model column c is field all[c], so fields[k] names the k-th exported column; for example,
    // order[13] is 20, which gives USEJUSO1.
    const QStringList fields = [&] {
        QStringList f;
        const QStringList all = {"CARNO", "WORKSPOT", "SANGHO", "BOSS", "BIZNO", "UPTE", "JONGMOK", "TEL", "JUMINNO", "CARNAME",
                                 "LOAD", "TON", "CARYEAR", "CHARDAENO", "MANAGEBI", "CNOTIFY", "CARJU", "HOMETAX", "NAPSEND",
                                 "CARSAYONG", "USEJUSO1", "USEJUSO2", "ETC"};
        for (int c : order) f << all[c];
        return f;
    }();
    s.rowCount = rows.size();
    // rows refers to the model's own rows, which are read while the exporter runs.
    s.cell = [&rows, fields](int r, int c) { return rows.value(r, fields[c]); };
    // The current row is remembered and set again after the export, so the user's place in the
    // list is kept.
    const int remembered = GridCar->currentRowIndex();
    SheetExporter exporter(m_ctx.prompt, this);
    if (m_ctx.openFile) exporter.openFile = m_ctx.openFile;
    const QString path = exporter.run({QStringLiteral("차량 등록 현황"), {s}}, QStringLiteral("차량 등록 현황"));
    GridCar->setCurrentRowIndex(remembered);
    return path;
}

// Screen keys go to screenKey with reload as its refresh action; keys it does not handle reach the
// base widget.
void TFmCarAdd::keyPressEvent(QKeyEvent *event)
{
    if (!screenKey(this, event, [this] { reload(); })) QWidget::keyPressEvent(event);
}

} // namespace dovra
