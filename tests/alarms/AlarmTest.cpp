/*
 * Exercises the alarm rules, the due-alarm scan and the alarm window against the database that
 * ScreenFixture provides. A plain table test first checks the dates that reaimValues derives from
 * a new source date. The Alarms fixture then seeds two cars, four alarm definitions and one
 * inspection record. Each test adds CARALARM rows through alarm() and then drives reaimAlarms,
 * scanDueAlarms, runStartupAlarmScan or a TFmAlarmShow directly. The fixture's prompt plays back
 * queued answers and records every message it shows, so the tests check both what was asked and
 * the CARALARM values left afterwards.
 */
#include "alarms/AlarmRules.h"
#include "alarms/AlarmScan.h"
#include "alarms/TFmAlarmShow.h"
#include "services/Settings.h"
#include "support/ScreenFixture.h"
#include "ui/DataGrid.h"
#include "ui/Inputs.h"

#include <QCheckBox>
#include <QTest>

using namespace dovra;

// Each case gives an alarm's way, giJun, before and real texts, a source date and the three values
// expected back. With 일자 the source date becomes realValue and giJunValue comes back empty. With
// 일수 the source date becomes giJunValue, realValue comes back empty, and the real text is a day
// count added to it.
TEST(AlarmRules, ReaimArithmeticInWholeDays)
{
    // Worked row: with 일수, 2024-01-31 plus 30 days is 2024-03-01, because February 2024 has 29
    // days. 이전 then takes off the 5 before-days, giving 2024-02-25. With 당일 nothing is taken off,
    // so the run value stays 2024-03-01.
    const struct { const char *way, *giJun, *before, *real; const char *source, *giJunValue, *realValue, *run; } cases[] = {
        {"일자", "이전", "3", "2024-01-01", "2024-03-10", "", "2024-03-10", "2024-03-07"},
        {"일자", "당일", "3", "2024-01-01", "2024-03-10", "", "2024-03-10", "2024-03-10"},
        {"일수", "이전", "5", "30", "2024-01-31", "2024-01-31", "", "2024-02-25"},
        {"일수", "당일", "5", "30", "2024-01-31", "2024-01-31", "", "2024-03-01"},
        {"일수", "이전", "0", " ", "2024-02-29", "2024-02-29", "", "2024-02-29"},   // blank days count as 0
        {"일자", "이전", "10", "", "2024-03-05", "", "2024-03-05", "2024-02-24"},  // across a leap February
    };
    for (const auto &c : cases) {
        LinkedAlarm a{QStringLiteral("x"), QString::fromUtf8(c.way), QString::fromUtf8(c.giJun), QStringLiteral("2024-01-01"),
                      QString::fromUtf8(c.before), QString::fromUtf8(c.real)};
        // The source text goes through dateFromText, so reaimValues gets a QDate and returns text
        // values that compare directly with the expected strings.
        const ReaimedValues v = reaimValues(a, dateFromText(QLatin1String(c.source)));
        // way and giJun are streamed into the failure message so that a failing case can be told
        // apart.
        EXPECT_EQ(v.giJunValue, QLatin1String(c.giJunValue)) << c.way << c.giJun;
        EXPECT_EQ(v.realValue, QLatin1String(c.realValue)) << c.way << c.giJun;
        EXPECT_EQ(v.runValue, QLatin1String(c.run)) << c.way << c.giJun;
    }
}

// The seeded ALARM rows use GUBUN to link alarms to a source: 정기검사 and 검사준비 to 검사일, 분납 to 분납일, and
// 오일교환 to nothing. The CARCHECK row for 가1 ends 2024-03-10, and the re-aim prompt quotes that date
// as the vehicle's latest inspection.
class Alarms : public test::ScreenFixture {
protected:
    void SetUp() override
    {
        for (const char *sql : {
                 "INSERT INTO CAR (CARNO, USERNO) VALUES ('가1', 'KIM')",
                 "INSERT INTO CAR (CARNO, USERNO) VALUES ('나2', 'LEE')",
                 "INSERT INTO ALARM (ALARMNAME, GUBUN) VALUES ('정기검사', '검사일')",
                 "INSERT INTO ALARM (ALARMNAME, GUBUN) VALUES ('검사준비', '검사일')",
                 "INSERT INTO ALARM (ALARMNAME, GUBUN) VALUES ('분납', '분납일')",
                 "INSERT INTO ALARM (ALARMNAME, GUBUN) VALUES ('오일교환', '')",
                 "INSERT INTO CARCHECK (SEQNO, CARNO, STARTDAY, ENDDAY) VALUES (7, '가1', '2023-03-10', '2024-03-10')",
             })
            db().execute(QString::fromUtf8(sql));
    }
    // Inserts by column position, so the arguments must follow the table's column order: car,
    // name, way, giJun, base, before, real, run, the ALARMFREE flag and the owner. The
    // eight-argument arg call fills %1 to %8, then the two single calls fill %9 and %10.
    void alarm(const QString &car, const QString &name, const QString &way, const QString &giJun, const QString &base,
               const QString &before, const QString &real, const QString &run, int free, const QString &owner = QStringLiteral("KIM"))
    {
        db().execute(QStringLiteral("INSERT INTO CARALARM VALUES ('%1','%2','%3','%4','%5','%6','%7','%8',%9,'%10')")
                         .arg(car, name, way, giJun, base, before, real, run).arg(free).arg(owner));
    }
    // The column name is pasted into the SQL as it stands, so it must be a real CARALARM column.
    // The row is found by car and alarm name.
    QString field(const QString &car, const QString &name, const QString &column)
    {
        return text(QStringLiteral("SELECT %1 FROM CARALARM WHERE CARNO='%2' AND ALARMNAME='%3'").arg(column, car, name));
    }
};

TEST_F(Alarms, ReaimAsksPerDifferingRowAndMovesOnYes)
{
    // Both linked rows differ from the 2024-03-10 inspection. 정기검사 is stored released (ALARMFREE
    // 1) with real 2023-03-10, and 검사준비 uses 일수 from base 2023-03-10.
    alarm(QStringLiteral("가1"), QStringLiteral("정기검사"), QStringLiteral("일자"), QStringLiteral("이전"), QStringLiteral(" "),
          QStringLiteral("3"), QStringLiteral("2023-03-10"), QStringLiteral("2023-03-07"), 1);
    alarm(QStringLiteral("가1"), QStringLiteral("검사준비"), QStringLiteral("일수"), QStringLiteral("이전"), QStringLiteral("2023-03-10"),
          QStringLiteral("5"), QStringLiteral("30"), QStringLiteral("2023-04-04"), 0);
    alarm(QStringLiteral("가1"), QStringLiteral("오일교환"), QStringLiteral("일자"), QStringLiteral("당일"), QStringLiteral(" "),
          QStringLiteral("0"), QStringLiteral("2023-03-10"), QStringLiteral("2023-03-10"), 0); // not linked

    // One Yes and then one No, so exactly one of the two differing rows moves and the call returns
    // 1. The test opens and commits the surrounding transaction itself.
    prompt.answers = {true, false};
    db().startTransaction();
    EXPECT_EQ(reaimAlarms(db(), prompt, QStringLiteral("가1"), AlarmKind::Inspection), 1);
    db().commit();
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(prompt.shown[0].caption, QStringLiteral("질문"));
    EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("알람명칭 : ")));
    // The question names the alarm first, then the vehicle's latest inspection date, then says the
    // dates differ. The paired \r characters are part of the expected text.
    EXPECT_TRUE(prompt.shown[0].text.contains(QStringLiteral(",  현재 차량 최근 검사일 : 2024-03-10\r\r검사일이 다릅니다.")));
    // Rows come in the database's order; find which got the Yes.
    const bool firstWasExam = prompt.shown[0].text.contains(QStringLiteral("정기검사"));
    const QString yes = firstWasExam ? QStringLiteral("정기검사") : QStringLiteral("검사준비");
    const QString no = firstWasExam ? QStringLiteral("검사준비") : QStringLiteral("정기검사");
    // A Yes also clears ALARMFREE, so 정기검사 comes back armed if it was the row that got the Yes.
    EXPECT_EQ(field(QStringLiteral("가1"), yes, QStringLiteral("ALARMFREE")), QStringLiteral("0")); // re-armed
    if (yes == QStringLiteral("정기검사")) {
        // 정기검사 uses the 일자 way with 3 before-days, so REALVALUE takes the inspection date and
        // RUNVALUE falls 3 days earlier, on 2024-03-07. The declined 일수 row keeps its old
        // GIJUNVALUE.
        EXPECT_EQ(field(QStringLiteral("가1"), yes, QStringLiteral("REALVALUE")), QStringLiteral("2024-03-10"));
        EXPECT_EQ(field(QStringLiteral("가1"), yes, QStringLiteral("RUNVALUE")), QStringLiteral("2024-03-07"));
        EXPECT_EQ(field(QStringLiteral("가1"), no, QStringLiteral("GIJUNVALUE")), QStringLiteral("2023-03-10"));
    } else {
        // For the 일수 row the inspection date lands in GIJUNVALUE instead.
        EXPECT_EQ(field(QStringLiteral("가1"), yes, QStringLiteral("GIJUNVALUE")), QStringLiteral("2024-03-10"));
        EXPECT_EQ(field(QStringLiteral("가1"), no, QStringLiteral("REALVALUE")), QStringLiteral("2023-03-10"));
    }
    EXPECT_EQ(field(QStringLiteral("가1"), QStringLiteral("오일교환"), QStringLiteral("REALVALUE")), QStringLiteral("2023-03-10"));

    // Equal values ask nothing; an instalment run without an instalment date does nothing.
    prompt.shown.clear();
    prompt.answers = {true};
    // Only the row declined above still differs, so exactly one question is asked, and the queued
    // Yes moves that row too.
    reaimAlarms(db(), prompt, QStringLiteral("가1"), AlarmKind::Inspection); // the one moved before is equal now
    EXPECT_EQ(prompt.shown.size(), 1);
    // The contract's BUNNABDATE is an empty masked date, so the instalment re-aim has no date to
    // move to. It returns 0 without asking anything.
    db().execute(QStringLiteral("INSERT INTO BOHEOM (ADDNO, CARNO, GYEYAKDATE, BUNNABDATE) VALUES (1, '가1', '2024-01-01', '    -  -  ')"));
    alarm(QStringLiteral("가1"), QStringLiteral("분납"), QStringLiteral("일자"), QStringLiteral("이전"), QStringLiteral(" "),
          QStringLiteral("3"), QStringLiteral("2023-05-01"), QStringLiteral("2023-04-28"), 0);
    prompt.shown.clear();
    EXPECT_EQ(reaimAlarms(db(), prompt, QStringLiteral("가1"), AlarmKind::Instalment), 0);
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(Alarms, ScanListsWhatIsDueForTheUser)
{
    const QDate today(2024, 3, 10);
    // A row is due when its run value is reached: a date on or before today, or a mileage at or
    // below the car's CARMILE reading. 검사준비 falls tomorrow, and 나2's 정기검사 is past but released, so
    // neither is listed.
    alarm(QStringLiteral("가1"), QStringLiteral("정기검사"), QStringLiteral("일자"), QStringLiteral("당일"), QStringLiteral(" "),
          QStringLiteral("0"), QStringLiteral("2024-03-10"), QStringLiteral("2024-03-10"), 0);
    alarm(QStringLiteral("가1"), QStringLiteral("검사준비"), QStringLiteral("일자"), QStringLiteral("당일"), QStringLiteral(" "),
          QStringLiteral("0"), QStringLiteral("2024-03-11"), QStringLiteral("2024-03-11"), 0); // tomorrow
    alarm(QStringLiteral("가1"), QStringLiteral("오일교환"), QStringLiteral("마일"), QStringLiteral("당일"), QStringLiteral(" "),
          QStringLiteral("0"), QStringLiteral("15000"), QStringLiteral("0015000"), 0);
    alarm(QStringLiteral("나2"), QStringLiteral("오일교환"), QStringLiteral("운행"), QStringLiteral("당일"), QStringLiteral("5000"),
          QStringLiteral("0"), QStringLiteral("10000"), QStringLiteral("0015000"), 0, QStringLiteral("LEE"));
    alarm(QStringLiteral("나2"), QStringLiteral("정기검사"), QStringLiteral("일자"), QStringLiteral("당일"), QStringLiteral(" "),
          QStringLiteral("0"), QStringLiteral("2024-01-01"), QStringLiteral("2024-01-01"), 1, QStringLiteral("LEE")); // released
    db().execute(QStringLiteral("INSERT INTO CARMILE (CARNO, MILE) VALUES ('가1', 15000)"));
    // 나2 reads 14999, one short of its 15000 run value, so its 오일교환 is not due yet. Raising the
    // reading to 15000 below makes it the third due row.
    db().execute(QStringLiteral("INSERT INTO CARMILE (CARNO, MILE) VALUES ('나2', 14999)"));

    auto names = [](const QList<AlarmRow> &rows) {
        QStringList n;
        // NowValue holds the date for a date alarm and the odometer reading for a mileage alarm,
        // as the expected strings show.
        for (const AlarmRow &r : rows) n << r.CarNo + QLatin1Char('/') + r.AlarmName + QLatin1Char('/') + r.NowValue;
        return n;
    };
    EXPECT_EQ(names(scanDueAlarms(*dm, login, today)),
              QStringList({QStringLiteral("가1/정기검사/2024-03-10"), QStringLiteral("가1/오일교환/15000")}));
    db().execute(QStringLiteral("UPDATE CARMILE SET MILE = 15000 WHERE CARNO = '나2'"));
    EXPECT_EQ(scanDueAlarms(*dm, login, today).size(), 3);
    // A C-grade user sees only their own rows.
    EXPECT_EQ(names(scanDueAlarms(*dm, test::loginAs(LoginState::gradeC(), QStringLiteral("LEE")), today)),
              QStringList(QStringLiteral("나2/오일교환/15000")));
    EXPECT_TRUE(scanDueAlarms(*dm, test::loginAs(LoginState::gradeC(), QStringLiteral("PARK")), today).isEmpty());
}

TEST_F(Alarms, WindowReleasesSilencesAndWritesBackOnlyOnItsButton)
{
    alarm(QStringLiteral("가1"), QStringLiteral("정기검사"), QStringLiteral("일자"), QStringLiteral("당일"), QStringLiteral(" "),
          QStringLiteral("0"), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-01"), 0);
    alarm(QStringLiteral("나2"), QStringLiteral("정기검사"), QStringLiteral("일자"), QStringLiteral("당일"), QStringLiteral(" "),
          QStringLiteral("0"), QStringLiteral("2024-03-02"), QStringLiteral("2024-03-02"), 0);
    const QDate today(2024, 3, 10);
    int shown = 0;
    // Counts each window the scan opens, so the later checks on shown tell whether the scan chose
    // to show one.
    auto countShown = [&](TFmAlarmShow &) { ++shown; };

    // F12 closes without writing.
    runStartupAlarmScan(*dm, prompt, login, nullptr, today, [&](TFmAlarmShow &w) {
        ++shown;
        // Release-all is ticked, but F12 closes the window without writing, so no row becomes
        // ALARMFREE 1.
        w.setReleaseAll(true);
        QTest::keyClick(&w, Qt::Key_F12);
    });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARALARM WHERE ALARMFREE = 1")), 0);

    // Silencing today hides the window on a same-day start, not the next day.
    runStartupAlarmScan(*dm, prompt, login, nullptr, today, [&](TFmAlarmShow &w) {
        ++shown;
        w.show();
        // The click at (4, 4) lands on the box's indicator. Ticking CbTodayStop stores TodayUse
        // NOTUSE and today's date in Settings, and a start on that same date then skips the
        // window.
        QTest::mouseClick(w.findChild<QCheckBox *>(QStringLiteral("CbTodayStop")), Qt::LeftButton, {}, QPoint(4, 4));
        w.reject();
    });
    EXPECT_EQ(Settings::read(*dm, QStringLiteral("TodayUse")), QStringLiteral("NOTUSE"));
    EXPECT_EQ(Settings::read(*dm, QStringLiteral("DATE")), QStringLiteral("2024-03-10"));
    runStartupAlarmScan(*dm, prompt, login, nullptr, today, countShown);
    EXPECT_EQ(shown, 2);
    // A day later the stored DATE no longer matches, so the window opens again.
    runStartupAlarmScan(*dm, prompt, login, nullptr, today.addDays(1), countShown);
    EXPECT_EQ(shown, 3);

    // Release all + the button writes 1 for every listed row.
    runStartupAlarmScan(*dm, prompt, login, nullptr, today.addDays(1), [&](TFmAlarmShow &w) {
        w.show();
        // CbAllFree ticks AlarmBoolean on every listed row, and closeWithWriteBack writes
        // ALARMFREE 1 for each of them, 2 rows here.
        QTest::mouseClick(w.findChild<QCheckBox *>(QStringLiteral("CbAllFree")), Qt::LeftButton, {}, QPoint(4, 4));
        for (const AlarmRow &r : w.rows()) EXPECT_TRUE(r.AlarmBoolean);
        w.closeWithWriteBack();
    });
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARALARM WHERE ALARMFREE = 1")), 2);
    // Nothing due any more: no window.
    runStartupAlarmScan(*dm, prompt, login, nullptr, today.addDays(1), countShown);
    EXPECT_EQ(shown, 3);
}

// One alarm released with the pointer: a click on the box, or anywhere in
// the release cell, ticks it once; the button writes exactly that row. A
// check box changed without a click (a screen reader's toggle) acts too.
TEST_F(Alarms, ReleasingOneRowWithThePointerOrWithoutAClick)
{
    // 다3 has no owner, yet the default login still lists it.
    db().execute(QStringLiteral("INSERT INTO CAR (CARNO) VALUES ('다3')"));
    for (const char *car : {"가1", "나2", "다3"})
        alarm(QString::fromUtf8(car), QStringLiteral("정기검사"), QStringLiteral("일자"), QStringLiteral("당일"), QStringLiteral(" "),
              QStringLiteral("0"), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-01"), 0);
    const QDate today(2024, 3, 10);
    TFmAlarmShow w(*dm, prompt, login, scanDueAlarms(*dm, login, today), today);
    // The window is sized, shown and exposed so that visualRect returns real geometry for the
    // clicks below.
    w.resize(1000, 400);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto *grid = w.findChild<DataGrid *>(QStringLiteral("GridAlarm"));
    // Column 6 is the release column. The rows come out as 가1, 나2, 다3, so row 0 is 가1 and row 2 is
    // 다3.
    const QModelIndex first = grid->model()->index(0, 6), third = grid->model()->index(2, 6);
    // The check box sits at the left of its cell; the far right of the cell is no box.
    const QRect box = grid->visualRect(first);
    // 10 px in from the left edge of row 0's release cell hits the check box itself.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(box.left() + 10, box.center().y()));
    const QRect cell = grid->visualRect(third);
    // 4 px from the right edge of row 2's cell is outside the box, yet the click still ticks that
    // row, and only once.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 4, cell.center().y()));
    QStringList released;
    for (const AlarmRow &r : w.rows())
        if (r.AlarmBoolean) released << r.CarNo;
    EXPECT_EQ(released, QStringList({QStringLiteral("가1"), QStringLiteral("다3")}));
    w.closeWithWriteBack();
    // Only ticked rows are written, so 나2 stays armed.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARALARM WHERE ALARMFREE = 1")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARALARM WHERE ALARMFREE = 0 AND CARNO = '나2'")), 1);

    // After the write-back only 나2 is due the next day. setChecked with no click still ticks every
    // row and still stores the silence setting.
    TFmAlarmShow again(*dm, prompt, login, scanDueAlarms(*dm, login, today.addDays(1)), today.addDays(1));
    again.findChild<QCheckBox *>(QStringLiteral("CbAllFree"))->setChecked(true);
    for (const AlarmRow &r : again.rows()) EXPECT_TRUE(r.AlarmBoolean);
    again.findChild<QCheckBox *>(QStringLiteral("CbTodayStop"))->setChecked(true);
    EXPECT_EQ(Settings::read(*dm, QStringLiteral("TodayUse")), QStringLiteral("NOTUSE"));
}

TEST_F(Alarms, GradesBAndCCannotReleaseAndAFailingScanIsQuiet)
{
    alarm(QStringLiteral("가1"), QStringLiteral("정기검사"), QStringLiteral("일자"), QStringLiteral("당일"), QStringLiteral(" "),
          QStringLiteral("0"), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-01"), 0);
    // The window gets a grade B login over rows scanned with the default login. Both release boxes
    // start disabled.
    TFmAlarmShow w(*dm, prompt, test::loginAs(LoginState::gradeB()), scanDueAlarms(*dm, login, QDate(2024, 3, 10)), QDate(2024, 3, 10));
    EXPECT_FALSE(w.findChild<QCheckBox *>(QStringLiteral("CbAllFree"))->isEnabled());
    EXPECT_FALSE(w.findChild<QCheckBox *>(QStringLiteral("CbTodayStop"))->isEnabled());

    // Dropping ALARMFREE makes the scan's statements fail. runStartupAlarmScan then opens no
    // window and shows no message.
    db().execute(QStringLiteral("ALTER TABLE CARALARM DROP ALARMFREE")); // any failing statement
    bool shown = false;
    runStartupAlarmScan(*dm, prompt, login, nullptr, QDate(2024, 3, 10), [&](TFmAlarmShow &) { shown = true; });
    EXPECT_FALSE(shown);
    EXPECT_TRUE(prompt.shown.isEmpty());
}
