/*
 * Finds the alarms to raise after login and the odometer alarms expected soon. scanAlarms reads
 * the user's date alarms and odometer alarms, splits the odometer rows into due ones and
 * candidates, then estimates a day for both lists in one projectAlarmRows call, which reads the
 * recent readings once for every vehicle involved. scanDueAlarms and scanProjectedAlarms each run
 * the full scan and keep one list. runStartupAlarmScan runs the scan, checks the stored silence
 * for today and shows TFmAlarmShow when anything is due.
 */
#include "AlarmScan.h"

#include "TFmAlarmShow.h"
#include "OdometerProjection.h"
#include "services/Settings.h"
#include "data/DbError.h"
#include "data/DbRows.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "ui/Inputs.h"
#include "services/LoginState.h"

#include <QMap>

#include <algorithm>

namespace dovra {

AlarmScanResult scanAlarms(TDM &dm, const LoginState &login, const QDate &today, int days)
{
    AlarmScanResult result;
    QList<AlarmRow> &out = result.due;
    const QString day = dateToText(today);
    // Appended to both statements, so only the user's own rows are read.
    const QString owner = login.ownRowsFilter(QStringLiteral("userno"));

    // CHAR_LENGTH instead of the external strlen: Firebird 3 refuses external functions by default.
    const DbRows dates = dm.AdoConnR.query(QStringLiteral("Select * From CarAlarm Where RunValue<=") + QuotedText(day)
                                           + owner + QStringLiteral(" and CHAR_LENGTH(RunValue)=10 and AlarmFree=0"));
    // Date rows are compared as text against today's text and must be ten characters long; their
    // NowValue is today and their release flag starts off.
    for (int i = 0; i < dates.size(); ++i)
        out.append({dates.text(i, QStringLiteral("CARNO")), dates.text(i, QStringLiteral("ALARMNAME")),
                    dates.text(i, QStringLiteral("ALARMWAY")), dates.text(i, QStringLiteral("GIJUNVALUE")),
                    dates.text(i, QStringLiteral("REALVALUE")), day, false});

    // The odometer alarms with their vehicle's highest reading, read once for
    // both lists: due when the reading has reached the trigger, otherwise a
    // candidate for the projected list. Only odometer rows (shorter than ten
    // characters, digits only) are ever taken as numbers.
    const DbRows miles = dm.AdoConnR.query(
        QStringLiteral("Select A.CarNo, A.AlarmName, A.AlarmWay, A.GiJunValue, A.RealValue, A.RunValue, B.NowMile From CarAlarm A "
                       "Left Join MaxMile B On A.CarNo=B.CarNo Where CHAR_LENGTH(A.RunValue)<10 and A.AlarmFree=0 "
                       "and A.RunValue SIMILAR TO '[0-9]+'")
        + login.ownRowsFilter(QStringLiteral("A.userno")));
    QList<AlarmRow> candidates;
    for (int i = 0; i < miles.size(); ++i) {
        // NOWMILE is null when the Left Join found no MaxMile row for the vehicle; such a row is
        // never due and can only become a candidate.
        const bool read = !miles.value(i, QStringLiteral("NOWMILE")).isNull();
        const qlonglong now = miles.integer(i, QStringLiteral("NOWMILE"));
        bool numeric = false;
        // Example: RunValue " 15000" with NowMile 15200 trims and parses to 15000, which is at
        // most 15200, so the row is due with NowValue "15200".
        const qlonglong run = miles.text(i, QStringLiteral("RUNVALUE")).trimmed().toLongLong(&numeric);
        AlarmRow r{miles.text(i, QStringLiteral("CARNO")), miles.text(i, QStringLiteral("ALARMNAME")),
                   miles.text(i, QStringLiteral("ALARMWAY")), miles.text(i, QStringLiteral("GIJUNVALUE")),
                   miles.text(i, QStringLiteral("REALVALUE")), QString(), false, miles.text(i, QStringLiteral("RUNVALUE"))};
        if (read && numeric && run <= now) {
            r.NowValue = QString::number(now);
            out.append(r);
        } else if (days >= 0 && odometerTrigger(r.Way, r.RunValue) >= 0) {
            r.NowValue = miles.text(i, QStringLiteral("NOWMILE"));
            candidates.append(r);
        }
    }
    // One read of the recent readings for both lists.
    QList<AlarmRow> all = out + candidates;
    projectAlarmRows(dm, all, today);
    // Due odometer rows get the day their trigger was reached; date rows stay empty because
    // projectAlarmRows skips them.
    for (int i = 0; i < out.size(); ++i) out[i].Projected = all[i].Projected;
    // Example: with days 7, a candidate projected for today plus 7 is kept and one for today plus
    // 8 is dropped; rows with no estimate are dropped too.
    const QDate last = today.addDays(days);
    for (int i = int(out.size()); i < all.size(); ++i)
        if (!all[i].Projected.isEmpty() && dateFromText(all[i].Projected) <= last) result.projected.append(all[i]);
    // Stable, so rows of one vehicle keep the order the query gave them.
    std::stable_sort(out.begin(), out.end(), [](const AlarmRow &a, const AlarmRow &b) { return a.CarNo < b.CarNo; });
    std::stable_sort(result.projected.begin(), result.projected.end(),
                     [](const AlarmRow &a, const AlarmRow &b) { return a.Projected < b.Projected; });
    return result;
}

QList<AlarmRow> scanDueAlarms(TDM &dm, const LoginState &login, const QDate &today)
{
    return scanAlarms(dm, login, today, -1).due;
}

void projectAlarmRows(TDM &dm, QList<AlarmRow> &rows, const QDate &today)
{
    QStringList cars;
    for (const AlarmRow &r : std::as_const(rows))
        if (odometerTrigger(r.Way, r.RunValue) >= 0) cars << r.CarNo;
    cars.removeDuplicates();
    if (cars.isEmpty()) return;
    // The 90 days ending today match the default window of projectedOdometerDate, so no reading it
    // would use is missing.
    const QMap<QString, QList<OdometerReading>> readings = readOdometerReadings(dm.AdoConnR, cars, today.addDays(-90), today);
    for (AlarmRow &r : rows) {
        const qint64 trigger = odometerTrigger(r.Way, r.RunValue);
        if (trigger < 0) continue;
        const QDate day = projectedOdometerDate(readings.value(r.CarNo), trigger, today);
        // An invalid estimate writes an empty text, replacing any value the row had.
        r.Projected = day.isValid() ? dateToText(day) : QString();
    }
}

QList<AlarmRow> scanProjectedAlarms(TDM &dm, const LoginState &login, const QDate &today, int days)
{
    return scanAlarms(dm, login, today, days).projected;
}

} // namespace dovra

namespace dovra {

std::optional<AlarmScanResult> runStartupAlarmScan(TDM &dm, Prompt &prompt, const LoginState &login, QWidget *parent, const QDate &today,
                                                   const std::function<void(TFmAlarmShow &)> &showWindow, int projectedDays)
{
    AlarmScanResult scan;
    try {
        scan = scanAlarms(dm, login, today, projectedDays);
    } catch (const DbError &) {
        return std::nullopt; // the start-up goes on without the window
    }
    // Nothing due: no window is shown and the scan goes back for reuse.
    if (scan.due.isEmpty()) return scan;
    // Silenced only when the stored DATE is today and TodayUse is NOTUSE, so a silence set on an
    // earlier day no longer applies.
    if (Settings::read(dm, QStringLiteral("DATE")) == dateToText(today)
        && Settings::read(dm, QStringLiteral("TodayUse"), QStringLiteral("USE")) == QLatin1String("NOTUSE"))
        return scan;
    TFmAlarmShow window(dm, prompt, login, scan.due, today, parent);
    if (showWindow) showWindow(window);
    else window.exec();
    // The window may have released alarms, so the caller gets nothing and must read them again.
    return std::nullopt;
}

} // namespace dovra
