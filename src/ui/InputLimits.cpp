#include "InputLimits.h"

#include "Prompt.h"
#include "data/Cp949.h"

#include <QWidget>

namespace dovra {

bool checkBytes(Prompt &prompt, QWidget *input, const QString &text, const QString &label, int maxBytes)
{
    const qsizetype n = cp949Length(text);
    if (n < 0) {
        prompt.message(QStringLiteral("%1에 저장할 수 없는 문자가 들어 있습니다. 확인하세요.").arg(label));
    } else if (n > maxBytes) {
        prompt.message(QStringLiteral("%1은(는) 한글 %2자, 영문·숫자 %3자까지 입력할 수 있습니다.")
                           .arg(label).arg(maxBytes / 2).arg(maxBytes));
    } else {
        return true;
    }
    if (input) input->setFocus();
    return false;
}

} // namespace dovra
