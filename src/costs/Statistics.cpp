/*
 * Turns a quick-period choice into a from/to pair of yyyy-MM-dd texts. A month runs from its 1st
 * to the 1st plus daysInMonth−1, and an unknown choice falls back to today alone.
 */
#include "Statistics.h"

namespace dovra {

QPair<QString, QString> quickPeriod(int choice, const QDate &today)
{
    const auto text = [](const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); };
    switch (choice) {
    case 1:
    case 2: {
        const QDate month = choice == 1 ? today : today.addMonths(-1);
        const QDate first(month.year(), month.month(), 1);
        return {text(first), text(first.addDays(first.daysInMonth() - 1))};
    }
    case 3:
        return {QStringLiteral("%1-01-01").arg(today.year()), QStringLiteral("%1-12-31").arg(today.year())};
    default:
        return {text(today), text(today)};
    }
}

} // namespace dovra
