#pragma once

#include "data/Money.h"

#include <QString>
#include <QVariant>

namespace dovra {

// Display formats shared by grids, reports and exports: "#,0", "#,0.#",
// "#,0.##", "#,0.###", "#,##0", "0000000". A ',' in the whole part asks for
// thousands separators, each '0' is a digit always shown, each '#' after the
// point a digit shown when it is not a trailing zero. Rounding is half away
// from zero and exact (the amount is never a binary float).
QString formatNumber(Money value, const QString &format);
QString formatNumber(qlonglong value, const QString &format);
// Any value read from the database; text that is not a number comes back as it is.
QString formatValue(const QVariant &value, const QString &format);

} // namespace dovra
