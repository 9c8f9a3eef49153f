#pragma once

#include "StartLines.h"

#include <QDate>
#include <QElapsedTimer>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace dovra {

class TDM;
struct LoginState;

// The main window's start page: the title picture as its header and below it
// today's lines, grouped; a line opens its screen on its vehicle or contract.
class StartPage : public QWidget {
    Q_OBJECT
public:
    StartPage(TDM &dm, const LoginState &login, const QString &picture, QWidget *parent = nullptr);

    // Injectable: today's date, whether vehicle management is on, and what
    // opening a line does (the main window opens the screen on the record).
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    std::function<bool()> carManage = [] { return false; };
    std::function<void(const StartLine &)> openLine;

    // Reads the lines again; a failed read leaves a line saying so.
    void refresh();
    // The start-up's alarm scan of the day, used by the next refresh on that
    // day instead of scanning again.
    void useAlarmScan(const AlarmScanResult &scan, const QDate &day);
    // A refresh soon (after a save), at most one for a burst of writes.
    void refreshSoon();
    // A refresh unless one ran in the last few seconds (on re-activation).
    void refreshIfStale();

    const QList<StartLine> &lines() const { return m_lines; }
    QTreeWidget *list() const { return m_list; }
    // Opens the line shown in the list's row item (a group's header opens nothing).
    void openItem(QTreeWidgetItem *item);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fill();
    TDM &m_dm;
    const LoginState &m_login;
    QString m_picturePath;
    QPixmap m_picture; // the title picture at the header's height
    QTreeWidget *m_list;
    QLabel *m_status;
    QTimer *m_soon;
    QElapsedTimer m_lastRefresh;
    QList<StartLine> m_lines;
    std::optional<AlarmScanResult> m_alarmsRead;
    QDate m_alarmsDay;
    int m_header = 0;
};

} // namespace dovra
