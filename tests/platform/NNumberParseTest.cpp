/*
 * Checks number parsing of two kinds. The C-style functions read a leading number and report how
 * many characters they used and, for integers, whether the value overflowed. The strict ones take
 * the whole text or give no value. The expected integers are those of 32 bits, whatever the width
 * of long on the platform.
 */
#include "NNumberParse.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace NNumberParse;

TEST(NNumberParse, StrtolSaturatesAtThe32BitLimits)
{
    // Consumed counts leading blanks and the sign: "  -42xyz" gives 2 + 3 = 5. An overflowing
    // number is still consumed to its last digit, even the one of 20 digits, which wouldn't fit
    // into 64 bits either.
    struct sCase { const char *text; int base; qint64 value; qsizetype consumed; bool overflow; };
    const sCase cases[] = {
        {.text = "  -42xyz", .base = 10, .value = -42, .consumed = 5, .overflow = false},
        {.text = "+7", .base = 10, .value = 7, .consumed = 2, .overflow = false},
        {.text = "2147483648", .base = 10, .value = 2147483647, .consumed = 10, .overflow = true},
        {.text = "-2147483649", .base = 10, .value = -2147483648LL, .consumed = 11,
         .overflow = true},
        {.text = "99999999999999999999", .base = 10, .value = 2147483647, .consumed = 20,
         .overflow = true},
        {.text = "0x1F", .base = 0, .value = 31, .consumed = 4, .overflow = false},
        {.text = "017", .base = 0, .value = 15, .consumed = 3, .overflow = false},
        // the 0 is the number, "x" is left over
        {.text = "0x", .base = 0, .value = 0, .consumed = 1, .overflow = false},
        {.text = "abc", .base = 10, .value = 0, .consumed = 0, .overflow = false},
        {.text = "", .base = 10, .value = 0, .consumed = 0, .overflow = false},
        // no such base
        {.text = "12", .base = 1, .value = 0, .consumed = 0, .overflow = false},
    };
    for (const sCase &c : cases) {
        const sParsed32 parsed = strtol32(QString::fromLatin1(c.text), c.base);
        EXPECT_EQ(parsed.value, c.value) << c.text;
        EXPECT_EQ(parsed.consumed, c.consumed) << c.text;
        EXPECT_EQ(parsed.overflow, c.overflow) << c.text;
    }
}

TEST(NNumberParse, StrtoulWrapsNegativesAndSaturates)
{
    EXPECT_EQ(strtoul32(u"4294967295", 0).value, 4294967295LL);
    EXPECT_TRUE(strtoul32(u"4294967296", 0).overflow);
    EXPECT_EQ(strtoul32(u"4294967296", 0).value, 4294967295LL);
    // A negative value wraps modulo 2^32, so -1 becomes 4294967296 - 1.
    EXPECT_EQ(strtoul32(u"-1", 10).value, 4294967295LL);
    EXPECT_EQ(strtoul32(u"0XfF", 0).value, 255);
}

TEST(NNumberParse, StrtodIgnoresTheLocale)
{
    EXPECT_DOUBLE_EQ(strtodC(u"3.25e2 rest").value, 325.0);
    EXPECT_EQ(strtodC(u"3.25e2 rest").consumed, 6);
    // The comma ends the number after "3", even where the locale uses it as the decimal point.
    EXPECT_EQ(strtodC(u"3,5").consumed, 1);
    EXPECT_EQ(strtodC(u"\u00e43").consumed, 0);
}

TEST(NNumberParse, ToInt32TakesTheWholeTextOnly)
{
    EXPECT_EQ(toInt32(u"  12"), 12);
    EXPECT_EQ(toInt32(u"-$10"), -16);
    // Hexadecimal digits after $ may fill all 32 bits and are taken as a signed pattern, whereas
    // the decimal 2147483648 is refused.
    EXPECT_EQ(toInt32(u"$FFFFFFFF"), -1);
    EXPECT_EQ(toInt32(u"-2147483648"), std::numeric_limits<qint32>::min());
    EXPECT_FALSE(toInt32(u"2147483648"));
    EXPECT_FALSE(toInt32(u"12 "));
    EXPECT_FALSE(toInt32(u""));
    EXPECT_FALSE(toInt32(u"-"));
    EXPECT_FALSE(toInt32(u"1e3"));
}

TEST(NNumberParse, ToDoubleRefusesCommasHexAndNonFinite)
{
    EXPECT_EQ(toDouble(u" 2.5 "), 2.5);
    EXPECT_EQ(toDouble(u"-1E-3"), -0.001);
    EXPECT_FALSE(toDouble(u"2,5"));
    EXPECT_FALSE(toDouble(u"0x10"));
    EXPECT_FALSE(toDouble(u"inf"));
    EXPECT_FALSE(toDouble(u"nan"));
    // The syntax is valid, but the value is beyond the range of a double and would be infinite.
    EXPECT_FALSE(toDouble(u"1e999"));
    EXPECT_FALSE(toDouble(u""));
}
} // namespace
