// The program: no command-line arguments.
#include "DovraApplication.h"
#include "QuitOnSignals.h"
#include "Startup.h"
#include "SelfCheck.h"
#include "SingleInstance.h"
#include "TFmMain.h"
#include "data/ProcessSignals.h"
#include "data/TDM.h"
#include "ui/Prompt.h"
#include "users/TFmLogIn.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

int main(int argc, char *argv[])
{
    dovra::blockEndingSignals();
    dovra::DovraApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("DOVRA_SELFCHECK")) return dovra::runSelfCheck();

    dovra::SingleInstance guard(QFileInfo(QCoreApplication::applicationFilePath()).baseName(), dovra::Startup::installationFolderPath());
    if (!guard.claim()) return 0;

    dovra::Startup::setUpApplication();
    dovra::QtPrompt prompt;
    app.setPrompt(&prompt);
    dovra::Startup startup(dovra::Startup::installationFolder(prompt), prompt);
    QObject::connect(&guard, &dovra::SingleInstance::activateRequested, [&startup] {
        QWidget *w = startup.mainWindow() && startup.mainWindow()->isVisible() ? startup.mainWindow()
                                                                                : QApplication::activeWindow();
        if (!w) w = QApplication::activeModalWidget();
        if (!w) return;
        if (w->isMinimized()) w->showNormal();
        w->raise();
        w->activateWindow();
        if (QWidget *popup = QApplication::activeModalWidget(); popup && popup->isVisible() && popup->isEnabled()) {
            popup->raise();
            popup->activateWindow();
        }
    });

    // A logout or kill ends the program as closing it would, without
    // questions: what is not committed is rolled back, the database let go.
    const auto quit = [&startup] {
        if (dovra::TDM *dm = startup.dm()) {
            if (dm->AdoConnR.inTransaction()) {
                try {
                    dm->AdoConnR.rollback();
                } catch (...) {
                }
            }
        }
#ifdef Q_OS_UNIX
        ::alarm(10); // a last resort should a window not let go
#endif
        QCoreApplication::exit(0);
    };
    dovra::quitOnSignals(quit);

    // Start-up timing for the benchmark: the login window is shown and painted
    // once, then the program ends as if the login had been cancelled.
    if (qEnvironmentVariableIsSet("DOVRA_BENCH_STARTUP"))
        startup.runLogin = [](dovra::TFmLogIn &login) {
            login.show();
            QCoreApplication::processEvents();
            login.repaint();
            return dovra::TFmLogIn::Outcome::Failed;
        };

    // Memory after login for the benchmark: logs in as "id:password", and two
    // seconds after the main window shows prints its resident memory and ends
    // at once (no closing work).
    const bool memoryAfterLogin = qEnvironmentVariableIsSet("DOVRA_BENCH_LOGIN");
    if (memoryAfterLogin)
        startup.runLogin = [](dovra::TFmLogIn &login) {
            const QStringList idPass = qEnvironmentVariable("DOVRA_BENCH_LOGIN").split(QLatin1Char(':'));
            login.findChild<QLineEdit *>(QStringLiteral("Ed_id"))->setText(idPass.value(0));
            login.findChild<QLineEdit *>(QStringLiteral("Ed_Pass"))->setText(idPass.value(1));
            login.tryLogin();
            return login.outcome();
        };

    const int code = startup.start();
    if (code >= 0) return code;
    if (memoryAfterLogin)
        QTimer::singleShot(2000, [] {
            QFile status(QStringLiteral("/proc/self/status"));
            if (status.open(QIODevice::ReadOnly))
                for (const QByteArray &line : status.readAll().split('\n'))
                    if (line.startsWith("VmRSS:")) std::printf("rss_kb=%s\n", line.mid(6).trimmed().split(' ').value(0).constData());
            std::fflush(stdout);
            std::_Exit(0);
        });
    prompt.setParent(startup.mainWindow());
    return app.exec();
}
