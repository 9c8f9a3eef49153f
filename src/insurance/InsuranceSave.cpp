#include "InsuranceSave.h"

#include "InsuranceLedger.h"
#include "alarms/AlarmRules.h"
#include "data/DbRows.h"
#include "data/SqlText.h"

#include <QStringList>

namespace dovra {

void upsertLedgerEntry(DbConnection &db, int addNo, const LedgerEntry &e)
{
    const bool isChange = e.kind == LedgerKind::change();
    const QString amountColumn = isChange ? QStringLiteral("ChangeMoney") : QStringLiteral("NabBuMoney");
    const QString key = QStringLiteral(" Where AddNo=? and GuBun=? and YoungSuDate=?");
    const QVariantList keyParams = {addNo, e.kind, e.day};
    if (db.query(QStringLiteral("Select AddNo From NabBuKeum") + key, keyParams).isEmpty()) {
        db.execute(QStringLiteral("Insert Into NabBuKeum (AddNo, GuBun, YoungSuDate, PayWay, ChangeMoney, NabBuMoney, RemainMoney, BiGo) "
                                  "Values (?, ?, ?, ?, ?, ?, 0, ?)"),
                   {addNo, e.kind, e.day, e.payWay, QVariant::fromValue(isChange ? e.amount : Money()),
                    QVariant::fromValue(isChange ? Money() : e.amount), e.note});
    } else if (e.payWay.isNull()) {
        db.execute(QStringLiteral("Update NabBuKeum Set ") + amountColumn + QStringLiteral("=?, BiGo=?") + key,
                   QVariantList{QVariant::fromValue(e.amount), e.note} + keyParams);
    } else {
        db.execute(QStringLiteral("Update NabBuKeum Set ") + amountColumn + QStringLiteral("=?, PayWay=?, BiGo=?") + key,
                   QVariantList{QVariant::fromValue(e.amount), e.payWay, e.note} + keyParams);
    }
}

RowStamp contractStamp(const DbRows &contract)
{
    // The ledger's sums (paid, refund, real premium) are the program's own,
    // written again by every ledger change: the rest is what a card guards.
    QStringList guarded;
    for (const QString &c : contract.columns)
        if (c.compare(QStringLiteral("USENABIB"), Qt::CaseInsensitive) && c.compare(QStringLiteral("HWANKEUB"), Qt::CaseInsensitive)
            && c.compare(QStringLiteral("REALCOIN"), Qt::CaseInsensitive))
            guarded << c;
    return RowStamp(QStringLiteral("BOHEOM"), {QStringLiteral("ADDNO")}, contract, 0, guarded);
}

InsuranceSaveOutcome saveInsurance(DbConnection &db, Prompt &prompt, const InsuranceSave &s)
{
    InsuranceSaveOutcome out;
    out.written = writeInTransaction(
        db,
        [&] {
            out.otherContract = false;
            // One seat at a time: the check below and the new number (max + 1).
            takeSaveTurn(db);
            // The contract of this vehicle and date, whoever entered it: a
            // contract is never written over another one.
            const DbRows found = db.query(QStringLiteral("Select AddNo From BoHeom Where CarNo=? and GyeYakDate=?"), {s.car, s.contractDate});
            bool isLoaded = false;
            for (int r = 0; r < found.size(); ++r) isLoaded = isLoaded || int(found.integer(r, QStringLiteral("ADDNO"))) == s.loadedAddNo;
            if (!found.isEmpty() && !isLoaded) {
                out.otherContract = true;
                return;
            }
            out.added = found.isEmpty();
            out.addNo = out.added ? nextContractNumber(db) : s.loadedAddNo;
            QStringList columns;
            QVariantList params;
            for (const auto &[column, value] : s.contract) {
                columns << column;
                params << value;
            }
            if (out.added) {
                columns.prepend(QStringLiteral("UserNo"));
                params.prepend(s.userNo);
                columns.prepend(QStringLiteral("AddNo"));
                params.prepend(out.addNo);
                db.execute(QStringLiteral("Insert Into BoHeom (%1) Values (%2)")
                               .arg(columns.join(QStringLiteral(", ")), QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                           params);
            } else {
                params << out.addNo;
                // Another seat's change to the loaded contract stops the save.
                if (s.loaded.isSet()) s.loaded.verify(db);
                executeOnRow(db, QStringLiteral("Update BoHeom Set %1 Where AddNo=?").arg(columns.join(QStringLiteral("=?, ")) + QStringLiteral("=?")),
                             params);
            }
            if (s.change) upsertLedgerEntry(db, out.addNo, *s.change);
            upsertLedgerEntry(db, out.addNo, s.payment);
            recomputeLedger(db, out.addNo);
            reaimAlarms(db, prompt, s.car, AlarmKind::Expiry);
            reaimAlarms(db, prompt, s.car, AlarmKind::Instalment);
            out.stamp = contractStamp(db.query(QStringLiteral("Select * From BoHeom Where AddNo=?"), {out.addNo}));
        },
        &out.error,
        // The answer to the commit was lost: a new contract is there when a
        // row holds its number and every value the insert wrote (the number
        // alone could be another seat's next contract).
        [&] {
            if (!out.added || out.addNo <= 0) return false;
            QStringList columns{QStringLiteral("AddNo"), QStringLiteral("UserNo")};
            QVariantList values{out.addNo, s.userNo};
            for (const auto &[column, value] : s.contract) {
                columns << column;
                values << value;
            }
            return storedAsWritten(db, QStringLiteral("BoHeom"), columns, values);
        });
    return out;
}

} // namespace dovra
