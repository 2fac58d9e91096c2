#pragma once

#include "CFakeBytePort.h"
#include "CSimulatedDriveFixture.h"
#include "CWatchedPollThread.h"
#include "NDevSimTest.h"

#include "CqvnCommBaseThread.h"
#include "CqvnCustomComm.h"

#include "CCustomData.h"
#include "CqvnOption.h"
#include "E2180Command.h"
#include "NOptionIni.h"

#include "CBytePort.h"

#include "CDevSim.h"
#include "NDevSimTypes.h"

#include "CMessageBoxRecorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace NCommTest
{
using namespace std::chrono_literals;

using NDevSimTest::fastConfig;
using NDevSimTest::rateHoldingConfig;
using NDevSimTest::stateOf;

/// A bounded wait for a condition another thread makes true; queued boxes are shown meanwhile.
inline bool waitUntil(const std::function<bool()> &condition,
                      std::chrono::milliseconds timeout = 3000ms)
{
    return NDevSimTest::waitUntilProcessingEvents(condition, timeout);
}

/// The indexes of the requests the device accepted, without the status polls.
inline QList<int> requestsBesidesPolls(const CDevSim &sim)
{
    QList<int> indexes;
    for (const sDevSimRequest &request : sim.requestLog()) {
        if (request.index != CMD_STATUS)
            indexes.append(request.index);
    }
    return indexes;
}

inline int requestCount(const CDevSim &sim, quint8 index)
{
    return sim.counters().telegramsPerIndex[index];
}
} // namespace NCommTest

// The polling thread on the program's link to a simulated drive, in a temporary installation.
class CqvnCommBaseThreadFixture : public CSimulatedDriveFixture
{
protected:
    /// As startThread, with the link on the given port.
    void startThreadOn(std::unique_ptr<CBytePort> port, const sDevSimState &state,
                       const sDevSimConfig &config = NDevSimTest::fastConfig())
    {
        ASSERT_NO_FATAL_FAILURE(startDevice(state, config));
        m_link = std::make_unique<CqvnCustomComm>(std::move(port));
        ASSERT_EQ(m_link->openCOMPort(m_drive.portName()), 0);
        m_thread = std::make_unique<CqvnCommBaseThread>(m_link.get(), m_data.get());
        m_thread->setMainWindow(&m_mainWindow);
    }

    /// The thread of startThread replaced by a watched one, detected: the loop polls.
    void startWatched(const sDevSimState &state,
                      const sDevSimConfig &config = NDevSimTest::fastConfig())
    {
        ASSERT_NO_FATAL_FAILURE(startThread(state, config));
        m_watched = &CWatchedPollThread::takePlaceOf(m_thread, m_link.get(), m_data.get(),
                                                     &m_mainWindow);
        ASSERT_NO_FATAL_FAILURE(detect());
        sim().clearRecords();
        m_mainWindow.clear();
    }

    CWatchedPollThread *m_watched = nullptr;    // owned as m_thread, after startWatched
};

// The polling thread on a link whose port is a scripted fake instead of a device.
class CqvnCommBaseThreadOnFakePort : public CqvnCommBaseThreadFixture
{
protected:
    void SetUp() override
    {
        CqvnCommBaseThreadFixture::SetUp();
        auto port = std::make_unique<CFakeBytePort>();
        m_port = port.get();
        m_link = std::make_unique<CqvnCustomComm>(std::move(port));
        ASSERT_EQ(m_link->openCOMPort(QStringLiteral("COM129")), 0);
        m_thread = std::make_unique<CqvnCommBaseThread>(m_link.get(), m_data.get());
    }

    CFakeBytePort *m_port = nullptr;        // owned by the link
};
