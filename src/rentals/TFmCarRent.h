#pragma once

#include "services/Refreshable.h"
#include "ui/EditWatch.h"
#include "services/ScreenContext.h"

#include <QDate>
#include <QWidget>
#include <memory>

class QComboBox;
class QLineEdit;

namespace dovra {

class ContractCard;
class DataGrid;
class KeyNav;
class RowsModel;
class VehiclePicker;

// Rental contracts of one vehicle: pick the vehicle, list its contracts,
// add, modify and delete them on the card.
class TFmCarRent : public QWidget, public RecordOpener, public Refreshable, public LiveList {
    Q_OBJECT
public:
    explicit TFmCarRent(ScreenContext context, QWidget *parent = nullptr);

    void search();
    void selectRow(int row);
    void save(bool modify);
    void deleteContract();
    void clearCard();
    bool searched() const { return m_searched; }
    int rowCount() const;
    // Re-runs the list and empties the card (after a change elsewhere).
    void refreshFromOutside();
    void refreshSearch() override;
    // Saves on other PCs: the vehicle's list read again in place; with a card
    // being typed in, only the notice (F5 reads again).
    void tablesChanged(const QStringList &tables) override;
    bool noticeShown() const;
    // Lists the vehicle's contracts and loads the one with the serial into the card.
    void openOn(const QString &carNo, const QString &seqNo) override;
    // A new contract of the vehicle with its dates filled in (from the availability board).
    void startNew(const QString &carNo, const QString &carName, const QDate &start, const QDate &end);
    VehiclePicker *vehiclePicker() const { return m_vehicles; }
    ContractCard *card() const { return m_card; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString listSql(const QString &car) const;
    // Reads the contracts of a vehicle into the list; false when it could not.
    bool readList(const QString &car, bool reportErrors = true);

    ScreenContext m_ctx;
    QLineEdit *EdCarNo;
    QLineEdit *edCarName;
    QComboBox *ComboBox1;
    ContractCard *m_card;
    RowsModel *QyCarFix;
    DataGrid *GridCarFix;
    VehiclePicker *m_vehicles;
    KeyNav *m_nav;
    KeyNav *m_cardNav;
    bool m_searched = false;
    std::unique_ptr<ChangedNotice> m_notice;
    QString m_listCar;
};

} // namespace dovra
