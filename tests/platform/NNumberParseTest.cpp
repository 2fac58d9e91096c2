#include "NNumberParse.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace NNumberParse;

TEST(NNumberParse, StrtolSaturatesAtThe32BitLimits)
{
    struct sCase { const char *text; int base; qint64 value; qsizetype consumed; bool overflow; };
    const sCase cases[] = {
        {"  -42xyz", 10, -42, 5, false},
        {"+7", 10, 7, 2, false},
        {"2147483648", 10, 2147483647, 10, true},
        {"-2147483649", 10, -2147483648LL, 11, true},
        {"99999999999999999999", 10, 2147483647, 20, true},
        {"0x1F", 0, 31, 4, false},
        {"017", 0, 15, 3, false},
        {"0x", 0, 0, 1, false},          // the 0 is the number, "x" is left over
        {"abc", 10, 0, 0, false},
        {"", 10, 0, 0, false},
        {"12", 1, 0, 0, false},          // no such base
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
    EXPECT_EQ(strtoul32(u"-1", 10).value, 4294967295LL);
    EXPECT_EQ(strtoul32(u"0XfF", 0).value, 255);
}

TEST(NNumberParse, StrtodIgnoresTheLocale)
{
    EXPECT_DOUBLE_EQ(strtodC(u"3.25e2 rest").value, 325.0);
    EXPECT_EQ(strtodC(u"3.25e2 rest").consumed, 6);
    EXPECT_EQ(strtodC(u"3,5").consumed, 1);
    EXPECT_EQ(strtodC(u"\u00e43").consumed, 0);
}

TEST(NNumberParse, ToInt32TakesTheWholeTextOnly)
{
    EXPECT_EQ(toInt32(u"  12"), 12);
    EXPECT_EQ(toInt32(u"-$10"), -16);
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
    EXPECT_FALSE(toDouble(u"1e999"));
    EXPECT_FALSE(toDouble(u""));
}
} // namespace
