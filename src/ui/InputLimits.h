#pragma once

#include <QString>

class QLineEdit;
class QComboBox;
class QWidget;

namespace dovra {

class Prompt;

// Text columns count CP949 bytes (a Hangul syllable takes two). An input is
// checked against its column before the database sees it; a text that is too
// long, or holds a character the code page cannot store, is refused with a
// message and the input gets the focus — it is never cut silently.
bool checkBytes(Prompt &prompt, QWidget *input, const QString &text, const QString &label, int maxBytes);

} // namespace dovra
