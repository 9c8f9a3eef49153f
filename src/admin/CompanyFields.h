#pragma once

#include <QList>
#include <QString>

class QLineEdit;
class QFormLayout;
class QWidget;

namespace dovra {

class Prompt;

// The eleven company inputs shared by the company window and its list:
// component name, label, column and its size in bytes.
struct CompanyField {
    const char *name;
    QString label;
    QString column;
    int bytes;
};
const QList<CompanyField> &companyFields();

// Builds the inputs into a form (in tab order) and returns them in the same order.
QList<QLineEdit *> buildCompanyInputs(QFormLayout *form);
// What an input holds as it is stored: as typed, except that a masked input
// left empty (the postal code reads "-" then) is empty.
QString companyInputText(const QLineEdit *input);
// Checks every input against its column size; false after telling the user.
bool checkCompanyInputs(Prompt &prompt, const QList<QLineEdit *> &inputs);

} // namespace dovra
