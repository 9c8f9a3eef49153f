/*
 * Builds the fuel log screen on DayLog. Its definition lists the refuelling columns plus two
 * computed ones, DISTANCE and ECONOMY, which afterRead fills from each row's previous reading. The
 * constructor adds the fuel inputs and keeps litres and amount in step through litersFor and
 * amountFor. A fuel-kind picker brings its unit price, and a station picker fills the station box.
 * updateLastReading looks up the vehicle's highest mileage up to a day across the mileage, fuel
 * and repair tables, and markReading turns the mileage box red when the typed reading is lower
 * than that.
 */
#include "TFmCarOil.h"

#include "CostPickers.h"
#include "FuelEconomy.h"
#include "data/DbError.h"
#include "data/NumberFormat.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "services/LoginState.h"
#include "ui/DataGrid.h"
#include "ui/InputLimits.h"
#include "ui/Inputs.h"
#include "ui/KeyNav.h"
#include "ui/Prompt.h"
#include "ui/Widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <QHash>
#include <QSet>

namespace dovra {

namespace {
DayLog::Definition fuelLogDefinition()
{
    // fmt returns a formatter bound to one pattern. Price, litres and mileage keep one decimal;
    // amount and distance keep none. ECONOMY has no formatter because afterRead stores it already
    // as text from economyText.
    const auto fmt = [](const QString &format) { return [format](const QVariant &v) { return formatValue(v, format); }; };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {QStringLiteral("TFmCarOil"),
            QStringLiteral("연료 현황"),
            QStringLiteral("연료 보충일자"),
            QStringLiteral("주유 내역"),
            QStringLiteral("GridCarOil"),
            QStringLiteral("CarOil"),
            QStringLiteral("OILID"),
            QStringLiteral("CAROIL"),
            QStringLiteral("날짜를 바르게 입력하세요"),
            QStringLiteral("연료보충일자 변경시에는 저장과 동시에 변경된 일자의 자료를 불러옵니다."),
            false,
            QStringLiteral("수정할 자료를 하단의 목록에서 더블클릭하여 선택한후에 수정을 해주세요."),
            QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다. 다시 추가 혹은 수정해 주십시오."),
            {{QStringLiteral("CARNO"), QStringLiteral("차량번호"), {}},
             {QStringLiteral("CARNAME"), QStringLiteral("차 명"), {}},
             {QStringLiteral("CAROIL"), QStringLiteral("연료명"), {}},
             {QStringLiteral("OILDANGA"), QStringLiteral("연료단가"), fmt(QStringLiteral("#,0.#")), right},
             {QStringLiteral("OILMONEY"), QStringLiteral("주유금액"), fmt(QStringLiteral("#,0")), right},
             {QStringLiteral("OILLITER"), QStringLiteral("주유량"), fmt(QStringLiteral("#,0.#")), right},
             {QStringLiteral("OILCOMPANY"), QStringLiteral("주유소명"), {}},
             {QStringLiteral("CARMILE"), QStringLiteral("마일리지"), fmt(QStringLiteral("#,0.#")), right},
             {QStringLiteral("DISTANCE"), QStringLiteral("주행거리(km)"), fmt(QStringLiteral("#,0")), right},
             {QStringLiteral("ECONOMY"), QStringLiteral("연비(km/ℓ)"), {}, right}},
            2};
}
} // namespace

TFmCarOil::TFmCarOil(ScreenContext context, QWidget *parent)
    : DayLog(std::move(context), fuelLogDefinition(), parent)
{
    // Helpers that create a named text box capped at a character count and a named money box with
    // its display format.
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
    // The caps of 20 and 30 match the byte limits that checkInputs enforces on the trimmed texts.
    EdCarOil = text("EdCarOil", 20);
    CeOilDanGa = money("CeOilDanGa", QStringLiteral("#,0.#"));
    CeOilMoney = money("CeOilMoney", QStringLiteral("#,0"));
    CeOilLiter = money("CeOilLiter", QStringLiteral("#,0.#"));
    EdCarOilCom = text("EdCarOilCom", 30);
    CeMile = money("CeMile", QStringLiteral("#,0"));
    LbLastMile = new QLabel;
    LbLastMile->setObjectName(QStringLiteral("LbLastMile"));

    auto *entry = new QGridLayout;
    const auto place = [entry](int row, int col, const QString &label, QWidget *w, int span = 1) { placeInput(entry, row, col, label, w, span); };
    place(0, 0, QStringLiteral("차량번호"), EdCarNo);
    place(0, 2, QStringLiteral("차     명"), EdCarName);
    place(0, 4, QStringLiteral("연   료   명"), EdCarOil);
    place(1, 0, QStringLiteral("연료단가"), CeOilDanGa);
    place(1, 2, QStringLiteral("주유 금액"), CeOilMoney);
    place(1, 4, QStringLiteral("주유량"), CeOilLiter);
    place(2, 0, QStringLiteral("주유소명"), EdCarOilCom);
    place(2, 2, QStringLiteral("마일리지"), CeMile);
    // The last-reading label spans two columns beside the mileage box.
    entry->addWidget(LbLastMile, 2, 4, 1, 2);
    finishLayout(entry, {EdCarNo, EdCarName, EdCarOil, CeOilDanGa, CeOilMoney, CeOilLiter, EdCarOilCom, CeMile});

    // Litres and amount follow each other while the user types.
    auto fromAmount = [this] { CeOilLiter->setValue(litersFor(CeOilMoney->value(), CeOilDanGa->value())); };
    // Editing the price or the amount recomputes litres, and editing litres recomputes the amount
    // at the current price. textEdited fires only for user edits, so these setValue calls do not
    // trigger the opposite direction.
    connect(CeOilDanGa, &QLineEdit::textEdited, this, fromAmount);
    // m_priceTyped marks a hand-typed price so that a later fuel pick does not overwrite it;
    // fillInputs and clearInputs reset it.
    connect(CeOilDanGa, &QLineEdit::textEdited, this, [this] { m_priceTyped = true; });
    connect(CeOilMoney, &QLineEdit::textEdited, this, fromAmount);
    connect(CeOilLiter, &QLineEdit::textEdited, this,
            [this] { CeOilMoney->setValue(amountFor(CeOilLiter->value(), CeOilDanGa->value())); });
    // textChanged also fires on programmatic changes, so loaded and cleared readings are re-marked
    // as well as typed ones.
    connect(CeMile, &QLineEdit::textChanged, this, &TFmCarOil::markReading);

    // The station picker queries CarOilCom with the typed text in the %1 pattern, then moves on to
    // the mileage box.
    m_stations = new NamePicker(this, m_ctx, QStringLiteral("GridOilCom"), {{QStringLiteral("DOCUMENT"), QStringLiteral("주유소명"), 200}},
                                QStringLiteral("select DOCUMENT from CarOilCom where DOCUMENT Like %1 Order by DOCUMENT"));
    connect(m_stations, &PickList::chosen, this, [this](int row) {
        EdCarOilCom->setText(m_stations->rows().text(row, QStringLiteral("DOCUMENT")));
        CeMile->setFocus();
    });
    // The fuel picker shows the Oil name and its DanGa price with one decimal.
    m_fuels = new NamePicker(this, m_ctx, QStringLiteral("GridOilKind"),
                             {{QStringLiteral("OIL"), QStringLiteral("연료명"), 120}, {QStringLiteral("DANGA"), QStringLiteral("단가"), 80, QStringLiteral("#,0.#")}},
                             QStringLiteral("select Oil, DanGa from Oil where Oil Like %1 Order by Oil"));
    connect(m_fuels, &PickList::chosen, this, [this](int row) {
        EdCarOil->setText(m_fuels->rows().text(row, QStringLiteral("OIL")));
        // The kind brings its price, unless the user typed one since the last pick.
        if (!m_priceTyped) {
            CeOilDanGa->setValue(m_fuels->rows().money(row, QStringLiteral("DANGA")));
            // Litres are recomputed only when an amount is already entered; with a zero amount
            // they are left as they were.
            if (!CeOilMoney->value().isZero()) CeOilLiter->setValue(litersFor(CeOilMoney->value(), CeOilDanGa->value()));
        }
        CeOilDanGa->setFocus();
    });
    m_nav->onEnter(EdCarOil, [this] {
        // When the picker does not open, Enter moves on to the price box.
        if (!m_fuels->open(EdCarOil)) CeOilDanGa->setFocus();
        return true;
    });
    m_nav->onEnter(EdCarOilCom, [this] {
        // When the picker does not open, Enter moves on to the mileage box.
        if (!m_stations->open(EdCarOilCom)) CeMile->setFocus();
        return true;
    });
    // Enter on the last box moves to the add button.
    m_nav->onEnter(CeMile, [this] { m_add->setFocus(); return true; });
}

QWidget *TFmCarOil::vehiclePicked()
{
    // A new vehicle's fuel is chosen anew, never the last loaded row's.
    EdCarOil->clear();
    // The last reading is recomputed for the newly picked car on the entry day, excluding the
    // loaded row's own refuelling through loadedId.
    updateLastReading(DeWorkDay->dateText().trimmed(), loadedId());
    return EdCarOil;
}

void TFmCarOil::fillInputs(const DbRows &rows, int row)
{
    EdCarOil->setText(rows.text(row, QStringLiteral("CAROIL")));
    CeOilDanGa->setValue(rows.money(row, QStringLiteral("OILDANGA")));
    // A loaded price counts as untyped, so the next fuel pick may replace it.
    m_priceTyped = false;
    CeOilMoney->setValue(rows.money(row, QStringLiteral("OILMONEY")));
    CeOilLiter->setValue(rows.money(row, QStringLiteral("OILLITER")));
    EdCarOilCom->setText(rows.text(row, QStringLiteral("OILCOMPANY")));
    CeMile->setValue(rows.money(row, QStringLiteral("CARMILE")));
    // The last reading is taken up to this row's own day, excluding this row by its OILID.
    updateLastReading(rows.text(row, QStringLiteral("WORKDAY")).trimmed(), rows.integer(row, QStringLiteral("OILID")));
}

void TFmCarOil::clearInputs()
{
    EdCarOil->clear();
    EdCarOilCom->clear();
    for (MoneyEdit *e : {CeOilDanGa, CeOilMoney, CeOilLiter, CeMile}) e->setValue(Money());
    m_priceTyped = false;
    // No row is loaded here, so 0 is passed as the id to exclude.
    updateLastReading(DeWorkDay->dateText().trimmed(), 0);
}

bool TFmCarOil::checkInputs()
{
    if (!checkBytes(m_ctx.prompt, EdCarOil, TrimText(EdCarOil->text()), QStringLiteral("연료명"), 20)
        || !checkBytes(m_ctx.prompt, EdCarOilCom, TrimText(EdCarOilCom->text()), QStringLiteral("주유소명"), 30))
        return false;
    // All four amounts are checked together, with one message for any negative value.
    return checkNotNegative(m_ctx.prompt, {CeOilDanGa, CeOilMoney, CeOilLiter, CeMile},
                            QStringLiteral("단가, 금액, 주유량과 마일리지는 0보다 작을 수 없습니다."));
}

QList<DayLogValue> TFmCarOil::rowValues(const QString &day) const
{
    // Texts are stored as typed; the trimming in checkInputs applies only to the checks.
    return {{QStringLiteral("WorkDay"), day},
            {QStringLiteral("CarNo"), EdCarNo->text()},
            {QStringLiteral("CarName"), EdCarName->text()},
            {QStringLiteral("CarOil"), EdCarOil->text()},
            {QStringLiteral("OilDanga"), QVariant::fromValue(CeOilDanGa->value())},
            {QStringLiteral("OilMoney"), QVariant::fromValue(CeOilMoney->value())},
            {QStringLiteral("OilLiter"), QVariant::fromValue(CeOilLiter->value())},
            {QStringLiteral("OilCompany"), EdCarOilCom->text()},
            {QStringLiteral("CarMile"), QVariant::fromValue(CeMile->value())}};
}

// The two columns at the right: each refuelling's distance since the
// vehicle's previous reading (its highest before it) and the economy.
void TFmCarOil::afterRead(DbRows &rows)
{
    // Both columns are added to every row before filling. A row without a positive reading ends up
    // with a null DISTANCE.
    rows.appendColumn(QStringLiteral("DISTANCE"));
    rows.appendColumn(QStringLiteral("ECONOMY"));
    const int distanceAt = rows.columnIndex(QStringLiteral("DISTANCE")), economyAt = rows.columnIndex(QStringLiteral("ECONOMY"));
    // Every listed refuelling's previous reading, in one statement per listed
    // day (a day list: one), never one per row.
    QSet<QString> days;
    // Only days holding a positive rounded reading are queried.
    for (int r = 0; r < rows.size(); ++r)
        if (rows.money(r, QStringLiteral("CARMILE")).roundedWon() > 0) days.insert(rows.text(r, QStringLiteral("WORKDAY")));
    QHash<qlonglong, QVariant> previousOf;
    for (const QString &day : std::as_const(days)) {
        // For each refuelling on the day that has a reading, the subquery takes the same car's
        // highest positive reading from earlier days, or from earlier on the same day by OilID.
        // Two fills on one day are therefore ordered by id.
        const DbRows before = m_ctx.dm.AdoConnR.query(
            QStringLiteral("select O.OilID, (select max(P.CarMile) from CarOil P where P.CarNo=O.CarNo and P.CarMile>0 and "
                           "(P.WorkDay<O.WorkDay or (P.WorkDay=O.WorkDay and P.OilID<O.OilID))) as PREVMILE "
                           "from CarOil O where O.WorkDay=? and O.CarMile>0"),
            {day});
        // Results from all queried days go into one map keyed by OILID.
        for (int i = 0; i < before.size(); ++i) previousOf.insert(before.integer(i, QStringLiteral("OILID")), before.value(i, QStringLiteral("PREVMILE")));
    }
    for (int r = 0; r < rows.size(); ++r) {
        FuelStretch s;
        const qlonglong reading = rows.money(r, QStringLiteral("CARMILE")).roundedWon();
        if (reading > 0) {
            const QVariant previous = previousOf.value(rows.integer(r, QStringLiteral("OILID")));
            // A null PREVMILE, meaning no earlier reading, is passed to fuelStretch as nullopt;
            // otherwise the previous reading is rounded like the current one, and the litres are
            // passed too.
            s = fuelStretch(previous.isNull() ? std::nullopt : std::optional<qlonglong>(valueMoney(previous).roundedWon()), reading,
                            rows.money(r, QStringLiteral("OILLITER")));
        }
        // A missing distance becomes a null cell.
        rows.setValue(r, distanceAt, s.distanceKm ? QVariant(*s.distanceKm) : QVariant());
        rows.setValue(r, economyAt, economyText(s.kmPerLiter));
    }
}

void TFmCarOil::updateLastReading(const QString &day, qlonglong ownId)
{
    // The reset to 0 comes first, so an empty car number or an invalid date leaves no last reading
    // and an empty label.
    m_lastReading = 0;
    const QString car = TrimText(EdCarNo->text());
    // A past refuelling is compared with what was read up to its own day,
    // never with the readings that came after it.
    if (!car.isEmpty() && isDateText(day)) {
        try {
            // The subquery unions readings from CarMile, from CarOil except the ownId row, and
            // from CarFix, then takes the maximum over days up to and including day. CarMile's
            // Mile is cast to Numeric(18,4) in the first branch.
            const DbRows r = m_ctx.dm.AdoConnR.query(
                QStringLiteral("select max(R.MILE) from ("
                               "select WorkDay, Cast(Mile as Numeric(18,4)) as Mile from CarMile where CarNo=? "
                               "union all select WorkDay, CarMile from CarOil where CarNo=? and OilID<>? "
                               "union all select WorkDay, Mile from CarFix where CarNo=?) R where R.WorkDay<=?"),
                {car, car, ownId, car, day});
            // A DbError keeps the reading at 0.
            if (!r.isEmpty()) m_lastReading = valueMoney(r.value(0, 0)).roundedWon();
        } catch (const DbError &) {
        }
    }
    // The label appears only for a positive reading; for example, 12345 shows as "최근 마일리지 12,345
    // km".
    LbLastMile->setText(m_lastReading > 0 ? QStringLiteral("최근 마일리지 %1 km").arg(formatNumber(m_lastReading, QStringLiteral("#,0")))
                                          : QString());
    // The mileage box is re-marked against the new last reading.
    markReading();
}

// A reading below the vehicle's last known one is shown in red: most likely a typo.
void TFmCarOil::markReading()
{
    const qlonglong typed = CeMile->value().roundedWon();
    // For example, with a last reading of 50,000, typing 49,900 turns the box red. A typed 0 never
    // does, and neither does any reading when there is no last reading.
    const bool low = typed > 0 && m_lastReading > 0 && typed < m_lastReading;
    CeMile->setStyleSheet(low ? QStringLiteral("color: red;") : QString());
    CeMile->setToolTip(low ? QStringLiteral("최근 마일리지보다 작습니다.") : QString());
}

} // namespace dovra
