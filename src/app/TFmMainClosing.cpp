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

// The main window's closing: the question, the end-of-day backup, and the keep-alive
// that holds the connection while the program runs.

namespace dovra {

// The keep-alive: a small read every ten minutes, so that an idle office
// PC's attachment is not dropped by the network between saves.
void TFmMain::startKeepAlive()
{
    m_keepAlive = new QTimer(this);
    m_keepAlive->setInterval(600000);
    connect(m_keepAlive, &QTimer::timeout, this, [this] {
        // Not while a save waits for its lost commit: the next round does it.
        if (m_dm.AdoConnR.held()) return;
        try {
            m_dm.AdoConnR.query(QStringLiteral("select comname from comuser"));
        } catch (const DbError &) {
        }
    });
    m_keepAlive->start();
}

QString TFmMain::weekdayName(const QDate &date)
{
    return Backup::weekdayName(date);
}

QString TFmMain::runEmbeddedBackup()
{
    // The database file as the installation names it (any case).
    const QString database = findFileAnyCase(m_dm.DataFolder(), QStringLiteral("MYCAR.FDB"));
    if (database.isEmpty()) {
        m_prompt.message(QStringLiteral("원본 폴더 안에 자료가 없어서 백업를 진행할 수 없습니다."));
        return QString();
    }
    m_dm.AdoConnR.disconnect();

    // The weekday backup, through the one backup tool of the program; a
    // failure is shown before the program ends.
    const QDate day = today();
    const QString root = Settings::backupRoot(m_dm);
    const QString target = Backup::weekdayFolder(root, weekdayName(day));
    const QString file = target + QLatin1Char('/') + Backup::fileName(day);
    ProgressPanel panel(this, QStringLiteral("종료 전 자동 백업 중…"), true);
    BackupTool tool(backupProgram);
    tool.whileRunning = [&panel] { panel.keepAlive(); };
    tool.cancelled = [&panel] { return panel.cancelRequested(); };
    const BackupTool::Result result = Backup::makePrivateFolder(root, target)
                                          ? tool.backup(database, file)
                                          : BackupTool::Result{false, QStringLiteral("폴더를 만들 수 없습니다: ") + target};
    panel.hide();
    if (!result.ok) {
        m_prompt.message(QStringLiteral("종료시 자동 백업을 하지 못했습니다.\n\n") + file + QStringLiteral("\n\n") + result.error);
        return QString();
    }
    return file;
}

bool TFmMain::confirmClose()
{
    if (!m_prompt.question(QStringLiteral("정말로 종료 하시겠습니까?"), QStringLiteral("종료확인"), Prompt::Button::Yes))
        return false;
    const QString server = m_dm.ServerName().trimmed().toUpper();
    if (server == QLatin1String("LOCALHOST")) {
        if (Settings::autoBackup(m_dm)) {
            if (openChildCount() > 0) {
                m_prompt.message(kWindowsOpenForBackup);
                return false;
            }
            if (m_prompt.question(QStringLiteral("자동으로 백업 처리 하시겠습니까?"), QStringLiteral("백업 유무"),
                                  Prompt::Button::No)
                && localhostBackup)
                localhostBackup(*this);
        }
    } else if (server.isEmpty()) {
        // Without its database file there is nothing to back up: that is
        // said and the program keeps running. A backup that fails is shown,
        // then the program ends.
        if (findFileAnyCase(m_dm.DataFolder(), QStringLiteral("MYCAR.FDB")).isEmpty()) {
            m_prompt.message(QStringLiteral("원본 폴더 안에 자료가 없어서 백업를 진행할 수 없습니다."));
            return false;
        }
        runEmbeddedBackup();
    }
    return true;
}

void TFmMain::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    m_closing = true;
    for (QMdiSubWindow *sub : m_mdi->subWindowList()) sub->close();
    event->accept();
}

} // namespace dovra
