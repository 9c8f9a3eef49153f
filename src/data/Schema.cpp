/*
 * Defines the database's shape and brings older databases up to it. creationStatements lists every
 * domain, table, index, view, key link, generator and first row of a new database, and
 * createDatabase runs them in two transactions. Screens call the upgradeAt functions, which
 * describe missing tables or columns as UpgradeItems. applyUpgrade checks each item, writes its
 * statements in one write and reports a failure, and runAll shares one catalogue read among
 * several items. ensureEventTriggers and eventTriggerSql give each watched table a trigger that
 * posts an event and counts it for the saving transaction.
 */
#include "Schema.h"

#include "DbEvents.h"
#include "FbDatabase.h"
#include "SqlText.h"
#include "TDM.h"

#include <QSet>

#include <optional>

namespace dovra::Schema {

// Shown through the failure report when an upgrade item that is not silent cannot be written.
const QString kSaveErrorMessage = QStringLiteral("저장중에 에러가 발생하였습니다.");
// The login that the creation statements write into USERID.
const QString kInitialUserId = QStringLiteral("DOVRA");
const QString kInitialPassword = QStringLiteral("1234");

namespace {

// Fills the column from the generator only when an insert leaves it null, so an insert that
// supplies its own key keeps it; CREATE OR ALTER replaces any trigger of the same name,
// <table>_BI.
QString generatorTrigger(const QString &table, const QString &column, const QString &generator)
{
    return QStringLiteral("CREATE OR ALTER TRIGGER %1_BI FOR %1 ACTIVE BEFORE INSERT POSITION 0 AS "
                          "BEGIN IF (NEW.%2 IS NULL) THEN NEW.%2 = GEN_ID(%3, 1); END")
        .arg(table, column, generator);
}

// The constraint is named FK_<table>_CARNO, for example FK_CAROIL_CARNO, and CAR must exist before
// it is added.
QString cascadeToCar(const QString &table)
{
    return QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT FK_%1_CARNO FOREIGN KEY (CARNO) REFERENCES CAR (CARNO) "
                          "ON DELETE CASCADE ON UPDATE CASCADE")
        .arg(table);
}

// Shared by creationStatements and upgradeAtVendorLists, so a new database and an upgraded one get
// the same OIL table.
QString fuelKindsTable()
{
    return QStringLiteral("CREATE TABLE OIL (OIL VARCHAR(20) CHARACTER SET NONE NOT NULL, DANGA CURRENCY15, "
                          "CONSTRAINT PK_OIL PRIMARY KEY (OIL))");
}

// One shape for both vendor lists, CAROILCOM and CARFIXCOM, keyed by DOCUMENT and also shared with
// upgradeAtVendorLists.
QString vendorTable(const QString &table)
{
    return QStringLiteral("CREATE TABLE %1 (DOCUMENT VARCH30 NOT NULL, TEL VARCH30, ADDR VARCH100, "
                          "CONSTRAINT PK_%1 PRIMARY KEY (DOCUMENT))")
        .arg(table);
}

// The CARRENT that upgradeAtRentalScreen creates in a database without one: SEQNO may be null and
// has no primary key, and ENTERNAME, CARNAME and EXPCHK are left to the mainWindowItems column
// items that run right after it.
const char *const kCarRentColumns =
    "CREATE TABLE CARRENT (SEQNO INTEGER,STARTDAY VARCH10,ENDDAY VARCH10,CARNO VARCH30,"
    "DEPOSIKEUM CURRENCY15 NOT NULL,PAYKEUM CURRENCY15 NOT NULL,BIGO VARCH40)";

} // namespace

// Order matters because createDatabase runs the list as given: domains come before the tables that
// use them, each table before its indexes and before any table or constraint that refers to it,
// and each sequence before its trigger. The INSERTs come last and are the only statements starting
// with INSERT, which is how createDatabase tells them apart.
QStringList creationStatements()
{
    QStringList s;
    // Domains: raw bytes (character set NONE), so lengths count CP949 bytes.
    for (int n : {3, 10, 30, 40, 50, 100})
        s << QStringLiteral("CREATE DOMAIN VARCH%1 AS VARCHAR(%1) CHARACTER SET NONE COLLATE NONE").arg(n);
    // Money: exact, four decimals (the program's fixed-point unit).
    s << QStringLiteral("CREATE DOMAIN CURRENCY15 AS NUMERIC(15,4)");

    // A single-column table with no key; its one row comes from the INSERT at the end of the list.
    s << QStringLiteral("CREATE TABLE COMUSER (COMNAME VARCH50)");

    s << QStringLiteral(
        "CREATE TABLE USERID (ID VARCHAR(20) CHARACTER SET NONE NOT NULL, PASS VARCHAR(20) CHARACTER SET NONE, "
        "USERNAME VARCH30, DEPARTMENT VARCH30, GUBUN VARCHAR(15) CHARACTER SET NONE, "
        "HIMASTER VARCHAR(10) CHARACTER SET NONE, CONSTRAINT PK_USERID PRIMARY KEY (ID))");

    // Vehicles, keyed by CARNO; the links that cascadeToCar adds point here, so CAR must come
    // before them.
    s << QStringLiteral(
        "CREATE TABLE CAR (CARNO VARCH30 NOT NULL, WORKSPOT VARCH50, SANGHO VARCH50, BOSS VARCH30, BIZNO VARCH30, "
        "UPTE VARCH50, JONGMOK VARCH50, TEL VARCH30, JUMINNO VARCH30, CARNAME VARCH30, LOAD VARCH30, TON VARCH30, "
        "CARYEAR VARCH30, CHARDAENO VARCH30, MANAGEBI CURRENCY15, CNOTIFY VARCH30, CARJU VARCH30, HOMETAX VARCH30, "
        "NAPSEND VARCH30, CARSAYONG VARCH10, USEJUSO1 VARCH100, USEJUSO2 VARCH100, ETC VARCH100, USERNO VARCH30, "
        "SAJINDIR VARCH100, FRONTIMG VARCH3, BACKIMG VARCH3, LEFTSIDEIMG VARCH3, RIGHTSIDEIMG VARCH3, "
        "CONSTRAINT PK_CAR PRIMARY KEY (CARNO))");

    // No primary key, so several rows may name the same vehicle and period.
    s << QStringLiteral(
        "CREATE TABLE CARCHECK (SEQNO INTEGER, CARNO VARCH30 NOT NULL, STARTDAY VARCH10, ENDDAY VARCH10, "
        "JANGSO VARCH50, USERNO VARCH30)");
    s << QStringLiteral("CREATE INDEX CARCHECK_CARNO_END ON CARCHECK (CARNO, ENDDAY)");

    // One column list for both company tables, so CARUSER and CARUSERLIST hold the same fields;
    // only CARUSERLIST adds a SEQNO key.
    const QString companyColumns = QStringLiteral(
        "SANGHO VARCH30, SAUPNO VARCHAR(15) CHARACTER SET NONE, BEONINNO VARCHAR(20) CHARACTER SET NONE, "
        "DAEPYO VARCHAR(20) CHARACTER SET NONE, TEL VARCHAR(22) CHARACTER SET NONE, "
        "FAX VARCHAR(20) CHARACTER SET NONE, ZIPCODE VARCHAR(7) CHARACTER SET NONE, JUSO1 VARCH100, JUSO2 VARCH100, "
        "UPTAE VARCH30, JONGMOK VARCH30");
    s << QStringLiteral("CREATE TABLE CARUSER (%1)").arg(companyColumns);
    s << QStringLiteral("CREATE TABLE CARUSERLIST (SEQNO VARCHAR(20) CHARACTER SET NONE NOT NULL, %1, "
                        "CONSTRAINT PK_CARUSERLIST PRIMARY KEY (SEQNO))")
             .arg(companyColumns);

    // COMMENT is a reserved word in Firebird; the column keeps its name quoted.
    s << QStringLiteral(
        "CREATE TABLE BUSINESS (CARNO VARCH30 NOT NULL, CUSTNO VARCH30, TEL VARCHAR(20) CHARACTER SET NONE, "
        "FAX VARCHAR(20) CHARACTER SET NONE, NAME VARCH30, SAUPJANO VARCHAR(15) CHARACTER SET NONE, EMAIL VARCH30, "
        "UPTE VARCH50, JONGMOK VARCH50, ETCTEL VARCH30, ADDR VARCH100, \"COMMENT\" VARCH100, MANAGER VARCH30, "
        "SAJINDIR VARCH100, FRONTIMG VARCH3, BACKIMG VARCH3, LEFTSIDEIMG VARCH3, RIGHTSIDEIMG VARCH3, "
        "CONSTRAINT PK_BUSINESS PRIMARY KEY (CARNO))");
    s << QStringLiteral("CREATE INDEX BUSINESS_CUSTNO ON BUSINESS (CUSTNO)");
    // Created bare and then given its key and link by ALTER, the same three statements
    // upgradeAtClientMemo runs, so both paths give the same table; BUSINESS must exist before the
    // link.
    s << QStringLiteral("CREATE TABLE BIZMEMO (CARNO VARCH30 NOT NULL,INFO BLOB SUB_TYPE 1 SEGMENT SIZE 80)");
    s << QStringLiteral("ALTER TABLE BIZMEMO ADD CONSTRAINT PK_BIZMEMO PRIMARY KEY (CARNO)");
    s << QStringLiteral("ALTER TABLE BIZMEMO ADD CONSTRAINT FK_BIZMEMO_CARNO FOREIGN KEY (CARNO) REFERENCES "
                        "BUSINESS (CARNO) ON DELETE CASCADE ON UPDATE CASCADE");
    // No key, so a client may have several photo rows; like BIZMEMO, it follows BUSINESS when a
    // CARNO is deleted or renamed.
    s << QStringLiteral("CREATE TABLE BIZSAJIN (CARNO VARCH30,FILENAME INTEGER,FILEMEMO VARCH50)");
    s << QStringLiteral("ALTER TABLE BIZSAJIN ADD CONSTRAINT FK_BIZSAJIN_CARNO FOREIGN KEY (CARNO) REFERENCES "
                        "BUSINESS (CARNO) ON DELETE CASCADE ON UPDATE CASCADE");

    // The full CARRENT of a new database, with SEQNO as a primary key filled by its generator,
    // unlike the older shape in kCarRentColumns.
    s << QStringLiteral(
        "CREATE TABLE CARRENT (SEQNO INTEGER NOT NULL, STARTDAY VARCH10, ENDDAY VARCH10, CARNO VARCH30, "
        "DEPOSIKEUM CURRENCY15 NOT NULL, PAYKEUM CURRENCY15 NOT NULL, BIGO VARCH40, ENTERNAME VARCH40, "
        "CARNAME VARCH30, EXPCHK SMALLINT, CONSTRAINT PK_CARRENT PRIMARY KEY (SEQNO))");
    s << QStringLiteral("CREATE INDEX CARRENT_CARNO ON CARRENT (CARNO)");
    s << QStringLiteral("CREATE INDEX CARRENT_ENDDAY ON CARRENT (ENDDAY)");
    // In a new database ENTERNAME already exists, so the mainWindowItems item that would add it
    // and create this index is skipped, and the index is not made twice.
    s << QStringLiteral("CREATE INDEX CARRENT_ENTERN ON CARRENT (ENTERNAME)");

    s << fuelKindsTable();
    for (const char *t : {"CAROILCOM", "CARFIXCOM"}) s << vendorTable(QLatin1String(t));

    // Fuel log; its CARMILE is one of the three odometer sources the MAXMILE view reads.
    s << QStringLiteral(
        "CREATE TABLE CAROIL (OILID INTEGER NOT NULL, WORKDAY VARCH10, CARNO VARCH30, CARNAME VARCH30, "
        "CAROIL VARCHAR(20) CHARACTER SET NONE, OILDANGA CURRENCY15 NOT NULL, OILMONEY CURRENCY15 NOT NULL, "
        "OILLITER CURRENCY15 NOT NULL, OILCOMPANY VARCH30, CARMILE CURRENCY15 NOT NULL, USERNO VARCH30, "
        "CONSTRAINT PK_CAROIL PRIMARY KEY (OILID))");
    s << QStringLiteral("CREATE INDEX CAROIL_WORKDAY ON CAROIL (WORKDAY)");

    // DOCUMENT is unique, so the same text cannot be stored twice; AUTOINC comes from
    // GEN_CARREPAIR_AUTOINC.
    s << QStringLiteral("CREATE TABLE CARREPAIR (AUTOINC INTEGER NOT NULL, DOCUMENT VARCH100, "
                        "CONSTRAINT PK_CARREPAIR PRIMARY KEY (AUTOINC), CONSTRAINT UQ_CARREPAIR UNIQUE (DOCUMENT))");
    s << QStringLiteral(
        "CREATE TABLE CARFIX (FIXID INTEGER NOT NULL, WORKDAY VARCH10, CARNO VARCH30, CARNAME VARCH30, "
        "IBGODAY VARCH10, CHULGODAY VARCH10, MILE CURRENCY15 NOT NULL, FIX VARCHAR(154) CHARACTER SET NONE, "
        "FIXCOMPANY VARCH30, FIXMONEY CURRENCY15 NOT NULL, BIGO VARCH100, ID VARCHAR(20) CHARACTER SET NONE, "
        "USERNO VARCH30, CONSTRAINT PK_CARFIX PRIMARY KEY (FIXID))");
    s << QStringLiteral("CREATE INDEX CARFIX_WORKDAY ON CARFIX (WORKDAY)");

    s << QStringLiteral("CREATE TABLE CARFEELIST (FEELIST VARCHAR(20) CHARACTER SET NONE NOT NULL, "
                        "CONSTRAINT PK_CARFEELIST PRIMARY KEY (FEELIST))");
    // Keyed on FIXID like CARFIX, but with its own generator, GEN_CARFEE_FIXID.
    s << QStringLiteral(
        "CREATE TABLE CARFEE (FIXID INTEGER NOT NULL, WORKDAY VARCH10, CARNO VARCH30, CARNAME VARCH30, "
        "FEELIST VARCHAR(20) CHARACTER SET NONE, FEE CURRENCY15 NOT NULL, FEECONTENT VARCH40, FEEMEMO VARCH50, "
        "USERNO VARCH30, CONSTRAINT PK_CARFEE PRIMARY KEY (FIXID))");
    s << QStringLiteral("CREATE INDEX CARFEE_WORKDAY ON CARFEE (WORKDAY)");

    // Built in pieces that each end in ', ', so the next piece continues the column list; the last
    // piece closes it with the primary key.
    QString boheom = QStringLiteral(
        "CREATE TABLE BOHEOM (ADDNO INTEGER NOT NULL, USERNO VARCH30, CARNO VARCH30 NOT NULL, GYEYAKDATE VARCH10, "
        "INSUNO VARCH30, INSUCOMPANY VARCH40, INSUUSER VARCH30, INSUTEL VARCH30, GYEYAKJA VARCH30, "
        "GYEYAKJANO VARCH30, PIBOHEOMJA VARCH30, PIBOHEOMJANO VARCH30, USERAGE VARCH10, "
        "ZIPCODE VARCHAR(7) CHARACTER SET NONE, JUSO VARCH100, GIGANDATE1 VARCH10, "
        "GIGANTIME1 VARCHAR(5) CHARACTER SET NONE, GIGANDATE2 VARCH10, GIGANTIME2 VARCHAR(5) CHARACTER SET NONE, "
        "BIGO2 VARCH50, GAIBPERCENT CURRENCY15, DAEINPERCENT CURRENCY15, IMUIPERCENT CURRENCY15, "
        "STANDPERCENT CURRENCY15, ");
    // Each name adds a flag and an amount, for example DAEIN1 SMALLINT and DAEIN1COIN CURRENCY15:
    // sixteen columns for the eight names.
    for (const char *c : {"DAEIN1", "DAEIN2", "DAEMUL", "JASIN", "MUBOHEOM", "JACHA", "SOS", "LAW"})
        boheom += QStringLiteral("%1 SMALLINT, %1COIN CURRENCY15, ").arg(QLatin1String(c));
    boheom += QStringLiteral(
        "YAKKWAN BLOB SUB_TYPE 1 SEGMENT SIZE 80, TOTALCOIN CURRENCY15, SUMNABIB CURRENCY15, ADDNABIB CURRENCY15, "
        "USENABIB CURRENCY15, BUNNABDATE VARCH10, HWANKEUB CURRENCY15, REALCOIN CURRENCY15, "
        "CONSTRAINT PK_BOHEOM PRIMARY KEY (ADDNO))");
    s << boheom;
    // Payment rows of an insurance record with no key of their own; they go with their BOHEOM row
    // on delete and follow a change of its ADDNO.
    s << QStringLiteral(
        "CREATE TABLE NABBUKEUM (ADDNO INTEGER NOT NULL, GUBUN VARCHAR(4) CHARACTER SET NONE, "
        "YOUNGSUDATE VARCHAR(16) CHARACTER SET NONE, PAYWAY VARCH10, CHANGEMONEY CURRENCY15 NOT NULL, "
        "NABBUMONEY CURRENCY15 NOT NULL, REMAINMONEY CURRENCY15 NOT NULL, BIGO VARCH100, "
        "CONSTRAINT FK_NABBUKEUM_ADDNO FOREIGN KEY (ADDNO) REFERENCES BOHEOM (ADDNO) "
        "ON DELETE CASCADE ON UPDATE CASCADE)");

    s << QStringLiteral("CREATE TABLE ALARM (ALARMNAME VARCH30 NOT NULL, GUBUN VARCH10, SRUNKM INTEGER, "
                        "SMILE INTEGER, SDAY INTEGER, SDATE VARCH10, CONSTRAINT PK_ALARM PRIMARY KEY (ALARMNAME))");
    // Keyed on vehicle and alarm together, so each vehicle holds each alarm once.
    s << QStringLiteral(
        "CREATE TABLE CARALARM (CARNO VARCH30 NOT NULL, ALARMNAME VARCH30 NOT NULL, "
        "ALARMWAY VARCHAR(4) CHARACTER SET NONE, GIJUN VARCHAR(4) CHARACTER SET NONE, GIJUNVALUE VARCH10, "
        "BEFOREVALUE VARCH10, REALVALUE VARCH10, RUNVALUE VARCH10, ALARMFREE SMALLINT DEFAULT 0, USERNO VARCH30, "
        "CONSTRAINT PK_CARALARM PRIMARY KEY (CARNO, ALARMNAME))");

    // MILE is an INTEGER here but CURRENCY15 in CAROIL and CARFIX, so the MAXMILE view casts it to
    // NUMERIC(18,4) to give the UNION ALL branches one type.
    s << QStringLiteral("CREATE TABLE CARMILE (CARNO VARCH30 NOT NULL, WORKDAY VARCH10, MILE INTEGER, "
                        "WORKPLACE VARCH50, MEMO VARCH100, USERNO VARCH30)");
    s << QStringLiteral("CREATE INDEX CARMILE_CARNO ON CARMILE (CARNO)");
    s << QStringLiteral(
        "CREATE TABLE BUPUMUSE (ID VARCHAR(20) CHARACTER SET NONE, SNAME VARCH30, "
        "SSIZE VARCHAR(20) CHARACTER SET NONE, SDANGA DOUBLE PRECISION, SNUM INTEGER, SKEUM DOUBLE PRECISION)");

    // The current odometer reading of each vehicle: the highest reading
    // recorded in the work records, the fuel log or the repair log.
    s << QStringLiteral(
        "CREATE VIEW MAXMILE (CARNO, NOWMILE) AS "
        "SELECT R.CARNO, CAST(MAX(R.MILE) AS INTEGER) FROM ("
        "SELECT CARNO, CAST(MILE AS NUMERIC(18,4)) AS MILE FROM CARMILE "
        "UNION ALL SELECT CARNO, CARMILE FROM CAROIL "
        "UNION ALL SELECT CARNO, MILE FROM CARFIX) R GROUP BY R.CARNO");

    // Vehicle-number links: a deleted vehicle takes its history with it, a
    // renamed one keeps it.
    for (const char *t : {"CARCHECK", "CARRENT", "CAROIL", "CARFIX", "CARFEE", "BOHEOM", "CARALARM"})
        s << cascadeToCar(QLatin1String(t));

    // Generated keys.
    const QList<QPair<QString, QString>> generated = {
        {QStringLiteral("CARRENT"), QStringLiteral("SEQNO")},  {QStringLiteral("CAROIL"), QStringLiteral("OILID")},
        {QStringLiteral("CARFIX"), QStringLiteral("FIXID")},   {QStringLiteral("CARFEE"), QStringLiteral("FIXID")},
        {QStringLiteral("CARREPAIR"), QStringLiteral("AUTOINC")}};
    // Each pair gives a sequence GEN_<table>_<column> and its trigger: CARRENT with SEQNO gives
    // GEN_CARRENT_SEQNO and trigger CARRENT_BI, the same names upgradeAtRentalScreen uses.
    for (const auto &[table, column] : generated) {
        s << QStringLiteral("CREATE SEQUENCE GEN_%1_%2").arg(table, column);
        s << generatorTrigger(table, column, QStringLiteral("GEN_%1_%2").arg(table, column));
    }

    s << QStringLiteral("INSERT INTO COMUSER (COMNAME) VALUES ('DOVRA')");
    // The first login, with HIMASTER set to 'ADMIN'; every other value goes through QuotedText
    // into the statement text, since no parameters are bound here.
    s << QStringLiteral("INSERT INTO USERID (ID, PASS, USERNAME, DEPARTMENT, GUBUN, HIMASTER) VALUES (%1, %2, %3, "
                        "%4, %5, 'ADMIN')")
             .arg(QuotedText(kInitialUserId), QuotedText(kInitialPassword), QuotedText(QStringLiteral("관리자")),
                  QuotedText(QString()), QuotedText(QStringLiteral("최고관리자")));
    return s;
}

// Creates the database through FbDatabase with the server account from TDM, on the embedded or the
// server engine, then fills it from creationStatements.
void createDatabase(const QString &connectionString, bool embedded)
{
    FbDatabase db;
    db.create(connectionString, TDM::serverUser(), TDM::serverPassword(),
              embedded ? FbDatabase::Engine::Embedded : FbDatabase::Engine::Server);
    // DDL is committed before the rows that use it are written.
    const QStringList statements = creationStatements();
    // Both passes walk the same list: the first skips every INSERT and the second runs only the
    // INSERTs, each pass in its own transaction.
    db.startTransaction();
    try {
        for (const QString &sql : statements) {
            if (sql.startsWith(QLatin1String("INSERT"))) continue;
            db.execute(sql);
        }
        db.commit();
        db.startTransaction();
        for (const QString &sql : statements)
            if (sql.startsWith(QLatin1String("INSERT"))) db.execute(sql);
        db.commit();
    } catch (const DbError &) {
        // A failing rollback is swallowed so that the first error is the one rethrown.
        try { db.rollback(); } catch (const DbError &) {}
        throw;
    }
    // Detach is reached only when both commits succeed.
    db.detach();
}

// Both names are upper-cased on both sides, so the match ignores case; they are written into the
// SQL text rather than bound.
bool columnExists(DbConnection &db, const QString &table, const QString &column)
{
    DbRows r = db.query(QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE "
                                       "upper(RDB$RELATION_NAME)='%1' and upper(RDB$FIELD_NAME)='%2' ")
                            .arg(table.toUpper(), column.toUpper()));
    return !r.isEmpty();
}

// Only user tables count (RDB$SYSTEM_FLAG=0); the stored name is compared as it is against the
// upper-cased argument.
bool tableExists(DbConnection &db, const QString &table)
{
    DbRows r = db.query(QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG=0 AND "
                                       "RDB$RELATION_NAME='%1' ")
                            .arg(table.toUpper()));
    return !r.isEmpty();
}

namespace {
// The lookup key of a column: ("carrent", "enterName") gives "CARRENT.ENTERNAME".
QString columnKey(const QString &table, const QString &column)
{
    return table.toUpper() + QLatin1Char('.') + column.toUpper();
}

// columnKey() of every column of the items' tables, in one read, or
// nothing when that read fails (each item then looks for itself).
std::optional<QSet<QString>> columnsOfTables(DbConnection &db, const QList<UpgradeItem> &items)
{
    // Only the tables of Column items are read, each named once; a list with no Column items gives
    // nothing, since no item would use the set.
    QStringList tables;
    for (const UpgradeItem &item : items) {
        const QString quoted = QuotedTextAsTyped(item.table.toUpper());
        if (item.check == UpgradeItem::Check::Column && !tables.contains(quoted)) tables.append(quoted);
    }
    if (tables.isEmpty()) return std::nullopt;
    try {
        // TRIM removes the padding of the catalogue's fixed-width names so that the keys match
        // columnKey.
        const DbRows rows = db.query(QStringLiteral("SELECT upper(TRIM(RDB$RELATION_NAME)), upper(TRIM(RDB$FIELD_NAME)) FROM RDB$RELATION_FIELDS "
                                                    "WHERE upper(RDB$RELATION_NAME) IN (%1)")
                                         .arg(tables.join(QLatin1Char(','))));
        QSet<QString> columns;
        for (int r = 0; r < rows.size(); ++r) columns.insert(columnKey(valueText(rows.value(r, 0)), valueText(rows.value(r, 1))));
        return columns;
    } catch (const DbError &) {
        return std::nullopt;
    }
}

// Returns Present without writing when the object exists or when the check itself fails, so an
// unreadable catalogue leaves the database as it is. Otherwise it runs the item in one
// writeInTransaction call and returns Applied, or Failed after reporting.
Outcome applyUpgrade(DbConnection &db, const FailureReport &report, const UpgradeItem &item, QSet<QString> *knownColumns)
{
    try {
        bool present = item.check == UpgradeItem::Check::Table ? tableExists(db, item.table)
                       : knownColumns ? knownColumns->contains(columnKey(item.table, item.column))
                                      : columnExists(db, item.table, item.column);
        if (present) return Outcome::Present;
    } catch (const DbError &) {
        return Outcome::Present;
    }
    const WriteResult written = writeInTransaction(db, [&] {
        // Each conditional pair runs its statement only when its test query returns no rows, and
        // all pairs run before the statements, so a sequence or domain they create is there for
        // the statements that use it.
        for (const auto &[test, statement] : item.conditional)
            if (db.query(test).isEmpty()) db.execute(statement);
        for (const QString &sql : item.statements) db.execute(sql);
    });
    if (written == WriteResult::Written) {
        // Recording the new column stops a later item for the same column in this run from trying
        // to add it again.
        if (knownColumns && item.check == UpgradeItem::Check::Column) knownColumns->insert(columnKey(item.table, item.column));
        return Outcome::Applied;
    }
    // Silent items, and calls without a report function, fail without a message.
    if (!item.silent && report) report(kSaveErrorMessage);
    return Outcome::Failed;
}
} // namespace

// Without the shared set, each Column item reads the catalogue itself through columnExists.
Outcome applyUpgrade(DbConnection &db, const FailureReport &report, const UpgradeItem &item)
{
    return applyUpgrade(db, report, item, nullptr);
}

// Columns that CARRENT gained after its first shape; each item gives the check, table, column,
// statements, silent flag and conditional pairs, in that order, and the ENTERNAME item also
// creates its index in the same write.
QList<UpgradeItem> mainWindowItems()
{
    using C = UpgradeItem::Check;
    QList<UpgradeItem> items;
    items.append({C::Column, QStringLiteral("CARRENT"), QStringLiteral("ENTERNAME"),
                  {QStringLiteral("ALTER TABLE CARRENT ADD ENTERNAME VARCH40"),
                   QStringLiteral("CREATE INDEX CARRENT_ENTERN ON CARRENT (ENTERNAME)")}, false, {}});
    items.append({C::Column, QStringLiteral("CARRENT"), QStringLiteral("CARNAME"),
                  {QStringLiteral("ALTER TABLE CARRENT ADD CARNAME VARCH30")}, false, {}});
    // A plain SMALLINT: the quoted "SMALLINT" of older releases names a domain
    // that no database has, so the column would never be added.
    items.append({C::Column, QStringLiteral("CARRENT"), QStringLiteral("EXPCHK"),
                  {QStringLiteral("ALTER TABLE CARRENT ADD EXPCHK SMALLINT")}, false, {}});
    return items;
}

namespace {
// One catalogue read for all items, then each item in order; the first Failed item stops the run
// and the items after it are not tried, while Present and Applied go on.
bool runAll(DbConnection &db, const FailureReport &report, const QList<UpgradeItem> &items)
{
    std::optional<QSet<QString>> columns = columnsOfTables(db, items);
    for (const UpgradeItem &item : items)
        if (applyUpgrade(db, report, item, columns ? &*columns : nullptr) == Outcome::Failed) return false;
    return true;
}
} // namespace

void ensureEventTriggers(DbConnection &db)
{
    // What is there already, in two reads (this runs at every start). A
    // trigger of an older release posts its event but does not count it for
    // the saving program: it is made again.
    QSet<QString> tables, triggers;
    try {
        const DbRows relations = db.query(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG=0"));
        for (int r = 0; r < relations.size(); ++r) tables.insert(valueText(relations.value(r, 0)));
        // Only trigger sources that contain USER_TRANSACTION are taken as current.
        const DbRows named = db.query(QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME), RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS "
                                                     "WHERE RDB$TRIGGER_NAME STARTING WITH 'DOVRA_EV_'"));
        for (int r = 0; r < named.size(); ++r)
            if (valueText(named.value(r, 1)).contains(QStringLiteral("USER_TRANSACTION"))) triggers.insert(valueText(named.value(r, 0)));
    } catch (const DbError &) {
        return; // no triggers this time; the program works on without them
    }
    // A trigger is made for each table DbEvents lists that the database has and whose DOVRA_EV_
    // trigger is missing or lacks the count; an older trigger that only posts the event is
    // replaced through CREATE OR ALTER.
    for (const QString &table : DbEvents::tables()) {
        const QString name = QStringLiteral("DOVRA_EV_") + table;
        if (!tables.contains(table) || triggers.contains(name)) continue;
        try {
            db.execute(eventTriggerSql(table));
        } catch (const DbError &) {
            // Without its trigger a table is only not watched; the program works on.
        }
    }
}

// The trigger is named DOVRA_EV_<table>, the prefix ensureEventTriggers reads, and fires after
// each inserted, updated or deleted row, so an UPDATE of three rows posts three times and raises
// the count by three.
QString eventTriggerSql(const QString &table)
{
    // The event goes out when the saving transaction commits; the count, kept
    // in the transaction's own context, tells the saving program how many of
    // those events are its own (read just before it commits). No data changes.
    const QString event = DbEvents::eventName(table);
    return QStringLiteral("CREATE OR ALTER TRIGGER DOVRA_EV_%1 FOR %1 ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 90 AS\n"
                          "DECLARE N INTEGER;\n"
                          "BEGIN\n"
                          "  POST_EVENT '%2';\n"
                          "  N = RDB$SET_CONTEXT('USER_TRANSACTION', '%2', "
                          "COALESCE(CAST(RDB$GET_CONTEXT('USER_TRANSACTION', '%2') AS INTEGER), 0) + 1);\n"
                          "END")
        .arg(table, event);
}

// Column upgrades run first and the triggers after them, whatever the result; only the column
// result is returned, since a missing trigger is not a failure.
bool upgradeAtMainWindow(DbConnection &db, const FailureReport &report)
{
    const bool ok = upgradeColumnsAtMainWindow(db, report);
    ensureEventTriggers(db);
    return ok;
}

bool upgradeColumnsAtMainWindow(DbConnection &db, const FailureReport &report)
{
    return runAll(db, report, mainWindowItems());
}

// The rental screen first makes sure CARRENT exists in the shape of kCarRentColumns, then runs the
// main window's column items, which bring that shape up to date.
bool upgradeAtRentalScreen(DbConnection &db, const FailureReport &report)
{
    UpgradeItem table{UpgradeItem::Check::Table, QStringLiteral("CARRENT"), QString(),
                      {QLatin1String(kCarRentColumns), QStringLiteral("CREATE INDEX CARRENT_CARNO ON CARRENT (CARNO)"),
                       QStringLiteral("CREATE INDEX CARRENT_ENDDAY ON CARRENT (ENDDAY)"),
                       // Without a generator and trigger no contract could be saved.
                       generatorTrigger(QStringLiteral("CARRENT"), QStringLiteral("SEQNO"),
                                        QStringLiteral("GEN_CARRENT_SEQNO"))},
                      true,
                      {{QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE "
                                       "RDB$GENERATOR_NAME='GEN_CARRENT_SEQNO'"),
                        QStringLiteral("CREATE SEQUENCE GEN_CARRENT_SEQNO")}}};
    // The table item fails silently and the column items still run.
    applyUpgrade(db, report, table);
    // The result is that of the column items alone; a failed table item shows up when those items
    // then cannot alter a table that is not there.
    return runAll(db, report, mainWindowItems());
}

// Only SAJINDIR is checked: when it exists the four image columns are taken to exist too, and all
// five are added in one write.
bool upgradeAtClientScreen(DbConnection &db, const FailureReport &report)
{
    UpgradeItem item{UpgradeItem::Check::Column, QStringLiteral("BUSINESS"), QStringLiteral("SAJINDIR"),
                     {QStringLiteral("ALTER TABLE BUSINESS ADD SAJINDIR VARCH100"),
                      QStringLiteral("ALTER TABLE BUSINESS ADD FRONTIMG VARCH3"),
                      QStringLiteral("ALTER TABLE BUSINESS ADD BACKIMG VARCH3"),
                      QStringLiteral("ALTER TABLE BUSINESS ADD LEFTSIDEIMG VARCH3"),
                      QStringLiteral("ALTER TABLE BUSINESS ADD RIGHTSIDEIMG VARCH3")},
                     false,
                     // A database that has the domain already would otherwise fail here forever.
                     {{QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$FIELDS WHERE RDB$FIELD_NAME='VARCH3'"),
                       QStringLiteral("CREATE DOMAIN VARCH3 AS VARCHAR(3) CHARACTER SET NONE COLLATE NONE")}}};
    // Present and Applied both count as success.
    return applyUpgrade(db, report, item) != Outcome::Failed;
}

// A silent item, so nothing is shown, but a failed write still returns false.
bool upgradeAtClientMemo(DbConnection &db, const FailureReport &report)
{
    UpgradeItem item{UpgradeItem::Check::Table, QStringLiteral("BIZMEMO"), QString(),
                     {QStringLiteral("CREATE TABLE BIZMEMO (CARNO VARCH30 NOT NULL,INFO BLOB SUB_TYPE 1 SEGMENT SIZE 80)"),
                      QStringLiteral("ALTER TABLE BIZMEMO ADD CONSTRAINT PK_BIZMEMO PRIMARY KEY (CARNO)"),
                      QStringLiteral("ALTER TABLE BIZMEMO ADD CONSTRAINT FK_BIZMEMO_CARNO FOREIGN KEY (CARNO) "
                                     "REFERENCES BUSINESS (CARNO) ON DELETE CASCADE ON UPDATE CASCADE")},
                     true, {}};
    return applyUpgrade(db, report, item) != Outcome::Failed;
}

// The three list tables are created silently when missing, with no report function and no result
// checked; a failure leaves the table missing until the next call.
void upgradeAtVendorLists(DbConnection &db)
{
    applyUpgrade(db, {}, {UpgradeItem::Check::Table, QStringLiteral("OIL"), QString(), {fuelKindsTable()}, true, {}});
    for (const char *t : {"CAROILCOM", "CARFIXCOM"})
        applyUpgrade(db, {}, {UpgradeItem::Check::Table, QLatin1String(t), QString(), {vendorTable(QLatin1String(t))}, true, {}});
}

// Follows the same pattern as upgradeAtClientMemo for the photo table; its link needs BUSINESS to
// exist.
bool upgradeAtClientPhotos(DbConnection &db, const FailureReport &report)
{
    UpgradeItem item{UpgradeItem::Check::Table, QStringLiteral("BIZSAJIN"), QString(),
                     {QStringLiteral("CREATE TABLE BIZSAJIN (CARNO VARCH30,FILENAME INTEGER,FILEMEMO VARCH50)"),
                      QStringLiteral("ALTER TABLE BIZSAJIN ADD CONSTRAINT FK_BIZSAJIN_CARNO FOREIGN KEY (CARNO) "
                                     "REFERENCES BUSINESS (CARNO) ON DELETE CASCADE ON UPDATE CASCADE")},
                     true, {}};
    return applyUpgrade(db, report, item) != Outcome::Failed;
}

} // namespace dovra::Schema
