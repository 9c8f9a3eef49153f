/*
 * Tests how a data module turns the settings written by TestInstall::writeNorvi into a connection
 * target, when a changed DataPath takes effect, how explicit and auto-commit transactions behave
 * across two seats on one database, and how Firebird errors are reported and classified. Each test
 * builds its own TestInstall and takes data modules from it with makeDM, so no state is shared
 * between tests. The seats reach the database only through their AdoConnR connection.
 */
#include "data/DbError.h"
#include "data/Schema.h"
#include "support/TestInstall.h"

#include <QDir>
#include <gtest/gtest.h>

#include <ibase.h>

using namespace dovra;

// An empty server name means the embedded engine on the install's data folder. A padded,
// mixed-case name is expected as localhost on port 3050. Any other name is expected with the
// DataPath exactly as written and the database file name appended.
TEST(Connection, ModesFollowServerName)
{
    test::TestInstall install;
    auto dm = install.makeDM();
    const struct { QString server; FbDatabase::Engine engine; QString prefix; } cases[] = {
        {QString(), FbDatabase::Engine::Embedded, install.folder() + QStringLiteral("data/")},
        {QStringLiteral("  LocalHost "), FbDatabase::Engine::Server, QStringLiteral("localhost/3050:") + install.folder()},
        {QStringLiteral("192.168.0.10"), FbDatabase::Engine::Server, QStringLiteral("192.168.0.10/3050:C:\\DOVRA\\DATA\\mycar.fdb")},
    };
    for (const auto &c : cases) {
        // Only the case whose server starts with 192 gets a Windows-style DataPath, which the
        // expected prefix repeats unchanged. The other cases use the install's own data folder.
        install.writeNorvi(c.server.startsWith(QLatin1String("192")) ? QStringLiteral("C:\\DOVRA\\DATA\\")
                                                                     : install.folder() + QStringLiteral("data/"),
                           c.server);
        // connectionTarget is read again after each writeNorvi, so a changed setting shows here
        // without a new data module.
        auto t = dm->connectionTarget();
        EXPECT_EQ(t.engine, c.engine) << c.server.toStdString();
        EXPECT_TRUE(t.database.startsWith(c.prefix)) << t.database.toStdString();
    }
    // The installation's MYCAR.FDB is found although the program asks for mycar.fdb.
    install.writeNorvi(install.folder() + QStringLiteral("data/"), QString());
    // The program asks for the lower-case name, but the target names the upper-case file that
    // exists in the folder.
    EXPECT_TRUE(dm->connectionTarget().database.endsWith(QLatin1String("data/MYCAR.FDB")));
    // A DataPath without trailing separator does not name the file: the connect fails.
    install.writeNorvi(install.folder() + QStringLiteral("data"), QString());
    EXPECT_THROW(dm->AdoConnR.connect(), DbError);
}

TEST(Connection, DataPathChangeTakesEffectAtTheNextReconnect)
{
    test::TestInstall install;
    QDir(install.folder()).mkpath(QStringLiteral("data2"));
    // Creates a second database with the same tables in data2, which stays empty.
    Schema::createDatabase(install.folder() + QStringLiteral("data2/MYCAR.FDB"), true);
    auto dm = install.makeDM();
    dm->AdoConnR.execute(QStringLiteral("INSERT INTO CARUSER (SANGHO) VALUES ('첫째')"));

    install.writeNorvi(install.folder() + QStringLiteral("data2/"), QString());
    // The setting now points at data2, yet the open attachment still reads the first database with
    // its one row. The probe below also reports Alive and does not switch databases.
    EXPECT_EQ(dm->AdoConnR.query(QStringLiteral("SELECT COUNT(*) FROM CARUSER")).value(0, 0).toLongLong(), 1);
    EXPECT_EQ(dm->checkConnection(), TDM::Probe::Alive);
    dm->AdoConnR.disconnect();
    // Only an explicit disconnect and connect reads the new DataPath, so the count drops to the
    // empty data2 database's 0.
    dm->AdoConnR.connect();
    EXPECT_EQ(dm->AdoConnR.query(QStringLiteral("SELECT COUNT(*) FROM CARUSER")).value(0, 0).toLongLong(), 0);
}

TEST(Connection, ExplicitTransactionsAndReadCommittedSeats)
{
    test::TestInstall install;
    auto seat1 = install.makeDM();
    auto seat2 = install.makeDM();
    auto countCars = [](TDM &dm) {
        return dm.AdoConnR.query(QStringLiteral("SELECT COUNT(*) FROM CAR")).value(0, 0).toLongLong();
    };
    seat1->AdoConnR.startTransaction();
    // A nested start does not open a second transaction, so the single rollback below undoes the
    // insert.
    seat1->AdoConnR.startTransaction(); // joins the active one
    seat1->AdoConnR.execute(QStringLiteral("INSERT INTO CAR (CARNO) VALUES ('가1')"));
    EXPECT_EQ(countCars(*seat1), 1);
    // The other seat does not see the uncommitted row.
    EXPECT_EQ(countCars(*seat2), 0);
    seat1->AdoConnR.rollback();
    EXPECT_EQ(countCars(*seat1), 0);

    seat1->AdoConnR.startTransaction();
    seat1->AdoConnR.execute(QStringLiteral("INSERT INTO CAR (CARNO) VALUES ('가2')"));
    // The duplicate CARNO fails, but the transaction stays open with the first row still in it.
    EXPECT_THROW(seat1->AdoConnR.execute(QStringLiteral("INSERT INTO CAR (CARNO) VALUES ('가2')")), DbError);
    EXPECT_TRUE(seat1->AdoConnR.inTransaction()); // the caller decides: here, commit the good row
    seat1->AdoConnR.commit();
    // Only the first 가2 row was committed.
    EXPECT_EQ(countCars(*seat2), 1);

    // Auto-commit: a single statement is visible to the other seat at once.
    seat2->AdoConnR.execute(QStringLiteral("INSERT INTO CAR (CARNO) VALUES ('가3')"));
    // Seat 1 has no transaction open and sees seat 2's auto-committed row at once, so the count is
    // 2 (가2 and 가3).
    EXPECT_EQ(countCars(*seat1), 2);
    // A failed auto-commit statement leaves no transaction behind.
    EXPECT_THROW(seat2->AdoConnR.execute(QStringLiteral("INSERT INTO NOSUCHTABLE VALUES (1)")), DbError);
    EXPECT_FALSE(seat2->AdoConnR.inTransaction());
}

TEST(Connection, ErrorsCarryFirebirdsText)
{
    test::TestInstall install;
    auto dm = install.makeDM();
    try {
        dm->AdoConnR.query(QStringLiteral("SELECT NOSUCHCOLUMN FROM CAR"));
        FAIL() << "no error";
    } catch (const DbError &e) {
        // The message must keep the server's own text, naming the unknown column. A plain SQL
        // error is not a lost connection.
        EXPECT_TRUE(e.message().contains(QLatin1String("NOSUCHCOLUMN"))) << e.message().toStdString();
        EXPECT_FALSE(e.connectionLost());
    }
    // A statement with a placeholder but no parameters fails as a DbError as well.
    EXPECT_THROW(dm->AdoConnR.query(QStringLiteral("SELECT * FROM CAR WHERE CARNO = ?")), DbError);
}

// Errors that mean the server or the network is gone, or refuses attachments
// for now (a starting server), are a lost connection; anything else is the
// statement's own failure.
TEST(Connection, ErrorsClassifiedByWhatTheyMean)
{
    // Each case gives a Firebird status code from ibase.h and whether it must count as a lost
    // connection. The text is only printed when a check fails.
    const struct { long code; bool lost; const char *what; } cases[] = {
        {isc_network_error, true, "unable to complete network request"},
        {isc_net_read_err, true, "read from the network"},
        {isc_net_write_err, true, "write to the network"},
        {isc_net_connect_err, true, "connect failed"},
        {isc_connect_reject, true, "connection rejected by remote interface (server starting)"},
        {isc_net_server_shutdown, true, "server shut down"},
        {isc_shutdown, true, "database shut down"},
        {isc_shutinprog, true, "shutdown in progress"},
        {isc_att_shutdown, true, "connection shut down"},
        {isc_conn_lost, true, "connection lost"},
        {isc_lost_db_connection, true, "connection lost to database"},
        {isc_net_lookup_err, true, "host name lookup"},
        {isc_bad_db_handle, true, "invalid attachment"},
        {isc_lock_conflict, false, "lock conflict: another seat"},
        {isc_unique_key_violation, false, "duplicate key"},
        {isc_login, false, "wrong password"},
        {isc_io_error, false, "file error"},
        {isc_dsql_error, false, "SQL error"},
    };
    for (const auto &c : cases) {
        // The second check builds a status whose first code is a plain SQL error. The result
        // depends on whether the given code appears anywhere in the status, not only on its first
        // code.
        EXPECT_EQ(DbError::isConnectionLossCode(c.code), c.lost) << c.what;
        // A lost connection among other codes of the same status counts.
        EXPECT_EQ(DbError(QStringLiteral("x"), {isc_dsql_error, c.code}).connectionLost(), c.lost) << c.what;
    }
}
