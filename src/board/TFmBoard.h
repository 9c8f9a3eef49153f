#pragma once

#include "RentalBoard.h"
#include "services/Refreshable.h"
#include "services/ScreenContext.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QTableView>
#include <QTimer>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace dovra {

class DataGrid;
class DateEdit;
class RowsModel;
class TFmCarRentEdit;

// The board as a table: a row per vehicle, a column per day. Cells carry
// their colours, tooltips and accessible texts; the view draws the names
// across the bars.
class BoardModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // True for the cells of today's column.
    static constexpr int TodayRole = Qt::UserRole + 1;
    using QAbstractTableModel::QAbstractTableModel;
    void setBoard(BoardData board, const QDate &today);
    const BoardData &board() const { return m_board; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The cell's text for a screen reader and a tooltip: vehicle, day, what is on it.
    QString cellText(int vehicle, int day) const;

private:
    BoardData m_board;
    QDate m_today;
};

class BoardView : public QTableView {
    Q_OBJECT
public:
    explicit BoardView(QWidget *parent = nullptr);
signals:
    void chosen(); // Enter or a double-click
protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// 빈 차량 찾기: a period and an optional name text; the in-use vehicles free on every day of it.
class TFmFreeCars : public QDialog {
    Q_OBJECT
public:
    TFmFreeCars(ScreenContext &ctx, const QDate &from, const QDate &to, QWidget *parent = nullptr);
    bool search();
    int rowCount() const;
    // The vehicle chosen (Enter or a double-click), empty until then.
    BoardVehicle chosen;
    QDate from() const;
    QDate to() const;

    DateEdit *DeFrom;
    DateEdit *DeTo;
    QLineEdit *EdText;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    ScreenContext &m_ctx;
    QList<BoardVehicle> m_found;
    QLabel *m_doubtful; // the vehicles in doubt, listed apart
    RowsModel *m_model;
    DataGrid *m_grid;
};

// 배차 현황: the availability board.
class TFmBoard : public QWidget, public Refreshable, public LiveList {
    Q_OBJECT
public:
    explicit TFmBoard(ScreenContext context, QWidget *parent = nullptr);

    bool search();
    void refreshSearch() override { search(); }
    // Reads again a moment after a save anywhere.
    void refreshSoon();
    // Saves on other PCs of vehicles, contracts or repairs: read again a moment later.
    void tablesChanged(const QStringList &tables) override;
    void shiftMonth(int months);
    void setPeriod(const QDate &from, const QDate &to);
    // Enter / double-click: a bar opens its contract, empty days a new contract on them.
    void openCurrent();
    void findFreeVehicles();
    // The board as shown, to the preview (print, PDF) and to a spreadsheet.
    bool print();
    QString exportSheet();

    BoardModel *model() const { return m_model; }
    BoardView *view() const { return m_view; }
    QDate today = QDate::currentDate();
    // Replaceable in tests: the contract card and the free-vehicle dialog (defaults show them modally).
    std::function<void(TFmCarRentEdit &)> runCard;
    std::function<void(TFmFreeCars &)> runFreeCars;
    // Opens 임대 등록 on a new contract; the default opens the child window through the main window.
    std::function<void(const BoardVehicle &, const QDate &, const QDate &)> newContract;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    ScreenContext m_ctx;
    QLineEdit *EdText;
    QCheckBox *CbInUse;
    QComboBox *CbWorkSpot;
    DateEdit *DeFrom;
    DateEdit *DeTo;
    QLabel *m_status;
    BoardModel *m_model;
    BoardView *m_view;
    QTimer m_refresh;
};

} // namespace dovra
