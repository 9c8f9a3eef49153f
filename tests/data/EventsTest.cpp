#include "data/DbEvents.h"
#include "data/Schema.h"
#include "support/TestInstall.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace dovra;

namespace {

// Waits for the listener's next report; the tables it names, empty after the time.
QStringList nextChange(QSignalSpy &spy, int ms)
{
    if (spy.isEmpty() && !spy.wait(ms)) return {};
    return spy.takeFirst().at(0).toStringList();
}

// Two seats on one database: a save on one reaches the other's listener as
// the table's name, merged when several saves come together, within a second.
void seatsSeeEachOthersSaves(test::TestInstall &install, const std::function<void(DbConnection &)> &between)
{
    auto seat1 = install.makeDM();
    auto seat2 = install.makeDM();
    Schema::ensureEventTriggers(seat1->AdoConnR);
    seat1->AdoConnR.connect();
    DbEvents listener(seat1->AdoConnR);
    QSignalSpy spy(&listener, &DbEvents::changed);
    listener.start();
    ASSERT_TRUE(listener.listening());
    QTest::qWait(200); // the first delivery only tells the counts so far

    QElapsedTimer clock;
    clock.start();
    seat2->AdoConnR.execute(QStringLiteral("INSERT INTO CAR (CARNO, CARNAME) VALUES ('가1', '굴삭기')"));
    seat2->AdoConnR.execute(QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, DEPOSIKEUM, PAYKEUM) VALUES ('2024-01-01', '2024-01-05', '가1', 0, 1)"));
    const QStringList first = nextChange(spy, 3000);
    EXPECT_EQ(first, QStringList({QStringLiteral("CAR"), QStringLiteral("CARRENT")}));
    EXPECT_LT(clock.elapsed(), 1000);

    // A transaction rolled back posts nothing.
    seat2->AdoConnR.startTransaction();
    seat2->AdoConnR.execute(QStringLiteral("DELETE FROM CARRENT"));
    seat2->AdoConnR.rollback();
    EXPECT_TRUE(nextChange(spy, 800).isEmpty());

    between(seat1->AdoConnR);
    EXPECT_FALSE(listener.listening() && !seat1->AdoConnR.isConnected());
    // The connection attaches again (here: its next read); the listener follows it.
    seat1->AdoConnR.query(QStringLiteral("SELECT COUNT(*) FROM CAR"));
    seat2->AdoConnR.query(QStringLiteral("SELECT COUNT(*) FROM CAR")); // the other seat, too, back on the server
    ASSERT_TRUE(listener.listening());
    QTest::qWait(200);
    clock.restart();
    seat2->AdoConnR.execute(QStringLiteral("UPDATE CAR SET CARNAME='지게차'"));
    EXPECT_EQ(nextChange(spy, 3000), QStringList(QStringLiteral("CAR")));
    EXPECT_LT(clock.elapsed(), 1000);

    // Stopped, it listens no more and holds no attachment.
    listener.stop();
    EXPECT_FALSE(listener.listening());
    seat2->AdoConnR.execute(QStringLiteral("UPDATE CAR SET CARNAME='덤프'"));
    EXPECT_TRUE(nextChange(spy, 800).isEmpty());
}

} // namespace

TEST(Events, EmbeddedSeatsSeeEachOthersSavesAcrossAReconnect)
{
    test::TestInstall install;
    // A closed connection (a backup on the embedded database) closes the listener's attachment too.
    seatsSeeEachOthersSaves(install, [](DbConnection &seat1) {
        seat1.disconnect();
        EXPECT_FALSE(seat1.isConnected());
    });
}

TEST(EventsServer, SeatsSeeEachOthersSavesAcrossAServerRestart)
{
    if (!test::serverTestsEnabled()) GTEST_SKIP() << "DOVRA_SERVER_TESTS is not 1";
    ASSERT_TRUE(test::controlServer(QStringLiteral("start")));
    test::TestInstall install(true);
    seatsSeeEachOthersSaves(install, [](DbConnection &) { ASSERT_TRUE(test::controlServer(QStringLiteral("restart"))); });
}

namespace {

// One seat's own commits come back to its listener as events too: they are
// never told as another PC's, however many rows, tables and cascades they
// touch; another seat's save is told, also when it arrives together with an
// own one.
void ownSavesAreNotTold(test::TestInstall &install)
{
    auto seat1 = install.makeDM();
    auto seat2 = install.makeDM();
    // A trigger left by an older release posts without counting: it is made again.
    seat1->AdoConnR.execute(QStringLiteral("CREATE TRIGGER DOVRA_EV_CAR FOR CAR ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 90 "
                                           "AS BEGIN POST_EVENT 'DOVRA_CAR'; END"));
    Schema::ensureEventTriggers(seat1->AdoConnR);
    DbEvents listener(seat1->AdoConnR);
    QSignalSpy spy(&listener, &DbEvents::changed);
    listener.start();
    ASSERT_TRUE(listener.listening());
    QTest::qWait(200);

    DbConnection &own = seat1->AdoConnR;
    // A statement on its own, then a transaction of several rows in two tables,
    // then a renumbered vehicle whose contracts follow it by the cascade.
    own.execute(QStringLiteral("INSERT INTO CAR (CARNO, CARNAME) VALUES ('가1', '굴삭기')"));
    own.startTransaction();
    for (int i = 1; i <= 3; ++i)
        own.execute(QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, DEPOSIKEUM, PAYKEUM) VALUES ('2024-01-0%1', '2024-01-0%1', '가1', 0, 1)").arg(i));
    own.execute(QStringLiteral("UPDATE CAR SET CARNAME='지게차'"));
    own.commit();
    own.execute(QStringLiteral("UPDATE CAR SET CARNO='가2' WHERE CARNO='가1'"));
    EXPECT_TRUE(nextChange(spy, 1200).isEmpty());

    seat2->AdoConnR.execute(QStringLiteral("UPDATE CARRENT SET PAYKEUM=2 WHERE STARTDAY='2024-01-01'"));
    EXPECT_EQ(nextChange(spy, 3000), QStringList(QStringLiteral("CARRENT")));

    // Own and another's save in the same moment: the other's is told.
    own.execute(QStringLiteral("UPDATE CAR SET CARNAME='덤프'"));
    seat2->AdoConnR.execute(QStringLiteral("UPDATE CAR SET CARNAME='크레인'"));
    EXPECT_EQ(nextChange(spy, 3000), QStringList(QStringLiteral("CAR")));
    // A rolled back own transaction counts nothing; the next own save is still silent.
    own.startTransaction();
    own.execute(QStringLiteral("DELETE FROM CARRENT"));
    own.rollback();
    own.execute(QStringLiteral("DELETE FROM CARRENT WHERE STARTDAY='2024-01-03'"));
    EXPECT_TRUE(nextChange(spy, 1200).isEmpty());
    seat2->AdoConnR.execute(QStringLiteral("DELETE FROM CARRENT WHERE STARTDAY='2024-01-02'"));
    EXPECT_EQ(nextChange(spy, 3000), QStringList(QStringLiteral("CARRENT")));
}

} // namespace

TEST(Events, EmbeddedOwnSavesAreNotTakenForAnotherSeats)
{
    test::TestInstall install;
    ownSavesAreNotTold(install);
}

TEST(EventsServer, OwnSavesAreNotTakenForAnotherSeats)
{
    if (!test::serverTestsEnabled()) GTEST_SKIP() << "DOVRA_SERVER_TESTS is not 1";
    ASSERT_TRUE(test::controlServer(QStringLiteral("start")));
    test::TestInstall install(true);
    ownSavesAreNotTold(install);
}

// The listener follows the connection's hooks: it goes while the connection
// is still whole (it clears them as it goes).
TEST(Events, TheListenerGoesBeforeTheConnection)
{
    test::TestInstall install;
    auto dm = install.makeDM();
    dm->AdoConnR.connect();
    DbEvents *events = dm->startEvents();
    QStringList order;
    QObject::connect(events, &QObject::destroyed, [&] { order << QStringLiteral("listener"); });
    QObject::connect(dm.get(), &QObject::destroyed, [&] { order << QStringLiteral("data module"); });
    dm.reset();
    EXPECT_EQ(order, QStringList({QStringLiteral("listener"), QStringLiteral("data module")}));
}
