/*
 * Exercises the conversions of CConverter between text and numbers, from a QString or a counted
 * byte buffer into a variable passed by reference, and back to text. The parsing tests load the
 * target with a known value first, so a failed or skipped conversion shows up as that value
 * staying put. The result of one strToNumeric() call can be handed to the next as its last
 * argument, which lets several fields be read in a row and checked once at the end. Where
 * rounding, limits or prefixes matter, the cases sit in small tables walked by a loop.
 */
#include "CConverter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(CConverter, ChainStopsAtFirstFailureAndLeavesLaterValuesAlone)
{
    int first = 0;
    int second = 7;
    double third = 1.5;
    // "12" gives 12 and "x" fails, so 7 stays. "2.5" would parse, so the third value keeping 1.5
    // shows that the call was skipped because of the result passed in.
    FctResult result = CConverter::strToNumeric(QStringLiteral("12"), first, FCT_OK);
    result = CConverter::strToNumeric(QStringLiteral("x"), second, result);
    result = CConverter::strToNumeric(QStringLiteral("2.5"), third, result);
    EXPECT_EQ(result, FCT_FAILED);
    EXPECT_EQ(first, 12);
    EXPECT_EQ(second, 7);
    EXPECT_EQ(third, 1.5);
}

TEST(CConverter, PreviousResultOtherThanFailureIsPassedOn)
{
    double value = 3.0;
    // "4" is a valid number, so 3.0 surviving shows that FCT_CANCEL blocks the conversion just as
    // a failure does, and comes back as it was.
    EXPECT_EQ(CConverter::strToNumeric(QStringLiteral("4"), value, FCT_CANCEL), FCT_CANCEL);
    EXPECT_EQ(value, 3.0);
}

struct sUnsignedCase
{
    const char *text;
    bool ok;
    unsigned value;
};

TEST(CConverter, UnsignedUsesAutomaticBaseAndNeedsTheWholeText)
{
    // The prefix picks the base: 0x1F is 16 + 15 = 31 and 017 is octal, 8 + 7 = 15. Empty text
    // counts as 0, while text made of blanks fails. A leading blank is accepted, a trailing one is
    // not.
    const sUnsignedCase cases[] = {
        {.text = "0x1F", .ok = true, .value = 31},
        {.text = "017", .ok = true, .value = 15},
        {.text = "", .ok = true, .value = 0},
        {.text = "12a", .ok = false, .value = 0},
        {.text = "4294967295", .ok = true, .value = 4294967295u},
        {.text = " 5", .ok = true, .value = 5},
        {.text = "5 ", .ok = false, .value = 0},
        {.text = "  ", .ok = false, .value = 0},
    };
    for (const sUnsignedCase &c : cases) {
        // 99 is no row's expected value, so an untouched target cannot be mistaken for a written
        // 0.
        unsigned value = 99;
        const FctResult result = CConverter::strToNumeric(QString::fromLatin1(c.text), value);
        EXPECT_EQ(result == FCT_OK, c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 99u) << c.text;
    }
}

TEST(CConverter, IntegerRefusesTextsBeyondThirtyTwoBits)
{
    int value = 1;
    // One above the largest int, so it must fail rather than wrap to a negative number; the
    // smallest int still fits.
    EXPECT_EQ(CConverter::strToNumeric(QStringLiteral("2147483648"), value), FCT_FAILED);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(CConverter::strToNumeric(QStringLiteral("-2147483648"), value), FCT_OK);
    EXPECT_EQ(value, std::numeric_limits<int>::min());
    // A leading $ marks hexadecimal: 16 + 15 = 31.
    EXPECT_EQ(CConverter::strToNumeric(QStringLiteral("$1F"), value), FCT_OK);
    EXPECT_EQ(value, 31);
}

TEST(CConverter, NarrowFormsKeepTheLowBitsWithoutRangeTest)
{
    unsigned char byte = 0;
    // 300 - 256 = 44. The later cases wrap the same way: 200 - 256 = -56, 70000 - 65536 = 4464,
    // and -1 becomes 65535.
    EXPECT_EQ(CConverter::strToNumeric(QStringLiteral("300"), byte), FCT_OK);
    EXPECT_EQ(byte, 44);
    signed char signedByte = 0;
    EXPECT_EQ(CConverter::strToNumeric(QStringLiteral("200"), signedByte), FCT_OK);
    EXPECT_EQ(signedByte, -56);
    char plain = 0;
    EXPECT_EQ(CConverter::strToNumeric(QStringLiteral("65"), plain), FCT_OK);
    EXPECT_EQ(plain, 'A');
    short word = 0;
    EXPECT_EQ(CConverter::strToNumeric(QStringLiteral("70000"), word), FCT_OK);
    EXPECT_EQ(word, 4464);
    unsigned short unsignedWord = 0;
    EXPECT_EQ(CConverter::strToNumeric(QStringLiteral("-1"), unsignedWord), FCT_OK);
    EXPECT_EQ(unsignedWord, 65535);
    // Dropping high bits does not relax the syntax: a fraction is refused and the earlier 65535
    // stays.
    EXPECT_EQ(CConverter::strToNumeric(QStringLiteral("1.5"), unsignedWord), FCT_FAILED);
    EXPECT_EQ(unsignedWord, 65535);
}

TEST(CConverter, DoubleUsesPointWhateverTheLocale)
{
    double value = 0.0;
    EXPECT_EQ(CConverter::strToNumeric(QStringLiteral(" 1e3 "), value), FCT_OK);
    EXPECT_EQ(value, 1000.0);
    EXPECT_EQ(CConverter::strToNumeric(QStringLiteral("2,5"), value), FCT_FAILED);
    EXPECT_EQ(value, 1000.0);
}

TEST(CConverter, BufferIsCutToItsLengthAndTrimmedOfControls)
{
    // The zero byte and the tab behind the number lie inside the given length, so they have to be
    // trimmed for the text to parse.
    const char padded[] = {' ', '3', '.', '2', '5', '\0', '\t', '\0'};
    double value = 0.0;
    EXPECT_EQ(CConverter::strToNumeric(padded, int(sizeof padded), value), FCT_OK);
    EXPECT_EQ(value, 3.25);
    const unsigned char longer[] = "12.5xyz";
    // Four bytes cut the text to "12.5"; the letters behind it are not looked at.
    EXPECT_EQ(CConverter::strToNumeric(longer, 4, value), FCT_OK);
    EXPECT_EQ(value, 12.5);
    // The cast gives the null pointer a character type, so the buffer form is called. A null
    // buffer and a zero length both fail and leave 12.5.
    EXPECT_EQ(CConverter::strToNumeric(static_cast<const char *>(nullptr), 4, value),
              FCT_FAILED);
    EXPECT_EQ(CConverter::strToNumeric(longer, 0, value), FCT_FAILED);
    EXPECT_EQ(value, 12.5);
}

struct sFixedCase
{
    double value;
    int decimals;
    const char *text;
};

TEST(CConverter, FixedTextRoundsHalvesAwayFromZeroAtFifteenDigits)
{
    // 123456789.123456789 has nine digits before the point, which leaves six of the fifteen for
    // decimals, .123457, and zeros fill up the rest. A negative decimal count acts as 0. From 1e15
    // on the text changes to exponent form.
    const sFixedCase cases[] = {
        {.value = 2.5, .decimals = 2, .text = "2.50"},
        // exact half in binary
        {.value = 0.125, .decimals = 2, .text = "0.13"},
        {.value = -0.125, .decimals = 2, .text = "-0.13"},
        // binary value lies below the half
        {.value = 9.995, .decimals = 2, .text = "9.99"},
        // carry into a new digit
        {.value = 9.96, .decimals = 1, .text = "10.0"},
        {.value = 0.006, .decimals = 2, .text = "0.01"},
        // no minus sign on a zero
        {.value = -0.001, .decimals = 2, .text = "0.00"},
        {.value = 0.0, .decimals = 0, .text = "0"},
        {.value = -3.0, .decimals = 0, .text = "-3"},
        {.value = 123456789.123456789, .decimals = 9, .text = "123456789.123457000"},
        {.value = 999999999999999.0, .decimals = 0, .text = "999999999999999"},
        // at most 18 decimals
        {.value = 0.1, .decimals = 25, .text = "0.100000000000000000"},
        {.value = 7.25, .decimals = -3, .text = "7"},
        {.value = 1e15, .decimals = 2, .text = "1E15"},
        {.value = -1.5e20, .decimals = 2, .text = "-1.5E20"},
    };
    for (const sFixedCase &c : cases) {
        QString text;
        EXPECT_EQ(CConverter::f64ToString(c.value, c.decimals, text), FCT_OK);
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.value << " " << c.decimals;
        EXPECT_EQ(CConverter::f64ToString(c.value, c.decimals), text);
    }
}

TEST(CConverter, FixedTextOfNonFiniteValuesIsAWord)
{
    EXPECT_EQ(CConverter::f64ToString(std::nan(""), 2), QStringLiteral("NAN"));
    EXPECT_EQ(CConverter::f64ToString(-HUGE_VAL, 2), QStringLiteral("-INF"));
}

TEST(CConverter, NumericToStrWritesAllTenDigits)
{
    QString text;
    // 2^32 - 1 would come out as -1 if it went through a signed int.
    EXPECT_EQ(CConverter::numericToStr(4294967295u, text), FCT_OK);
    EXPECT_EQ(text, QStringLiteral("4294967295"));
}
