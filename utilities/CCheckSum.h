#pragma once

#include "torvibase_export.h"

#include <QtGlobal>

// 16-bit CRC over 16-bit words: reflected CCITT polynomial, low byte of each word first,
// started at 1 and without a final exclusive or.
class TORVIBASE_EXPORT CCheckSum
{
public:
    /// Feeds one word into the register; 0.
    static int calcCRC16(quint16 value, quint16 &crc);
    /// The CRC of count words; 1 for a missing buffer.
    static int makeCRC16(const quint16 *words, int count, quint16 &crc);
};
