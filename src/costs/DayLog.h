#pragma once

#include "DayLogRows.h"

#include "services/Refreshable.h"
#include "ui/EditWatch.h"
#include "ui/LoadedRow.h"
#include "services/ScreenContext.h"
#include "ui/RowsModel.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace dovra {

class VehicleLookup;
class DataGrid;
class DateEdit;
class DbRows;
class KeyNav;

// The running-cost day logs (fuel, repairs, other expenses): one day at a
// time, that day's rows in a list, and an entry panel that adds, modifies
// and deletes them. What the three share lives here; each log gives its
// table, texts and inputs, and writes its own SQL.
class DayLog : public QWidget, public Refreshable, public LiveList {
    Q_OBJECT
public:
    struct Definition {
        QString objectName;        // "TFmCarOil"
        QString caption;           // "연료 현황"
        QString dayCaption;        // the caption button before the date box: "연료 보충일자"
        QString entryTitle;        // the entry panel's frame: "주유 내역"
        QString gridName;          // "GridCarOil"
        QString table;             // "CarOil"
        QString idColumn;          // "OILID"
        QString currentScreen;     // "CAROIL": set after a search that needed a reconnect
        QString dateMessage;       // "날짜를 바르게 입력하세요"
        QString dayChangedMessage; // the message when a save moves the list to another day
        bool dayMessageFirst;      // shown before the save (else after it)
        QString modifyRefused;     // loaded row is not the current row
        QString saveLostNetwork;   // the rollback of a failed save failed too
        QList<RowsModel::Column> columns;
        int statisticsItem = 0;    // the output "기간조회·인쇄(&P)" opens the statistics screen on
    };

    DayLog(ScreenContext context, Definition definition, QWidget *parent = nullptr);

    // "검 색(&F2)": the rows of the date box's day; false when nothing was read.
    bool search();
    void refreshSearch() override;
    // Saves on other PCs into this log: the day read again in place, or with
    // inputs typed in, the notice (F5 reads again).
    void tablesChanged(const QStringList &tables) override;
    bool noticeShown() const;
    void loadRow(int row);
    void save(bool modify);
    void deleteRow();
    void clearEntry();

    int rowCount() const { return m_model->rowCount(); }
    QString listDate() const { return m_listDate; }
    qlonglong loadedId() const { return m_loadedId; }

protected:
    // The connection was found gone and replaced outside a search: the next
    // search tells the other open screens, as a search that reconnects does.
    void markReconnected() { m_reconnectedOutside = true; }
    // An input with its label in the entry grid (span: input columns).
    static void placeInput(QGridLayout *entry, int row, int col, const QString &label, QWidget *input, int span = 1);
    // Builds the layout once the log's own inputs exist: entry holds them.
    void finishLayout(QGridLayout *entry, const QList<QWidget *> &chain);
    // The log's parts.
    virtual void fillInputs(const DbRows &rows, int row) = 0;
    virtual void clearInputs() = 0;
    // Checks beyond the date, work area and vehicle; false after telling the user.
    virtual bool checkInputs() { return true; }
    // The row's stored columns and values (the add also stores the user's number).
    virtual QList<DayLogValue> rowValues(const QString &day) const = 0;
    // Runs first in every search (the expense log refills its item box there).
    virtual void beforeSearch() {}
    // Work on the rows just read: extra columns (the fuel log's stretches) or related reads.
    virtual void afterRead(DbRows &) {}
    // After a vehicle was picked into the number and name boxes; returns
    // where the focus goes next.
    virtual QWidget *vehiclePicked() = 0;
    // A loaded row also sets the date box (the repair log).
    virtual bool loadSetsDay() const { return false; }

    bool dateOk();
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

    ScreenContext m_ctx;
    Definition m_def;
    DateEdit *DeWorkDay;
    QCheckBox *CbMiSaYong;
    QLineEdit *EdCarNo, *EdCarName;
    QPushButton *BtnPrint;
    QPushButton *m_add, *m_modify, *m_clear, *m_delete;
    RowsModel *m_model;
    DataGrid *m_grid;
    VehicleLookup *m_vehicles;
    KeyNav *m_nav;

private:
    bool readList(const QString &day, bool reportErrors);
    QString listSql(const QString &day) const;

    QString m_listDate;
    bool m_open = false;
    EditWatch *m_edits = nullptr;
    std::unique_ptr<ChangedNotice> m_notice;
    bool m_searchedOnce = false;
    bool m_reconnectedOutside = false;
    qlonglong m_loadedId = 0;
    LoadedRow m_loadedRow; // the row in the inputs, as loaded
    // The columns the log writes (a stamp compares those).
    QStringList writtenColumns() const;
};

} // namespace dovra
