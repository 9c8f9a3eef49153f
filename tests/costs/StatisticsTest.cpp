/*
 * Tests the vehicle statistics screen and the cost arithmetic behind it: the quick period choices,
 * the grouped repair, fuel and expense reports with their filters, the per-vehicle cost and profit
 * page, rental utilisation, charts and sheet exports. The Statistics fixture seeds a small March
 * 2024 data set with two vehicles. Each screen test opens a TFmCarFeeCalc on that month through
 * open(), drives it by its checkboxes, edits and output number, then inspects the built report,
 * the recorded prompts and shown outputs, or a sheet read back from disk. The pure functions
 * vehicleCosts, monthlyCosts, utilisation and monthlyUtilisation are checked against hand-worked
 * figures. vehicleCosts is also compared with a slow per-vehicle reference on generated data.
 */
#include "costs/CostChart.h"
#include "costs/CostOutputs.h"
#include "data/NumberFormat.h"
#include "reports/SheetExport.h"
#include "costs/FuelEconomy.h"
#include "costs/Statistics.h"
#include "costs/VehicleCosts.h"
#include "costs/TFmCarFeeCalc.h"
#include "support/ScreenFixture.h"
#include "support/Xlsx.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QImage>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace dovra;

TEST(StatisticsPeriod, QuickChoices)
{
    // As the expected ranges show, choice 0 is the given day, 1 its month, 2 the month before and
    // 3 its year; the dates cover months of 28, 29, 30 and 31 days and the turn of a year.
    const struct { int choice; QDate today; const char *from, *to; } cases[] = {
        {0, QDate(2024, 3, 15), "2024-03-15", "2024-03-15"},
        {1, QDate(2024, 2, 10), "2024-02-01", "2024-02-29"}, // this month, leap February
        {2, QDate(2024, 3, 31), "2024-02-01", "2024-02-29"}, // last month in a leap year
        {2, QDate(2023, 3, 1), "2023-02-01", "2023-02-28"},
        {2, QDate(2025, 1, 20), "2024-12-01", "2024-12-31"}, // January gives last December
        {1, QDate(2024, 4, 5), "2024-04-01", "2024-04-30"},
        {3, QDate(2024, 7, 7), "2024-01-01", "2024-12-31"},
    };
    for (const auto &c : cases) {
        // Both ends come back as ISO text, so they compare directly with the expected strings.
        const auto [from, to] = quickPeriod(c.choice, c.today);
        // On failure the choice and the day are printed, so the broken case can be found in the
        // table.
        EXPECT_EQ(from, QLatin1String(c.from)) << c.choice << " " << c.today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(to, QLatin1String(c.to)) << c.choice << " " << c.today.toString(Qt::ISODate).toStdString();
    }
}

// Screen tests share this fixture; every window is opened on March 2024, and the static helpers
// read a report or set a filter without repeating the lookups.
class Statistics : public test::ScreenFixture {
protected:
    // Seeds two vehicles, three March repairs and one in April, two March refuellings and one
    // March expense; the sums expected below are worked from these rows.
    void SetUp() override
    {
        for (const char *sql : {"INSERT INTO CAR (CARNO, CARNAME, USERNO) VALUES ('가1', '굴삭기', 'KIM')",
                                "INSERT INTO CAR (CARNO, CARNAME, USERNO) VALUES ('나2', '지게차', 'LEE')"})
            db().execute(QString::fromUtf8(sql));
        // The amounts make each grouping give different figures: by day 350,000 and 70,001, by
        // vehicle 170,001 and 250,000; the April row would add 99,999 only if the period were
        // ignored.
        const struct { const char *day, *car, *fix, *shop; int money; const char *user; } repairs[] = {
            {"2024-03-01", "가1", "엔진오일 교환", "한빛정비", 100000, "KIM"},
            {"2024-03-01", "나2", "타이어 교체", "대성정비", 250000, "LEE"},
            {"2024-03-05", "가1", "브레이크 패드", "한빛정비", 70001, "KIM"},
            {"2024-04-01", "가1", "엔진오일 교환", "한빛정비", 99999, "KIM"}, // outside March
        };
        for (const auto &r : repairs)
            db().execute(QStringLiteral("INSERT INTO CARFIX (WORKDAY, IBGODAY, CARNO, MILE, FIX, FIXCOMPANY, FIXMONEY, USERNO) "
                                        "VALUES ('%1', '%1', '%2', 0, '%3', '%4', %5, '%6')")
                             .arg(QString::fromUtf8(r.day), QString::fromUtf8(r.car), QString::fromUtf8(r.fix), QString::fromUtf8(r.shop))
                             .arg(r.money)
                             .arg(QString::fromUtf8(r.user)));
        // The doubled quote stores a station name containing an apostrophe, which the station
        // filter test needs; the 50 and 20 liters give the 70 liter total, and 82,500 + 33,000
        // gives 115,500.
        db().execute(QStringLiteral("INSERT INTO CAROIL (WORKDAY, CARNO, OILDANGA, OILMONEY, OILLITER, OILCOMPANY, CARMILE, USERNO) "
                                    "VALUES ('2024-03-02', '가1', 1650, 82500, 50, 'O''Neil 주유소', 1000, 'KIM')"));
        db().execute(QStringLiteral("INSERT INTO CAROIL (WORKDAY, CARNO, OILDANGA, OILMONEY, OILLITER, OILCOMPANY, CARMILE, USERNO) "
                                    "VALUES ('2024-03-03', '나2', 1650, 33000, 20, 'O''Neil 주유소 2', 1000, 'LEE')"));
        db().execute(QStringLiteral("INSERT INTO CARFEE (WORKDAY, CARNO, FEELIST, FEE, USERNO) VALUES ('2024-03-04', '나2', '주차비', 5000, 'LEE')"));
    }
    // The item picks the output the window starts on; as the tests use them, 0 is repairs by date,
    // 1 repairs by vehicle, 2 fuel, 4 expenses and 6 the combined report. The period always leaves
    // the April repair out.
    std::unique_ptr<TFmCarFeeCalc> open(int item)
    {
        auto w = std::make_unique<TFmCarFeeCalc>(context(), item);
        w->setPeriod(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
        return w;
    }
    // Collects the text of each item with the given role across all pages in page order, so a
    // section spread over pages still yields all its subtotals.
    static QStringList texts(const ReportDocument &doc, ReportItem::Role role)
    {
        QStringList out;
        for (const ReportPage &p : doc.pages)
            for (const ReportItem &i : p.itemsWithRole(role)) out << i.text;
        return out;
    }
    // Ticks the named checkbox and fills the named edit; both must exist on the window, since
    // findChild's result is used without a check.
    static void filter(TFmCarFeeCalc &w, const char *box, const char *edit, const QString &text)
    {
        w.findChild<QCheckBox *>(QLatin1String(box))->setChecked(true);
        w.findChild<QLineEdit *>(QLatin1String(edit))->setText(text);
    }
};

TEST_F(Statistics, GroupsSubtotalsAndTotalsByDateAndByVehicle)
{
    // By date, March 1 gives 100,000 + 250,000 = 350,000 and March 5 gives 70,001; the April
    // repair is left out, so the grand total is 420,001.
    auto byDate = open(0);
    const auto doc = byDate->buildReport();
    ASSERT_TRUE(doc);
    // The subtotal label is padded with spaces and must match exactly; each subtotal yields its
    // label item and then its amount item.
    const QString sub = QStringLiteral("소                   계");
    EXPECT_EQ(texts(*doc, ReportItem::Role::Subtotal), QStringList({sub, QStringLiteral("350,000"), sub, QStringLiteral("70,001")}));
    // Only the first two total items are checked: the label and the repair sum.
    EXPECT_EQ(texts(*doc, ReportItem::Role::Total).mid(0, 2), QStringList({QStringLiteral("계"), QStringLiteral("420,001")}));

    // By vehicle, 가1 has 100,000 + 70,001 = 170,001 and 나2 has 250,000, in that order.
    auto byVehicle = open(1);
    const auto doc2 = byVehicle->buildReport();
    ASSERT_TRUE(doc2);
    EXPECT_EQ(texts(*doc2, ReportItem::Role::Subtotal), QStringList({sub, QStringLiteral("170,001"), sub, QStringLiteral("250,000")}));

    // The combined report: three sections, each with its title.
    auto combined = open(6);
    const auto all = combined->buildReport();
    ASSERT_TRUE(all);
    EXPECT_EQ(texts(*all, ReportItem::Role::Title),
              QStringList({QStringLiteral("차량 정비 현황"), QStringLiteral("차량 연료 사용 현황"), QStringLiteral("기타 경비 사용 현황")}));
    const QStringList totals = texts(*all, ReportItem::Role::Total);
    // The combined totals hold the repair sum, the fuel money 115,500, the liters 70 and the
    // single 5,000 expense; contains() is used because the list also holds labels.
    for (const char *sum : {"420,001", "115,500", "70", "5,000"}) EXPECT_TRUE(totals.contains(QLatin1String(sum))) << sum;
    // A prompt here would mean that building the combined report asked something of the user; the
    // joined texts show what.
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(Statistics, FiltersAndTheUserFilter)
{
    auto w = open(0);
    // On repairs, the first filter keeps contents that contain the text, so only the March 1 oil
    // change of 가1 is left.
    filter(*w, "CheckBox1", "EdCarUser", QStringLiteral("오일")); // repair contents: contained
    EXPECT_EQ(w->buildList(0)->size(), 1);
    // The shop filter compares whole values, so a prefix of the shop name matches nothing; the
    // full name below brings the one row back, with both filters still applying.
    filter(*w, "CheckBox2", "EdCarFixCom", QStringLiteral("한빛")); // repair shop: equal only
    EXPECT_EQ(w->buildList(0)->size(), 0);
    w->findChild<QLineEdit *>(QStringLiteral("EdCarFixCom"))->setText(QStringLiteral("한빛정비"));
    EXPECT_EQ(w->buildList(0)->size(), 1);

    w->setOutput(2);
    // On the fuel output, the first checkbox and edit filter by station name, and the apostrophe
    // must reach the query intact for the one refuelling to be found.
    filter(*w, "CheckBox1", "EdCarUser", QStringLiteral("O'Neil 주유소")); // station: equal, with a quote
    EXPECT_EQ(w->buildList(2)->size(), 1);
    w->setOutput(4);
    // The expense filter also compares whole values, so a prefix of the single expense item finds
    // no row.
    filter(*w, "CheckBox1", "EdCarUser", QStringLiteral("주차"));
    EXPECT_EQ(w->buildList(4)->size(), 0);

    // A ticked filter with an empty box.
    w->setOutput(0);
    // With a ticked filter and nothing to search for, buildList returns no list and prompts for
    // the repair contents instead.
    w->findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->setChecked(true);
    EXPECT_FALSE(w->buildList(0));
    EXPECT_EQ(prompt.texts().value(0), QStringLiteral("수리내용을 입력하세요!\n\n수리내용으로 검색하지 않을려면 체크를 해제시켜 주세요."));

    // A user who sees only their own rows.
    login = test::loginAs(LoginState::gradeC(), QStringLiteral("LEE"));
    auto own = open(0);
    EXPECT_EQ(own->buildList(0)->size(), 1);
}

TEST_F(Statistics, OneVehicleNeedsItsNumberAlsoForTheCombinedOutput)
{
    auto w = open(6);
    // With an empty vehicle number the combined report refuses to build, prompts for the number
    // and shows nothing.
    w->setOneVehicle(QString());
    EXPECT_FALSE(w->buildReport());
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("차량번호를 입력하세요")));
    EXPECT_TRUE(output.shown.isEmpty());
    prompt.shown.clear();
    w->setOneVehicle(QStringLiteral("나2"));
    // With the vehicle number set, one output is shown and nothing is printed.
    ASSERT_TRUE(w->preview(true)); // the combined output always previews
    ASSERT_EQ(output.shown.size(), 1);
    EXPECT_TRUE(output.printed.isEmpty());
    // Nothing in the period for one output: the message.
    auto empty = open(2);
    // January 2023 holds no rows, so the fuel preview fails with the no-data message rather than
    // showing an empty report.
    empty->setPeriod(QStringLiteral("2023-01-01"), QStringLiteral("2023-01-31"));
    EXPECT_FALSE(empty->preview());
    EXPECT_EQ(prompt.texts().last(), QStringLiteral("등록된 자료가 없습니다."));
}

TEST_F(Statistics, ExportReadBackWithSectionsAndSubtotals)
{
    QTemporaryDir dir;
    auto w = open(6);
    prompt.fileAnswers = {dir.filePath(QStringLiteral("통합.xlsx"))};
    // The file dialog is answered with a path in a temporary directory; an empty return means the
    // export stopped, and the prompts tell why.
    const QString path = w->exportSheet();
    ASSERT_FALSE(path.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    const test::XlsxContent x = test::readXlsx(path);
    ASSERT_TRUE(x.ok);
    // All three sections go into one sheet, not one sheet each.
    EXPECT_EQ(x.sheetNames, QStringList(QStringLiteral("차량 통합 현황")));
    QStringList values = x.cells.values();
    for (const char *title : {"차량 정비 현황", "차량 연료 사용 현황", "기타 경비 사용 현황"})
        EXPECT_TRUE(values.contains(QString::fromUtf8(title))) << title;
    // Labels keep the print's spacing, so they are looked up with their exact padding.
    EXPECT_TRUE(values.contains(QStringLiteral("   소     계 ")));
    EXPECT_TRUE(values.contains(QStringLiteral("주유량(ℓ)"))); // titles keep their units
    EXPECT_TRUE(values.contains(QStringLiteral("     계   ")));
    // Amounts are numbers with their format: the repair total 420001.
    bool total = false;
    // Each cell holding the repair total is checked and the last one decides; the amount must be
    // stored as the number 420001 with the thousands format, not as formatted text.
    for (auto it = x.cells.cbegin(); it != x.cells.cend(); ++it)
        if (it.value() == QLatin1String("420001")) total = x.numberFormat.value(it.key()) == QLatin1String("#,##0");
    EXPECT_TRUE(total);
}

// Income spread over a contract's days, costs per vehicle and per month,
// with empty cells where a figure cannot be told (never a division by zero).
TEST(VehicleCosts, IncomeCostsPerKmAndMonths)
{
    const auto won = [](qlonglong w) { return Money::fromWon(w); };
    // A contract of 31 days (03-15 … 04-14) for 3,100,000 meets March for 17 days.
    EXPECT_EQ(incomeInPeriod({QStringLiteral("가1"), QStringLiteral("2024-03-15"), QStringLiteral("2024-04-14"), won(3100000)},
                             QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31")),
              won(1700000));
    // Crossing both ends of the period: only the period's days.
    EXPECT_EQ(incomeInPeriod({QStringLiteral("가1"), QStringLiteral("2024-02-01"), QStringLiteral("2024-05-10"), won(1000000)},
                             QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31")),
              won(310000)); // 1,000,000 × 31 ÷ 100 days
    // A contract lying wholly after the period contributes an empty amount.
    EXPECT_EQ(incomeInPeriod({QStringLiteral("가1"), QStringLiteral("2024-04-01"), QStringLiteral("2024-04-30"), won(9)},
                             QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31")),
              Money());

    using K = CostRecord::Kind;
    // The readings 10000, 10300 and 10500 give 가1 its distance; a reading of 0 counts as none, and
    // the June row lies after the period's May 31 end.
    const QList<CostRecord> records = {
        {QStringLiteral("가1"), QStringLiteral("2024-03-01"), K::Fuel, won(80000), won(50), 10000},
        {QStringLiteral("가1"), QStringLiteral("2024-03-10"), K::Repair, won(120000), Money(), 10300},
        {QStringLiteral("가1"), QStringLiteral("2024-03-20"), K::Fuel, won(64000), won(40), 10500},
        {QStringLiteral("가1"), QStringLiteral("2024-05-02"), K::Expense, won(5000), Money(), 0},
        {QStringLiteral("나2"), QStringLiteral("2024-03-05"), K::Expense, won(7000), Money(), 0}, // no readings at all
        {QStringLiteral("가1"), QStringLiteral("2024-06-01"), K::Fuel, won(1), won(1), 99999}, // outside the period
    };
    const QList<RentalRecord> rentals = {{QStringLiteral("가1"), QStringLiteral("2024-03-15"), QStringLiteral("2024-04-14"), won(3100000)}};
    // 다3 has no records, and because the period runs to May 31 the May expense counts while the
    // June refuelling does not.
    const QList<VehicleCostRow> rows = vehicleCosts({QStringLiteral("가1"), QStringLiteral("나2"), QStringLiteral("다3")}, records, rentals,
                                                    QStringLiteral("2024-03-01"), QStringLiteral("2024-05-31"));
    ASSERT_EQ(rows.size(), 3);
    // Distance is the highest reading minus the lowest, 10500 − 10000 = 500; the liters add both
    // refuellings, 50 + 40 = 90.
    EXPECT_EQ(rows[0].distanceKm, 500);
    EXPECT_EQ(rows[0].liters, won(90));
    ASSERT_TRUE(rows[0].kmPerLiter);
    EXPECT_DOUBLE_EQ(*rows[0].kmPerLiter, 500.0 / 40); // the stretch the second refuelling closes
    // The total is fuel 80,000 + 64,000, repair 120,000 and the May expense 5,000, which makes
    // 269,000; over 500 km that is 538 per km.
    EXPECT_EQ(rows[0].total, won(269000));
    EXPECT_EQ(rows[0].costPerKm, won(538));
    EXPECT_EQ(rows[0].income, won(3100000)); // the whole contract lies inside March–May
    EXPECT_EQ(rows[0].margin, won(3100000 - 269000));
    // 나2 has only an expense with no reading, so distance, cost per km and km per liter stay empty
    // rather than divided by zero; the margin is still 0 − 7,000.
    EXPECT_FALSE(rows[1].distanceKm);
    EXPECT_FALSE(rows[1].costPerKm);
    EXPECT_FALSE(rows[1].kmPerLiter);
    EXPECT_EQ(rows[1].margin, won(-7000));
    EXPECT_EQ(rows[2].total, Money()); // a vehicle with nothing still has its row

    // There is one entry per calendar month of the period, months without records included, so
    // March to May gives three.
    const QList<MonthCosts> months = monthlyCosts(records, QStringLiteral("2024-03-01"), QStringLiteral("2024-05-31"));
    ASSERT_EQ(months.size(), 3);
    EXPECT_EQ(months[0].month, QStringLiteral("2024-03"));
    // March fuel is 80,000 + 64,000 and March other is the 7,000 expense of 나2; the May expense
    // falls in the third month.
    EXPECT_EQ(months[0].fuel, won(144000));
    EXPECT_EQ(months[0].repair, won(120000));
    EXPECT_EQ(months[0].other, won(7000));
    EXPECT_EQ(months[1].fuel + months[1].repair + months[1].other, Money()); // April without rows
    EXPECT_EQ(months[2].other, won(5000));
}

namespace {
// The per-vehicle arithmetic as it first was: every record and contract
// visited for every vehicle. The one-pass version must give the same rows.
QList<VehicleCostRow> costsVehicleByVehicle(const QStringList &carNos, const QList<CostRecord> &records,
                                            const QList<RentalRecord> &rentals, const QString &from, const QString &to)
{
    // Each asked vehicle gets its own row in asked order, even one named twice or one without
    // records, because the loop runs over the name list rather than the records.
    QList<VehicleCostRow> out;
    for (const QString &car : carNos) {
        VehicleCostRow row;
        row.carNo = car;
        // low and high track the smallest and largest positive reading; readings counts them, so
        // the first reading sets both.
        qlonglong low = 0, high = 0;
        int readings = 0;
        QList<Refuelling> refuellings;
        for (const CostRecord &r : records) {
            // Days are ISO text, so string comparison orders them as dates, and both ends of the
            // period are included.
            if (r.carNo != car || r.day < from || r.day > to) continue;
            if (r.kind == CostRecord::Kind::Fuel) {
                row.fuel += r.amount;
                row.liters += r.liters;
                // Refuellings are kept in record order, with their readings, for fuelStretches
                // below.
                refuellings.append({car, r.reading, r.liters});
            } else if (r.kind == CostRecord::Kind::Repair) {
                row.repair += r.amount;
            } else {
                row.other += r.amount;
            }
            // A reading of zero means none was taken and stays out of the distance.
            if (r.reading > 0) {
                low = readings == 0 ? r.reading : std::min(low, r.reading);
                high = readings == 0 ? r.reading : std::max(high, r.reading);
                ++readings;
            }
        }
        row.total = row.fuel + row.repair + row.other;
        // A single reading gives no distance, so distanceKm stays empty rather than zero.
        if (readings >= 2) row.distanceKm = high - low;
        qlonglong km = 0;
        Money stretchLiters;
        const QList<FuelStretch> stretches = fuelStretches(refuellings);
        // Stretch i is paired with the refuelling at the same index, and only refuellings whose
        // stretch has a rate add their liters; in the test above that is 500 km over the second
        // refuelling's 40 liters.
        for (int i = 0; i < stretches.size(); ++i)
            if (stretches[i].kmPerLiter) {
                km += *stretches[i].distanceKm;
                stretchLiters += refuellings[i].liters;
            }
        // A rate needs both sums positive, so a vehicle without a usable stretch keeps kmPerLiter
        // empty.
        if (km > 0 && stretchLiters.toDouble() > 0) row.kmPerLiter = double(km) / stretchLiters.toDouble();
        // Total ticks are divided by whole kilometres and then rounded to whole won, so 269,000
        // won over 500 km gives 538.
        if (row.distanceKm && *row.distanceKm > 0) row.costPerKm = roundedTo(Money::fromTicks(row.total.ticks() / *row.distanceKm), 0);
        // Each contract of this vehicle adds only the share of its days that lies inside the
        // period.
        for (const RentalRecord &rental : rentals)
            if (rental.carNo == car) row.income += incomeInPeriod(rental, from, to);
        row.margin = row.income - row.total;
        out.append(row);
    }
    return out;
}
} // namespace

// A fleet with two years of records and contracts crossing every period's
// ends: the one-pass figures equal the vehicle-by-vehicle ones to the
// ten-thousandth, for several periods, a vehicle named twice and one unknown.
TEST(VehicleCosts, OnePassGivesTheSameFiguresAsVehicleByVehicle)
{
    QStringList cars;
    // Fifteen vehicles get records on 730 days from the start of 2023, so the data spans two years
    // including a leap day.
    for (int c = 0; c < 15; ++c) cars << QStringLiteral("차%1").arg(c);
    QList<CostRecord> records;
    QList<RentalRecord> rentals;
    // A fixed seed makes the generated fleet the same on every run, so a failing case can be
    // reproduced.
    quint32 seed = 12345;
    // This is a linear congruential step; the low eight bits are dropped before taking the value
    // modulo n, which gives 0 to n − 1.
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % quint32(n));
    };
    const QDate start(2023, 1, 1);
    QList<qlonglong> odometer(cars.size(), 10000);
    // Each day gets three records on random vehicles, and each odometer only grows, by 0 to 399 km
    // per record.
    for (int d = 0; d < 730; ++d) {
        const QString day = start.addDays(d).toString(QStringLiteral("yyyy-MM-dd"));
        for (int k = 0; k < 3; ++k) {
            const int c = next(cars.size());
            odometer[c] += next(400);
            const auto kind = CostRecord::Kind(next(3));
            // Amounts carry up to 9,999 extra ticks, which is a fraction of a won, since
            // fromTicks(16505000) below is 1,650.5. Liters are set only for fuel, and one record
            // in five has reading 0. A braced list is evaluated left to right, so the draws from
            // next come in a fixed order.
            records.append({cars[c], day, kind, Money::fromTicks(qint64(next(2000000)) * 1000 + next(10000)),
                            kind == CostRecord::Kind::Fuel ? Money::fromTicks(qint64(next(900000)) * 10) : Money(),
                            next(5) == 0 ? 0 : odometer[c]});
        }
        // A contract starts every ninth day and ends up to 89 days later, often past a period's
        // end; the extra 33 ticks make its amount not a whole number of won.
        if (d % 9 == 0)
            rentals.append({cars[next(cars.size())], day, start.addDays(d + next(90)).toString(QStringLiteral("yyyy-MM-dd")),
                            Money::fromTicks(qint64(next(50000000)) * 100 + 33)});
    }
    // One vehicle is asked for twice and one number has no records at all; both must still give
    // rows equal to the reference.
    const QStringList asked = cars + QStringList{cars[3], QStringLiteral("없는차")};
    // The periods are the whole span, a single day and a stretch across the new year, each cutting
    // contracts and fuel stretches at different points.
    for (const auto &[from, to] : {std::pair{QStringLiteral("2023-01-01"), QStringLiteral("2024-12-31")},
                                   std::pair{QStringLiteral("2023-03-17"), QStringLiteral("2023-03-17")},
                                   std::pair{QStringLiteral("2023-06-15"), QStringLiteral("2024-02-10")}}) {
        const QList<VehicleCostRow> now = vehicleCosts(asked, records, rentals, from, to);
        const QList<VehicleCostRow> before = costsVehicleByVehicle(asked, records, rentals, from, to);
        // The counts must match first, because rows are compared by position.
        ASSERT_EQ(now.size(), before.size());
        for (int i = 0; i < now.size(); ++i) {
            const VehicleCostRow &a = now[i], &b = before[i];
            const std::string where = (a.carNo + QLatin1Char(' ') + from + QLatin1Char('~') + to).toStdString();
            EXPECT_EQ(a.carNo, b.carNo) << where;
            EXPECT_EQ(a.distanceKm, b.distanceKm) << where;
            EXPECT_EQ(a.liters, b.liters) << where;
            // kmPerLiter is compared as an exact double, not within a tolerance.
            EXPECT_EQ(a.kmPerLiter, b.kmPerLiter) << where;
            EXPECT_EQ(a.fuel, b.fuel) << where;
            EXPECT_EQ(a.repair, b.repair) << where;
            EXPECT_EQ(a.other, b.other) << where;
            EXPECT_EQ(a.total, b.total) << where;
            EXPECT_EQ(a.costPerKm, b.costPerKm) << where;
            EXPECT_EQ(a.income, b.income) << where;
            EXPECT_EQ(a.margin, b.margin) << where;
        }
    }
}

TEST(VehicleCosts, UtilisationCountsEachDayOnce)
{
    // A's two contracts overlap on February 4 and 5, and B's leap-day contract lies inside its
    // longer one, so rented days must be counted as a union.
    const QList<RentalRecord> contracts = {
        {QStringLiteral("A"), QStringLiteral("2024-01-25"), QStringLiteral("2024-02-05"), Money::fromWon(1200000)}, // 12 days, 5 in February
        {QStringLiteral("A"), QStringLiteral("2024-02-04"), QStringLiteral("2024-02-10"), Money::fromWon(700000)},  // overlaps 02-04..05
        {QStringLiteral("B"), QStringLiteral("2024-02-29"), QStringLiteral("2024-02-29"), Money::fromWon(50000)},   // a leap day alone
        {QStringLiteral("B"), QStringLiteral("2024-02-20"), QStringLiteral("2024-03-10"), Money::fromWon(2000000)}, // 20 days, 10 in February
    };
    const QList<UtilisationRow> rows =
        utilisation({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, contracts, QStringLiteral("2024-02-01"), QStringLiteral("2024-02-29"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].periodDays, 29);
    EXPECT_EQ(rows[0].rentedDays, 10); // 02-01..02-10, the overlap counted once
    EXPECT_NEAR(rows[0].rate, 100.0 * 10 / 29, 1e-9);
    // A's first contract is 1,200,000 over 12 days, or 100,000 a day; its 5 February days give
    // 500,000, and the second contract adds its 700,000 whole.
    EXPECT_EQ(rows[0].income, Money::fromWon(500000 + 700000));
    // Income per rented day is 1,200,000 over the 10 rented days, which is 120,000.
    EXPECT_EQ(rows[0].incomePerDay, Money::fromWon(120000));
    EXPECT_EQ(rows[1].rentedDays, 10); // 02-20..02-29
    // B's long contract is 100,000 a day, and 10 of its days fall in February for 1,000,000; the
    // leap day adds its 50,000 although that day is already counted.
    EXPECT_EQ(rows[1].income, Money::fromWon(50000 + 1000000));
    EXPECT_EQ(rows[2].rentedDays, 0);
    // A vehicle with no rented day gets an empty income per day rather than a division by zero.
    EXPECT_EQ(rows[2].incomePerDay, Money());
    const UtilisationRow fleet = fleetUtilisation(rows);
    // The fleet line adds rented days, 10 + 10 + 0, over 3 × 29 vehicle days; its income is
    // 500,000 + 700,000 + 1,050,000 = 2,250,000, or 112,500 per rented day.
    EXPECT_EQ(fleet.rentedDays, 20);
    EXPECT_NEAR(fleet.rate, 100.0 * 20 / (3 * 29), 1e-9);
    EXPECT_EQ(fleet.income, Money::fromWon(2250000));
    EXPECT_EQ(fleet.incomePerDay, Money::fromWon(112500));

    // By month over January–March: January 01-25..31 for A (7 days), February as above, March 01-10 for B.
    const QList<MonthUtilisation> months =
        monthlyUtilisation({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, contracts, QStringLiteral("2024-01-01"), QStringLiteral("2024-03-31"));
    ASSERT_EQ(months.size(), 3);
    EXPECT_EQ(months[0].month, QStringLiteral("2024-01"));
    EXPECT_EQ(months[0].rentedDays, 7);
    // vehicleDays is the vehicle count times the month's days, 3 × 31 = 93.
    EXPECT_EQ(months[0].vehicleDays, 93);
    EXPECT_EQ(months[1].rentedDays, 20);
    // For February that is 3 × 29 = 87.
    EXPECT_EQ(months[1].vehicleDays, 87); // a leap February
    EXPECT_EQ(months[2].rentedDays, 10);
    // March holds only B's days 1 to 10, 10 of 93.
    EXPECT_NEAR(months[2].rate, 100.0 * 10 / 93, 1e-9);
}

TEST_F(Statistics, CostPageChartAndExport)
{
    // This March contract of 3,100,000 lies wholly inside the period, so all of it is 가1's income.
    db().execute(QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, DEPOSIKEUM, PAYKEUM) VALUES ('2024-03-01', '2024-03-31', '가1', 0, 3100000)"));
    auto w = open(0);
    ASSERT_TRUE(w->calculateCosts()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    const DbRows &rows = w->costRows();
    // There is one row for each vehicle in the CAR table.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.text(0, QStringLiteral("CARNO")), QStringLiteral("가1"));
    // With the April repair outside March, the total is the two March repairs plus 가1's
    // refuelling, 252,501.
    EXPECT_EQ(rows.money(0, QStringLiteral("TOTAL")), Money::fromWon(100000 + 70001 + 82500));
    EXPECT_EQ(rows.money(0, QStringLiteral("INCOME")), Money::fromWon(3100000));
    // Repairs were stored with mileage 0, so only the refuelling's 1000 is a reading, and one
    // reading gives no distance.
    EXPECT_TRUE(rows.value(0, QStringLiteral("DISTANCE")).isNull()); // one reading only
    ASSERT_TRUE(w->previewCosts());
    ASSERT_EQ(output.shown.size(), 1);
    EXPECT_EQ(output.shown[0].pages[0].itemsWithRole(ReportItem::Role::Title).value(0).text, QStringLiteral("차량별 비용 및 손익 현황"));

    int bars = -1, months = -1;
    // The hook receives the chart that showChart builds. It records the bar sets and months,
    // renders the chart at 800 × 500 into the screenshot folder and previews the chart's report,
    // which becomes the second shown output.
    w->runChart = [&](CostChart &chart) {
        bars = chart.barSets();
        months = chart.months();
        const QImage picture = chart.picture(QSize(800, 500));
        EXPECT_FALSE(picture.isNull());
        picture.save(QStringLiteral(DOVRA_SCREENSHOTS "/cost-chart.png"));
        chart.previewReport();
    };
    // February to April puts three months on the chart.
    w->setPeriod(QStringLiteral("2024-02-01"), QStringLiteral("2024-04-30"));
    ASSERT_TRUE(w->showChart());
    EXPECT_EQ(bars, 3);
    EXPECT_EQ(months, 3);
    ASSERT_EQ(output.shown.size(), 2);
    bool picture = false;
    // The chart report must carry the rendered picture as an item on its first page.
    for (const ReportItem &i : output.shown[1].pages[0].items) picture = picture || i.kind == ReportItem::Kind::Picture;
    EXPECT_TRUE(picture);

    QTemporaryDir dir;
    prompt.fileAnswers = {dir.filePath(QStringLiteral("손익.xlsx"))};
    const QString path = w->exportCosts();
    ASSERT_FALSE(path.isEmpty());
    const test::XlsxContent x = test::readXlsx(path);
    EXPECT_TRUE(x.cells.values().contains(QStringLiteral("차량별 비용 및 손익 현황")));
    // Income goes to the sheet as a plain number, and the headers keep their units.
    EXPECT_TRUE(x.cells.values().contains(QStringLiteral("3100000")));
    for (const char *title : {"주행거리(km)", "주유량(ℓ)", "연비(km/ℓ)"}) EXPECT_TRUE(x.cells.values().contains(QString::fromUtf8(title))) << title;
}

// The utilisation page: each vehicle's rented days (overlaps once), rate,
// income and income per day, highest rate first, the fleet's line last;
// a user who sees only their own rows gets only their vehicles; print and sheet.
TEST_F(Statistics, UtilisationPageSortsAndTotals)
{
    // 나2's two contracts overlap on March 5 to 10, and 가1's one-day contract falls on the period's
    // last day.
    for (const char *sql : {"INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, DEPOSIKEUM, PAYKEUM) VALUES ('2024-02-20', '2024-03-10', '나2', 0, 2000000)",
                            "INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, DEPOSIKEUM, PAYKEUM) VALUES ('2024-03-05', '2024-03-12', '나2', 0, 800000)",
                            "INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, DEPOSIKEUM, PAYKEUM) VALUES ('2024-03-31', '2024-03-31', '가1', 0, 90000)"})
        db().execute(QString::fromUtf8(sql));
    auto w = open(0);
    ASSERT_TRUE(w->calculateUtilisation());
    const DbRows &rows = w->utilisationRows();
    ASSERT_EQ(rows.size(), 3);
    // 나2 is rented March 1 to 12 with the overlap counted once, 12 of 31 days or 38.7 percent at
    // one decimal, so it sorts first.
    EXPECT_EQ(rows.text(0, QStringLiteral("CARNO")), QStringLiteral("나2")); // 12 days of 31 first
    EXPECT_EQ(rows.integer(0, QStringLiteral("RENTED")), 12);
    EXPECT_EQ(rows.money(0, QStringLiteral("RATE")), *Money::parse(QStringLiteral("38.7")));
    EXPECT_EQ(rows.money(0, QStringLiteral("INCOME")), Money::fromWon(1000000 + 800000)); // 10 of 20 days, then all 8
    // The 1,800,000 income over 12 rented days is 150,000 a day.
    EXPECT_EQ(rows.money(0, QStringLiteral("PERDAY")), Money::fromWon(150000));
    EXPECT_EQ(rows.text(1, QStringLiteral("CARNO")), QStringLiteral("가1"));
    EXPECT_EQ(rows.integer(1, QStringLiteral("RENTED")), 1);
    // The fleet line comes last whatever its rate; 12 + 1 = 13 rented days of 2 × 31 = 62 vehicle
    // days is 21.0 percent, with income 1,800,000 + 90,000.
    EXPECT_EQ(rows.text(2, QStringLiteral("CARNO")), QStringLiteral("전체"));
    EXPECT_EQ(rows.integer(2, QStringLiteral("RENTED")), 13);
    EXPECT_EQ(rows.integer(2, QStringLiteral("DAYS")), 62);
    EXPECT_EQ(rows.money(2, QStringLiteral("RATE")), *Money::parse(QStringLiteral("21.0")));
    EXPECT_EQ(rows.money(2, QStringLiteral("INCOME")), Money::fromWon(1890000));

    ASSERT_TRUE(w->previewUtilisation());
    ASSERT_EQ(output.shown.size(), 1);
    QStringList printed;
    for (const ReportItem &i : output.shown[0].pages[0].items) printed << i.text;
    // The printed rate and fleet income use the same one-decimal and thousands formats as the
    // table.
    EXPECT_TRUE(printed.contains(QStringLiteral("38.7"))) << printed.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("1,890,000")));
    QTemporaryDir dir;
    prompt.fileAnswers = {dir.filePath(QStringLiteral("use.xlsx"))};
    const QString path = w->exportUtilisation();
    ASSERT_FALSE(path.isEmpty());
    // The fleet line, last in the table, lands in cell A6 of the sheet.
    EXPECT_EQ(test::readXlsx(path).cells.value(QStringLiteral("A6")), QStringLiteral("전체"));

    int bars = -1, chartMonths = -1;
    w->runChart = [&](CostChart &chart) {
        bars = chart.barSets();
        chartMonths = chart.months();
        chart.picture(QSize(800, 500)).save(QStringLiteral(DOVRA_SCREENSHOTS "/utilisation-chart.png"));
    };
    // March alone gives one bar set over one month.
    ASSERT_TRUE(w->showUtilisationChart());
    EXPECT_EQ(bars, 1);
    EXPECT_EQ(chartMonths, 1);

    // A contract saved elsewhere: the shown table stays as calculated with the
    // notice over it; F5 calculates it again.
    w->findChild<QTabWidget *>(QStringLiteral("StatisticsPages"))->setCurrentIndex(2);
    // A new two-day contract for 가1 is saved without the window taking part.
    db().execute(QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, DEPOSIKEUM, PAYKEUM) VALUES ('2024-03-20', '2024-03-21', '가1', 0, 0)"));
    // When told that CARRENT changed, the window keeps its rows and shows the notice rather than
    // recalculating.
    w->tablesChanged({QStringLiteral("CAROIL"), QStringLiteral("CARRENT")});
    EXPECT_TRUE(w->noticeShown());
    // 가1 still shows 1 rented day until F5.
    EXPECT_EQ(w->utilisationRows().integer(1, QStringLiteral("RENTED")), 1);
    QTest::keyClick(w.get(), Qt::Key_F5);
    EXPECT_FALSE(w->noticeShown());
    // After F5, 가1 has 1 + 2 = 3 rented days and stays second, since 3 of 31 is below 12 of 31.
    EXPECT_EQ(w->utilisationRows().integer(1, QStringLiteral("RENTED")), 3);

    login = test::loginAs(LoginState::gradeC(), QStringLiteral("KIM"));
    auto own = open(0);
    ASSERT_TRUE(own->calculateUtilisation());
    // The grade C login sees only its own vehicle, with a fleet line over it.
    ASSERT_EQ(own->utilisationRows().size(), 2); // 가1 and its fleet line
    EXPECT_EQ(own->utilisationRows().text(0, QStringLiteral("CARNO")), QStringLiteral("가1"));
}

// A cost sheet's number columns take the print's formats: a unit price of
// 1,650.5 shows "1,650.5" on paper and in the sheet alike.
TEST(CostSheets, NumberColumnsShowWhatThePrintShows)
{
    // For each cost kind, each number column of the sheet must carry a format that some column of
    // the matching print also uses, so paper and sheet agree.
    for (CostKind kind : {CostKind::Fuel, CostKind::Repairs, CostKind::Expenses}) {
        // Empty rows are enough, since only the columns are checked.
        const SheetSection s = costSheet(kind, DbRows(), QStringLiteral("WORKDAY"));
        const BandReportForm printed = kind == CostKind::Fuel ? TFmPrCarOil_Tot(CostPrintScope()) : kind == CostKind::Repairs
                                                                                                        ? TFmPrCarFix_Tot(CostPrintScope())
                                                                                                        : TFmPrCarFee_Tot(CostPrintScope());
        int numbers = 0;
        for (const SheetColumn &c : s.columns) {
            if (!c.number) continue;
            ++numbers;
            bool found = false;
            // An empty format never counts as a match.
            for (const ReportColumn &p : printed.columns) found = found || (!p.format.isEmpty() && p.format == c.format);
            EXPECT_TRUE(found) << c.title.toStdString() << " " << c.format.toStdString();
        }
        // Each kind must have at least one number column, or the loop would prove nothing.
        EXPECT_GT(numbers, 0);
    }
    const SheetSection fuel = costSheet(CostKind::Fuel, DbRows(), QStringLiteral("WORKDAY"));
    EXPECT_EQ(fuel.columns.value(4).title, QStringLiteral("연료 단가"));
    // 16505000 ticks is 1,650.5, and the unit price column's format gives one decimal both as the
    // sheet's cell format and as printed text.
    EXPECT_EQ(sheetCellFormat(fuel.columns.value(4).format, Money::fromTicks(16505000)), QStringLiteral("#,##0.0"));
    EXPECT_EQ(formatNumber(Money::fromTicks(16505000), fuel.columns.value(4).format), QStringLiteral("1,650.5"));
}
