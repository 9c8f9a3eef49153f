/*
 * A day-log screen lists one day's rows of the table named by its Definition and edits them,
 * limited by the login's own-rows filter and sorted by vehicle number and id. Derived screens
 * supply the kind-specific parts through hooks (fillInputs, clearInputs, checkInputs, rowValues,
 * afterRead, beforeSearch, vehiclePicked, loadSetsDay) and call finishLayout, which creates the
 * edit watch and change notice. Data flows from search through readList into the model, then
 * loadRow copies a row into the inputs and records its RowStamp. save and deleteRow write inside
 * writeInTransaction, checking that stamp, and then read the list again. m_open, m_listDate,
 * m_loadedId and m_loadedRow together track which list and which row the inputs belong to.
 */
#include "DayLog.h"

#include "CostPickers.h"
#include "services/VehicleLookup.h"
#include "TFmCarFeeCalc.h"
#include "data/DbError.h"
#include "data/RowStamp.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "services/LoginState.h"
#include "services/Settings.h"
#include "ui/CloseScreen.h"
#include "ui/DataGrid.h"
#include "ui/InputLimits.h"
#include "ui/Inputs.h"
#include "ui/KeyNav.h"
#include "ui/Messages.h"
#include "ui/Prompt.h"
#include "ui/Widgets.h"

#include <QCheckBox>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovra {

// Only creates the shared widgets and connections; placing them is left to finishLayout, which
// needs the derived screen's entry grid.
DayLog::DayLog(ScreenContext context, Definition definition, QWidget *parent)
    : QWidget(parent)
    , m_ctx(std::move(context))
    , m_def(std::move(definition))
{
    setObjectName(m_def.objectName);
    setWindowTitle(m_def.caption);

    DeWorkDay = new DateEdit;
    DeWorkDay->setObjectName(QStringLiteral("DeWorkDay"));
    DeWorkDay->setDateText(dateToText(QDate::currentDate()));
    DeWorkDay->setAccessibleName(m_def.dayCaption);
    CbMiSaYong = new QCheckBox(QStringLiteral("미사용 차량 표시 안함"));
    CbMiSaYong->setObjectName(QStringLiteral("CbMiSaYong"));
    // The checkbox starts from the stored MISAYOUG setting, YES when nothing is stored, and each
    // toggle writes it back at once.
    CbMiSaYong->setChecked(Settings::read(m_ctx.dm, QStringLiteral("MISAYOUG"), QStringLiteral("YES")) == QLatin1String("YES"));
    connect(CbMiSaYong, &QCheckBox::toggled, this, [this](bool on) {
        Settings::write(m_ctx.dm, m_ctx.prompt, QStringLiteral("MISAYOUG"), on ? QStringLiteral("YES") : QStringLiteral("NO"));
    });
    BtnPrint = makeButton(QStringLiteral("BtnPrint"), QStringLiteral("기간조회·인쇄(&P)"));
    connect(BtnPrint, &QPushButton::clicked, this, [this] {
        // Each click opens a fresh modal statistics dialog for this screen's statistics item.
        TFmCarFeeCalc statistics(m_ctx, m_def.statisticsItem, this);
        statistics.exec();
    });

    EdCarNo = new QLineEdit;
    EdCarNo->setObjectName(QStringLiteral("EdCarNo"));
    EdCarNo->setMaxLength(30);
    EdCarName = new QLineEdit;
    EdCarName->setObjectName(QStringLiteral("EdCarName"));
    EdCarName->setMaxLength(30);
    m_add = makeButton(QStringLiteral("btnASave"), QStringLiteral("추가 저장(&S)"));
    m_modify = makeButton(QStringLiteral("BtnESave"), QStringLiteral("수정 저장(&A)"));
    m_clear = makeButton(QStringLiteral("BtnClear"), QStringLiteral("화면지우기(&E)"));
    m_delete = makeButton(QStringLiteral("BtnDel"), QStringLiteral("삭 제(&D)"));
    connect(m_add, &QPushButton::clicked, this, [this] { save(false); });
    connect(m_modify, &QPushButton::clicked, this, [this] { save(true); });
    connect(m_clear, &QPushButton::clicked, this, &DayLog::clearEntry);
    connect(m_delete, &QPushButton::clicked, this, &DayLog::deleteRow);
    // A read-only login can still search and print, but all four entry buttons are disabled.
    if (m_ctx.login.readOnlyB())
        for (QPushButton *b : {m_add, m_modify, m_clear, m_delete}) b->setEnabled(false);

    m_model = new RowsModel(this);
    m_model->setColumns(m_def.columns);
    m_grid = new DataGrid;
    m_grid->setObjectName(m_def.gridName);
    m_grid->setModel(m_model);
    connect(m_grid, &DataGrid::rowChosen, this, &DayLog::loadRow);

    m_vehicles = new VehicleLookup(this, m_ctx);
    // Copies the picked vehicle's number and name into the inputs; the vehiclePicked hook may
    // return the widget to focus next, or null to leave the focus alone.
    connect(m_vehicles, &PickList::chosen, this, [this](int row) {
        EdCarNo->setText(m_vehicles->rows().text(row, QStringLiteral("CARNO")));
        EdCarName->setText(m_vehicles->rows().text(row, QStringLiteral("CARNAME")));
        if (QWidget *next = vehiclePicked()) next->setFocus();
    });
    m_nav = new KeyNav(this);
}

void DayLog::placeInput(QGridLayout *entry, int row, int col, const QString &label, QWidget *input, int span)
{
    entry->addWidget(makeLabel(label, input), row, col);
    entry->addWidget(input, row, col + 1, 1, span);
}

bool DayLog::noticeShown() const
{
    // False until finishLayout has created the notice.
    return m_notice && m_notice->shown();
}

void DayLog::tablesChanged(const QStringList &tables)
{
    // Ignores notices while no list is loaded or when this table is not among them; the table is
    // compared upper-cased, so the names must arrive in upper case.
    if (!m_open || !tables.contains(m_def.table.toUpper())) return;
    // mayReadAgain decides, from whether the entry has been edited, whether the list may be read
    // again now.
    if (!mayReadAgain(m_edits->edited(), *m_notice)) return;
    // In place: the same rows' day, the same row and the entry read again.
    const qlonglong loaded = m_loadedId;
    // The loaded id is captured before the read, and the same row is found again by id, not by
    // position, since rows may have moved.
    if (!readList(m_listDate, false)) return;
    // A new, unsaved entry has id 0 and is left as typed.
    const int row = loaded > 0 ? m_model->find(m_def.idColumn, QString::number(loaded)) : -1;
    if (row >= 0) loadRow(row);
}

void DayLog::finishLayout(QGridLayout *entry, const QList<QWidget *> &chain)
{
    auto *dayCaption = makeButton(QStringLiteral("BtnWorkDay"), m_def.dayCaption);
    // The day caption is a button without focus, so Tab and Enter navigation skip it.
    dayCaption->setFocusPolicy(Qt::NoFocus);
    auto *searchButton = makeButton(QStringLiteral("BtnSearch"), QStringLiteral("검 색(&F2)"));
    auto *closeButton = makeButton(QStringLiteral("BtnClose"), QStringLiteral("종  료(F12)"));
    connect(searchButton, &QPushButton::clicked, this, &DayLog::search);
    connect(closeButton, &QPushButton::clicked, this, [this] { closeScreen(this); });
    auto *top = new QHBoxLayout;
    top->addWidget(dayCaption);
    top->addWidget(DeWorkDay);
    top->addWidget(searchButton);
    top->addWidget(BtnPrint);
    top->addSpacing(16);
    top->addWidget(CbMiSaYong);
    top->addStretch();
    top->addWidget(closeButton);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_add, m_modify, m_clear, m_delete}) buttons->addWidget(b);
    buttons->addStretch();
    auto *entryBox = new QGroupBox(m_def.entryTitle);
    auto *entryLayout = new QVBoxLayout(entryBox);
    entryLayout->addLayout(entry);
    entryLayout->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(entryBox);
    layout->addWidget(new QLabel(QStringLiteral("*. 선택 : 더블클릭, 엔터키.  이전 이동 : 상향 방향키.  다음 이동 : 하향방향키, 엔터키")));
    layout->addWidget(m_grid, 1);
    resize(1100, 600);
    // The main window opens the day logs filling its client area.
    setProperty("openMaximised", true);

    m_nav->setChain(chain);
    // Enter in the number field looks vehicles up by number and in the name field by name, each
    // honouring the hide-unused checkbox.
    m_nav->onEnter(EdCarNo, [this] { m_vehicles->open(EdCarNo, true, CbMiSaYong->isChecked()); return true; });
    m_nav->onEnter(EdCarName, [this] { m_vehicles->open(EdCarName, false, CbMiSaYong->isChecked()); return true; });
    // Created last; tablesChanged dereferences both without a check, so finishLayout must run
    // before any table notice arrives.
    m_edits = new EditWatch(this);
    m_notice = std::make_unique<ChangedNotice>(this);
}

bool DayLog::dateOk()
{
    // On an invalid date the screen shows the definition's message and moves the focus to the
    // date.
    if (DeWorkDay->hasValidDate()) return true;
    m_ctx.prompt.message(m_def.dateMessage);
    DeWorkDay->setFocus();
    return false;
}

QString DayLog::listSql(const QString &day) const
{
    // For example "Select * From T Where WorkDay='…'" plus the own-rows filter and " Order By
    // CarNo,ID", so rows of one vehicle stay together in id order.
    return QStringLiteral("Select * From ") + m_def.table + QStringLiteral(" Where WorkDay=") + QuotedText(day)
           + m_ctx.login.ownRowsFilter() + QStringLiteral(" Order By CarNo,") + m_def.idColumn;
}

bool DayLog::readList(const QString &day, bool reportErrors)
{
    DbRows rows;
    bool reconnected = false;
    // afterRead runs inside the retried block, so when the hook fails, the whole read counts as
    // failed.
    const bool ok = m_ctx.dm.withReconnect(
        [&] {
            rows = m_ctx.dm.AdoConnR.query(listSql(day));
            afterRead(rows);
        },
        nullptr, &reconnected);
    // A failed read empties the list and clears m_open, so save refuses until a later search
    // succeeds; refreshes pass false and fail silently.
    if (!ok) {
        m_open = false;
        m_model->setRows(DbRows());
        if (reportErrors)
            m_ctx.prompt.message(QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고\n\n\"검색\"을 눌러 다시 자료를 불러오세요."));
        return false;
    }
    m_model->setRows(rows);
    m_open = true;
    // The day actually read is kept apart from the date field, which the user may change before
    // saving.
    m_listDate = day;
    if (m_notice) m_notice->hide(); // the list is as the database has it now
    // After a reconnect, here or flagged from outside, the other open screens are asked to refresh
    // once and the flag is cleared.
    if (reconnected || m_reconnectedOutside) {
        m_reconnectedOutside = false;
        m_ctx.dm.CurrentScreen = m_def.currentScreen;
        if (m_ctx.refreshOpenScreens) m_ctx.refreshOpenScreens();
    }
    return true;
}

bool DayLog::search()
{
    beforeSearch();
    if (!dateOk()) return false;
    // Drops the first-show hint before the list is read.
    EdCarNo->setPlaceholderText(QString());
    if (!readList(DeWorkDay->dateText().trimmed(), true)) return false;
    // After a search, the inputs hold the first row or are empty, never a row of the previous day.
    if (m_model->rowCount() > 0) {
        loadRow(0);
    } else {
        clearEntry();
    }
    EdCarNo->setFocus();
    return true;
}

void DayLog::refreshSearch()
{
    // Reads the same day again without messages, and only when a list is open.
    if (m_open) readList(m_listDate, false);
}

void DayLog::loadRow(int row)
{
    // Out-of-range rows, such as -1 from a failed find, are ignored.
    if (row < 0 || row >= m_model->rowCount()) return;
    m_grid->setCurrentRowIndex(row);
    const DbRows &rows = m_model->rows();
    m_loadedId = rows.integer(row, m_def.idColumn);
    // Resetting the watch first keeps the loaded values from counting as the user's edits.
    if (m_edits) m_edits->reset();
    // The loadSetsDay hook decides whether the date field follows the row's WORKDAY.
    if (loadSetsDay()) DeWorkDay->setDateText(rows.text(row, QStringLiteral("WORKDAY")));
    EdCarNo->setText(rows.text(row, QStringLiteral("CARNO")));
    EdCarName->setText(rows.text(row, QStringLiteral("CARNAME")));
    fillInputs(rows, row);
    // The stamp keeps the row's stored values of the written columns, which executeOnRow later
    // compares before changing the row.
    m_loadedRow.loaded(this, RowStamp(m_def.table, {m_def.idColumn}, rows, row, writtenColumns()));
}

QStringList DayLog::writtenColumns() const
{
    QStringList columns{QStringLiteral("CARNO")};
    // rowValues is called with an empty day because only its column names are used here.
    for (const DayLogValue &v : rowValues(QString())) columns << v.column;
    return columns;
}

void DayLog::clearEntry()
{
    EdCarNo->clear();
    EdCarName->clear();
    clearInputs();
    // Id 0 marks the entry as new, which the modify path refuses.
    m_loadedId = 0;
    m_loadedRow.clear();
    if (m_edits) m_edits->reset();
    EdCarNo->setFocus();
}

void DayLog::save(bool modify)
{
    if (!dateOk()) return;
    if (!m_open) {
        m_ctx.prompt.message(QStringLiteral("작업영역을 설정하지 않았습니다. 먼저 작업일을 설정하고 검색/등록(F2) 버튼을\n"
                                            "눌러 자료 불러오기를 하세요"));
        return;
    }
    // Checks run in this order and stop at the first failure: date, open list, vehicle number,
    // name of at most 30 bytes, then the derived inputs.
    if (requiredVehicleNumber(m_ctx.prompt, EdCarNo).isEmpty()) return;
    if (!checkBytes(m_ctx.prompt, EdCarName, TrimText(EdCarName->text()), QStringLiteral("차명"), 30)) return;
    if (!checkInputs()) return;
    if (modify) {
        if (m_model->rowCount() == 0) {
            m_ctx.prompt.message(QStringLiteral("등록된 자료가 없어서 자료를 수정 할 수 없습니다."));
            return;
        }
        const int current = m_grid->currentRowIndex();
        // The loaded row must still be the grid's current row: with id 17 loaded and the grid
        // moved to the row with id 20, the modify is refused instead of writing 17's values.
        if (m_loadedId <= 0 || current < 0 || m_model->rows().integer(current, m_def.idColumn) != m_loadedId) {
            m_ctx.prompt.message(m_def.modifyRefused);
            return;
        }
    }
    const QString day = DeWorkDay->dateText().trimmed();
    // A changed date moves the row to another day; dayMessageFirst chooses whether the message
    // comes before the write or after it succeeds.
    const bool dayChanged = day != m_listDate;
    if (dayChanged && m_def.dayMessageFirst) m_ctx.prompt.message(m_def.dayChangedMessage);
    DbConnection &db = m_ctx.dm.AdoConnR;
    qlonglong saved = m_loadedId, inserted = 0;
    // Built outside the transaction so that its parameters can be reused by the commit check
    // below.
    const DayLogStatement add = dayLogInsert(m_def.table, rowValues(day), m_ctx.login.UserNo, m_def.idColumn);
    RowStamp next;
    const WriteResult written = writeInTransaction(
        db,
        [&] {
            if (!modify) {
                const auto r = db.execute(add.sql, add.params);
                // The id the insert returned becomes both the saved row and the one the commit
                // check looks for.
                if (!r.returned.isEmpty()) saved = inserted = valueInteger(r.returned.value(0, 0));
            } else {
                const DayLogStatement change = dayLogUpdate(m_def.table, rowValues(day), m_def.idColumn, m_loadedId);
                // The update runs only while the stored row still matches the stamp taken on load.
                executeOnRow(db, m_loadedRow.stamp(), change.sql, change.params);
            }
            // The saved row is read back inside the transaction to become the new stamp.
            next = RowStamp(m_def.table, {m_def.idColumn},
                            db.query(QStringLiteral("select * from %1 where %2=?").arg(m_def.table, m_def.idColumn), {saved}), 0, writtenColumns());
        },
        nullptr,
        // A new row whose commit answer was lost is there when the number the
        // insert drew holds every value it wrote.
        [&] {
            if (inserted <= 0) return false;
            QStringList columns;
            for (const DayLogValue &v : rowValues(day)) columns << v.column;
            // The columns must line up with add.params and the appended id: the row values, then
            // USERNO, then the id column.
            columns << QStringLiteral("USERNO") << m_def.idColumn;
            return storedAsWritten(db, m_def.table, columns, QVariantList(add.params) << inserted);
        });
    switch (written) {
    case WriteResult::Written:
        break;
    case WriteResult::Failed:
        m_ctx.prompt.message(QStringLiteral("등록이 안된 차량번호를 입력 하셨거나 기타 다른 이유로 저장할 수 없습니다.\n"
                                            "만약 등록이 안된 차량인 경우 먼저 차량 등록 메뉴에서 차량을 등록하세요."));
        return;
    case WriteResult::ConnectionLost:
        m_ctx.prompt.message(m_def.saveLostNetwork);
        // After a lost connection the list is read again; the entry keeps what was typed.
        readList(m_listDate, true);
        return;
    case WriteResult::Uncertain:
        // The entry stays as typed; the list is read again once the server answers.
        m_ctx.prompt.message(saveUncertainMessage());
        return;
    case WriteResult::RowGone:
        m_ctx.prompt.message(rowChangedElsewhereMessage());
        readList(m_listDate, true);
        // The row no longer exists, so the inputs are detached from it and a further save adds a
        // new row.
        m_loadedId = 0;
        m_loadedRow.clear();
        return;
    case WriteResult::RowChanged: {
        const qlonglong id = m_loadedId;
        // showChanged gets a reload that reads the list and finds the row by id again; when it
        // returns true the entry is marked edited.
        if (m_loadedRow.showChanged(this, m_ctx.prompt, [&] {
                readList(m_listDate, true);
                const int r = m_model->find(m_def.idColumn, QString::number(id));
                if (r >= 0) loadRow(r);
                else clearEntry();
            })
            && m_edits)
            m_edits->markEdited();
        return;
    }
    }
    // Only a successful write gets here: the inputs now belong to the saved row and its fresh
    // stamp.
    m_loadedId = saved;
    m_loadedRow.saved(this, next);
    if (dayChanged && !m_def.dayMessageFirst) m_ctx.prompt.message(m_def.dayChangedMessage);
    // The list is read for the saved day, which differs from the listed day when the date was
    // changed; the saved row is then selected without reloading the inputs.
    readList(day, true);
    const int r = m_model->find(m_def.idColumn, QString::number(saved));
    if (r >= 0) m_grid->setCurrentRowIndex(r);
}

void DayLog::deleteRow()
{
    if (!confirmDelete(m_ctx.prompt, m_open, m_model->rowCount())) return;
    // With no current row, the first row is taken; confirmDelete has already refused an empty or
    // unopened list.
    const int current = std::max(0, m_grid->currentRowIndex());
    const qlonglong id = m_model->rows().integer(current, m_def.idColumn);
    // The stamp is taken from the listed row, so the delete is refused when the stored row has
    // changed since the list was read.
    const RowStamp listed(m_def.table, {m_def.idColumn}, m_model->rows(), current, writtenColumns());
    DbConnection &db = m_ctx.dm.AdoConnR;
    const WriteResult written = writeInTransaction(db, [&] {
        executeOnRow(db, listed, QStringLiteral("delete from ") + m_def.table + QStringLiteral(" where ") + m_def.idColumn + QLatin1Char('=')
                   + QuotedText(QString::number(id)));
    });
    if (written == WriteResult::ConnectionLost) {
        m_ctx.prompt.message(QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 다시 삭제해 주십시오."));
        readList(m_listDate, true);
        return;
    }
    if (written == WriteResult::RowChanged || written == WriteResult::RowGone) {
        // Nothing deleted: the list and the inputs show what is stored now.
        m_ctx.prompt.message(written == WriteResult::RowChanged ? rowChangedReloadedMessage() : rowChangedElsewhereMessage());
        readList(m_listDate, true);
        const int r = m_model->find(m_def.idColumn, QString::number(id));
        if (r >= 0) loadRow(r);
        else clearEntry();
        return;
    }
    // Any other failure leaves the list and inputs as they are.
    if (written != WriteResult::Written) {
        m_ctx.prompt.message(QStringLiteral("자료를 삭제시 오류가 발생하였습니다."));
        return;
    }
    // After a delete the inputs move to the first remaining row, or are cleared when none remain.
    readList(m_listDate, true);
    if (m_model->rowCount() > 0) loadRow(0);
    else clearEntry();
}

void DayLog::keyPressEvent(QKeyEvent *event)
{
    // Keys that screenKey does not handle fall through to QWidget; search is the action screenKey
    // is given.
    if (!screenKey(this, event, [this] { search(); })) QWidget::keyPressEvent(event);
}

void DayLog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Searches on the first show only; later shows keep the current list.
    if (m_searchedOnce) return;
    m_searchedOnce = true;
    search();
    // When the number field is still empty, a hint invites pressing Enter there to look up a
    // vehicle.
    if (EdCarNo->text().isEmpty()) EdCarNo->setPlaceholderText(QStringLiteral("여기에 엔터치세요"));
}

} // namespace dovra
