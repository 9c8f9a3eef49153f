#pragma once

#include "services/Refreshable.h"
#include "services/ScreenContext.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dovra {

class CostVehiclePicker;
class DbRows;
class DataGrid;
class DateEdit;
class KeyNav;
class MoneyEdit;
class NamePicker;
class RowsModel;

// The fuel log: one refuelling day at a time, its rows, and the entry panel
// that adds, modifies and deletes them. Each row shows the distance since the
// vehicle's previous refuelling with a reading and the economy of that stretch.
class TFmCarOil : public QWidget, public Refreshable {
    Q_OBJECT
public:
    explicit TFmCarOil(ScreenContext context, QWidget *parent = nullptr);

    // "검 색(&F2)": the rows of the date box's day; false when nothing was read.
    bool search();
    void refreshSearch() override;
    void loadRow(int row);
    void save(bool modify);
    void deleteRow();
    void clearEntry();

    int rowCount() const;
    QString listDate() const { return m_listDate; }
    qlonglong loadedId() const { return m_loadedId; }
    // The vehicle's highest known odometer reading (fuel, repair and work records); 0 when none.
    qlonglong lastReading() const { return m_lastReading; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool readList(const QString &day, bool reportErrors);
    QString listSql(const QString &day) const;
    void addStretches(DbRows &rows);
    void vehicleChosen(const QString &carNo, const QString &carName);
    void updateLastReading();
    void markReading();
    bool dateOk();

    ScreenContext m_ctx;
    DateEdit *DeWorkDay;
    QCheckBox *CbMiSaYong;
    QLineEdit *EdCarNo, *EdCarName, *EdCarOil, *EdCarOilCom;
    MoneyEdit *CeOilDanGa, *CeOilMoney, *CeOilLiter, *CeMile;
    QLabel *LbLastMile;
    QPushButton *m_add;
    RowsModel *QyCarOil;
    DataGrid *GridCarOil;
    CostVehiclePicker *m_vehicles;
    NamePicker *m_stations;
    NamePicker *m_fuels;
    KeyNav *m_nav;
    QString m_listDate;
    bool m_open = false;
    bool m_searchedOnce = false;
    qlonglong m_loadedId = 0;
    qlonglong m_lastReading = 0;
};

} // namespace dovra
