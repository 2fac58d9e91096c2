#include "CqvnCustomComm.h"

#include "CSimulatedDrive.h"

#include "CMessageBoxRecorder.h"
#include "E2180Command.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace
{
constexpr quint8 DEVICE_NUMBER = 62;
constexpr int DEVICE_NUMBER_LENGTH = 57;
constexpr quint8 DEVICE_NUMBER_LENGTH_BYTE = DEVICE_NUMBER_LENGTH + 6;
constexpr quint8 NO_REPLY_BYTE = 0xA5;          ///< neither ACK, NAK nor a length byte
constexpr int CLEAN_READS = 2;
constexpr double CLEAN_EXCHANGES_ALLOWED = 5.0;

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
};

struct sRecoveryCase
{
    EFault fault;
    int baud;
    sDrive drive;
};

sDevSimConfig configOf(const sDrive &drive)
{
    sDevSimConfig config = NDevSimTest::fastConfig();
    config.pacing = true;
    config.revertAfter = 24h;
    config.frameDrop = std::chrono::milliseconds(drive.frameDropMs);
    config.answerDelay = std::chrono::milliseconds(drive.answerDelayMs);
    return config;
}

// The time-outs a recovery may wait out beside its clean exchanges: none for a damaged reply,
// one for a lost reply, two for a lost request. Whether a drive that drops a partial frame
// quickly has dropped the link's NAK before the request goes again depends on both sides'
// timers by a few milliseconds; linkbench measures that cost.
int timeoutsAllowed(const sRecoveryCase &c)
{
    switch (c.fault) {
    case EFault::RequestLost:
        return 2;
    case EFault::ReplyLost:
        return 1;
    case EFault::AckIntoLengthByte:
    case EFault::AckIntoOtherByte:
        return 0;
    }
    return 0;
}

class LinkRecoveryOnAnyDrive : public testing::TestWithParam<sRecoveryCase>
{
protected:
    void TearDown() override
    {
        (void)m_link.closeCOMPort();
        m_drive.stop();
    }

    // One device-number read: its result, its answer and its milliseconds.
    struct sRead
    {
        bool ok = false;
        QByteArray answer;
        double milliseconds = 0.0;
    };
    sRead read()
    {
        sRead result;
        int length = DEVICE_NUMBER_LENGTH;
        const auto start = std::chrono::steady_clock::now();
        result.ok = m_link.getDevData(DEVICE_NUMBER, result.answer, length) == 0;
        result.milliseconds = std::chrono::duration<double, std::milli>(
                                  std::chrono::steady_clock::now() - start).count();
        return result;
    }

    void injectOnce(EFault fault)
    {
        sDevSimFault once;
        once.count = 1;
        once.index = DEVICE_NUMBER;
        switch (fault) {
        case EFault::RequestLost:
            m_drive.sim().injectFault(EDevSimFault::LoseRequest, once);
            break;
        case EFault::ReplyLost:
            m_drive.sim().injectFault(EDevSimFault::LoseReply, once);
            break;
        case EFault::AckIntoLengthByte:
            once.value = DEVICE_NUMBER_LENGTH_BYTE;
            m_drive.sim().injectFault(EDevSimFault::DamageReply, once);
            break;
        case EFault::AckIntoOtherByte:
            once.value = NO_REPLY_BYTE;
            m_drive.sim().injectFault(EDevSimFault::DamageReply, once);
            break;
        }
    }

    CMessageBoxRecorder m_boxes;
    CqvnCustomComm m_link;
    CSimulatedDrive m_drive;
};

// A faulted exchange gets the right answer and asks the drive no more than the fault needs;
// the next exchange finds a quiet drive; and the recovery costs no more time-outs than its
// case allows beside five clean exchanges.
TEST_P(LinkRecoveryOnAnyDrive, SlowRightAnswerAndACleanLineAfterIt)
{
    const sRecoveryCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(m_drive.start(QStringLiteral("047.80.3105A"), configOf(c.drive)));
    ASSERT_EQ(m_link.openCOMPort(m_drive.portName()), 0);
    if (c.baud != CqvnBaseComm::DEFAULT_BAUD) {
        ASSERT_TRUE(m_drive.sim().modifyState([&c](sDevSimState &state) {
            state.baudRate = c.baud;
        }));
        ASSERT_EQ(m_link.setBoudRate(c.baud), 0);
    }
    double clean = 0.0;
    QByteArray expected;
    for (int i = 0; i < CLEAN_READS; ++i) {
        const sRead got = read();
        ASSERT_TRUE(got.ok);
        expected = got.answer;
        clean += got.milliseconds / CLEAN_READS;
    }

    injectOnce(c.fault);
    const sDevSimCounters before = m_drive.sim().counters();
    const sRead faulted = read();
    ASSERT_TRUE(faulted.ok);
    EXPECT_EQ(faulted.answer, expected);
    const sDevSimCounters after = m_drive.sim().counters();
    const int telegrams = after.telegramsPerIndex[DEVICE_NUMBER]
                          - before.telegramsPerIndex[DEVICE_NUMBER];
    EXPECT_EQ(telegrams, 1) << "the request reaches the drive once";
    EXPECT_EQ(after.telegramsRefused, before.telegramsRefused);
    switch (c.fault) {
    case EFault::RequestLost:
        EXPECT_EQ(after.requestsLost - before.requestsLost, 1);
        break;
    case EFault::ReplyLost:
        EXPECT_EQ(after.naksReceived - before.naksReceived, 1) << "its answer is asked for";
        EXPECT_EQ(after.answersSent - before.answersSent, 2);
        break;
    case EFault::AckIntoLengthByte:
    case EFault::AckIntoOtherByte:
        EXPECT_EQ(after.naksReceived, before.naksReceived) << "its first answer is taken";
        EXPECT_EQ(after.answersSent - before.answersSent, 1);
        break;
    }

    const sRead next = read();
    ASSERT_TRUE(next.ok);
    EXPECT_EQ(next.answer, expected);
    const sDevSimCounters last = m_drive.sim().counters();
    EXPECT_EQ(last.telegramsPerIndex[DEVICE_NUMBER], after.telegramsPerIndex[DEVICE_NUMBER] + 1);
    EXPECT_EQ(last.framesTimedOut, after.framesTimedOut) << "no byte of ours was left";
    EXPECT_EQ(last.bytesIgnored, after.bytesIgnored);
    EXPECT_EQ(last.naksReceived, after.naksReceived);

    // Beside five clean exchanges, less than half a time-out more than the case allows.
    const double timeout = double(CqvnBaseComm::ANSWER_TIMEOUT.count());
    const double timeouts = (faulted.milliseconds - CLEAN_EXCHANGES_ALLOWED * clean) / timeout;
    EXPECT_LT(timeouts, timeoutsAllowed(c) + 0.5)
        << "faulted " << faulted.milliseconds << " ms, clean " << clean << " ms";
}

std::vector<sRecoveryCase> casesOf(EFault fault, int baud)
{
    std::vector<sRecoveryCase> cases;
    for (const int frameDrop : {50, 300, 900}) {
        for (const int answerDelay : {0, 300, 900})
            cases.push_back({fault, baud, {frameDrop, answerDelay}});
    }
    return cases;
}

std::string nameOf(const testing::TestParamInfo<sRecoveryCase> &info)
{
    return "drop" + std::to_string(info.param.drive.frameDropMs) + "delay"
           + std::to_string(info.param.drive.answerDelayMs);
}
} // namespace

INSTANTIATE_TEST_SUITE_P(RequestLost19200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::RequestLost, 19200)), nameOf);
INSTANTIATE_TEST_SUITE_P(RequestLost115200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::RequestLost, 115200)), nameOf);
INSTANTIATE_TEST_SUITE_P(ReplyLost19200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::ReplyLost, 19200)), nameOf);
INSTANTIATE_TEST_SUITE_P(ReplyLost115200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::ReplyLost, 115200)), nameOf);
INSTANTIATE_TEST_SUITE_P(AckIntoLengthByte19200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::AckIntoLengthByte, 19200)), nameOf);
INSTANTIATE_TEST_SUITE_P(AckIntoLengthByte115200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::AckIntoLengthByte, 115200)), nameOf);
INSTANTIATE_TEST_SUITE_P(AckIntoOtherByte19200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::AckIntoOtherByte, 19200)), nameOf);
INSTANTIATE_TEST_SUITE_P(AckIntoOtherByte115200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::AckIntoOtherByte, 115200)), nameOf);
