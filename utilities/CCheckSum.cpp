/*
 * Computes a CRC four bits at a time without a table; makeCRC16 restarts the register and feeds
 * the words in order through calcCRC16.
 */
#include "CCheckSum.h"

namespace
{
constexpr quint16 CRC_START = 1;
constexpr int NIBBLES_PER_WORD = 4;
} // namespace

int CCheckSum::calcCRC16(quint16 value, quint16 &crc)
{
    for (int i = 0; i < NIBBLES_PER_WORD; ++i) {
        const unsigned nibble = (crc ^ value) & 0xFu;
        // Folds the nibble in at three places: a nibble of 1 contributes 0x1081.
        crc = static_cast<quint16>((crc >> 4) ^ (nibble << 12) ^ (nibble << 7) ^ nibble);
        value = static_cast<quint16>(value >> 4);
    }
    return 0;
}

int CCheckSum::makeCRC16(const quint16 *words, int count, quint16 &crc)
{
    crc = CRC_START;
    // A null buffer is accepted when count is zero or less; crc then keeps the start value.
    if (count > 0 && words == nullptr)
        return 1;
    for (int i = 0; i < count; ++i)
        calcCRC16(words[i], crc);
    return 0;
}
