#include "CDevSimFixture.h"

#include "CDevSimDrive.h"

#include <gtest/gtest.h>

#include <chrono>

// The drive on the times it is given, without a terminal: what it sends, when, and what it
// does with bytes that arrive while it sends.
using namespace NDevSimTest;

namespace
{
using std::chrono::nanoseconds;
using Time = CDevSimDrive::Time;

constexpr int RATE = 19200;
constexpr int INFO_TELEGRAM = 28;           ///< 21-byte device information, framed
constexpr quint8 INFO = 55;
const Time T0 = Time() + std::chrono::hours(1);

class CDevSimDriveTest : public testing::Test
{
protected:
    explicit CDevSimDriveTest(std::chrono::milliseconds answerDelay = 0ms)
    {
        sDevSimConfig config = fastConfig();
        config.pacing = true;
        config.answerDelay = answerDelay;
        m_drive = std::make_unique<CDevSimDrive>(config, stateOf(QStringLiteral("047.80.3105A")),
                                                 T0);
    }

    /// Everything the drive sends from now on, each burst as it goes.
    std::vector<CDevSimDrive::sBurst> bursts()
    {
        std::vector<CDevSimDrive::sBurst> sent;
        while (const std::optional<CDevSimDrive::sBurst> burst = m_drive->takeBurst())
            sent.push_back(*burst);
        return sent;
    }

    static Time endOf(const CDevSimDrive::sBurst &burst) { return burst.end(true); }

    std::unique_ptr<CDevSimDrive> m_drive;
};

class CDevSimDriveAnsweringLate : public CDevSimDriveTest
{
protected:
    CDevSimDriveAnsweringLate()
        : CDevSimDriveTest(300ms)
    {
    }
};
} // namespace

TEST_F(CDevSimDriveTest, TheReplyStartsWhenTheRequestHasPassedTheWire)
{
    m_drive->receive(request(1, INFO), T0, RATE);
    const std::vector<CDevSimDrive::sBurst> sent = bursts();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].start, T0 + CDevSimDrive::wireTime(7, RATE));
    EXPECT_EQ(sent[0].bytes.size(), 1 + INFO_TELEGRAM) << "ACK and answer in one burst";
    EXPECT_EQ(quint8(sent[0].bytes[0]), ACK);
}

TEST_F(CDevSimDriveAnsweringLate, BytesArrivingWhileItSendsAreTakenOnceItsOutputIsOut)
{
    constexpr int KEPT_RATE = 57600;
    sDevSimState state = m_drive->state();
    state.baudRate = KEPT_RATE;
    ASSERT_TRUE(m_drive->setState(state, T0));
    m_drive->receive(request(1, INFO), T0, KEPT_RATE);
    // the ACK of its answer and the next request, while the drive waits out its answer delay
    m_drive->receive(QByteArray(1, char(ACK)) + request(2, INFO), T0 + 100ms, KEPT_RATE);
    const std::vector<CDevSimDrive::sBurst> sent = bursts();
    ASSERT_EQ(sent.size(), 4u) << "ACK and answer to each request";
    EXPECT_EQ(sent[1].start, endOf(sent[0]) + 300ms);
    EXPECT_EQ(sent[2].start, endOf(sent[1])) << "the next request was in when the answer was out";
    EXPECT_EQ(m_drive->counters().acksReceived, 1);
    EXPECT_EQ(m_drive->nextEventAt(), endOf(sent[1]) + m_drive->config().revertAfter)
        << "its fall-back counts from when it took the next request";
}

TEST_F(CDevSimDriveTest, ALostReplyLeavesNothingToSendButTakesItsTimeOnTheWire)
{
    sDevSimFault once;
    once.count = 1;
    m_drive->injectFault(EDevSimFault::LoseReply, once);
    m_drive->receive(request(1, INFO), T0, RATE);
    EXPECT_TRUE(bursts().empty());
    EXPECT_TRUE(m_drive->awaitsReply());
    // the answer it believes sent waits for its reply from the end of that time on
    const Time sentUntil = T0 + CDevSimDrive::wireTime(7, RATE)
                           + CDevSimDrive::wireTime(1 + INFO_TELEGRAM, RATE);
    EXPECT_EQ(m_drive->nextEventAt(), sentUntil + CDevSimDrive::ANSWER_REPLY_TIMEOUT);
}

TEST_F(CDevSimDriveTest, ACutAfterAReplyLetsThatReplyThroughAndCutsWhatComesLater)
{
    sDevSimFault afterInfo;
    afterInfo.index = INFO;
    m_drive->injectFault(EDevSimFault::CutLink, afterInfo);
    m_drive->receive(request(1, INFO), T0, RATE);
    const std::vector<CDevSimDrive::sBurst> sent = bursts();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes.size(), 1 + INFO_TELEGRAM);
    EXPECT_EQ(m_drive->fault(EDevSimFault::CutLink)->index, INFO) << "cut before its end";

    m_drive->advance(endOf(sent[0]));
    EXPECT_EQ(m_drive->fault(EDevSimFault::CutLink)->index, sDevSimFault::ANY_INDEX);
    m_drive->receive(QByteArray(1, char(ACK)), endOf(sent[0]), RATE);
    EXPECT_EQ(m_drive->counters().bytesCut, 1);
    EXPECT_EQ(m_drive->counters().acksReceived, 0);
}

// After its ACK of the command that restarts it, the drive reads nothing while the boot loader
// (or the new firmware) starts: a request before the end of that time is not heard, one after
// it is answered by what has started.
TEST(CDevSimDriveStartingLate, ReadsNothingUntilTheBootLoaderOrTheNewFirmwareRuns)
{
    constexpr quint8 ENTER_BOOT_LOADER = 74;
    constexpr quint8 START_FIRMWARE = 79;
    constexpr quint8 STATUS = 63;
    constexpr int BOOT_STATUS_TELEGRAM = 12;        ///< the boot loader's 5-byte status
    sDevSimConfig config = fastConfig();
    config.pacing = true;
    config.bootLoaderStart = 3400ms;
    config.firmwareStart = 2500ms;
    CDevSimDrive drive(config, stateOf(QStringLiteral("047.80.3105A")), T0);
    const auto sendAll = [&drive]() {
        std::vector<CDevSimDrive::sBurst> sent;
        while (const std::optional<CDevSimDrive::sBurst> burst = drive.takeBurst())
            sent.push_back(*burst);
        return sent;
    };

    drive.receive(request(1, ENTER_BOOT_LOADER), T0, RATE);
    std::vector<CDevSimDrive::sBurst> sent = sendAll();
    ASSERT_EQ(sent.size(), 1u);
    const Time acked = sent[0].end(true);
    EXPECT_TRUE(drive.state().bootLoader);
    drive.receive(request(2, STATUS), acked + 3300ms, RATE);
    EXPECT_TRUE(sendAll().empty()) << "heard while the boot loader started";
    EXPECT_EQ(drive.counters().bytesWhileStarting, 7);
    drive.receive(request(3, STATUS), acked + 3400ms, RATE);
    sent = sendAll();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes.size(), 1 + BOOT_STATUS_TELEGRAM);
    drive.receive(QByteArray(1, char(ACK)), sent[0].end(true), RATE);

    drive.receive(request(4, START_FIRMWARE), sent[0].end(true) + 1ms, RATE);
    sent = sendAll();
    ASSERT_EQ(sent.size(), 1u);
    const Time started = sent[0].end(true);
    drive.receive(request(5, INFO), started + 2400ms, RATE);
    EXPECT_TRUE(sendAll().empty()) << "heard while the new firmware started";
    drive.receive(request(6, INFO), started + 2500ms, RATE);
    sent = sendAll();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes.size(), 1 + INFO_TELEGRAM) << "the firmware's information";
}
