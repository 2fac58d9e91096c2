#pragma once

#include "NDevSimTest.h"

#include "EDevSimFault.h"
#include "sDevSimConfig.h"
#include "sDevSimFault.h"

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <string>

// The faults of one exchange that the link recovers from, on drives that differ within the
// protocol; what the tests of the recovery share, whichever line the drive is on.
namespace NLinkRecoveryFaults
{
constexpr quint8 DEVICE_NUMBER = 62;
constexpr int DEVICE_NUMBER_LENGTH = 57;
constexpr quint8 DEVICE_NUMBER_LENGTH_BYTE = DEVICE_NUMBER_LENGTH + 6;
constexpr quint8 NO_REPLY_BYTE = 0xA5;          ///< neither ACK, NAK nor a length byte
constexpr quint8 NAK_BYTE = 0x15;
constexpr int RESENT_ANSWER_AFTER_MS = 800;     ///< after the NAK: within the window

// How a drive may differ within the protocol: how long it keeps a partial frame, and how
// long after its ACK (or after a NAK) it puts its answer on the line.
struct sDrive
{
    int frameDropMs;
    int answerDelayMs;
};

enum class EFault
{
    RequestLost,            ///< the request never reaches the drive
    ReplyLost,              ///< the drive's ACK and answer never reach the program
    AckIntoLengthByte,      ///< the ACK arrives as the answer's length byte
    AckIntoOtherByte,
    AckIntoNak,             ///< the ACK arrives with the NAK's value, the answer behind it
    NakDamaged,             ///< the drive refuses the request, and its NAK arrives damaged
    ResendLate,             ///< the answer is damaged, and its re-send comes late: 800 ms
                            ///< after the NAK, or after the answer delay when that is longer
};

// The drive as it comes, its fall-back to 19200 Bd after 2 s without a telegram included.
inline sDevSimConfig configOf(const sDrive &drive)
{
    sDevSimConfig config = NDevSimTest::fastConfig();
    config.pacing = true;
    config.frameDrop = std::chrono::milliseconds(drive.frameDropMs);
    config.answerDelay = std::chrono::milliseconds(drive.answerDelayMs);
    return config;
}

// How often the drive sees the faulted request: once when it lost it or its reply was only
// damaged; twice when it refused it, or when its whole reply was lost (it took the length byte
// of the request sent again for the reply to its answer, and then gets it once more).
inline int telegramsOf(EFault fault)
{
    return fault == EFault::ReplyLost || fault == EFault::NakDamaged ? 2 : 1;
}

/// The fault, acting once on the next read of the device number, on a simulated drive of
/// either kind (CDevSim, CDevSimDrive).
template <typename Drive>
void injectOnce(Drive &drive, EFault fault, const sDrive &kind)
{
    sDevSimFault once;
    once.count = 1;
    once.index = DEVICE_NUMBER;
    switch (fault) {
    case EFault::RequestLost:
        drive.injectFault(EDevSimFault::LoseRequest, once);
        break;
    case EFault::ReplyLost:
        drive.injectFault(EDevSimFault::LoseReply, once);
        break;
    case EFault::AckIntoLengthByte:
        once.value = DEVICE_NUMBER_LENGTH_BYTE;
        drive.injectFault(EDevSimFault::DamageReply, once);
        break;
    case EFault::AckIntoOtherByte:
        once.value = NO_REPLY_BYTE;
        drive.injectFault(EDevSimFault::DamageReply, once);
        break;
    case EFault::AckIntoNak:
        once.value = NAK_BYTE;
        drive.injectFault(EDevSimFault::DamageReply, once);
        break;
    case EFault::NakDamaged:
        drive.injectFault(EDevSimFault::Nak, once);
        once.value = NO_REPLY_BYTE;
        drive.injectFault(EDevSimFault::DamageReply, once);
        break;
    case EFault::ResendLate: {
        sDevSimFault first;
        first.count = 1;
        drive.injectFault(EDevSimFault::BadChecksum, first);
        // no sooner than the drive's own answer delay
        first.duration = std::chrono::milliseconds(
            std::max(0, RESENT_ANSWER_AFTER_MS - kind.answerDelayMs));
        drive.injectFault(EDevSimFault::DelayResend, first);
        break;
    }
    }
}

inline std::string nameOf(const sDrive &drive)
{
    return "drop" + std::to_string(drive.frameDropMs) + "delay"
           + std::to_string(drive.answerDelayMs);
}
} // namespace NLinkRecoveryFaults
