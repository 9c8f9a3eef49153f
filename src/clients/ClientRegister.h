#pragma once

#include "services/RegisterField.h"

#include <QStringList>

namespace dovra {

// The client register (BUSINESS) as its card, list, export and import see it:
// the fields in the list's column order.
const QList<RegisterField> &clientRegister();
// The card's inputs in tab order (columns of clientRegister()).
const QStringList &clientCardOrder();

} // namespace dovra
