/*
 * Pins the conversion between raw integers and real values, where the raw number is the real one
 * times ten to the exponent. The two directions are tested apart, the one back to integers with
 * its rounding and its clamping to 32 bits.
 */
#include "CMathUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(CMathUtil, FactorIsTenToTheExponent)
{
    EXPECT_EQ(CMathUtil::calcConversionFactor(0), 1.0);
    EXPECT_EQ(CMathUtil::calcConversionFactor(2), 100.0);
    // 0.01 has no exact binary form, so this comparison allows a few units in the last place.
    EXPECT_DOUBLE_EQ(CMathUtil::calcConversionFactor(-2), 0.01);
}

TEST(CMathUtil, RawValuesAreDividedByTheFactor)
{
    EXPECT_DOUBLE_EQ(CMathUtil::getRealFromSignedInt(1234, 2), 12.34);
    // A negative exponent enlarges the value: 5 / 0.1 = 50.
    EXPECT_DOUBLE_EQ(CMathUtil::getRealFromSignedInt(5, -1), 50.0);
    EXPECT_DOUBLE_EQ(CMathUtil::getRealFromSignedInt(-7, 0), -7.0);
    EXPECT_DOUBLE_EQ(CMathUtil::getRealFromUnsignedInt(4294967295u, 0), 4294967295.0);
}

struct sRoundCase
{
    double value;
    qint8 exponent;
    int raw;
};

TEST(CMathUtil, SignedRoundingTakesHalvesUpwardAndClampsToThirtyTwoBits)
{
    // Halves go towards plus infinity, not away from zero: 0.125 * 100 = 12.5 gives 13, but -12.5
    // gives -12. Values out of range stop at the int limits, and NaN becomes 0.
    const sRoundCase cases[] = {
        {.value = -12.4, .exponent = 1, .raw = -124},
        {.value = 0.125, .exponent = 2, .raw = 13},
        {.value = -0.125, .exponent = 2, .raw = -12},
        {.value = -2.5, .exponent = 0, .raw = -2},
        {.value = 2.5, .exponent = 0, .raw = 3},
        {.value = 1e10, .exponent = 0, .raw = std::numeric_limits<int>::max()},
        {.value = -1e10, .exponent = 0, .raw = std::numeric_limits<int>::min()},
        // product is infinite
        {.value = 1e300, .exponent = 100, .raw = std::numeric_limits<int>::max()},
        {.value = std::nan(""), .exponent = 0, .raw = 0},
    };
    for (const sRoundCase &c : cases)
        EXPECT_EQ(CMathUtil::getSignedIntFromReal(c.value, c.exponent), c.raw) << c.value;
}

TEST(CMathUtil, UnsignedRoundingClampsAtZeroAndThirtyTwoBits)
{
    EXPECT_EQ(CMathUtil::getUnsignedIntFromReal(1.5, 0), 2u);
    EXPECT_EQ(CMathUtil::getUnsignedIntFromReal(12.34, 2), 1234u);
    EXPECT_EQ(CMathUtil::getUnsignedIntFromReal(-0.4, 0), 0u);
    EXPECT_EQ(CMathUtil::getUnsignedIntFromReal(-3.0, 0), 0u);
    EXPECT_EQ(CMathUtil::getUnsignedIntFromReal(4294967295.0, 0), 4294967295u);
    EXPECT_EQ(CMathUtil::getUnsignedIntFromReal(5e9, 0), 4294967295u);
    EXPECT_EQ(CMathUtil::getUnsignedIntFromReal(std::nan(""), 0), 0u);
}

TEST(CMathUtil, SwapExchangesTheHalves)
{
    // The 16-bit halves change places, while the bytes inside each half keep their order.
    EXPECT_EQ(CMathUtil::swapU32(0x12345678u), 0x56781234u);
}
