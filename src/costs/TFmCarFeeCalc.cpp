/*
 * The statistics dialog for the repair, fuel and expense logs. A shared period and vehicle choice
 * sits over three tabs. The first tab turns one of the outputs in kOutputs into a band report, a
 * print or a sheet. Choosing an output runs outputChanged, which resets the filters that apply to
 * that output's kind. Preview, print and export first probe the connection, then build the report
 * or sheet. buildList reads the rows with the period, vehicle and filter conditions. The other
 * tabs' buttons are wired to the per-vehicle cost and utilisation methods, the charts and their
 * exports.
 */
#include "TFmCarFeeCalc.h"

#include "CostPickers.h"
#include "services/VehicleLookup.h"
#include "CostChart.h"
#include "CostOutputs.h"
#include "Statistics.h"
#include "VehicleCosts.h"
#include "data/NumberFormat.h"
#include "ui/DataGrid.h"
#include "ui/RowsModel.h"
#include "data/DbError.h"
#include "data/DbRows.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "reports/ReportOutput.h"
#include "reports/SheetExport.h"
#include "services/LoginState.h"
#include "ui/Inputs.h"
#include "ui/KeyNav.h"
#include "ui/Prompt.h"
#include "ui/Widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace dovra {

namespace {

// The screen's short names for the kinds of CostKind, in its order.
enum Kind { Repairs = int(CostKind::Repairs), Fuel = int(CostKind::Fuel), Expenses = int(CostKind::Expenses) };

// One entry of the output list. kind picks the table, date column and report forms. byVehicle
// orders and groups the rows by vehicle number instead of by date.
struct Output {
    const char *caption;
    Kind kind;
    bool byVehicle;
};
// An entry's index is its radio button id and the item number callers pass in. buildReport and
// buildSheet rely on 0, 2 and 4 being the by-date output of each kind.
const Output kOutputs[] = {
    {"차량 정비 현황(입고일)", Repairs, false},       {"차량 정비 현황(차량번호)", Repairs, true},
    {"차량 연료 사용 현황(연료보충일)", Fuel, false}, {"차량 연료 사용 현황(차량번호)", Fuel, true},
    {"기타 경비 사용 현황(사용일)", Expenses, false}, {"기타 경비 사용 현황(차량번호)", Expenses, true},
    {"통합(정비+연료+기타경비) 현황", Repairs, false},
};
// Both the last index and the loop bound: the button loop runs to it inclusively.
constexpr int kCombined = 6;

// A per-vehicle table's list columns from its description (amounts right-aligned, empty when not computed).
QList<RowsModel::Column> listColumns(const QList<VehicleCostColumn> &columns)
{
    QList<RowsModel::Column> out;
    for (const VehicleCostColumn &c : columns) {
        if (c.format.isEmpty()) {
            out.append({c.field, c.title, {}});
            continue;
        }
        out.append({c.field, c.title, [format = c.format](const QVariant &v) { return v.isNull() ? QString() : formatValue(v, format); },
                    Qt::AlignRight | Qt::AlignVCenter});
    }
    return out;
}

// Anything but Repairs or Fuel maps to CarFee.
QString tableOf(Kind k) { return k == Repairs ? QStringLiteral("CarFix") : k == Fuel ? QStringLiteral("CarOil") : QStringLiteral("CarFee"); }
// Repairs are dated by their IBGODAY column, fuel and expenses by WORKDAY; the reports and sheets
// group by this column.
QString dateColumnOf(Kind k) { return k == Repairs ? QStringLiteral("IBGODAY") : QStringLiteral("WORKDAY"); }
} // namespace

// The item is clamped to 0..kCombined in the last step, so any number opens on a valid output.
TFmCarFeeCalc::TFmCarFeeCalc(ScreenContext context, int item, QWidget *parent)
    : F12Dialog(parent)
    , m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("TFmCarFeeCalc"));
    setWindowTitle(QStringLiteral("차량 통계"));
    setModal(true);

    // Outputs.
    auto *outputs = new QGroupBox(QStringLiteral("출력물 선택"));
    outputs->setObjectName(QStringLiteral("RgOutput"));
    auto *outputLayout = new QVBoxLayout(outputs);
    // The ids are indexes into kOutputs, which output() and outputChanged depend on.
    RgOutput = new QButtonGroup(this);
    for (int i = 0; i <= kCombined; ++i) {
        auto *b = new QRadioButton(QString::fromUtf8(kOutputs[i].caption));
        b->setObjectName(QStringLiteral("RbOutput%1").arg(i));
        RgOutput->addButton(b, i);
        outputLayout->addWidget(b);
    }
    cbCarNo = new QCheckBox(QStringLiteral("차량번호순"));
    cbCarNo->setObjectName(QStringLiteral("cbCarNo"));
    outputLayout->addWidget(cbCarNo);
    // idClicked fires only on user clicks; setOutput checks a button in code and so calls
    // outputChanged itself.
    connect(RgOutput, &QButtonGroup::idClicked, this, [this] { outputChanged(); });

    // Period.
    DeGiGan1 = new DateEdit;
    DeGiGan1->setObjectName(QStringLiteral("DeGiGan1"));
    DeGiGan1->setAccessibleName(QStringLiteral("시작일"));
    DeGiGan2 = new DateEdit;
    DeGiGan2->setObjectName(QStringLiteral("DeGiGan2"));
    DeGiGan2->setAccessibleName(QStringLiteral("종료일"));
    auto *periodBox = new QGroupBox(QStringLiteral("검색기간"));
    auto *periodLayout = new QGridLayout(periodBox);
    periodLayout->addWidget(DeGiGan1, 0, 0);
    periodLayout->addWidget(new QLabel(QStringLiteral("∼")), 0, 1);
    periodLayout->addWidget(DeGiGan2, 0, 2);
    auto *dateKinds = new QLabel(QStringLiteral("정비 : 입고일,  연료 : 보충일,  기타경비 : 사용일"));
    periodLayout->addWidget(dateKinds, 1, 0, 1, 3);
    // The ids are quickPeriod's choices: 0 today, 1 this month, 2 last month, 3 this year.
    RgDate = new QButtonGroup(this);
    auto *quick = new QHBoxLayout;
    const char *quickNames[] = {"오늘", "금월", "전월", "금년"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QRadioButton(QString::fromUtf8(quickNames[i]));
        b->setObjectName(QStringLiteral("RbDate%1").arg(i));
        RgDate->addButton(b, i);
        quick->addWidget(b);
    }
    periodLayout->addLayout(quick, 2, 0, 1, 3);
    connect(RgDate, &QButtonGroup::idClicked, this, &TFmCarFeeCalc::setQuickPeriod);

    // Vehicles.
    RgCar = new QButtonGroup(this);
    auto *all = new QRadioButton(QStringLiteral("전체 차량"));
    all->setObjectName(QStringLiteral("RbAllCars"));
    auto *one = new QRadioButton(QStringLiteral("한대 차량"));
    one->setObjectName(QStringLiteral("RbOneCar"));
    RgCar->addButton(all, 0);
    RgCar->addButton(one, 1);
    all->setChecked(true);
    EdCarNo = new QLineEdit;
    EdCarNo->setObjectName(QStringLiteral("EdCarNo"));
    EdCarName = new QLineEdit;
    EdCarName->setObjectName(QStringLiteral("EdCarName"));
    m_vehicleBox = new QGroupBox;
    auto *vehicleLayout = new QGridLayout(m_vehicleBox);
    vehicleLayout->addWidget(makeLabel(QStringLiteral("차량번호"), EdCarNo), 0, 0);
    vehicleLayout->addWidget(EdCarNo, 0, 1);
    vehicleLayout->addWidget(makeLabel(QStringLiteral("차      명"), EdCarName), 1, 0);
    vehicleLayout->addWidget(EdCarName, 1, 1);
    m_vehicleBox->hide();
    // Any switch, even back to the same choice, hides the vehicle picker and clears both boxes, so
    // a number from before can never filter silently.
    connect(RgCar, &QButtonGroup::idClicked, this, [this](int id) {
        m_vehicles->hidePicker();
        EdCarNo->clear();
        EdCarName->clear();
        m_vehicleBox->setVisible(id == 1);
        if (id == 1) EdCarNo->setFocus();
    });
    auto *carBox = new QGroupBox(QStringLiteral("차량 선택"));
    auto *carLayout = new QVBoxLayout(carBox);
    auto *carChoice = new QHBoxLayout;
    carChoice->addWidget(all);
    carChoice->addWidget(one);
    carChoice->addStretch();
    carLayout->addLayout(carChoice);
    carLayout->addWidget(m_vehicleBox);

    // Filters.
    CheckBox1 = new QCheckBox;
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    EdCarUser = new QLineEdit;
    EdCarUser->setObjectName(QStringLiteral("EdCarUser"));
    CheckBox2 = new QCheckBox(QStringLiteral("수리업체"));
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    EdCarFixCom = new QLineEdit;
    EdCarFixCom->setObjectName(QStringLiteral("EdCarFixCom"));
    auto *filters = new QGroupBox(QStringLiteral("조건"));
    auto *filterLayout = new QGridLayout(filters);
    filterLayout->addWidget(CheckBox1, 0, 0);
    filterLayout->addWidget(EdCarUser, 0, 1);
    filterLayout->addWidget(CheckBox2, 1, 0);
    filterLayout->addWidget(EdCarFixCom, 1, 1);
    // Each checkbox enables its text box and focuses it. Unchecking clears the text and hides all
    // four name pickers, since more than one can be open on EdCarUser.
    for (auto [box, edit] : {std::pair{CheckBox1, EdCarUser}, std::pair{CheckBox2, EdCarFixCom}}) {
        connect(box, &QCheckBox::toggled, this, [this, edit](bool on) {
            edit->setEnabled(on);
            if (on) {
                edit->setFocus();
            } else {
                edit->clear();
                for (PickList *p : {static_cast<PickList *>(m_repairTexts), static_cast<PickList *>(m_shops),
                                    static_cast<PickList *>(m_stations), static_cast<PickList *>(m_items)})
                    p->hidePicker();
            }
        });
    }

    // Buttons.
    btnPreview = makeButton(QStringLiteral("btnPreview"), QStringLiteral("검색하기(&V)"));
    auto *print = makeButton(QStringLiteral("BtnPrint"), QStringLiteral("인 쇄(&P)"));
    auto *excel = makeButton(QStringLiteral("BtnExcel"), QStringLiteral("엑셀 변환"));
    auto *close = makeButton(QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));
    // The same preview method serves both buttons; true sends the report to the printer.
    connect(btnPreview, &QPushButton::clicked, this, [this] { preview(false); });
    connect(print, &QPushButton::clicked, this, [this] { preview(true); });
    connect(excel, &QPushButton::clicked, this, &TFmCarFeeCalc::exportSheet);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnPreview, print, excel}) buttons->addWidget(b);
    buttons->addStretch();

    // Page 1: the outputs of the period.
    auto *outputPage = new QWidget;
    auto *outputRight = new QVBoxLayout;
    outputRight->addWidget(filters);
    outputRight->addStretch();
    auto *outputTop = new QHBoxLayout;
    outputTop->addWidget(outputs);
    outputTop->addLayout(outputRight, 1);
    auto *outputLayout2 = new QVBoxLayout(outputPage);
    outputLayout2->addLayout(outputTop, 1);
    outputLayout2->addLayout(buttons);

    // Page 2: costs and income per vehicle.
    auto *costPage = new QWidget;
    // The cost tab's grid columns come from vehicleCostColumns.
    m_costModel = new RowsModel(this);
    m_costModel->setColumns(listColumns(vehicleCostColumns()));
    m_costGrid = new DataGrid;
    m_costGrid->setObjectName(QStringLiteral("GridVehicleCost"));
    m_costGrid->setModel(m_costModel);
    auto *calc = makeButton(QStringLiteral("BtnCostCalc"), QStringLiteral("계산하기(&C)"));
    auto *costPreview = makeButton(QStringLiteral("BtnCostPreview"), QStringLiteral("미리 보기"));
    auto *costExcel = makeButton(QStringLiteral("BtnCostExcel"), QStringLiteral("엑셀 변환"));
    auto *chart = makeButton(QStringLiteral("BtnChart"), QStringLiteral("월별 비용 차트"));
    connect(calc, &QPushButton::clicked, this, &TFmCarFeeCalc::calculateCosts);
    connect(costPreview, &QPushButton::clicked, this, &TFmCarFeeCalc::previewCosts);
    connect(costExcel, &QPushButton::clicked, this, &TFmCarFeeCalc::exportCosts);
    connect(chart, &QPushButton::clicked, this, &TFmCarFeeCalc::showChart);
    auto *costButtons = new QHBoxLayout;
    for (QPushButton *b : {calc, costPreview, costExcel, chart}) costButtons->addWidget(b);
    costButtons->addStretch();
    auto *costLayout = new QVBoxLayout(costPage);
    costLayout->addWidget(new QLabel(QStringLiteral("기간 동안 차량별 운행거리, 연비, 비용, km당 비용, 임대 수입(계약 금액을 기간 안의 일수로 나눈 몫)과 손익")));
    costLayout->addWidget(m_costGrid, 1);
    costLayout->addLayout(costButtons);

    // Page 3: utilisation per vehicle.
    auto *usePage = new QWidget;
    // The utilisation tab gets its columns the same way, from utilisationColumns.
    m_useModel = new RowsModel(this);
    m_useModel->setColumns(listColumns(utilisationColumns()));
    auto *useGrid = new DataGrid;
    useGrid->setObjectName(QStringLiteral("GridUtilisation"));
    useGrid->setModel(m_useModel);
    auto *useCalc = makeButton(QStringLiteral("BtnUseCalc"), QStringLiteral("계산하기"));
    auto *usePreview = makeButton(QStringLiteral("BtnUsePreview"), QStringLiteral("미리 보기"));
    auto *useExcel = makeButton(QStringLiteral("BtnUseExcel"), QStringLiteral("엑셀 변환"));
    connect(useCalc, &QPushButton::clicked, this, &TFmCarFeeCalc::calculateUtilisation);
    connect(usePreview, &QPushButton::clicked, this, &TFmCarFeeCalc::previewUtilisation);
    connect(useExcel, &QPushButton::clicked, this, &TFmCarFeeCalc::exportUtilisation);
    auto *useChart = makeButton(QStringLiteral("BtnUseChart"), QStringLiteral("월별 가동률 차트"));
    connect(useChart, &QPushButton::clicked, this, &TFmCarFeeCalc::showUtilisationChart);
    auto *useButtons = new QHBoxLayout;
    for (QPushButton *b : {useCalc, usePreview, useExcel, useChart}) useButtons->addWidget(b);
    useButtons->addStretch();
    auto *useLayout = new QVBoxLayout(usePage);
    useLayout->addWidget(new QLabel(QStringLiteral("기간 동안 차량별 임대일수(계약이 겹친 날은 하루로), 가동률(임대일수 ÷ 기간 일수), "
                                                   "임대 수입(기간 안의 일수 몫)과 일평균 수입. 가동률 높은 순, 마지막 줄은 전체")));
    useLayout->addWidget(useGrid, 1);
    useLayout->addLayout(useButtons);

    auto *tabs = m_tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("StatisticsPages"));
    tabs->addTab(outputPage, QStringLiteral("출력물"));
    tabs->addTab(costPage, QStringLiteral("차량별 손익"));
    tabs->addTab(usePage, QStringLiteral("차량별 가동률"));

    auto *shared = new QHBoxLayout;
    shared->addWidget(periodBox, 1);
    shared->addWidget(carBox, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(shared);
    layout->addWidget(tabs, 1);
    layout->addLayout(bottom);
    // Wide enough for every column of the cost page; a small screen keeps it within itself.
    resizeWithinScreen(this, QSize(1340, 680));

    // The chart is shown as a modal dialog by default; the function can be replaced.
    runChart = [](CostChart &c) { c.exec(); };
    m_notice = std::make_unique<ChangedNotice>(this);

    // Pick lists.
    m_vehicles = new VehicleLookup(this, m_ctx);
    // A chosen vehicle fills number and name. Focus goes to the first filter only when that box is
    // visible and checked, otherwise to the search button.
    connect(m_vehicles, &PickList::chosen, this, [this](int row) {
        EdCarNo->setText(m_vehicles->rows().text(row, QStringLiteral("CARNO")));
        EdCarName->setText(m_vehicles->rows().text(row, QStringLiteral("CARNAME")));
        if (CheckBox1->isVisible() && CheckBox1->isChecked()) EdCarUser->setFocus();
        else btnPreview->setFocus();
    });
    // Each name picker shows one column, and the chosen row's field is written into its target
    // box.
    auto picker = [this](const QString &name, const QString &title, const QString &sql, QLineEdit *target, const QString &field) {
        auto *p = new NamePicker(this, m_ctx, name, {{field, title, 220}}, sql);
        connect(p, &PickList::chosen, this, [this, p, target, field](int row) {
            target->setText(p->rows().text(row, field));
            btnPreview->setFocus();
        });
        return p;
    };
    // Three of the four pickers fill EdCarUser; the Enter handler below chooses among them by the
    // output's kind.
    m_repairTexts = picker(QStringLiteral("GridRepairText"), QStringLiteral("수리내용"),
                           QStringLiteral("select DOCUMENT from CarRepair where DOCUMENT Like %1 Order by DOCUMENT"), EdCarUser, QStringLiteral("DOCUMENT"));
    m_shops = picker(QStringLiteral("GridFixCom"), QStringLiteral("수리업체"),
                     QStringLiteral("select DOCUMENT from CarFixCom where DOCUMENT Like %1 Order by DOCUMENT"), EdCarFixCom, QStringLiteral("DOCUMENT"));
    m_stations = picker(QStringLiteral("GridOilCom"), QStringLiteral("주유소명"),
                        QStringLiteral("select DOCUMENT from CarOilCom where DOCUMENT Like %1 Order by DOCUMENT"), EdCarUser, QStringLiteral("DOCUMENT"));
    m_items = picker(QStringLiteral("GridFeeList"), QStringLiteral("경비항목"),
                     QStringLiteral("select FeeList from CarFeeList where FeeList Like %1 Order by FeeList"), EdCarUser, QStringLiteral("FEELIST"));
    auto *nav = new KeyNav(this);
    nav->setChain({EdCarNo, EdCarName});
    // Enter in either vehicle box opens the vehicle lookup anchored on that box.
    nav->onEnter(EdCarNo, [this] { m_vehicles->open(EdCarNo, true, false); return true; });
    nav->onEnter(EdCarName, [this] { m_vehicles->open(EdCarName, false, false); return true; });
    auto *filterNav = new KeyNav(this);
    filterNav->setChain({EdCarUser, EdCarFixCom});
    filterNav->onEnter(EdCarUser, [this] {
        // For the combined output the kind is Repairs, but EdCarUser is hidden then, so this path
        // is not reached from it.
        const Kind kind = kOutputs[output()].kind;
        NamePicker *p = kind == Repairs ? m_repairTexts : kind == Fuel ? m_stations : m_items;
        // When the picker does not open, Enter just moves focus on to the search button.
        if (!p->open(EdCarUser)) btnPreview->setFocus();
        return true;
    });
    filterNav->onEnter(EdCarFixCom, [this] {
        if (!m_shops->open(EdCarFixCom)) btnPreview->setFocus();
        return true;
    });

    // The dialog opens on today's period. setOutput then runs outputChanged, which also sets the
    // filter boxes' first state.
    RgDate->button(0)->setChecked(true);
    setQuickPeriod(0);
    setOutput(std::clamp(item, 0, kCombined));
}

void TFmCarFeeCalc::showEvent(QShowEvent *event)
{
    F12Dialog::showEvent(event);
    // The dialog is centred only on its first show, so a later show keeps where the user moved it.
    if (m_centred) return;
    m_centred = true;
    centreOnScreen(this);
}

int TFmCarFeeCalc::output() const
{
    // checkedId is -1 while no button is checked; that reads as output 0.
    return std::max(0, RgOutput->checkedId());
}

void TFmCarFeeCalc::setOutput(int item)
{
    // An id with no button checks nothing. The filters are still reset for whatever output() then
    // returns.
    if (QAbstractButton *b = RgOutput->button(item)) b->setChecked(true);
    outputChanged();
}

void TFmCarFeeCalc::outputChanged()
{
    const int item = output();
    // Every picker, the vehicle lookup included, is hidden before the filters change under it.
    for (PickList *p : {static_cast<PickList *>(m_repairTexts), static_cast<PickList *>(m_shops), static_cast<PickList *>(m_stations),
                        static_cast<PickList *>(m_items), static_cast<PickList *>(m_vehicles)})
        p->hidePicker();
    const Kind kind = kOutputs[item].kind;
    // The first filter's label follows the output's kind.
    CheckBox1->setText(kind == Repairs ? QStringLiteral("수리내용") : kind == Fuel ? QStringLiteral("주유소명") : QStringLiteral("기타경비"));
    const bool combined = item == kCombined;
    // The combined output takes no filters, so the first filter is hidden for it.
    for (QWidget *w : {static_cast<QWidget *>(CheckBox1), static_cast<QWidget *>(EdCarUser)}) w->setVisible(!combined);
    // The repair-shop filter exists only for the two repair outputs, items 0 and 1.
    for (QWidget *w : {static_cast<QWidget *>(CheckBox2), static_cast<QWidget *>(EdCarFixCom)}) w->setVisible(item <= 1);
    // Both filters start unchecked, empty and disabled; checking a box re-enables its text box.
    for (QCheckBox *c : {CheckBox1, CheckBox2}) c->setChecked(false);
    for (QLineEdit *e : {EdCarUser, EdCarFixCom}) {
        e->clear();
        e->setEnabled(false);
    }
    // The vehicle-order checkbox is used only by the combined output; the others carry their order
    // in kOutputs.
    cbCarNo->setEnabled(combined);
    if (!combined) cbCarNo->setChecked(false);
}

void TFmCarFeeCalc::setQuickPeriod(int choice)
{
    if (QAbstractButton *b = RgDate->button(choice)) b->setChecked(true);
    // The period follows today, so a dialog left open keeps the day it was given.
    const auto [from, to] = quickPeriod(choice, today);
    setPeriod(from, to);
}

void TFmCarFeeCalc::setPeriod(const QString &from, const QString &to)
{
    DeGiGan1->setDateText(from);
    DeGiGan2->setDateText(to);
}

void TFmCarFeeCalc::setOneVehicle(const QString &carNo)
{
    // Checking the button in code does not emit idClicked, so the box is shown here and the number
    // is not cleared afterwards.
    RgCar->button(1)->setChecked(true);
    m_vehicleBox->setVisible(true);
    EdCarNo->setText(carNo);
}

QString TFmCarFeeCalc::periodLabel() const
{
    return DeGiGan1->dateText().trimmed() + QStringLiteral(" ~ ") + DeGiGan2->dateText().trimmed();
}

QString TFmCarFeeCalc::vehicleLabel() const
{
    return RgCar->checkedId() == 1 ? QStringLiteral("차량 : ") + TrimText(EdCarNo->text()) : QStringLiteral("차량 : 전체");
}

// Both dates real, and a vehicle number when one vehicle is chosen; false after telling the user.
bool TFmCarFeeCalc::periodAndVehicleOk()
{
    // The start date is checked before the end date, and focus goes to the first one that is not a
    // real date.
    for (DateEdit *d : {DeGiGan1, DeGiGan2}) {
        if (!d->hasValidDate()) {
            m_ctx.prompt.message(QStringLiteral("날짜를 바르게 입력하세요"));
            d->setFocus();
            return false;
        }
    }
    // A one-vehicle choice with a blank number is refused, not treated as all vehicles.
    if (RgCar->checkedId() == 1 && TrimText(EdCarNo->text()).isEmpty()) {
        m_ctx.prompt.message(QStringLiteral("차량번호를 입력하세요"));
        EdCarNo->setFocus();
        return false;
    }
    return true;
}

// Null when the checks or the query failed (the user was told there) or when the list is empty. An
// empty list gets its own message here.
std::optional<DbRows> TFmCarFeeCalc::listWithRows(int item)
{
    std::optional<DbRows> list = buildList(item);
    if (list && list->isEmpty()) {
        m_ctx.prompt.message(QStringLiteral("등록된 자료가 없습니다."));
        return std::nullopt;
    }
    return list;
}

// The checks and filters can be switched off, so the combined output can read the by-date list of
// each kind without the filters.
std::optional<DbRows> TFmCarFeeCalc::buildList(int item, bool withChecks, bool withFilters)
{
    const Kind kind = kOutputs[item].kind;
    if (withChecks && !periodAndVehicleOk()) return std::nullopt;
    if (withFilters) {
        const QString what = kind == Repairs ? QStringLiteral("수리내용") : kind == Fuel ? QStringLiteral("주유소명") : QStringLiteral("기타경비");
        // A checked filter with an empty box is refused, with a message naming that kind's filter.
        if (CheckBox1->isChecked() && TrimText(EdCarUser->text()).isEmpty()) {
            m_ctx.prompt.message(what + QStringLiteral("을 입력하세요!\n\n") + what + QStringLiteral("으로 검색하지 않을려면 체크를 해제시켜 주세요."));
            EdCarUser->setFocus();
            return std::nullopt;
        }
        // The shop filter is checked only for repairs; for other kinds the box is hidden and
        // unchecked.
        if (kind == Repairs && CheckBox2->isChecked() && TrimText(EdCarFixCom->text()).isEmpty()) {
            m_ctx.prompt.message(QStringLiteral("수리업체를 입력하세요!\n\n수리업체로 검색하지 않을려면 체크를 해제시켜 주세요."));
            EdCarFixCom->setFocus();
            return std::nullopt;
        }
    }
    // Repairs are limited by their entry date column, fuel and expenses by WorkDay.
    const QString dateColumn = QStringLiteral("A.") + (kind == Repairs ? QStringLiteral("IbGoDay") : QStringLiteral("WorkDay"));
    // Both ends of the period are inclusive.
    QString condition = QLatin1Char(' ') + dateColumn + QStringLiteral(">=") + QuotedText(DeGiGan1->dateText()) + QStringLiteral(" and ")
                        + dateColumn + QStringLiteral("<=") + QuotedText(DeGiGan2->dateText()) + QLatin1Char(' ');
    if (RgCar->checkedId() == 1) condition += QStringLiteral(" and A.CarNo=") + QuotedText(EdCarNo->text());
    if (withFilters && CheckBox1->isChecked()) {
        // A repair text matches anywhere within Fix (% on both sides of the trimmed text); a
        // station or item must equal the column.
        if (kind == Repairs)
            condition += QStringLiteral(" and A.Fix like ") + QuotedText(QLatin1Char('%') + TrimText(EdCarUser->text()) + QLatin1Char('%')) + QLatin1Char(' ');
        else if (kind == Fuel)
            condition += QStringLiteral(" and A.OilCompany=") + QuotedText(EdCarUser->text());
        else
            condition += QStringLiteral(" and A.FeeList=") + QuotedText(EdCarUser->text());
    }
    if (withFilters && kind == Repairs && CheckBox2->isChecked()) condition += QStringLiteral(" and A.FixCompany=") + QuotedText(EdCarFixCom->text());
    // The login's own-rows filter on A.userno is added last, for every output.
    condition += m_ctx.login.ownRowsFilter(QStringLiteral("A.userno"));
    // For the combined output the checkbox sets the order; otherwise the output's byVehicle flag
    // does. The other key then breaks ties.
    const bool byVehicle = item == kCombined ? cbCarNo->isChecked() : kOutputs[item].byVehicle;
    const QString order = byVehicle ? QStringLiteral("A.CarNo, ") + dateColumn : dateColumn + QStringLiteral(", A.CarNo");
    try {
        // The join with CAR lists only rows whose vehicle number exists in CAR.
        return m_ctx.dm.AdoConnR.query(QStringLiteral("Select A.* From ") + tableOf(kind) + QStringLiteral(" A, CAR B Where A.CARNO=B.CARNO AND ")
                                       + condition + QStringLiteral(" Order by ") + order);
    } catch (const DbError &e) {
        // The driver's error text is added under the message, and null is returned so callers stop
        // without a second message.
        m_ctx.prompt.message(QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 시도하세요.\n\n") + e.message());
        return std::nullopt;
    }
}

bool TFmCarFeeCalc::probe()
{
    // Any probe result but Failed lets the output go ahead.
    if (m_ctx.dm.checkConnection() != TDM::Probe::Failed) return true;
    m_ctx.prompt.message(QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 시도하세요."));
    return false;
}

std::optional<ReportDocument> TFmCarFeeCalc::buildReport()
{
    const int item = output();
    const QString from = DeGiGan1->dateText().trimmed(), to = DeGiGan2->dateText().trimmed();
    // A single output: an empty list is refused with a message, and the rows are grouped by
    // vehicle number or by the kind's date column.
    if (item != kCombined) {
        const std::optional<DbRows> list = listWithRows(item);
        if (!list) return std::nullopt;
        const Kind kind = kOutputs[item].kind;
        const QString company = reportCompanyName(m_ctx.dm);
        const CostPrintScope scope{from, to, vehicleLabel(), kOutputs[item].byVehicle ? QStringLiteral("CARNO") : dateColumnOf(kind), company};
        const BandReportForm form = kind == Repairs ? TFmPrCarFix(scope) : kind == Fuel ? TFmPrCarOil(scope) : TFmPrCarFee(scope);
        ReportDocument doc = buildBandReport(form, DbRowsSource(*list));
        // Each page footer carries the company name that is also passed in the print scope.
        doc.addPageFooters(company);
        return doc;
    }
    // The combined report: the three sections joined; the filters do not
    // apply and an empty section is no error. The date and vehicle checks
    // are made as for the export (without them one vehicle with an empty
    // number would preview an empty report that reads as "no costs").
    QList<ReportDocument> sections;
    for (Kind kind : {Repairs, Fuel, Expenses}) {
        // Items 0, 2 and 4 are the by-date outputs of each kind. The period and vehicle checks run
        // for each section, and the first failure aborts the whole report.
        const std::optional<DbRows> list = buildList(kind == Repairs ? 0 : kind == Fuel ? 2 : 4, true, false);
        if (!list) return std::nullopt;
        // The sections carry no company name, and the joined document's footers are empty to
        // match.
        const CostPrintScope scope{from, to, vehicleLabel(), cbCarNo->isChecked() ? QStringLiteral("CARNO") : dateColumnOf(kind), QString()};
        const BandReportForm form = kind == Repairs ? TFmPrCarFix_Tot(scope) : kind == Fuel ? TFmPrCarOil_Tot(scope) : TFmPrCarFee_Tot(scope);
        sections.append(buildBandReport(form, DbRowsSource(*list)));
    }
    ReportDocument doc = ReportDocument::join(sections);
    doc.addPageFooters(QString());
    return doc;
}

bool TFmCarFeeCalc::preview(bool toPrinter)
{
    if (!probe()) return false;
    const std::optional<ReportDocument> doc = buildReport();
    if (!doc) return false;
    // The combined report always goes to the preview.
    if (toPrinter && output() != kCombined) {
        m_ctx.reports.print(*doc);
    } else {
        // The dialog is disabled while the preview is open, so its buttons cannot start another
        // output meanwhile.
        setEnabled(false);
        m_ctx.reports.preview(*doc);
        setEnabled(true);
    }
    return true;
}

std::optional<SheetLayout> TFmCarFeeCalc::buildSheet()
{
    const int item = output();
    SheetLayout sheet;
    if (item != kCombined) {
        const std::optional<DbRows> list = listWithRows(item);
        if (!list) return std::nullopt;
        const Kind kind = kOutputs[item].kind;
        sheet.sheetName = costSheetTitle(CostKind(kind));
        // The sheet's grouping column is chosen as for the report: vehicle number or the kind's
        // date column.
        sheet.sections.append(costSheet(CostKind(kind), *list, kOutputs[item].byVehicle ? QStringLiteral("CARNO") : dateColumnOf(kind)));
        return sheet;
    }
    sheet.sheetName = QStringLiteral("차량 통합 현황");
    for (Kind kind : {Repairs, Fuel, Expenses}) {
        const std::optional<DbRows> list = buildList(kind == Repairs ? 0 : kind == Fuel ? 2 : 4, true, false);
        if (!list) return std::nullopt;
        // Empty sections are skipped. Only when all three are empty does the user get the no-data
        // message.
        if (!list->isEmpty())
            sheet.sections.append(costSheet(CostKind(kind), *list, cbCarNo->isChecked() ? QStringLiteral("CARNO") : dateColumnOf(kind)));
    }
    if (sheet.sections.isEmpty()) {
        m_ctx.prompt.message(QStringLiteral("등록된 자료가 없습니다."));
        return std::nullopt;
    }
    return sheet;
}

QString TFmCarFeeCalc::exportSheet()
{
    if (!probe()) return QString();
    const std::optional<SheetLayout> sheet = buildSheet();
    if (!sheet) return QString();
    SheetExporter exporter(m_ctx.prompt, this);
    // An openFile from the context replaces the exporter's own.
    if (m_ctx.openFile) exporter.openFile = m_ctx.openFile;
    // The exporter's result is returned; every early stop returns an empty string.
    return exporter.run(*sheet, sheet->sheetName);
}

} // namespace dovra
