#pragma once

#include "data/Money.h"

#include <QString>

namespace dovra {

class DbConnection;

// The two kinds of ledger rows of an insurance contract.
namespace LedgerKind {
inline QString payment() { return QStringLiteral("납부"); }
inline QString change() { return QStringLiteral("변경"); }
}

// The ledger of a contract in its order: by date, and on one date the
// change before the payment.
QString ledgerSql(int addNo);

// What the walk over a ledger adds up.
struct LedgerTotals {
    int paidCount = 0;
    Money changeTotal; // refunds (negative) and surcharges (positive)
};

// Walks the ledger of contract addNo from the contract's stored total
// premium: a change adds its amount, a payment takes its amount off. Stores
// every row's running balance where it differs, and the contract's paid
// count, change total and real total (total + changes). Runs on db inside
// the caller's transaction; throws DbError.
LedgerTotals recomputeLedger(DbConnection &db, int addNo);

// The number a new contract gets: one more than the highest number in use by
// a contract or left behind by ledger rows, so that a new contract never
// takes over the payments of a deleted one. 1 for the first contract.
int nextContractNumber(DbConnection &db);

} // namespace dovra
