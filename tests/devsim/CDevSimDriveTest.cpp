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
