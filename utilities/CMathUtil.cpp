/*
 * Converts between scaled integers and real values and exchanges the halves of a 32-bit word. Both
 * directions share one power-of-ten factor: reading divides by it; writing multiplies by it,
 * rounds and then clamps.
 */
#include "CMathUtil.h"

#include <cmath>
#include <limits>

namespace
{
// A whole number clamped to the range of T; NaN gives 0.
template<typename T>
T clampedToRange(double value)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    constexpr double LOW = std::numeric_limits<T>::min();
    constexpr double HIGH = std::numeric_limits<T>::max();
    if (value <= LOW)
        return std::numeric_limits<T>::min();
    if (value >= HIGH)
        return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}
} // namespace

CMathUtil::~CMathUtil() = default;

// Exponent -2 multiplies by 0.1 twice, giving about 0.01, so raw 5 reads as about 500.
double CMathUtil::calcConversionFactor(qint8 exponent)
{
    double factor = 1.0;
    const double step = exponent >= 0 ? 10.0 : 0.1;
    for (int i = 0; i < std::abs(static_cast<int>(exponent)); ++i)
        factor *= step;
    return factor;
}

double CMathUtil::getRealFromSignedInt(int value, qint8 exponent)
{
    return value / calcConversionFactor(exponent);
}

double CMathUtil::getRealFromUnsignedInt(unsigned value, qint8 exponent)
{
    return value / calcConversionFactor(exponent);
}

int CMathUtil::getSignedIntFromReal(double value, qint8 exponent)
{
    // Adding 0.5 before floor sends 2.5 to 3 and -2.5 to -2.
    return clampedToRange<qint32>(std::floor(value * calcConversionFactor(exponent) + 0.5));
}

unsigned CMathUtil::getUnsignedIntFromReal(double value, qint8 exponent)
{
    return clampedToRange<quint32>(std::floor(value * calcConversionFactor(exponent) + 0.5));
}

quint32 CMathUtil::swapU32(quint32 value)
{
    return (value << 16) | (value >> 16);
}
