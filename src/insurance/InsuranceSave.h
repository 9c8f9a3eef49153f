#pragma once

#include "data/Money.h"
#include "data/RowStamp.h"
#include "data/TDM.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

namespace dovra {

class Prompt;

// One ledger row a save writes: the change of the day or the payment of the day.
struct LedgerEntry {
    QString kind;         // LedgerKind::change() or LedgerKind::payment()
    QString day;          // "YYYY-MM-DD"
    Money amount;
    QString payWay;       // "현금" / "카드"; null for a change (its way is never written)
    QString note;
};

// The ledger row of that contract, kind and day: added when there is none,
// otherwise its amount, note (and for a payment its way) changed. Runs inside
// the caller's transaction; throws DbError.
void upsertLedgerEntry(DbConnection &db, int addNo, const LedgerEntry &entry);

// The stamp of a loaded contract: every column but the ledger's sums.
RowStamp contractStamp(const DbRows &contract);

// Everything one save of the insurance window writes.
struct InsuranceSave {
    QString car;
    QString contractDate;
    int loadedAddNo = 0;  // the contract in work (0: none loaded)
    RowStamp loaded;      // that contract as the screen loaded it: an update checks it
    QString userNo;
    QList<QPair<QString, QVariant>> contract; // BoHeom's columns and values (AddNo and UserNo aside)
    std::optional<LedgerEntry> change;
    LedgerEntry payment;
};

struct InsuranceSaveOutcome {
    WriteResult written = WriteResult::Failed;
    bool otherContract = false; // another contract of this vehicle and date exists: nothing written
    bool added = false;
    int addNo = 0;
    QString error;
    RowStamp stamp; // the contract as the save left it (the next save checks it)
};

// In one transaction, one seat at a time: the contract of the vehicle and
// date is added (a new number) or, when it is the loaded one, updated —
// never written over another contract; then the change and payment rows,
// the running balance, and the vehicle's insurance alarms.
InsuranceSaveOutcome saveInsurance(DbConnection &db, Prompt &prompt, const InsuranceSave &save);

} // namespace dovra
