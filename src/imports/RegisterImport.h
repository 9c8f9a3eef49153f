#pragma once

#include "reports/SheetReader.h"
#include "services/RegisterField.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace dovra {

class DbConnection;
struct LoginState;

// What an import brings in: a register's rows read from a sheet.
enum class ImportKind { Vehicles, Clients };

struct ImportRow {
    int sheetRow = 0;       // 1-based, as the spreadsheet counts
    QStringList values;     // per field of the plan, trimmed
    QString refusal;        // why it is not imported; empty when it is
};

struct ImportPlan {
    ImportKind kind = ImportKind::Vehicles;
    QList<RegisterField> fields;  // the fields found in the sheet, the key first
    int titleRow = 0;             // 1-based row of the column titles
    QStringList unusedTitles;     // titles of the title row that name no field
    QList<ImportRow> rows;
    QString error;                // set when nothing can be imported at all
    int accepted() const;
    int refused() const;
};

QString importKindName(ImportKind kind); // "차량" / "거래처"
QList<RegisterField> importFields(ImportKind kind);

// Finds the column titles (the register's own, as its export writes them;
// blanks do not count) in the first rows, then checks every row below them
// as the register's screen would: the key is there and not registered yet
// nor twice in the sheet, each text fits its field in CP949 bytes and can be
// written in CP949 at all, amounts are numbers. Reads the registered keys
// from db (throws DbError).
ImportPlan planImport(DbConnection &db, ImportKind kind, const SheetCells &cells);

// Writes the accepted rows in one transaction with the screens' rules (the
// owner of new vehicles, the clients' daily serials, one seat at a time), or
// nothing: a key registered meanwhile by another seat stops the whole import.
// Returns the number of rows written, -1 on failure (error set).
int runImport(DbConnection &db, const ImportPlan &plan, const LoginState &login, const QDate &today, QString *error);

} // namespace dovra
