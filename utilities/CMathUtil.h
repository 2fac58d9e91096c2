#pragma once

#include "torvibase_export.h"

#include <QtGlobal>

// Integers scaled by a power of ten: raw 1234 with exponent 2 is 12.34.
class TORVIBASE_EXPORT CMathUtil
{
public:
    CMathUtil() = default;
    virtual ~CMathUtil();

    static double calcConversionFactor(qint8 exponent);
    static double getRealFromSignedInt(int value, qint8 exponent);
    static double getRealFromUnsignedInt(unsigned value, qint8 exponent);
    /// Rounded to nearest, halves toward plus infinity; clamped to the 32-bit range.
    static int getSignedIntFromReal(double value, qint8 exponent);
    /// Rounded like the signed form; clamped to 0 ... 4294967295.
    static unsigned getUnsignedIntFromReal(double value, qint8 exponent);
    /// The two 16-bit halves exchanged.
    static quint32 swapU32(quint32 value);
};
