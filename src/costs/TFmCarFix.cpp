/*
 * Builds the repair log screen on top of DayLog. A definition names the table, id column and list
 * columns. The constructor adds the repair inputs, and the fillInputs, clearInputs, checkInputs
 * and rowValues overrides move one row between the list and those inputs. A workshop picker fills
 * the shop box on Enter, and a floating repair-text panel searches the CarRepair texts and appends
 * the chosen one to the contents box. Changing the list's current row first probes the read
 * connection; if the probe throws or reconnects, a message is shown and search() runs on the next
 * event-loop turn, with m_probing blocking further probes until it ends.
 */
#include "TFmCarFix.h"

#include "ContentsBox.h"
#include "CostPickers.h"
#include "data/ByteText.h"
#include "data/DbError.h"
#include "data/NumberFormat.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "services/LoginState.h"
#include "ui/DataGrid.h"
#include "ui/InputLimits.h"
#include "ui/Inputs.h"
#include "ui/KeyNav.h"
#include "ui/Prompt.h"
#include "ui/Widgets.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace dovra {

namespace {
// Builds the definition handed to DayLog. List columns are read by name from the query rows. MILE
// and FIXMONEY use the won formatter with right alignment, and FIX is collapsed by simplified() so
// that multi-line contents fit in one grid cell.
DayLog::Definition repairLogDefinition()
{
    const auto won = [](const QVariant &v) { return formatValue(v, QStringLiteral("#,0")); };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {QStringLiteral("TFmCarFix"),
            QStringLiteral("정비 현황"),
            QStringLiteral("차량 입고일"),
            QStringLiteral("정비 내역"),
            QStringLiteral("GridCarFix"),
            QStringLiteral("CarFix"),
            QStringLiteral("FIXID"),
            QStringLiteral("CARFIX"),
            QStringLiteral("날짜를 바르게 입력하세요"),
            QStringLiteral("차량입고일 변경시에는 저장과 동시에 변경된 일자의 자료를 불러옵니다."),
            true,
            QStringLiteral("수정할 자료를 목록에서 더블클릭하여 선택한후에 수정을 해주세요."),
            QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 다시 추가 혹은 수정해 주십시오."),
            {{QStringLiteral("CARNO"), QStringLiteral("차량번호"), {}},
             {QStringLiteral("CARNAME"), QStringLiteral("차   명"), {}},
             {QStringLiteral("IBGODAY"), QStringLiteral("입고일"), {}},
             {QStringLiteral("CHULGODAY"), QStringLiteral("출고일"), {}},
             {QStringLiteral("MILE"), QStringLiteral("마일리지"), won, right},
             {QStringLiteral("FIXCOMPANY"), QStringLiteral("수리업체"), {}},
             {QStringLiteral("FIXMONEY"), QStringLiteral("수리비"), won, right},
             {QStringLiteral("FIX"), QStringLiteral("수리내용"), [](const QVariant &v) { return valueText(v).simplified(); }},
             {QStringLiteral("BIGO"), QStringLiteral("비 고"), {}}},
            0};
}
} // namespace

TFmCarFix::TFmCarFix(ScreenContext context, QWidget *parent)
    : DayLog(std::move(context), repairLogDefinition(), parent)
{
    // These inputs are added to DayLog's car-number and car-name boxes. setMaxLength caps
    // characters only; checkInputs separately checks the trimmed byte lengths against the same
    // limits of 30 and 100.
    CeMile = new MoneyEdit;
    CeMile->setObjectName(QStringLiteral("CeMile"));
    DeChulGoDay = new DateEdit;
    DeChulGoDay->setObjectName(QStringLiteral("DeChulGoDay"));
    EdSuRi = new QLineEdit;
    EdSuRi->setObjectName(QStringLiteral("EdSuRi"));
    EdSuRi->setMaxLength(30);
    CeSuRiBi = new MoneyEdit;
    CeSuRiBi->setObjectName(QStringLiteral("CeSuRiBi"));
    MmSuRi = new ContentsBox;
    MmSuRi->setObjectName(QStringLiteral("MmSuRi"));
    // The … button next to the contents box opens the repair-text panel; openRepairTexts' bool
    // result is ignored here.
    auto *textsButton = new QToolButton;
    textsButton->setObjectName(QStringLiteral("BtnRepairText"));
    textsButton->setText(QStringLiteral("…"));
    textsButton->setToolTip(QStringLiteral("수리내용찾기"));
    textsButton->setAccessibleName(QStringLiteral("수리내용찾기"));
    connect(textsButton, &QToolButton::clicked, this, &TFmCarFix::openRepairTexts);
    EdBiGo = new QLineEdit;
    EdBiGo->setObjectName(QStringLiteral("EdBiGo"));
    EdBiGo->setMaxLength(100);

    // Row 2 is built by hand because the contents box shares its cell with the button and spans
    // the remaining five columns; the other rows use placeInput.
    auto *entry = new QGridLayout;
    const auto place = [entry](int row, int col, const QString &label, QWidget *w, int span = 1) { placeInput(entry, row, col, label, w, span); };
    place(0, 0, QStringLiteral("차량번호"), EdCarNo);
    place(0, 2, QStringLiteral("차     명"), EdCarName);
    place(0, 4, QStringLiteral("마일리지"), CeMile);
    place(1, 0, QStringLiteral("출 고 일"), DeChulGoDay);
    place(1, 2, QStringLiteral("수리업체"), EdSuRi);
    place(1, 4, QStringLiteral("수 리 비"), CeSuRiBi);
    auto *contents = new QHBoxLayout;
    contents->addWidget(MmSuRi);
    contents->addWidget(textsButton, 0, Qt::AlignTop);
    contents->addStretch();
    entry->addWidget(makeLabel(QStringLiteral("수리내용"), MmSuRi), 2, 0, Qt::AlignRight | Qt::AlignTop);
    entry->addLayout(contents, 2, 1, 1, 5);
    place(3, 0, QStringLiteral("비    고"), EdBiGo, 5);
    // MmSuRi is left out of the list given to finishLayout, so its focus moves are wired by hand
    // below.
    finishLayout(entry, {EdCarNo, EdCarName, CeMile, DeChulGoDay, EdSuRi, CeSuRiBi, EdBiGo});

    // The contents box takes its own Enter and arrows.
    m_nav->onEnter(CeSuRiBi, [this] { MmSuRi->setFocus(); return true; });
    // The contents box reports leaving forward to the remark box or backward to the repair cost,
    // keeping the order of the surrounding boxes.
    connect(MmSuRi, &ContentsBox::leaveForward, this, [this] { EdBiGo->setFocus(); });
    connect(MmSuRi, &ContentsBox::leaveBackward, this, [this] { CeSuRiBi->setFocus(); });
    // Enter on the last box moves to the add button.
    m_nav->onEnter(EdBiGo, [this] { m_add->setFocus(); return true; });

    // The workshop picker queries CarFixCom with the box text in the %1 pattern. Choosing a row
    // copies its DOCUMENT into the shop box and moves on to the cost.
    m_shops = new NamePicker(this, m_ctx, QStringLiteral("GridFixCom"), {{QStringLiteral("DOCUMENT"), QStringLiteral("수리업체"), 200}},
                             QStringLiteral("select DOCUMENT from CarFixCom where DOCUMENT Like %1 Order by DOCUMENT"));
    connect(m_shops, &PickList::chosen, this, [this](int row) {
        EdSuRi->setText(m_shops->rows().text(row, QStringLiteral("DOCUMENT")));
        CeSuRiBi->setFocus();
    });
    // When open returns false, Enter just moves focus on to the cost, so the user is not left in
    // the shop box.
    m_nav->onEnter(EdSuRi, [this] {
        if (!m_shops->open(EdSuRi)) CeSuRiBi->setFocus();
        return true;
    });

    // The repair-text picker: a panel over the entry with its own search box.
    m_textPanel = new QFrame(this);
    m_textPanel->setObjectName(QStringLiteral("RepairTextPanel"));
    m_textPanel->setFrameShape(QFrame::Box);
    m_textPanel->setAutoFillBackground(true);
    m_textSearch = new QLineEdit;
    m_textSearch->setObjectName(QStringLiteral("EdRepairFind"));
    m_textSearch->setPlaceholderText(QStringLiteral("(찾을 수리내용을 입력 후 엔터치세요)"));
    // m_texts holds the panel's rows; only DOCUMENT is shown.
    m_texts = new RowsModel(this);
    m_texts->setColumns({{QStringLiteral("DOCUMENT"), QStringLiteral("수리내용"), {}}});
    m_textGrid = new DataGrid;
    m_textGrid->setObjectName(QStringLiteral("GridRepairText"));
    m_textGrid->setModel(m_texts);
    // A chosen grid row is appended to the contents through pickRepairText.
    connect(m_textGrid, &DataGrid::rowChosen, this, [this] { pickRepairText(); });
    // Enter in the search box runs searchRepairTexts with the typed text.
    connect(m_textSearch, &QLineEdit::returnPressed, this, [this] { searchRepairTexts(m_textSearch->text()); });
    auto *panelLayout = new QVBoxLayout(m_textPanel);
    panelLayout->addWidget(new QLabel(QStringLiteral("수리내용찾기")));
    panelLayout->addWidget(m_textSearch);
    panelLayout->addWidget(m_textGrid, 1);
    panelLayout->addWidget(new QLabel(QStringLiteral("선 택 : 더블클릭,   취 소 : ESC키\n수리내용은 기초자료에서 변경가능")));
    // The panel has a fixed size; openRepairTexts positions it under the contents box each time it
    // opens.
    m_textPanel->resize(380, 320);
    m_textPanel->hide();
    // Filtering both the search box and the grid lets Escape close the panel from either one; see
    // eventFilter.
    for (QWidget *w : {static_cast<QWidget *>(m_textSearch), static_cast<QWidget *>(m_textGrid)}) w->installEventFilter(this);

    // The network is checked before the list moves to another row; when it
    // dropped, the search reconnects once the move is over.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &now, const QModelIndex &before) {
        // Skipped while a probe-triggered search is pending, for an invalid index, and when only
        // the column changed within the same row.
        if (m_probing || !now.isValid() || now.row() == before.row()) return;
        // The reconnect count is taken before the probe; comparing it afterwards shows whether the
        // probe reconnected silently.
        const int reconnects = m_ctx.dm.AdoConnR.reconnectCount();
        bool dropped = false;
        try {
            // A small query used only as a connection probe; its rows are discarded.
            m_ctx.dm.AdoConnR.query(QStringLiteral("select comname from comuser"));
            // The probe itself may have found the connection gone and attached anew.
            dropped = m_ctx.dm.AdoConnR.reconnectCount() != reconnects;
            // markReconnected is called only on the silent-reconnect path; a thrown DbError sets
            // dropped without calling it.
            if (dropped) markReconnected();
        } catch (const DbError &) {
            dropped = true;
        }
        if (dropped) {
            // m_probing stays true until the deferred search has run, so row changes caused by
            // reloading the list do not probe again.
            m_probing = true;
            m_ctx.prompt.message(QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 재접속과 동시에 기존 자료를 불러옵니다."));
            // A zero-delay timer runs search after the current selection-change signal has
            // finished, not inside it.
            QTimer::singleShot(0, this, [this] {
                search();
                m_probing = false;
            });
        }
    });
}

// The mileage box is returned as the widget that follows a vehicle pick.
QWidget *TFmCarFix::vehiclePicked()
{
    return CeMile;
}

void TFmCarFix::afterRead(DbRows &rows)
{
    // The parts issued for the current (first) repair; an old database
    // without the table still has a working repair log.
    m_parts = 0;
    // An empty list and any DbError both leave m_parts at 0. Otherwise it counts the BupumUse rows
    // whose ID matches the first listed row's ID.
    if (rows.isEmpty()) return;
    try {
        m_parts = m_ctx.dm.AdoConnR
                      .query(QStringLiteral("select ID,SNAME,SSIZE,SDANGA,SNUM,SKEUM from BupumUse where ID=? Order By SNAME"),
                             {rows.text(0, QStringLiteral("ID"))})
                      .size();
    } catch (const DbError &) {
    }
}

void TFmCarFix::fillInputs(const DbRows &rows, int row)
{
    // MILE and FIXMONEY are read as money values. FIX uses setStoredText, the counterpart of the
    // storedText that rowValues writes back.
    CeMile->setValue(rows.money(row, QStringLiteral("MILE")));
    DeChulGoDay->setDateText(rows.text(row, QStringLiteral("CHULGODAY")));
    EdSuRi->setText(rows.text(row, QStringLiteral("FIXCOMPANY")));
    CeSuRiBi->setValue(rows.money(row, QStringLiteral("FIXMONEY")));
    MmSuRi->setStoredText(rows.text(row, QStringLiteral("FIX")));
    EdBiGo->setText(rows.text(row, QStringLiteral("BIGO")));
}

void TFmCarFix::clearInputs()
{
    // Money() is the empty amount for both money boxes.
    for (MoneyEdit *e : {CeMile, CeSuRiBi}) e->setValue(Money());
    DeChulGoDay->clearDate();
    EdSuRi->clear();
    MmSuRi->clear();
    EdBiGo->clear();
}

bool TFmCarFix::checkInputs()
{
    // Byte lengths of the trimmed texts are checked in the order shop, contents, remark, and the
    // first failure stops the rest. The contents are bounded by ContentsBox::kMaxBytes. Negative
    // mileage or cost is rejected last.
    if (!checkBytes(m_ctx.prompt, EdSuRi, TrimText(EdSuRi->text()), QStringLiteral("수리업체"), 30)
        || !checkBytes(m_ctx.prompt, MmSuRi, TrimText(MmSuRi->storedText()), QStringLiteral("수리내용"), ContentsBox::kMaxBytes)
        || !checkBytes(m_ctx.prompt, EdBiGo, TrimText(EdBiGo->text()), QStringLiteral("비고"), 100))
        return false;
    return checkNotNegative(m_ctx.prompt, {CeMile, CeSuRiBi}, QStringLiteral("마일리지와 수리비는 0보다 작을 수 없습니다."));
}

// The exit date is stored as typed (an empty box as its empty text).
QList<DayLogValue> TFmCarFix::rowValues(const QString &day) const
{
    // WorkDay and IbGoDay both take the chosen day, so the entry date is the log's day. Texts are
    // stored as typed; the trimming in checkInputs applies only to the checks.
    return {{QStringLiteral("WorkDay"), day},
            {QStringLiteral("CarNo"), EdCarNo->text()},
            {QStringLiteral("CarName"), EdCarName->text()},
            {QStringLiteral("Mile"), QVariant::fromValue(CeMile->value())},
            {QStringLiteral("IbGoDay"), day},
            {QStringLiteral("ChulGoDay"), DeChulGoDay->dateText()},
            {QStringLiteral("FixCompany"), EdSuRi->text()},
            {QStringLiteral("FixMoney"), QVariant::fromValue(CeSuRiBi->value())},
            {QStringLiteral("Fix"), MmSuRi->storedText()},
            {QStringLiteral("BiGo"), EdBiGo->text()}};
}

bool TFmCarFix::openRepairTexts()
{
    // Every CarRepair text is loaded. A DbError or an empty table shows a message and returns
    // false, and the panel stays hidden.
    DbRows rows;
    try {
        rows = m_ctx.dm.AdoConnR.query(QStringLiteral("select DOCUMENT from CarRepair Order by DOCUMENT"));
    } catch (const DbError &) {
        m_ctx.prompt.message(QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다.\n\n상단의 \"검색\"을 눌러 재접속 하신후 다시 불러오세요."));
        return false;
    }
    if (rows.isEmpty()) {
        m_ctx.prompt.message(QStringLiteral("등록된 수리내용 없습니다. 기초자료 -> 수리내용등록 메뉴에서 자료를 먼저 등록하세요."));
        return false;
    }
    m_texts->setRows(rows);
    // The search box is cleared so each opening starts from the full list.
    m_textSearch->clear();
    // This is the contents box's bottom-left corner in this widget's coordinates.
    const QPoint at = MmSuRi->mapTo(this, QPoint(0, MmSuRi->height()));
    // The position is clamped to keep the panel inside this widget. For example, with width 600,
    // panel width 380 and at.x 300, x = min(300, 220) = 220. A widget narrower than the panel
    // clamps x to 0.
    m_textPanel->move(std::min(at.x(), std::max(0, width() - m_textPanel->width())), std::min(at.y(), std::max(0, height() - m_textPanel->height())));
    m_textPanel->show();
    // The frame is a child of the screen, not a separate window, so raise is needed to put it
    // above its sibling widgets.
    m_textPanel->raise();
    // The first row becomes current and the grid takes focus, so the first text is ready to pick.
    m_textGrid->setCurrentRowIndex(0);
    m_textGrid->setFocus();
    return true;
}

void TFmCarFix::searchRepairTexts(const QString &text)
{
    try {
        // The trimmed text is wrapped in % on both sides and quoted by QuotedText. An empty search
        // therefore matches every text.
        DbRows rows = m_ctx.dm.AdoConnR.query(QStringLiteral("select DOCUMENT from CarRepair where DOCUMENT Like ")
                                              + QuotedText(QLatin1Char('%') + TrimText(text) + QLatin1Char('%'))
                                              + QStringLiteral(" Order by DOCUMENT"));
        // When nothing matches, the full list is reloaded and a message names the missing text, so
        // the grid is not left empty.
        if (rows.isEmpty()) {
            rows = m_ctx.dm.AdoConnR.query(QStringLiteral("select DOCUMENT from CarRepair Order by DOCUMENT"));
            m_texts->setRows(rows);
            m_ctx.prompt.message(QLatin1Char('"') + TrimText(text) + QStringLiteral("\"가 포함된 수리내용이 없습니다."));
        } else {
            m_texts->setRows(rows);
        }
        m_textGrid->setCurrentRowIndex(0);
        m_textGrid->setFocus();
    } catch (const DbError &) {
        // On a DbError the panel and its rows stay as they were.
        m_ctx.prompt.message(QStringLiteral("\"검색\"을 클릭하여 네트웍 연결이 정상인지 확인하세요"));
    }
}

void TFmCarFix::pickRepairText()
{
    const int row = m_textGrid->currentRowIndex();
    // Without a current row nothing happens.
    if (row < 0) return;
    const QString picked = m_texts->text(row, QStringLiteral("DOCUMENT"));
    // The panel is hidden first, which returns focus to the contents box, and then the picked text
    // is appended.
    hideRepairTexts();
    MmSuRi->appendText(picked);
}

bool TFmCarFix::repairTextsShown() const
{
    return m_textPanel->isVisible();
}

void TFmCarFix::hideRepairTexts()
{
    // Hiding the panel returns focus to the contents box.
    m_textPanel->hide();
    MmSuRi->setFocus();
}

bool TFmCarFix::eventFilter(QObject *watched, QEvent *event)
{
    // Escape while the panel is visible closes it and consumes the key. Every other event, and
    // Escape while the panel is hidden, goes to DayLog's filter.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && m_textPanel->isVisible()) {
        hideRepairTexts();
        return true;
    }
    return DayLog::eventFilter(watched, event);
}

} // namespace dovra
