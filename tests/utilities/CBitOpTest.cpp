/*
 * Pins down the results of the single-bit setters and getters, the split of a long word and the
 * bit count. Setters and getters that deliver through a reference return 0 on success and 1 for a
 * bit number beyond the word. The set cases are table rows, each run on its own copy of the start
 * word, so no row depends on another.
 */
#include "CBitOp.h"

#include <gtest/gtest.h>

struct sSetCase
{
    quint8 bit;
    quint8 value;
    // Wide enough for both word sizes, so one row type serves the 16-bit and the 32-bit table.
    quint32 before;
    int result;
    quint32 after;
};

TEST(CBitOp, SetTakesOnlyTheLowestBitOfTheValue)
{
    const sSetCase cases[] = {
        {.bit = 3, .value = 1, .before = 0x0000, .result = 0, .after = 0x0008},
        // 2 has its lowest bit clear
        {.bit = 3, .value = 2, .before = 0xFFFF, .result = 0, .after = 0xFFF7},
        {.bit = 3, .value = 3, .before = 0x0000, .result = 0, .after = 0x0008},
        {.bit = 15, .value = 1, .before = 0x0000, .result = 0, .after = 0x8000},
        {.bit = 0, .value = 0, .before = 0x0001, .result = 0, .after = 0x0000},
        // beyond the word: nothing changes
        {.bit = 16, .value = 1, .before = 0x1234, .result = 1, .after = 0x1234},
    };
    for (const sSetCase &c : cases) {
        // The setter changes its argument in place; narrowing loses nothing, as the rows of this
        // table fit in 16 bits.
        quint16 word = quint16(c.before);
        EXPECT_EQ(CBitOp::setU16BitVal(c.bit, c.value, word), c.result) << int(c.bit);
        EXPECT_EQ(word, quint16(c.after)) << int(c.bit);
    }
    const sSetCase longCases[] = {
        {.bit = 31, .value = 1, .before = 0x00000000, .result = 0, .after = 0x80000000},
        {.bit = 20, .value = 0, .before = 0xFFFFFFFF, .result = 0, .after = 0xFFEFFFFF},
        // a plain shift by 32 could set bit 0
        {.bit = 32, .value = 1, .before = 0x00000000, .result = 1, .after = 0x00000000},
        {.bit = 255, .value = 1, .before = 0x00000000, .result = 1, .after = 0x00000000},
    };
    for (const sSetCase &c : longCases) {
        quint32 word = c.before;
        EXPECT_EQ(CBitOp::setU32BitVal(c.bit, c.value, word), c.result) << int(c.bit);
        EXPECT_EQ(word, c.after) << int(c.bit);
    }
}

TEST(CBitOp, GetReadsOneBitAndRefusesBitsBeyondTheWord)
{
    // Neither 0 nor 1, so a getter that stores nothing is noticed.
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
    // This overload returns the bit itself, so refusal needs a value other than 0 and 1.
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
    // Bits 0 and 31: both ends of the word count.
    EXPECT_EQ(CBitOp::getSetBits(0x80000001u), 2);
    EXPECT_EQ(CBitOp::getSetBits(0), 0);
}
