/*
 * Builds the period-list screens and keeps their lists current. makePeriodBar lays out the kind
 * box, the two date boxes and the buttons, and chains Enter through the dates to the search
 * button. makePeriodScreen puts that bar above a grid bound to a new model and wires the buttons
 * to the caller's search and print. Before a search, checkPeriod vets the two date texts;
 * showPeriodRows then fills the model and reports a failed read or an empty result. PeriodFollower
 * keeps the last read that succeeded and, when a watched table changes, runs it again in place
 * without moving the current row or the scroll position.
 */
#include "PeriodBar.h"

#include <QScrollBar>

#include "CloseScreen.h"
#include "DataGrid.h"
#include "EditWatch.h"

#include "Inputs.h"
#include "KeyNav.h"
#include "Prompt.h"
#include "RowsModel.h"
#include "data/DbError.h"
#include "Widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovra {

PeriodBar makePeriodBar(QWidget *owner, const QStringList &kinds)
{
    PeriodBar b;
    b.kind = new QComboBox;
    b.kind->setObjectName(QStringLiteral("cBoxFilter"));
    b.kind->addItems(kinds);
    b.from = new DateEdit;
    b.from->setObjectName(QStringLiteral("EdDay1"));
    b.to = new DateEdit;
    b.to->setObjectName(QStringLiteral("EdDay2"));
    // The two boxes share one label: each gets its own name.
    b.from->setAccessibleName(QStringLiteral("시작일"));
    b.to->setAccessibleName(QStringLiteral("종료일"));
    b.search = makeButton(QStringLiteral("BtnSearch"), QStringLiteral("검색하기(&V)"));
    b.print = makeButton(QStringLiteral("BtnPrint"), QStringLiteral("인 쇄(&P)"));
    b.close = makeButton(QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));
    b.layout = new QHBoxLayout;
    b.layout->addWidget(makeLabel(QStringLiteral("항목"), b.kind));
    b.layout->addWidget(b.kind);
    b.layout->addSpacing(12);
    auto *periodLabel = new QLabel(QStringLiteral("기간"));
    periodLabel->setBuddy(b.from);
    b.layout->addWidget(periodLabel);
    b.layout->addWidget(b.from);
    b.layout->addWidget(new QLabel(QStringLiteral("∼")));
    b.layout->addWidget(b.to);
    b.layout->addWidget(b.search);
    b.layout->addWidget(b.print);
    b.layout->addStretch();
    b.layout->addWidget(b.close);
    // The KeyNav is parented to owner, so it lives as long as the screen. Only the two dates are
    // chained, and the Enter handler on the second date sends focus to the search button.
    auto *nav = new KeyNav(owner);
    nav->setChain({b.from, b.to});
    // Captured as a plain pointer because b is returned by value, and a reference to the local
    // struct would dangle once this function returns.
    QPushButton *search = b.search;
    nav->onEnter(b.to, [search] { search->setFocus(); return true; });
    return b;
}

PeriodScreen makePeriodScreen(QWidget *screen, const QStringList &kinds, const QString &gridName, const QString &from,
                              const QString &to, const std::function<void()> &search, const std::function<void()> &print)
{
    // The model is parented to the screen. The grid and the bar's widgets are reparented to the
    // screen when the layout below is installed on it.
    PeriodScreen p{makePeriodBar(screen, kinds), new RowsModel(screen), new DataGrid};
    p.bar.from->setDateText(from);
    p.bar.to->setDateText(to);
    QObject::connect(p.bar.search, &QPushButton::clicked, screen, search);
    QObject::connect(p.bar.print, &QPushButton::clicked, screen, print);
    QObject::connect(p.bar.close, &QPushButton::clicked, screen, [screen] { closeScreen(screen); });
    p.grid->setObjectName(gridName);
    p.grid->setModel(p.model);
    auto *layout = new QVBoxLayout(screen);
    layout->addLayout(p.bar.layout);
    layout->addWidget(p.grid, 1);
    return p;
}

bool checkPeriod(Prompt &prompt, const QString &from, const QString &to)
{
    // Trimmed first, so surrounding spaces count neither toward the blank check nor toward the
    // length of 10.
    const QString a = from.trimmed(), b = to.trimmed();
    if (a == QLatin1String("-  -") || b == QLatin1String("-  -") || a.isEmpty() || b.isEmpty()) {
        prompt.message(QStringLiteral("날자를 바르게 입력하세요"));
        return false;
    }
    // Any text that is not exactly 10 characters, such as 7 for a partly typed box, gets the
    // message ending in '!'.
    if (a.size() != 10 || b.size() != 10) {
        prompt.message(QStringLiteral("날자를 바르게 입력하세요!"));
        return false;
    }
    return true;
}

bool showPeriodRows(Prompt &prompt, RowsModel *model, DataGrid *grid, const std::function<DbRows()> &read)
{
    try {
        // setRows runs only if read() returns. When the read throws DbError, the model keeps its
        // earlier rows and the grid is left alone.
        model->setRows(read());
    } catch (const DbError &e) {
        prompt.message(e.message());
        return false;
    }
    grid->setCurrentRowIndex(0);
    // The current row is set before the empty check, so even an empty list has had its grid
    // position reset when the message appears.
    if (model->rowCount() == 0) prompt.message(QStringLiteral("찾는 자료가 없습니다."));
    return true;
}

// The notice is held by unique_ptr while the header only declares ChangedNotice, so the destructor
// must be defined below in this file, where the type is complete.
PeriodFollower::PeriodFollower(QWidget *screen, RowsModel *model, DataGrid *grid, QStringList tables, QStringList keyColumns)
    : m_model(model)
    , m_grid(grid)
    , m_tables(std::move(tables))
    , m_keys(std::move(keyColumns))
    , m_notice(std::make_unique<ChangedNotice>(screen))
{
}

PeriodFollower::~PeriodFollower() = default;

bool PeriodFollower::show(Prompt &prompt, std::function<DbRows()> read)
{
    // m_read is replaced only after a successful show. A failed search leaves the follower
    // rereading the previously searched period.
    if (!showPeriodRows(prompt, m_model, m_grid, read)) return false;
    m_read = std::move(read);
    m_notice->hide();
    return true;
}

bool PeriodFollower::noticeShown() const
{
    return m_notice->shown();
}

void PeriodFollower::tablesChanged(const QStringList &changed)
{
    // Nothing has been searched yet, so there is nothing to reread.
    if (!m_read) return;
    bool listed = false;
    // listed becomes true when any changed table is one of this list's tables. For example, a
    // change to {"a", "x"} with m_tables {"x"} matches.
    for (const QString &t : changed) listed = listed || m_tables.contains(t);
    // mayReadAgain decides whether to reread now. When it refuses, nothing is reread here.
    if (!listed || !mayReadAgain(false, *m_notice)) return;
    // The notice is hidden only when the reread succeeds. A failing read leaves both the list and
    // the notice as they were.
    if (readAgain()) m_notice->hide();
}

bool PeriodFollower::readAgain()
{
    // A row's key is its texts in the m_keys columns, in order. With two key columns the key is a
    // two-item list, compared as a whole.
    const auto keyOf = [this](const DbRows &rows, int r) {
        QStringList key;
        for (const QString &c : m_keys) key << rows.text(r, c);
        return key;
    };
    const int row = m_grid->currentRowIndex();
    // A current row outside the model, such as -1 with nothing selected, gives an empty key, so no
    // match is looked for later.
    const QStringList current = row >= 0 && row < m_model->rowCount() ? keyOf(m_model->rows(), row) : QStringList();
    // The scroll position is captured before setRows resets the model.
    const int scroll = m_grid->verticalScrollBar()->value();
    DbRows rows;
    try {
        rows = m_read();
    } catch (const DbError &) {
        return false;
    }
    int again = -1;
    // Finds the first new row whose key equals the old current key. The loop stops as soon as
    // again is set.
    if (!current.isEmpty())
        for (int r = 0; r < rows.size() && again < 0; ++r)
            if (keyOf(rows, r) == current) again = r;
    m_model->setRows(std::move(rows));
    // Without a match, the old index is kept but clamped. Row 7 with 5 new rows gives 4, row -1
    // gives 0, and with 0 rows min(0, -1) gives -1.
    m_grid->setCurrentRowIndex(again >= 0 ? again : std::min(std::max(row, 0), m_model->rowCount() - 1));
    // The scroll value is restored last, so it overrides any scrolling the change of current row
    // caused.
    m_grid->verticalScrollBar()->setValue(scroll);
    return true;
}

} // namespace dovra
