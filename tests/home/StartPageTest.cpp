#include "app/Screens.h"
#include "app/TFmMain.h"
#include "alarms/TFmAlarmShow.h"
#include "home/StartLines.h"
#include "home/StartPage.h"
#include "rentals/ContractCard.h"
#include "rentals/TFmCarRent.h"
#include "services/Settings.h"
#include "support/ScreenFixture.h"
#include "ui/Inputs.h"

#include <QAccessible>
#include <QTest>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

using namespace dovra;

namespace {
const QDate kToday(2024, 6, 15);
}

class StartPageData : public test::ScreenFixture {
protected:
    void SetUp() override
    {
        for (const char *sql : {
                 "INSERT INTO CAR (CARNO, CARNAME, USERNO) VALUES ('가1', '굴삭기', 'KIM')",
                 "INSERT INTO CAR (CARNO, CARNAME, USERNO) VALUES ('나2', '지게차', 'LEE')",
                 "INSERT INTO CAR (CARNO, CARNAME, USERNO) VALUES ('다3', '크레인', 'KIM')",
                 // ends in 3 days, in 10 days, ended 5 days ago
                 "INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, CARNAME, DEPOSIKEUM, PAYKEUM, ENTERNAME) "
                 "VALUES ('2024-06-01', '2024-06-18', '가1', '굴삭기', 0, 100, 'O''Neil 건설')",
                 "INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, CARNAME, DEPOSIKEUM, PAYKEUM, ENTERNAME) "
                 "VALUES ('2024-06-01', '2024-06-25', '나2', '지게차', 0, 100, '대성중기')",
                 "INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, CARNAME, DEPOSIKEUM, PAYKEUM, ENTERNAME) "
                 "VALUES ('2024-06-01', '2024-06-10', '다3', '크레인', 0, 100, '한빛건설')",
                 // an inspection due in 20 days, one in 76
                 "INSERT INTO CARCHECK (SEQNO, CARNO, STARTDAY, ENDDAY, JANGSO, USERNO) VALUES (7, '가1', '2023-07-05', '2024-07-05', '강서검사소', 'KIM')",
                 "INSERT INTO CARCHECK (SEQNO, CARNO, STARTDAY, ENDDAY, JANGSO, USERNO) VALUES (7, '나2', '2023-08-30', '2024-08-30', '평택검사소', 'LEE')",
                 // a due alarm and one due tomorrow
                 "INSERT INTO CARALARM VALUES ('가1', '정기검사', '일자', '이전', ' ', '20', '2024-07-05', '2024-06-15', 0, 'KIM')",
                 "INSERT INTO CARALARM VALUES ('나2', '정기검사', '일자', '이전', ' ', '30', '2024-08-30', '2024-06-16', 0, 'LEE')",
                 // costs this month and last month
                 "INSERT INTO CAROIL (OILID, WORKDAY, CARNO, OILDANGA, OILMONEY, OILLITER, CARMILE, USERNO) VALUES (1, '2024-06-05', '가1', 0, 50000, 0, 0, 'KIM')",
                 "INSERT INTO CAROIL (OILID, WORKDAY, CARNO, OILDANGA, OILMONEY, OILLITER, CARMILE, USERNO) VALUES (2, '2024-05-20', '가1', 0, 30000, 0, 0, 'KIM')",
                 "INSERT INTO CAROIL (OILID, WORKDAY, CARNO, OILDANGA, OILMONEY, OILLITER, CARMILE, USERNO) VALUES (3, '2024-04-30', '가1', 0, 99999, 0, 0, 'KIM')",
                 "INSERT INTO CARFIX (FIXID, WORKDAY, CARNO, MILE, FIXMONEY, USERNO) VALUES (1, '2024-05-02', '나2', 0, 100000, 'LEE')",
                 "INSERT INTO CARFEE (FIXID, WORKDAY, CARNO, FEE, USERNO) VALUES (1, '2024-06-01', '나2', 5000, 'LEE')",
             })
            db().execute(QString::fromUtf8(sql));
    }
    static QStringList shown(const QList<StartLine> &lines)
    {
        QStringList out;
        for (const StartLine &l : lines)
            out << QStringLiteral("%1|%2|%3|%4|%5").arg(startGroupTitle(l.group), l.carNo, l.what, l.when, l.screen);
        return out;
    }
};

TEST_F(StartPageData, TheDueLinesOfEachGroupForTheUser)
{
    EXPECT_EQ(shown(readStartLines(*dm, login, kToday, true)),
              QStringList({QStringLiteral("7일 안에 끝나는 임대|가1|O'Neil 건설 · 굴삭기|2024-06-18 (3일 남음)|TFmCarRent"),
                           QStringLiteral("오늘 쉬는 차량|다3|크레인|오늘|TFmCarRent"), // its contract ended on the 10th
                           QStringLiteral("30일 안의 검사 만기|가1|검사 장소 강서검사소|2024-07-05 (20일 남음)|TFmCarAdd"),
                           QStringLiteral("알람|가1|정기검사 (일자)|지금|TFmCarAdd"),
                           QStringLiteral("이번 달 운영비||연료비  이번 달 50,000원 · 지난 달 30,000원||TFmCarOil"),
                           QStringLiteral("이번 달 운영비||정비비  이번 달 0원 · 지난 달 100,000원||TFmCarFix"),
                           QStringLiteral("이번 달 운영비||기타 경비  이번 달 5,000원 · 지난 달 0원||TFmCarFee")}));

    // Without vehicle management: no running costs (and no insurance groups).
    EXPECT_EQ(shown(readStartLines(*dm, login, kToday, false)).size(), 4);

    // A C-grade user sees the rows of their own vehicles only: LEE's rental
    // ends in 10 days and the inspection in 76, so only LEE's costs remain.
    EXPECT_EQ(shown(readStartLines(*dm, test::loginAs(LoginState::gradeC(), QStringLiteral("LEE")), kToday, true)),
              QStringList({QStringLiteral("이번 달 운영비||연료비  이번 달 0원 · 지난 달 0원||TFmCarOil"),
                           QStringLiteral("이번 달 운영비||정비비  이번 달 0원 · 지난 달 100,000원||TFmCarFix"),
                           QStringLiteral("이번 달 운영비||기타 경비  이번 달 5,000원 · 지난 달 0원||TFmCarFee")}));
    // Many idle vehicles: the first twenty, and how many there are.
    for (int i = 0; i < 24; ++i)
        db().execute(QStringLiteral("INSERT INTO CAR (CARNO, CARNAME, USERNO) VALUES (?, '롤러', 'KIM')"), {QStringLiteral("쉬는%1").arg(i, 2, 10, QLatin1Char('0'))});
    db().execute(QStringLiteral("INSERT INTO CAR (CARNO, CARNAME, USERNO, CARSAYONG) VALUES ('안씀', '롤러', 'KIM', '미사용')"));
    const QList<StartLine> many = readStartLines(*dm, login, kToday, false);
    int idle = 0;
    for (const StartLine &l : many)
        if (l.group == StartLine::IdleToday) {
            ++idle;
            EXPECT_NE(l.carNo, QStringLiteral("안씀"));
        }
    EXPECT_EQ(idle, kIdleShown);
    for (const StartLine &l : many)
        if (l.group == StartLine::IdleToday) {
            EXPECT_EQ(l.groupTotal, 25); // 다3 and the 24 new ones; not the one out of use
            break;
        }
    // Tomorrow LEE's alarm is due.
    EXPECT_TRUE(shown(readStartLines(*dm, test::loginAs(LoginState::gradeC(), QStringLiteral("LEE")), kToday.addDays(1), false))
                    .contains(QStringLiteral("알람|나2|정기검사 (일자)|지금|TFmCarAdd")));
}

// In the main window: the page shows after login, a line opens its screen on
// the contract, a save refreshes the page, the option turns it off.
TEST_F(StartPageData, MainWindowPageOpensALineAndFollowsSaves)
{
    Settings::write(*dm, QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
    TFmMain main(*dm, prompt);
    main.today = [] { return kToday; };
    main.setLogin(login);
    registerAllScreens(main);
    main.resize(1366, 728);
    main.show();
    StartPage *page = main.startPage();
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(page->lines().size(), 7);
    QTreeWidget *list = page->list();
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("7일 안에 끝나는 임대  (1건)"));
    EXPECT_EQ(list->currentItem(), list->topLevelItem(1)); // the first line, not its heading
    QDir().mkpath(QStringLiteral(DOVRA_SCREENSHOTS));
    main.grab().save(QStringLiteral(DOVRA_SCREENSHOTS "/start-page.png"));

    page->openItem(list->topLevelItem(0)); // a heading opens nothing
    EXPECT_EQ(main.openChildCount(), 0);
    QTest::keyClick(list, Qt::Key_Return);
    auto *rent = qobject_cast<TFmCarRent *>(main.childWindow(QStringLiteral("TFmCarRent")));
    ASSERT_TRUE(rent);
    EXPECT_EQ(rent->card()->DeEndDay->dateText(), QStringLiteral("2024-06-18"));
    EXPECT_EQ(rent->card()->seqNo, text(QStringLiteral("SELECT SEQNO FROM CARRENT WHERE CARNO='가1'")));

    // A screen reader finds the page in the frame beside the open window, its lines readable.
    QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(main.mdiArea());
    ASSERT_TRUE(frame);
    QStringList parts;
    for (int i = 0; i < frame->childCount(); ++i) parts << frame->child(i)->text(QAccessible::Name);
    EXPECT_TRUE(parts.contains(QStringLiteral("오늘 할 일"))) << parts.join(QLatin1Char('|')).toStdString();
    QAccessibleInterface *lines = QAccessible::queryAccessibleInterface(list);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->text(QAccessible::Name), QStringLiteral("오늘 할 일"));
    // Alt+Home takes the keyboard from the open window to the page's list.
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_NE(QApplication::focusWidget(), list);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), list);

    // A write anywhere (here: the contract moved on a month) refreshes the page.
    db().execute(QStringLiteral("UPDATE CARRENT SET ENDDAY='2024-07-18' WHERE CARNO='가1'"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->lines().size() == 6; }, 3000));

    main.applyStartPage(false);
    EXPECT_FALSE(page->isVisible());
    for (QMdiSubWindow *sub : main.mdiArea()->subWindowList()) sub->close();
}

// At login the alarm window's scan also gives the start page its alarm lines:
// the first refresh of that day reads no alarms, a later one scans again;
// a scan of another day is not taken.
TEST_F(StartPageData, LoginScanServesTheFirstRefresh)
{
    const std::optional<AlarmScanResult> scan =
        runStartupAlarmScan(*dm, prompt, login, nullptr, kToday, [](TFmAlarmShow &) {}, kDueDays);
    EXPECT_FALSE(scan); // the window was shown: the page scans itself
    login = test::loginAs(LoginState::gradeC(), QStringLiteral("LEE")); // LEE's alarm is due only tomorrow
    const std::optional<AlarmScanResult> quiet = runStartupAlarmScan(*dm, prompt, login, nullptr, kToday, [](TFmAlarmShow &) {}, kDueDays);
    ASSERT_TRUE(quiet);
    ASSERT_EQ(quiet->projected.size() + quiet->due.size(), 0); // a date alarm is due or not, never projected

    StartPage page(*dm, login, QString());
    page.today = [] { return kToday; };
    AlarmScanResult handed = *quiet;
    handed.due.append({QStringLiteral("나2"), QStringLiteral("handed over"), QStringLiteral("일자"), {}, {}, {}, false, QStringLiteral("2024-06-15"), {}});
    QStringList read;
    db().statementObserver = [&](const QString &sql) { read << sql; };
    page.useAlarmScan(handed, kToday);
    page.refresh();
    const auto alarmLines = [&page] {
        QStringList out;
        for (const StartLine &l : page.lines())
            if (l.group == StartLine::Alarms) out << l.what;
        return out;
    };
    EXPECT_EQ(alarmLines(), QStringList(QStringLiteral("handed over (일자)")));
    EXPECT_FALSE(read.join(QLatin1Char('\n')).contains(QStringLiteral("CarAlarm"), Qt::CaseInsensitive));
    read.clear();
    page.refresh();
    EXPECT_TRUE(alarmLines().isEmpty());
    EXPECT_TRUE(read.join(QLatin1Char('\n')).contains(QStringLiteral("CarAlarm"), Qt::CaseInsensitive));
    page.useAlarmScan(handed, kToday.addDays(-1));
    page.refresh();
    EXPECT_TRUE(alarmLines().isEmpty());
    db().statementObserver = nullptr;
}
