#pragma once

#include "platform_export.h"

#include <QByteArray>
#include <QString>

// Decimal digits of a double, rounded half away from zero on the decimal expansion: the
// number texts of the settings converter and of the real edit.
namespace NDecimalText
{
/// A non-negative number as 0.d1d2d3... * 10^exponent; no digits is 0.
struct sDecimal
{
    QByteArray digits;
    int exponent = 0;
};

/// The first 18 significant digits of a non-negative, finite magnitude (none for 0).
PLATFORM_EXPORT sDecimal decimalOf(double magnitude);
/// Keeps count significant digits (none when count < 0), halves rounding away from zero.
PLATFORM_EXPORT void roundTo(sDecimal &number, int count);
/// Drops trailing zero digits; no digit left makes the exponent 0.
PLATFORM_EXPORT void trimZeros(sDecimal &number);
PLATFORM_EXPORT bool isZero(const sDecimal &number);
/// The digit at index, '0' outside the digits.
PLATFORM_EXPORT char digitAt(const sDecimal &number, qsizetype index);
/// Fixed point with the given decimals, rounded to at most precision significant digits;
/// the minus sign only for a number that does not round to zero.
PLATFORM_EXPORT QString fixedText(sDecimal number, bool negative, int decimals, int precision);
/// d.ddd followed by "E" and the exponent, rounded to precision significant digits without
/// trailing zeros: for numbers with more digits before the point than the fixed form holds.
PLATFORM_EXPORT QString generalText(sDecimal number, bool negative, int precision);
} // namespace NDecimalText
