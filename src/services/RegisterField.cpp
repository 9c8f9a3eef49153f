/*
 * Checks one register value against its field description, the same check for the card's save and
 * for the import.
 */
#include "RegisterField.h"

#include "data/Cp949.h"
#include "data/Money.h"
#include "data/SqlText.h"
#include "ui/InputLimits.h"

#include <QLineEdit>

namespace dovra {

FieldProblem registerValueProblem(const RegisterField &field, const QString &value)
{
    // An empty value is never a problem here.
    if (value.isEmpty()) return FieldProblem::None;
    if (field.money) {
        const std::optional<Money> m = Money::parse(value);
        // An amount must parse and lie from zero up to, but not including, 100,000,000,000 won.
        if (!m || m->ticks() >= Money::fromWon(100000000000LL).ticks() || m->isNegative()) return FieldProblem::NotAmount;
        return FieldProblem::None;
    }
    const qsizetype bytes = cp949Length(value);
    // A negative length means CP949 cannot hold some character. A field of 0 bytes has no length
    // limit.
    if (bytes < 0) return FieldProblem::NotStorable;
    if (field.bytes > 0 && bytes > field.bytes) return FieldProblem::TooLong;
    return FieldProblem::None;
}

bool checkRegisterInput(Prompt &prompt, QLineEdit *input, const RegisterField &field)
{
    const QString text = TrimText(input->text());
    // The check runs on the trimmed text; when it finds a problem, the result of checkBytes
    // decides.
    if (registerValueProblem(field, text) == FieldProblem::None) return true;
    // The card's own wording for a text that does not fit.
    return checkBytes(prompt, input, text, field.label.simplified(), field.bytes);
}

} // namespace dovra
