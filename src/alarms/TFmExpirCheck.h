#pragma once

#include "reports/ReportBuilders.h"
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

// The inspection and insurance expiries of a period: per vehicle its latest
// inspection end, insurance end or next instalment date inside the period.
class TFmExpirCheck : public QWidget, public Reopenable, public Refreshable, public LiveList {
    Q_OBJECT
public:
    enum Kind { Inspection = 0, InsuranceEnd = 1, Instalment = 2 };
    explicit TFmExpirCheck(ScreenContext context, QWidget *parent = nullptr);

    // The kind named by the data module's ExpiryMode ("GUMSA", "BOHEOM", "BUNNAP").
    static int kindOf(const QString &expiryMode);
    static QString listSql(int kind, const QString &from, const QString &to, const QString &ownerFilter);
    static GridReportForm TFmPrExpirCheck(int kind);

    bool search();
    // F5: the period read again.
    void refreshSearch() override { if (m_searched) search(); }
    // A save elsewhere to the listed tables: the searched period read again
    // in place (the notice shows while a window is open over the list).
    void tablesChanged(const QStringList &tables) override { if (m_searched) m_follow->tablesChanged(tables); }
    bool noticeShown() const { return m_follow->noticeShown(); }
    void print();
    void setPeriod(const QString &from, const QString &to);
    void setKind(int kind);
    int kind() const;
    const RowsModel *model() const { return m_model; }
    // Opened again from the menu: takes the kind asked for now.
    void reopened() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setTitles();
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
