#pragma once

#include "data/Money.h"

#include <QList>
#include <QString>
#include <optional>

namespace dovra {

// One running-cost record of a vehicle, as the three logs keep them.
struct CostRecord {
    enum class Kind { Fuel, Repair, Expense };
    QString carNo;
    QString day;          // "YYYY-MM-DD"
    Kind kind = Kind::Fuel;
    Money amount;
    Money liters;         // fuel only
    qlonglong reading = 0; // odometer, km; 0 when none
};

// One rental contract: its amount is spread evenly over its days.
struct RentalRecord {
    QString carNo;
    QString start, end;   // inclusive
    Money amount;
};

// What running a vehicle cost over a period, and what it earned.
struct VehicleCostRow {
    QString carNo;
    std::optional<qlonglong> distanceKm;   // highest − lowest reading inside the period (two readings at least)
    Money liters;
    std::optional<double> kmPerLiter;      // over the refuellings that close a stretch
    Money fuel, repair, other, total;
    std::optional<Money> costPerKm;        // total ÷ distance, whole won
    Money income;                          // contract amounts for the days inside the period
    Money margin;                          // income − total
};

// The contract's amount for the days it runs inside [from, to]: amount ×
// days inside ÷ contract days, rounded to whole won; 0 when it does not meet the period.
Money incomeInPeriod(const RentalRecord &rental, const QString &from, const QString &to);

// Per vehicle over [from, to] (records outside it are ignored), in the order
// of carNos; a vehicle without records or contracts still gets its row.
QList<VehicleCostRow> vehicleCosts(const QStringList &carNos, const QList<CostRecord> &records, const QList<RentalRecord> &rentals,
                                   const QString &from, const QString &to);

// Utilisation of each vehicle over [from, to]: days under at least one
// contract (a day counted once however many contracts cover it), that share
// of the period's days, the contracts' income apportioned by days (as the
// costs per vehicle do), and income per rented day.
struct UtilisationRow {
    QString carNo;
    int rentedDays = 0;
    int periodDays = 0;
    double rate = 0;      // percent
    Money income;
    Money incomePerDay;   // whole won; 0 without rented days
};
QList<UtilisationRow> utilisation(const QStringList &carNos, const QList<RentalRecord> &rentals, const QString &from, const QString &to);
// The fleet's line: rented days and income summed, the rate over every vehicle's days.
UtilisationRow fleetUtilisation(const QList<UtilisationRow> &rows);

// The fleet's utilisation of each month of [from, to] (every month listed):
// rented vehicle-days ÷ the vehicles' days in that month (inside the period).
struct MonthUtilisation {
    QString month; // "YYYY-MM"
    int rentedDays = 0;
    int vehicleDays = 0;
    double rate = 0; // percent
};
QList<MonthUtilisation> monthlyUtilisation(const QStringList &carNos, const QList<RentalRecord> &rentals, const QString &from,
                                           const QString &to);

// The costs of each month of [from, to], every month listed (empty ones with 0).
struct MonthCosts {
    QString month; // "YYYY-MM"
    Money fuel, repair, other;
};
QList<MonthCosts> monthlyCosts(const QList<CostRecord> &records, const QString &from, const QString &to);

} // namespace dovra
