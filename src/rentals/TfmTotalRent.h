#pragma once

#include "data/Money.h"
#include "services/Refreshable.h"
#include "services/ScreenContext.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace dovra {

class DataGrid;
class DateEdit;
class KeyNav;
class ListFiller;
class PickList;
class RowsModel;
class TFmCarRentEdit;
class VehiclePicker;

// Contracts ending in a period, by client and/or vehicle, with sums.
class TfmTotalRent : public QDialog, public LiveList {
    Q_OBJECT
public:
    explicit TfmTotalRent(ScreenContext context, QWidget *parent = nullptr);

    bool search();
    void clearFilters();
    void print();
    // The client's statement for a month: the filter's client, or the current row's.
    void printStatement();
    // Saves on other PCs: the list read again in place (current contract and
    // scroll kept) unless a window is open over it; F5 does the same.
    void tablesChanged(const QStringList &tables) override;
    bool reloadInPlace();
    void editRow(int row);
    int rowCount() const;
    QString sumDeposit() const;
    QString sumPay() const;
    // Runs the contract card; replaceable in tests (the default shows it modally).
    std::function<void(TFmCarRentEdit &)> runCard;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateSums();
    void addToSums(int first, int last);
    // After the card changed a contract: its row read again in place; false when the list must be read again.
    bool refreshRow(int row, const QString &seq);

    ScreenContext m_ctx;
    DateEdit *deStartDay;
    DateEdit *DeEndDay;
    QLineEdit *EdEnterName;
    QLineEdit *EdCarNo;
    QLineEdit *edCarName;
    RowsModel *m_model;
    DataGrid *GridJaeKo;
    QLabel *m_sumDeposit;
    QLabel *m_sumPay;
    QLabel *m_notice;
    PickList *m_clients;
    VehiclePicker *m_vehicles;
    KeyNav *m_nav;
    bool m_searched = false;
    ListFiller *m_filler;
    Money m_depositSum, m_paySum; // of the rows in the list, kept as they arrive
    QString m_listSql; // the last search without its order
};

} // namespace dovra
