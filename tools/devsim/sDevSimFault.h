#pragma once

#include <chrono>

// How one injected fault acts; which fields count depends on the fault (EDevSimFault).
struct sDevSimFault
{
    static constexpr int UNTIL_CLEARED = -1;
    static constexpr int ANY_INDEX = -1;

    int count = UNTIL_CLEARED;              ///< times the fault acts before it ends by itself
    double rate = 0.0;                      ///< LoseBytes, CorruptBytes: share of bytes, 0 to 1
    std::chrono::milliseconds duration{0};  ///< DelayReply, DelayAnswer, GapAfterLength, GapMidway
    int index = ANY_INDEX;                  ///< Nak, Silent, LoseRequest, DamageReply,
                                            ///< LoseReply: only
                                            ///< requests of this index count; CutLink: cut
                                            ///< after the reply to one of them
    int value = 0;                          ///< DamageReply: the byte the reply arrives as
};
