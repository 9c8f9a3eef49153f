#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace dovra {

// The database keeps text as Korean Windows code page (CP949) bytes.
// These two functions are the only place where text changes encoding.

// Nothing when the text holds a character CP949 cannot represent.
std::optional<QByteArray> toCp949(const QString &text);
// Never fails: bytes that are not valid CP949 come back as U+FFFD.
QString fromCp949(const QByteArray &bytes);
// A precomposed Hangul syllable (U+AC00-U+D7A3): two bytes in CP949.
constexpr bool isHangulSyllable(char16_t u) { return u >= 0xAC00 && u <= 0xD7A3; }

// Number of CP949 bytes the text needs (-1 when it cannot be encoded).
qsizetype cp949Length(const QString &text);

} // namespace dovra
