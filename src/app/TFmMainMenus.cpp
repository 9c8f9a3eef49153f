/*
 * Builds the main window's menu bar and speed bar, and handles the menu entries that check rights
 * or open windows before a screen opens. Each button or menu item carries a screen key; when
 * triggered, the key is split at ':', an optional suffix sets the data module's ExpiryMode, and
 * openScreen opens the screen by key. Actions marked cm, plus the separator and the expiry menu,
 * are collected in m_cmActions so that applyCarManage can show or hide them together.
 * buildSpeedBar must run before any addSpeedButton call, because it creates m_speedBar;
 * focusStartPage and applyStartPage need m_startPage to exist.
 */
#include "TFmMain.h"
#include "TFmMainTexts.h"
#include "admin/BackupService.h"
#include "services/Settings.h"
#include "TFMOption.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/TDM.h"
#include "ui/Prompt.h"
#include "ui/ProgressPanel.h"
#include "users/TFmID.h"
#include "admin/TFmUser.h"
#include "reports/ReportOutput.h"
#include "home/StartPage.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The main window's menus and speed bar, and the dialogs they open.

namespace dovra {

QAction *TFmMain::addSpeedButton(const QString &name, const QString &caption, const QString &key, bool cm)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(name);
    a->setData(key);
    m_speedBar->addAction(a);
    // The tool button is looked up only after addAction, since the bar creates it then. It gets
    // the action's object name so it can be found by name, and a fixed minimum size.
    if (auto *button = qobject_cast<QToolButton *>(m_speedBar->widgetForAction(a))) {
        button->setObjectName(name);
        button->setMinimumSize(96, 44);
    }
    if (cm) m_cmActions.append(a);
    // Example: "TFmExpirCheck:GUMSA" splits into "TFmExpirCheck" and "GUMSA", so ExpiryMode is
    // "GUMSA" before that screen opens. A key without ':' leaves ExpiryMode as it was. Speed
    // buttons skip the kCheckedScreens connection check that menu items make.
    connect(a, &QAction::triggered, this, [this, key] {
        const QStringList parts = key.split(QLatin1Char(':'));
        if (parts.size() > 1) m_dm.ExpiryMode = parts[1];
        openScreen(parts[0]);
    });
    return a;
}

QAction *TFmMain::addMenuItem(QMenu *menu, const QString &name, const QString &caption, const QString &key, bool cm)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    a->setData(key);
    if (cm) m_cmActions.append(a);
    connect(a, &QAction::triggered, this, [this, key] {
        const QStringList parts = key.split(QLatin1Char(':'));
        if (parts.size() > 1) m_dm.ExpiryMode = parts[1];
        // When checkConnection fails it has already shown the reconnect message, and the screen is
        // not opened.
        if (kCheckedScreens.contains(parts[0]) && !checkConnection()) return;
        openScreen(parts[0]);
    });
    return a;
}

void TFmMain::buildMenus()
{
    QMenu *basic = menuBar()->addMenu(QStringLiteral("기초자료"));
    basic->setObjectName(QStringLiteral("MnBasic"));
    // Options and accounts go to handlers rather than addMenuItem, because those handlers check
    // rights or open windows before anything opens.
    QAction *options = basic->addAction(QStringLiteral("옵션 설정"));
    options->setObjectName(QStringLiteral("MnOption"));
    connect(options, &QAction::triggered, this, &TFmMain::onOptions);
    addMenuItem(basic, QStringLiteral("MnUser"), QStringLiteral("회사 등록"), QStringLiteral("TFmUser"), false);
    addMenuItem(basic, QStringLiteral("MnBusiness"), QStringLiteral("거래처 등록"), QStringLiteral("TFmBusiness"), false);
    addMenuItem(basic, QStringLiteral("MnBoard"), QStringLiteral("배차 현황"), QStringLiteral("TFmBoard"), false);
    QAction *accounts = basic->addAction(QStringLiteral("관리자 등록"));
    accounts->setObjectName(QStringLiteral("MnID"));
    connect(accounts, &QAction::triggered, this, &TFmMain::onAccounts);
    addMenuItem(basic, QStringLiteral("MnImport"), QStringLiteral("엑셀 가져오기"), QStringLiteral("TFmImport"), false);
    // The separator is put with the vehicle-management items so that it hides with the three
    // entries below it.
    QAction *sep = basic->addSeparator();
    sep->setObjectName(QStringLiteral("MnSeparator"));
    m_cmActions.append(sep);
    addMenuItem(basic, QStringLiteral("MnOil"), QStringLiteral("수리점/주유소/연료 등록"), QStringLiteral("TFmOil"), true);
    addMenuItem(basic, QStringLiteral("MnBaseSet"), QStringLiteral("수리 내용 등록"), QStringLiteral("TFmBaseSet"), true);
    addMenuItem(basic, QStringLiteral("MnCarFeeList"), QStringLiteral("경비 항목 등록"), QStringLiteral("TFmCarFeeList"), true);

    m_expiryMenu = menuBar()->addMenu(QStringLiteral("만기일 관리"));
    m_expiryMenu->setObjectName(QStringLiteral("MnExpiry"));
    addMenuItem(m_expiryMenu, QStringLiteral("MnExpirGumsa"), QStringLiteral("검사 만기 현황"), QStringLiteral("TFmExpirCheck:GUMSA"), false);
    addMenuItem(m_expiryMenu, QStringLiteral("MnExpirBoheom"), QStringLiteral("보험 만기 현황"), QStringLiteral("TFmExpirCheck:BOHEOM"), false);
    addMenuItem(m_expiryMenu, QStringLiteral("MnExpirBunnap"), QStringLiteral("보험 분납 현황"), QStringLiteral("TFmExpirCheck:BUNNAP"), false);
    addMenuItem(m_expiryMenu, QStringLiteral("MnBoNapbuDate"), QStringLiteral("보험 납부일 조회"), QStringLiteral("TFmBoNapbuDate"), false);
    // The whole expiry menu is hidden through its menu action, even though none of its items are
    // marked cm.
    m_cmActions.append(m_expiryMenu->menuAction());

    QMenu *system = menuBar()->addMenu(QStringLiteral("시스템정보"));
    system->setObjectName(QStringLiteral("MnSystem"));
    // The keyboard's way to the start page, under whatever windows are open.
    QAction *start = system->addAction(QStringLiteral("오늘 할 일"));
    start->setObjectName(QStringLiteral("MnStartPage"));
    start->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home)); // the browsers' "home": inputs keep Ctrl+Home
    start->setShortcutContext(Qt::WindowShortcut);
    connect(start, &QAction::triggered, this, &TFmMain::focusStartPage);
    // The action is also added to the window itself, so its window-wide shortcut belongs to the
    // main window and not only to the menu.
    addAction(start);
    QAction *backup = system->addAction(QStringLiteral("자료 백업/복구"));
    backup->setObjectName(QStringLiteral("MnBackup"));
    // The key stored on this item is not used by its handler: onBackupMenu opens "TFmBackup"
    // itself after checking for open child windows.
    backup->setData(QStringLiteral("TFmBackup"));
    connect(backup, &QAction::triggered, this, &TFmMain::onBackupMenu);
}

void TFmMain::focusStartPage()
{
    // When the start page is hidden this does nothing. Clearing the active sub-window takes focus
    // away from the children, and refreshIfStale reads the page again only if it is needed. If the
    // list has no current item and has rows, the first row is selected so the arrow keys have a
    // starting point.
    if (!m_startPage->isVisible()) return;
    m_mdi->setActiveSubWindow(nullptr);
    m_startPage->refreshIfStale();
    m_startPage->list()->setFocus(Qt::ShortcutFocusReason);
    if (!m_startPage->list()->currentItem() && m_startPage->list()->topLevelItemCount() > 0)
        m_startPage->list()->setCurrentItem(m_startPage->list()->topLevelItem(0));
}

void TFmMain::buildSpeedBar()
{
    m_speedBar = addToolBar(QStringLiteral("SpeedBar"));
    m_speedBar->setObjectName(QStringLiteral("SpeedBar"));
    m_speedBar->setMovable(false);
    m_speedBar->setFloatable(false);
    m_speedBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QFont f = m_speedBar->font();
    // For example, a 9-point font becomes 9.9 points, and bold.
    f.setPointSizeF(f.pointSizeF() * 1.1);
    f.setBold(true);
    m_speedBar->setFont(f);
    addSpeedButton(QStringLiteral("SbCarAdd"), QStringLiteral("차량 등록"), QStringLiteral("TFmCarAdd"), false);
    addSpeedButton(QStringLiteral("SbBusiness"), QStringLiteral("거래처 등록"), QStringLiteral("TFmBusiness"), false);
    addSpeedButton(QStringLiteral("SbCarRent"), QStringLiteral("임대 등록"), QStringLiteral("TFmCarRent"), false);
    addSpeedButton(QStringLiteral("SbTotalRent"), QStringLiteral("임대 현황"), QStringLiteral("TfmTotalRent"), false);
    addSpeedButton(QStringLiteral("SbBoard"), QStringLiteral("배차 현황"), QStringLiteral("TFmBoard"), false);
    addSpeedButton(QStringLiteral("SbExpirRent"), QStringLiteral("임대 만기"), QStringLiteral("TFmExpirRent"), false);
    addSpeedButton(QStringLiteral("SbExpirCheck"), QStringLiteral("검사 만기"), QStringLiteral("TFmExpirCheck:GUMSA"), false);
    addSpeedButton(QStringLiteral("SbCarFix"), QStringLiteral("정비 현황"), QStringLiteral("TFmCarFix"), true);
    addSpeedButton(QStringLiteral("SbCarOil"), QStringLiteral("연료 현황"), QStringLiteral("TFmCarOil"), true);
    addSpeedButton(QStringLiteral("SbCarFee"), QStringLiteral("기타 경비"), QStringLiteral("TFmCarFee"), true);
    addSpeedButton(QStringLiteral("SbBoHeom"), QStringLiteral("차량 보험"), QStringLiteral("TFmBoHeom"), true);
    addSpeedButton(QStringLiteral("SbCarFeeCalc"), QStringLiteral("차량 통계"), QStringLiteral("TFmCarFeeCalc"), true);
    // The exit action has no screen key and is not in m_cmActions. It calls close, so closeEvent's
    // question and backup still run.
    auto *exit = new QAction(QStringLiteral("종료(F12)"), this);
    exit->setObjectName(QStringLiteral("SbExit"));
    m_speedBar->addAction(exit);
    if (auto *button = qobject_cast<QToolButton *>(m_speedBar->widgetForAction(exit))) {
        button->setObjectName(QStringLiteral("SbExit"));
        button->setMinimumSize(96, 44);
    }
    connect(exit, &QAction::triggered, this, &QWidget::close);
}

void TFmMain::applyCarManage(bool on)
{
    // This changes visibility only. If the start page is shown, it is read again after the change.
    for (QAction *a : std::as_const(m_cmActions)) a->setVisible(on);
    if (m_startPage && m_startPage->isVisible()) m_startPage->refresh();
}

void TFmMain::applyStartPage(bool on)
{
    m_startPage->setVisible(on);
    if (on) m_startPage->refresh();
}

void TFmMain::onOptions()
{
    // Users with read-only grade B or C are refused first. So they see the rights message even
    // when other windows are open.
    if (m_login.readOnlyB() || m_login.readOnlyC()) {
        m_prompt.message(QStringLiteral("옵션설정은 'A급 사용자' 이상만 접근을 허용합니다."));
        return;
    }
    // The options dialog runs modally through exec and returns only when it is closed.
    if (otherWindowsOpen()) {
        m_prompt.message(QStringLiteral("작업창이 열려 있어서 옵션 설정 메뉴로 들어갈 수 없습니다. \n"
                                        "이미 열려있는 작업창을 모두 닫아 주세요"));
        return;
    }
    TFMOption options(m_dm, this);
    options.exec();
}

void TFmMain::onAccounts()
{
    // The connection is checked before rights, so a dropped connection shows the reconnect message
    // rather than the rights one. Only a login with both SeeAllUsers and grade "HI" passes.
    if (!checkConnection()) return;
    if (!(m_login.SeeAllUsers && m_login.UserGrade == QLatin1String("HI"))) {
        m_prompt.message(QStringLiteral("관리자 등록은 최고관리자만 접근을 허용합니다."));
        return;
    }
    openScreen(QStringLiteral("TFmID"));
}

void TFmMain::onBackupMenu()
{
    // Backup and restore open only when no child window at all is open. The same text is shown by
    // confirmClose for the LOCALHOST backup.
    if (openChildCount() > 0) {
        m_prompt.message(kWindowsOpenForBackup);
        return;
    }
    openScreen(QStringLiteral("TFmBackup"));
}

} // namespace dovra
