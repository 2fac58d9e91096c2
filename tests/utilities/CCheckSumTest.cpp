/*
 * Compares the word-wise CRC with a bit-by-bit reference, which is itself first checked against a
 * published value. The checksum starts from 1, whatever the caller's variable held.
 */
#include "CCheckSum.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace
{
// Bitwise reflected CCITT CRC over bytes, as a reference independent of the nibble steps.
quint16 bitwiseCrc(const QByteArray &bytes, quint16 start)
{
    quint16 crc = start;
    for (const char byte : bytes) {
        // Without the cast a negative char would be sign-extended and disturb the high byte too.
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) != 0 ? quint16((crc >> 1) ^ 0x8408u) : quint16(crc >> 1);
    }
    return crc;
}
} // namespace

TEST(CCheckSum, ReferenceMatchesTheKnownCheckValue)
{
    EXPECT_EQ(bitwiseCrc("123456789", 0), 0x2189);   // CRC-16/KERMIT
}

TEST(CCheckSum, NoWordsGiveTheStartValueAndWordOneGivesZero)
{
    quint16 crc = 0xABCD;
    EXPECT_EQ(CCheckSum::makeCRC16(nullptr, 0, crc), 0);
    EXPECT_EQ(crc, 1);
    // The low byte 1 cancels the start value 1, and a CRC of 0 stays 0 through the zero high byte.
    const quint16 one = 1;
    EXPECT_EQ(CCheckSum::makeCRC16(&one, 1, crc), 0);
    EXPECT_EQ(crc, 0);
}

TEST(CCheckSum, WordsAreFedLowByteFirst)
{
    for (const QByteArray &text : {QByteArray("12345678"), QByteArray("ABCDabcd"),
                                   QByteArray("\xff\x00\x80\x7f\x01\xfe\x55\xaa", 8)}) {
        // "12" becomes 0x3231, with the first character in the low byte.
        quint16 words[4];
        for (int i = 0; i < 4; ++i)
            words[i] = quint16(quint8(text[2 * i]) | (quint8(text[2 * i + 1]) << 8));
        quint16 crc = 0;
        EXPECT_EQ(CCheckSum::makeCRC16(words, 4, crc), 0);
        EXPECT_EQ(crc, bitwiseCrc(text, 1)) << text.toHex().constData();
    }
}

TEST(CCheckSum, MissingBufferIsRefused)
{
    quint16 crc = 0;
    // Null is accepted only with a count of 0; here the start value is still stored.
    EXPECT_EQ(CCheckSum::makeCRC16(nullptr, 3, crc), 1);
    EXPECT_EQ(crc, 1);
}
