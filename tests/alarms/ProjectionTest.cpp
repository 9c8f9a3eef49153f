/*
 * Checks the odometer projection. projectedOdometerDate estimates, from dated readings, the day a
 * mileage trigger was or will be reached, and odometerTrigger reads that trigger from an alarm's
 * way and run value. A fixture test then seeds work, fuel and repair records. It checks that
 * scanDueAlarms and scanProjectedAlarms carry the projected day, and that TFmAlarmShow shows it.
 */
#include "alarms/AlarmScan.h"
#include "alarms/OdometerProjection.h"
#include "alarms/TFmAlarmShow.h"
#include "support/ScreenFixture.h"

#include <QAbstractItemView>

using namespace dovra;

TEST(OdometerProjection, ReadingSeries)
{
    // Worked cases: 4000 to 10000 over 60 days is 100 km a day, so 1000 km more takes 10 days,
    // from 2024-06-30 to 2024-07-10. 1000 to 1300 over 10 days is 30 a day, so 1 km needs a third
    // of a day, rounded up to 2024-07-01. Between readings of 1000 and 2000 ten days apart, 1500
    // falls halfway, on 2024-06-15. Readings of 0 are dropped. A reading 90 days old still counts;
    // one 120 days old does not.
    const QDate today(2024, 6, 30);
    struct Reading { int daysAgo; double km; };
    const struct Case {
        const char *what;
        QList<Reading> readings;
        qint64 trigger;
        const char *expected; // "" for no projection
    } cases[] = {
        {"steady 100 km a day, 1,000 km to go", {{60, 4000}, {30, 7000}, {0, 10000}}, 11000, "2024-07-10"},
        {"not every day read, pace from first to last", {{90, 1000}, {0, 10000}}, 10050, "2024-07-01"},
        {"an empty refuelling (0 km) is no reading", {{80, 0}, {60, 4000}, {30, 7000}, {0, 10000}}, 11000, "2024-07-10"},
        {"an empty repair between two readings is no meter going down", {{60, 4000}, {45, 0}, {30, 7000}, {0, 10000}}, 11000, "2024-07-10"},
        {"a part day rounds up", {{10, 1000}, {0, 1300}}, 1301, "2024-07-01"},
        {"reached between two readings", {{20, 1000}, {10, 2000}, {0, 3000}}, 1500, "2024-06-15"},
        {"reached exactly on a reading", {{20, 1000}, {10, 2000}}, 2000, "2024-06-20"},
        {"no use: no distance", {{50, 5000}, {10, 5000}, {0, 5000}}, 6000, ""},
        {"one reading", {{5, 5000}}, 6000, ""},
        {"readings of one day only", {{0, 5000}, {0, 5100}}, 6000, ""},
        {"readings going down", {{30, 9000}, {20, 2000}, {0, 3000}}, 10000, ""},
        {"readings older than 90 days do not count", {{120, 1000}, {0, 5000}}, 6000, ""},
        {"trigger passed before the window's first reading", {{30, 5000}, {0, 8000}}, 4000, ""},
        {"further than ten years", {{90, 1000}, {0, 1001}}, 999999, ""},
        {"no readings", {}, 1000, ""},
    };
    for (const Case &c : cases) {
        QList<OdometerReading> readings;
        // Each reading is dated daysAgo days before today. An invalid result means no projection
        // and is compared as an empty string.
        for (const Reading &r : c.readings) readings.append({today.addDays(-r.daysAgo), r.km});
        const QDate day = projectedOdometerDate(readings, c.trigger, today);
        EXPECT_EQ(day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString(), QLatin1String(c.expected)) << c.what;
    }
}

TEST(OdometerProjection, TriggerOfOdometerRowsOnly)
{
    // Only the 운행 and 마일 ways give a trigger, parsed as a number from the run value. The trailing
    // space in '마일 ' is accepted, while a date way or a non-numeric value gives -1.
    EXPECT_EQ(odometerTrigger(QStringLiteral("운행"), QStringLiteral("0015000")), 15000);
    EXPECT_EQ(odometerTrigger(QStringLiteral("마일 "), QStringLiteral("30000")), 30000);
    EXPECT_EQ(odometerTrigger(QStringLiteral("일자"), QStringLiteral("2024-01-01")), -1);
    EXPECT_EQ(odometerTrigger(QStringLiteral("운행"), QStringLiteral("abc")), -1);
}

class Projections : public test::ScreenFixture {};

// The readings come from the work records, the fuel log and the repair log;
// due rows show the day the trigger was passed, and the alarm window shows it
// in its last column.
TEST_F(Projections, DueAndComingOdometerAlarmsCarTheirDay)
{
    const QDate today(2024, 6, 30);
    // 가1 reads 1000, 2000 and 3000 on June 10, 20 and 30, from CARMILE, CAROIL and CARFIX, which
    // is 100 km a day. 나2 reads 100 on June 1 and 3000 on June 30, 2900 km in 29 days, also 100 a
    // day.
    for (const char *sql : {
             "INSERT INTO CAR (CARNO, USERNO) VALUES ('가1', 'KIM')",
             "INSERT INTO CAR (CARNO, USERNO) VALUES ('나2', 'LEE')",
             "INSERT INTO CARMILE (CARNO, WORKDAY, MILE) VALUES ('가1', '2024-06-10', 1000)",
             "INSERT INTO CAROIL (OILID, WORKDAY, CARNO, OILDANGA, OILMONEY, OILLITER, CARMILE) VALUES (1, '2024-06-20', '가1', 0, 0, 0, 2000)",
             "INSERT INTO CARFIX (FIXID, WORKDAY, CARNO, MILE, FIXMONEY) VALUES (1, '2024-06-30', '가1', 3000, 0)",
             // A refuelling and a repair with the mileage left empty: no readings.
             "INSERT INTO CAROIL (OILID, WORKDAY, CARNO, OILDANGA, OILMONEY, OILLITER, CARMILE) VALUES (2, '2024-06-25', '가1', 0, 0, 0, 0)",
             "INSERT INTO CARFIX (FIXID, WORKDAY, CARNO, MILE, FIXMONEY) VALUES (2, '2024-06-05', '나2', 0, 0)",
             "INSERT INTO CARMILE (CARNO, WORKDAY, MILE) VALUES ('나2', '2024-06-01', 100)",
             "INSERT INTO CARMILE (CARNO, WORKDAY, MILE) VALUES ('나2', '2024-06-30', 3000)",
             "INSERT INTO CARALARM VALUES ('가1', '오일', '운행', '당일', '0', '0', '1500', '0001500', 0, 'KIM')",
             "INSERT INTO CARALARM VALUES ('가1', '타이어', '마일', '당일', ' ', '0', '4000', '0004000', 0, 'KIM')",
             "INSERT INTO CARALARM VALUES ('가1', '먼훗날', '마일', '당일', ' ', '0', '90000', '0090000', 0, 'KIM')",
             "INSERT INTO CARALARM VALUES ('나2', '타이어', '마일', '당일', ' ', '0', '3500', '0003500', 0, 'LEE')",
         })
        db().execute(QString::fromUtf8(sql));

    // Only 가1's 오일 at 1500 has already been passed. Interpolating between 1000 on June 10 and 2000
    // on June 20 gives 2024-06-15. 나2's 3500 is still above its 3000 reading.
    const QList<AlarmRow> due = scanDueAlarms(*dm, login, today);
    ASSERT_EQ(due.size(), 1);
    EXPECT_EQ(due[0].Projected, QStringLiteral("2024-06-15"));
    TFmAlarmShow window(*dm, prompt, login, due, today);
    const QAbstractItemModel *model = window.findChild<QAbstractItemView *>(QStringLiteral("GridAlarm"))->model();
    // The window's last column, headed 예상일, shows that day for the due row.
    EXPECT_EQ(model->headerData(model->columnCount() - 1, Qt::Horizontal).toString(), QStringLiteral("예상일"));
    EXPECT_EQ(model->index(0, model->columnCount() - 1).data().toString(), QStringLiteral("2024-06-15"));

    // 100 km a day: 4,000 in ten days; 90,000 is far beyond the month; 나2 at 100 a day reaches 3,500 in 5 days.
    auto coming = [&](const LoginState &who) {
        QStringList out;
        for (const AlarmRow &r : scanProjectedAlarms(*dm, who, today, 30)) out << r.CarNo + QLatin1Char('/') + r.AlarmName + QLatin1Char('/') + r.Projected;
        return out;
    };
    // scanProjectedAlarms lists alarms not yet due whose projected day falls within the 30 days
    // given. 90000 km lies far beyond that and is left out. Here 나2's earlier day comes first.
    EXPECT_EQ(coming(login), QStringList({QStringLiteral("나2/타이어/2024-07-05"), QStringLiteral("가1/타이어/2024-07-10")}));
    // A grade C KIM login keeps only 가1's row.
    EXPECT_EQ(coming(test::loginAs(LoginState::gradeC(), QStringLiteral("KIM"))), QStringList(QStringLiteral("가1/타이어/2024-07-10")));
}
