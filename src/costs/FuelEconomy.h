#pragma once

#include "data/Money.h"

#include <QList>
#include <QString>
#include <optional>

namespace dovra {

// The stretch a refuelling closes: the distance since the same vehicle's
// previous refuelling with an odometer reading, and the economy of that
// stretch (km per litre of this refuelling). Empty when it cannot be told
// honestly: no reading, the first reading, a reading lower than the last
// one, or no litres.
struct FuelStretch {
    std::optional<qlonglong> distanceKm;
    std::optional<double> kmPerLiter;
};

// previousReading: the vehicle's last reading before this refuelling (none
// when there is none); reading and liters: this refuelling's (0 = no reading).
FuelStretch fuelStretch(std::optional<qlonglong> previousReading, qlonglong reading, Money liters);

// One refuelling, in the order they happened (date, then entry order).
struct Refuelling {
    QString carNo;
    qlonglong reading = 0; // km; 0 when none was written
    Money liters;
};
// The stretch of every refuelling, each vehicle on its own.
QList<FuelStretch> fuelStretches(const QList<Refuelling> &refuellings);

// "12.3" (one decimal), or empty.
QString economyText(const std::optional<double> &kmPerLiter);

} // namespace dovra

namespace dovra {

// The fuel log's arithmetic as the boxes hold it: litres with one decimal,
// amounts in whole won; a unit price of 0 gives 0.
Money litersFor(Money amount, Money unitPrice);
Money amountFor(Money liters, Money unitPrice);

} // namespace dovra
