#pragma once

#include "NDevSimTypes.h"
#include "NEventWait.h"
#include "sDevSimConfig.h"
#include "sDevSimState.h"
#include "sDevSimType.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

// What tests of the simulator and tests against it share: bounded waits, device states,
// the settings of fast tests and big-endian reads of the simulator's blocks.
namespace NDevSimTest
{
using namespace std::chrono_literals;

/// A bounded poll for a condition another thread makes true.
inline bool waitUntil(const std::function<bool()> &condition,
                      std::chrono::milliseconds timeout = 10000ms)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

/// The same, for a waiter on the GUI thread: events (queued boxes, reports) are processed
/// meanwhile.
inline bool waitUntilProcessingEvents(const std::function<bool()> &condition,
                                      std::chrono::milliseconds timeout)
{
    return NEventWait::untilProcessingEvents(condition, timeout);
}

inline sDevSimState stateOf(const QString &article, int protocolType = -1)
{
    sDevSimType type;
    EXPECT_TRUE(NDevSimTypes::identify(article, protocolType, &type)) << article.toStdString();
    return NDevSimTypes::defaultState(type);
}

/// No pacing and steady values: fast, exact tests.
inline sDevSimConfig fastConfig()
{
    sDevSimConfig config;
    config.pacing = false;
    config.moveActualValues = false;
    return config;
}

/// The same, with a device that keeps a changed baud rate however long the test pauses
/// between telegrams: for tests that change the rate but do not test its fall-back to 19200.
inline sDevSimConfig rateHoldingConfig()
{
    sDevSimConfig config = fastConfig();
    config.revertAfter = std::chrono::hours(24);
    return config;
}

inline quint16 u16At(const QByteArray &bytes, int offset)
{
    return quint16((quint8(bytes[offset]) << 8) | quint8(bytes[offset + 1]));
}

inline quint32 u32At(const QByteArray &bytes, int offset)
{
    return (quint32(u16At(bytes, offset)) << 16) | u16At(bytes, offset + 2);
}
} // namespace NDevSimTest
