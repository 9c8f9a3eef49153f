#pragma once

#include "services/LoginState.h"
#include "users/TFmLogIn.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace dovra {

class Prompt;
class TDM;
class TFmMain;

// The program's start-up, in its fixed order: configuration, data module,
// schema upgrade, splash and port probe for a server, connection, login
// (the main window is made while the login window waits for the user:
// nothing of it is needed to log in, and the login window comes up that
// much sooner), the alarm scan, the main window shown.
class Startup {
public:
    Startup(QString exeFolder, Prompt &prompt);
    ~Startup();

    // Runs the login window; the default shows it modally.
    std::function<TFmLogIn::Outcome(TFmLogIn &)> runLogin;
    // The alarm scan after the login. Empty until the alarms arrive.
    std::function<void(TDM &, const LoginState &, TFmMain &)> alarmScan;
    // Called with each screen the main window should know (registration of screens).
    std::function<void(TFmMain &)> registerScreens;

    // Everything up to the maximised main window. Returns -1 when the program
    // goes on to its message loop, otherwise the exit code to end with.
    int start();

    TDM *dm() const { return m_dm.get(); }
    TFmMain *mainWindow() const { return m_main.get(); }
    bool splashShown() const { return m_splashShown; }
    static void setUpApplication(); // translation, font, title, icon
    // The installation folder the program runs on: DOVRA_HOME when set;
    // else the program's own folder when it holds "Norvi.ini" (a folder
    // made with dovra-setup beside the program); else the user's own folder
    // (~/dovra), created with an empty database on the very first start
    // (the user is told where). An existing folder is never changed.
    static QString installationFolder(Prompt &prompt);
    // The folder installationFolder() settles on, without making anything.
    static QString installationFolderPath();

private:
    QString m_exeFolder;
    const QDateTime m_began = QDateTime::currentDateTime();
    Prompt &m_prompt;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TFmMain> m_main;
    bool m_splashShown = false;
};

} // namespace dovra
