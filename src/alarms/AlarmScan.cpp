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

QList<AlarmRow> scanDueAlarms(TDM &dm, const LoginState &login, const QDate &today)
{
    const QString day = dateToText(today);
    const QString owner = login.ownRowsFilter(QStringLiteral("userno"));
    QList<AlarmRow> out;

    // CHAR_LENGTH instead of the external strlen: Firebird 3 refuses external functions by default.
    const DbRows dates = dm.AdoConnR.query(QStringLiteral("Select * From CarAlarm Where RunValue<=") + QuotedText(day)
                                           + owner + QStringLiteral(" and CHAR_LENGTH(RunValue)=10 and AlarmFree=0"));
    for (int i = 0; i < dates.size(); ++i)
        out.append({dates.text(i, QStringLiteral("CARNO")), dates.text(i, QStringLiteral("ALARMNAME")),
                    dates.text(i, QStringLiteral("ALARMWAY")), dates.text(i, QStringLiteral("GIJUNVALUE")),
                    dates.text(i, QStringLiteral("REALVALUE")), day, false});

    // Only odometer rows (shorter than ten characters, digits only) are ever
    // compared as numbers: without the guard Firebird may convert a date text
    // before the length test has removed it, and the whole query fails.
    const QString ownerA = login.ownRowsFilter(QStringLiteral("A.userno"));
    const DbRows miles = dm.AdoConnR.query(
        QStringLiteral("Select A.CarNo, A.AlarmName, A.AlarmWay, A.GiJunValue, A.RealValue, A.RunValue, B.NowMile From CarAlarm A, MaxMile B "
                       " Where A.CarNo=B.CarNo And (CASE WHEN CHAR_LENGTH(A.RunValue)<10 AND A.RunValue SIMILAR TO '[0-9]+' "
                       "THEN CAST(A.RunValue AS BIGINT) END)<=B.NowMile")
        + ownerA + QStringLiteral(" and CHAR_LENGTH(A.RunValue)<10 and A.AlarmFree=0 "));
    for (int i = 0; i < miles.size(); ++i)
        out.append({miles.text(i, QStringLiteral("CARNO")), miles.text(i, QStringLiteral("ALARMNAME")),
                    miles.text(i, QStringLiteral("ALARMWAY")), miles.text(i, QStringLiteral("GIJUNVALUE")),
                    miles.text(i, QStringLiteral("REALVALUE")), QString::number(miles.integer(i, QStringLiteral("NOWMILE"))),
                    false, miles.text(i, QStringLiteral("RUNVALUE"))});
    projectAlarmRows(dm, out, today);

    std::stable_sort(out.begin(), out.end(), [](const AlarmRow &a, const AlarmRow &b) { return a.CarNo < b.CarNo; });
    return out;
}

void projectAlarmRows(TDM &dm, QList<AlarmRow> &rows, const QDate &today)
{
    QStringList cars;
    for (const AlarmRow &r : std::as_const(rows))
        if (odometerTrigger(r.Way, r.RunValue) >= 0) cars << r.CarNo;
    cars.removeDuplicates();
    if (cars.isEmpty()) return;
    const QMap<QString, QList<OdometerReading>> readings = readOdometerReadings(dm.AdoConnR, cars, today.addDays(-90), today);
    for (AlarmRow &r : rows) {
        const qint64 trigger = odometerTrigger(r.Way, r.RunValue);
        if (trigger < 0) continue;
        const QDate day = projectedOdometerDate(readings.value(r.CarNo), trigger, today);
        r.Projected = day.isValid() ? dateToText(day) : QString();
    }
}

QList<AlarmRow> scanProjectedAlarms(TDM &dm, const LoginState &login, const QDate &today, int days)
{
    // Odometer rows not reached yet (no reading at all counts as not reached).
    const DbRows rows = dm.AdoConnR.query(
        QStringLiteral("Select A.CarNo, A.AlarmName, A.AlarmWay, A.GiJunValue, A.RealValue, A.RunValue, B.NowMile From CarAlarm A "
                       "Left Join MaxMile B On A.CarNo=B.CarNo Where CHAR_LENGTH(A.RunValue)<10 and A.AlarmFree=0 "
                       "and A.RunValue SIMILAR TO '[0-9]+'")
        + login.ownRowsFilter(QStringLiteral("A.userno")));
    QList<AlarmRow> out;
    const QDate last = today.addDays(days);
    for (int i = 0; i < rows.size(); ++i) {
        AlarmRow r{rows.text(i, QStringLiteral("CARNO")), rows.text(i, QStringLiteral("ALARMNAME")),
                   rows.text(i, QStringLiteral("ALARMWAY")), rows.text(i, QStringLiteral("GIJUNVALUE")),
                   rows.text(i, QStringLiteral("REALVALUE")), rows.text(i, QStringLiteral("NOWMILE")), false,
                   rows.text(i, QStringLiteral("RUNVALUE"))};
        const qint64 trigger = odometerTrigger(r.Way, r.RunValue);
        if (trigger < 0) continue;
        if (!rows.value(i, QStringLiteral("NOWMILE")).isNull() && rows.integer(i, QStringLiteral("NOWMILE")) >= trigger) continue; // due now
        out.append(r);
    }
    projectAlarmRows(dm, out, today);
    out.erase(std::remove_if(out.begin(), out.end(), [&](const AlarmRow &r) {
                  return r.Projected.isEmpty() || dateFromText(r.Projected) > last;
              }),
              out.end());
    std::stable_sort(out.begin(), out.end(), [](const AlarmRow &a, const AlarmRow &b) { return a.Projected < b.Projected; });
    return out;
}

} // namespace dovra

namespace dovra {

void runStartupAlarmScan(TDM &dm, Prompt &prompt, const LoginState &login, QWidget *parent, const QDate &today,
                         const std::function<void(TFmAlarmShow &)> &showWindow)
{
    QList<AlarmRow> rows;
    try {
        rows = scanDueAlarms(dm, login, today);
    } catch (const DbError &) {
        return; // the start-up goes on without the window
    }
    if (rows.isEmpty()) return;
    if (Settings::read(dm, QStringLiteral("DATE")) == dateToText(today)
        && Settings::read(dm, QStringLiteral("TodayUse"), QStringLiteral("USE")) == QLatin1String("NOTUSE"))
        return;
    TFmAlarmShow window(dm, prompt, login, rows, today, parent);
    if (showWindow) showWindow(window);
    else window.exec();
}

} // namespace dovra
