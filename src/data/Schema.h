#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace dovra {

class DbConnection;

// Building a new database, and the upgrade items that windows run against
// whatever database they find.
namespace Schema {

// The statements that build a complete new database, in order.
QStringList creationStatements();
// Creates the database file and builds it (one transaction); throws DbError.
void createDatabase(const QString &connectionString, bool embedded);

// Catalogue checks. Both throw DbError when the check itself fails.
bool columnExists(DbConnection &db, const QString &table, const QString &column);
bool tableExists(DbConnection &db, const QString &table);

// One upgrade item: a check, and the statements that add what is missing.
struct UpgradeItem {
    enum class Check { Column, Table };
    Check check;
    QString table;
    QString column;          // for Check::Column
    QStringList statements;  // run in order, in one transaction
    bool silent = false;     // a failure is rolled back without a message
    // Statements that run first, each only when its own test query returns no row.
    QList<QPair<QString, QString>> conditional; // (test query, statement)
};

enum class Outcome { Present, Applied, Failed };

// Where an upgrade tells its failure: the caller shows the message to the user.
using FailureReport = std::function<void(const QString &message)>;

// The upgrade rule: a failing check counts as present; a missing object is
// added in one transaction; a failing statement rolls back and, unless the
// item is silent, reports "저장중에 에러가 발생하였습니다.".
Outcome applyUpgrade(DbConnection &db, const FailureReport &report, const UpgradeItem &item);

extern const QString kSaveErrorMessage;

// The items, in the order their windows run them. Each returns false when an
// item failed (the caller then skips the rest of its creation steps).
QList<UpgradeItem> mainWindowItems();   // CARRENT.ENTERNAME, CARNAME, EXPCHK
bool upgradeAtMainWindow(DbConnection &db, const FailureReport &report); // the columns, then the event triggers
// The main window's columns alone: what the start-up runs before the login
// (the event triggers follow when the main window is made).
bool upgradeColumnsAtMainWindow(DbConnection &db, const FailureReport &report);
// The triggers that post each listed table's event on every change (see
// DbEvents); added where missing, silently skipped where they cannot be.
void ensureEventTriggers(DbConnection &db);
// The statement that makes (or remakes) the event trigger of a table.
QString eventTriggerSql(const QString &table);
bool upgradeAtRentalScreen(DbConnection &db, const FailureReport &report); // CARRENT table, then the three columns
bool upgradeAtClientScreen(DbConnection &db, const FailureReport &report); // BUSINESS photo columns
bool upgradeAtClientMemo(DbConnection &db, const FailureReport &report);   // BIZMEMO
bool upgradeAtClientPhotos(DbConnection &db, const FailureReport &report); // BIZSAJIN

// The vendor and fuel-kind lists, added silently to a database that lacks them.
void upgradeAtVendorLists(DbConnection &db);

// The initial top-administrator account; the login window names it.
extern const QString kInitialUserId;
extern const QString kInitialPassword;

} // namespace Schema
} // namespace dovra
