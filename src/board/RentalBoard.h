#pragma once

#include "data/Money.h"
#include "reports/ReportModel.h"
#include "reports/SheetExport.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace dovra {

class DbConnection;
struct LoginState;

// The availability board: vehicles by day over a period, each contract a bar
// across its days, the workshop stays of the repair log as "정비" spans.
// Widget-free: the board window, the free-vehicle search and the tests use it.

struct BoardVehicle {
    QString carNo, name, load, workSpot;
    bool inUse = true;
};

struct BoardBar {
    qlonglong seqNo = 0;
    QString carNo, client;
    QDate start, end;     // the contract's own days (may reach past the period)
    bool finished = false; // 계약완료
    bool overdue = false;  // ended before today and not finished
};

struct BoardCell {
    int bar = -1;       // the first contract on the day (index into bars), -1 when none
    int other = -1;     // a second one: a clash
    bool workshop = false;
    bool rented() const { return bar >= 0; }
    bool clash() const { return other >= 0; }
    bool free() const { return bar < 0 && !workshop; }
};

struct BoardFilter {
    QString text;          // part of the number or the name
    bool inUseOnly = false; // "사용중인 차량만"
    QString workSpot;      // 근무지, empty: all
};

struct BoardData {
    QDate from, to;
    QList<BoardVehicle> vehicles;
    QList<BoardBar> bars;
    QVector<QVector<BoardCell>> cells; // [vehicle][day from `from`]
    int days() const { return from.isValid() && to.isValid() ? int(from.daysTo(to)) + 1 : 0; }
    // The contracts on a vehicle's day, first ones first.
    QList<const BoardBar *> barsOn(int vehicle, int day) const;
};

// The longest period the board shows.
constexpr int kBoardMaxDays = 92;

// Lays out what was read: the bars and workshop spans of each vehicle over the period.
struct WorkshopStay {
    QString carNo;
    QDate in, out; // out invalid: the entry day alone
};
BoardData layOutBoard(const QDate &from, const QDate &to, const QDate &today, QList<BoardVehicle> vehicles, QList<BoardBar> bars,
                      const QList<WorkshopStay> &workshop);

// Reads the vehicles (the user's own when they see only their own rows),
// their contracts meeting the period and, with vehicle management on, their
// workshop stays, and lays them out. Throws DbError.
BoardData readBoard(DbConnection &db, const LoginState &login, const QDate &from, const QDate &to, const QDate &today,
                    const BoardFilter &filter, bool workshop);

// The vehicles in use with no contract and no workshop stay on any day of
// the board's period, but those in doubt (see doubtfulVehicles).
QList<BoardVehicle> freeVehicles(const BoardData &board, const QStringList &doubtful = {});

// The board's vehicles with a contract whose stored days cannot be read or
// end before they start: nobody can tell when they are rented, so they are
// never offered as free ("확인 필요"). Throws DbError.
QStringList doubtfulVehicles(DbConnection &db, const BoardData &board);

// What a cell says in the sheet and the print: the client, "겹침: A / B", "정비", or nothing.
QString boardCellText(const BoardData &board, int vehicle, int day);
// The board as a sheet: one row per vehicle, one column per day, the client in rented cells.
SheetSection boardSheet(const BoardData &board);
// The board as printed (A4 landscape): vehicles down, at most kBoardPrintDays days across a
// page, each contract a ruled bar with its client, weekends marked in the day captions.
constexpr int kBoardPrintDays = 31;
constexpr int kBoardPrintRows = 26;
ReportDocument buildBoardReport(const BoardData &board);

// The work places of the vehicles, for the filter.
QStringList boardWorkSpots(DbConnection &db, const LoginState &login);

} // namespace dovra
