#pragma once

#include "alarms/AlarmScan.h"

#include <QDate>
#include <QList>
#include <QString>

namespace dovra {

class TDM;
struct LoginState;

// One line of the start page and the screen it opens.
struct StartLine {
    enum Group { Rentals, IdleToday, Inspections, InsuranceEnds, Instalments, Alarms, Costs };
    Group group = Rentals;
    QString carNo;
    QString what;   // the line's text after the vehicle
    QString when;   // its day, or what stands in for one
    QString screen; // the screen it opens ("TFmCarRent", ...)
    QString record; // the record there (a contract's serial), when it names one
    int groupTotal = 0; // on a group's first line: how many there are when only some are listed
};

QString startGroupTitle(StartLine::Group group);

// How far ahead the page looks.
constexpr int kRentalDays = 7;
constexpr int kDueDays = 30;
// The idle vehicles listed at most.
constexpr int kIdleShown = 20;

// Today's lines for the logged-in user, in group order: rentals ending in
// the next kRentalDays days; the vehicles in use with no contract today
// (the first kIdleShown); inspections due in the next kDueDays days; with
// vehicle management on, insurance ends and instalments due in the next
// kDueDays days; the alarms due now and the odometer alarms projected within
// kDueDays days; with vehicle management on, this month's running costs
// against last month's. Throws DbError.
// alarmsRead: the alarm scan of today already read (the start-up's, with
// kDueDays projected), else the alarms are scanned here.
QList<StartLine> readStartLines(TDM &dm, const LoginState &login, const QDate &today, bool carManage,
                                const AlarmScanResult *alarmsRead = nullptr);

} // namespace dovra
