/*
 * Tests TFmExpirCheck, which lists vehicles whose inspection end, insurance end or instalment date
 * falls inside a period. SetUp seeds three cars with inspection periods in CARCHECK and insurance
 * contracts in BOHEOM. Each test sets a kind and a period, calls search(), and compares the
 * model's rows flattened to "CARNO STARTDAY ENDDAY". Further tests cover printing, date checks,
 * the Enter-key path through the period fields, the own-rows filter for grade C users, and the
 * main window's menu actions that open the window or switch the kind of the window already open.
 */
#include "alarms/TFmExpirCheck.h"
#include "app/Screens.h"
#include "app/TFmMain.h"
#include "reports/ReportModel.h"
#include "support/ScreenFixture.h"
#include "ui/RowsModel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace dovra;

class Expiry : public test::ScreenFixture {
protected:
    void SetUp() override
    {
        // Every car is named 차. 서울1가1 gets two inspection periods, one ending in March 2024 and
        // one in March 2026, so a search only picks the one inside its period.
        for (const char *car : {"서울1가1", "경기2나2", "인천3다3"})
            db().execute(QStringLiteral("INSERT INTO CAR (CARNO, CARNAME) VALUES ('%1', '차')").arg(QString::fromUtf8(car)));
        auto check = [this](const char *car, const char *start, const char *end, const char *user) {
            db().execute(QStringLiteral("INSERT INTO CARCHECK (SEQNO, CARNO, STARTDAY, ENDDAY, JANGSO, USERNO) VALUES (1, '%1', '%2', '%3', '검사소', '%4')")
                             .arg(QString::fromUtf8(car), QString::fromUtf8(start), QString::fromUtf8(end), QString::fromUtf8(user)));
        };
        check("서울1가1", "2022-03-11", "2024-03-10", "DOVRA");
        check("서울1가1", "2024-03-11", "2026-03-10", "DOVRA");
        check("경기2나2", "2022-03-31", "2024-03-31", "KIM");
        // arg(addNo) fills %1, then the four-string arg call fills %2 to %5 in order. That puts
        // car, end (GIGANDATE2), next (BUNNABDATE) and user into their columns. '    -  -  ' is an
        // empty masked date.
        auto contract = [this](int addNo, const char *car, const char *end, const char *next, const char *user) {
            db().execute(QStringLiteral("INSERT INTO BOHEOM (ADDNO, USERNO, CARNO, GYEYAKDATE, GIGANDATE1, GIGANDATE2, BUNNABDATE, INSUCOMPANY, INSUTEL) "
                                        "VALUES (%1, '%5', '%2', '2023-03-01', '2023-03-01', '%3', '%4', '한국화재', '02-123-4567')")
                             .arg(addNo)
                             .arg(QString::fromUtf8(car), QString::fromUtf8(end), QString::fromUtf8(next), QString::fromUtf8(user)));
        };
        contract(1, "서울1가1", "2024-03-05", "2024-03-20", "DOVRA");
        contract(2, "서울1가1", "2024-03-05", "    -  -  ", "DOVRA"); // same expiry: both listed
        contract(3, "경기2나2", "2024-03-25", "2024-02-25", "KIM");
        contract(4, "경기2나2", "2025-03-25", "2024-03-25", "KIM"); // a later expiry outside March hides nothing
        contract(5, "인천3다3", "2024-04-01", "    -  -  ", "KIM");
    }
    // Reads the three columns by name for every row. For the instalment kind, STARTDAY carries the
    // instalment date and ENDDAY the contract's end, as the expected rows show.
    static QStringList rows(const RowsModel *m)
    {
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->text(r, QStringLiteral("CARNO")) + QLatin1Char(' ') + m->text(r, QStringLiteral("STARTDAY")) + QLatin1Char(' ')
                       + m->text(r, QStringLiteral("ENDDAY"));
        return out;
    }
};

// Per vehicle the latest date of the kind inside the period, ties listed,
// ordered by that date; the instalment kind never lists an empty date.
TEST_F(Expiry, EachKindListsTheLatestDateInsideThePeriod)
{
    TFmExpirCheck w(context());
    // Worked cases: in March 2024, 서울1가1's 2026 inspection lies outside the period, so 2024-03-10
    // is its latest. Contracts 1 and 2 tie on 2024-03-05 and both are listed. From 2024-03-06 that
    // expiry drops out, while 2024-04-01 on the period's last day is kept. For instalments,
    // 경기2나2's 2024-03-25 beats its 2024-02-25, and the blank dates of contracts 2 and 5 never
    // appear.
    const struct {
        int kind;
        QString from, to;
        QStringList expected;
    } cases[] = {
        {TFmExpirCheck::Inspection, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"),
         {QStringLiteral("서울1가1 2022-03-11 2024-03-10"), QStringLiteral("경기2나2 2022-03-31 2024-03-31")}},
        {TFmExpirCheck::Inspection, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"), {QStringLiteral("서울1가1 2024-03-11 2026-03-10")}},
        {TFmExpirCheck::InsuranceEnd, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"),
         {QStringLiteral("서울1가1 2023-03-01 2024-03-05"), QStringLiteral("서울1가1 2023-03-01 2024-03-05"),
          QStringLiteral("경기2나2 2023-03-01 2024-03-25")}},
        {TFmExpirCheck::InsuranceEnd, QStringLiteral("2024-03-06"), QStringLiteral("2024-04-01"),
         {QStringLiteral("경기2나2 2023-03-01 2024-03-25"), QStringLiteral("인천3다3 2023-03-01 2024-04-01")}},
        {TFmExpirCheck::Instalment, QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"),
         {QStringLiteral("서울1가1 2024-03-20 2024-03-05"), QStringLiteral("경기2나2 2024-03-25 2025-03-25")}},
    };
    for (const auto &c : cases) {
        // Switching the kind clears earlier results, so each case searches afresh.
        w.setKind(c.kind);
        w.setPeriod(c.from, c.to);
        ASSERT_TRUE(w.search());
        EXPECT_EQ(rows(w.model()), c.expected) << c.kind << " " << c.from.toStdString();
    }
    // The print carries the kind's own titles; the inspection list has no phone.
    w.setKind(TFmExpirCheck::InsuranceEnd);
    // The kind was just switched, so there is nothing to print and the window asks for a search
    // first.
    w.print();
    EXPECT_EQ(prompt.texts().last(), QStringLiteral("먼저 검색하기를 클릭하여 출력할 자료를 불러오세요"));
    w.setPeriod(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
    w.search();
    w.print();
    // After a search, the print reaches the fixture's output exactly once.
    ASSERT_EQ(output.shown.size(), 1);
    // TFmPrExpirCheck builds a kind's report layout statically, so titles can be checked without
    // printing.
    const GridReportForm inspection = TFmExpirCheck::TFmPrExpirCheck(TFmExpirCheck::Inspection);
    EXPECT_EQ(inspection.title, QStringLiteral("검사 만기 차량 목록"));
    EXPECT_EQ(inspection.columns[4].title, QStringLiteral(" 비   고"));
    EXPECT_EQ(TFmExpirCheck::TFmPrExpirCheck(TFmExpirCheck::Instalment).columns[1].title, QStringLiteral("보험분납일"));

    prompt.shown.clear();
    // An empty end date gets the message without '!'. A cut-off or unpadded date gets it with '!'.
    // Each search returns false.
    for (const QString &bad : {QString(), QStringLiteral("2024-03-"), QStringLiteral("2024-3-1")}) {
        w.setPeriod(QStringLiteral("2024-03-01"), bad);
        EXPECT_FALSE(w.search());
    }
    EXPECT_EQ(prompt.texts(), QStringList({QStringLiteral("날자를 바르게 입력하세요"), QStringLiteral("날자를 바르게 입력하세요!"),
                                           QStringLiteral("날자를 바르게 입력하세요!")}));
}

// Enter in the first date goes to the second, there to 검색하기, and on the
// button it searches.
TEST_F(Expiry, EnterThroughThePeriodSearches)
{
    TFmExpirCheck w(context());
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.setKind(TFmExpirCheck::Inspection);
    auto *from = w.findChild<QLineEdit *>(QStringLiteral("EdDay1"));
    from->setFocus();
    from->selectAll();
    QTest::keyClicks(from, QStringLiteral("20240301"));
    // Enter in EdDay1 moves focus to EdDay2 and does not search.
    QTest::keyClick(from, Qt::Key_Return);
    QWidget *to = QApplication::focusWidget();
    ASSERT_EQ(to->objectName(), QStringLiteral("EdDay2"));
    qobject_cast<QLineEdit *>(to)->selectAll();
    QTest::keyClicks(to, QStringLiteral("20240331"));
    QTest::keyClick(to, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("BtnSearch"));
    // Reaching BtnSearch by Enter has not searched yet.
    EXPECT_EQ(w.model()->rowCount(), 0);
    // Enter on the focused button runs the search.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(rows(w.model()), QStringList({QStringLiteral("서울1가1 2022-03-11 2024-03-10"), QStringLiteral("경기2나2 2022-03-31 2024-03-31")}));
}

TEST_F(Expiry, OwnRowsOnlyForUsersWhoSeeTheirOwn)
{
    // For a grade C KIM login, the DOVRA contracts of 서울1가1 are left out even though they expire
    // inside the period.
    login = test::loginAs(LoginState::gradeC(), QStringLiteral("KIM"));
    TFmExpirCheck w(context());
    w.setKind(TFmExpirCheck::InsuranceEnd);
    w.setPeriod(QStringLiteral("2024-03-01"), QStringLiteral("2024-04-30"));
    ASSERT_TRUE(w.search());
    EXPECT_EQ(rows(w.model()), QStringList({QStringLiteral("경기2나2 2023-03-01 2024-03-25"), QStringLiteral("인천3다3 2023-03-01 2024-04-01")}));
}

// The menu picks the kind, also for the window already open; a search
// belongs to its kind.
TEST_F(Expiry, MenuChoosesTheKind)
{
    TFmMain main(*dm, prompt);
    main.setLogin(login);
    // registerAllScreens connects the menu actions to the screens, so triggering an action opens
    // its window as a child of main.
    registerAllScreens(main);
    main.findChild<QAction *>(QStringLiteral("MnExpirBoheom"))->trigger();
    auto *w = qobject_cast<TFmExpirCheck *>(main.childWindow(QStringLiteral("TFmExpirCheck")));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->kind(), TFmExpirCheck::InsuranceEnd);
    w->setPeriod(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
    ASSERT_TRUE(w->search());
    // The instalment action reuses the open window. It switches the kind and the filter text and
    // drops the insurance results, so printing asks for a search again.
    main.findChild<QAction *>(QStringLiteral("MnExpirBunnap"))->trigger();
    EXPECT_EQ(main.childWindow(QStringLiteral("TFmExpirCheck")), w);
    EXPECT_EQ(w->kind(), TFmExpirCheck::Instalment);
    EXPECT_EQ(w->findChild<QComboBox *>(QStringLiteral("cBoxFilter"))->currentText(), QStringLiteral("보험분납일"));
    EXPECT_EQ(w->model()->rowCount(), 0);
    prompt.shown.clear();
    w->print();
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("먼저 검색하기를 클릭하여 출력할 자료를 불러오세요")));
    // The speed button asks for inspections.
    main.findChild<QAction *>(QStringLiteral("SbExpirCheck"))->trigger();
    EXPECT_EQ(w->kind(), TFmExpirCheck::Inspection);
    EXPECT_TRUE(main.findChild<QAction *>(QStringLiteral("SbExpirCheck"))->isEnabled());
    EXPECT_TRUE(main.findChild<QAction *>(QStringLiteral("MnBoNapbuDate"))->isEnabled());
}
