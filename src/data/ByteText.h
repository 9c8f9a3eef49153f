#pragma once

#include <QString>
#include <QStringList>

namespace dovra {

// Texts measured as the database stores them, in CP949 bytes (a Hangul
// syllable takes two). A character is never split between lines.

// A character's size in bytes (a character CP949 lacks counts as two).
int charBytes(QChar c);
int textBytes(const QString &text);

// The print wrapping of long texts in the cost reports: a text of at most n
// bytes prints as it is; a longer one loses its line breaks and prints as at
// most three lines of at most n bytes each, a line ending one byte early
// where the next character would not fit whole. What follows is not printed.
QStringList printLines(const QString &text, int n);

// The lines a box of bytesPerLine bytes a line shows: each typed line (hard
// break) in pieces of at most bytesPerLine bytes.
QStringList boxLines(const QString &text, int bytesPerLine);
// The text cut to what the first maxLines box lines show and to maxBytes
// bytes in all (counting each line break as two bytes, as they are stored).
QString fitBox(const QString &text, int bytesPerLine, int maxLines, int maxBytes);
// A picked text added to a box: the picked text alone when the box is empty,
// else the box without its line breaks + "," + the picked text; then fitted.
QString appendPicked(const QString &box, const QString &picked, int bytesPerLine, int maxLines, int maxBytes);

} // namespace dovra
