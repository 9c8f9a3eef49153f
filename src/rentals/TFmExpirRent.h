#pragma once

#include "services/Refreshable.h"
#include "services/ScreenContext.h"
#include "ui/PeriodBar.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QPushButton;

namespace dovra {

class DataGrid;
class DateEdit;
class RowsModel;

// For a period, each vehicle's contract with the latest end date in it.
class TFmExpirRent : public QWidget, public Refreshable, public LiveList {
    Q_OBJECT
public:
    explicit TFmExpirRent(ScreenContext context, QWidget *parent = nullptr);

    // Per vehicle, its contract with the latest end date in the period; users
    // who see only their own rows see the contracts of their own vehicles.
    static QString listSql(const QString &from, const QString &to, const LoginState &login);

    bool search();
    // F5: the period read again.
    void refreshSearch() override { if (m_searched) search(); }
    // A save elsewhere to the listed tables: the searched period read again
    // in place (the notice shows while a window is open over the list).
    void tablesChanged(const QStringList &tables) override { if (m_searched) m_follow->tablesChanged(tables); }
    bool noticeShown() const { return m_follow->noticeShown(); }
    void print();
    int rowCount() const;
    const RowsModel *model() const { return m_model; }
    void setPeriod(const QString &from, const QString &to);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    ScreenContext m_ctx;
    QComboBox *cBoxFilter;
    DateEdit *EdDay1;
    DateEdit *EdDay2;
    QPushButton *m_print;
    RowsModel *m_model;
    DataGrid *DgSafe;
    bool m_searched = false;
    std::unique_ptr<PeriodFollower> m_follow;
};

} // namespace dovra
