/*
 * Drives the main window TFmMain through a fixture that builds it over a fresh test installation
 * with a scripted prompt, logs in a top-grade account and registers a dummy vehicle-add child
 * screen. Tests set the CARMANAGE setting and check which toolbar and menu items show. They open
 * modal dialogs through a timer that acts on the active modal widget. They also check child window
 * reuse, refresh and table-change fan-out, focus, F12 and the backups made on close.
 * ScriptedPrompt records each shown message and answers from a queued list, so assertions read its
 * texts in order.
 */
#include "app/Screens.h"
#include "services/Settings.h"
#include "app/TFmMain.h"
#include "data/IniFile.h"
#include "support/TestInstall.h"
#include "ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QElapsedTimer>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace dovra;

namespace {

// Child screen that counts refreshSearch calls and records every table list it is told, so tests
// can check what the main window sent it and how often.
class DummyScreen : public QWidget, public Refreshable, public LiveList {
public:
    explicit DummyScreen(const QString &title) { setWindowTitle(title); resize(300, 200); }
    void refreshSearch() override { ++refreshed; }
    void tablesChanged(const QStringList &tables) override { told << tables; }
    int refreshed = 0;
    // One entry per tablesChanged call, in call order, so merged notices show up as a single
    // entry.
    QList<QStringList> told;
};

// Closes whatever modal window is up once the event loop runs.
void closeModalSoon(std::function<void(QWidget *)> inspect = {})
{
    // A zero-delay single shot runs only once the dialog's own exec loop is spinning, because exec
    // blocks the caller; inspect then sees the dialog while it is still open, and if no modal
    // widget is up the timer does nothing.
    QTimer::singleShot(0, [inspect] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            if (inspect) inspect(w);
            w->close();
        }
    });
}

} // namespace

class MainWindow : public ::testing::Test {
protected:
    // Clears any window left active before the test, so focus and modal lookups start from
    // nothing.
    void SetUp() override { qApp->setActiveWindow(nullptr); }
    std::unique_ptr<TFmMain> make(const QString &carManage = QString())
    {
        // A null carManage leaves the stored setting alone; any non-null string, even an empty
        // one, is written first so the window reads it when built.
        if (!carManage.isNull()) Settings::write(*dm, QStringLiteral("CARMANAGE"), carManage);
        auto m = std::make_unique<TFmMain>(*dm, prompt);
        m->setLogin(admin());
        // Only TFmCarAdd gets a factory here, which is why other screens' actions can show as
        // disabled in the tab test.
        m->registerScreen(QStringLiteral("TFmCarAdd"), TFmMain::Kind::Child,
                          [](TFmMain &) { return new DummyScreen(QStringLiteral("차량등록")); });
        // A fixed size keeps the toolbar layout, and so the exit button's position, the same on
        // every run.
        m->resize(1366, 768);
        m->show();
        return m;
    }
    // Grade HI passes both the options check and the account-registration check in the tests
    // below.
    static LoginState admin()
    {
        LoginState s;
        s.UserGrade = QStringLiteral("HI");
        s.SeeAllUsers = true;
        s.UserNo = QStringLiteral("DOVRA");
        s.LoggedIn = true;
        return s;
    }
    // Looks actions up by object name among all of the window's children, so menu and toolbar
    // entries share one lookup.
    QAction *action(TFmMain &m, const char *name) { return m.findChild<QAction *>(QLatin1String(name)); }
    QWidget *button(TFmMain &m, const char *name)
    {
        auto *bar = m.findChild<QToolBar *>(QStringLiteral("SpeedBar"));
        // widgetForAction gives the tool button the bar made for the action, whose geometry the
        // layout checks compare.
        return bar->widgetForAction(action(m, name));
    }

    // Declared before dm so the installation exists when makeDM runs in dm's initializer; members
    // initialize in declaration order.
    test::TestInstall install;
    std::unique_ptr<TDM> dm = install.makeDM();
    ScriptedPrompt prompt;
};

TEST_F(MainWindow, VehicleManagementSwitchShowsExactlyItsItems)
{
    // Items shown only when CARMANAGE is exactly YES.
    const char *cm[] = {"SbCarFix", "SbCarOil", "SbCarFee", "SbBoHeom", "SbCarFeeCalc",
                        "MnSeparator", "MnOil", "MnBaseSet", "MnCarFeeList"};
    const char *always[] = {"SbCarAdd", "SbBusiness", "SbCarRent", "SbTotalRent", "SbExpirRent", "SbExpirCheck",
                            "SbExit", "MnOption", "MnUser", "MnBusiness", "MnID", "MnBackup"};
    // Lowercase yes shows the switch is case-sensitive: for it, as for NO, on is false.
    for (const QString &value : {QStringLiteral("NO"), QStringLiteral("yes"), QStringLiteral("YES")}) {
        auto m = make(value);
        const bool on = value == QLatin1String("YES");
        for (const char *n : cm) EXPECT_EQ(action(*m, n)->isVisible(), on) << n << " " << value.toStdString();
        for (const char *n : always) EXPECT_TRUE(action(*m, n)->isVisible()) << n;
        // The expiry submenu follows the same switch through its menu action.
        EXPECT_EQ(m->findChild<QMenu *>(QStringLiteral("MnExpiry"))->menuAction()->isVisible(), on);
        // The exit button follows the last visible button.
        QWidget *exit = button(*m, "SbExit");
        // With the vehicle items on, the last button before exit is SbCarFeeCalc, otherwise
        // SbExpirCheck; a gap under 16 pixels shows that hidden buttons leave no hole.
        QWidget *before = button(*m, on ? "SbCarFeeCalc" : "SbExpirCheck");
        EXPECT_GT(exit->x(), before->x());
        EXPECT_LT(exit->x() - (before->x() + before->width()), 16) << value.toStdString();
    }
}

TEST_F(MainWindow, OptionsSwitchTheMainWindowAtOnce)
{
    auto m = make(QStringLiteral("NO"));
    // The callback runs inside the options dialog's loop, so each click takes effect on the main
    // window and the stored settings while the dialog is still open, with no OK needed.
    closeModalSoon([&](QWidget *options) {
        auto *box = options->findChild<QCheckBox *>(QStringLiteral("CbCarManage"));
        EXPECT_FALSE(box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_TRUE(action(*m, "SbCarFix")->isVisible());
        EXPECT_EQ(Settings::read(*dm, QStringLiteral("CARMANAGE")), QStringLiteral("YES"));
        auto *backup = options->findChild<QCheckBox *>(QStringLiteral("CbAutoBackup"));
        // With nothing stored, auto backup reads as on; unticking it stores NO at once.
        EXPECT_TRUE(backup->isChecked());
        QTest::mouseClick(backup, Qt::LeftButton);
        EXPECT_EQ(Settings::read(*dm, QStringLiteral("AUTOBACKUP")), QStringLiteral("NO"));
        // Unticking the vehicle box again hides the items, so the switch works both ways.
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_FALSE(action(*m, "SbCarFix")->isVisible());
    });
    // trigger runs the dialog modally and returns only after closeModalSoon's timer closes it.
    action(*m, "MnOption")->trigger();
    EXPECT_TRUE(prompt.shown.isEmpty());

    // Refused for grade B, and while a working window is open.
    LoginState b = admin();
    // Any grade text other than those allowed gets the same refusal before the dialog would open.
    b.UserGrade = QStringLiteral("B급 사용자");
    m->setLogin(b);
    action(*m, "MnOption")->trigger();
    EXPECT_EQ(prompt.texts().value(0), QStringLiteral("옵션설정은 'A급 사용자' 이상만 접근을 허용합니다."));
    // An account without a known grade is refused like grade C.
    for (const QString &grade : {QString(), QStringLiteral("C급 사용자"), QStringLiteral("최고관리자")}) {
        // prompt.shown builds up across triggers, so it is cleared each round to make value(0)
        // this round's message.
        prompt.shown.clear();
        LoginState unknown = admin();
        unknown.UserGrade = grade;
        unknown.SeeAllUsers = false;
        m->setLogin(unknown);
        action(*m, "MnOption")->trigger();
        EXPECT_EQ(prompt.texts().value(0), QStringLiteral("옵션설정은 'A급 사용자' 이상만 접근을 허용합니다.")) << grade.toStdString();
    }
    m->setLogin(admin());
    // With a child window open even the admin is refused; only the start of the message is
    // checked.
    m->openScreen(QStringLiteral("TFmCarAdd"));
    prompt.shown.clear();
    action(*m, "MnOption")->trigger();
    EXPECT_TRUE(prompt.texts().value(0).startsWith(QStringLiteral("작업창이 열려 있어서 옵션 설정 메뉴로 들어갈 수 없습니다.")));
}

TEST_F(MainWindow, ChildWindowsAreSingleAndFollowTheirTabs)
{
    auto m = make(QStringLiteral("NO"));
    EXPECT_TRUE(action(*m, "SbCarAdd")->isEnabled());
    EXPECT_FALSE(action(*m, "SbBusiness")->isEnabled()); // its screen is not there yet
    action(*m, "SbCarAdd")->trigger();
    QWidget *first = m->childWindow(QStringLiteral("TFmCarAdd"));
    ASSERT_NE(first, nullptr);
    // A second trigger reuses the open window, so the window count and the tabs stay at one.
    action(*m, "SbCarAdd")->trigger();
    EXPECT_EQ(m->childWindow(QStringLiteral("TFmCarAdd")), first);
    EXPECT_EQ(m->openChildCount(), 1);
    EXPECT_EQ(m->tabRow()->count(), 1);
    // The tab takes the screen's window title.
    EXPECT_EQ(m->tabRow()->tabText(0), QStringLiteral("차량등록"));

    auto *sub = m->mdiArea()->subWindowList().value(0);
    sub->showMinimized();
    // Triggering the action for a minimized child restores it and adds no tab.
    action(*m, "SbCarAdd")->trigger();
    EXPECT_FALSE(sub->isMinimized());
    EXPECT_EQ(m->tabRow()->count(), 1);

    sub->close();
    // Closing finishes through the event loop, so processEvents lets the window drop the child and
    // its tab before the checks.
    QApplication::processEvents();
    EXPECT_EQ(m->childWindow(QStringLiteral("TFmCarAdd")), nullptr);
    EXPECT_EQ(m->tabRow()->count(), 0);
}

TEST_F(MainWindow, RefreshOpenScreensSkipsTheScreenThatReconnected)
{
    auto m = make(QStringLiteral("NO"));
    // Ties the key CARADD to the TFmCarAdd window, so RefreshOpenScreens can compare it with
    // dm->CurrentScreen.
    m->registerRefreshable(QStringLiteral("CARADD"), QStringLiteral("TFmCarAdd"));
    auto *screen = static_cast<DummyScreen *>(m->openChild(QStringLiteral("TFmCarAdd")));
    dm->CurrentScreen = QStringLiteral("CARFEE");
    m->RefreshOpenScreens();
    EXPECT_EQ(screen->refreshed, 1);
    // When CurrentScreen names this screen's own key it is skipped, so the count stays at one.
    dm->CurrentScreen = QStringLiteral("CARADD");
    m->RefreshOpenScreens();
    EXPECT_EQ(screen->refreshed, 1);
}

// A child screen gets the keyboard itself: its first input has the focus, not the frame around it,
// so typing and the screen's own F2/F12 keys reach it at once.
// Saves elsewhere reach the open screens at once; while a message is open
// (a screen's own "추가하였습니다." after its save) they are held, merged, and
// told once it is answered, so the screen under it is never disturbed.
TEST_F(MainWindow, SavesElsewhereWaitForAnOpenMessage)
{
    auto m = make(QStringLiteral("NO"));
    auto *screen = static_cast<DummyScreen *>(m->openChild(QStringLiteral("TFmCarAdd")));
    // With no message open, the notice reaches the screen right away.
    m->tablesChanged({QStringLiteral("CAR")});
    EXPECT_EQ(screen->told, QList<QStringList>({{QStringLiteral("CAR")}}));
    screen->told.clear();

    QMessageBox box(QMessageBox::Information, QStringLiteral("확인"), QStringLiteral("추가하였습니다."), QMessageBox::Ok, m.get());
    QList<QStringList> toldWhileOpen;
    // The timer fires inside box.exec's loop, so both notices arrive while the message is modal;
    // the nested 600 ms timer samples the screen and then closes the box.
    QTimer::singleShot(0, [&] {
        m->tablesChanged({QStringLiteral("CAR")});
        m->tablesChanged({QStringLiteral("CARCHECK"), QStringLiteral("CAR")});
        QTimer::singleShot(600, [&] {
            toldWhileOpen = screen->told;
            box.accept();
        });
    });
    box.exec();
    EXPECT_TRUE(toldWhileOpen.isEmpty());
    // Delivery after the box closes comes later in the event loop, so QTRY polls for up to 2000
    // ms.
    QTRY_COMPARE_WITH_TIMEOUT(screen->told.size(), 1, 2000);
    // The two notices merge into one list without the repeated CAR, in first-seen order: CAR,
    // CARCHECK.
    EXPECT_EQ(screen->told[0], QStringList({QStringLiteral("CAR"), QStringLiteral("CARCHECK")}));
}

TEST_F(MainWindow, AnOpenedScreenHasTheKeyboard)
{
    auto m = make(QStringLiteral("NO"));
    QLineEdit *input = nullptr;
    // Registering the same key again replaces the factory make() installed.
    m->registerScreen(QStringLiteral("TFmCarAdd"), TFmMain::Kind::Child, [&input](TFmMain &) {
        auto *screen = new DummyScreen(QStringLiteral("차량등록"));
        auto *layout = new QVBoxLayout(screen);
        layout->addWidget(new QLineEdit(screen));
        input = new QLineEdit(screen);
        layout->addWidget(input);
        input->setFocus(); // the screen picks its first input itself
        return screen;
    });
    // The window must be active for a focus widget to be reported.
    QApplication::setActiveWindow(m.get());
    m->openScreen(QStringLiteral("TFmCarAdd"));
    QApplication::processEvents();
    ASSERT_NE(input, nullptr);
    // Focus is on the field the screen chose, the second one, not on the subwindow frame.
    EXPECT_EQ(QApplication::focusWidget(), input);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    EXPECT_EQ(input->text(), QStringLiteral("12"));
}

TEST_F(MainWindow, F12ClosesOnlyTheBareMainWindow)
{
    auto m = make(QStringLiteral("NO"));
    m->openScreen(QStringLiteral("TFmCarAdd"));
    // With a child open, F12 asks nothing at the main window level.
    QTest::keyClick(m.get(), Qt::Key_F12);
    EXPECT_TRUE(prompt.shown.isEmpty());
    m->mdiArea()->closeAllSubWindows();
    QApplication::processEvents();
    // Answering no to the exit question keeps the window open.
    prompt.answers = {false};
    QTest::keyClick(m.get(), Qt::Key_F12);
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("정말로 종료 하시겠습니까?"));
    EXPECT_EQ(prompt.shown[0].caption, QStringLiteral("종료확인"));
    EXPECT_TRUE(m->isVisible());
}

TEST_F(MainWindow, AccountsOnlyForTheTopAdministrator)
{
    auto m = make(QStringLiteral("NO"));
    LoginState a = admin();
    a.UserGrade = QStringLiteral("A급 사용자");
    m->setLogin(a);
    // Grade A is still refused account registration.
    action(*m, "MnID")->trigger();
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("관리자 등록은 최고관리자만 접근을 허용합니다.")));
    m->setLogin(admin());
    QString opened;
    // The accounts dialog opens modally; its object name identifies it before the timer closes it.
    closeModalSoon([&](QWidget *w) { opened = w->objectName(); });
    action(*m, "MnID")->trigger();
    EXPECT_EQ(opened, QStringLiteral("TFmID"));
}

TEST_F(MainWindow, ClosingAnEmbeddedInstallationMakesTheWeekdayBackup)
{
    // A stand-in backup tool on PATH: records its arguments and writes its
    // last argument (the file it was asked for) unless told to fail.
    QTemporaryDir bin;
    const QString record = bin.filePath(QStringLiteral("args.txt"));
    QFile tool(bin.filePath(QStringLiteral("gbak")));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    // The script writes one argument per line to the record file, exits with an error text when a
    // .fail marker sits beside it, and otherwise writes backup into its last argument.
    tool.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '%1'\n"
                              "[ -f '%1.fail' ] && { echo 'I/O error during open'; exit 1; }\n"
                              "for last; do :; done; echo backup > \"$last\"\n").arg(record).toUtf8());
    tool.close();
    tool.setPermissions(QFileDevice::Permissions(0x7755));
    const QByteArray oldPath = qgetenv("PATH");
    // Prepending the temporary folder makes this gbak the first found on PATH; the old value is
    // restored at the end.
    qputenv("PATH", bin.path().toUtf8() + ':' + oldPath);

    const QString root = install.folder() + QStringLiteral("backup");
    Settings::write(*dm, QStringLiteral("Backup_DIR"), root);
    auto m = make(QStringLiteral("NO"));
    // Pinning today fixes the weekday folder and the two-digit year, month and day prefix of the
    // file name.
    m->today = [] { return QDate(2026, 12, 16); }; // a Wednesday
    // Yes to the exit question lets the close go on to the backup.
    prompt.answers = {true};
    m->close();
    EXPECT_FALSE(m->isVisible());
    const QString folder = root + QStringLiteral("/요일/수요일");
    const QString file = folder + QStringLiteral("/261216MYCAR.FBK");
    EXPECT_TRUE(QFile::exists(file));
    // The tool was given the .part name, and only the final name is left afterwards.
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".part")));
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList args = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    f.close();
    // Eight arguments: -user and the server user, -fetch_password and a fourth left unchecked,
    // then -b, -v, the database file and the .part target.
    ASSERT_EQ(args.size(), 8);
    EXPECT_EQ(args.mid(0, 3), QStringList({QStringLiteral("-user"), TDM::serverUser(), QStringLiteral("-fetch_password")}));
    EXPECT_EQ(args.mid(4), QStringList({QStringLiteral("-b"), QStringLiteral("-v"), install.databaseFile(), file + QStringLiteral(".part")}));
    EXPECT_FALSE(args.contains(TDM::serverPassword())); // never on the command line
    // Only one prompt is shown during the close.
    EXPECT_TRUE(prompt.texts().size() == 1) << prompt.texts().join(QLatin1Char('|')).toStdString();
    // The close leaves the data module's connection disconnected.
    EXPECT_FALSE(dm->AdoConnR.isConnected());

    // A failing tool: the failure is shown, the last good backup stays.
    QFile(record + QStringLiteral(".fail")).open(QIODevice::WriteOnly);
    prompt.shown.clear();
    // On failure runEmbeddedBackup returns an empty path.
    EXPECT_TRUE(m->runEmbeddedBackup().isEmpty());
    ASSERT_EQ(prompt.texts().size(), 1);
    EXPECT_TRUE(prompt.texts()[0].startsWith(QStringLiteral("종료시 자동 백업을 하지 못했습니다.")));
    // The failure message carries the tool's own output.
    EXPECT_TRUE(prompt.texts()[0].contains(QStringLiteral("I/O error during open")));
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The failed run leaves the earlier backup file's content as it was.
    EXPECT_EQ(kept.readAll(), QByteArray("backup\n"));
    qputenv("PATH", oldPath);

    // Sunday is checked on its own because the close path above only used the Wednesday.
    EXPECT_EQ(TFmMain::weekdayName(QDate(2026, 12, 13)), QStringLiteral("일요일"));
}

TEST_F(MainWindow, ClosingWithoutTheDatabaseFileSaysSoAndKeepsRunning)
{
    auto m = make(QStringLiteral("NO"));
    m->show();
    // Points the installation at a folder with no database file, so the backup has nothing to
    // copy.
    install.writeNorvi(install.folder() + QStringLiteral("elsewhere/"), QString());
    prompt.answers = {true};
    // close returns false: the missing file is reported as the second prompt and the window stays.
    EXPECT_FALSE(m->close());
    EXPECT_EQ(prompt.texts().value(1), QStringLiteral("원본 폴더 안에 자료가 없어서 백업를 진행할 수 없습니다."));
    EXPECT_TRUE(m->isVisible());
}

TEST_F(MainWindow, LocalhostWithAnOpenWindowKeepsRunning)
{
    auto m = make(QStringLiteral("NO"));
    // With the server named localhost, closing while a child is open warns and keeps the window.
    IniFile(install.folder() + QStringLiteral("Norvi.ini")).writeString(QStringLiteral("Norvi"), QStringLiteral("SERVERNAME"), QStringLiteral("localhost"));
    m->openScreen(QStringLiteral("TFmCarAdd"));
    prompt.answers = {true};
    m->close();
    EXPECT_TRUE(m->isVisible());
    EXPECT_TRUE(prompt.texts().value(1).startsWith(QStringLiteral("주의) 작업하고 있는 창이 열려 있어서")));
    // AUTOBACKUP NO: no backup question at all.
    Settings::write(*dm, QStringLiteral("AUTOBACKUP"), QStringLiteral("NO"));
    prompt.shown.clear();
    prompt.answers = {true};
    m->close();
    // Only the exit question is asked, and the window closes even with the child still open.
    EXPECT_EQ(prompt.shown.size(), 1);
    EXPECT_FALSE(m->isVisible());
}

// The server PC's end-of-day backup: answering 예 runs the backup window
// unseen — the weekday backup and, being due, the monthly one — through
// the real server.
TEST(MainWindowServer, ClosingOnTheServerPcMakesTheWeekdayAndMonthlyBackups)
{
    // Runs only when server tests are enabled, and starts the real server first.
    if (!test::serverTestsEnabled()) GTEST_SKIP() << "DOVRA_SERVER_TESTS is not 1";
    ASSERT_TRUE(test::controlServer(QStringLiteral("start")));
    test::TestInstall install(true);
    auto dm = install.makeDM();
    ScriptedPrompt prompt;
    const QString root = install.folder() + QStringLiteral("backup");
    Settings::write(*dm, QStringLiteral("Backup_DIR"), root);
    Settings::write(*dm, QStringLiteral("AUTOBACKUP"), QStringLiteral("YES"));
    TFmMain m(*dm, prompt);
    LoginState admin;
    admin.UserGrade = QStringLiteral("HI");
    admin.SeeAllUsers = true;
    admin.LoggedIn = true;
    m.setLogin(admin);
    // Every real screen is registered so the close can run the backup window unseen.
    registerAllScreens(m);
    // A fixed Monday picks the weekday folder and makes the monthly backup due.
    m.today = [] { return QDate(2024, 12, 30); }; // a Monday
    m.show();
    // Two yes answers: one for the exit question, one for the automatic backup question.
    prompt.answers = {true, true};
    m.close();
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(prompt.shown.value(1).text, QStringLiteral("자동으로 백업 처리 하시겠습니까?"));
    EXPECT_EQ(prompt.shown.size(), 2) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/요일/월요일/241230MYCAR.FBK")));
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/연도/2024/12월/241230MYCAR.FBK")));
    // After the monthly backup, the next due day is stored as the first day of the following
    // month.
    EXPECT_EQ(Settings::read(*dm, QStringLiteral("NEXT_BACKUP_DAY")), QStringLiteral("2025-01-01"));
}

// A save whose commit answer was lost waits for the server with the window
// painting: meanwhile nothing else uses the connection (a statement is
// refused, saves elsewhere are held until the wait ends), 취소 ends the wait
// as uncertain, and the window, once gone, leaves nothing of it on the
// connection.
TEST_F(MainWindow, TheLostCommitWaitHoldsTheConnectionAndCanBeCancelled)
{
    auto m = make(QStringLiteral("NO"));
    auto *screen = static_cast<DummyScreen *>(m->openChild(QStringLiteral("TFmCarAdd")));
    DbConnection &db = dm->AdoConnR;
    // Connects before the server name changes, so this attachment exists while new ones are
    // refused.
    db.connect();
    // Every new attachment is refused, as by a server that is away.
    ASSERT_TRUE(IniFile(dm->NorviIniPath()).writeString(QStringLiteral("Norvi"), QStringLiteral("SERVERNAME"), QStringLiteral("127.0.0.2")));
    // A 60 s bound with 200 ms retries keeps the wait running well past the cancel at 1200 ms.
    db.lostCommitWait.boundMs = 60000;
    db.lostCommitWait.retryMs = 200;
    bool refused = false, heldMeanwhile = false;
    QList<QStringList> toldMeanwhile;
    // At 600 ms, inside the wait, the connection reports held, a query throws DbError and a table
    // notice is held back.
    QTimer::singleShot(600, [&] {
        heldMeanwhile = db.held();
        try {
            db.query(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
        } catch (const DbError &) {
            refused = true;
        }
        m->tablesChanged({QStringLiteral("CAR")});
        toldMeanwhile = screen->told;
    });
    QTimer::singleShot(1200, [&] {
        // Clicks every cancel button the wait put up, ending it early.
        for (QPushButton *b : m->findChildren<QPushButton *>(QStringLiteral("BtnCancelJob"))) b->click();
    });
    QElapsedTimer clock;
    clock.start();
    // Cancelling ends the search with Uncertain.
    EXPECT_EQ(findLostCommit(db, [] { return true; }), LostCommit::Uncertain);
    EXPECT_LT(clock.elapsed(), 30000); // ended by 취소, not by the bound
    EXPECT_TRUE(heldMeanwhile);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(toldMeanwhile.isEmpty());
    EXPECT_FALSE(db.held());
    QTRY_COMPARE_WITH_TIMEOUT(screen->told.size(), 1, 2000); // told once the wait is over
    // Clears the server name again for the rest of the installation's use.
    IniFile(dm->NorviIniPath()).writeString(QStringLiteral("Norvi"), QStringLiteral("SERVERNAME"), QString());

    // Destroying the window must leave the connection's waiting and pause hooks empty.
    m.reset();
    EXPECT_FALSE(db.lostCommitWait.waiting);
    EXPECT_FALSE(db.lostCommitWait.pause);
}
