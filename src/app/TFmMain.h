#pragma once

#include "services/ScreenContext.h"
#include "services/LoginState.h"
#include "services/Refreshable.h"

#include <QDate>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTabBar;
class QTimer;
class QToolBar;

namespace dovra {

class ProgressPanel;

class Prompt;
class ReportOutput;
class StartPage;
class TDM;

// The main window: speed bar, menus, tab row over the child windows, the
// title picture, the keep-alive timer and the closing sequence.
class TFmMain : public QMainWindow {
    Q_OBJECT
public:
    enum class Kind { Child, Modal };
    using Factory = std::function<QWidget *(TFmMain &)>;

    // Runs the start-up upgrade items of the database as part of its creation;
    // given the outcome of their columns (seen to at start-up, before the
    // login), only the event triggers.
    TFmMain(TDM &dm, Prompt &prompt, std::optional<bool> columnsUpgraded = std::nullopt, QWidget *parent = nullptr);
    ~TFmMain() override;

    TDM &dm() { return m_dm; }
    Prompt &prompt() { return m_prompt; }
    const LoginState &login() const { return m_login; }
    void setLogin(const LoginState &login) { m_login = login; }
    // Starts the listener of saves made on other PCs and hands what it tells
    // to the start page and the open lists.
    void followSavesElsewhere();
    void tablesChanged(const QStringList &tables);
    bool upgradeSucceeded() const { return m_upgradeOk; }

    // Screens register here; until a screen is registered its button and
    // menu item stay disabled. Keys are the window class names ("TFmCarAdd").
    void registerScreen(const QString &key, Kind kind, Factory factory);
    // Opens a screen by key following the child-window or modal rules.
    void openScreen(const QString &key);
    QWidget *openChild(const QString &key);
    QWidget *childWindow(const QString &key) const;
    int openChildCount() const;
    QMdiArea *mdiArea() const { return m_mdi; }
    QTabBar *tabRow() const { return m_tabs; }

    // What a screen opened from here is handed.
    ScreenContext context();

    // Where reports go: the preview window and the printer (replaceable in tests).
    ReportOutput &reportOutput() { return *m_reportOutput; }
    void setReportOutput(ReportOutput *output) { m_reportOutput = output; }

    // Shows or hides the vehicle-management menus and buttons.
    void applyCarManage(bool on);
    // Shows the start page, or the title picture alone.
    void applyStartPage(bool on);
    StartPage *startPage() const { return m_startPage; }
    // Opens a screen and, when it can, on the vehicle (and record) named.
    void openScreenOn(const QString &key, const QString &carNo, const QString &record);

    // Re-runs the searches of the open list screens other than the one
    // named by the data module's CurrentScreen.
    void RefreshOpenScreens();
    void registerRefreshable(const QString &code, const QString &key);

    // The main window's connection check (reconnect convention); shows the
    // reconnect message and returns false when it fails.
    bool checkConnection();

    // Injectable for tests: today's date, and the backup tool's program name.
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    QString backupProgram = QStringLiteral("gbak");
    // Filled by the backup screen: the LOCALHOST end-of-day backup.
    std::function<void(TFmMain &)> localhostBackup;

    // The end-of-day backup of an embedded installation; returns the
    // backup file name, or an empty text when none was started.
    QString runEmbeddedBackup();
    static QString weekdayName(const QDate &date);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Screen {
        Kind kind = Kind::Child;
        Factory factory;
        QPointer<QMdiSubWindow> window;
        QList<QAction *> actions;
    };

    QAction *addSpeedButton(const QString &name, const QString &caption, const QString &key, bool cm);
    QAction *addMenuItem(QMenu *menu, const QString &name, const QString &caption, const QString &key, bool cm);
    void buildMenus();
    void buildSpeedBar();
    void onOptions();
    void onAccounts();
    void onBackupMenu();
    // Alt+Home: the keyboard goes to the start page's list.
    void focusStartPage();
    // Every open screen that can search again does, and the start page reads again.
    void refreshAllOpenScreens();
    void updateEnabled();
    void addTab(QMdiSubWindow *window);
    void removeTab(QMdiSubWindow *window);
    // The screen a child window shows (inside its scroll area, when it has one).
    static QWidget *screenIn(QMdiSubWindow *window);
    bool otherWindowsOpen() const;
    bool confirmClose();

    TDM &m_dm;
    Prompt &m_prompt;
    LoginState m_login;
    bool m_upgradeOk = true;
    QToolBar *m_speedBar;
    QTabBar *m_tabs;
    QMdiArea *m_mdi;
    void startKeepAlive();
    QTimer *m_keepAlive = nullptr;
    // Tables changed elsewhere while a message or question was open: told
    // to the screens once it is answered.
    QStringList m_heldTables;
    QTimer *m_heldTimer = nullptr;
    StartPage *m_startPage = nullptr;
    QPointer<ProgressPanel> m_commitCheckPanel;
    QList<QAction *> m_cmActions;
    QMenu *m_expiryMenu = nullptr;
    QMap<QString, Screen> m_screens;
    QList<QPair<QString, QString>> m_refreshables; // code -> key
    bool m_closing = false;
    std::unique_ptr<ReportOutput> m_ownOutput;
    ReportOutput *m_reportOutput = nullptr;
};

} // namespace dovra
