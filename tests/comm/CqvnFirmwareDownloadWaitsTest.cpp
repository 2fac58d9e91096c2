#include "CSimulatedDriveFixture.h"
#include "CSimulatedLineDrive.h"
#include "NLinkRecoveryFaults.h"
#include "NLostReplyRead.h"

#include "NSRecordFile.h"

#include <QFile>

#include <iostream>
#include <optional>

// The firmware download's waits for a drive that restarts, played exactly on a simulated line
// and the test's clock: a boot loader, or the new firmware, that starts late is waited for as
// long as such a drive may take, and its silence teaches the link nothing of the drive.
namespace
{
using namespace std::chrono_literals;
using NLinkRecoveryFaults::DEVICE_NUMBER;
using NLinkRecoveryFaults::DEVICE_NUMBER_LENGTH;

constexpr int BAUD_19200 = 19200;
constexpr int BAUD_115200 = 115200;
const QString ARTICLE = QStringLiteral("047.80.3105A");
/// The download's own pauses; its end shown for no time, so the drive keeps its rate after it.
const CqvnCommBaseThread::sDownloadPauses PAUSES{500ms, 200ms, 0ms};

QList<QByteArray> imageRecords()
{
    QList<QByteArray> records;
    for (int i = 0; i < 3; ++i)
        records.append(QByteArray(1, char(0x01)) + char(0x10 * i)
                       + QByteArray(16, char(0x11 * (i + 1))));
    return records;
}

class CqvnFirmwareDownloadWaits : public CSimulatedDriveFixture
{
protected:
    /// A detected drive on the simulated line, at the rate, the loop idle: nothing but the
    /// test's thread touches the line.
    void startOnTheLine(sDevSimConfig config, int baud)
    {
        config.pacing = true;
        ASSERT_NO_FATAL_FAILURE(m_line.start(ARTICLE, config));
        m_thread = std::make_unique<CqvnCommBaseThread>(&m_line.link(), m_data.get());
        m_thread->setMainWindow(&m_mainWindow);
        m_thread->setDownloadPauses(PAUSES);
        // the protocol's switch sets the cyclic mode, in force only after this section
        const CqvnCommBaseThread::CExclusiveMode section(*m_thread);
        ASSERT_TRUE(section.taken());
        m_thread->setCommMode(NSComm::E_UPDATE_IDLE);
        ASSERT_EQ(m_thread->getWduInfos(), 0);
        ASSERT_EQ(m_thread->getDeviceNumber(), 0);
        ASSERT_EQ(m_thread->switchProtocol(
                      m_thread->getDeviceIdentity().value(E_WDU_PROTOCOLL).getInt()), 0);
        m_thread->setCommMode(NSComm::E_UPDATE_IDLE);
        if (baud != BAUD_19200) {
            int agreed = baud;
            ASSERT_EQ(m_thread->setBoudRate(agreed), 0);
            ASSERT_EQ(m_line.drive().baudRate(), baud);
        }
        ASSERT_TRUE(readDeviceNumber(m_expected));
        m_mainWindow.clear();
    }

    QString writeImage()
    {
        QByteArray text = NSRecordFile::formatLine(0, QByteArray("\0\0fw", 4)) + '\n';
        for (const QByteArray &record : imageRecords())
            text += NSRecordFile::formatLine(1, record) + '\n';
        text += NSRecordFile::formatLine(9, QByteArray(2, '\0')) + '\n';
        QFile file(m_base + QStringLiteral("fw.s19"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(text), text.size());
        return file.fileName();
    }

    /// The download, in a section of the test's own: the cyclic mode it ends in comes into
    /// force only after the section, and the test sets the loop idle again before.
    int download(const std::function<void()> &after = {})
    {
        const CqvnCommBaseThread::CExclusiveMode section(*m_thread);
        EXPECT_TRUE(section.taken());
        const int result = m_thread->downLoadFirmware(writeImage());
        if (after)
            after();
        m_thread->setCommMode(NSComm::E_UPDATE_IDLE);
        return result;
    }

    bool readDeviceNumber(QByteArray &answer)
    {
        int length = DEVICE_NUMBER_LENGTH;
        return m_line.link().getDevData(DEVICE_NUMBER, answer, length) == 0;
    }

    CSimulatedLineDrive m_line;             // outlives the thread, which TearDown ends
    QByteArray m_expected;
};

struct sLateBootLoader
{
    const char *name;
    std::chrono::milliseconds start;        ///< after its ACK of the command to enter it
    int baud;
};

class CqvnFirmwareDownloadLateBootLoader
    : public CqvnFirmwareDownloadWaits,
      public testing::WithParamInterface<sLateBootLoader>
{
};

// A boot loader may take up to about 4.5 s to answer its status after the ACK: the download
// waits for it longer than a page's call may wait (its status read's fourth send goes 3.15 s
// after the ACK), and the records reach it.
TEST_P(CqvnFirmwareDownloadLateBootLoader, GetsTheRecords)
{
    const sLateBootLoader &c = GetParam();
    sDevSimConfig config = NDevSimTest::rateHoldingConfig();
    config.bootLoaderStart = c.start;
    ASSERT_NO_FATAL_FAILURE(startOnTheLine(config, c.baud));

    ASSERT_EQ(download(), 0);

    EXPECT_EQ(m_line.drive().state().firmwareRecords, imageRecords());
    EXPECT_FALSE(m_line.drive().state().bootLoader);
    EXPECT_FALSE(m_mainWindow.lines().contains(QStringLiteral("status 0 0 1")));
    EXPECT_GT(m_line.drive().counters().bytesWhileStarting, 0) << "it was not late";
}

INSTANTIATE_TEST_SUITE_P(
    Starts, CqvnFirmwareDownloadLateBootLoader,
    testing::Values(sLateBootLoader{"after3300ms", 3300ms, BAUD_19200},
                    sLateBootLoader{"after3500ms", 3500ms, BAUD_19200},
                    sLateBootLoader{"after3500msNegotiated", 3500ms, BAUD_115200},
                    sLateBootLoader{"after4100ms", 4100ms, BAUD_19200}),
    [](const auto &info) { return std::string(info.param.name); });

// A boot loader that does not answer in that time fails the download with its status text,
// and the wait for it ends about 4.5 s after the command to enter it.
TEST_F(CqvnFirmwareDownloadWaits, BootLoaderSilentPastItsTimeFailsAfterAbout4Point5Seconds)
{
    sDevSimConfig config = NDevSimTest::rateHoldingConfig();
    config.bootLoaderStart = 4700ms;
    ASSERT_NO_FATAL_FAILURE(startOnTheLine(config, BAUD_19200));
    m_line.line().clearWritten();

    EXPECT_EQ(download(), 1);

    EXPECT_TRUE(m_mainWindow.lines().contains(QStringLiteral("status 0 0 1")));
    EXPECT_TRUE(m_line.drive().state().firmwareRecords.isEmpty());
    const QList<QByteArray> written = m_line.line().written();
    const QList<CSimulatedLine::Time> at = m_line.line().writtenAt();
    qsizetype entered = -1;
    qsizetype lastStatus = -1;
    int statusSends = 0;
    for (qsizetype i = 0; i < written.size(); ++i) {
        const quint8 index = written[i].size() > 5 ? quint8(written[i][5]) : 0;
        if (index == CMD_ENTER_BOOT_LOADER && entered < 0)
            entered = i;
        if (index == CMD_STATUS && entered >= 0) {
            lastStatus = i;
            ++statusSends;
        }
    }
    ASSERT_GE(entered, 0);
    ASSERT_GE(lastStatus, 0);
    EXPECT_EQ(statusSends, CqvnBaseComm::RESTART_SENDS);
    ASSERT_LT(lastStatus + 1, written.size()) << "nothing after the boot loader's status";
    const auto waited = at[lastStatus + 1] - at[entered];
    EXPECT_GT(waited, 4400ms) << "its time was cut short";
    EXPECT_LT(waited, 4600ms);
}

struct sLateStart
{
    const char *name;
    std::chrono::milliseconds bootLoaderStart;
    std::chrono::milliseconds firmwareStart;
    std::chrono::milliseconds fallBack;     ///< the drive's, without a telegram at 115200 Bd
};

class CqvnFirmwareDownloadLateStart : public CqvnFirmwareDownloadWaits,
                                      public testing::WithParamInterface<sLateStart>
{
};

// A boot loader, or the new firmware, that starts late meets three sends of a request with
// silence and replies to the fourth, at 19200 Bd. A drive restarting keeps no partial frame:
// after the download a whole reply lost at 115200 Bd is served as before it, at the same cost,
// on a drive that falls back after 2 s and on one 0.2 s early.
TEST_P(CqvnFirmwareDownloadLateStart, TeachesNothingOfTheDrivesPartialFrames)
{
    const sLateStart &c = GetParam();
    sDevSimConfig config = NLinkRecoveryFaults::configOf({300, 0});
    config.revertAfter = c.fallBack;    // 2 s as a drive does, or 0.2 s early: both fall back
    config.bootLoaderStart = c.bootLoaderStart;
    config.firmwareStart = c.firmwareStart;
    ASSERT_NO_FATAL_FAILURE(startOnTheLine(config, BAUD_115200));
    std::optional<std::chrono::milliseconds> before;
    {
        const CqvnCommBaseThread::CExclusiveMode section(*m_thread);
        before = lostReplyRead(m_line, m_expected);
    }
    ASSERT_TRUE(before) << "a lost reply is not served on a fresh line";
    const sDevSimCounters counted = m_line.drive().counters();

    std::optional<std::chrono::milliseconds> after;
    ASSERT_EQ(download([this, &after]() {
                  int baud = 0;
                  ASSERT_EQ(m_line.link().getBoudRate(baud), 0);
                  ASSERT_EQ(baud, BAUD_115200) << "the rate was not agreed";
                  ASSERT_EQ(m_line.drive().baudRate(), BAUD_115200);
                  after = lostReplyRead(m_line, m_expected);
              }), 0);

    const int heardOfRestart = m_line.drive().counters().bytesWhileStarting
                               - counted.bytesWhileStarting;
    EXPECT_GT(heardOfRestart, 0) << "the drive was not late";
    ASSERT_TRUE(after) << "the lost reply failed after the download";
    EXPECT_EQ(*after, *before);
    std::cout << "[ cost     ] lost reply at 115200 Bd, fall-back " << c.fallBack.count()
              << " ms: " << before->count() << " ms before the download, " << after->count()
              << " ms after it\n";
}

INSTANTIATE_TEST_SUITE_P(
    Starts, CqvnFirmwareDownloadLateStart,
    testing::Values(sLateStart{"bootLoader2500ms", 2500ms, 0ms, 2000ms},
                    sLateStart{"bootLoader3100ms", 3100ms, 0ms, 1800ms},
                    sLateStart{"firmware2100ms", 0ms, 2100ms, 1800ms},
                    sLateStart{"firmware2800ms", 0ms, 2800ms, 2000ms}),
    [](const auto &info) { return std::string(info.param.name); });
} // namespace
