#pragma once

#include "services/RegisterField.h"

#include <QStringList>

namespace dovra {

// The vehicle register (CAR) as its card, list, export and import see it:
// the fields in the list's column order.
const QList<RegisterField> &vehicleRegister();
// The card's text inputs in tab order (관리비 and 차량사용여부 have inputs of their own).
const QStringList &vehicleCardOrder();

} // namespace dovra
