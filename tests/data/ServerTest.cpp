/*
 * Runs against a real database server, and only when DOVRA_SERVER_TESTS is 1; SetUp starts the
 * server through test::controlServer and then builds the installation. The tests cover two TDM
 * seats that see each other's commits and clash at once on a locked row, withReconnect and
 * checkConnection across a server restart and stop, the TCP port probe, and two threads that queue
 * through takeSaveTurn so that daily serials and end-day checks never collide.
 */
#include "data/DbError.h"
#include "data/Serials.h"
#include "data/SqlText.h"
#include "support/TestInstall.h"

#include <QDate>
#include <QTcpServer>
#include <atomic>
#include <thread>
#include <gtest/gtest.h>

using namespace dovra;

class Server : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!test::serverTestsEnabled()) GTEST_SKIP() << "DOVRA_SERVER_TESTS is not 1";
        ASSERT_TRUE(test::controlServer(QStringLiteral("start")));
        install = std::make_unique<test::TestInstall>(true);
    }
    std::unique_ptr<test::TestInstall> install;
};

TEST_F(Server, LocalhostModeConnectsAndTwoSeatsSeeEachOthersCommits)
{
    auto seat1 = install->makeDM();
    auto seat2 = install->makeDM();
    EXPECT_EQ(seat1->connectionTarget().engine, FbDatabase::Engine::Server);
    seat1->AdoConnR.execute(QStringLiteral("INSERT INTO CAR (CARNO, SANGHO) VALUES ('서울1가1', '한빛')"));
    // seat1's committed insert is visible to seat2 straight away.
    DbRows r = seat2->AdoConnR.query(QStringLiteral("SELECT SANGHO FROM CAR WHERE CARNO = '서울1가1'"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.text(0, QStringLiteral("SANGHO")), QStringLiteral("한빛"));

    seat2->AdoConnR.startTransaction();
    seat2->AdoConnR.execute(QStringLiteral("UPDATE CAR SET SANGHO = '바뀜' WHERE CARNO = '서울1가1'"));
    // seat2 has not committed yet, so seat1 still reads the old name.
    EXPECT_EQ(seat1->AdoConnR.query(QStringLiteral("SELECT SANGHO FROM CAR")).text(0, QStringLiteral("SANGHO")),
              QStringLiteral("한빛"));
    // The row is locked by the other seat: the write fails at once instead of waiting.
    EXPECT_THROW(seat1->AdoConnR.execute(QStringLiteral("UPDATE CAR SET SANGHO = '충돌'")), DbError);
    seat2->AdoConnR.commit();
    EXPECT_EQ(seat1->AdoConnR.query(QStringLiteral("SELECT SANGHO FROM CAR")).text(0, QStringLiteral("SANGHO")),
              QStringLiteral("바뀜"));
}

TEST_F(Server, ReconnectConventionSurvivesAServerRestart)
{
    auto dm = install->makeDM();
    dm->AdoConnR.execute(QStringLiteral("INSERT INTO CAR (CARNO) VALUES ('가1')"));
    ASSERT_TRUE(test::controlServer(QStringLiteral("restart")));

    int signals_ = 0;
    QObject::connect(dm.get(), &TDM::reconnected, [&] { ++signals_; });
    qlonglong cars = -1;
    bool reconnected = false;
    QString error;
    // withReconnect runs the lambda, reconnects after the restart and completes the query;
    // reconnected reports this, and the signal fires once.
    const bool ok = dm->withReconnect(
        [&] { cars = dm->AdoConnR.query(QStringLiteral("SELECT COUNT(*) FROM CAR")).value(0, 0).toLongLong(); },
        &error, &reconnected);
    EXPECT_TRUE(ok) << error.toStdString();
    EXPECT_TRUE(reconnected);
    EXPECT_EQ(signals_, 1);
    EXPECT_EQ(cars, 1);

    // With the server down the convention gives up instead of looping.
    ASSERT_TRUE(test::controlServer(QStringLiteral("stop")));
    // With the server stopped, the probe reports Failed, and withReconnect returns false with an
    // error message.
    EXPECT_EQ(dm->checkConnection(), TDM::Probe::Failed);
    EXPECT_FALSE(dm->withReconnect([&] { dm->AdoConnR.query(QStringLiteral("SELECT 1 FROM COMUSER")); }, &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(test::controlServer(QStringLiteral("start")));
    // Once the server is back, the probe reconnects by itself.
    EXPECT_EQ(dm->checkConnection(), TDM::Probe::Reconnected);
}

TEST_F(Server, PortProbe)
{
    EXPECT_TRUE(TDM::ServerPortOpen(QStringLiteral("127.0.0.1"), 3050, 500));
    // A port nobody listens on: take a free one and close it again.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    // Port 0 asks the system for a free port; once it is closed, nothing listens there.
    const quint16 port = probe.serverPort();
    probe.close();
    EXPECT_FALSE(TDM::ServerPortOpen(QStringLiteral("127.0.0.1"), port, 500));
}

// Two seats saving at the same moment: the day's serial and the check before
// an insert take turns, so no serial is given twice and no end day is stored
// twice (each seat reads max + 1 or checks, then writes).
TEST_F(Server, TwoSeatsTakeTurnsForSerialsAndChecks)
{
    auto seat1 = install->makeDM();
    auto seat2 = install->makeDM();
    seat1->AdoConnR.execute(QStringLiteral("INSERT INTO CAR (CARNO) VALUES ('가1')"));
    const QString day = QStringLiteral("2024-05-01");
    std::atomic<int> failures{0};
    // Each seat runs 120 rounds, each made of two transactions.
    auto work = [&](TDM *dm, int seat) {
        DbConnection &db = dm->AdoConnR;
        for (int i = 0; i < 120; ++i) {
            const WriteResult client = writeInTransaction(db, [&] {
                takeSaveTurn(db);
                const DbRows largest = db.query(largestSerialSql(QStringLiteral("Business"), QStringLiteral("CustNo"), QStringLiteral("CustID"), day));
                // The next serial for the day is derived from the largest CUSTID already stored.
                const QString serial = nextDailySerial(day, largest.text(0, QStringLiteral("CUSTID")));
                db.execute(QStringLiteral("INSERT INTO BUSINESS (CARNO, CUSTNO) VALUES ('seat%1-%2', %3)").arg(seat).arg(i).arg(QuotedText(serial)));
            });
            // Both seats try the same end day; the one that comes second finds it taken.
            const QString end = QDate(2024, 1, 1).addDays(i).toString(QStringLiteral("yyyy-MM-dd"));
            const WriteResult rental = writeInTransaction(db, [&] {
                takeSaveTurn(db);
                // An early return still counts as Written, so the seat that finds the day taken
                // adds no failure.
                if (!db.query(QStringLiteral("select EndDay from CarRent where CarNo='가1' and EndDay=%1").arg(QuotedText(end))).isEmpty()) return;
                db.execute(QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, DEPOSIKEUM, PAYKEUM) VALUES (%1, %1, '가1', 0, 0)").arg(QuotedText(end)));
            });
            if (client != WriteResult::Written || rental != WriteResult::Written) ++failures;
        }
    };
    std::thread a(work, seat1.get(), 1), b(work, seat2.get(), 2);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    DbConnection &db = seat1->AdoConnR;
    // Two seats times 120 rounds gives 240 clients, each with its own serial.
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM BUSINESS")).value(0, 0).toLongLong(), 240);
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(DISTINCT CUSTNO) FROM BUSINESS")).value(0, 0).toLongLong(), 240);
    // Each of the 120 end days is stored once, even though both seats tried it.
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM CARRENT")).value(0, 0).toLongLong(), 120);
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(DISTINCT ENDDAY) FROM CARRENT")).value(0, 0).toLongLong(), 120);
}
