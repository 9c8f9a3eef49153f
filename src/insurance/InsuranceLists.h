#pragma once

#include "data/DbRows.h"
#include "reports/ReportBuilders.h"
#include "services/Refreshable.h"
#include "services/ScreenContext.h"
#include "ui/PeriodBar.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace dovra {

class DataGrid;
class DateEdit;
class RowsModel;

// "2024-03-05" → "2024년 03월 05일", the date line of the insurance prints.
QString reportDateLine(const QString &dateText);

// The ruled insurance prints: A4 landscape, 24 rows a page.
GridReportForm TFmPrBoHem(const QString &dateLine);
GridReportForm TFmPrBoNapbuDate(const QString &dateLine);

// The contracts of the status list: each vehicle's contract(s) with its
// latest expiry date, or every contract. Every user sees every vehicle.
QString insuranceStatusSql(bool includeEarlier);

// Insurance contract status: preview or export the contract list.
class TFmBoHeomSt : public QWidget {
    Q_OBJECT
public:
    explicit TFmBoHeomSt(ScreenContext context, QWidget *parent = nullptr);
    bool preview();
    // The written file's path, empty when nothing was written.
    QString exportSheet();
    QCheckBox *includeEarlier() const { return CbPrevious; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool readList(DbRows *rows);
    ScreenContext m_ctx;
    QCheckBox *CbPrevious;
};

// Premium payments within a period, each with its ordinal among all the
// payments of its contract.
class TFmBoNapbuDate : public QWidget, public Refreshable, public LiveList {
    Q_OBJECT
public:
    explicit TFmBoNapbuDate(ScreenContext context, QWidget *parent = nullptr);
    bool search();
    // F5: the period read again.
    void refreshSearch() override { if (m_searched) search(); }
    // A save elsewhere to the listed tables: the searched period read again
    // in place (the notice shows while a window is open over the list).
    void tablesChanged(const QStringList &tables) override { if (m_searched) m_follow->tablesChanged(tables); }
    bool noticeShown() const { return m_follow->noticeShown(); }
    void print();
    void setPeriod(const QString &from, const QString &to);
    const RowsModel *model() const { return m_model; }

protected:
    void showEvent(QShowEvent *event) override;
    // F12 does nothing here: only the button closes this window.
    void keyPressEvent(QKeyEvent *event) override;

private:
    ScreenContext m_ctx;
    QComboBox *cBoxFilter;
    DateEdit *EdDay1;
    DateEdit *EdDay2;
    RowsModel *m_model;
    DataGrid *GridNapbu;
    bool m_searched = false;
    std::unique_ptr<PeriodFollower> m_follow;
    bool m_shown = false;
};

} // namespace dovra
