#include "Startup.h"

#include "Screens.h"
#include "Installation.h"
#include "TFmLoGo.h"
#include "alarms/AlarmScan.h"
#include "home/StartPage.h"
#include "TFmMain.h"
#include "data/DbError.h"
#include "data/IniFile.h"
#include "data/Schema.h"
#include "data/TDM.h"
#include "ui/Prompt.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>
#include <QTranslator>

#include <future>

void dovraInitResources();

namespace dovra {

Startup::Startup(QString exeFolder, Prompt &prompt)
    : m_exeFolder(std::move(exeFolder))
    , m_prompt(prompt)
{
    runLogin = [](TFmLogIn &login) {
        login.exec();
        return login.outcome();
    };
    alarmScan = [this](TDM &dm, const LoginState &login, TFmMain &main) {
        // One scan for the alarm window and the start page's alarm lines.
        const QDate today = QDate::currentDate();
        if (const std::optional<AlarmScanResult> scan = runStartupAlarmScan(dm, m_prompt, login, &main, today, {}, kDueDays))
            main.startPage()->useAlarmScan(*scan, today);
    };
}

Startup::~Startup() = default;

void Startup::setUpApplication()
{
    QApplication::setApplicationDisplayName(QStringLiteral("Dovra"));
    ::dovraInitResources();
    // The icon's pictures are read on another thread while the start-up goes
    // on; the windows take the icon when it arrives, at the event loop's
    // first turn (the splash's, or the login window's when there is none).
    QThreadPool::globalInstance()->start([] {
        QList<QImage> images;
        for (const char *size : {"32", "64", "256"}) images.append(QImage(QStringLiteral(":/icons/dovra-%1.png").arg(QLatin1String(size))));
        QMetaObject::invokeMethod(
            qApp,
            [images] {
                QIcon icon;
                for (const QImage &image : images)
                    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
                QApplication::setWindowIcon(icon);
            },
            Qt::QueuedConnection);
    });
    QGuiApplication::setDesktopFileName(QStringLiteral("dovra"));
    auto *translator = new QTranslator(qApp);
    if (translator->load(QStringLiteral("qtbase_ko"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    // Dates, numbers and the standard dialogs speak Korean also on a PC set up in another language.
    if (QLocale::system().language() != QLocale::Korean) QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    if (QFontDatabase::families().contains(QStringLiteral("NanumGothic"))) {
        QFont f(QStringLiteral("NanumGothic"));
        f.setPointSize(10);
        QApplication::setFont(f);
    }
}

QString Startup::installationFolderPath()
{
    const QString chosen = TDM::defaultExeFolder();
    if (!qEnvironmentVariableIsEmpty("DOVRA_HOME") || !findFileAnyCase(chosen, QStringLiteral("Norvi.ini")).isEmpty()) return chosen;
    return Installation::personalFolder();
}

QString Startup::installationFolder(Prompt &prompt)
{
    const QString chosen = installationFolderPath();
    if (chosen == TDM::defaultExeFolder()) return chosen;
    const QString personal = chosen;
    if (!QFileInfo::exists(personal)) {
        QString message;
        if (Installation::create(personal, false, &message) == Installation::Result::Created)
            prompt.message(QStringLiteral("처음 시작하여 자료 폴더를 새로 만들었습니다.\n\n") + QDir::toNativeSeparators(personal)
                           + QStringLiteral("\n\n이 폴더에 자료가 저장됩니다. 다른 PC의 서버에 접속하려면 이 폴더의 Norvi.ini를 고치세요."));
        else
            prompt.message(message);
    }
    return personal;
}

int Startup::start()
{
    // "Norvi.ini" must exist (its name is matched without regard to case).
    if (findFileAnyCase(m_exeFolder, QStringLiteral("Norvi.ini")).isEmpty()) {
        m_prompt.message(QStringLiteral("NORVI.INI 화일이 존재하지 않아 더 이상 진행을 할 수 없습니다."));
        return 0;
    }

    m_dm = std::make_unique<TDM>(m_exeFolder);
    // A write of a settings file cut short (the program killed meanwhile) left its temporary copy.
    for (const QString &ini : {m_dm->NorviIniPath(), m_dm->LombaIniPath(), m_dm->PalvoIniPath()})
        IniFile::removeStaleSaveFiles(ini, m_began);
    const QString server = m_dm->ServerName();
    const bool localhost = server.trimmed().toUpper() == QLatin1String("LOCALHOST");
    // The splash's picture is read on another thread while the database is attached.
    std::future<QImage> splashPicture;
    if (!localhost)
        splashPicture = std::async(std::launch::async, &TFmLoGo::loadPicture, m_dm->ExeFolder() + QStringLiteral("VEKTATITLE.gif"));
    // The schema upgrade's columns are added before the login, as the main
    // window's creation always did; the window itself (with the event
    // triggers) is made while the login window waits for the user.
    const bool upgradeOk = Schema::upgradeColumnsAtMainWindow(m_dm->AdoConnR, messagesTo(m_prompt));

    QPointer<TFmLoGo> splash;
    auto closeSplash = [&] {
        if (splash) splash->close();
    };
    if (!localhost) {
        splash = new TFmLoGo(splashPicture.get());
        splash->show();
        splash->repaint();
        QApplication::processEvents();
        m_splashShown = true;
        if (!server.trimmed().isEmpty() && !TDM::ServerPortOpen(server.trimmed(), 3050, 500)) {
            closeSplash();
            m_prompt.message(QStringLiteral("서버와 접속시 에러(포트연결실패)가 발생하였습니다.\n\n"
                                            "서버의 IP주소가 맞는지 또는 접속포트를 허용했는지 확인해 주세요."));
            m_dm.reset();
            return 0;
        }
    }
    if (!m_dm->AdoConnR.isConnected()) {
        try {
            m_dm->AdoConnR.connect();
        } catch (const DbError &e) {
            closeSplash();
            m_prompt.message(QStringLiteral("서버 IP : ") + server.trimmed()
                             + QStringLiteral("\n\nFirebird 데이터베이스와 접속시 에러가 발생 하였습니다.\n"
                                              "서버 IP 주소가 맞는지 또는 서버 PC의 Firebird 데이터베이스가 가동 중인지 확인하세요."
                                              "\n\n에러 메세지 : ")
                             + e.message());
            m_dm.reset();
            return 0;
        }
    }
    closeSplash();

    TFmLogIn login(m_dm->AdoConnR, m_prompt);
    // The main window is made while the login window waits for the user: it
    // is up and painted by then, and nobody types an ID and a password within
    // a tenth of a second. A login quicker than that finds it made after.
    const auto makeMainWindow = [this, upgradeOk] {
        if (m_main) return;
        m_main = std::make_unique<TFmMain>(*m_dm, m_prompt, upgradeOk);
        registerAllScreens(*m_main);
        if (registerScreens) registerScreens(*m_main);
    };
    QTimer whileLoggingIn;
    whileLoggingIn.setSingleShot(true);
    QObject::connect(&whileLoggingIn, &QTimer::timeout, makeMainWindow);
    whileLoggingIn.start(100);
    const TFmLogIn::Outcome outcome = runLogin(login);
    whileLoggingIn.stop();
    if (outcome != TFmLogIn::Outcome::Succeeded) {
        m_main.reset();
        m_dm.reset();
        return outcome == TFmLogIn::Outcome::Emergency ? 1 : 0;
    }
    makeMainWindow();
    m_main->setLogin(login.state());
    // Saves on other PCs reach the open lists from now on.
    m_main->followSavesElsewhere();

    // The alarm scan of the logged-in user's due alarms.
    if (alarmScan) alarmScan(*m_dm, login.state(), *m_main);

    // Without a window manager "maximised" means nothing: fill the screen first.
    if (QScreen *screen = QGuiApplication::primaryScreen()) m_main->setGeometry(screen->availableGeometry());
    m_main->showMaximized();
    return -1;
}

} // namespace dovra
