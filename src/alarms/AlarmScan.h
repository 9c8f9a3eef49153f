#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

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
    QString RunValue;
    // Odometer alarms: the day the trigger was or will be reached, estimated
    // from the vehicle's recent readings; empty when no estimate can be made.
    QString Projected;
};

// The due alarms of the logged-in user: date alarms whose trigger is today
// or earlier, odometer alarms whose vehicle has reached the trigger; released
// ones never. Sorted by vehicle. Throws DbError when a statement fails.
QList<AlarmRow> scanDueAlarms(TDM &dm, const LoginState &login, const QDate &today);

// Both lists of one scan: the due alarms (as scanDueAlarms) and the
// odometer alarms projected within the next days (as scanProjectedAlarms),
// with the highest readings and the recent readings read once for both.
// days < 0 leaves the projected list empty.
struct AlarmScanResult {
    QList<AlarmRow> due;
    QList<AlarmRow> projected;
};
AlarmScanResult scanAlarms(TDM &dm, const LoginState &login, const QDate &today, int days);

// The odometer alarms of the logged-in user that are not due yet but whose
// projected day falls within the next days (today included). Throws DbError.
QList<AlarmRow> scanProjectedAlarms(TDM &dm, const LoginState &login, const QDate &today, int days);

// Fills Projected of the odometer rows from the readings of the last 90 days.
void projectAlarmRows(TDM &dm, QList<AlarmRow> &rows, const QDate &today);

// The start-up hand-off: scan, and unless the user silenced today, show the
// alarm window. A failing scan lets the start-up go on without the window.
// showWindow runs the window (modally); replaceable in tests.
// projectedDays: the projected list read in the same scan. The scan is given
// back for the start page, which then need not read the alarms again;
// nothing when it failed or when the window was shown (alarms may have been
// released in it).
std::optional<AlarmScanResult> runStartupAlarmScan(TDM &dm, Prompt &prompt, const LoginState &login, QWidget *parent, const QDate &today,
                                                   const std::function<void(TFmAlarmShow &)> &showWindow = {}, int projectedDays = -1);

} // namespace dovra
