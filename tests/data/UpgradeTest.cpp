/*
 * Checks that the per-screen schema upgrades bring a database built by an older release up to
 * date: they add the rental columns, index and event triggers, the client, memo and photo items,
 * and a missing rental table. They also check that each upgrade issues no DDL on a second run,
 * keeps every existing row intact, rolls back and reports on failure, and stays silent when the
 * database cannot be reached. The fixture rebuilds the old database and records every statement
 * sent through AdoConnR, so a test can count the DDL it caused.
 */
#include "data/DbError.h"
#include "data/DbEvents.h"
#include "data/Schema.h"
#include "support/OldRelease.h"
#include "support/TestInstall.h"
#include "ui/Prompt.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace dovra;

namespace {

// Trims and upper-cases first, so lowercase or indented statements still count; "CREATE OR ALTER
// TRIGGER" counts through its CREATE prefix, while INSERT or SELECT never do.
bool isDdl(const QString &sql)
{
    const QString s = sql.trimmed().toUpper();
    return s.startsWith(QLatin1String("ALTER")) || s.startsWith(QLatin1String("CREATE"))
           || s.startsWith(QLatin1String("DROP"));
}

class OldDatabase : public ::testing::Test {
protected:
    // Each call deletes the file and builds a new old-release database, so tests never share
    // schema state; with withCarRent false the database has no CARRENT table.
    void useOldRelease(bool withCarRent = true)
    {
        dm.reset();
        QFile::remove(install.databaseFile());
        test::createOldReleaseDatabase(install.databaseFile(), withCarRent);
        dm = install.makeDM();
        // The observer is installed only after makeDM, so it records only statements sent on
        // AdoConnR from here on.
        dm->AdoConnR.statementObserver = [this](const QString &sql) { statements << sql; };
    }
    // Keeps the order in which the statements were issued.
    QStringList ddl() const
    {
        QStringList out;
        for (const QString &s : statements) if (isDdl(s)) out << s;
        return out;
    }
    DbConnection &db() { return dm->AdoConnR; }

    test::TestInstall install;
    std::unique_ptr<TDM> dm;
    ScriptedPrompt prompt;
    // Tests clear this list so that a later ddl() call sees only one phase.
    QStringList statements;
};

} // namespace

TEST_F(OldDatabase, MainWindowAddsTheThreeColumnsOnceAndKeepsEveryRowByteForByte)
{
    useOldRelease();
    QMap<QString, QStringList> columns;
    // The column lists captured here are passed to the second snapshot, so the comparison covers
    // only the columns that existed before the upgrade.
    const test::Snapshot before = test::snapshot(db(), &columns);
    // Guards against a vacuous comparison on an empty CAR table.
    ASSERT_FALSE(before.value(QStringLiteral("CAR")).isEmpty());

    EXPECT_TRUE(Schema::upgradeAtMainWindow(db(), messagesTo(prompt)));
    for (const char *c : {"ENTERNAME", "CARNAME", "EXPCHK"})
        EXPECT_TRUE(Schema::columnExists(db(), QStringLiteral("CARRENT"), QLatin1String(c))) << c;
    EXPECT_FALSE(db().query(QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'CARRENT_ENTERN'")).isEmpty());
    // The three columns with their index, and a trigger posting each listed table's event.
    const QStringList triggers = ddl().filter(QStringLiteral("CREATE OR ALTER TRIGGER DOVRA_EV_"));
    EXPECT_EQ(triggers.size(), DbEvents::tables().size());
    // With N listed tables, DDL totals N + 4: the three ADD COLUMN statements and the one index.
    EXPECT_EQ(ddl().size() - triggers.size(), 4);

    // The windows' own items: client photo columns, memo and photo tables, rentals.
    EXPECT_TRUE(Schema::upgradeAtClientScreen(db(), messagesTo(prompt)));
    EXPECT_TRUE(Schema::upgradeAtClientMemo(db(), messagesTo(prompt)));
    EXPECT_TRUE(Schema::upgradeAtClientPhotos(db(), messagesTo(prompt)));
    EXPECT_TRUE(Schema::upgradeAtRentalScreen(db(), messagesTo(prompt)));
    EXPECT_TRUE(Schema::columnExists(db(), QStringLiteral("BUSINESS"), QStringLiteral("RIGHTSIDEIMG")));
    EXPECT_TRUE(Schema::tableExists(db(), QStringLiteral("BIZMEMO")));
    EXPECT_TRUE(Schema::tableExists(db(), QStringLiteral("BIZSAJIN")));
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('\n')).toStdString();

    // A second start issues no DDL at all.
    statements.clear();
    // Each upgrade must find its items already present and skip them.
    EXPECT_TRUE(Schema::upgradeAtMainWindow(db(), messagesTo(prompt)));
    EXPECT_TRUE(Schema::upgradeAtClientScreen(db(), messagesTo(prompt)));
    EXPECT_TRUE(Schema::upgradeAtClientMemo(db(), messagesTo(prompt)));
    EXPECT_TRUE(Schema::upgradeAtClientPhotos(db(), messagesTo(prompt)));
    EXPECT_TRUE(Schema::upgradeAtRentalScreen(db(), messagesTo(prompt)));
    EXPECT_TRUE(ddl().isEmpty()) << ddl().join(QLatin1Char('\n')).toStdString();

    // Every existing row reads back unchanged, text byte for byte, money exact.
    const test::Snapshot after = test::snapshot(db(), columns);
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    DbRows rent = db().query(QStringLiteral("SELECT DEPOSIKEUM, PAYKEUM, ENTERNAME, EXPCHK FROM CARRENT"));
    EXPECT_EQ(rent.money(0, QStringLiteral("PAYKEUM")), Money::fromTicks(25000007500));
    // Rows that existed before the upgrade get NULL in the new column.
    EXPECT_TRUE(rent.value(0, QStringLiteral("ENTERNAME")).isNull());

    // The new columns are usable: a contract with a client and the completed flag.
    db().execute(QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, DEPOSIKEUM, PAYKEUM, ENTERNAME, CARNAME, "
                                "EXPCHK) VALUES ('2024-04-01', '2024-04-30', '서울12가3456', 0, 1, '한빛건설', '굴삭기', 1)"));
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM CARRENT WHERE ENTERNAME = '한빛건설' AND EXPCHK = 1"))
                  .value(0, 0).toLongLong(), 1);
}

TEST_F(OldDatabase, RentalScreenCreatesAMissingCarRentWithAWorkingGenerator)
{
    useOldRelease(false);
    ASSERT_FALSE(Schema::tableExists(db(), QStringLiteral("CARRENT")));
    EXPECT_TRUE(Schema::upgradeAtRentalScreen(db(), messagesTo(prompt)));
    EXPECT_TRUE(prompt.shown.isEmpty());
    for (const char *c : {"SEQNO", "ENTERNAME", "CARNAME", "EXPCHK"})
        EXPECT_TRUE(Schema::columnExists(db(), QStringLiteral("CARRENT"), QLatin1String(c))) << c;
    // Both RETURNING values must be positive and differ by one, which shows the generator created
    // with the table starts above zero and steps by one.
    auto first = db().execute(QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, DEPOSIKEUM, PAYKEUM) VALUES "
                                             "('2024-03-01', '2024-03-31', '서울12가3456', 0, 150000) returning SEQNO"));
    auto second = db().execute(QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, DEPOSIKEUM, PAYKEUM) VALUES "
                                              "('2024-04-01', '2024-04-30', '서울12가3456', 0, 150000) returning SEQNO"));
    const qlonglong a = valueInteger(first.returned.value(0, 0));
    EXPECT_GT(a, 0);
    EXPECT_EQ(valueInteger(second.returned.value(0, 0)), a + 1);
}

TEST_F(OldDatabase, AFailingStatementRollsBackShowsTheMessageAndSkipsTheRest)
{
    useOldRelease();
    // An index of that name already exists, so the second statement of item 1 fails.
    db().execute(QStringLiteral("CREATE INDEX CARRENT_ENTERN ON CARRENT (BIGO)"));
    EXPECT_FALSE(Schema::upgradeAtMainWindow(db(), messagesTo(prompt)));
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("저장중에 에러가 발생하였습니다."));
    EXPECT_FALSE(Schema::columnExists(db(), QStringLiteral("CARRENT"), QStringLiteral("ENTERNAME"))); // rolled back
    EXPECT_FALSE(Schema::columnExists(db(), QStringLiteral("CARRENT"), QStringLiteral("CARNAME")));   // skipped
    // The failed upgrade must end its transaction rather than leave it open.
    EXPECT_FALSE(db().inTransaction());

    // The memo item fails silently (no client table to refer to).
    db().execute(QStringLiteral("DROP TABLE BUSINESS"));
    // Cleared so that only messages from the memo upgrade are counted.
    prompt.shown.clear();
    EXPECT_FALSE(Schema::upgradeAtClientMemo(db(), messagesTo(prompt)));
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_FALSE(Schema::tableExists(db(), QStringLiteral("BIZMEMO")));
}

TEST_F(OldDatabase, ExistingVarch3DomainDoesNotBlockTheClientColumns)
{
    useOldRelease();
    // A VARCH3 domain created beforehand must not make the client-screen upgrade fail.
    db().execute(QStringLiteral("CREATE DOMAIN VARCH3 AS VARCHAR(3) CHARACTER SET NONE COLLATE NONE"));
    EXPECT_TRUE(Schema::upgradeAtClientScreen(db(), messagesTo(prompt)));
    EXPECT_TRUE(Schema::columnExists(db(), QStringLiteral("BUSINESS"), QStringLiteral("SAJINDIR")));
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST(Upgrade, UnreachableDatabaseGivesNoMessageAndTouchesNothing)
{
    test::TestInstall install;
    // Points the installation at a location inside a folder that is never created.
    install.writeNorvi(install.folder() + QStringLiteral("nowhere/"), QString());
    auto dm = install.makeDM();
    ScriptedPrompt prompt;
    // An unreachable database counts as success, so no message box appears at startup.
    EXPECT_TRUE(Schema::upgradeAtMainWindow(dm->AdoConnR, messagesTo(prompt)));
    EXPECT_TRUE(Schema::upgradeAtClientScreen(dm->AdoConnR, messagesTo(prompt)));
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_FALSE(dm->AdoConnR.isConnected());
    // Trying to connect must not create the missing folder.
    EXPECT_FALSE(QFile::exists(install.folder() + QStringLiteral("nowhere")));
}
