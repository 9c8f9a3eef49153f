/*
 * Keeps one ordered table of the company inputs and builds, reads and checks QLineEdits from it.
 * checkCompanyInputs pairs inputs with table entries by index, so it relies on the list being in
 * the order buildCompanyInputs produced.
 */
#include "CompanyFields.h"
#include "ui/Inputs.h"

#include "ui/InputLimits.h"

#include <QFormLayout>
#include <QLineEdit>

namespace dovra {

const QList<CompanyField> &companyFields()
{
    // Built once, on the first call. Its order is both the form order and the index
    // checkCompanyInputs pairs with each input.
    static const QList<CompanyField> fields = {
        {"EdSangHo", QStringLiteral("상       호"), QStringLiteral("SANGHO"), 30},
        {"EdNum", QStringLiteral("사업자등록번호"), QStringLiteral("SAUPNO"), 15},
        {"EdBeobInNo", QStringLiteral("법인등록번호"), QStringLiteral("BEONINNO"), 20},
        {"EdName", QStringLiteral("대      표"), QStringLiteral("DAEPYO"), 20},
        {"EdTel", QStringLiteral("전화번호"), QStringLiteral("TEL"), 22},
        {"EdFax", QStringLiteral("팩스번호"), QStringLiteral("FAX"), 20},
        {"EdZip", QStringLiteral("우편번호"), QStringLiteral("ZIPCODE"), 7},
        {"EdJuso1", QStringLiteral("주   소"), QStringLiteral("JUSO1"), 100},
        {"EdJuSo2", QStringLiteral("은행계좌정보"), QStringLiteral("JUSO2"), 100},
        {"EdUpTae", QStringLiteral("업   태"), QStringLiteral("UPTAE"), 30},
        {"EdJongMok", QStringLiteral("종   목"), QStringLiteral("JONGMOK"), 30},
    };
    return fields;
}

QList<QLineEdit *> buildCompanyInputs(QFormLayout *form)
{
    QList<QLineEdit *> inputs;
    for (const CompanyField &f : companyFields()) {
        auto *e = new QLineEdit;
        e->setObjectName(QLatin1String(f.name));
        // setMaxLength limits characters, while checkBytes later checks the byte size of the
        // stored text, so both limits apply.
        e->setMaxLength(f.bytes);
        // companyInputText later recognizes this input by its object name "EdZip", so that name
        // and the ZIPCODE column must stay in the same entry.
        if (f.column == QLatin1String("ZIPCODE")) makePostCodeInput(e);
        form->addRow(f.label, e);
        inputs.append(e);
    }
    return inputs;
}

QString companyInputText(const QLineEdit *input)
{
    if (input->objectName() == QLatin1String("EdZip")) return postCodeText(input);
    return input->text();
}

bool checkCompanyInputs(Prompt &prompt, const QList<QLineEdit *> &inputs)
{
    const QList<CompanyField> &fields = companyFields();
    // Stops at the shorter of the two lists, and at the first input that fails. simplified()
    // removes the padding spaces of labels such as "상       호" before they appear in the message.
    for (int i = 0; i < fields.size() && i < inputs.size(); ++i)
        if (!checkBytes(prompt, inputs[i], companyInputText(inputs[i]), fields[i].label.simplified(), fields[i].bytes)) return false;
    return true;
}

} // namespace dovra
