#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QComboBox;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace dovra {

class ChangedNotice;
class DataGrid;
class DateEdit;
class DbRows;
class Prompt;
class RowsModel;

// The top row of the period lists: "항목" with its kinds, "기간" with two
// date boxes joined by "∼", "검색하기(&V)", "인 쇄(&P)" and "종료(F12)".
// Enter moves from the first date to the second and then to the search button.
struct PeriodBar {
    QComboBox *kind;
    DateEdit *from;
    DateEdit *to;
    QPushButton *search;
    QPushButton *print;
    QPushButton *close;
    QHBoxLayout *layout;
};
PeriodBar makePeriodBar(QWidget *owner, const QStringList &kinds);

// A whole period-list screen's frame: the bar above a grid over its own
// model, in a layout on the screen; the bar's buttons run search and print
// and close the screen. The period starts as from–to.
struct PeriodScreen {
    PeriodBar bar;
    RowsModel *model;
    DataGrid *grid;
};
PeriodScreen makePeriodScreen(QWidget *screen, const QStringList &kinds, const QString &gridName, const QString &from,
                              const QString &to, const std::function<void()> &search, const std::function<void()> &print);

// The period's two texts as the lists check them: an empty box gives
// "날자를 바르게 입력하세요", a partly typed one "날자를 바르게 입력하세요!".
// False after telling the user.
bool checkPeriod(Prompt &prompt, const QString &from, const QString &to);

// Fills a period list with the rows read: a failing read is told with the
// database's text (false, the list as it was); otherwise the grid goes to
// its first row, and an empty result is told with "찾는 자료가 없습니다.".
bool showPeriodRows(Prompt &prompt, RowsModel *model, DataGrid *grid, const std::function<DbRows()> &read);

// A period list that follows saves made elsewhere. show() fills the list as
// showPeriodRows does and keeps the reading of the searched period; when one
// of the list's tables changes, that reading runs again in place: nothing is
// told (a failing read leaves the list as it was, an empty result is an
// empty list), the current row stays on the row with the same values in the
// key columns while it is still there, and the list keeps its scroll
// position. With a window open over the list the notice shows instead.
class PeriodFollower {
public:
    PeriodFollower(QWidget *screen, RowsModel *model, DataGrid *grid, QStringList tables, QStringList keyColumns);
    ~PeriodFollower();
    bool show(Prompt &prompt, std::function<DbRows()> read);
    void tablesChanged(const QStringList &changed);
    bool noticeShown() const;

private:
    bool readAgain();
    RowsModel *m_model;
    DataGrid *m_grid;
    QStringList m_tables, m_keys;
    std::function<DbRows()> m_read; // the searched period's reading
    std::unique_ptr<ChangedNotice> m_notice;
};

} // namespace dovra
