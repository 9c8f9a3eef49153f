/*
 * Checks the schema a new installation gets: its tables and columns, the seeded rows, keys
 * returned by INSERT ... RETURNING, renames and deletes of a vehicle carried into linked tables,
 * refusal of rows for unknown vehicles, and the MAXMILE mileage per vehicle. gtest builds a new
 * NewDatabase fixture, and so a new TestInstall and TDM, for each test. Every query runs through
 * the TDM's AdoConnR connection. The count helper returns the first cell of a one-row result.
 */
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/SqlText.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>

using namespace dovra;

class NewDatabase : public ::testing::Test {
protected:
    test::TestInstall install;
    std::unique_ptr<TDM> dm = install.makeDM();
    DbConnection &db() { return dm->AdoConnR; }
    qlonglong count(const QString &sql) { return db().query(sql).value(0, 0).toLongLong(); }
};

TEST_F(NewDatabase, HasEveryTableWithItsColumns)
{
    // Each table's expected columns are separated by spaces and split apart below.
    const QMap<QString, QString> expected = {
        {"CAR", "CARNO WORKSPOT SANGHO BOSS BIZNO UPTE JONGMOK TEL JUMINNO CARNAME LOAD TON CARYEAR CHARDAENO MANAGEBI "
                "CNOTIFY CARJU HOMETAX NAPSEND CARSAYONG USEJUSO1 USEJUSO2 ETC USERNO SAJINDIR FRONTIMG BACKIMG "
                "LEFTSIDEIMG RIGHTSIDEIMG"},
        {"CARCHECK", "SEQNO CARNO STARTDAY ENDDAY JANGSO USERNO"},
        {"USERID", "ID PASS USERNAME DEPARTMENT GUBUN HIMASTER"},
        {"CARUSER", "SANGHO SAUPNO BEONINNO DAEPYO TEL FAX ZIPCODE JUSO1 JUSO2 UPTAE JONGMOK"},
        {"CARUSERLIST", "SEQNO SANGHO SAUPNO BEONINNO DAEPYO TEL FAX ZIPCODE JUSO1 JUSO2 UPTAE JONGMOK"},
        {"BUSINESS", "CARNO CUSTNO TEL FAX NAME SAUPJANO EMAIL UPTE JONGMOK ETCTEL ADDR COMMENT MANAGER SAJINDIR "
                     "FRONTIMG BACKIMG LEFTSIDEIMG RIGHTSIDEIMG"},
        {"BIZMEMO", "CARNO INFO"},
        {"BIZSAJIN", "CARNO FILENAME FILEMEMO"},
        {"CARRENT", "SEQNO STARTDAY ENDDAY CARNO DEPOSIKEUM PAYKEUM BIGO ENTERNAME CARNAME EXPCHK"},
        {"OIL", "OIL DANGA"},
        {"CAROILCOM", "DOCUMENT TEL ADDR"},
        {"CARFIXCOM", "DOCUMENT TEL ADDR"},
        {"CAROIL", "OILID WORKDAY CARNO CARNAME CAROIL OILDANGA OILMONEY OILLITER OILCOMPANY CARMILE USERNO"},
        {"CARREPAIR", "AUTOINC DOCUMENT"},
        {"CARFIX", "FIXID WORKDAY CARNO CARNAME IBGODAY CHULGODAY MILE FIX FIXCOMPANY FIXMONEY BIGO ID USERNO"},
        {"CARFEELIST", "FEELIST"},
        {"CARFEE", "FIXID WORKDAY CARNO CARNAME FEELIST FEE FEECONTENT FEEMEMO USERNO"},
        {"BOHEOM", "ADDNO USERNO CARNO GYEYAKDATE INSUNO INSUCOMPANY INSUUSER INSUTEL GYEYAKJA GYEYAKJANO PIBOHEOMJA "
                   "PIBOHEOMJANO USERAGE ZIPCODE JUSO GIGANDATE1 GIGANTIME1 GIGANDATE2 GIGANTIME2 BIGO2 GAIBPERCENT "
                   "DAEINPERCENT IMUIPERCENT STANDPERCENT DAEIN1 DAEIN1COIN DAEIN2 DAEIN2COIN DAEMUL DAEMULCOIN JASIN "
                   "JASINCOIN MUBOHEOM MUBOHEOMCOIN JACHA JACHACOIN SOS SOSCOIN LAW LAWCOIN YAKKWAN TOTALCOIN SUMNABIB "
                   "ADDNABIB USENABIB BUNNABDATE HWANKEUB REALCOIN"},
        {"NABBUKEUM", "ADDNO GUBUN YOUNGSUDATE PAYWAY CHANGEMONEY NABBUMONEY REMAINMONEY BIGO"},
        {"ALARM", "ALARMNAME GUBUN SRUNKM SMILE SDAY SDATE"},
        {"CARALARM", "CARNO ALARMNAME ALARMWAY GIJUN GIJUNVALUE BEFOREVALUE REALVALUE RUNVALUE ALARMFREE USERNO"},
        {"COMUSER", "COMNAME"},
        {"CARMILE", "CARNO USERNO"},
        {"BUPUMUSE", "ID SNAME SSIZE SDANGA SNUM SKEUM"},
        {"MAXMILE", "CARNO NOWMILE"},
    };
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        // MAXMILE is left out of the tableExists check and only its columns are checked; the last
        // test queries it like a table.
        if (it.key() != QLatin1String("MAXMILE")) {
            EXPECT_TRUE(Schema::tableExists(db(), it.key())) << it.key().toStdString();
        }
        for (const QString &column : it.value().split(QLatin1Char(' ')))
            EXPECT_TRUE(Schema::columnExists(db(), it.key(), column))
                << it.key().toStdString() << "." << column.toStdString();
    }
    // Setup seeds one COMUSER row and leaves CARUSER empty.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM COMUSER")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARUSER")), 0);
    // The only user is the initial administrator, with the ADMIN flag and the top grade name.
    DbRows admin = db().query(QStringLiteral("SELECT * FROM USERID"));
    ASSERT_EQ(admin.size(), 1);
    EXPECT_EQ(admin.text(0, QStringLiteral("ID")), Schema::kInitialUserId);
    EXPECT_EQ(admin.text(0, QStringLiteral("HIMASTER")), QStringLiteral("ADMIN"));
    EXPECT_EQ(admin.text(0, QStringLiteral("GUBUN")), QStringLiteral("최고관리자"));
}

TEST_F(NewDatabase, GeneratedKeysComeBackFromInsertReturning)
{
    // The CAR row must exist first, because rows for unregistered vehicles are refused.
    db().execute(QStringLiteral("INSERT INTO CAR (CARNO) VALUES ('12가3456')"));
    const QStringList inserts = {
        "INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, DEPOSIKEUM, PAYKEUM) VALUES ('2024-03-01', '2024-03-31', "
        "'12가3456', 0, 150000) returning SEQNO",
        "INSERT INTO CAROIL (WORKDAY, CARNO, OILDANGA, OILMONEY, OILLITER, CARMILE) VALUES ('2024-03-01', '12가3456', "
        "1650.5, 82525, 50, 15000) returning OILID",
        "INSERT INTO CARFIX (WORKDAY, CARNO, MILE, FIXMONEY) VALUES ('2024-03-01', '12가3456', 15100, 120000) "
        "returning FIXID",
        "INSERT INTO CARFEE (WORKDAY, CARNO, FEE) VALUES ('2024-03-01', '12가3456', 5000) returning FIXID",
        "INSERT INTO CARREPAIR (DOCUMENT) VALUES ('엔진오일 교환') returning AUTOINC",
    };
    for (const QString &sql : inserts) {
        auto first = db().execute(sql);
        // RETURNING gives exactly one row holding the new key.
        ASSERT_EQ(first.returned.size(), 1) << sql.toStdString();
        const qlonglong a = valueInteger(first.returned.value(0, 0));
        QString again = sql;
        // Only the CARREPAIR statement contains this text; the other statements run twice
        // unchanged.
        again.replace(QStringLiteral("엔진오일 교환"), QStringLiteral("타이어"));
        const qlonglong b = valueInteger(db().execute(again).returned.value(0, 0));
        EXPECT_GT(a, 0) << sql.toStdString();
        // Keys are handed out one after another in each table: the second insert gets the first
        // key plus one.
        EXPECT_EQ(b, a + 1) << sql.toStdString();
    }
    // Money comes back exact.
    DbRows r = db().query(QStringLiteral("SELECT SUM(OILDANGA) AS S FROM CAROIL"));
    // The two OILDANGA values of 1650.5 sum to 3301; at 10000 ticks per unit that is 33010000
    // ticks, compared exactly.
    EXPECT_EQ(r.money(0, QStringLiteral("S")), Money::fromTicks(2 * 16505000));
}

TEST_F(NewDatabase, VehicleDeleteCascadesAndRenameCarriesOver)
{
    const QString car = QStringLiteral("서울12가3456");
    const QStringList rows = {
        "INSERT INTO CAR (CARNO) VALUES ('%1')",
        "INSERT INTO CAR (CARNO) VALUES ('다른차1')",
        "INSERT INTO CARCHECK (SEQNO, CARNO, STARTDAY, ENDDAY) VALUES (7, '%1', '2024-01-01', '2024-12-31')",
        "INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, DEPOSIKEUM, PAYKEUM) VALUES ('2024-03-01', '2024-03-31', '%1', 0, 1)",
        "INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, DEPOSIKEUM, PAYKEUM) VALUES ('2024-03-01', '2024-03-31', '다른차1', 0, 1)",
        "INSERT INTO CAROIL (CARNO, OILDANGA, OILMONEY, OILLITER, CARMILE) VALUES ('%1', 1, 1, 1, 1)",
        "INSERT INTO CARFIX (CARNO, MILE, FIXMONEY) VALUES ('%1', 1, 1)",
        "INSERT INTO CARFEE (CARNO, FEE) VALUES ('%1', 1)",
        "INSERT INTO BOHEOM (ADDNO, CARNO, GYEYAKDATE) VALUES (1, '%1', '2024-01-01')",
        "INSERT INTO NABBUKEUM (ADDNO, GUBUN, YOUNGSUDATE, CHANGEMONEY, NABBUMONEY, REMAINMONEY) VALUES (1, '납부', '2024-01-02', 0, 1, 0)",
        "INSERT INTO ALARM (ALARMNAME) VALUES ('정기검사')",
        "INSERT INTO CARALARM (CARNO, ALARMNAME, RUNVALUE, ALARMFREE) VALUES ('%1', '정기검사', '2024-12-28', 0)",
    };
    for (const QString &sql : rows) db().execute(sql.arg(car));
    // These are the tables with a CARNO column. NABBUKEUM has no CARNO; its row shares ADDNO 1
    // with the BOHEOM row and is checked on its own below.
    const QStringList linked = {"CARCHECK", "CARRENT", "CAROIL", "CARFIX", "CARFEE", "BOHEOM", "CARALARM"};

    // The rename must carry the new number into each linked row and leave no row under the old
    // one.
    db().execute(QStringLiteral("UPDATE CAR SET CARNO = '서울99가0001' WHERE CARNO = '%1'").arg(car));
    for (const QString &t : linked) {
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CARNO = '서울99가0001'").arg(t)), 1) << t.toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CARNO = '%2'").arg(t, car)), 0) << t.toStdString();
    }

    // Deleting the vehicle must empty its rows in every linked table.
    db().execute(QStringLiteral("DELETE FROM CAR WHERE CARNO = '서울99가0001'"));
    for (const QString &t : linked)
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CARNO = '서울99가0001'").arg(t)), 0) << t.toStdString();
    // The NABBUKEUM row goes too, although it names no vehicle, while the other car's rental
    // stays.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NABBUKEUM")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARRENT WHERE CARNO = '다른차1'")), 1);
    // A row for a vehicle that is not registered is refused.
    EXPECT_THROW(db().execute(QStringLiteral("INSERT INTO CARFEE (CARNO, FEE) VALUES ('없는차', 1)")), DbError);
}

TEST_F(NewDatabase, MaxMileGivesTheHighestReadingPerVehicle)
{
    db().execute(QStringLiteral("INSERT INTO CAR (CARNO) VALUES ('A1')"));
    db().execute(QStringLiteral("INSERT INTO CAR (CARNO) VALUES ('B2')"));
    // Readings come from three places: CARMILE, CAROIL.CARMILE and CARFIX.MILE.
    db().execute(QStringLiteral("INSERT INTO CARMILE (CARNO, MILE) VALUES ('A1', 15000)"));
    db().execute(QStringLiteral("INSERT INTO CAROIL (CARNO, OILDANGA, OILMONEY, OILLITER, CARMILE) VALUES ('A1', 1, 1, 1, 15200)"));
    db().execute(QStringLiteral("INSERT INTO CARFIX (CARNO, MILE, FIXMONEY) VALUES ('B2', 900, 1)"));
    // A1 should get the larger of 15000 and 15200, and B2 its only reading, 900.
    DbRows r = db().query(QStringLiteral("SELECT CARNO, NOWMILE FROM MAXMILE ORDER BY CARNO"));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.integer(0, QStringLiteral("NOWMILE")), 15200);
    EXPECT_EQ(r.integer(1, QStringLiteral("NOWMILE")), 900);
    // The odometer comparison of the alarm scan works on it.
    db().execute(QStringLiteral("INSERT INTO ALARM (ALARMNAME) VALUES ('오일')"));
    // '0015000' has seven characters, fewer than ten, so the length test keeps it while excluding
    // ten-character values such as '2024-12-28'; CAST gives 15000, and 15200 >= 15000 matches one
    // row.
    db().execute(QStringLiteral("INSERT INTO CARALARM (CARNO, ALARMNAME, RUNVALUE, ALARMFREE) VALUES ('A1', '오일', '0015000', 0)"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARALARM A JOIN MAXMILE M ON M.CARNO = A.CARNO "
                                   "WHERE CHAR_LENGTH(A.RUNVALUE) < 10 AND M.NOWMILE >= CAST(A.RUNVALUE AS INTEGER)")),
              1);
}
