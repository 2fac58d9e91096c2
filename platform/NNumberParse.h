#pragma once

#include "platform_export.h"

#include <QString>
#include <QStringView>
#include <optional>

// Locale-independent number parsing with explicit 32-bit limits ('.' is the decimal point).
namespace NNumberParse
{
struct sParsed32
{
    qint64 value = 0;          ///< already clamped to the type's limits
    qsizetype consumed = 0;    ///< characters used, leading blanks included; 0 when no number
    bool overflow = false;     ///< the number lay beyond the limits
};

/// Like C's strtol for a 32-bit long: leading white space, an optional sign, base 0 (0x
/// hexadecimal, leading 0 octal) or 2..36; out of range saturates at the limit.
PLATFORM_EXPORT sParsed32 strtol32(QStringView text, int base);
/// Like C's strtoul for a 32-bit unsigned long: a '-' negates modulo 2^32; saturates at
/// 4294967295.
PLATFORM_EXPORT sParsed32 strtoul32(QStringView text, int base);

struct sParsedDouble
{
    double value = 0.0;
    qsizetype consumed = 0;
};
/// Like C's strtod in the C locale.
PLATFORM_EXPORT sParsedDouble strtodC(QStringView text);

/// The whole text as a signed 32-bit integer in the class library's way: optional blanks in
/// front, a sign, decimal digits, or hexadecimal after '$', '0x' or '0X'; nothing may follow
/// and the value must fit. nullopt otherwise.
PLATFORM_EXPORT std::optional<qint32> toInt32(QStringView text);
/// The whole text (surrounding blanks allowed) as a finite double with '.' as decimal point.
PLATFORM_EXPORT std::optional<double> toDouble(QStringView text);

/// INI-style integer read: toInt32 of the text, or the default.
PLATFORM_EXPORT qint32 readInteger(QStringView text, qint32 defaultValue);
} // namespace NNumberParse
