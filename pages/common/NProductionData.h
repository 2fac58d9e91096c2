#pragma once

#include "qvnpageparts_export.h"

#include <QByteArray>
#include <QString>

// The production-data block that device command 72 carries, and the security code that
// guards sending it.
namespace NProductionData
{
inline constexpr quint8 COMMAND_INDEX = 72;
inline constexpr int BLOCK_LENGTH = 28;
inline constexpr int SERIAL_OFFSET = 6;        ///< bytes 6 to 19, zero-terminated
inline constexpr int SERIAL_MAX_LENGTH = 13;
inline constexpr int DATE_OFFSET = 20;         ///< bytes 20 to 27, no terminator
inline constexpr int DATE_DIGITS = 8;
inline constexpr int DATE_EXAMINED = 10;       ///< characters of the date text looked at

/// 28 bytes, zero but for the serial number without surrounding blanks (at most 13
/// characters, one byte each in the device's code page) and the characters of the date text
/// ("05.08.2010") without its dots, from its first 10 characters, at most 8.
[[nodiscard]] QVNPAGEPARTS_EXPORT QByteArray block(const QString &serialNumber,
                                                   const QString &dateText);

/// Equal without regard to case, in a time that does not depend on where the texts differ;
/// an empty code matches nothing.
[[nodiscard]] QVNPAGEPARTS_EXPORT bool sameCode(const QString &typed, const QString &code);
/// The typed text against the production-data code of the option file; without that setting
/// no text is accepted.
[[nodiscard]] QVNPAGEPARTS_EXPORT bool isSecurityCode(const QString &typed);
} // namespace NProductionData
