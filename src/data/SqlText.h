#pragma once

#include "Money.h"

#include <QString>
#include <cstdint>

namespace dovra {

// Trims leading and trailing blanks and control characters, doubles every
// single quote and wraps the result in single quotes, so that any typed text
// can be placed inside an SQL statement as one literal.
QString QuotedText(const QString &text);

// The same literal without trimming, for the few values kept exactly as typed.
QString QuotedTextAsTyped(const QString &text);

// Decimal digits with a leading '-' for negatives, no separators.
QString NumberText(int32_t value);

// The amount in shortest general form: up to 15 significant digits, '.' as
// point, no separators, no trailing zeros, no point for whole amounts.
QString AmountText(Money value);

// A column's name as a statement writes it: the one column named by a
// reserved word (the clients' "COMMENT") in double quotes.
QString ColumnSql(const QString &column);

// The same trimming QuotedText applies (characters up to and including blank).
QString TrimText(const QString &text);

} // namespace dovra
