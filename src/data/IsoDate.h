#pragma once

#include <QDate>
#include <QString>

namespace dovra {

// "YYYY-MM-DD" as the database stores dates, read without the general date
// parser (lists of thousands of contracts read two dates each); anything
// else, or a day that does not exist, gives an invalid date.
inline QDate isoDate(const QString &text)
{
    if (text.size() != 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-')) return {};
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < lengths[p]; ++i) {
            const QChar c = text.at(starts[p] + i);
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};
            parts[p] = parts[p] * 10 + (c.unicode() - '0');
        }
    return QDate(parts[0], parts[1], parts[2]); // invalid when the day does not exist
}

} // namespace dovra
