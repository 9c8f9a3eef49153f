/*
 * Keeps an insurance contract's ledger in step with its total premium and numbers new contracts.
 * recomputeLedger replays the rows in ledgerSql's order, rewrites each running balance that
 * differs and stores the contract's paid count, change total and real total; nextContractNumber
 * looks past both tables.
 */
#include "InsuranceLedger.h"

#include "data/DbRows.h"
#include "data/FbDatabase.h"
#include "data/SqlText.h"
#include "data/TDM.h"

namespace dovra {

QString ledgerSql(int addNo)
{
    // GuBun descending puts the change row before the payment on the same date.
    return QStringLiteral("Select * from NabBuKeum Where AddNo=%1 Order By YoungSuDate, GuBun Desc").arg(addNo);
}

LedgerTotals recomputeLedger(DbConnection &db, int addNo)
{
    const DbRows contract = db.query(QStringLiteral("Select ToTalCoin from BoHeom Where AddNo=%1").arg(addNo));
    // Without a contract row the walk starts from zero.
    const Money total = contract.isEmpty() ? Money() : contract.money(0, QStringLiteral("TOTALCOIN"));
    const DbRows rows = db.query(ledgerSql(addNo));
    Money balance = total;
    LedgerTotals totals;
    for (int r = 0; r < rows.size(); ++r) {
        if (rows.text(r, QStringLiteral("GUBUN")).trimmed() == LedgerKind::change()) {
            const Money change = rows.money(r, QStringLiteral("CHANGEMONEY"));
            balance += change;
            totals.changeTotal += change;
        } else {
            balance -= rows.money(r, QStringLiteral("NABBUMONEY"));
            ++totals.paidCount;
        }
        // Example: total 1,000,000, a change of -100,000 then a payment of 300,000 give balances
        // 900,000 and 600,000, and RealCoin 900,000; a row is written only when its stored balance
        // differs or is null.
        if (rows.money(r, QStringLiteral("REMAINMONEY")) != balance || rows.value(r, QStringLiteral("REMAINMONEY")).isNull())
            db.execute(QStringLiteral("Update NabBuKeum Set RemainMoney=%1 Where AddNo=%2 and GuBun=%3 and YoungSuDate=%4")
                           .arg(AmountText(balance))
                           .arg(addNo)
                           .arg(QuotedText(rows.text(r, QStringLiteral("GUBUN"))), QuotedTextAsTyped(rows.text(r, QStringLiteral("YOUNGSUDATE")))));
    }
    db.execute(QStringLiteral("Update BoHeom Set UseNabIb=%1, HwanKeub=%2, RealCoin=%3 Where AddNo=%4")
                   .arg(totals.paidCount)
                   .arg(AmountText(totals.changeTotal), AmountText(total + totals.changeTotal))
                   .arg(addNo));
    return totals;
}

int nextContractNumber(DbConnection &db)
{
    const DbRows rows = db.query(QStringLiteral("select (select Max(ADDNO) from BOHEOM) as A, (select Max(ADDNO) from NabBuKeum) as B "
                                                "from RDB$DATABASE"));
    const qlonglong a = valueInteger(rows.value(0, QStringLiteral("A"))), b = valueInteger(rows.value(0, QStringLiteral("B")));
    return int(std::max(a, b)) + 1;
}

} // namespace dovra
