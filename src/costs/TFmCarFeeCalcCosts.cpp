/*
 * Reads the database to build the statistics window's cost and utilisation pages. loadCostRecords
 * gathers the selected vehicles, their fuel, repair and expense records and the rental contracts
 * that overlap the period into CostInputs. calculateCosts turns those inputs into the cost table,
 * and showChart turns them into monthly totals. calculateUtilisation reads vehicles and contracts
 * separately and keeps them in m_useCars and m_useRentals for the utilisation chart. Every
 * preview, export and chart reads the database again first; tablesChanged only raises the notice,
 * and F5 recalculates the page that is showing.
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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

// The statistics window's cost page: each vehicle's running costs and rental
// income over the period, its print and sheet, and the monthly cost chart.

namespace dovra {

// Every vehicle of the selection (the user's own when they see only their
// own rows), its cost records in the period in date order, and the contracts
// that meet the period.
struct TFmCarFeeCalc::CostInputs {
    // Vehicle numbers in CarNo order; names maps each of them to its CarName.
    QStringList cars;
    QMap<QString, QString> names;
    // Appended kind by kind (fuel, then repair, then expense); each kind is in day-then-ID order.
    QList<CostRecord> records;
    QList<RentalRecord> rentals;
};

bool TFmCarFeeCalc::loadCostRecords(CostInputs *in)
{
    // Stops before any query is run when either check fails.
    if (!probe() || !periodAndVehicleOk()) return false;
    // The dates are inserted into the SQL as quoted text; the untrimmed dateText is used here.
    const QString from = QuotedText(DeGiGan1->dateText()), to = QuotedText(DeGiGan2->dateText());
    // Adds a filter only when the button with id 1 in RgCar is checked; it matches EdCarNo
    // exactly.
    const QString one = RgCar->checkedId() == 1 ? QStringLiteral(" and A.CarNo=") + QuotedText(EdCarNo->text()) : QString();
    // Appended to the vehicle query and to each of the three cost queries.
    const QString own = m_ctx.login.ownRowsFilter(QStringLiteral("A.userno"));
    try {
        DbConnection &db = m_ctx.dm.AdoConnR;
        const DbRows vehicles = db.query(QStringLiteral("select A.CarNo, A.CarName from Car A where 1=1") + one + own + QStringLiteral(" order by A.CarNo"));
        for (int r = 0; r < vehicles.size(); ++r) {
            in->cars << vehicles.text(r, QStringLiteral("CARNO"));
            in->names.insert(in->cars.last(), vehicles.text(r, QStringLiteral("CARNAME")));
        }
        // Hundreds of thousands of rows name a few thousand vehicles and days.
        DbRows::TextCache carTexts, dayTexts;
        const auto add = [&](const QString &sql, CostRecord::Kind kind) {
            const DbRows rows = db.query(sql);
            // By column number, found once: these lists run to hundreds of thousands of rows.
            const int car = rows.columnIndex(QStringLiteral("CARNO")), day = rows.columnIndex(QStringLiteral("WDAY")),
                      amount = rows.columnIndex(QStringLiteral("AMOUNT")), liters = rows.columnIndex(QStringLiteral("LITERS")),
                      reading = rows.columnIndex(QStringLiteral("READING"));
            // Grows capacity by this query's row count, keeping the records already added by
            // earlier kinds.
            in->records.reserve(in->records.size() + rows.size());
            for (int r = 0; r < rows.size(); ++r)
                in->records.append({carTexts.text(rows, r, car), dayTexts.text(rows, r, day), kind, valueMoney(rows.value(r, amount)),
                                    valueMoney(rows.value(r, liters)), valueMoney(rows.value(r, reading)).roundedWon()});
        };
        // The %1 is filled with each table's day column. For example, arg("A.WorkDay") after
        // "where A.WorkDay" gives ">=from and A.WorkDay<=to", which includes both ends of the
        // period.
        const QString within = QStringLiteral(">=") + from + QStringLiteral(" and %1<=") + to;
        add(QStringLiteral("select A.CarNo, A.WorkDay as WDay, A.OilMoney as Amount, A.OilLiter as Liters, A.CarMile as Reading from CarOil A "
                           "where A.WorkDay") + within.arg(QStringLiteral("A.WorkDay")) + one + own + QStringLiteral(" order by A.WorkDay, A.OilID"),
            CostRecord::Kind::Fuel);
        // Repairs are dated by IbGoDay. Liters is 0 because only fuel records carry litres.
        add(QStringLiteral("select A.CarNo, A.IbGoDay as WDay, A.FixMoney as Amount, 0 as Liters, A.Mile as Reading from CarFix A "
                           "where A.IbGoDay") + within.arg(QStringLiteral("A.IbGoDay")) + one + own + QStringLiteral(" order by A.IbGoDay, A.FixID"),
            CostRecord::Kind::Repair);
        // Expenses carry neither litres nor a reading, so both are selected as 0.
        add(QStringLiteral("select A.CarNo, A.WorkDay as WDay, A.Fee as Amount, 0 as Liters, 0 as Reading from CarFee A "
                           "where A.WorkDay") + within.arg(QStringLiteral("A.WorkDay")) + one + own + QStringLiteral(" order by A.WorkDay, A.FixID"),
            CostRecord::Kind::Expense);
        // Overlap test: a contract counts if it ends on or after the first day and starts on or
        // before the last. Contracts running past either edge are included.
        const DbRows contracts = db.query(QStringLiteral("select A.CarNo, A.StartDay, A.EndDay, A.PayKeum from CarRent A where A.EndDay>=") + from
                                          + QStringLiteral(" and A.StartDay<=") + to + one);
        const int car = contracts.columnIndex(QStringLiteral("CARNO")), start = contracts.columnIndex(QStringLiteral("STARTDAY")),
                  end = contracts.columnIndex(QStringLiteral("ENDDAY")), pay = contracts.columnIndex(QStringLiteral("PAYKEUM"));
        in->rentals.reserve(contracts.size());
        for (int r = 0; r < contracts.size(); ++r)
            in->rentals.append({carTexts.text(contracts, r, car), dayTexts.text(contracts, r, start), dayTexts.text(contracts, r, end),
                                valueMoney(contracts.value(r, pay))});
    } catch (const DbError &e) {
        // The server's own message follows the advice to check the network; nothing partly loaded
        // is used, because false is returned.
        m_ctx.prompt.message(QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 시도하세요.\n\n") + e.message());
        return false;
    }
    return true;
}

bool TFmCarFeeCalc::calculateCosts()
{
    CostInputs in;
    if (!loadCostRecords(&in)) return false;
    // The trimmed period texts go to the calculation, while the queries above used the quoted
    // texts.
    const QList<VehicleCostRow> rows = vehicleCosts(in.cars, in.records, in.rentals, DeGiGan1->dateText().trimmed(), DeGiGan2->dateText().trimmed());
    DbRows table;
    table.columns = {QStringLiteral("CARNO"), QStringLiteral("CARNAME"), QStringLiteral("DISTANCE"), QStringLiteral("LITERS"), QStringLiteral("ECONOMY"),
                     QStringLiteral("FUEL"), QStringLiteral("REPAIR"), QStringLiteral("OTHER"), QStringLiteral("TOTAL"), QStringLiteral("COSTPERKM"),
                     QStringLiteral("INCOME"), QStringLiteral("MARGIN")};
    // Each Money value is wrapped unchanged; only economy is rounded, to one decimal.
    const auto money = [](Money m) { return QVariant::fromValue(m); };
    // Missing distance, economy or cost per km become null QVariants, so those cells stay blank
    // instead of showing zero.
    for (const VehicleCostRow &r : rows)
        table.appendRow({r.carNo, in.names.value(r.carNo), r.distanceKm ? QVariant(*r.distanceKm) : QVariant(), money(r.liters),
                           r.kmPerLiter ? QVariant::fromValue(roundedTo(Money::fromDouble(*r.kmPerLiter), 1)) : QVariant(), money(r.fuel),
                           money(r.repair), money(r.other), money(r.total), r.costPerKm ? money(*r.costPerKm) : QVariant(), money(r.income),
                           money(r.margin)});
    // Replaces whatever table was shown before. The notice is hidden because the table now matches
    // the database.
    m_costModel->setRows(table);
    m_notice->hide();
    // The model has already been set, so an empty result also clears the page before the message.
    if (table.isEmpty()) m_ctx.prompt.message(QStringLiteral("등록된 자료가 없습니다."));
    return !table.isEmpty();
}

const DbRows &TFmCarFeeCalc::costRows() const
{
    return m_costModel->rows();
}

bool TFmCarFeeCalc::previewCosts()
{
    // Recalculates first, so the print always matches the current data and the page's table.
    if (!calculateCosts()) return false;
    const BandReportForm form = vehicleCostPrint(periodLabel(), vehicleLabel(), reportCompanyName(m_ctx.dm));
    ReportDocument doc = buildBandReport(form, DbRowsSource(m_costModel->rows()));
    // The footers carry the form's summaryCompany.
    doc.addPageFooters(form.summaryCompany);
    m_ctx.reports.preview(doc);
    return true;
}

QString TFmCarFeeCalc::exportCosts()
{
    if (!calculateCosts()) return QString();
    const SheetSection s = vehicleCostSheet(m_costModel->rows());
    SheetExporter exporter(m_ctx.prompt, this);
    // Uses the context's file opener, when one is set, in place of the exporter's own.
    if (m_ctx.openFile) exporter.openFile = m_ctx.openFile;
    return exporter.run({QStringLiteral("차량별 손익"), {s}}, QStringLiteral("차량별 손익"));
}

bool TFmCarFeeCalc::showChart()
{
    CostInputs in;
    if (!loadCostRecords(&in)) return false;
    // Only cost records feed the chart; rentals are ignored, and the cost table and notice are
    // left untouched.
    const QList<MonthCosts> months = monthlyCosts(in.records, DeGiGan1->dateText().trimmed(), DeGiGan2->dateText().trimmed());
    CostChart chart(m_ctx, months, QStringLiteral("월별 비용 (") + periodLabel() + QStringLiteral(", ") + vehicleLabel() + QLatin1Char(')'), this);
    // Without runChart nothing is shown, yet true is still returned.
    if (runChart) runChart(chart);
    return true;
}

bool TFmCarFeeCalc::calculateUtilisation()
{
    if (!probe() || !periodAndVehicleOk()) return false;
    const QString fromText = DeGiGan1->dateText().trimmed(), toText = DeGiGan2->dateText().trimmed();
    // Same single-vehicle filter as the cost queries. No own-rows filter is added to the contract
    // query.
    const QString one = RgCar->checkedId() == 1 ? QStringLiteral(" and A.CarNo=") + QuotedText(EdCarNo->text()) : QString();
    QStringList cars;
    QHash<QString, QString> names;
    QList<RentalRecord> rentals;
    try {
        DbConnection &db = m_ctx.dm.AdoConnR;
        const DbRows vehicles = db.query(QStringLiteral("select A.CarNo, A.CarName from Car A where 1=1") + one +
                                         m_ctx.login.ownRowsFilter(QStringLiteral("A.userno")) + QStringLiteral(" order by A.CarNo"));
        for (int r = 0; r < vehicles.size(); ++r) {
            cars << vehicles.text(r, QStringLiteral("CARNO"));
            names.insert(cars.last(), vehicles.text(r, QStringLiteral("CARNAME")));
        }
        // The period is bound as the two trimmed texts through placeholders, rather than quoted
        // into the SQL as in loadCostRecords.
        const DbRows contracts = db.query(QStringLiteral("select A.CarNo, A.StartDay, A.EndDay, A.PayKeum from CarRent A where A.EndDay>=?"
                                                         " and A.StartDay<=?") + one,
                                          {fromText, toText});
        for (int r = 0; r < contracts.size(); ++r)
            rentals.append({contracts.text(r, QStringLiteral("CARNO")), contracts.text(r, QStringLiteral("STARTDAY")),
                            contracts.text(r, QStringLiteral("ENDDAY")), contracts.money(r, QStringLiteral("PAYKEUM"))});
    } catch (const DbError &e) {
        m_ctx.prompt.message(QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 시도하세요.\n\n") + e.message());
        return false;
    }
    // The table is replaced before the empty check, so an empty selection clears the page.
    m_useModel->setRows(utilisationTable(utilisation(cars, rentals, fromText, toText), names));
    // Kept so that showUtilisationChart uses exactly the vehicles and contracts behind the table
    // just shown.
    m_useCars = cars;
    m_useRentals = rentals;
    m_notice->hide();
    // False only when no vehicle was selected; vehicles without contracts still count.
    if (cars.isEmpty()) m_ctx.prompt.message(QStringLiteral("등록된 자료가 없습니다."));
    return !cars.isEmpty();
}

bool TFmCarFeeCalc::showUtilisationChart()
{
    // Recalculating here also refreshes the utilisation page's table and hides the notice.
    if (!calculateUtilisation()) return false;
    const QList<MonthUtilisation> months =
        monthlyUtilisation(m_useCars, m_useRentals, DeGiGan1->dateText().trimmed(), DeGiGan2->dateText().trimmed());
    CostChart chart(m_ctx, months, QStringLiteral("월별 가동률 (") + periodLabel() + QStringLiteral(", ") + vehicleLabel() + QLatin1Char(')'), this);
    if (runChart) runChart(chart);
    return true;
}

const DbRows &TFmCarFeeCalc::utilisationRows() const
{
    return m_useModel->rows();
}

bool TFmCarFeeCalc::previewUtilisation()
{
    if (!calculateUtilisation()) return false;
    ReportDocument doc = buildBandReport(utilisationPrint(periodLabel(), vehicleLabel()), DbRowsSource(m_useModel->rows()));
    doc.addPageFooters(reportCompanyName(m_ctx.dm));
    m_ctx.reports.preview(doc);
    return true;
}

QString TFmCarFeeCalc::exportUtilisation()
{
    if (!calculateUtilisation()) return QString();
    SheetExporter exporter(m_ctx.prompt, this);
    if (m_ctx.openFile) exporter.openFile = m_ctx.openFile;
    return exporter.run({QStringLiteral("차량별 가동률"), {utilisationSheet(m_useModel->rows())}}, QStringLiteral("차량별 가동률"));
}

void TFmCarFeeCalc::tablesChanged(const QStringList &tables)
{
    static const QStringList used = {QStringLiteral("CAR"), QStringLiteral("CAROIL"), QStringLiteral("CARFIX"), QStringLiteral("CARFEE"),
                                     QStringLiteral("CARRENT")};
    // Tab 1 is the cost page and tab 2 the utilisation page. The notice appears only when the page
    // showing already holds a calculated table; other tabs and empty tables are ignored.
    const bool shown = (m_tabs->currentIndex() == 1 && m_costModel->rowCount() > 0) || (m_tabs->currentIndex() == 2 && m_useModel->rowCount() > 0);
    if (!shown) return;
    // Names are compared in upper case and must match exactly. The first table that this page uses
    // shows the notice; nothing is recalculated.
    for (const QString &t : tables)
        if (used.contains(t)) {
            m_notice->show();
            return;
        }
}

bool TFmCarFeeCalc::noticeShown() const
{
    return m_notice->shown();
}

void TFmCarFeeCalc::recalculateShown()
{
    // On any tab other than 1 or 2 this does nothing.
    if (m_tabs->currentIndex() == 1) calculateCosts();
    else if (m_tabs->currentIndex() == 2) calculateUtilisation();
}

void TFmCarFeeCalc::keyPressEvent(QKeyEvent *event)
{
    // Only a plain F5 recalculates; F5 with a modifier, and every other key, go to F12Dialog.
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        recalculateShown();
        return;
    }
    F12Dialog::keyPressEvent(event);
}

} // namespace dovra
