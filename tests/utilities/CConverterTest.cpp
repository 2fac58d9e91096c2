#include "CConverter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(CConverter, ChainStopsAtFirstFailureAndLeavesLaterValuesAlone)
{
    int first = 0;
    int second = 7;
    double third = 1.5;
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
    const sUnsignedCase cases[] = {
        {"0x1F", true, 31},      {"017", true, 15},         {"", true, 0},
        {"12a", false, 0},       {"4294967295", true, 4294967295u},
        {" 5", true, 5},         {"5 ", false, 0},          {"  ", false, 0},
    };
    for (const sUnsignedCase &c : cases) {
        unsigned value = 99;
        const FctResult result = CConverter::strToNumeric(QString::fromLatin1(c.text), value);
        EXPECT_EQ(result == FCT_OK, c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 99u) << c.text;
    }
}

TEST(CConverter, IntegerRefusesTextsBeyondThirtyTwoBits)
{
    int value = 1;
    EXPECT_EQ(CConverter::strToNumeric(QStringLiteral("2147483648"), value), FCT_FAILED);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(CConverter::strToNumeric(QStringLiteral("-2147483648"), value), FCT_OK);
    EXPECT_EQ(value, std::numeric_limits<int>::min());
    EXPECT_EQ(CConverter::strToNumeric(QStringLiteral("$1F"), value), FCT_OK);
    EXPECT_EQ(value, 31);
}

TEST(CConverter, NarrowFormsKeepTheLowBitsWithoutRangeTest)
{
    unsigned char byte = 0;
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
    const char padded[] = {' ', '3', '.', '2', '5', '\0', '\t', '\0'};
    double value = 0.0;
    EXPECT_EQ(CConverter::strToNumeric(padded, int(sizeof padded), value), FCT_OK);
    EXPECT_EQ(value, 3.25);
    const unsigned char longer[] = "12.5xyz";
    EXPECT_EQ(CConverter::strToNumeric(longer, 4, value), FCT_OK);
    EXPECT_EQ(value, 12.5);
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
    const sFixedCase cases[] = {
        {2.5, 2, "2.50"},
        {0.125, 2, "0.13"},                   // exact half in binary
        {-0.125, 2, "-0.13"},
        {9.995, 2, "9.99"},                   // binary value lies below the half
        {9.96, 1, "10.0"},                    // carry into a new digit
        {0.006, 2, "0.01"},
        {-0.001, 2, "0.00"},                  // no minus sign on a zero
        {0.0, 0, "0"},
        {-3.0, 0, "-3"},
        {123456789.123456789, 9, "123456789.123457000"},
        {999999999999999.0, 0, "999999999999999"},
        {0.1, 25, "0.100000000000000000"},    // at most 18 decimals
        {7.25, -3, "7"},
        {1e15, 2, "1E15"},
        {-1.5e20, 2, "-1.5E20"},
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
    EXPECT_EQ(CConverter::numericToStr(4294967295u, text), FCT_OK);
    EXPECT_EQ(text, QStringLiteral("4294967295"));
}
