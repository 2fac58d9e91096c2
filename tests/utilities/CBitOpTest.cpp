#include "CBitOp.h"

#include <gtest/gtest.h>

struct sSetCase
{
    quint8 bit;
    quint8 value;
    quint32 before;
    int result;
    quint32 after;
};

TEST(CBitOp, SetTakesOnlyTheLowestBitOfTheValue)
{
    const sSetCase cases[] = {
        {3, 1, 0x0000, 0, 0x0008},
        {3, 2, 0xFFFF, 0, 0xFFF7},        // 2 has its lowest bit clear
        {3, 3, 0x0000, 0, 0x0008},
        {15, 1, 0x0000, 0, 0x8000},
        {0, 0, 0x0001, 0, 0x0000},
        {16, 1, 0x1234, 1, 0x1234},       // beyond the word: nothing changes
    };
    for (const sSetCase &c : cases) {
        quint16 word = quint16(c.before);
        EXPECT_EQ(CBitOp::setU16BitVal(c.bit, c.value, word), c.result) << int(c.bit);
        EXPECT_EQ(word, quint16(c.after)) << int(c.bit);
    }
    const sSetCase longCases[] = {
        {31, 1, 0x00000000, 0, 0x80000000},
        {20, 0, 0xFFFFFFFF, 0, 0xFFEFFFFF},
        {32, 1, 0x00000000, 1, 0x00000000},   // a plain shift by 32 could set bit 0
        {255, 1, 0x00000000, 1, 0x00000000},
    };
    for (const sSetCase &c : longCases) {
        quint32 word = c.before;
        EXPECT_EQ(CBitOp::setU32BitVal(c.bit, c.value, word), c.result) << int(c.bit);
        EXPECT_EQ(word, c.after) << int(c.bit);
    }
}

TEST(CBitOp, GetReadsOneBitAndRefusesBitsBeyondTheWord)
{
    quint8 value = 9;
    EXPECT_EQ(CBitOp::getU16BitVal(15, 0x8000, value), 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(CBitOp::getU16BitVal(14, 0x8000, value), 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(CBitOp::getU16BitVal(16, 0xFFFF, value), 1);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(CBitOp::getU32BitVal(31, 0x80000000u, value), 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(CBitOp::getU32BitVal(31, 0x80000000u), 1);
    EXPECT_EQ(CBitOp::getU32BitVal(0, 0x80000000u), 0);
    EXPECT_EQ(CBitOp::getU32BitVal(32, 0xFFFFFFFFu), 255);
}

TEST(CBitOp, SplitGivesLowAndHighHalves)
{
    quint16 low = 0;
    quint16 high = 0;
    EXPECT_EQ(CBitOp::splitU32ToU16(0x12345678u, low, high), 0);
    EXPECT_EQ(low, 0x5678);
    EXPECT_EQ(high, 0x1234);
}

TEST(CBitOp, SetBitsCountsAllThirtyTwo)
{
    EXPECT_EQ(CBitOp::getSetBits(0xFFFFFFFFu), 32);
    EXPECT_EQ(CBitOp::getSetBits(0x80000001u), 2);
    EXPECT_EQ(CBitOp::getSetBits(0), 0);
}
