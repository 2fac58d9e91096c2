#pragma once

#include "torvibase_export.h"

#include <QtGlobal>

// Single bits of 16- and 32-bit words, bit 0 the least significant. A bit number beyond the
// word gives 1 and changes nothing.
class TORVIBASE_EXPORT CBitOp
{
public:
    CBitOp() = default;
    virtual ~CBitOp();

    /// Only the lowest bit of value counts: 1 sets the bit, 0 clears it.
    static int setU16BitVal(quint8 bit, quint8 value, quint16 &word);
    static int getU16BitVal(quint8 bit, quint16 word, quint8 &value);
    static int setU32BitVal(quint8 bit, quint8 value, quint32 &word);
    static int getU32BitVal(quint8 bit, quint32 word, quint8 &value);
    /// The bit, or 255 for a bit number beyond the word.
    static quint8 getU32BitVal(quint8 bit, quint32 word);
    static int splitU32ToU16(quint32 value, quint16 &low, quint16 &high);
    static quint8 getSetBits(quint32 value);
};
