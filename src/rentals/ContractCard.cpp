/*
 * Provides the contract form widget. Its constructor builds the date, amount, client, remark and
 * tick inputs on a grid and wires a client pick list. load and clear fill or empty the inputs, and
 * save checks them and writes one CarRent row inside a transaction. Three pieces of state link
 * these calls: seqNo names the contract shown, m_loaded holds a RowStamp of the row as loaded so a
 * modify can detect changes made elsewhere, and m_edits records whether the user typed since the
 * last load, clear or save. save turns database errors into a Result and a message, and checks
 * whether an insert whose commit reply was lost was in fact stored.
 */
#include "ContractCard.h"

#include "data/DbError.h"
#include "data/SqlText.h"
#include "RentalQueries.h"
#include "data/RowStamp.h"
#include "data/TDM.h"
#include "ui/Inputs.h"
#include "ui/InputLimits.h"
#include "ui/Messages.h"
#include "ui/PickList.h"
#include "ui/Prompt.h"
#include "ui/Widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSet>

namespace dovra {

// Shown when save meets a database error that is neither a row conflict nor a lost connection.
QString ContractCard::saveFailedMessage()
{
    return QStringLiteral("등록이 안된 차량을 입력 하셨거나 기타 다른 이유로 저장할 수 없습니다.\n"
                                                         "만약 등록이 안된 차량인 경우 먼저 차량등록 메뉴에서 차량을 등록하세요.");
}

ContractCard::ContractCard(ScreenContext &context, QWidget *pickHost, QWidget *parent)
    : QWidget(parent)
    , m_ctx(context)
{
    setObjectName(QStringLiteral("ContractCard"));
    // The inputs are created without a parent; adding them to the grid laid on this card makes the
    // card their parent.
    DeStartDay = new DateEdit;
    DeStartDay->setObjectName(QStringLiteral("DeStartDay"));
    DeEndDay = new DateEdit;
    DeEndDay->setObjectName(QStringLiteral("DeEndDay"));
    ceDeposikeum = new MoneyEdit;
    ceDeposikeum->setObjectName(QStringLiteral("ceDeposikeum"));
    cePayKeum = new MoneyEdit;
    cePayKeum->setObjectName(QStringLiteral("cePayKeum"));
    EdEnterName = new QLineEdit;
    EdEnterName->setObjectName(QStringLiteral("EdEnterName"));
    // save checks both of these texts again, against the same 40, through checkBytes.
    EdEnterName->setMaxLength(40);
    edBiGo = new QLineEdit;
    edBiGo->setObjectName(QStringLiteral("edBiGo"));
    edBiGo->setMaxLength(40);
    cbInsuChk = new QCheckBox(QStringLiteral("계약완료"));
    cbInsuChk->setObjectName(QStringLiteral("cbInsuChk"));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // Each field takes two grid cells: its label at col and the input at col + 1, spanning span
    // columns. The client and remark inputs span 3 so they fill their rows to column 3.
    auto add = [grid](int row, int col, const QString &label, QWidget *w, int span = 1) {
        grid->addWidget(makeLabel(label, w), row, col);
        grid->addWidget(w, row, col + 1, 1, span);
    };
    add(0, 0, QStringLiteral("임대시작일"), DeStartDay);
    add(0, 2, QStringLiteral("임대종료일"), DeEndDay);
    add(1, 0, QStringLiteral("보 증 금"), ceDeposikeum);
    add(1, 2, QStringLiteral("금     액"), cePayKeum);
    add(2, 0, QStringLiteral("거 래 처"), EdEnterName, 3);
    add(3, 0, QStringLiteral("비    고"), edBiGo, 3);
    grid->addWidget(cbInsuChk, 4, 1);

    // Business rows hold the client's name in their CarNo column, so the first pick-list column is
    // CARNO and so is the text copied on choice; save checks the client against the same column.
    m_clients = new PickList(pickHost, QStringLiteral("ClientPicker"),
                             {{QStringLiteral("CARNO"), QStringLiteral("거래처명"), 160},
                              {QStringLiteral("TEL"), QStringLiteral("전화번호"), 110},
                              {QStringLiteral("NAME"), QStringLiteral("대표자"), 90}});
    m_edits = new EditWatch(this);
    connect(m_clients, &PickList::chosen, this, [this](int row) {
        EdEnterName->setText(m_clients->rows().text(row, QStringLiteral("CARNO")));
        edBiGo->setFocus();
    });
}

QList<QWidget *> ContractCard::chain() const
{
    return {DeStartDay, DeEndDay, ceDeposikeum, cePayKeum, EdEnterName, edBiGo, cbInsuChk};
}

void ContractCard::clear()
{
    // Clearing also forgets the loaded stamp and seqNo, so the card no longer names any stored
    // contract.
    m_edits->reset();
    m_loaded.clear();
    seqNo.clear();
    DeStartDay->clearDate();
    DeEndDay->clearDate();
    EdEnterName->clear();
    edBiGo->clear();
    ceDeposikeum->setValue(Money());
    cePayKeum->setValue(Money());
    cbInsuChk->setChecked(false);
}

void ContractCard::load(const DbRows &rows, int row)
{
    // A row outside rows leaves the card untouched.
    if (row < 0 || row >= rows.size()) return;
    m_edits->reset();
    seqNo = rows.text(row, QStringLiteral("SEQNO"));
    DeStartDay->setDateText(rows.text(row, QStringLiteral("STARTDAY")));
    DeEndDay->setDateText(rows.text(row, QStringLiteral("ENDDAY")));
    ceDeposikeum->setValue(rows.money(row, QStringLiteral("DEPOSIKEUM")));
    cePayKeum->setValue(rows.money(row, QStringLiteral("PAYKEUM")));
    EdEnterName->setText(rows.text(row, QStringLiteral("ENTERNAME")));
    edBiGo->setText(rows.text(row, QStringLiteral("BIGO")));
    // Only an EXPCHK of exactly 1 ticks the box; any other value leaves it clear.
    cbInsuChk->setChecked(rows.integer(row, QStringLiteral("EXPCHK")) == 1);
    // The stamp of this CARRENT row, keyed by SEQNO, is what a later modify is checked against.
    m_loaded.loaded(this, RowStamp(QStringLiteral("CARRENT"), {QStringLiteral("SEQNO")}, rows, row));
}

void ContractCard::loadStored(const QString &seq)
{
    DbRows stored;
    // A failed query is swallowed and leaves stored empty, so a contract that cannot be read
    // clears the card just as one that is gone does; an empty seq clears without querying.
    try {
        if (!seq.isEmpty()) stored = m_ctx.dm.AdoConnR.query(QStringLiteral("Select * From CarRent Where SEQNO=?"), {seq.toLongLong()});
    } catch (const DbError &) {
    }
    if (stored.isEmpty()) clear();
    else load(stored, 0);
}

void ContractCard::openClientPicker()
{
    try {
        // Finds clients whose Business.CarNo contains the trimmed typed text anywhere, with % on
        // both sides; an empty field matches every client.
        const DbRows rows = m_ctx.dm.AdoConnR.query(
            QStringLiteral("Select CarNo, Tel, Name, CustNo from Business  Where CarNo Like %1 Order by CarNo")
                .arg(QuotedText(QLatin1Char('%') + TrimText(EdEnterName->text()) + QLatin1Char('%'))));
        m_clients->popup(EdEnterName, rows);
    } catch (const DbError &) {
        m_ctx.prompt.message(QStringLiteral("\"검색\"을 클릭하여 네트웍 연결이 정상인지 확인하세요"));
    }
}

ContractCard::Result ContractCard::save(const QString &carNo, const QString &carName, bool modify, qlonglong rowSeqNo,
                                        const QString &rowCarNo, const QString &rowEnd, qlonglong *saved)
{
    DbConnection &db = m_ctx.dm.AdoConnR;
    Prompt &prompt = m_ctx.prompt;
    const QString client = TrimText(EdEnterName->text());
    // A date counts only when the editor holds a valid date and its text, trimmed and without
    // blanks, is 10 characters long.
    auto dateOk = [](DateEdit *d) {
        QString t = d->dateText().trimmed();
        t.remove(QLatin1Char(' '));
        return d->hasValidDate() && t.size() == 10;
    };
    bool committing = false;
    QString start, end;
    RowStamp written;
    qlonglong insertedSeq = -1;
    try {
        // The checks run in a fixed order and stop at the first failure, leaving focus on the
        // field concerned; each of these refusals returns before any transaction starts.
        if (db.query(QStringLiteral("Select CarNo from Car where CarNo=%1").arg(QuotedText(carNo))).isEmpty()) {
            prompt.message(QStringLiteral("등록되지 않은 차량번호입니다. 차량등록에서 등록하여 사용하세요"));
            return Result::Refused;
        }
        if (!dateOk(DeStartDay)) {
            prompt.message(QStringLiteral("임대시작일을 바르게 입력하세요"));
            DeStartDay->setFocus();
            return Result::Refused;
        }
        if (!dateOk(DeEndDay)) {
            prompt.message(QStringLiteral("임대종료일을 바르게 입력하세요"));
            DeEndDay->setFocus();
            return Result::Refused;
        }
        start = dateToText(DeStartDay->date());
        end = dateToText(DeEndDay->date());
        // Both dates are turned into text by dateToText and compared as text; equal days pass, so
        // a one-day contract is allowed.
        if (end < start) {
            prompt.message(QStringLiteral("임대 시작일이 임대 종료일 보다 날짜가 큽니다."));
            return Result::Refused;
        }
        // An empty client is allowed; a named one must exist as a Business CarNo.
        if (!client.isEmpty()
            && db.query(QStringLiteral("Select CarNo from Business where CarNo=%1").arg(QuotedText(client))).isEmpty()) {
            prompt.message(QStringLiteral("등록되지 않은 거래처입니다. 거래처등록에서 등록하여 사용하세요"));
            EdEnterName->setFocus();
            return Result::Refused;
        }
        if (!checkBytes(prompt, edBiGo, TrimText(edBiGo->text()), QStringLiteral("비고"), 40)
            || !checkBytes(prompt, EdEnterName, client, QStringLiteral("거래처"), 40) || !checkAmounts(prompt, {ceDeposikeum, cePayKeum}))
            return Result::Refused;
        // ExpChk is stored as 1 or 0 from the tick, matching the == 1 test in load.
        const QString flag = NumberText(cbInsuChk->isChecked() ? 1 : 0);
        // Days another contract of the vehicle already holds are stored only
        // when the user says so; asked before the transaction (nobody's save
        // waits on the question), and again should another seat book the
        // days meanwhile.
        const qlonglong except = modify ? rowSeqNo : 0;
        QSet<qlonglong> accepted;
        // Overlaps not yet accepted; one ending the same day is left to the
        // refusal below, which asks nothing.
        auto unasked = [&](const QList<BookedDays> &booked) {
            // Example: if the only overlap is a contract the user already accepted, fresh stays
            // false and nothing is asked. If any overlap ends on end itself, sameEnd makes the
            // result false too, and the clash check below refuses it.
            bool sameEnd = false, fresh = false;
            for (const BookedDays &b : booked) {
                sameEnd = sameEnd || b.endDay == end;
                fresh = fresh || !accepted.contains(b.seqNo);
            }
            return fresh && !sameEnd;
        };
        auto ask = [&](const QList<BookedDays> &booked) {
            if (!prompt.question(bookedDaysQuestion(booked), QStringLiteral("질문"), Prompt::Button::No)) return false;
            // A yes accepts every contract in the list, so the same overlaps are not asked about
            // again inside the loop.
            for (const BookedDays &b : booked) accepted.insert(b.seqNo);
            return true;
        };
        const QList<BookedDays> before = bookedDays(db, carNo, start, end, except);
        if (unasked(before) && !ask(before)) return Result::Refused;
        // Each round starts a new transaction, takes the save turn and re-reads the overlaps, then
        // leaves the loop still inside the transaction when nothing new is found. New overlaps
        // roll back and ask again; at round 3 it refuses without asking, so the loop asks at most
        // three questions.
        for (int round = 0;; ++round) {
            db.startTransaction();
            // The check and the write, one seat at a time: two seats never both
            // find the end day free and both store it.
            takeSaveTurn(db);
            const QList<BookedDays> booked = bookedDays(db, carNo, start, end, except);
            if (!unasked(booked)) break;
            rollbackAfterError(db);
            if (round >= 3 || !ask(booked)) return Result::Refused;
        }
        bool clash = false;
        if (!modify) {
            // For a new contract, any CarRent row of the car ending on the same day is a clash.
            clash = !db.query(QStringLiteral("select EndDay from CarRent where CarNo=%1 and EndDay=%2").arg(QuotedText(carNo), QuotedText(end))).isEmpty();
        } else {
            // For a modify, the rows of rowCarNo that end on a day other than rowEnd are compared
            // with the new end, so keeping the old end day never clashes.
            const DbRows others = db.query(QStringLiteral("select EndDay from CarRent where CarNo=%1 and EndDay<>%2")
                                               .arg(QuotedText(rowCarNo), QuotedText(rowEnd)));
            for (int i = 0; i < others.size() && !clash; ++i) clash = others.text(i, QStringLiteral("ENDDAY")) == end;
        }
        if (clash) {
            rollbackAfterError(db);
            prompt.message(QStringLiteral("동일한 임대종료일이 존재합니다."));
            return Result::Refused;
        }
        if (!modify) {
            const auto r = db.execute(QStringLiteral("Insert into CarRent (StartDay,EndDay,CarNo,CarName,DeposiKeum,PayKeum,EnterName,ExpChk,Bigo) "
                                                     "values(%1,%2,%3,%4,%5,%6,%7,%8,%9) returning SEQNO")
                                          .arg(QuotedText(start), QuotedText(end), QuotedText(carNo), QuotedText(carName),
                                               AmountText(ceDeposikeum->value()), AmountText(cePayKeum->value()), QuotedText(client),
                                               flag, QuotedText(edBiGo->text())));
            // The number comes from the insert's returning clause; an empty result gives -1.
            const qlonglong seq = r.returned.isEmpty() ? -1 : valueInteger(r.returned.value(0, 0));
            if (saved) *saved = seq;
            insertedSeq = seq;
            // The new row is read back so that its stamp, taken inside the transaction, can be
            // handed to m_loaded after commit.
            written = RowStamp(QStringLiteral("CARRENT"), {QStringLiteral("SEQNO")},
                               db.query(QStringLiteral("Select * From CarRent Where SEQNO=?"), {seq}), 0);
        } else {
            // The contract must still be what the card loaded.
            if (!m_loaded.isSet() || m_loaded.stamp().keyValues().value(0).toLongLong() != rowSeqNo)
                m_loaded.loaded(this, RowStamp(QStringLiteral("CARRENT"), {QStringLiteral("SEQNO")},
                                               db.query(QStringLiteral("Select * From CarRent Where SEQNO=?"), {rowSeqNo}), 0));
            // When the card holds no stamp, or holds one for another SEQNO, the stamp is first
            // replaced with the row as stored now, read inside this transaction; verify then
            // checks the stored row against m_loaded's stamp.
            m_loaded.stamp().verify(db);
            // Built by concatenation: a typed "%1" must never be taken for a placeholder.
            executeOnRow(db, QStringLiteral("update CarRent Set StartDay=") + QuotedText(start) + QStringLiteral(",EndDay=") + QuotedText(end)
                       + QStringLiteral(",CarNo=") + QuotedText(carNo) + QStringLiteral(",CarName=") + QuotedText(carName)
                       + QStringLiteral(",DeposiKeum=") + AmountText(ceDeposikeum->value()) + QStringLiteral(",PayKeum=")
                       + AmountText(cePayKeum->value()) + QStringLiteral(",EnterName=") + QuotedText(client)
                       + QStringLiteral(",BiGo=") + QuotedText(edBiGo->text()) + QStringLiteral(",ExpChk=") + flag
                       + QStringLiteral(" where SEQNO=") + NumberText(int(rowSeqNo)));
            if (saved) *saved = rowSeqNo;
            // The updated row is re-read to give the stamp that m_loaded keeps after commit.
            written = m_loaded.stamp().reread(db);
        }
        // From here on, a lost connection may have come after the server committed, which the
        // DbError handler below uses to decide whether to look for the new row.
        committing = true;
        db.commit();
        m_loaded.saved(this, written);
        // What the card shows is stored now: a save elsewhere may read it again.
        m_edits->reset();
        return Result::Saved;
    } catch (const RowChangedError &) {
        if (!rollbackAfterError(db)) {
            prompt.message(QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다. 다시 추가 혹은 수정해 주십시오."));
            return Result::NetworkLost;
        }
        const QString seq = QString::number(rowSeqNo);
        // showChanged gets a loader that re-reads rowSeqNo; when it returns true, the card is
        // marked edited so the kept typing still counts as not saved.
        if (m_loaded.showChanged(this, prompt, [&] { loadStored(seq); })) m_edits->markEdited();
        return Result::RowChanged;
    } catch (const RowGoneError &) {
        if (!rollbackAfterError(db)) {
            prompt.message(QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다. 다시 추가 혹은 수정해 주십시오."));
            return Result::NetworkLost;
        }
        prompt.message(rowChangedElsewhereMessage());
        return Result::RowGone;
    } catch (const DbError &e) {
        if (e.connectionLost()) {
            // The connection went with the transaction. A new contract whose
            // commit answer was lost is there when its vehicle, days and
            // amount are: then it was saved, and the user is told so.
            db.disconnect();
            // Only an insert that reached the commit and got a number is looked for; a lost
            // modify, or a loss before commit, falls through to the network message.
            if (committing && !modify && insertedSeq >= 0) {
                // The insert's own contract number, with every value it wrote:
                // another seat's contract can match neither.
                const LostCommit lost = findLostCommit(db, [&] {
                    return storedAsWritten(db, QStringLiteral("CARRENT"),
                                           {QStringLiteral("SEQNO"), QStringLiteral("STARTDAY"), QStringLiteral("ENDDAY"), QStringLiteral("CARNO"),
                                            QStringLiteral("CARNAME"), QStringLiteral("DEPOSIKEUM"), QStringLiteral("PAYKEUM"),
                                            QStringLiteral("ENTERNAME"), QStringLiteral("EXPCHK"), QStringLiteral("BIGO")},
                                           {insertedSeq, start, end, carNo, carName, QVariant::fromValue(ceDeposikeum->value()), QVariant::fromValue(cePayKeum->value()), client,
                                            cbInsuChk->isChecked() ? 1 : 0, TrimText(edBiGo->text())});
                });
                // Stored means a row with every written value is there: the save is reported as
                // done and the card is reloaded from that row.
                if (lost == LostCommit::Stored) {
                    if (saved) *saved = insertedSeq;
                    loadStored(QString::number(insertedSeq));
                    return Result::Saved;
                }
                // When the lookup cannot decide, the user gets the uncertain message; any other
                // answer falls through to the plain network message.
                if (lost == LostCommit::Uncertain) {
                    prompt.message(saveUncertainMessage());
                    return Result::NetworkLost;
                }
            }
            prompt.message(QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다. 다시 추가 혹은 수정해 주십시오."));
            return Result::NetworkLost;
        }
        // For any other error the transaction is rolled back first; a failed rollback is reported
        // as a lost network rather than as a failed save.
        if (!rollbackAfterError(db)) {
            prompt.message(QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다. 다시 추가 혹은 수정해 주십시오."));
            return Result::NetworkLost;
        }
        prompt.message(saveFailedMessage());
        return Result::Failed;
    }
}

PaperContract ContractCard::shown(const QString &carNo, const QString &carName) const
{
    // Dates are set only when valid, as ISO text, so an unset date stays empty and the layouts
    // leave its days blank; load is not filled here.
    PaperContract c;
    c.seqNo = seqNo;
    c.carNo = TrimText(carNo);
    c.carName = TrimText(carName);
    if (DeStartDay->hasValidDate()) c.startDay = DeStartDay->date().toString(Qt::ISODate);
    if (DeEndDay->hasValidDate()) c.endDay = DeEndDay->date().toString(Qt::ISODate);
    c.client = TrimText(EdEnterName->text());
    c.remark = edBiGo->text().trimmed();
    c.deposit = ceDeposikeum->value();
    c.amount = cePayKeum->value();
    return c;
}

} // namespace dovra
