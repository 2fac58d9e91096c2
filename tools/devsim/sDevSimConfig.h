#pragma once

#include <QByteArray>

#include <chrono>
#include <cstdint>

// Settings of one simulator that are not device state; copied before the worker starts.
struct sDevSimConfig
{
    QByteArray unlockCode = "0000";                 ///< the 4 bytes index 43 must carry
    bool pacing = true;                             ///< requests and answers take wire time
    bool moveActualValues = true;                   ///< status reads move current, speed, ...
    bool bootLoaderAcceptsBaudChange = true;        ///< protocol 2 only
    std::chrono::milliseconds revertAfter{2000};    ///< back to 19200 without a valid telegram
    /// Silence after which a partial frame is dropped; drives differ from 50 to 1000 ms.
    std::chrono::milliseconds frameDrop{50};
    /// Before each answer telegram: after the ACK, and after a NAK before its re-send.
    std::chrono::milliseconds answerDelay{0};
    /// After its ACK of the command to enter the boot loader, the drive restarts into it and
    /// reads nothing for this long.
    std::chrono::milliseconds bootLoaderStart{0};
    /// The same for the new firmware after its ACK of the command to start it.
    std::chrono::milliseconds firmwareStart{0};
    std::uint32_t seed = 1;                         ///< of the fault and actual-value generators
    int requestLogLimit = 10000;                    ///< accepted requests kept, newest last
};
