#pragma once

#include <QList>
#include <QString>

namespace dovra {

// One field of a register (vehicles, clients): the one description its card,
// its list, its exported sheet and its import all use.
struct RegisterField {
    QString column;  // the table's column
    QString title;   // the list's (and the sheet's) column title
    int bytes = 0;   // the most CP949 bytes it holds (the card's input holds as many characters)
    bool money = false;
    QString label;   // the card's label; empty when the card has no input of its own for it
    QString input;   // the card input's object name
    bool wide = false; // the card gives it a wider input
};

// The field of a column, or null.
inline const RegisterField *registerField(const QList<RegisterField> &fields, const QString &column)
{
    for (const RegisterField &f : fields)
        if (f.column == column) return &f;
    return nullptr;
}

} // namespace dovra
