#pragma once

#include "VehicleCosts.h"
#include "services/Refreshable.h"
#include "services/ScreenContext.h"
#include "ui/EditWatch.h"
#include "ui/F12Dialog.h"

#include "data/DbRows.h"
#include "reports/ReportModel.h"
#include "reports/SheetExport.h"

#include <QDate>
#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace dovra {

class CostChart;
class VehicleLookup;
class DataGrid;
class DateEdit;
class RowsModel;
struct CostRecord;
struct RentalRecord;
class NamePicker;

// "차량 통계": the repairs, refuellings and other expenses of a period, for
// all vehicles or one, grouped by date or vehicle with subtotals and totals,
// to the preview, the printer or a spreadsheet.
class TFmCarFeeCalc : public F12Dialog, public LiveList {
    Q_OBJECT
public:
    // item: the output chosen when the window opens (0 … 6).
    TFmCarFeeCalc(ScreenContext context, int item, QWidget *parent = nullptr);

    void setOutput(int item);
    int output() const;
    void setQuickPeriod(int choice);
    void setPeriod(const QString &from, const QString &to);
    void setOneVehicle(const QString &carNo);

    // "검색하기(&V)" and "인 쇄(&P)"; false when nothing was shown or printed.
    bool preview(bool toPrinter = false);
    // "엑셀 변환": the written file, or empty.
    QString exportSheet();

    // The list of one output (0 … 5) with the screen's checks; nullopt after telling the user why not.
    std::optional<DbRows> buildList(int item, bool withChecks = true, bool withFilters = true);
    // The report the preview shows for the chosen output, footers included; empty when refused.
    std::optional<ReportDocument> buildReport();
    std::optional<SheetLayout> buildSheet();

    QDate today = QDate::currentDate();

    // The second page, "차량별 손익": per vehicle over the period, distance,
    // litres, economy, the three kinds of cost, cost per km, rental income
    // and margin; printed and exported like the outputs; and the monthly chart.
    bool calculateCosts();
    const DbRows &costRows() const;
    bool previewCosts();
    QString exportCosts();
    bool showChart();
    // Utilisation per vehicle over the period (its own page): list, preview, sheet.
    bool calculateUtilisation();
    const DbRows &utilisationRows() const;
    bool previewUtilisation();
    QString exportUtilisation();
    // The fleet's utilisation of each month of the period as a chart.
    bool showUtilisationChart();
    // Shows the chart window (tests replace it).
    std::function<void(CostChart &)> runChart;

    // A calculated table is not worked out again under the user when another
    // PC saves (it can take seconds on a large fleet): the notice shows, and
    // F5 calculates the shown table again.
    void tablesChanged(const QStringList &tables) override;
    bool noticeShown() const;
    void recalculateShown();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString periodLabel() const;
    QString vehicleLabel() const;
    bool probe();
    bool periodAndVehicleOk();
    // buildList, with "등록된 자료가 없습니다." for an empty one.
    std::optional<DbRows> listWithRows(int item);
    void outputChanged();
    struct CostInputs;
    bool loadCostRecords(CostInputs *in);

    ScreenContext m_ctx;
    QButtonGroup *RgOutput, *RgDate, *RgCar;
    DateEdit *DeGiGan1, *DeGiGan2;
    QGroupBox *m_vehicleBox;
    QLineEdit *EdCarNo, *EdCarName, *EdCarUser, *EdCarFixCom;
    QCheckBox *CheckBox1, *CheckBox2, *cbCarNo;
    QPushButton *btnPreview;
    VehicleLookup *m_vehicles;
    NamePicker *m_repairTexts, *m_shops, *m_stations, *m_items;
    RowsModel *m_useModel = nullptr;
    QStringList m_useCars;
    QList<RentalRecord> m_useRentals;
    RowsModel *m_costModel;
    DataGrid *m_costGrid;
    bool m_centred = false;
    QTabWidget *m_tabs = nullptr;
    std::unique_ptr<ChangedNotice> m_notice;
};

} // namespace dovra
