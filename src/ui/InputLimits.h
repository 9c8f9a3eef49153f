#pragma once

#include <QList>
#include <QString>

class QLineEdit;
class QComboBox;
class QWidget;

namespace dovra {

class MoneyEdit;
class Prompt;

// Text columns count CP949 bytes (a Hangul syllable takes two). An input is
// checked against its column before the database sees it; a text that is too
// long, or holds a character the code page cannot store, is refused with a
// message and the input gets the focus — it is never cut silently.
// The vehicle number every save needs: the box's trimmed text, or empty
// after "차량번호를 반드시 입력하세요." with the keyboard put in the box.
QString requiredVehicleNumber(Prompt &prompt, QLineEdit *box);

bool checkBytes(Prompt &prompt, QWidget *input, const QString &text, const QString &label, int maxBytes);

// Amounts must be numbers the database's money columns (NUMERIC(15,4)) can
// hold: false after telling the user and focusing the first box that is not.
// A text is never stored changed (cut, wrapped or turned into 0).
bool checkAmounts(Prompt &prompt, const QList<MoneyEdit *> &inputs);
// Amounts, litres and readings are never negative (and must fit, as above):
// false after telling the user (message) and focusing the first negative box.
bool checkNotNegative(Prompt &prompt, const QList<MoneyEdit *> &inputs, const QString &message);

// The steps before deleting a list's current row: the list must be open,
// the user says Yes to "지금 선택한 자료를 삭제 하시겠습니까?", and the list
// holds a row. False after telling the user why not.
bool confirmDelete(Prompt &prompt, bool listOpen, int rowCount);

} // namespace dovra
