#include "costs/TFmCarOil.h"
#include "data/DbError.h"
#include "insurance/TFmBoHeom.h"
#include "rentals/ContractCard.h"
#include "clients/TFmBusiness.h"
#include "rentals/TFmCarRent.h"
#include "vehicles/TFmCarAdd.h"
#include "support/ScreenFixture.h"
#include "ui/Inputs.h"
#include "ui/RowsModel.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QRadioButton>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace dovra;

// An office server restarted under open screens: every screen's next search
// and save work without reopening it.
class ServerRestart : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!test::serverTestsEnabled()) GTEST_SKIP() << "DOVRA_SERVER_TESTS is not 1";
        ASSERT_TRUE(test::controlServer(QStringLiteral("start")));
        install = std::make_unique<test::TestInstall>(true);
        dm = install->makeDM();
        dm->AdoConnR.execute(QStringLiteral("INSERT INTO CAR (CARNO, CARNAME) VALUES ('서울1가1', '굴삭기')"));
    }
    void TearDown() override { test::controlServer(QStringLiteral("start")); }
    ScreenContext context() { return ScreenContext{*dm, prompt, login, output, [this] { ++refreshes; }, {}, {}, {}}; }
    static bool restart() { return test::controlServer(QStringLiteral("restart")); }
    qlonglong count(const QString &sql) { return dm->AdoConnR.query(sql).value(0, 0).toLongLong(); }
    template <typename T = QLineEdit> static T *field(QWidget *w, const char *name) { return w->findChild<T *>(QLatin1String(name)); }

    std::unique_ptr<test::TestInstall> install;
    std::unique_ptr<TDM> dm;
    ScriptedPrompt prompt;
    LoginState login = test::loginAs(QStringLiteral("HI"));
    test::RecordingOutput output;
    int refreshes = 0;
};

TEST_F(ServerRestart, ScreensSearchAndSaveAgainWithoutReopening)
{
    // Clients: the save right after a restart goes through (no "duplicate name").
    TFmBusiness clients(context());
    ASSERT_TRUE(restart());
    field(&clients, "KeraeEdit")->setText(QStringLiteral("한빛건설"));
    clients.save(false);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Business")), 1) << prompt.texts().join('|').toStdString();

    // Rentals: search, then save, each after a restart.
    TFmCarRent rentals(context());
    field(&rentals, "EdCarNo")->setText(QStringLiteral("서울1가1"));
    ASSERT_TRUE(restart());
    rentals.search();
    ContractCard *card = rentals.card();
    card->DeStartDay->setDateText(QStringLiteral("2024-03-01"));
    card->DeEndDay->setDateText(QStringLiteral("2024-03-31"));
    card->cePayKeum->setText(QStringLiteral("1,500,000"));
    ASSERT_TRUE(restart());
    rentals.save(false);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CarRent")), 1) << prompt.texts().join('|').toStdString();

    // Fuel log: the list comes back.
    TFmCarOil fuel(context());
    ASSERT_TRUE(restart());
    fuel.search();

    // Insurance: search and save.
    TFmBoHeom insurance(context());
    field(&insurance, "EdCarNo")->setText(QStringLiteral("서울1가1"));
    field<DateEdit>(&insurance, "DeGyeYakDate")->setDateText(QStringLiteral("2024-03-01"));
    ASSERT_TRUE(restart());
    EXPECT_TRUE(insurance.search());
    field<DateEdit>(&insurance, "DeGiGanDate1")->setDateText(QStringLiteral("2024-03-01"));
    field<DateEdit>(&insurance, "DeGiGanDate2")->setDateText(QStringLiteral("2025-03-01"));
    field<DateEdit>(&insurance, "DeNabBuDate")->setDateText(QStringLiteral("2024-03-01"));
    ASSERT_TRUE(restart());
    insurance.save();
    EXPECT_EQ(count(QStringLiteral("select count(*) from BoHeom")), 1);
    EXPECT_EQ(prompt.texts().last(), QStringLiteral("추가하였습니다."));
    // Only the messages of a normal day were shown.
    for (const QString &t : prompt.texts()) EXPECT_FALSE(t.contains(QStringLiteral("오류")) || t.contains(QStringLiteral("네트웍"))) << t.toStdString();
}

// A refuelling whose commit reply is lost as the server goes away.
class LostCommitServer : public ServerRestart {
protected:
    // The server stops right after the commit and comes back after awayMs.
    void loseTheReplyAndStayAway(int awayMs)
    {
        dm->AdoConnR.afterCommit = [this, awayMs] {
            if (!armed) return;
            armed = false;
            ASSERT_TRUE(test::controlServer(QStringLiteral("stop")));
            const QByteArray script = qgetenv("DOVRA_FBSERVER");
            back = std::thread([script, awayMs] {
                std::this_thread::sleep_for(std::chrono::milliseconds(awayMs));
                std::system(("bash '" + script.toStdString() + "' start >/dev/null 2>&1").c_str());
            });
            throw DbError(QStringLiteral("connection lost to database"), {}, true);
        };
        dm->AdoConnR.lostCommitWait.waiting = [this](bool on) { waits << on; };
    }
    void TearDown() override
    {
        if (back.joinable()) back.join();
        ServerRestart::TearDown();
    }
    void refuel(TFmCarOil &fuel)
    {
        field<DateEdit>(&fuel, "DeWorkDay")->setDateText(QStringLiteral("2024-03-05"));
        ASSERT_TRUE(fuel.search());
        field(&fuel, "EdCarNo")->setText(QStringLiteral("서울1가1"));
        field<MoneyEdit>(&fuel, "CeOilMoney")->setValue(Money::fromWon(50000));
        field<MoneyEdit>(&fuel, "CeMile")->setValue(Money::fromWon(15000));
        armed = true;
        fuel.save(false);
    }
    bool armed = false;
    std::thread back;
    QList<bool> waits;
};

// The server is away for 10 s: the save is found when it comes back and
// reported saved; the wait was shown; nothing is stored twice.
TEST_F(LostCommitServer, FoundWhenTheServerComesBack)
{
    loseTheReplyAndStayAway(10000);
    TFmCarOil fuel(context());
    refuel(fuel);
    EXPECT_FALSE(armed);
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join('|').toStdString();
    EXPECT_EQ(waits, QList<bool>({true, false}));
    EXPECT_EQ(fuel.rowCount(), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CarOil")), 1);
}

// The server stays away past the bound: the user is told the save may be
// stored (never to add it again), and once the server answers the list
// reads again and shows it.
TEST_F(LostCommitServer, PastTheBoundTheListShowsTheTruthLater)
{
    dm->AdoConnR.lostCommitWait.boundMs = 3000;
    loseTheReplyAndStayAway(8000);
    TFmCarOil fuel(context());
    QSignalSpy back(dm.get(), &TDM::connectionBack);
    QObject::connect(dm.get(), &TDM::connectionBack, &fuel, [&fuel] { fuel.refreshSearch(); });
    refuel(fuel);
    EXPECT_EQ(prompt.texts(), QStringList(saveUncertainMessage()));
    EXPECT_TRUE(dm->watchingForReturn());
    ASSERT_TRUE(back.wait(30000));
    EXPECT_EQ(fuel.rowCount(), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CarOil")), 1);
}

// A save while the server is down is reported as a lost connection, with
// the network message, and nothing is written.
TEST_F(ServerRestart, ServerDownIsALostConnectionNotASaveError)
{
    TFmBusiness clients(context());
    ASSERT_TRUE(test::controlServer(QStringLiteral("stop")));
    field(&clients, "KeraeEdit")->setText(QStringLiteral("한빛건설"));
    clients.save(false);
    EXPECT_EQ(prompt.texts().value(0), QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 다시 추가 혹은 수정해 주십시오."));
    QString error;
    EXPECT_EQ(writeInTransaction(dm->AdoConnR, [&] { dm->AdoConnR.execute(QStringLiteral("INSERT INTO CAR (CARNO) VALUES ('가2')")); }, &error),
              WriteResult::ConnectionLost);
    // The rental entry says the same, and the typed contract stays on the screen.
    TFmCarRent rentals(context());
    field(&rentals, "EdCarNo")->setText(QStringLiteral("서울1가1"));
    ContractCard *card = rentals.card();
    card->DeStartDay->setDateText(QStringLiteral("2024-03-01"));
    card->DeEndDay->setDateText(QStringLiteral("2024-03-31"));
    prompt.shown.clear();
    EXPECT_EQ(card->save(QStringLiteral("서울1가1"), QStringLiteral("굴삭기"), false, 0, QString(), QString(), nullptr), ContractCard::Result::NetworkLost);
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다. 다시 추가 혹은 수정해 주십시오.")));
    EXPECT_EQ(card->DeEndDay->dateText(), QStringLiteral("2024-03-31"));
    ASSERT_TRUE(test::controlServer(QStringLiteral("start")));
    EXPECT_EQ(card->save(QStringLiteral("서울1가1"), QStringLiteral("굴삭기"), false, 0, QString(), QString(), nullptr), ContractCard::Result::Saved);
    clients.save(false);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Business")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Car")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CarRent")), 1);
}

// A commit whose answer is lost on the way back: the save is looked for on a
// new attachment, and the user is told it was saved (so nobody enters it twice).
class LostCommitAnswer : public test::ScreenFixture {
protected:
    void SetUp() override
    {
        db().execute(QStringLiteral("INSERT INTO CAR (CARNO, CARNAME) VALUES ('서울1가1', '굴삭기')"));
        db().afterCommit = [this] {
            if (!armed) return;
            armed = false;
            throw DbError(QStringLiteral("connection lost to database"), {}, true);
        };
    }
    template <typename T = QLineEdit> static T *field(QWidget *w, const char *name) { return w->findChild<T *>(QLatin1String(name)); }
    bool armed = false;
};

TEST_F(LostCommitAnswer, NewRowsAreFoundAndReportedSaved)
{
    TFmBusiness clients(context());
    field(&clients, "KeraeEdit")->setText(QStringLiteral("한빛건설"));
    armed = true;
    clients.save(false);
    EXPECT_FALSE(armed);
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join('|').toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from Business")), 1);

    TFmCarRent rentals(context());
    field(&rentals, "EdCarNo")->setText(QStringLiteral("서울1가1"));
    rentals.search();
    ContractCard *card = rentals.card();
    card->DeStartDay->setDateText(QStringLiteral("2024-03-01"));
    card->DeEndDay->setDateText(QStringLiteral("2024-03-31"));
    armed = true;
    qlonglong saved = 0;
    EXPECT_EQ(card->save(QStringLiteral("서울1가1"), QStringLiteral("굴삭기"), false, 0, QString(), QString(), &saved), ContractCard::Result::Saved);
    EXPECT_GT(saved, 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CarRent")), 1);

    // Without the save there, the user hears of the network and nothing is pretended.
    db().afterCommit = [this] {
        if (!armed) return;
        armed = false;
        db().execute(QStringLiteral("DELETE FROM BUSINESS WHERE CARNO='대성중기'")); // as if it never arrived
        throw DbError(QStringLiteral("connection lost to database"), {}, true);
    };
    prompt.shown.clear();
    field(&clients, "KeraeEdit")->setText(QStringLiteral("대성중기"));
    armed = true;
    clients.save(false);
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 다시 추가 혹은 수정해 주십시오.")));
}

// The commit's answer lost, and the save not stored after all, while another
// seat stored a row that looks like it (same vehicle, days and amount, same
// number or name): the save is reported not stored, and the card never takes
// the other seat's row for its own.
TEST_F(LostCommitAnswer, AnotherSeatsLookAlikeIsNotTakenForTheSave)
{
    struct Case {
        const char *name;
        QString lookAlike; // run as the answer is lost: ours gone, the other seat's there
        std::function<void()> save;
        QString otherRowStays;
    };
    TFmCarRent rentals(context());
    TFmCarAdd vehicles(context());
    TFmBusiness clients(context());
    TFmBoHeom insurance(context());
    const QList<Case> cases = {
        {"contract",
         QStringLiteral("EXECUTE BLOCK AS BEGIN DELETE FROM CARRENT; INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, CARNAME, DEPOSIKEUM, PAYKEUM, "
                        "ENTERNAME, BIGO, EXPCHK) VALUES ('2024-03-01', '2024-03-31', '서울1가1', '굴삭기', 0, 0, '대성중기', '', 0); END"),
         [&] {
             field(&rentals, "EdCarNo")->setText(QStringLiteral("서울1가1"));
             rentals.search();
             rentals.card()->DeStartDay->setDateText(QStringLiteral("2024-03-01"));
             rentals.card()->DeEndDay->setDateText(QStringLiteral("2024-03-31"));
             rentals.save(false);
             // The card holds no contract it did not store.
             EXPECT_TRUE(rentals.card()->seqNo.isEmpty()) << rentals.card()->seqNo.toStdString();
         },
         QStringLiteral("SELECT COUNT(*) FROM CARRENT WHERE ENTERNAME='대성중기'")},
        {"vehicle",
         QStringLiteral("EXECUTE BLOCK AS BEGIN DELETE FROM CAR WHERE CARNO='경기9가9'; "
                        "INSERT INTO CAR (CARNO, BOSS) VALUES ('경기9가9', '이사장'); END"),
         [&] {
             vehicles.reload();
             vehicles.clearVehicle();
             field(&vehicles, "EdCarNo")->setText(QStringLiteral("경기9가9"));
             field(&vehicles, "edBoss")->setText(QStringLiteral("김사장"));
             vehicles.saveVehicle(false);
         },
         QStringLiteral("SELECT COUNT(*) FROM CAR WHERE CARNO='경기9가9' AND BOSS='이사장'")},
        {"client",
         QStringLiteral("EXECUTE BLOCK AS DECLARE C VARCHAR(30); BEGIN SELECT CUSTNO FROM BUSINESS WHERE CARNO='한빛건설' INTO :C; "
                        "DELETE FROM BUSINESS; INSERT INTO BUSINESS (CARNO, CUSTNO, TEL) VALUES ('한빛건설', :C, '031-999'); END"),
         [&] {
             field(&clients, "KeraeEdit")->setText(QStringLiteral("한빛건설"));
             field(&clients, "EdOfficeTel")->setText(QStringLiteral("02-111"));
             clients.save(false);
         },
         QStringLiteral("SELECT COUNT(*) FROM BUSINESS WHERE TEL='031-999'")},
        {"insurance contract",
         QStringLiteral("EXECUTE BLOCK AS DECLARE N INTEGER; BEGIN SELECT MAX(ADDNO) FROM BOHEOM INTO :N; DELETE FROM NABBUKEUM; DELETE FROM BOHEOM; "
                        "INSERT INTO BOHEOM (ADDNO, CARNO, GYEYAKDATE, INSUCOMPANY) VALUES (:N, '서울1가1', '2024-03-01', '동부화재'); END"),
         [&] {
             field(&insurance, "EdCarNo")->setText(QStringLiteral("서울1가1"));
             field<DateEdit>(&insurance, "DeGyeYakDate")->setDateText(QStringLiteral("2024-03-01"));
             insurance.search();
             field(&insurance, "EdInSuCompany")->setText(QStringLiteral("한국화재"));
             field<DateEdit>(&insurance, "DeGiGanDate1")->setDateText(QStringLiteral("2024-03-01"));
             field<DateEdit>(&insurance, "DeGiGanDate2")->setDateText(QStringLiteral("2025-03-01"));
             field<DateEdit>(&insurance, "DeNabBuDate")->setDateText(QStringLiteral("2024-03-01"));
             insurance.save();
             // The screen shows what is stored: the other seat's contract, as it is.
             EXPECT_EQ(field(&insurance, "EdInSuCompany")->text(), QStringLiteral("동부화재"));
         },
         QStringLiteral("SELECT COUNT(*) FROM BOHEOM WHERE INSUCOMPANY='동부화재'")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db().afterCommit = [this, sql = c.lookAlike] {
            if (!armed) return;
            armed = false;
            db().execute(sql);
            throw DbError(QStringLiteral("connection lost to database"), {}, true);
        };
        prompt.shown.clear();
        armed = true;
        c.save();
        EXPECT_FALSE(armed);
        ASSERT_EQ(prompt.texts().size(), 1) << prompt.texts().join('|').toStdString();
        EXPECT_TRUE(prompt.texts().first().startsWith(QStringLiteral("네트웍이 순간적으로 끊"))) << prompt.texts().first().toStdString();
        EXPECT_EQ(count(c.otherRowStays), 1);
    }
}
