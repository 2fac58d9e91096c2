#pragma once

#include "torvibase_export.h"

#include <QString>

// The width of text in the columns of a fixed-pitch font, where the characters of East Asian
// scripts take two columns and combining marks none; independent of the locale.
namespace NDisplayWidth
{
/// The columns one character takes: 0, 1 or 2.
[[nodiscard]] TORVIBASE_EXPORT int columnsOf(char32_t character);
/// The columns the text takes.
[[nodiscard]] TORVIBASE_EXPORT int columnsOf(const QString &text);
/// The text followed by blanks up to that many columns; a wider text is left as it is.
[[nodiscard]] TORVIBASE_EXPORT QString padded(const QString &text, int columns);
} // namespace NDisplayWidth
