#pragma once

#include "CSimulatedLineDrive.h"
#include "NLinkRecoveryFaults.h"

#include "EDevSimFault.h"
#include "sDevSimFault.h"

#include <QByteArray>

#include <chrono>
#include <optional>

/// A read of the device number whose whole reply is lost once: what it cost on the test's
/// clock, or nothing when it failed or got another answer than expected.
inline std::optional<std::chrono::milliseconds> lostReplyRead(CSimulatedLineDrive &line,
                                                              const QByteArray &expected)
{
    using NLinkRecoveryFaults::DEVICE_NUMBER;
    sDevSimFault once;
    once.count = 1;
    once.index = DEVICE_NUMBER;
    line.drive().injectFault(EDevSimFault::LoseReply, once);
    const std::chrono::milliseconds start = line.clock().tickCount();
    QByteArray answer;
    int length = NLinkRecoveryFaults::DEVICE_NUMBER_LENGTH;
    const bool read = line.link().getDevData(DEVICE_NUMBER, answer, length) == 0;
    const std::chrono::milliseconds cost = line.clock().tickCount() - start;
    if (!read || answer != expected)
        return std::nullopt;
    return cost;
}
