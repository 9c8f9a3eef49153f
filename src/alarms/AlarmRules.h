#pragma once

#include <QDate>
#include <QString>

namespace dovra {

class DbConnection;
class Prompt;

// The link kinds of alarms that follow a date kept elsewhere.
namespace AlarmKind {
inline const QString Inspection = QStringLiteral("검사일"); // latest CarCheck.EndDay
inline const QString Expiry = QStringLiteral("만기일");     // latest BOHEOM.GiGanDate2
inline const QString Instalment = QStringLiteral("분납일");  // latest BOHEOM.BunNabDate
}

// One linked alarm row as the re-aim rule sees it.
struct LinkedAlarm {
    QString alarmName;
    QString alarmWay;    // "운행", "마일", "일수", "일자"
    QString giJun;       // "이전" or "당일"
    QString giJunValue;
    QString beforeValue;
    QString realValue;
};

// The new values of a re-aimed row: for "일수" rows GiJunValue moves to the
// source date, for the others RealValue does; RunValue follows the relation
// of the alarm table, in whole calendar days.
struct ReaimedValues {
    QString giJunValue; // set for "일수" rows
    QString realValue;  // set for the others
    QString runValue;
};
ReaimedValues reaimValues(const LinkedAlarm &alarm, const QDate &source);

// The value compared with the source date ("일수": the base date, else the alarm value).
QString comparedValue(const LinkedAlarm &alarm);

// The re-aim rule: asks, per linked alarm of the vehicle whose date differs
// from the latest source date, whether to move it there; Yes moves and
// re-arms it. Runs on db inside the caller's transaction; a failing
// statement throws DbError so that the caller rolls its save back.
// Returns the number of rows moved.
int reaimAlarms(DbConnection &db, Prompt &prompt, const QString &vehicle, const QString &kind);

} // namespace dovra
