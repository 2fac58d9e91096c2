#pragma once

#include "CRecordingMainWindow.h"
#include "CqvnCommBaseThread.h"
#include "CqvnCustomComm.h"

#include "CCustomData.h"
#include "CqvnOption.h"
#include "NOptionIni.h"

#include "../devsim/CDevSimFixture.h"
#include "CDevSim.h"
#include "NDevSimTypes.h"

#include "CMessageBoxRecorder.h"
#include "NExecutable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace NCommTest
{
using namespace std::chrono_literals;

const QString CATALOGUE = QStringLiteral(QVN_FIXTURE_DIR "/catalogue/Device.xml");
const QString TEXT_DIRECTORY = QStringLiteral(QVN_RESOURCE_DIR "/Txt/");

using NDevSimTest::fastConfig;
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

// A temporary installation (catalogue, communication texts, option file) with a data set, a
// simulated drive, the real link on it and the polling thread.
class CqvnCommBaseThreadFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_directory.isValid());
        m_base = m_directory.path() + u'/';
        ASSERT_TRUE(QDir().mkpath(m_base + QStringLiteral("KQ_Ini")));
        ASSERT_TRUE(QDir().mkpath(txtPath()));
        ASSERT_TRUE(QFile::copy(NCommTest::CATALOGUE,
                                m_base + QStringLiteral("KQ_Ini/Device.xml")));
        for (const char *extension : {".ENG", ".GER", ".JPN", ".CHS"}) {
            const QString name = QStringLiteral("qvnCommMsg") + QLatin1String(extension);
            ASSERT_TRUE(QFile::copy(NCommTest::TEXT_DIRECTORY + name, txtPath() + name));
        }
        NExecutable::setFilePathOverride(m_base + QStringLiteral("KQ_Exe/quorivanth"));
        m_data = std::make_unique<CCustomData>(m_level);
        (void)m_data->initDataBase();
    }

    void TearDown() override
    {
        m_thread.reset();
        if (m_link)
            (void)m_link->closeCOMPort();
        m_link.reset();
        m_sim.reset();
        m_data.reset();
        NExecutable::setFilePathOverride(QString());
    }

    QString txtPath() const { return m_base + QStringLiteral("KQ_Txt/"); }

    void startDevice(const sDevSimState &state,
                     const sDevSimConfig &config = NCommTest::fastConfig())
    {
        m_sim = std::make_unique<CDevSim>(config, state);
        QString error;
        ASSERT_TRUE(m_sim->start(&error)) << error.toStdString();
    }

    /// The device, the link on it and the polling thread, idle with the plain protocol.
    void startThread(const sDevSimState &state,
                     const sDevSimConfig &config = NCommTest::fastConfig())
    {
        startDevice(state, config);
        m_link = std::make_unique<CqvnCustomComm>();
        ASSERT_EQ(m_link->openCOMPort(m_sim->slavePath()), 0);
        m_thread = std::make_unique<CqvnCommBaseThread>(m_link.get(), m_data.get());
        m_thread->setMainWindow(&m_mainWindow);
    }

    /// What the manager's detection does; the loop polls afterwards.
    void detect()
    {
        ASSERT_EQ(m_thread->getWduInfos(), 0);
        ASSERT_EQ(m_thread->getDeviceNumber(), 0);
        (void)m_thread->switchProtocol(m_data->getData(E_WDU_PROTOCOLL).getInt());
        m_thread->setCommMode(NSComm::E_UPDATE_CYCLIC);
        // the second status read has stored the answer of the first
        ASSERT_TRUE(NCommTest::waitUntil([this]() {
            return isOnline() && NCommTest::requestCount(*m_sim, CMD_STATUS) >= 2;
        }));
    }

    bool isOnline() const { return m_data->getRntData(E_RNT_ONLINE).getInt() == 1; }

    /// A device ready for the whole-set operations: detected, polled, records cleared.
    void startDetected(const sDevSimState &state)
    {
        startThread(state);
        detect();
        m_sim->clearRecords();
        m_mainWindow.clear();
    }

    CCustomData &data() { return *m_data; }
    CDevSim &sim() { return *m_sim; }
    CqvnCommBaseThread &thread() { return *m_thread; }

    CMessageBoxRecorder m_boxes;
    CRecordingMainWindow m_mainWindow;
    QTemporaryDir m_directory;
    QString m_base;                         // the temporary installation, with '/'
    EUserLevel m_level = 0;
    std::unique_ptr<CCustomData> m_data;
    std::unique_ptr<CDevSim> m_sim;
    std::unique_ptr<CqvnCustomComm> m_link;
    std::unique_ptr<CqvnCommBaseThread> m_thread;
};
