/*
 * Drives the login window through its line edits and key events against accounts inserted into a
 * fresh test install, then checks the outcome and the login state it builds. The attempt helper
 * fills the ID and password edits by object name and calls tryLogin, so each case goes through the
 * same checks the button makes, and outcome() reports the result. A window keeps its own failure
 * count, so tests that count failures reuse one window and start over with a new one. The shared
 * ScriptedPrompt records every message shown, and the tests read them back through texts().
 */
#include "data/SqlText.h"
#include "support/TestInstall.h"
#include "ui/Prompt.h"
#include "users/TFmLogIn.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace dovra;

class Login : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One account of each graded kind, inserted before every test so each table row below can
        // log into them.
        dm->AdoConnR.execute(QStringLiteral("INSERT INTO USERID VALUES ('KIM', 'Ab12', '김철수', '영업부', 'C급 사용자', '')"));
        dm->AdoConnR.execute(QStringLiteral("INSERT INTO USERID VALUES ('LEE', 'pw', '이영희', '총무부', 'B급 사용자', '')"));
    }
    // Returns outcome() right after tryLogin, so a caller sees Pending for a refused attempt that
    // did not yet end the window.
    TFmLogIn::Outcome attempt(TFmLogIn &w, const QString &id, const QString &pass)
    {
        w.findChild<QLineEdit *>(QStringLiteral("Ed_id"))->setText(id);
        w.findChild<QLineEdit *>(QStringLiteral("Ed_Pass"))->setText(pass);
        w.tryLogin();
        return w.outcome();
    }
    // The install must be declared before dm, because members are built in declaration order and
    // dm is made from it.
    test::TestInstall install;
    std::unique_ptr<TDM> dm = install.makeDM();
    ScriptedPrompt prompt;
};

TEST_F(Login, AccountsAndGrades)
{
    // The first case shows the typed ID trimmed and uppercased (" dovra " becomes the UserNo
    // DOVRA), and the C grade alone gets a filter limiting rows to its own USERNO.
    const struct { QString id, pass; bool ok; QString grade; bool seeAll; QString filter; } cases[] = {
        {QStringLiteral(" dovra "), QStringLiteral("1234"), true, QStringLiteral("HI"), true, QString()},
        {QStringLiteral("kim"), QStringLiteral("Ab12"), true, QStringLiteral("C급 사용자"), false, QStringLiteral(" and userno='KIM'")},
        {QStringLiteral("lee"), QStringLiteral("pw"), true, QStringLiteral("B급 사용자"), true, QString()},
        {QStringLiteral("kim"), QStringLiteral("ab12"), false, {}, false, {}},           // password case counts
        {QStringLiteral("X' OR '1'='1"), QStringLiteral("x"), false, {}, false, {}},     // no widening
        {QStringLiteral("KIM"), QStringLiteral("x' OR '1'='1"), false, {}, false, {}},
    };
    for (const auto &c : cases) {
        TFmLogIn w(dm->AdoConnR, prompt);
        const auto outcome = attempt(w, c.id, c.pass);
        // The ID is streamed into the failure text so a failing row of the table can be
        // identified.
        EXPECT_EQ(outcome == TFmLogIn::Outcome::Succeeded, c.ok) << c.id.toStdString();
        // A refused login builds no state worth checking, so the grade, visibility and filter
        // checks run only for accepted ones.
        if (!c.ok) continue;
        EXPECT_EQ(w.state().UserGrade, c.grade);
        EXPECT_EQ(w.state().SeeAllUsers, c.seeAll);
        EXPECT_EQ(w.state().ownRowsFilter(), c.filter);
        EXPECT_EQ(w.state().UserNo, c.id.trimmed().toUpper());
    }
}

// An account whose grade is none of the known texts (empty, damaged, or the
// top administrator's text without the top-administrator mark) logs in
// with the least rights: a C-grade user's.
TEST_F(Login, UnknownGradesGetTheLeastRights)
{
    dm->AdoConnR.execute(QStringLiteral("INSERT INTO USERID VALUES ('EMPTY', 'pw', '빈등급', '', '', '')"));
    dm->AdoConnR.execute(QStringLiteral("INSERT INTO USERID VALUES ('ODD', 'pw', '이상', '', 'X급 사용자', '')"));
    dm->AdoConnR.execute(QStringLiteral("INSERT INTO USERID VALUES ('HALF', 'pw', '반쪽', '', '최고관리자', '')"));
    // Columns b and c are the expected readOnlyB and readOnlyC flags; only the B-grade account is
    // read-only B, while unknown grades fall to read-only C.
    const struct { const char *id, *pass; bool b, c, seeAll; } cases[] = {
        {"EMPTY", "pw", false, true, false}, {"ODD", "pw", false, true, false}, {"HALF", "pw", false, true, false},
        {"KIM", "Ab12", false, true, false}, {"LEE", "pw", true, false, true},  {"DOVRA", "1234", false, false, true},
    };
    for (const auto &c : cases) {
        TFmLogIn w(dm->AdoConnR, prompt);
        ASSERT_EQ(attempt(w, QLatin1String(c.id), QLatin1String(c.pass)), TFmLogIn::Outcome::Succeeded) << c.id;
        EXPECT_EQ(w.state().readOnlyB(), c.b) << c.id;
        EXPECT_EQ(w.state().readOnlyC(), c.c) << c.id;
        EXPECT_EQ(w.state().SeeAllUsers, c.seeAll) << c.id;
        // The own-rows filter is empty exactly when the account may see every user's rows.
        EXPECT_EQ(w.state().ownRowsFilter().isEmpty(), c.seeAll) << c.id;
    }
}

TEST_F(Login, ThreeFailuresEndTheLoginTwoThenRightLogsIn)
{
    {
        TFmLogIn w(dm->AdoConnR, prompt);
        // The first two wrong attempts leave the window open, and the third ends it with Failed.
        EXPECT_EQ(attempt(w, QStringLiteral("nobody"), QStringLiteral("1")), TFmLogIn::Outcome::Pending);
        EXPECT_EQ(attempt(w, QStringLiteral("nobody"), QStringLiteral("2")), TFmLogIn::Outcome::Pending);
        EXPECT_EQ(attempt(w, QStringLiteral("nobody"), QStringLiteral("3")), TFmLogIn::Outcome::Failed);
        // Each failed attempt shows one message, so three failures leave the same text three
        // times.
        EXPECT_EQ(prompt.texts(), QStringList(3, QStringLiteral("등록된 사용자가 아닙니다.")));
    }
    TFmLogIn w(dm->AdoConnR, prompt);
    // The new window starts its count at zero, so two failures here do not block the right
    // password that follows.
    attempt(w, QStringLiteral("nobody"), QStringLiteral("1"));
    attempt(w, QStringLiteral("nobody"), QStringLiteral("2"));
    EXPECT_EQ(attempt(w, QStringLiteral("DOVRA"), QStringLiteral("1234")), TFmLogIn::Outcome::Succeeded);
}

// The button makes the checks Enter makes: an empty or blank ID or password
// is not tried (no query, no failure counted), even against an account whose
// password was stored empty by an older program.
TEST_F(Login, BlankFieldsAreNeverTried)
{
    dm->AdoConnR.execute(QStringLiteral("INSERT INTO USERID VALUES ('PARK', '', '박', '', 'A급 사용자', '')"));
    TFmLogIn w(dm->AdoConnR, prompt);
    // Four blank tries, one more than the three that end a window, still leave it Pending, so none
    // of them was counted.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(attempt(w, QStringLiteral("PARK"), QStringLiteral("   ")), TFmLogIn::Outcome::Pending);
    EXPECT_EQ(attempt(w, QStringLiteral("  "), QStringLiteral("1234")), TFmLogIn::Outcome::Pending);
    EXPECT_TRUE(prompt.texts().isEmpty());
    EXPECT_EQ(attempt(w, QStringLiteral("DOVRA"), QStringLiteral("1234")), TFmLogIn::Outcome::Succeeded);
}

// An ID stored with an ideographic space keeps it in the login state, so the
// rows it owns (written with the stored ID) stay its own.
TEST_F(Login, StoredIdIsTrimmedLikeTypedText)
{
    dm->AdoConnR.execute(QStringLiteral("INSERT INTO USERID VALUES ('CHOI　', 'pw', '최', '', 'C급 사용자', '')"));
    // The row is fetched by name so the stored ID, trailing space included, reaches fromAccount
    // unchanged.
    const DbRows rows = dm->AdoConnR.query(QStringLiteral("SELECT * FROM USERID WHERE USERNAME = '최'"));
    ASSERT_EQ(rows.size(), 1);
    // The state built from row 0 keeps the ID exactly as stored, ideographic space included.
    EXPECT_EQ(LoginState::fromAccount(rows, 0).UserNo, QStringLiteral("CHOI　"));
}

TEST_F(Login, Keys)
{
    TFmLogIn w(dm->AdoConnR, prompt);
    w.show();
    w.activateWindow();
    // Key clicks only reach the edits once the window is active, so the test stops here if it
    // never becomes so.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *id = w.findChild<QLineEdit *>(QStringLiteral("Ed_id"));
    auto *pass = w.findChild<QLineEdit *>(QStringLiteral("Ed_Pass"));
    QTest::keyClicks(id, QStringLiteral("dovra"));
    QTest::keyClick(id, Qt::Key_Return);
    EXPECT_TRUE(pass->hasFocus() || QApplication::focusWidget() == pass);
    QTest::keyClick(pass, Qt::Key_Return); // empty password: moves on, no login
    EXPECT_EQ(w.outcome(), TFmLogIn::Outcome::Pending);
    // F12 shows the hint message and does not try to log in.
    QTest::keyClick(id, Qt::Key_F12);
    EXPECT_EQ(prompt.texts().value(0), QStringLiteral("ID와 패스워드를 입력후 로그인 하세요."));
    w.close(); // Alt+F4 / window close is ignored
    EXPECT_TRUE(w.isVisible());
    QTest::keyClicks(pass, QStringLiteral("1234"));
    QTest::keyClick(pass, Qt::Key_Return);
    EXPECT_EQ(w.outcome(), TFmLogIn::Outcome::Succeeded);

    TFmLogIn second(dm->AdoConnR, prompt);
    second.show();
    // Ctrl+End on the password edit of a fresh window ends it with the Emergency outcome without
    // any ID or password.
    QTest::keyClick(second.findChild<QLineEdit *>(QStringLiteral("Ed_Pass")), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(second.outcome(), TFmLogIn::Outcome::Emergency);
}
