#include "costs/CodeListPanel.h"
#include "costs/CostPickers.h"
#include "services/VehicleLookup.h"
#include "costs/CostOutputs.h"
#include "costs/FuelEconomy.h"
#include "costs/TFmCarOil.h"
#include "costs/TFmOil.h"
#include "support/ScreenFixture.h"
#include "ui/DataGrid.h"
#include "ui/Inputs.h"
#include "ui/RowsModel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace dovra;

namespace {
Money won(qlonglong w) { return Money::fromWon(w); }
Money tenths(qlonglong t) { return Money::fromTicks(t * 1000); }
} // namespace

// The stretch a refuelling closes: a figure only where it can be told honestly.
TEST(FuelEconomy, StretchesOfOneVehicleAndOfSeveral)
{
    const struct { std::optional<qlonglong> previous; qlonglong reading; Money liters; std::optional<qlonglong> km; QString economy; } cases[] = {
        {15000, 15500, won(50), 500, QStringLiteral("10.0")},  // normal
        {std::nullopt, 15500, won(50), {}, QString()},          // first refuelling with a reading
        {15000, 0, won(50), {}, QString()},                     // no reading on this one
        {15000, 14900, won(50), {}, QString()},                 // lower than before: a typo, no figure
        {15000, 15600, Money(), 600, QString()},                // no litres: distance, no economy
        {15000, 15000, won(40), 0, QString()},                  // same reading: no stretch to divide
        {15000, 15333, tenths(301), 333, QStringLiteral("11.1")},
    };
    for (const auto &c : cases) {
        const FuelStretch s = fuelStretch(c.previous, c.reading, c.liters);
        EXPECT_EQ(s.distanceKm, c.km) << c.reading;
        EXPECT_EQ(economyText(s.kmPerLiter), c.economy) << c.reading;
    }
    // Two vehicles interleaved; a low reading does not become the base of the next stretch.
    const QList<FuelStretch> seq = fuelStretches({{QStringLiteral("가1"), 1000, won(10)},
                                                  {QStringLiteral("나2"), 5000, won(20)},
                                                  {QStringLiteral("가1"), 1200, won(20)},
                                                  {QStringLiteral("가1"), 900, won(10)},
                                                  {QStringLiteral("나2"), 0, won(20)},
                                                  {QStringLiteral("가1"), 1500, won(30)},
                                                  {QStringLiteral("나2"), 5400, won(40)}});
    QStringList got;
    for (const FuelStretch &s : seq) got << (s.distanceKm ? QString::number(*s.distanceKm) : QStringLiteral("-")) + QLatin1Char('/') + economyText(s.kmPerLiter);
    EXPECT_EQ(got, QStringList({"-/", "-/", "200/10.0", "-/", "-/", "300/10.0", "400/10.0"}));
}

TEST(FuelEconomy, LitresAndAmountAsTheBoxesHoldThem)
{
    EXPECT_EQ(litersFor(won(100000), tenths(16505)), tenths(606));   // 60.587… → 60.6
    EXPECT_EQ(amountFor(tenths(606), tenths(16505)), won(100020));   // 100,020.3 → 100,020
    EXPECT_EQ(litersFor(won(50000), Money()), Money());              // unit price 0
    EXPECT_EQ(amountFor(won(30), Money()), Money());
    EXPECT_EQ(amountFor(tenths(5), won(1999)), won(1000));           // 999.5 rounds up
}

class Fuel : public test::ScreenFixture {
protected:
    void SetUp() override
    {
        for (const char *sql : {"INSERT INTO CAR (CARNO, CARNAME, USERNO) VALUES ('서울1가1', '굴삭기', 'KIM')",
                                "INSERT INTO CAR (CARNO, CARNAME, USERNO) VALUES ('경기2나2', '지게차', 'LEE')",
                                "INSERT INTO CAR (CARNO, CARNAME, USERNO, CARSAYONG) VALUES ('부산3다3', '덤프', 'KIM', '미사용')",
                                "INSERT INTO OIL (OIL, DANGA) VALUES ('경유', 1650.5)",
                                "INSERT INTO CAROILCOM (DOCUMENT) VALUES ('O''Neil 주유소')"})
            db().execute(QString::fromUtf8(sql));
    }
    // A refuelling as the database holds it.
    void refuel(const QString &day, const QString &car, int money, int literTenths, int mile, const QString &user = QStringLiteral("KIM"))
    {
        db().execute(QStringLiteral("INSERT INTO CAROIL (WORKDAY, CARNO, CARNAME, CAROIL, OILDANGA, OILMONEY, OILLITER, OILCOMPANY, CARMILE, USERNO) "
                                    "VALUES ('%1', '%2', '차', '경유', 1650, %3, %4, '', %5, '%6')")
                         .arg(day, car)
                         .arg(money)
                         .arg(literTenths / 10.0)
                         .arg(mile)
                         .arg(user));
    }
    static QLineEdit *edit(QWidget *w, const char *name) { return w->findChild<QLineEdit *>(QLatin1String(name)); }
    static MoneyEdit *money(QWidget *w, const char *name) { return w->findChild<MoneyEdit *>(QLatin1String(name)); }
    static RowsModel *list(QWidget *w) { return w->findChild<DataGrid *>(QStringLiteral("GridCarOil"))->rowsModel(); }
    std::unique_ptr<TFmCarOil> open(const QString &day)
    {
        auto w = std::make_unique<TFmCarOil>(context());
        w->findChild<DateEdit *>(QStringLiteral("DeWorkDay"))->setDateText(day);
        w->search();
        return w;
    }
    void fill(TFmCarOil &w, const QString &car, int amount, int mile, const QString &station = QString())
    {
        edit(&w, "EdCarNo")->setText(car);
        money(&w, "CeOilDanGa")->setValue(Money::fromTicks(16500000));
        money(&w, "CeOilMoney")->setValue(Money::fromWon(amount));
        money(&w, "CeOilLiter")->setValue(litersFor(Money::fromWon(amount), Money::fromTicks(16500000)));
        edit(&w, "EdCarOilCom")->setText(station);
        money(&w, "CeMile")->setValue(Money::fromWon(mile));
    }
};

TEST_F(Fuel, DayLogAddModifyDeleteAndTheEconomyColumns)
{
    refuel(QStringLiteral("2024-03-01"), QStringLiteral("서울1가1"), 80000, 485, 10000);
    auto w = open(QStringLiteral("2024-03-05"));
    EXPECT_EQ(w->rowCount(), 0);
    EXPECT_EQ(w->loadedId(), 0);

    // Add with a station not in the list and a quote in it.
    fill(*w, QStringLiteral("서울1가1"), 99000, 10600, QStringLiteral("O'Brien 셀프"));
    w->save(false);
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT OILCOMPANY FROM CAROIL WHERE WORKDAY = '2024-03-05'")), QStringLiteral("O'Brien 셀프"));
    EXPECT_EQ(text(QStringLiteral("SELECT OILLITER FROM CAROIL WHERE WORKDAY = '2024-03-05'")), QStringLiteral("60"));
    EXPECT_EQ(text(QStringLiteral("SELECT USERNO FROM CAROIL WHERE WORKDAY = '2024-03-05'")), QStringLiteral("DOVRA"));
    ASSERT_EQ(w->rowCount(), 1);
    EXPECT_GT(w->loadedId(), 0);
    // 600 km since the reading of 03-01, on 60 litres.
    EXPECT_EQ(list(w.get())->text(0, QStringLiteral("DISTANCE")), QStringLiteral("600"));
    EXPECT_EQ(list(w.get())->text(0, QStringLiteral("ECONOMY")), QStringLiteral("10.0"));

    // An unregistered vehicle: the message, nothing written.
    w->clearEntry();
    fill(*w, QStringLiteral("없는차"), 1000, 0);
    w->save(false);
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("등록이 안된 차량번호를 입력 하셨거나 기타 다른 이유로 저장할 수 없습니다.\n"
                                                         "만약 등록이 안된 차량인 경우 먼저 차량 등록 메뉴에서 차량을 등록하세요.")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CAROIL WHERE CARNO = '없는차'")), 0);

    // A second row; load the first, move the cursor to the second: modify refused.
    prompt.shown.clear();
    fill(*w, QStringLiteral("경기2나2"), 33000, 0);
    w->save(false);
    ASSERT_EQ(w->rowCount(), 2);
    auto *grid = w->findChild<DataGrid *>(QStringLiteral("GridCarOil"));
    const int seoul = list(w.get())->find(QStringLiteral("CARNO"), QStringLiteral("서울1가1"));
    w->loadRow(seoul);
    grid->setCurrentRowIndex(1 - seoul);
    money(w.get(), "CeMile")->setValue(Money::fromWon(1));
    w->save(true);
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("수정할 자료를 하단의 목록에서 더블클릭하여 선택한후에 수정을 해주세요.")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CAROIL WHERE CARMILE = 1")), 0);

    // Modify to another day: stored there, the list switches to that day with the message.
    prompt.shown.clear();
    w->loadRow(seoul);
    w->findChild<DateEdit *>(QStringLiteral("DeWorkDay"))->setDateText(QStringLiteral("2024-03-06"));
    w->save(true);
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("연료보충일자 변경시에는 저장과 동시에 변경된 일자의 자료를 불러옵니다.")));
    EXPECT_EQ(w->listDate(), QStringLiteral("2024-03-06"));
    EXPECT_EQ(w->rowCount(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CAROIL WHERE WORKDAY = '2024-03-06' AND CARNO = '서울1가1'")), 1);

    // Delete takes the current row, whatever is loaded.
    prompt.shown.clear();
    w->findChild<DateEdit *>(QStringLiteral("DeWorkDay"))->setDateText(QStringLiteral("2024-03-05"));
    w->search();
    prompt.answers = {true};
    w->deleteRow();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CAROIL WHERE WORKDAY = '2024-03-05'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CAROIL")), 2);
}

// A day with many refuellings: each gets the distance since its vehicle's
// previous reading (earlier days, then earlier rows of the same day; an
// empty reading skipped), and the list is read in a fixed number of
// statements whatever its length.
TEST_F(Fuel, DayListDistancesInAFixedNumberOfStatements)
{
    refuel(QStringLiteral("2024-03-01"), QStringLiteral("서울1가1"), 80000, 500, 10000);
    refuel(QStringLiteral("2024-03-02"), QStringLiteral("서울1가1"), 80000, 500, 0); // no reading
    refuel(QStringLiteral("2024-03-02"), QStringLiteral("경기2나2"), 80000, 500, 5000);
    const QDate day(2024, 3, 5);
    auto readDay = [&](int rounds) {
        for (int i = 0; i < rounds; ++i) {
            refuel(QStringLiteral("2024-03-05"), QStringLiteral("서울1가1"), 10000, 100, 10100 + i * 100);
            refuel(QStringLiteral("2024-03-05"), QStringLiteral("경기2나2"), 10000, 100, 0);
        }
        QStringList statements;
        db().statementObserver = [&](const QString &sql) { statements << sql; };
        auto w = open(day.toString(QStringLiteral("yyyy-MM-dd")));
        db().statementObserver = nullptr;
        return std::pair{std::move(w), statements.size()};
    };
    auto [few, fewStatements] = readDay(2);
    ASSERT_EQ(few->rowCount(), 4);
    QStringList distances;
    for (int r = 0; r < few->rowCount(); ++r) distances << list(few.get())->text(r, QStringLiteral("DISTANCE"));
    // 경기2나2's rows have no reading; 서울1가1: 100 km since 03-01, then 100 since the first row of the day.
    distances.sort();
    EXPECT_EQ(distances, QStringList({QString(), QString(), QStringLiteral("100"), QStringLiteral("100")}));
    auto [many, manyStatements] = readDay(40);
    EXPECT_EQ(many->rowCount(), 84);
    EXPECT_EQ(manyStatements, fewStatements);
}

TEST_F(Fuel, TypingComputesLitresOrAmountAndAPriceOfZeroGivesZero)
{
    auto w = open(QStringLiteral("2024-03-05"));
    auto *price = money(w.get(), "CeOilDanGa");
    auto *amount = money(w.get(), "CeOilMoney");
    auto *liters = money(w.get(), "CeOilLiter");
    QTest::keyClicks(amount, QStringLiteral("50000"));
    EXPECT_EQ(liters->value(), Money()); // unit price 0
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("1600"));
    EXPECT_EQ(liters->text(), QStringLiteral("31.3"));
    liters->selectAll();
    QTest::keyClicks(liters, QStringLiteral("40"));
    EXPECT_EQ(amount->text(), QStringLiteral("64,000"));
    // A negative amount is refused before anything is written.
    edit(w.get(), "EdCarNo")->setText(QStringLiteral("서울1가1"));
    amount->setText(QStringLiteral("-5"));
    w->save(false);
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("단가, 금액, 주유량과 마일리지는 0보다 작을 수 없습니다.")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CAROIL")), 0);
}

// A new row's fuel comes from the fuel kinds, never from the row loaded last.
TEST_F(Fuel, FuelNameComesFromTheKindsNotFromTheLastLoadedRow)
{
    refuel(QStringLiteral("2024-03-05"), QStringLiteral("서울1가1"), 80000, 485, 0);
    auto w = open(QStringLiteral("2024-03-05"));
    EXPECT_EQ(edit(w.get(), "EdCarOil")->text(), QStringLiteral("경유")); // the loaded row's
    w->clearEntry();
    auto *vehicles = w->findChild<VehicleLookup *>();
    edit(w.get(), "EdCarNo")->setText(QStringLiteral("경기"));
    ASSERT_TRUE(vehicles->open(edit(w.get(), "EdCarNo"), true, true));
    vehicles->chooseCurrent();
    EXPECT_EQ(edit(w.get(), "EdCarNo")->text(), QStringLiteral("경기2나2"));
    EXPECT_EQ(edit(w.get(), "EdCarName")->text(), QStringLiteral("지게차"));
    EXPECT_TRUE(edit(w.get(), "EdCarOil")->text().isEmpty());
    money(w.get(), "CeOilMoney")->setValue(Money::fromWon(1000));
    w->save(false);
    EXPECT_EQ(text(QStringLiteral("SELECT CAROIL FROM CAROIL WHERE CARNO = '경기2나2'")), QString());

    // Picking "경유" fills the name and, while the price is 0, its unit price.
    w->clearEntry();
    edit(w.get(), "EdCarOil")->setText(QStringLiteral("경"));
    auto *kinds = w->findChild<NamePicker *>(QStringLiteral("GridOilKind"));
    ASSERT_TRUE(kinds->open(edit(w.get(), "EdCarOil")));
    kinds->chooseCurrent();
    EXPECT_EQ(edit(w.get(), "EdCarOil")->text(), QStringLiteral("경유"));
    EXPECT_EQ(money(w.get(), "CeOilDanGa")->text(), QStringLiteral("1,650.5"));
    // A name not among the kinds stays as typed.
    edit(w.get(), "EdCarOil")->setText(QStringLiteral("등유"));
    EXPECT_FALSE(kinds->open(edit(w.get(), "EdCarOil")));
    EXPECT_EQ(edit(w.get(), "EdCarOil")->text(), QStringLiteral("등유"));
}

// A past refuelling is checked against the readings up to its own day,
// itself left out; a new one against those up to the entry's day.
TEST_F(Fuel, ReadingHintLooksOnlyAtEarlierReadings)
{
    refuel(QStringLiteral("2026-11-10"), QStringLiteral("서울1가1"), 1000, 10, 14000);
    refuel(QStringLiteral("2026-11-18"), QStringLiteral("서울1가1"), 1000, 10, 14850);
    refuel(QStringLiteral("2026-11-25"), QStringLiteral("서울1가1"), 1000, 10, 15900);
    db().execute(QStringLiteral("INSERT INTO CARFIX (FIXID, WORKDAY, CARNO, MILE, FIXMONEY) VALUES (1, '2026-11-12', '서울1가1', 14200, 0)"));
    auto w = open(QStringLiteral("2026-11-18"));
    ASSERT_EQ(w->rowCount(), 1);
    w->loadRow(0);
    EXPECT_EQ(w->lastReading(), 14200);
    EXPECT_TRUE(money(w.get(), "CeMile")->toolTip().isEmpty());
    // A new refuelling that day: the loaded one counts now.
    w->clearEntry();
    edit(w.get(), "EdCarNo")->setText(QStringLiteral("서울1가1"));
    ASSERT_TRUE(w->findChild<VehicleLookup *>()->open(edit(w.get(), "EdCarNo"), true, true));
    w->findChild<VehicleLookup *>()->chooseCurrent();
    EXPECT_EQ(w->lastReading(), 14850);
    QTest::keyClicks(money(w.get(), "CeMile"), QStringLiteral("14800"));
    EXPECT_EQ(money(w.get(), "CeMile")->toolTip(), QStringLiteral("최근 마일리지보다 작습니다."));
}

// Each pick of a fuel kind brings its price, unless a price was typed after
// the last pick; the litres follow the price.
TEST_F(Fuel, EachFuelKindPickBringsItsPrice)
{
    db().execute(QStringLiteral("INSERT INTO OIL (OIL, DANGA) VALUES ('LPG', 1000)"));
    auto w = open(QStringLiteral("2024-03-05"));
    auto *kinds = w->findChild<NamePicker *>(QStringLiteral("GridOilKind"));
    auto pick = [&](const QString &typed) {
        edit(w.get(), "EdCarOil")->setText(typed);
        ASSERT_TRUE(kinds->open(edit(w.get(), "EdCarOil")));
        kinds->chooseCurrent();
    };
    pick(QStringLiteral("LP"));
    EXPECT_EQ(money(w.get(), "CeOilDanGa")->text(), QStringLiteral("1,000"));
    QTest::keyClicks(money(w.get(), "CeOilMoney"), QStringLiteral("50000"));
    EXPECT_EQ(money(w.get(), "CeOilLiter")->text(), QStringLiteral("50"));
    pick(QStringLiteral("경"));
    EXPECT_EQ(money(w.get(), "CeOilDanGa")->text(), QStringLiteral("1,650.5"));
    EXPECT_EQ(money(w.get(), "CeOilLiter")->text(), QStringLiteral("30.3"));
    // A typed price stays through the next pick.
    money(w.get(), "CeOilDanGa")->selectAll();
    QTest::keyClicks(money(w.get(), "CeOilDanGa"), QStringLiteral("1600"));
    pick(QStringLiteral("LP"));
    EXPECT_EQ(money(w.get(), "CeOilDanGa")->value(), Money::fromWon(1600));
}

TEST_F(Fuel, UsersSeeTheirOwnRowsAndVehicles)
{
    refuel(QStringLiteral("2024-03-05"), QStringLiteral("서울1가1"), 1000, 10, 0, QStringLiteral("KIM"));
    refuel(QStringLiteral("2024-03-05"), QStringLiteral("경기2나2"), 2000, 20, 0, QStringLiteral("LEE"));
    login = test::loginAs(LoginState::gradeC(), QStringLiteral("KIM"));
    auto w = open(QStringLiteral("2024-03-05"));
    EXPECT_EQ(w->rowCount(), 1);
    auto *vehicles = w->findChild<VehicleLookup *>();
    edit(w.get(), "EdCarNo")->clear();
    ASSERT_TRUE(vehicles->open(edit(w.get(), "EdCarNo"), true, false));
    EXPECT_EQ(vehicles->rows().size(), 2); // KIM's two vehicles, one out of use
    ASSERT_TRUE(vehicles->open(edit(w.get(), "EdCarNo"), true, true));
    EXPECT_EQ(vehicles->rows().size(), 1);

    login = test::loginAs(LoginState::gradeB());
    auto b = open(QStringLiteral("2024-03-05"));
    EXPECT_EQ(b->rowCount(), 2);
    for (const char *name : {"btnASave", "BtnESave", "BtnClear", "BtnDel"})
        EXPECT_FALSE(b->findChild<QPushButton *>(QLatin1String(name))->isEnabled()) << name;
}

TEST_F(Fuel, VendorListsRefuseDuplicatesAndModifyOnlyTheLoadedRow)
{
    TFmOil w(context());
    CodeListPanel *stations = w.stations();
    EXPECT_EQ(stations->model()->rowCount(), 1);
    // Blank name: the panel's message.
    stations->input(0)->setText(QStringLiteral("   "));
    stations->save(false);
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("주유소명을 입력하세요.")));
    // A duplicate: the panel's message, nothing stored.
    prompt.shown.clear();
    stations->input(0)->setText(QStringLiteral("O'Neil 주유소"));
    stations->input(1)->setText(QStringLiteral("02-000-0000"));
    stations->save(false);
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("중복된 주유소명을 입력하였거나 저장중 오류가 발생하였습니다.")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CAROILCOM")), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT TEL FROM CAROILCOM")), QString());

    // Two stations; load one, move the cursor to the other: modify refused, nothing changes.
    prompt.shown.clear();
    stations->clearInputs();
    stations->input(0)->setText(QStringLiteral("가나 주유소"));
    stations->save(false);
    ASSERT_EQ(stations->model()->rowCount(), 2);
    const int oneil = stations->model()->find(QStringLiteral("DOCUMENT"), QStringLiteral("O'Neil 주유소"));
    stations->select(oneil);
    EXPECT_EQ(stations->input(0)->text(), QStringLiteral("O'Neil 주유소"));
    stations->grid()->setCurrentRowIndex(1 - oneil);
    stations->input(1)->setText(QStringLiteral("031-1"));
    stations->save(true);
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("수정할 자료를 하단의 목록에서 더블클릭하여 선택한후에 수정을 해주세요.")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CAROILCOM WHERE TEL = '031-1'")), 0);
    // Back on the loaded row: written to that row.
    prompt.shown.clear();
    stations->grid()->setCurrentRowIndex(oneil);
    stations->save(true);
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(text(QStringLiteral("SELECT TEL FROM CAROILCOM WHERE DOCUMENT = 'O''Neil 주유소'")), QStringLiteral("031-1"));

    // Fuel kinds: modify on an empty list adds; the price keeps one decimal.
    db().execute(QStringLiteral("DELETE FROM OIL"));
    w.fuels()->reload();
    w.fuels()->input(0)->setText(QStringLiteral("휘발유"));
    w.fuels()->moneyInput()->setText(QStringLiteral("1,799.46"));
    w.fuels()->save(true);
    EXPECT_EQ(text(QStringLiteral("SELECT DANGA FROM OIL WHERE OIL = '휘발유'")), QStringLiteral("1799.5"));

    // Delete after a question.
    prompt.answers = {true};
    stations->grid()->setCurrentRowIndex(stations->model()->find(QStringLiteral("DOCUMENT"), QStringLiteral("가나 주유소")));
    stations->deleteCurrent();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CAROILCOM")), 1);

    // Grade B cannot write.
    login = test::loginAs(LoginState::gradeB());
    TFmOil readOnly(context());
    for (const char *name : {"btnASave_Oil", "BtnESave_Oil", "BtnDel_Oil", "btnASave_Fix", "btnASave", "BtnDel"})
        EXPECT_FALSE(readOnly.findChild<QPushButton *>(QLatin1String(name))->isEnabled()) << name;
    EXPECT_TRUE(readOnly.findChild<QPushButton *>(QStringLiteral("BtnClear_Oil"))->isEnabled());
}

// The fuel list grouped by day: subtotals per day and the total, exact.
TEST(FuelPrints, GroupsSumsAndTheSectionVariant)
{
    DbRows rows;
    rows.columns = {QStringLiteral("WORKDAY"), QStringLiteral("CARNO"), QStringLiteral("OILMONEY"), QStringLiteral("OILLITER"),
                    QStringLiteral("OILDANGA"), QStringLiteral("CARMILE")};
    const struct { const char *day, *car; qlonglong money, literTenths; } data[] = {
        {"2024-03-01", "가1", 50000, 303}, {"2024-03-01", "나2", 33333, 201}, {"2024-03-02", "가1", 70001, 424}};
    for (const auto &d : data)
        rows.appendRow({QString::fromUtf8(d.day), QString::fromUtf8(d.car), QVariant::fromValue(Money::fromWon(d.money)),
                          QVariant::fromValue(Money::fromTicks(d.literTenths * 1000)), QVariant::fromValue(Money::fromWon(1650)), 0});
    const CostPrintScope scope{QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), QStringLiteral("차량 : 전체"),
                               QStringLiteral("WORKDAY"), QStringLiteral("도브라 렌탈")};
    const ReportDocument doc = buildBandReport(TFmPrCarOil(scope), DbRowsSource(rows));
    ASSERT_EQ(doc.pages.size(), 1);
    QStringList subtotals, totals;
    for (const ReportItem &i : doc.pages[0].itemsWithRole(ReportItem::Role::Subtotal)) subtotals << i.text;
    for (const ReportItem &i : doc.pages[0].itemsWithRole(ReportItem::Role::Total)) totals << i.text;
    EXPECT_EQ(subtotals, QStringList({QStringLiteral("소                   계"), QStringLiteral("83,333"), QStringLiteral("50.4"),
                                      QStringLiteral("소                   계"), QStringLiteral("70,001"), QStringLiteral("42.4")}));
    EXPECT_EQ(totals.mid(0, 3), QStringList({QStringLiteral("계"), QStringLiteral("153,334"), QStringLiteral("92.8")}));
    EXPECT_EQ(doc.pages[0].itemsWithRole(ReportItem::Role::Title).value(0).text, QStringLiteral("차량 유류 사용 현황"));
    bool company = false;
    for (const ReportItem &i : doc.pages[0].items) company = company || i.text == QStringLiteral("도브라 렌탈");
    EXPECT_TRUE(company);

    // The section of the combined report: its own titles, no company.
    const BandReportForm section = TFmPrCarOil_Tot(scope);
    EXPECT_EQ(section.title, QStringLiteral("차량 연료 사용 현황"));
    EXPECT_TRUE(section.titleOnce);
    EXPECT_TRUE(section.summaryCompany.isEmpty());
    EXPECT_EQ(section.columns[3].title, QStringLiteral("연 료 명"));
    EXPECT_EQ(section.columns[4].title, QStringLiteral("연료 단가"));
}

// A save on another PC into the shown day: the list reads again with the
// same refuelling loaded, unless the user is typing — then only the notice,
// and F5 (a search) reads again.
TEST_F(Fuel, SavesElsewhereReadAgainOrShowTheNotice)
{
    refuel(QStringLiteral("2024-03-05"), QStringLiteral("서울1가1"), 80000, 485, 10000);
    auto w = open(QStringLiteral("2024-03-05"));
    ASSERT_EQ(w->rowCount(), 1);
    w->loadRow(0);
    const qlonglong loaded = w->loadedId();
    refuel(QStringLiteral("2024-03-05"), QStringLiteral("경기2나2"), 50000, 300, 5000);
    w->tablesChanged({QStringLiteral("CAROIL")});
    EXPECT_EQ(w->rowCount(), 2);
    EXPECT_EQ(w->loadedId(), loaded);
    EXPECT_FALSE(w->noticeShown());
    w->tablesChanged({QStringLiteral("CARFIX")}); // another log's table: nothing to do
    EXPECT_FALSE(w->noticeShown());

    QTest::keyClicks(edit(w.get(), "EdCarOilCom"), QStringLiteral("station"));
    refuel(QStringLiteral("2024-03-05"), QStringLiteral("경기2나2"), 50000, 300, 5100);
    w->tablesChanged({QStringLiteral("CAROIL")});
    EXPECT_TRUE(w->noticeShown());
    EXPECT_EQ(w->rowCount(), 2);
    EXPECT_EQ(edit(w.get(), "EdCarOilCom")->text(), QStringLiteral("station"));
    w->refreshSearch(); // F5
    EXPECT_FALSE(w->noticeShown());
    EXPECT_EQ(w->rowCount(), 3);
}
