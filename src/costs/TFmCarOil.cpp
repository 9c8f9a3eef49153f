#include "TFmCarOil.h"

#include "CostPickers.h"
#include "FuelEconomy.h"
#include "data/DbError.h"
#include "data/NumberFormat.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "services/LoginState.h"
#include "services/Settings.h"
#include "ui/CloseScreen.h"
#include "ui/DataGrid.h"
#include "ui/InputLimits.h"
#include "ui/Inputs.h"
#include "ui/KeyNav.h"
#include "ui/Messages.h"
#include "ui/Prompt.h"
#include "ui/RowsModel.h"
#include "ui/Widgets.h"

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

namespace {
QString reloadHint()
{
    return QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고\n\n\"검색\"을 눌러 다시 자료를 불러오세요.");
}
} // namespace

TFmCarOil::TFmCarOil(ScreenContext context, QWidget *parent)
    : QWidget(parent)
    , m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("TFmCarOil"));
    setWindowTitle(QStringLiteral("연료 현황"));

    // Top bar.
    DeWorkDay = new DateEdit;
    DeWorkDay->setObjectName(QStringLiteral("DeWorkDay"));
    DeWorkDay->setDateText(dateToText(QDate::currentDate()));
    auto *dayCaption = makeButton(QStringLiteral("BtnWorkDay"), QStringLiteral("연료 보충일자"));
    dayCaption->setFocusPolicy(Qt::NoFocus);
    DeWorkDay->setAccessibleName(QStringLiteral("연료 보충일자"));
    auto *searchButton = makeButton(QStringLiteral("BtnSearch"), QStringLiteral("검 색(&F2)"));
    auto *printButton = makeButton(QStringLiteral("BtnPrint"), QStringLiteral("기간조회·인쇄(&P)"));
    printButton->setEnabled(false); // opens the statistics screen, which is not built yet
    auto *closeButton = makeButton(QStringLiteral("BtnClose"), QStringLiteral("종  료(F12)"));
    CbMiSaYong = new QCheckBox(QStringLiteral("미사용 차량 표시 안함"));
    CbMiSaYong->setObjectName(QStringLiteral("CbMiSaYong"));
    CbMiSaYong->setChecked(Settings::read(m_ctx.dm, QStringLiteral("MISAYOUG"), QStringLiteral("YES")) == QLatin1String("YES"));
    connect(CbMiSaYong, &QCheckBox::toggled, this, [this](bool on) {
        Settings::write(m_ctx.dm, QStringLiteral("MISAYOUG"), on ? QStringLiteral("YES") : QStringLiteral("NO"));
    });
    connect(searchButton, &QPushButton::clicked, this, &TFmCarOil::search);
    connect(closeButton, &QPushButton::clicked, this, [this] { closeScreen(this); });
    auto *top = new QHBoxLayout;
    top->addWidget(dayCaption);
    top->addWidget(DeWorkDay);
    top->addWidget(searchButton);
    top->addWidget(printButton);
    top->addSpacing(16);
    top->addWidget(CbMiSaYong);
    top->addStretch();
    top->addWidget(closeButton);

    // Entry panel.
    auto text = [](const char *name, int bytes) {
        auto *e = new QLineEdit;
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(bytes);
        return e;
    };
    auto money = [](const char *name, const QString &format) {
        auto *e = new MoneyEdit(nullptr, format);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    EdCarNo = text("EdCarNo", 30);
    EdCarName = text("EdCarName", 30);
    EdCarOil = text("EdCarOil", 20);
    CeOilDanGa = money("CeOilDanGa", QStringLiteral("#,0.#"));
    CeOilMoney = money("CeOilMoney", QStringLiteral("#,0"));
    CeOilLiter = money("CeOilLiter", QStringLiteral("#,0.#"));
    EdCarOilCom = text("EdCarOilCom", 30);
    CeMile = money("CeMile", QStringLiteral("#,0"));
    LbLastMile = new QLabel;
    LbLastMile->setObjectName(QStringLiteral("LbLastMile"));
    m_add = makeButton(QStringLiteral("btnASave"), QStringLiteral("추가 저장(&S)"));
    auto *modify = makeButton(QStringLiteral("BtnESave"), QStringLiteral("수정 저장(&A)"));
    auto *clear = makeButton(QStringLiteral("BtnClear"), QStringLiteral("화면지우기(&E)"));
    auto *del = makeButton(QStringLiteral("BtnDel"), QStringLiteral("삭 제(&D)"));
    connect(m_add, &QPushButton::clicked, this, [this] { save(false); });
    connect(modify, &QPushButton::clicked, this, [this] { save(true); });
    connect(clear, &QPushButton::clicked, this, &TFmCarOil::clearEntry);
    connect(del, &QPushButton::clicked, this, &TFmCarOil::deleteRow);
    if (m_ctx.login.readOnlyB())
        for (QPushButton *b : {m_add, modify, clear, del}) b->setEnabled(false);

    auto *entry = new QGridLayout;
    auto place = [entry](int row, int col, const QString &label, QWidget *w) {
        entry->addWidget(makeLabel(label, w), row, col);
        entry->addWidget(w, row, col + 1);
    };
    place(0, 0, QStringLiteral("차량번호"), EdCarNo);
    place(0, 2, QStringLiteral("차     명"), EdCarName);
    place(0, 4, QStringLiteral("연   료   명"), EdCarOil);
    place(1, 0, QStringLiteral("연료단가"), CeOilDanGa);
    place(1, 2, QStringLiteral("주유 금액"), CeOilMoney);
    place(1, 4, QStringLiteral("주유량"), CeOilLiter);
    place(2, 0, QStringLiteral("주유소명"), EdCarOilCom);
    place(2, 2, QStringLiteral("마일리지"), CeMile);
    entry->addWidget(LbLastMile, 2, 4, 1, 2);
    auto *entryButtons = new QHBoxLayout;
    for (QPushButton *b : {m_add, modify, clear, del}) entryButtons->addWidget(b);
    entryButtons->addStretch();
    auto *entryBox = new QGroupBox(QStringLiteral("주유 내역"));
    auto *entryLayout = new QVBoxLayout(entryBox);
    entryLayout->addLayout(entry);
    entryLayout->addLayout(entryButtons);

    // The day's rows, with the stretch each refuelling closes.
    QyCarOil = new RowsModel(this);
    const auto fmt = [](const QString &format) { return [format](const QVariant &v) { return formatValue(v, format); }; };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    QyCarOil->setColumns({{QStringLiteral("CARNO"), QStringLiteral("차량번호"), {}},
                          {QStringLiteral("CARNAME"), QStringLiteral("차 명"), {}},
                          {QStringLiteral("CAROIL"), QStringLiteral("연료명"), {}},
                          {QStringLiteral("OILDANGA"), QStringLiteral("연료단가"), fmt(QStringLiteral("#,0.#")), right},
                          {QStringLiteral("OILMONEY"), QStringLiteral("주유금액"), fmt(QStringLiteral("#,0")), right},
                          {QStringLiteral("OILLITER"), QStringLiteral("주유량"), fmt(QStringLiteral("#,0.#")), right},
                          {QStringLiteral("OILCOMPANY"), QStringLiteral("주유소명"), {}},
                          {QStringLiteral("CARMILE"), QStringLiteral("마일리지"), fmt(QStringLiteral("#,0.#")), right},
                          {QStringLiteral("DISTANCE"), QStringLiteral("주행거리(km)"), fmt(QStringLiteral("#,0")), right},
                          {QStringLiteral("ECONOMY"), QStringLiteral("연비(km/ℓ)"), {}, right}});
    GridCarOil = new DataGrid;
    GridCarOil->setObjectName(QStringLiteral("GridCarOil"));
    GridCarOil->setModel(QyCarOil);
    connect(GridCarOil, &DataGrid::rowChosen, this, &TFmCarOil::loadRow);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(entryBox);
    layout->addWidget(new QLabel(QStringLiteral("*. 선택 : 더블클릭, 엔터키.  이전 이동 : 상향 방향키.  다음 이동 : 하향방향키, 엔터키")));
    layout->addWidget(GridCarOil, 1);
    resize(1100, 600);

    // Litres and amount follow each other while the user types.
    auto fromAmount = [this] { CeOilLiter->setValue(litersFor(CeOilMoney->value(), CeOilDanGa->value())); };
    connect(CeOilDanGa, &QLineEdit::textEdited, this, fromAmount);
    connect(CeOilMoney, &QLineEdit::textEdited, this, fromAmount);
    connect(CeOilLiter, &QLineEdit::textEdited, this,
            [this] { CeOilMoney->setValue(amountFor(CeOilLiter->value(), CeOilDanGa->value())); });
    connect(CeMile, &QLineEdit::textChanged, this, &TFmCarOil::markReading);

    // Pick lists.
    m_vehicles = new CostVehiclePicker(this, m_ctx);
    connect(m_vehicles, &PickList::chosen, this, [this](int row) {
        vehicleChosen(m_vehicles->rows().text(row, QStringLiteral("CARNO")), m_vehicles->rows().text(row, QStringLiteral("CARNAME")));
    });
    m_stations = new NamePicker(this, m_ctx, QStringLiteral("GridOilCom"), {{QStringLiteral("DOCUMENT"), QStringLiteral("주유소명"), 200}},
                                QStringLiteral("select DOCUMENT from CarOilCom where DOCUMENT Like %1 Order by DOCUMENT"));
    connect(m_stations, &PickList::chosen, this, [this](int row) {
        EdCarOilCom->setText(m_stations->rows().text(row, QStringLiteral("DOCUMENT")));
        CeMile->setFocus();
    });
    m_fuels = new NamePicker(this, m_ctx, QStringLiteral("GridOilKind"),
                             {{QStringLiteral("OIL"), QStringLiteral("연료명"), 120}, {QStringLiteral("DANGA"), QStringLiteral("단가"), 80}},
                             QStringLiteral("select Oil, DanGa from Oil where Oil Like %1 Order by Oil"));
    connect(m_fuels, &PickList::chosen, this, [this](int row) {
        EdCarOil->setText(m_fuels->rows().text(row, QStringLiteral("OIL")));
        if (CeOilDanGa->value().isZero()) CeOilDanGa->setValue(m_fuels->rows().money(row, QStringLiteral("DANGA")));
        CeOilDanGa->setFocus();
    });

    m_nav = new KeyNav(this);
    m_nav->setChain({EdCarNo, EdCarName, EdCarOil, CeOilDanGa, CeOilMoney, CeOilLiter, EdCarOilCom, CeMile});
    m_nav->onEnter(EdCarNo, [this] { m_vehicles->open(EdCarNo, true, CbMiSaYong->isChecked()); return true; });
    m_nav->onEnter(EdCarName, [this] { m_vehicles->open(EdCarName, false, CbMiSaYong->isChecked()); return true; });
    m_nav->onEnter(EdCarOil, [this] {
        if (!m_fuels->open(EdCarOil)) CeOilDanGa->setFocus();
        return true;
    });
    m_nav->onEnter(EdCarOilCom, [this] {
        if (!m_stations->open(EdCarOilCom)) CeMile->setFocus();
        return true;
    });
    m_nav->onEnter(CeMile, [this] { m_add->setFocus(); return true; });
}

int TFmCarOil::rowCount() const
{
    return QyCarOil->rowCount();
}

bool TFmCarOil::dateOk()
{
    if (DeWorkDay->hasValidDate()) return true;
    m_ctx.prompt.message(QStringLiteral("날짜를 바르게 입력하세요"));
    DeWorkDay->setFocus();
    return false;
}

QString TFmCarOil::listSql(const QString &day) const
{
    return QStringLiteral("Select * From CarOil Where WorkDay=") + QuotedText(day) + m_ctx.login.ownRowsFilter()
           + QStringLiteral(" Order By CarNo,OilID");
}

// The two columns at the right: each refuelling's distance since the
// vehicle's previous reading (its highest before it) and the economy.
void TFmCarOil::addStretches(DbRows &rows)
{
    rows.columns << QStringLiteral("DISTANCE") << QStringLiteral("ECONOMY");
    for (int r = 0; r < rows.size(); ++r) {
        FuelStretch s;
        const qlonglong reading = rows.money(r, QStringLiteral("CARMILE")).roundedWon();
        if (reading > 0) {
            const DbRows before = m_ctx.dm.AdoConnR.query(
                QStringLiteral("select max(CARMILE) from CarOil where CarNo=? and CarMile>0 and (WorkDay<? or (WorkDay=? and OilID<?))"),
                {rows.text(r, QStringLiteral("CARNO")), rows.text(r, QStringLiteral("WORKDAY")), rows.text(r, QStringLiteral("WORKDAY")),
                 rows.integer(r, QStringLiteral("OILID"))});
            const QVariant previous = before.isEmpty() ? QVariant() : before.rows[0][0];
            s = fuelStretch(previous.isNull() ? std::nullopt : std::optional<qlonglong>(valueMoney(previous).roundedWon()), reading,
                            rows.money(r, QStringLiteral("OILLITER")));
        }
        rows.rows[r] << (s.distanceKm ? QVariant(*s.distanceKm) : QVariant()) << economyText(s.kmPerLiter);
    }
}

bool TFmCarOil::readList(const QString &day, bool reportErrors)
{
    DbRows rows;
    bool reconnected = false;
    const bool ok = m_ctx.dm.withReconnect(
        [&] {
            rows = m_ctx.dm.AdoConnR.query(listSql(day));
            addStretches(rows);
        },
        nullptr, &reconnected);
    if (!ok) {
        m_open = false;
        QyCarOil->setRows(DbRows());
        if (reportErrors) m_ctx.prompt.message(reloadHint());
        return false;
    }
    QyCarOil->setRows(rows);
    m_open = true;
    m_listDate = day;
    if (reconnected) {
        m_ctx.dm.CurrentScreen = QStringLiteral("CAROIL");
        if (m_ctx.refreshOpenScreens) m_ctx.refreshOpenScreens();
    }
    return true;
}

bool TFmCarOil::search()
{
    if (!dateOk()) return false;
    EdCarNo->setPlaceholderText(QString());
    if (!readList(DeWorkDay->dateText().trimmed(), true)) return false;
    if (QyCarOil->rowCount() > 0) {
        GridCarOil->setCurrentRowIndex(0);
        loadRow(0);
    } else {
        clearEntry();
        m_loadedId = 0;
    }
    EdCarNo->setFocus();
    return true;
}

void TFmCarOil::refreshSearch()
{
    if (m_open) readList(m_listDate, false);
}

void TFmCarOil::loadRow(int row)
{
    if (row < 0 || row >= QyCarOil->rowCount()) return;
    GridCarOil->setCurrentRowIndex(row);
    m_loadedId = QyCarOil->rows().integer(row, QStringLiteral("OILID"));
    EdCarNo->setText(QyCarOil->text(row, QStringLiteral("CARNO")));
    EdCarName->setText(QyCarOil->text(row, QStringLiteral("CARNAME")));
    EdCarOil->setText(QyCarOil->text(row, QStringLiteral("CAROIL")));
    CeOilDanGa->setValue(QyCarOil->rows().money(row, QStringLiteral("OILDANGA")));
    CeOilMoney->setValue(QyCarOil->rows().money(row, QStringLiteral("OILMONEY")));
    CeOilLiter->setValue(QyCarOil->rows().money(row, QStringLiteral("OILLITER")));
    EdCarOilCom->setText(QyCarOil->text(row, QStringLiteral("OILCOMPANY")));
    CeMile->setValue(QyCarOil->rows().money(row, QStringLiteral("CARMILE")));
    updateLastReading();
}

void TFmCarOil::vehicleChosen(const QString &carNo, const QString &carName)
{
    EdCarNo->setText(carNo);
    EdCarName->setText(carName);
    // A new vehicle's fuel is chosen anew, never the last loaded row's.
    EdCarOil->clear();
    updateLastReading();
    EdCarOil->setFocus();
}

void TFmCarOil::updateLastReading()
{
    m_lastReading = 0;
    const QString car = TrimText(EdCarNo->text());
    if (!car.isEmpty()) {
        try {
            const DbRows r = m_ctx.dm.AdoConnR.query(QStringLiteral("select max(NOWMILE) from MAXMILE where CARNO=?"), {car});
            if (!r.isEmpty()) m_lastReading = valueMoney(r.rows[0][0]).roundedWon();
        } catch (const DbError &) {
        }
    }
    LbLastMile->setText(m_lastReading > 0 ? QStringLiteral("최근 마일리지 %1 km").arg(formatNumber(m_lastReading, QStringLiteral("#,0")))
                                          : QString());
    markReading();
}

// A reading below the vehicle's last known one is shown in red: most likely a typo.
void TFmCarOil::markReading()
{
    const qlonglong typed = CeMile->value().roundedWon();
    const bool low = typed > 0 && m_lastReading > 0 && typed < m_lastReading;
    CeMile->setStyleSheet(low ? QStringLiteral("color: red;") : QString());
    CeMile->setToolTip(low ? QStringLiteral("최근 마일리지보다 작습니다.") : QString());
}

void TFmCarOil::clearEntry()
{
    for (QLineEdit *e : {EdCarNo, EdCarName, EdCarOil, EdCarOilCom}) e->clear();
    for (MoneyEdit *e : {CeOilDanGa, CeOilMoney, CeOilLiter, CeMile}) e->setValue(Money());
    m_loadedId = 0;
    updateLastReading();
    EdCarNo->setFocus();
}

void TFmCarOil::save(bool modify)
{
    if (!dateOk()) return;
    if (!m_open) {
        m_ctx.prompt.message(QStringLiteral("작업영역을 설정하지 않았습니다. 먼저 작업일을 설정하고 검색/등록(F2) 버튼을\n"
                                            "눌러 자료 불러오기를 하세요"));
        return;
    }
    const QString car = TrimText(EdCarNo->text());
    if (car.isEmpty()) {
        m_ctx.prompt.message(QStringLiteral("차량번호를 반드시 입력하세요."));
        EdCarNo->setFocus();
        return;
    }
    if (!checkBytes(m_ctx.prompt, EdCarName, TrimText(EdCarName->text()), QStringLiteral("차명"), 30)
        || !checkBytes(m_ctx.prompt, EdCarOil, TrimText(EdCarOil->text()), QStringLiteral("연료명"), 20)
        || !checkBytes(m_ctx.prompt, EdCarOilCom, TrimText(EdCarOilCom->text()), QStringLiteral("주유소명"), 30))
        return;
    for (MoneyEdit *e : {CeOilDanGa, CeOilMoney, CeOilLiter, CeMile}) {
        if (e->value().isNegative()) {
            m_ctx.prompt.message(QStringLiteral("단가, 금액, 주유량과 마일리지는 0보다 작을 수 없습니다."));
            e->setFocus();
            return;
        }
    }
    const QString day = DeWorkDay->dateText().trimmed();
    const QString values[] = {QuotedText(day),
                              QuotedText(car),
                              QuotedText(EdCarName->text()),
                              QuotedText(EdCarOil->text()),
                              AmountText(CeOilDanGa->value()),
                              AmountText(CeOilMoney->value()),
                              AmountText(CeOilLiter->value()),
                              QuotedText(EdCarOilCom->text()),
                              AmountText(CeMile->value())};
    if (modify) {
        if (QyCarOil->rowCount() == 0) {
            m_ctx.prompt.message(QStringLiteral("등록된 자료가 없어서 자료를 수정 할 수 없습니다."));
            return;
        }
        const int current = GridCarOil->currentRowIndex();
        if (m_loadedId <= 0 || current < 0 || QyCarOil->rows().integer(current, QStringLiteral("OILID")) != m_loadedId) {
            m_ctx.prompt.message(QStringLiteral("수정할 자료를 하단의 목록에서 더블클릭하여 선택한후에 수정을 해주세요."));
            return;
        }
    }
    DbConnection &db = m_ctx.dm.AdoConnR;
    qlonglong saved = m_loadedId;
    const WriteResult written = writeInTransaction(db, [&] {
        if (!modify) {
            // Built by concatenation: typed text never meets a placeholder.
            QString sql = QStringLiteral("Insert Into CarOIL (WorkDay,CarNo,CarName,CarOil,OilDanga,OilMoney, OilLiter,OilCompany,CarMile,userno) values(");
            for (const QString &v : values) sql += v + QLatin1Char(',');
            sql += QuotedText(m_ctx.login.UserNo) + QStringLiteral(") returning OILID");
            const auto r = db.execute(sql);
            if (!r.returned.isEmpty()) saved = valueInteger(r.returned.rows[0][0]);
        } else {
            executeOnRow(db, QStringLiteral("update CarOil Set WorkDay=") + values[0] + QStringLiteral(",CarNo=") + values[1]
                                 + QStringLiteral(",CarName=") + values[2] + QStringLiteral(",CarOil=") + values[3]
                                 + QStringLiteral(",OilDanga=") + values[4] + QStringLiteral(",OilMoney=") + values[5]
                                 + QStringLiteral(",OilLiter=") + values[6] + QStringLiteral(",OilCompany=") + values[7]
                                 + QStringLiteral(",CarMile=") + values[8] + QStringLiteral(" where OILID=") + QString::number(m_loadedId));
        }
    });
    switch (written) {
    case WriteResult::Written:
        break;
    case WriteResult::Failed:
        m_ctx.prompt.message(QStringLiteral("등록이 안된 차량번호를 입력 하셨거나 기타 다른 이유로 저장할 수 없습니다.\n"
                                            "만약 등록이 안된 차량인 경우 먼저 차량 등록 메뉴에서 차량을 등록하세요."));
        return;
    case WriteResult::ConnectionLost:
        m_ctx.prompt.message(QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다. 다시 추가 혹은 수정해 주십시오."));
        readList(m_listDate, true);
        return;
    case WriteResult::RowGone:
        m_ctx.prompt.message(rowChangedElsewhereMessage());
        readList(m_listDate, true);
        m_loadedId = 0;
        return;
    }
    m_loadedId = saved;
    if (day != m_listDate)
        m_ctx.prompt.message(QStringLiteral("연료보충일자 변경시에는 저장과 동시에 변경된 일자의 자료를 불러옵니다."));
    readList(day, true);
    const int r = QyCarOil->find(QStringLiteral("OILID"), QString::number(saved));
    if (r >= 0) GridCarOil->setCurrentRowIndex(r);
    updateLastReading();
}

void TFmCarOil::deleteRow()
{
    if (!m_open) {
        m_ctx.prompt.message(QStringLiteral("자료를 먼저 검색하세요."));
        return;
    }
    if (!m_ctx.prompt.question(QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"), QStringLiteral("질문"), Prompt::Button::Yes)) return;
    if (QyCarOil->rowCount() == 0) {
        m_ctx.prompt.message(QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    const int current = std::max(0, GridCarOil->currentRowIndex());
    const qlonglong id = QyCarOil->rows().integer(current, QStringLiteral("OILID"));
    DbConnection &db = m_ctx.dm.AdoConnR;
    const WriteResult written = writeInTransaction(db, [&] {
        db.execute(QStringLiteral("delete from CarOil where OILID=") + QuotedText(QString::number(id)));
    });
    if (written == WriteResult::ConnectionLost) {
        m_ctx.prompt.message(QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 다시 삭제해 주십시오."));
        readList(m_listDate, true);
        return;
    }
    if (written != WriteResult::Written) {
        m_ctx.prompt.message(QStringLiteral("자료를 삭제시 오류가 발생하였습니다."));
        return;
    }
    readList(m_listDate, true);
    if (QyCarOil->rowCount() > 0) loadRow(0);
    else clearEntry();
}

void TFmCarOil::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12) {
        closeScreen(this);
        return;
    }
    if (event->key() == Qt::Key_F2) {
        search();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFmCarOil::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_searchedOnce) return;
    m_searchedOnce = true;
    search();
    if (EdCarNo->text().isEmpty()) EdCarNo->setPlaceholderText(QStringLiteral("여기에 엔터치세요"));
}

} // namespace dovra
