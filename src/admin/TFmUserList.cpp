/*
 * Maintains the CARUSERLIST table of company records as a grid with inputs above it, and can copy
 * one record into the TFmUser window that owns the dialog. reload refills the model sorted by
 * SangHo. Choosing a grid row calls selectRow, which fills the inputs and the hidden serial and
 * stamps that row in m_loaded. add takes a save turn, rejects a duplicate name and issues a
 * day-based serial. modify and deleteCurrent check a stamp inside writeInTransaction, so that
 * another seat's change stops the write. Each write ends by reloading and putting the cursor back
 * on a row by its SEQNO. useSelected hands the input values to the owner's setValues and accepts.
 */
#include "TFmUserList.h"
#include "data/RowStamp.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"

#include "CompanyFields.h"
#include "TFmUser.h"
#include "data/DbError.h"
#include "data/Serials.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "ui/DataGrid.h"
#include "ui/KeyNav.h"
#include "ui/Prompt.h"
#include "ui/RowsModel.h"
#include "services/LoginState.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovra {

TFmUserList::TFmUserList(TDM &dm, Prompt &prompt, const LoginState &login, TFmUser *company)
    : F12Dialog(company)
    , today([] { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); })
    , m_dm(dm)
    , m_prompt(prompt)
    , m_company(company)
{
    setObjectName(QStringLiteral("TFmUserList"));
    setWindowTitle(QStringLiteral("상호(회사명) 추가등록"));

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_inputs = buildCompanyInputs(form);
    // The hidden serial holds the SEQNO of the chosen row; while it is empty, modify refuses to
    // run.
    m_serial = new QLineEdit(this);
    m_serial->setObjectName(QStringLiteral("EdSeqNo"));
    m_serial->hide();

    auto *add = makeButton(QStringLiteral("BtnAdd"), QStringLiteral("추가 저장(&S)"));
    auto *modify = makeButton(QStringLiteral("BtnModify"), QStringLiteral("수정 저장(&A)"));
    auto *clear = makeButton(QStringLiteral("BtnClear"), QStringLiteral("화면지우기(&C)"));
    auto *del = makeButton(QStringLiteral("BtnDelete"), QStringLiteral("삭제(&D)"));
    auto *use = makeButton(QStringLiteral("BtnUse"), QStringLiteral("선택한 상호로 변경하기"));
    auto *close = makeButton(QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));
    connect(add, &QPushButton::clicked, this, &TFmUserList::add);
    connect(modify, &QPushButton::clicked, this, &TFmUserList::modify);
    connect(clear, &QPushButton::clicked, this, &TFmUserList::clearInputs);
    connect(del, &QPushButton::clicked, this, &TFmUserList::deleteCurrent);
    connect(use, &QPushButton::clicked, this, &TFmUserList::useSelected);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    if (login.readOnlyB())
        for (QPushButton *b : {add, modify, clear, del, use}) b->setEnabled(false);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {add, modify, clear, del, use}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);

    m_model = new RowsModel(this);
    // selectRow reads each company field's column from the model by name, and SEQNO keys every
    // reselection, so these names must match those columns.
    m_model->setColumns({{QStringLiteral("SANGHO"), QStringLiteral("상 호"), {}},
                         {QStringLiteral("SAUPNO"), QStringLiteral("사업자등록번호"), {}},
                         {QStringLiteral("DAEPYO"), QStringLiteral("대 표"), {}},
                         {QStringLiteral("BEONINNO"), QStringLiteral("법인등록번호"), {}},
                         {QStringLiteral("TEL"), QStringLiteral("전화번호"), {}},
                         {QStringLiteral("FAX"), QStringLiteral("팩스번호"), {}},
                         {QStringLiteral("ZIPCODE"), QStringLiteral("우편번호"), {}},
                         {QStringLiteral("JUSO1"), QStringLiteral("주 소"), {}},
                         {QStringLiteral("UPTAE"), QStringLiteral("업 태"), {}},
                         {QStringLiteral("JONGMOK"), QStringLiteral("종 목"), {}},
                         {QStringLiteral("JUSO2"), QStringLiteral("은행계좌정보"), {}},
                         {QStringLiteral("SEQNO"), QStringLiteral("일련번호"), {}}});
    m_grid = new DataGrid;
    m_grid->setObjectName(QStringLiteral("GridUserList"));
    m_grid->setModel(m_model);
    // A chosen row is the selection that the messages call double-clicking.
    connect(m_grid, &DataGrid::rowChosen, this, &TFmUserList::selectRow);

    auto *top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    resize(980, 640);

    m_nav = new KeyNav(this);
    QList<QWidget *> chain;
    for (QLineEdit *e : std::as_const(m_inputs)) chain.append(e);
    m_nav->setChain(chain);
    reload();
    m_inputs.first()->setFocus();
}

void TFmUserList::reload()
{
    try {
        // A failed query leaves the grid showing its previous rows.
        m_model->setRows(m_dm.AdoConnR.query(QStringLiteral("SELECT * FROM CarUserList Order by SangHo")));
    } catch (const DbError &) {
    }
}

void TFmUserList::moveToSerial(const QString &serial)
{
    // Only the grid cursor moves; the inputs and m_loaded are not refilled.
    m_grid->setCurrentRowIndex(m_model->find(QStringLiteral("SEQNO"), serial));
}

void TFmUserList::selectRow(int row)
{
    // An out-of-range row, such as -1 from a failed find, changes nothing.
    if (row < 0 || row >= m_model->rowCount()) return;
    m_grid->setCurrentRowIndex(row);
    const QList<CompanyField> &fields = companyFields();
    for (int i = 0; i < fields.size(); ++i) m_inputs[i]->setText(m_model->text(row, fields[i].column));
    m_serial->setText(m_model->text(row, QStringLiteral("SEQNO")));
    // The stamp is keyed by SEQNO and covers the company columns as listed; modify verifies it
    // only when that key matches the row it updates.
    m_loaded.loaded(this, RowStamp(QStringLiteral("CARUSERLIST"), {QStringLiteral("SEQNO")}, m_model->rows(), row, companyColumns()));
}

QStringList TFmUserList::companyColumns()
{
    QStringList columns;
    for (const CompanyField &f : companyFields()) columns << f.column;
    return columns;
}

QStringList TFmUserList::values() const
{
    QStringList out;
    for (QLineEdit *e : m_inputs) out << companyInputText(e);
    return out;
}

void TFmUserList::clearInputs()
{
    for (QLineEdit *e : std::as_const(m_inputs)) e->clear();
    m_serial->clear();
    // Clearing the serial and the stamp as well means that a later modify asks for a selection
    // instead of updating the last row.
    m_loaded.clear();
    m_inputs.first()->setFocus();
}

void TFmUserList::add()
{
    // The name is trimmed, and the duplicate check compares it with TRIM(SangHo), so names that
    // differ only by surrounding spaces count as the same.
    const QString name = TrimText(m_inputs.first()->text());
    if (name.isEmpty()) {
        m_prompt.message(QStringLiteral("상호명이 누락이 되어 있습니다."));
        m_inputs.first()->setFocus();
        return;
    }
    if (!checkCompanyInputs(m_prompt, m_inputs)) return;
    QString serial, duplicate;
    const WriteResult written = writeInTransaction(m_dm.AdoConnR, [&] {
        takeSaveTurn(m_dm.AdoConnR); // the check and the day's serial, one seat at a time
        const DbRows same = m_dm.AdoConnR.query(QStringLiteral("Select SangHo From CarUserList Where TRIM(SangHo)=%1 ").arg(QuotedText(name)));
        if (!same.isEmpty()) {
            // Returning without writing still commits cleanly; the duplicate message is shown
            // after the transaction.
            duplicate = same.text(0, QStringLiteral("SANGHO")); // nothing is written
            return;
        }
        const QString day = today();
        const DbRows largest = m_dm.AdoConnR.query(largestSerialSql(QStringLiteral("CarUserList"), QStringLiteral("SeqNo"), QStringLiteral("SeqID"), day));
        // The next serial is derived from today's text and the largest SeqID already stored for
        // that day, read while the save turn is held so two seats cannot take the same one.
        serial = nextDailySerial(day, largest.text(0, QStringLiteral("SEQID")));
        // SEQNO goes first, followed by the company fields in companyFields order, matching the
        // input order.
        QStringList columns{QStringLiteral("SEQNO")}, vals{QuotedText(serial)};
        const QList<CompanyField> &fields = companyFields();
        for (int i = 0; i < fields.size(); ++i) {
            columns << fields[i].column;
            vals << QuotedTextAsTyped(companyInputText(m_inputs[i]));
        }
        m_dm.AdoConnR.execute(QStringLiteral("INSERT INTO CARUSERLIST (%1) VALUES (%2)").arg(columns.join(QLatin1Char(',')), vals.join(QLatin1Char(','))));
    });
    // A failed transaction is reported before the duplicate check, since the duplicate name is
    // only trustworthy after a clean run.
    if (reportSaveFailure(written)) return;
    if (!duplicate.isEmpty()) {
        m_prompt.message(QStringLiteral("동일한 상호명이 이미 등록되어 있습니다.\n\n상호명:") + duplicate);
        return;
    }
    // The inputs and the hidden serial keep what they held; only the grid cursor moves to the new
    // row.
    reload();
    moveToSerial(serial);
}

bool TFmUserList::reportSaveFailure(WriteResult written)
{
    if (written == WriteResult::Written) return false;
    // Failed gets the save-error text, and every other result that is not Written gets the
    // connection text.
    m_prompt.message(written == WriteResult::Failed ? QStringLiteral("자료를 저장 중 오류가 발생하였습니다.")
                                                    : QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 다시 추가 혹은 수정해 주십시오."));
    return true;
}

void TFmUserList::modify()
{
    const QString serial = m_serial->text().trimmed();
    if (serial.isEmpty()) {
        m_prompt.message(QStringLiteral("수정할 자료내역을 더블클릭하여 선택해 주십시오"));
        return;
    }
    if (!checkCompanyInputs(m_prompt, m_inputs)) return;
    const int row = m_grid->currentRowIndex();
    // The grid's current row wins over the hidden serial. If the cursor has moved since the row
    // was chosen, the row under the cursor is the one updated, and the hidden serial is used only
    // when there is no current row.
    const QString target = row >= 0 ? m_model->text(row, QStringLiteral("SEQNO")) : serial;
    // The stamp is checked only when it belongs to the target row; otherwise the UPDATE runs with
    // no stamp check.
    const bool guarded = m_loaded.isSet() && m_loaded.stamp().keyValues().value(0).toString().trimmed() == target.trimmed();
    RowStamp next;
    const WriteResult written = writeInTransaction(m_dm.AdoConnR, [&] {
        // The business as loaded into the inputs: another seat's change stops the save.
        if (guarded) m_loaded.stamp().verify(m_dm.AdoConnR);
        QStringList assigned;
        const QList<CompanyField> &fields = companyFields();
        for (int i = 0; i < fields.size(); ++i) assigned << fields[i].column + QLatin1Char('=') + QuotedTextAsTyped(companyInputText(m_inputs[i]));
        m_dm.AdoConnR.execute(QStringLiteral("UPDATE CARUSERLIST SET %1 WHERE SEQNO=%2").arg(assigned.join(QLatin1Char(',')), QuotedText(target)));
        // Re-reading inside the same transaction captures the values just written, and the new
        // stamp is applied only after the transaction succeeds and the grid is reloaded.
        if (guarded) next = m_loaded.stamp().reread(m_dm.AdoConnR);
    });
    if (written == WriteResult::RowChanged || written == WriteResult::RowGone) {
        // The refresh reloads the grid and reselects the target, or clears the inputs when the row
        // no longer exists.
        m_loaded.showChanged(this, m_prompt, [&] {
            reload();
            const int r = m_model->find(QStringLiteral("SEQNO"), target);
            if (r >= 0) selectRow(r);
            else clearInputs();
        });
        return;
    }
    if (reportSaveFailure(written)) return;
    reload();
    moveToSerial(target);
    if (guarded) m_loaded.saved(this, next);
}

void TFmUserList::deleteCurrent()
{
    // The question comes before the empty-table check, and its default button is Yes.
    if (!m_prompt.question(QStringLiteral("지금 선택한 사업자를 삭제하시겠습니까?"), QStringLiteral("질문"), Prompt::Button::Yes))
        return;
    if (m_model->rowCount() == 0) {
        m_prompt.message(QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    int row = m_grid->currentRowIndex();
    // With no current row, the first listed row is the one deleted.
    if (row < 0) row = 0;
    const QString serial = m_model->text(row, QStringLiteral("SEQNO"));
    // The serial of the next row is kept so the cursor can land on it after the reload.
    const QString following = row + 1 < m_model->rowCount() ? m_model->text(row + 1, QStringLiteral("SEQNO")) : QString();
    // The stamp is built from the grid row as listed, and executeOnRow receives it together with
    // the DELETE.
    const RowStamp listed(QStringLiteral("CARUSERLIST"), {QStringLiteral("SEQNO")}, m_model->rows(), row, companyColumns());
    const WriteResult written = writeInTransaction(m_dm.AdoConnR, [&] {
        executeOnRow(m_dm.AdoConnR, listed, QStringLiteral("DELETE FROM CARUSERLIST WHERE SEQNO=%1").arg(QuotedText(serial)));
    });
    if (written == WriteResult::ConnectionLost) {
        m_prompt.message(QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 다시 삭제해 주십시오."));
        return;
    }
    // On a change, the same record is reselected after the reload, so the user sees its current
    // values before trying again.
    if (written == WriteResult::RowChanged) {
        m_prompt.message(rowChangedReloadedMessage());
        reload();
        const int r = m_model->find(QStringLiteral("SEQNO"), serial);
        if (r >= 0) selectRow(r);
        return;
    }
    // Here the grid is reloaded, but the inputs keep their text and stamp.
    if (written == WriteResult::Failed || written == WriteResult::RowGone) {
        m_prompt.message(QStringLiteral("다른 사용자에 의해 지금 자료가 삭제 되었거나 수정 되어 있어서 삭제할 수 없습니다.\n\n"
                                        "화면을 최근 자료로 갱신 하겠습니다."));
        reload();
        return;
    }
    reload();
    // Worked case: with rows A, B and C, deleting B (row 1) keeps C's serial, and C is found again
    // at index 1. Deleting C leaves no following serial, so next becomes rowCount-1 = 1, which is
    // B. Deleting the only row makes next -1, and the inputs are cleared.
    int next = m_model->find(QStringLiteral("SEQNO"), following);
    if (next < 0) next = m_model->rowCount() - 1;
    if (next >= 0) selectRow(next);
    else clearInputs();
}

void TFmUserList::useSelected()
{
    if (m_model->rowCount() == 0) {
        m_prompt.message(QStringLiteral("자료가 없어 선택할 수 없습니다. 상호를 추가하여 주세요."));
        return;
    }
    // The inputs are copied as they stand, whether they came from a chosen row or were typed, so
    // only the name is checked.
    if (TrimText(m_inputs.first()->text()).isEmpty()) {
        m_prompt.message(QStringLiteral("상호목록에서 더블클릭하여 상호를 선택해주세요"));
        return;
    }
    // Without an owning company window the dialog simply closes.
    if (m_company) m_company->setValues(values());
    accept();
}

} // namespace dovra
