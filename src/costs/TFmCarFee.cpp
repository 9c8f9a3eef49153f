/*
 * The other-expenses log, built on DayLog: the definition gives its table, texts and columns, and
 * the constructor adds the expense inputs to the shared entry panel. DayLog drives the work
 * through the overrides. The item box is filled from CarFeeList at construction and before a
 * search if it never filled. The expense item button checks the connection, runs the item list and
 * refills the box, keeping the choice by its text. The overrides move rows between the list and
 * the inputs, check the inputs, and give the column/value list that DayLogRows turns into SQL.
 */
#include "TFmCarFee.h"

#include "TFmCarFeeList.h"
#include "data/DbError.h"
#include "data/NumberFormat.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "services/LoginState.h"
#include "ui/InputLimits.h"
#include "ui/Inputs.h"
#include "ui/KeyNav.h"
#include "ui/Prompt.h"
#include "ui/Widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace dovra {

namespace {
DayLog::Definition expenseLogDefinition()
{
    // The values are positional and follow Definition's field order. true is dayMessageFirst, so
    // the day-change message shows before the save. The trailing 4 is statisticsItem, the expense
    // output by use date in the statistics screen's list. The FEE column is shown as "#,0" and
    // right-aligned.
    return {QStringLiteral("TFmCarFee"),
            QStringLiteral("기타 경비"),
            QStringLiteral("사용 일자"),
            QStringLiteral("경비 내역"),
            QStringLiteral("GridCarFix"),
            QStringLiteral("CarFee"),
            QStringLiteral("FIXID"),
            QStringLiteral("CARFEE"),
            QStringLiteral("사용일자를 바르게 입력하세요"),
            QStringLiteral("사용일자 변경시에는 저장과 동시에 변경된 일자의 자료를 불러옵니다."),
            true,
            QStringLiteral("수정할 자료를 하단의 목록에서 더블클릭하여 선택한후에 수정을 해주세요."),
            QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다. 다시 추가 혹은 수정해 주십시오."),
            {{QStringLiteral("CARNO"), QStringLiteral("차량번호"), {}},
             {QStringLiteral("CARNAME"), QStringLiteral("차   명"), {}},
             {QStringLiteral("FEELIST"), QStringLiteral("경비항목"), {}},
             {QStringLiteral("FEE"), QStringLiteral("경비금액"), [](const QVariant &v) { return formatValue(v, QStringLiteral("#,0")); },
              Qt::AlignRight | Qt::AlignVCenter},
             {QStringLiteral("FEECONTENT"), QStringLiteral("세부사항"), {}},
             {QStringLiteral("FEEMEMO"), QStringLiteral("비 고"), {}}},
            4};
}
} // namespace

TFmCarFee::TFmCarFee(ScreenContext context, QWidget *parent)
    : DayLog(std::move(context), expenseLogDefinition(), parent)
{
    // The default runs the item list as a modal dialog on the stack, parented to this log; tests
    // swap the function.
    runItemList = [](TFmCarFee &log) {
        TFmCarFeeList list(log.m_ctx, &log);
        list.exec();
    };
    CbFeeList = new QComboBox;
    CbFeeList->setObjectName(QStringLiteral("CbFeeList"));
    CbFeeList->setMaxVisibleItems(20);
    CbFeeList->setMinimumContentsLength(12);
    // Korean typing arrives as input-method events: they open the list too.
    CbFeeList->setAttribute(Qt::WA_InputMethodEnabled);
    // The filter routes typed keys and input-method events on the box to eventFilter below, which
    // opens the popup.
    CbFeeList->installEventFilter(this);
    auto *itemsButton = new QToolButton;
    itemsButton->setObjectName(QStringLiteral("BtnFeeList"));
    itemsButton->setText(QStringLiteral("…"));
    itemsButton->setToolTip(QStringLiteral("경비 항목 등록"));
    itemsButton->setAccessibleName(QStringLiteral("경비 항목 등록"));
    connect(itemsButton, &QToolButton::clicked, this, &TFmCarFee::openItemList);
    CeFee = new MoneyEdit;
    CeFee->setObjectName(QStringLiteral("CeFee"));
    EdFeeContent = new QLineEdit;
    EdFeeContent->setObjectName(QStringLiteral("EdFeeContent"));
    EdFeeContent->setMaxLength(40);
    EdMemo = new QLineEdit;
    EdMemo->setObjectName(QStringLiteral("EdMemo"));
    EdMemo->setMaxLength(50);

    auto *entry = new QGridLayout;
    // Wraps placeInput so each call only gives position, label, widget and the optional column
    // span.
    const auto place = [entry](int row, int col, const QString &label, QWidget *w, int span = 1) { placeInput(entry, row, col, label, w, span); };
    place(0, 0, QStringLiteral("차량번호"), EdCarNo);
    place(0, 2, QStringLiteral("차     명"), EdCarName);
    auto *item = new QHBoxLayout;
    item->addWidget(CbFeeList, 1);
    item->addWidget(itemsButton);
    // The item row is placed by hand because the box and its button share one input cell; the
    // label is still tied to the box.
    entry->addWidget(makeLabel(QStringLiteral("경비항목"), CbFeeList), 1, 0);
    entry->addLayout(item, 1, 1);
    place(1, 2, QStringLiteral("경비금액"), CeFee);
    place(2, 0, QStringLiteral("세부사항"), EdFeeContent, 3);
    place(3, 0, QStringLiteral("비     고"), EdMemo, 3);
    entry->addWidget(new QLabel(QStringLiteral("※경비항목  추가: 경비항목 옆 아이콘 클릭")), 1, 4);
    // The chain order is the order in which focus moves through the inputs.
    finishLayout(entry, {EdCarNo, EdCarName, CbFeeList, CeFee, EdFeeContent, EdMemo});
    // Enter in the memo box ends the chain on the add button rather than wrapping around.
    m_nav->onEnter(EdMemo, [this] { m_add->setFocus(); return true; });
    // If this read fails, m_itemsFilled stays false and beforeSearch tries again on the next
    // search.
    refillItems();
}

bool TFmCarFee::refillItems()
{
    // The chosen text is taken before clear(), which would otherwise drop it; an index below 0
    // means nothing was chosen.
    const QString selected = CbFeeList->currentIndex() >= 0 ? CbFeeList->currentText() : QString();
    const bool first = !m_itemsFilled;
    QStringList items;
    // On a database error the box is left as it was and false is returned, so a failed refill
    // never empties the list.
    try {
        const DbRows rows = m_ctx.dm.AdoConnR.query(QStringLiteral("Select FeeList From CarFeeList Order By FeeList"));
        for (int r = 0; r < rows.size(); ++r) items << valueText(rows.value(r, 0));
    } catch (const DbError &) {
        return false;
    }
    CbFeeList->clear();
    CbFeeList->addItems(items);
    m_itemsFilled = true;
    // On opening the first item is chosen; later the one chosen before, by its text.
    CbFeeList->setCurrentIndex(first ? (items.isEmpty() ? -1 : 0) : items.indexOf(selected));
    return true;
}

void TFmCarFee::beforeSearch()
{
    // Only a list that never filled is read again here; later refills come from openItemList.
    if (!m_itemsFilled) refillItems();
}

void TFmCarFee::openItemList()
{
    // A cheap query serves as the connection check. If it fails, the user is told to search (which
    // reconnects) and the item list is not opened.
    try {
        m_ctx.dm.AdoConnR.query(QStringLiteral("select comname from comuser"));
    } catch (const DbError &) {
        m_ctx.prompt.message(QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다.\n\n상단의 \"검색\"을 눌러 재접속 하신후 다시 불러오세요."));
        return;
    }
    // The refill runs even when runItemList is unset, so items added or removed in the dialog show
    // at once, with the previous choice kept by its text.
    if (runItemList) runItemList(*this);
    refillItems();
}

QWidget *TFmCarFee::vehiclePicked()
{
    // After a vehicle is picked, focus goes on to the expense item.
    return CbFeeList;
}

void TFmCarFee::fillInputs(const DbRows &rows, int row)
{
    // The match must be exact. An item since removed from CarFeeList gives -1, so the box shows
    // nothing and checkInputs refuses the save until an item is chosen.
    CbFeeList->setCurrentIndex(CbFeeList->findText(rows.text(row, QStringLiteral("FEELIST")), Qt::MatchExactly));
    CeFee->setValue(rows.money(row, QStringLiteral("FEE")));
    EdFeeContent->setText(rows.text(row, QStringLiteral("FEECONTENT")));
    EdMemo->setText(rows.text(row, QStringLiteral("FEEMEMO")));
}

void TFmCarFee::clearInputs()
{
    // Index -1 leaves the box empty; that is the state checkInputs treats as no item.
    CbFeeList->setCurrentIndex(-1);
    CeFee->setValue(Money());
    EdFeeContent->clear();
    EdMemo->clear();
}

bool TFmCarFee::checkInputs()
{
    // Every row must have an expense item, so a save with none stops here and focus goes to the
    // box.
    if (CbFeeList->currentIndex() < 0) {
        m_ctx.prompt.message(QStringLiteral("경비항목을 입력하세요."));
        CbFeeList->setFocus();
        return false;
    }
    // The trimmed texts are checked against 40 and 50, the same limits as the boxes' maximum
    // lengths; the first failing check stops the save.
    if (!checkBytes(m_ctx.prompt, EdFeeContent, TrimText(EdFeeContent->text()), QStringLiteral("세부사항"), 40)
        || !checkBytes(m_ctx.prompt, EdMemo, TrimText(EdMemo->text()), QStringLiteral("비고"), 50))
        return false;
    return checkNotNegative(m_ctx.prompt, {CeFee}, QStringLiteral("경비금액은 0보다 작을 수 없습니다."));
}

// The vehicle name is stored with the row, as the fuel and repair logs do:
// the list and the prints show it.
QList<DayLogValue> TFmCarFee::rowValues(const QString &day) const
{
    // The order of this list is the column order of the insert and of the update's set list. Texts
    // are trimmed when bound. Fee goes in as a Money variant and is not trimmed.
    return {{QStringLiteral("WorkDay"), day},
            {QStringLiteral("CarNo"), EdCarNo->text()},
            {QStringLiteral("CarName"), EdCarName->text()},
            {QStringLiteral("FeeList"), CbFeeList->currentText()},
            {QStringLiteral("Fee"), QVariant::fromValue(CeFee->value())},
            {QStringLiteral("FeeContent"), EdFeeContent->text()},
            {QStringLiteral("FeeMemo"), EdMemo->text()}};
}

// A typed character (or Korean typing) opens the item list.
bool TFmCarFee::eventFilter(QObject *watched, QEvent *event)
{
    // Only the item box is handled here; every other object and event goes on to DayLog's filter.
    if (watched == CbFeeList) {
        if (event->type() == QEvent::InputMethod) {
            // The composition event is consumed once the popup is open.
            CbFeeList->showPopup();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // A printable character without Alt counts as plain typing; Alt keys are left for
            // mnemonics.
            const bool plain = !key->text().isEmpty() && key->text().at(0).isPrint() && !(key->modifiers() & Qt::AltModifier);
            if (plain) {
                CbFeeList->showPopup();
                // Returning false lets the box still get the key, so the typed character acts on
                // the open list.
                return false;
            }
        }
    }
    return DayLog::eventFilter(watched, event);
}

} // namespace dovra
