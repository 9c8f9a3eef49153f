#pragma once

#include <QList>
#include <QString>

class QLineEdit;

namespace dovra {

class Prompt;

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

// What keeps a value out of its field: nothing, a character CP949 cannot
// hold, more bytes than the column holds, or (for an amount) no amount.
// The card's save and the import ask the same question.
enum class FieldProblem { None, NotStorable, TooLong, NotAmount };
FieldProblem registerValueProblem(const RegisterField &field, const QString &value);

// The card's check of one input before a save, by the same rule, with the
// card's messages; false after telling the user (the keyboard in the input).
bool checkRegisterInput(Prompt &prompt, QLineEdit *input, const RegisterField &field);

} // namespace dovra
