/*
 * Tests start-up by building a Startup on a TestInstall folder and a ScriptedPrompt that records
 * every message shown. The runLogin and alarmScan hooks stand in for the login window and the
 * alarm scan, so each outcome can be forced or driven through the real login fields. The tests
 * expect start() to return 0 when start-up stops or the login fails, 1 for an emergency login, and
 * -1 once the main window is shown. Further tests cover the application catching an error thrown
 * from an event handler, and how the installation folder is chosen from HOME and DOVRA_HOME.
 */
#include "app/DovraApplication.h"
#include "app/Startup.h"
#include "data/DbError.h"
#include "app/TFmMain.h"
#include "support/TestInstall.h"
#include "ui/Prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace dovra;

namespace {
// Fills the fields named Ed_id and Ed_Pass and runs the same login step the button would. The
// window must have children with exactly those object names, or findChild yields null and the
// dereference fails.
TFmLogIn::Outcome loginAs(TFmLogIn &w, const QString &id, const QString &pass)
{
    w.findChild<QLineEdit *>(QStringLiteral("Ed_id"))->setText(id);
    w.findChild<QLineEdit *>(QStringLiteral("Ed_Pass"))->setText(pass);
    w.tryLogin();
    return w.outcome();
}
} // namespace

TEST(Startup, MissingNorviIniEndsWithItsMessage)
{
    test::TestInstall install;
    // With Norvi.ini gone, start-up must stop at its first check: a single message, return 0, and
    // no main window.
    QFile::remove(install.folder() + QStringLiteral("Norvi.ini"));
    ScriptedPrompt prompt;
    Startup s(install.folder(), prompt);
    EXPECT_EQ(s.start(), 0);
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("NORVI.INI 화일이 존재하지 않아 더 이상 진행을 할 수 없습니다.")));
    EXPECT_EQ(s.mainWindow(), nullptr);
}

TEST(Startup, UnreachableHostShowsOnlyThePortMessage)
{
    test::TestInstall install;
    // A host under the reserved .invalid domain never resolves, so the port connection fails
    // before any login is tried.
    install.writeNorvi(QStringLiteral("C:\\DOVRA\\DATA\\"), QStringLiteral("nosuchhost.invalid"));
    ScriptedPrompt prompt;
    Startup s(install.folder(), prompt);
    bool loginRan = false;
    // The hook only records that it ran; the test expects it never to be reached.
    s.runLogin = [&](TFmLogIn &) { loginRan = true; return TFmLogIn::Outcome::Succeeded; };
    EXPECT_EQ(s.start(), 0);
    EXPECT_TRUE(s.splashShown());
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("서버와 접속시 에러(포트연결실패)가 발생하였습니다.\n\n"
                                                         "서버의 IP주소가 맞는지 또는 접속포트를 허용했는지 확인해 주세요.")));
    EXPECT_FALSE(loginRan);
    EXPECT_EQ(s.mainWindow(), nullptr);
}

TEST(Startup, UnreachableDatabaseShowsTheComposedMessage)
{
    test::TestInstall install;
    // The database path points into a folder that does not exist, and the host is empty, so the
    // server IP part of the message is blank.
    install.writeNorvi(install.folder() + QStringLiteral("nowhere/"), QString());
    ScriptedPrompt prompt;
    Startup s(install.folder(), prompt);
    EXPECT_EQ(s.start(), 0);
    // On failure, prints every recorded message joined by '|'.
    ASSERT_EQ(prompt.shown.size(), 1) << prompt.texts().join(QLatin1Char('|')).toStdString();
    const QString text = prompt.shown[0].text;
    const QString head = QStringLiteral("서버 IP : \n\nFirebird 데이터베이스와 접속시 에러가 발생 하였습니다.\n"
                                        "서버 IP 주소가 맞는지 또는 서버 PC의 Firebird 데이터베이스가 가동 중인지 확인하세요."
                                        "\n\n에러 메세지 : ");
    EXPECT_TRUE(text.startsWith(head)) << text.toStdString();
    // Whatever follows the fixed head comes from Firebird, so only the path fragment is checked.
    EXPECT_TRUE(text.mid(head.size()).contains(QStringLiteral("nowhere"))) << text.toStdString(); // Firebird's own text
}

TEST(Startup, LoginOutcomesAndTheMainWindow)
{
    test::TestInstall install;
    {
        ScriptedPrompt prompt;
        Startup s(install.folder(), prompt);
        // Each block uses its own Startup so that one outcome's state cannot affect the next.
        s.runLogin = [](TFmLogIn &) { return TFmLogIn::Outcome::Emergency; };
        EXPECT_EQ(s.start(), 1);
    }
    {
        ScriptedPrompt prompt;
        Startup s(install.folder(), prompt);
        s.runLogin = [](TFmLogIn &) { return TFmLogIn::Outcome::Failed; };
        EXPECT_EQ(s.start(), 0);
    }
    ScriptedPrompt prompt;
    Startup s(install.folder(), prompt);
    s.runLogin = [](TFmLogIn &w) { return loginAs(w, QStringLiteral("dovra"), QStringLiteral("1234")); };
    QString scannedFor;
    // The typed id "dovra" is expected to reach the scan as UserNo "DOVRA".
    s.alarmScan = [&](TDM &, const LoginState &state, TFmMain &main) {
        scannedFor = state.UserNo;
        EXPECT_FALSE(main.isVisible()); // the scan runs before the main window shows
    };
    EXPECT_EQ(s.start(), -1);
    EXPECT_EQ(scannedFor, QStringLiteral("DOVRA"));
    ASSERT_NE(s.mainWindow(), nullptr);
    EXPECT_TRUE(s.mainWindow()->isVisible());
    EXPECT_TRUE(s.mainWindow()->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(s.mainWindow()->windowTitle(), QStringLiteral("Dovra (Ver 1.0.0)"));
    EXPECT_EQ(s.mainWindow()->login().UserGrade, QStringLiteral("HI"));
    EXPECT_TRUE(prompt.shown.isEmpty());
    s.mainWindow()->hide();
}

// The main window is made while the login window waits for the user, not
// before it shows; it is let go again when nobody logs in.
TEST(Startup, TheMainWindowIsMadeWhileTheLoginWaits)
{
    test::TestInstall install;
    // Runs once with a real login and once with a failed one, on the same installation.
    for (const bool succeed : {true, false}) {
        ScriptedPrompt prompt;
        Startup s(install.folder(), prompt);
        bool madeBeforeShown = true, madeWhileWaiting = false;
        s.runLogin = [&](TFmLogIn &w) {
            // At the moment the login window is handed over, the main window must not exist yet.
            madeBeforeShown = s.mainWindow() != nullptr;
            // qWait keeps the event loop running, which is when the main window is expected to be
            // built.
            QTest::qWait(400); // the user typing
            madeWhileWaiting = s.mainWindow() != nullptr && !s.mainWindow()->isVisible();
            return succeed ? loginAs(w, QStringLiteral("dovra"), QStringLiteral("1234")) : TFmLogIn::Outcome::Failed;
        };
        s.alarmScan = [](TDM &, const LoginState &, TFmMain &) {};
        EXPECT_EQ(s.start(), succeed ? -1 : 0);
        EXPECT_FALSE(madeBeforeShown);
        EXPECT_TRUE(madeWhileWaiting);
        // After a failed login the main window is released, so mainWindow() is null again.
        EXPECT_EQ(s.mainWindow() != nullptr, succeed);
        if (succeed) {
            EXPECT_EQ(s.mainWindow()->login().UserNo, QStringLiteral("DOVRA"));
            s.mainWindow()->hide();
        }
    }
}

TEST(Startup, StandardDialogsSpeakKorean)
{
    // Start-up loads Qt's own Korean translation (the test runner does the same set-up).
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
    EXPECT_TRUE(QCoreApplication::translate("QPlatformTheme", "&Yes").contains(QStringLiteral("예")));
}

TEST(Startup, AnErrorEscapingAHandlerIsShownNotFatal)
{
    struct Throwing : QObject {
        bool event(QEvent *e) override
        {
            // A DbError escapes event() instead of being handled there.
            if (e->type() == QEvent::User) throw dovra::DbError(QStringLiteral("lost connection"), {}, true);
            return QObject::event(e);
        }
    } target;
    // Relies on the test runner's application object being a DovraApplication.
    auto *app = static_cast<DovraApplication *>(QCoreApplication::instance());
    ScriptedPrompt prompt;
    app->setPrompt(&prompt);
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&target, &event);
    // Clears the prompt before the local ScriptedPrompt is destroyed, so the application keeps no
    // pointer to it.
    app->setPrompt(nullptr);
    // Expected message: the fixed unexpected-error text, a blank line, then the DbError's own
    // text.
    EXPECT_EQ(prompt.texts(), QStringList(DovraApplication::unexpectedErrorMessage() + QStringLiteral("\n\nlost connection")));
}

// Started with no installation folder (an installed program, DOVRA_HOME
// unset): the user's own folder is made once with its database, the user is
// told where; later starts and an existing folder are left as they are.
TEST(StartupFolder, FirstStartMakesThePersonalFolderOnce)
{
    QTemporaryDir home;
    // HOME and DOVRA_HOME are saved here and restored at the end, because the test changes both
    // for the whole process.
    const QByteArray oldHome = qgetenv("HOME"), oldDovra = qgetenv("DOVRA_HOME");
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("DOVRA_HOME");
    ScriptedPrompt prompt;
    const QString folder = Startup::installationFolder(prompt);
    // With DOVRA_HOME unset, the folder is HOME plus "/dovra/", with a trailing slash.
    EXPECT_EQ(folder, home.path() + QStringLiteral("/dovra/"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Norvi.ini")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("data/MYCAR.FDB")));
    ASSERT_EQ(prompt.texts().size(), 1);
    EXPECT_TRUE(prompt.texts()[0].startsWith(QStringLiteral("처음 시작하여 자료 폴더를 새로 만들었습니다.")));
    // Once more: the same folder, nothing said, nothing made.
    prompt.shown.clear();
    EXPECT_EQ(Startup::installationFolder(prompt), folder);
    EXPECT_TRUE(prompt.shown.isEmpty());
    // A folder of that name that is not an installation is never touched.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QFile(folder + QStringLiteral("notes.txt")).open(QIODevice::WriteOnly);
    EXPECT_EQ(Startup::installationFolder(prompt), folder);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("Norvi.ini")));
    EXPECT_TRUE(prompt.shown.isEmpty());
    // DOVRA_HOME still wins.
    qputenv("DOVRA_HOME", home.path().toUtf8());
    // The DOVRA_HOME value is used as given, with a '/' appended, and the HOME-based folder is
    // ignored.
    EXPECT_EQ(Startup::installationFolder(prompt), home.path() + QLatin1Char('/'));
    qputenv("HOME", oldHome);
    // An empty saved value is treated as unset, so the variable is removed rather than set to an
    // empty string.
    if (oldDovra.isEmpty()) qunsetenv("DOVRA_HOME");
    else qputenv("DOVRA_HOME", oldDovra);
}
