/*
 * Builds the coverage, change and payment boxes and keeps the total premium equal to the sum of
 * the joined coverages' premiums. It fills the change and payment panels from the ledger held in
 * m_ledger, reading the ledger and the contract's counters again for m_addNo. It deletes one
 * ledger row of a given kind inside a transaction that also recomputes the ledger. After the
 * delete it reloads, then shows the row of that kind listed last. m_addNo, m_searched and the
 * ledger model are shared with the search and save code, and every ledger action assumes a search
 * has set them.
 */
#include "TFmBoHeom.h"
#include "data/RowStamp.h"
#include "ui/Messages.h"
#include "TFmBoHeomParts.h"

#include "InsuranceLedger.h"
#include "alarms/AlarmRules.h"
#include "data/DbError.h"
#include "data/NumberFormat.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "services/LoginState.h"
#include "services/Settings.h"
#include "services/VehicleLookup.h"
#include "ui/CloseScreen.h"
#include "ui/DataGrid.h"
#include "ui/InputLimits.h"
#include "ui/Inputs.h"
#include "ui/KeyNav.h"
#include "ui/PickList.h"
#include "ui/Prompt.h"
#include "ui/RowsModel.h"
#include "ui/Widgets.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The insurance window: its coverages with the total premium, and the ledger
// of changes and payments (panels, list, delete of a row).

namespace dovra {

// Builds the coverage box: four rate fields shown with up to two decimals, then one row per
// coverage from the table below. The column name is both the stored joined flag and, with "COIN"
// added, the stored premium and the premium widget's name, for example EdDAEIN1Coin. Each coverage
// gets its own button group, so only its two radios exclude each other. Every coverage starts not
// joined with its premium disabled.
QWidget *TFmBoHeom::buildCoverageBox()
{
    EdGaIbPercent = moneyEdit("EdGaIbPercent", QStringLiteral("#0.##"), 70);
    EdDaeInPercent = moneyEdit("EdDaeInPercent", QStringLiteral("#0.##"), 70);
    EdImuiPercent = moneyEdit("EdImuiPercent", QStringLiteral("#0.##"), 70);
    EdStandPercent = moneyEdit("EdStandPercent", QStringLiteral("#0.##"), 70);
    auto *box = new QGroupBox(QStringLiteral("담보 및 보험료"));
    auto *g = new QGridLayout(box);
    g->setVerticalSpacing(0);
    g->setContentsMargins(6, 4, 6, 4);
    g->addWidget(makeLabel(QStringLiteral("가입/법규 경력"), EdGaIbPercent), 0, 0);
    g->addWidget(EdGaIbPercent, 0, 1);
    g->addWidget(makeLabel(QStringLiteral("대인I할인"), EdDaeInPercent), 0, 2);
    g->addWidget(EdDaeInPercent, 0, 3);
    g->addWidget(makeLabel(QStringLiteral("임의 할인"), EdImuiPercent), 1, 0);
    g->addWidget(EdImuiPercent, 1, 1);
    g->addWidget(makeLabel(QStringLiteral("표 준 율"), EdStandPercent), 1, 2);
    g->addWidget(EdStandPercent, 1, 3);

    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("DAEIN1"), QStringLiteral("대인 배상I")},     {QStringLiteral("DAEIN2"), QStringLiteral("대인 배상II")},
        {QStringLiteral("DAEMUL"), QStringLiteral("대물 배상")},      {QStringLiteral("JASIN"), QStringLiteral("자기신체사고")},
        {QStringLiteral("MUBOHEOM"), QStringLiteral("무보험차 상해")}, {QStringLiteral("JACHA"), QStringLiteral("자기차량손해")},
        {QStringLiteral("SOS"), QStringLiteral("긴급출동 특약")},      {QStringLiteral("LAW"), QStringLiteral("법률비용지원")}};
    int r = 2;
    for (const auto &[column, label] : rows) {
        Coverage c{column, label, new QRadioButton(QStringLiteral("가입")), new QRadioButton(QStringLiteral("미가입")),
                   moneyEdit(("Ed" + column.toStdString() + "Coin").c_str())};
        c.joined->setObjectName(QStringLiteral("Rb%1In").arg(column));
        c.notJoined->setObjectName(QStringLiteral("Rb%1Out").arg(column));
        c.premium->setAccessibleName(label);
        auto *group = new QButtonGroup(box);
        group->addButton(c.joined);
        group->addButton(c.notJoined);
        c.notJoined->setChecked(true);
        c.premium->setEnabled(false);
        MoneyEdit *premium = c.premium;
        QRadioButton *joined = c.joined;
        // The premium can be typed only while joined. Leaving joined empties it, so the total
        // drops it at once. The lambda captures the widget pointers rather than c, because c is
        // copied into m_coverages.
        connect(joined, &QRadioButton::toggled, this, [this, premium](bool on) {
            premium->setEnabled(on);
            if (!on) premium->setValue(Money());
            updateTotal();
        });
        // Any premium edit recomputes the total, so it replaces the stored total that loadContract
        // showed.
        connect(premium, &QLineEdit::textChanged, this, &TFmBoHeom::updateTotal);
        auto *name = new QLabel(label);
        name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(name, r, 0);
        auto *radios = new QHBoxLayout;
        radios->addWidget(c.joined);
        radios->addWidget(c.notJoined);
        g->addLayout(radios, r, 1, 1, 2);
        g->addWidget(c.premium, r, 3);
        m_coverages.append(c);
        ++r;
    }
    MemoYakKwan = new QPlainTextEdit;
    MemoYakKwan->setObjectName(QStringLiteral("MemoYakKwan"));
    MemoYakKwan->setMaximumHeight(40);
    MemoYakKwan->setTabChangesFocus(true);
    // The total is read-only: it is only ever the sum computed by updateTotal, or the stored total
    // after a load.
    EdToTalCoin = readOnlyMoney("EdToTalCoin");
    EdToTalCoin->setToolTip(QStringLiteral("위에서 가입 선택후 금액\r\n입력하면 자동계산됨"));
    g->addWidget(makeLabel(QStringLiteral("특별약관"), MemoYakKwan), r, 0);
    g->addWidget(MemoYakKwan, r++, 1, 1, 3);
    g->addWidget(makeLabel(QStringLiteral("총 보험료"), EdToTalCoin), r, 0);
    g->addWidget(EdToTalCoin, r, 3);
    auto *totalHint = new QLabel(QStringLiteral("가입 선택후 금액 입력하면 자동계산됨"));
    totalHint->setStyleSheet(QStringLiteral("color: #606060;"));
    g->addWidget(totalHint, r++, 1, 1, 2);
    return box;
}

// Builds the change box. The entered amount is signed, negative for a refund and positive for a
// surcharge, as its tooltip and hint show. The refund total and the real total premium are
// read-only and come from the contract row.
QWidget *TFmBoHeom::buildChangeBox()
{
    DeChangeDate = dateEdit("DeChangeDate");
    EdChangeMoney = moneyEdit("EdChangeMoney");
    EdChangeMoney->setToolTip(QStringLiteral("환급:-30000\r\n추가: 30000"));
    EdChangeBigo = lineEdit("EdChangeBigo");
    EdHwanKeub = readOnlyMoney("EdHwanKeub");
    EdRealCoin = readOnlyMoney("EdRealCoin");
    auto *del = makeButton(QStringLiteral("BtnChangeDel"), QStringLiteral("보험변경삭제(&D)"));
    auto *clear = makeButton(QStringLiteral("BtnChangeClear"), QStringLiteral("화면지우기"));
    connect(del, &QPushButton::clicked, this, &TFmBoHeom::deleteChange);
    connect(clear, &QPushButton::clicked, this, &TFmBoHeom::clearChangePanel);
    auto *box = new QGroupBox(QStringLiteral("보험 변경"));
    auto *g = new QGridLayout(box);
    g->setVerticalSpacing(2);
    g->setContentsMargins(6, 4, 6, 4);
    g->addWidget(makeLabel(QStringLiteral("보험 변경 일자"), DeChangeDate), 0, 0);
    g->addWidget(DeChangeDate, 0, 1);
    g->addWidget(makeLabel(QStringLiteral("보험 환급/추가 금액"), EdChangeMoney), 1, 0);
    g->addWidget(EdChangeMoney, 1, 1);
    auto *hint = new QLabel(QStringLiteral("환급:-30000  추가: 30000"));
    hint->setStyleSheet(QStringLiteral("color: #606060;"));
    g->addWidget(hint, 1, 2);
    g->addWidget(makeLabel(QStringLiteral("보험 변경 내용"), EdChangeBigo), 2, 0);
    g->addWidget(EdChangeBigo, 2, 1, 1, 2);
    g->addWidget(makeLabel(QStringLiteral("총환급/추가금액"), EdHwanKeub), 3, 0);
    g->addWidget(EdHwanKeub, 3, 1);
    g->addWidget(makeLabel(QStringLiteral("실제 총 보험료"), EdRealCoin), 4, 0);
    g->addWidget(EdRealCoin, 4, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(del);
    buttons->addWidget(clear);
    g->addLayout(buttons, 5, 0, 1, 3);
    return box;
}

// Builds the payment box. The installment count and the added count are entered, while the paid
// count is read-only and comes from the contract row. Cash is chosen by default.
QWidget *TFmBoHeom::buildPaymentBox()
{
    EdSumNabIb = moneyEdit("EdSumNabIb", QStringLiteral("#,0"), 50);
    EdAddNabIb = moneyEdit("EdAddNabIb", QStringLiteral("#,0"), 50);
    EdUseNabIb = readOnlyMoney("EdUseNabIb", 50);
    DeBunNabDate = dateEdit("DeBunNabDate");
    DeNabBuDate = dateEdit("DeNabBuDate");
    EdNabBuMoney = moneyEdit("EdNabBuMoney");
    RbCash = new QRadioButton(QStringLiteral("현금"));
    RbCash->setObjectName(QStringLiteral("RbCash"));
    RbCard = new QRadioButton(QStringLiteral("카드(어음)"));
    RbCard->setObjectName(QStringLiteral("RbCard"));
    auto *payWay = new QButtonGroup(this);
    payWay->addButton(RbCash);
    payWay->addButton(RbCard);
    RbCash->setChecked(true);
    EdNabBuBigo = lineEdit("EdNabBuBigo");
    auto *del = makeButton(QStringLiteral("BtnPayDel"), QStringLiteral("보험료 삭제(&D)"));
    auto *clear = makeButton(QStringLiteral("BtnPayClear"), QStringLiteral("화면지우기"));
    connect(del, &QPushButton::clicked, this, &TFmBoHeom::deletePayment);
    connect(clear, &QPushButton::clicked, this, &TFmBoHeom::clearPaymentPanel);
    auto *box = new QGroupBox(QStringLiteral("보험료 납입"));
    auto *g = new QGridLayout(box);
    g->setVerticalSpacing(2);
    g->setContentsMargins(6, 4, 6, 4);
    auto *counts = new QHBoxLayout;
    counts->addWidget(EdSumNabIb);
    counts->addWidget(new QLabel(QStringLiteral("회 추가분")));
    counts->addWidget(EdAddNabIb);
    counts->addWidget(new QLabel(QStringLiteral("회중")));
    counts->addWidget(EdUseNabIb);
    counts->addWidget(new QLabel(QStringLiteral("회 납부")));
    counts->addStretch();
    EdAddNabIb->setAccessibleName(QStringLiteral("회 추가분"));
    EdUseNabIb->setAccessibleName(QStringLiteral("납부 횟수"));
    g->addWidget(makeLabel(QStringLiteral("보험료 납입 횟수"), EdSumNabIb), 0, 0);
    g->addLayout(counts, 0, 1, 1, 2);
    g->addWidget(makeLabel(QStringLiteral("차회 보험 분납일"), DeBunNabDate), 1, 0);
    g->addWidget(DeBunNabDate, 1, 1);
    g->addWidget(makeLabel(QStringLiteral("납부일"), DeNabBuDate), 2, 0);
    g->addWidget(DeNabBuDate, 2, 1);
    g->addWidget(makeLabel(QStringLiteral("납부 금액"), EdNabBuMoney), 3, 0);
    g->addWidget(EdNabBuMoney, 3, 1);
    auto *way = new QHBoxLayout;
    way->addWidget(RbCash);
    way->addWidget(RbCard);
    way->addStretch();
    g->addWidget(new QLabel(QStringLiteral("결제 수단")), 4, 0, Qt::AlignRight);
    g->addLayout(way, 4, 1, 1, 2);
    g->addWidget(makeLabel(QStringLiteral("비 고"), EdNabBuBigo), 5, 0);
    g->addWidget(EdNabBuBigo, 5, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(del);
    buttons->addWidget(clear);
    g->addLayout(buttons, 6, 0, 1, 3);
    return box;
}

// Sums the premiums of joined coverages only, starting from zero. With DAEIN1 at 100000 and DAEMUL
// at 50000 joined and everything else not joined, the total is 150000. With none joined it is
// zero.
void TFmBoHeom::updateTotal()
{
    Money total;
    for (const Coverage &c : std::as_const(m_coverages))
        if (c.joined->isChecked()) total += c.premium->value();
    EdToTalCoin->setValue(total);
}

void TFmBoHeom::clearChangePanel()
{
    // The change panel is emptied; the ledger and grid are untouched.
    DeChangeDate->clearDate();
    EdChangeMoney->setValue(Money());
    EdChangeBigo->clear();
}

void TFmBoHeom::clearPaymentPanel()
{
    DeNabBuDate->clearDate();
    EdNabBuMoney->setValue(Money());
    // Cash is chosen again as the default payment way.
    RbCash->setChecked(true);
    EdNabBuBigo->clear();
}

// Reads row 0 of a contract result; the caller must pass at least one row.
void TFmBoHeom::showCounters(const DbRows &contract)
{
    EdSumNabIb->setValue(contract.money(0, QStringLiteral("SUMNABIB")));
    EdAddNabIb->setValue(contract.money(0, QStringLiteral("ADDNABIB")));
    EdUseNabIb->setValue(contract.money(0, QStringLiteral("USENABIB")));
    EdHwanKeub->setValue(contract.money(0, QStringLiteral("HWANKEUB")));
    EdRealCoin->setValue(contract.money(0, QStringLiteral("REALCOIN")));
}

int TFmBoHeom::ledgerRow(const QString &kind, const QString &day) const
{
    // Scans from the last listed row backward, so the match listed last wins. Kind and day are
    // compared trimmed, and an empty day matches any day. No match returns -1.
    for (int r = m_ledger->rowCount() - 1; r >= 0; --r)
        if (m_ledger->text(r, QStringLiteral("GUBUN")).trimmed() == kind
            && (day.isEmpty() || m_ledger->text(r, QStringLiteral("YOUNGSUDATE")).trimmed() == day))
            return r;
    return -1;
}

void TFmBoHeom::fillPanelsFromLedger()
{
    // Both panels are emptied first, so a kind with no ledger rows leaves its panel empty;
    // takeLedgerRow ignores -1.
    clearChangePanel();
    clearPaymentPanel();
    takeLedgerRow(ledgerRow(LedgerKind::change()));
    takeLedgerRow(ledgerRow(LedgerKind::payment()));
}

void TFmBoHeom::takeLedgerRow(int row)
{
    // An index outside the ledger, including -1 from ledgerRow, changes nothing.
    if (row < 0 || row >= m_ledger->rowCount()) return;
    const QString date = m_ledger->text(row, QStringLiteral("YOUNGSUDATE")).trimmed();
    // Only rows of the change kind fill the change panel. Any other GUBUN value fills the payment
    // panel.
    if (m_ledger->text(row, QStringLiteral("GUBUN")).trimmed() == LedgerKind::change()) {
        DeChangeDate->setDateText(date);
        EdChangeMoney->setValue(valueMoney(m_ledger->value(row, QStringLiteral("CHANGEMONEY"))));
        EdChangeBigo->setText(m_ledger->text(row, QStringLiteral("BIGO")));
    } else {
        DeNabBuDate->setDateText(date);
        EdNabBuMoney->setValue(valueMoney(m_ledger->value(row, QStringLiteral("NABBUMONEY"))));
        (m_ledger->text(row, QStringLiteral("PAYWAY")).trimmed() == QStringLiteral("카드") ? RbCard : RbCash)->setChecked(true);
        EdNabBuBigo->setText(m_ledger->text(row, QStringLiteral("BIGO")));
    }
}

// Replaces the grid's rows with the ledger of m_addNo, then reads the contract again for the paid
// count, refund total and real total. The entered installment counts are left as they are. A
// database error returns false without a message, and may leave the new ledger shown with the old
// counters if only the second query fails.
bool TFmBoHeom::readLedger()
{
    try {
        m_ledger->setRows(m_ctx.dm.AdoConnR.query(ledgerSql(m_addNo)));
        const DbRows contract = m_ctx.dm.AdoConnR.query(QStringLiteral("Select * From BoHeom Where AddNo=%1").arg(m_addNo));
        if (!contract.isEmpty()) {
            EdUseNabIb->setValue(contract.money(0, QStringLiteral("USENABIB")));
            EdHwanKeub->setValue(contract.money(0, QStringLiteral("HWANKEUB")));
            EdRealCoin->setValue(contract.money(0, QStringLiteral("REALCOIN")));
        }
        return true;
    } catch (const DbError &) {
        return false;
    }
}

void TFmBoHeom::deletePayment()
{
    deleteLedgerRow(LedgerKind::payment());
}

void TFmBoHeom::deleteChange()
{
    deleteLedgerRow(LedgerKind::change());
}

void TFmBoHeom::deleteLedgerRow(const QString &kind)
{
    // Nothing can be deleted before a search has set the contract in work.
    if (!m_searched) {
        m_ctx.prompt.message(kSearchFirst);
        return;
    }
    // The grid's current row chooses the row to delete. With no current row the kind check passes,
    // and the user is asked before being told there is nothing to delete.
    const int row = GridNabBu->currentRowIndex();
    const QString rowKind = row >= 0 ? m_ledger->text(row, QStringLiteral("GUBUN")).trimmed() : QString();
    // A row of the other kind is refused before anything is asked.
    if (!rowKind.isEmpty() && rowKind != kind) {
        m_ctx.prompt.message(kind == LedgerKind::payment()
                                 ? QStringLiteral("선택한 자료는 보험 변경 자료입니다. 보험변경삭제 버튼으로 삭제하세요.")
                                 : QStringLiteral("선택한 자료는 보험료 납부 자료입니다. 보험료 삭제 버튼으로 삭제하세요."));
        return;
    }
    if (!m_ctx.prompt.question(QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"), QStringLiteral("질문"), Prompt::Button::No)) return;
    if (m_addNo == 0 || m_ledger->rowCount() == 0 || row < 0) {
        m_ctx.prompt.message(kNothingToDelete);
        return;
    }
    // The day is taken untrimmed and quoted as typed, so the delete matches the stored text
    // exactly.
    const QString day = m_ledger->text(row, QStringLiteral("YOUNGSUDATE"));
    // The ledger row as listed (its running balance is the program's own sum, not compared).
    const RowStamp listed(QStringLiteral("NABBUKEUM"), {QStringLiteral("ADDNO"), QStringLiteral("GUBUN"), QStringLiteral("YOUNGSUDATE")},
                          m_ledger->rows(), row,
                          {QStringLiteral("PAYWAY"), QStringLiteral("CHANGEMONEY"), QStringLiteral("NABBUMONEY"), QStringLiteral("BIGO")});
    DbConnection &db = m_ctx.dm.AdoConnR;
    // The delete and the ledger recompute run in one writeInTransaction call and share its result.
    const WriteResult written = writeInTransaction(db, [&] {
        executeOnRow(db, listed, QStringLiteral("Delete From NabBuKeum Where AddNo=%1 and GuBun=%2 and YoungSuDate=%3")
                             .arg(m_addNo)
                             .arg(QuotedText(rowKind), QuotedTextAsTyped(day)));
        recomputeLedger(db, m_addNo);
    });
    // With the connection lost nothing is reloaded; the user is asked to search again to
    // reconnect.
    if (written == WriteResult::ConnectionLost) {
        m_ctx.prompt.message(QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. \n\n네트웍을 확인하시고 \"검색\"을 눌러 재접속후 다시 시도하세요."));
        return;
    }
    // The row no longer matches what was listed: the ledger is reloaded, but the panels keep their
    // contents.
    if (written == WriteResult::RowChanged) {
        m_ctx.prompt.message(rowChangedReloadedMessage());
        readLedger();
        return;
    }
    if (written != WriteResult::Written) {
        m_ctx.prompt.message(kDeleteFailed);
        readLedger();
        return;
    }
    // After a successful delete the ledger and counters are reloaded. Only the panel of the
    // deleted kind is refilled, with the row of that kind now listed last; the other panel keeps
    // what it holds.
    readLedger();
    // The panel of the deleted kind shows the latest row of that kind left.
    if (kind == LedgerKind::payment()) clearPaymentPanel();
    else clearChangePanel();
    takeLedgerRow(ledgerRow(kind));
    // Keeps the selection at the same index, clamped to the new last row. Deleting index 4 of 5
    // rows selects index 3, and deleting the only row gives -1.
    GridNabBu->setCurrentRowIndex(std::min(row, m_ledger->rowCount() - 1));
}

} // namespace dovra
