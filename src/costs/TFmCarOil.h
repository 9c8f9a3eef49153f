#pragma once

#include "DayLog.h"

class QLabel;

namespace dovra {

class MoneyEdit;
class NamePicker;

// The fuel log. Each row also shows the distance since the vehicle's
// previous refuelling with a reading and the economy of that stretch.
class TFmCarOil : public DayLog {
    Q_OBJECT
public:
    explicit TFmCarOil(ScreenContext context, QWidget *parent = nullptr);

    // The vehicle's highest odometer reading (fuel, repair and work records)
    // up to the day of the row in the entry, the row itself left out; 0 when none.
    qlonglong lastReading() const { return m_lastReading; }

protected:
    void fillInputs(const DbRows &rows, int row) override;
    void clearInputs() override;
    bool checkInputs() override;
    QList<DayLogValue> rowValues(const QString &day) const override;
    void afterRead(DbRows &rows) override;
    QWidget *vehiclePicked() override;

private:
    // ownId: the loaded refuelling (0 for a new one), which is no earlier reading of itself.
    void updateLastReading(const QString &day, qlonglong ownId);
    void markReading();

    QLineEdit *EdCarOil, *EdCarOilCom;
    MoneyEdit *CeOilDanGa, *CeOilMoney, *CeOilLiter, *CeMile;
    QLabel *LbLastMile;
    NamePicker *m_stations;
    NamePicker *m_fuels;
    qlonglong m_lastReading = 0;
    bool m_priceTyped = false; // a unit price typed since the last fuel-kind pick
};

} // namespace dovra
