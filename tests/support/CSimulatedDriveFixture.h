#pragma once

#include "CInstallationFixture.h"
#include "CRecordingMainWindow.h"
#include "CSimulatedDrive.h"
#include "NDevSimTest.h"
#include "NParameterBlock.h"

#include "CqvnCommBaseThread.h"
#include "CqvnCustomComm.h"
#include "NSComm.h"

#include "CCustomData.h"
#include "CqvnDeviceOperations.h"
#include "E2180Command.h"

#include "CDevSim.h"
#include "NDevSimTypes.h"
#include "sDevSimConfig.h"
#include "sDevSimRequest.h"
#include "sDevSimState.h"

#include "CMessageBoxRecorder.h"

#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

// A temporary installation (fixture catalogue; communication, standard message and dialog
// texts) with a data set, a simulated drive, the program's link opened on it and the real
// polling thread, which pages take as their device operations. readAll and sendAll move the
// whole parameter set the way the main window does; simulatorValue looks a device parameter
// up in the drive.
class CSimulatedDriveFixture : public CInstallationFixture
{
protected:
    // a bound, not a pace: generous for a loaded machine
    static constexpr std::chrono::milliseconds DETECT_TIMEOUT{20000};

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CInstallationFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        for (const char *window : {"qvnCommMsg", "qvnStdMessages", "Dialogs"})
            ASSERT_NO_FATAL_FAILURE(installShippedTexts(QString::fromLatin1(window)));
        m_data = std::make_unique<CCustomData>(m_level);
        (void)m_data->initDataBase();
    }

    void TearDown() override
    {
        m_thread.reset();
        if (m_link)
            (void)m_link->closeCOMPort();
        m_link.reset();
        m_drive.stop();
        m_data.reset();
        CInstallationFixture::TearDown();
    }

    /// The simulated drive alone.
    void startDevice(const sDevSimState &state,
                     const sDevSimConfig &config = NDevSimTest::fastConfig())
    {
        ASSERT_NO_FATAL_FAILURE(m_drive.start(state, config));
    }

    /// The drive, the link on it and the polling thread, idle with the plain protocol.
    void startThread(const sDevSimState &state,
                     const sDevSimConfig &config = NDevSimTest::fastConfig())
    {
        ASSERT_NO_FATAL_FAILURE(startDevice(state, config));
        m_link = std::make_unique<CqvnCustomComm>();
        ASSERT_EQ(m_link->openCOMPort(m_drive.portName()), 0);
        m_thread = std::make_unique<CqvnCommBaseThread>(m_link.get(), m_data.get());
        m_thread->setMainWindow(&m_mainWindow);
    }

    /// What the manager's detection does; the loop polls afterwards.
    void detect()
    {
        ASSERT_EQ(m_thread->getWduInfos(), 0);
        ASSERT_EQ(m_thread->getDeviceNumber(), 0);
        (void)m_thread->switchProtocol(
            m_thread->getDeviceIdentity().value(E_WDU_PROTOCOLL).getInt());
        m_thread->setCommMode(NSComm::E_UPDATE_CYCLIC);
        // the second status read has stored the answer of the first
        ASSERT_TRUE(NDevSimTest::waitUntilProcessingEvents(
            [this]() { return isOnline() && m_drive.requestsOf(CMD_STATUS) >= 2; },
            DETECT_TIMEOUT));
    }

    bool isOnline() const { return m_data->getRntData(E_RNT_ONLINE).getInt() == 1; }

    /// Runs of accepted requests, each from one of the index first to the next one of the
    /// index last, and the status polls that came inside them.
    struct sRequestRuns
    {
        int runs = 0;
        int polls = 0;
    };
    sRequestRuns requestRuns(quint8 first, quint8 last) const
    {
        sRequestRuns found;
        bool inside = false;
        for (const sDevSimRequest &request : m_drive.requestLog()) {
            if (!inside && request.index == first) {
                inside = true;
                ++found.runs;
            } else if (inside && request.index == CMD_STATUS) {
                ++found.polls;
            }
            if (inside && request.index == last)
                inside = false;
        }
        return found;
    }

    /// The loop ended and the data set told the device is gone: no round in progress can say
    /// it is online again.
    void goOffline()
    {
        m_thread->terminate();
        m_thread->waitFor();
        ASSERT_EQ(m_data->setRntData(E_RNT_ONLINE, CEditValue(0)), 0);
    }

    /// The article number the link's record gives for the connected device.
    void setConnectedArticle(const QString &article)
    {
        m_link->connectedDevice().update([&article](sDeviceIdentity &device) {
            device.setValue(E_WDU_DEVICE_TYPE, CEditValue(article));
        });
    }

    /// A drive ready for the whole-set operations: detected, polled, records cleared.
    void startDetected(const sDevSimState &state)
    {
        ASSERT_NO_FATAL_FAILURE(startThread(state));
        ASSERT_NO_FATAL_FAILURE(detect());
        m_drive.sim().clearRecords();
        m_mainWindow.clear();
    }

    /// Reads the whole parameter set into the data set, as the main window does: a converter
    /// that runs is asked off first. 0 when read.
    int readAll()
    {
        if (m_thread->askForConverterState() != CqvnDeviceOperations::CONVERTER_GO_ON)
            return 1;
        return m_thread->getAllDataFromDev();
    }

    /// Sends the data set's whole parameter set, as the main window does once its checks
    /// before sending have passed (they are the shell's). 0 when sent.
    int sendAll()
    {
        if (m_thread->askForConverterState() != CqvnDeviceOperations::CONVERTER_GO_ON)
            return 1;
        return m_thread->setAllDataToDev();
    }

    /// A device parameter as the drive holds it in its parameter block, in the data set's
    /// units; a failure when the block has no such parameter.
    double simulatorValue(int id) const
    {
        const sDevSimState state = m_drive.state();
        const std::optional<double> value = NParameterBlock::valueOf(
            state.parameterBlock, NDevSimTypes::telegramProtocol(state.protocolType), id);
        EXPECT_TRUE(value.has_value()) << "device parameter " << id << " is not in the block";
        return value.value_or(0.0);
    }

    CCustomData &data() { return *m_data; }
    CDevSim &sim() { return m_drive.sim(); }
    const CDevSim &sim() const { return m_drive.sim(); }
    CqvnCommBaseThread &thread() { return *m_thread; }
    /// The polling thread as the pages see it.
    CqvnDeviceOperations &device() { return *m_thread; }

    CMessageBoxRecorder m_boxes;
    CRecordingMainWindow m_mainWindow;
    EUserLevel m_level = 0;
    std::unique_ptr<CCustomData> m_data;
    CSimulatedDrive m_drive;
    std::unique_ptr<CqvnCustomComm> m_link;
    std::unique_ptr<CqvnCommBaseThread> m_thread;
};
