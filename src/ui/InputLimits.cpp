/*
 * Checks a screen's inputs before a save or a delete. Each failing check shows a message through
 * Prompt and moves the focus to the offending input where there is one. It then returns false, or
 * an empty text, so the caller stops. Amounts are checked against the money column range and texts
 * against their CP949 byte length. A delete needs an open list, a Yes answer and at least one row.
 */
#include "InputLimits.h"

#include "Inputs.h"
#include "Prompt.h"
#include "data/Cp949.h"
#include "data/SqlText.h"

#include <QLineEdit>
#include <QWidget>

namespace dovra {

QString requiredVehicleNumber(Prompt &prompt, QLineEdit *box)
{
    const QString car = TrimText(box->text());
    if (car.isEmpty()) {
        prompt.message(QStringLiteral("차량번호를 반드시 입력하세요."));
        box->setFocus();
    }
    return car;
}


bool checkAmounts(Prompt &prompt, const QList<MoneyEdit *> &inputs)
{
    // NUMERIC(15,4): eleven digits before the point.
    const Money limit = Money::fromWon(100000000000LL);
    for (MoneyEdit *e : inputs) {
        const QString text = e->text().trimmed();
        // An empty box counts as zero; a text that Money::parse refuses fails the check.
        const std::optional<Money> m = text.isEmpty() ? std::optional<Money>(Money()) : Money::parse(text);
        // The bound is exclusive on both sides: 99,999,999,999 passes, while 100,000,000,000 and
        // -100,000,000,000 fail.
        if (!m || *m >= limit || *m <= -limit) {
            prompt.message(QStringLiteral("금액(수량)이 너무 크거나 숫자가 아닙니다. 1000억 미만의 숫자로 입력하세요."));
            e->setFocus();
            return false;
        }
    }
    return true;
}

bool checkNotNegative(Prompt &prompt, const QList<MoneyEdit *> &inputs, const QString &message)
{
    // The range is checked first, so every box tested for its sign below already holds an amount
    // that fits.
    if (!checkAmounts(prompt, inputs)) return false;
    for (MoneyEdit *e : inputs) {
        if (e->value().isNegative()) {
            prompt.message(message);
            e->setFocus();
            return false;
        }
    }
    return true;
}

bool confirmDelete(Prompt &prompt, bool listOpen, int rowCount)
{
    if (!listOpen) {
        prompt.message(QStringLiteral("자료를 먼저 검색하세요."));
        return false;
    }
    // The question comes before the row count, so an empty list is reported only after the user
    // has said Yes.
    if (!prompt.question(QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"), QStringLiteral("질문"), Prompt::Button::Yes)) return false;
    if (rowCount == 0) {
        prompt.message(QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return false;
    }
    return true;
}

bool checkBytes(Prompt &prompt, QWidget *input, const QString &text, const QString &label, int maxBytes)
{
    const qsizetype n = cp949Length(text);
    // A negative length stands for a character the code page cannot store.
    if (n < 0) {
        prompt.message(QStringLiteral("%1에 저장할 수 없는 문자가 들어 있습니다. 확인하세요.").arg(label));
    } else if (n > maxBytes) {
        // The Hangul count is half the byte limit: with maxBytes 40 the message says 20 Hangul or
        // 40 Latin characters and digits.
        prompt.message(QStringLiteral("%1은(는) 한글 %2자, 영문·숫자 %3자까지 입력할 수 있습니다.")
                           .arg(label).arg(maxBytes / 2).arg(maxBytes));
    } else {
        return true;
    }
    if (input) input->setFocus();
    return false;
}

} // namespace dovra
