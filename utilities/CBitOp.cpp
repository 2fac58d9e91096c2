/*
 * Sets, reads, splits and counts bits of words. The 16- and 32-bit calls hand their width to two
 * shared templates, which refuse a bit number outside the word before they shift.
 */
#include "CBitOp.h"

#include <bit>

namespace
{
constexpr quint8 U16_BITS = 16;
constexpr quint8 U32_BITS = 32;
constexpr quint8 NO_BIT = 255;

template<typename Word>
int setBit(quint8 bit, quint8 value, Word &word, quint8 bits)
{
    // A shift by the word's width or more would be undefined for 32 bits, so this test must come
    // first.
    if (bit >= bits)
        return 1;
    // The casts undo the promotion of 16-bit words to int. Clearing bit 3 of 0x00FF takes the mask
    // 0x0008 and gives 0x00F7.
    const Word mask = static_cast<Word>(Word(1) << bit);
    word = (value & 1u) != 0 ? static_cast<Word>(word | mask) : static_cast<Word>(word & ~mask);
    return 0;
}

template<typename Word>
int getBit(quint8 bit, Word word, quint8 &value, quint8 bits)
{
    if (bit >= bits)
        return 1;
    value = static_cast<quint8>((word >> bit) & 1u);
    return 0;
}
} // namespace

CBitOp::~CBitOp() = default;

int CBitOp::setU16BitVal(quint8 bit, quint8 value, quint16 &word)
{
    return setBit(bit, value, word, U16_BITS);
}

int CBitOp::getU16BitVal(quint8 bit, quint16 word, quint8 &value)
{
    return getBit(bit, word, value, U16_BITS);
}

int CBitOp::setU32BitVal(quint8 bit, quint8 value, quint32 &word)
{
    return setBit(bit, value, word, U32_BITS);
}

int CBitOp::getU32BitVal(quint8 bit, quint32 word, quint8 &value)
{
    return getBit(bit, word, value, U32_BITS);
}

// A bit read is 0 or 1, so 255 cannot be mistaken for one.
quint8 CBitOp::getU32BitVal(quint8 bit, quint32 word)
{
    quint8 value = 0;
    return getU32BitVal(bit, word, value) == 0 ? value : NO_BIT;
}

int CBitOp::splitU32ToU16(quint32 value, quint16 &low, quint16 &high)
{
    // 0x12345678 gives low 0x5678 and high 0x1234.
    low = static_cast<quint16>(value & 0xFFFFu);
    high = static_cast<quint16>(value >> 16);
    return 0;
}

quint8 CBitOp::getSetBits(quint32 value)
{
    return static_cast<quint8>(std::popcount(value));
}
