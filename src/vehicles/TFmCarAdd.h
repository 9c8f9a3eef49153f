#pragma once

#include "services/ScreenContext.h"
#include "services/Refreshable.h"
#include "ui/EditWatch.h"
#include "ui/LoadedRow.h"
#include "services/RegisterField.h"

#include <QWidget>
#include <memory>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace dovra {

class DataGrid;
class DateEdit;
class KeyNav;
class MoneyEdit;
class RowsModel;

// The vehicle register with the inspection periods of each vehicle.
class TFmCarAdd : public QWidget, public Refreshable, public RecordOpener, public LiveList {
    Q_OBJECT
public:
    explicit TFmCarAdd(ScreenContext context, QWidget *parent = nullptr);

    // Reloads the list ("재검색(&F2)"); false when the data could not be read.
    bool reload();
    void refreshSearch() override { reload(); }
    // Saves on other PCs of vehicles or inspection periods: read again on the same vehicle,
    // or with inputs typed in, the notice (F5 reads again).
    void tablesChanged(const QStringList &tables) override;
    bool noticeShown() const;
    // The register's fields in list order (the exported sheet's columns).
    // Goes to the vehicle in the list (its inspection periods below).
    void openOn(const QString &carNo, const QString &record) override;
    void search();
    void selectVehicle(int row);
    void saveVehicle(bool modify);
    void deleteVehicle();
    void clearVehicle();
    void selectPeriod(int row);
    void savePeriod(bool modify);
    void deletePeriod();
    void clearPeriod();
    void printRegister(bool preview);
    void printInspections();
    QString exportSheet();

    int currentRow() const;
    QString currentCarNo() const;
    bool listOpen() const { return m_listOpen; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Field {
        QLineEdit *edit;
        QString column;
        QString label;
        int bytes;
    };
    void loadPeriods();
    void clearPeriodInputs();
    void showFirstOrEmpty(const QString &carNo);
    bool probe();
    QString sayong() const;

    ScreenContext m_ctx;
    QList<Field> m_fields;
    QLineEdit *EdCarNo = nullptr;
    MoneyEdit *CeManageBi;
    QButtonGroup *RgCarSaYong;
    QLineEdit *CarNoBox;
    QButtonGroup *rgFind;
    RowsModel *QyCar;
    DataGrid *GridCar;
    DataGrid *GridJeWon;
    DataGrid *GridCar2;
    QTabWidget *m_pages;
    QGroupBox *m_checkGroup;
    DateEdit *DeStartDay;
    DateEdit *DeEndDay;
    QLineEdit *EdCheck;
    RowsModel *QyCheck;
    DataGrid *GridCheck;
    KeyNav *m_nav;
    bool m_listOpen = false;
    EditWatch *m_edits = nullptr;
    std::unique_ptr<ChangedNotice> m_notice;
    bool m_reconnected = false;
    // What the inputs hold: a modify writes these rows, never just the
    // list's current one. Empty when nothing is loaded.
    QString m_loadedCarNo;
    // The columns the vehicle card writes: a change elsewhere to any of them stops its save.
    QStringList stampColumns() const;
    LoadedRow m_loadedCar;   // the vehicle in the inputs, as loaded
    LoadedRow m_loadedCheck; // the inspection period in its inputs
    struct LoadedPeriod {
        QString carNo, start, end;
    } m_loadedPeriod;
};

} // namespace dovra
