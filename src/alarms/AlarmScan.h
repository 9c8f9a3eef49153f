#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace dovra {

class Prompt;
class TDM;
class TFmAlarmShow;
struct LoginState;

struct AlarmRow {
    QString CarNo;
    QString AlarmName;
    QString Way;
    QString GiJunValue;
    QString RealValue;
    QString NowValue;
    bool AlarmBoolean = false;
};

// The due alarms of the logged-in user: date alarms whose trigger is today
// or earlier, odometer alarms whose vehicle has reached the trigger; released
// ones never. Sorted by vehicle. Throws DbError when a statement fails.
QList<AlarmRow> scanDueAlarms(TDM &dm, const LoginState &login, const QDate &today);

// The start-up hand-off: scan, and unless the user silenced today, show the
// alarm window. A failing scan lets the start-up go on without the window.
// showWindow runs the window (modally); replaceable in tests.
void runStartupAlarmScan(TDM &dm, Prompt &prompt, const LoginState &login, QWidget *parent, const QDate &today,
                         const std::function<void(TFmAlarmShow &)> &showWindow = {});

} // namespace dovra
