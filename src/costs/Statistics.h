#pragma once

#include <QDate>
#include <QPair>
#include <QString>

namespace dovra {

// The quick period choices of the statistics screen: 0 today, 1 this month,
// 2 last month (January gives last December), 3 this year; as "YYYY-MM-DD".
QPair<QString, QString> quickPeriod(int choice, const QDate &today);

} // namespace dovra
