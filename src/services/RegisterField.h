#pragma once

#include <QList>
#include <QString>

namespace dovra {

// One field of a register (vehicles, clients) as its list and its exported
// sheet title it, with what the database holds of it.
struct RegisterField {
    QString column; // the table's column
    QString title;  // the list's (and the sheet's) column title
    int bytes = 0;  // the most CP949 bytes it holds
    bool money = false;
};

} // namespace dovra
