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
    NakDamaged,             ///< the drive refuses the request, and its NAK arrives damaged
    ResendLate,             ///< the answer is damaged, and its re-send comes late
};

struct sRecoveryCase
{
    EFault fault;
    int baud;
    sDrive drive;
};

constexpr int RESENT_ANSWER_AFTER_MS = 800;     ///< after the NAK: within the window

// The drive as it comes, its fall-back to 19200 Bd after 2 s without a telegram included.
sDevSimConfig configOf(const sDrive &drive)
{
    sDevSimConfig config = NDevSimTest::fastConfig();
    config.pacing = true;
    config.frameDrop = std::chrono::milliseconds(drive.frameDropMs);
    config.answerDelay = std::chrono::milliseconds(drive.answerDelayMs);
    return config;
}

// How often the drive sees the faulted request: once when it lost it or its reply was only
// damaged; twice when it refused it, or when its whole reply was lost (it took the length byte
// of the request sent again for the reply to its answer, and then gets it once more).
int telegramsOf(EFault fault)
{
    return fault == EFault::ReplyLost || fault == EFault::NakDamaged ? 2 : 1;
}

class LinkRecoveryOnAnyDrive : public testing::TestWithParam<sRecoveryCase>
{
protected:
    void TearDown() override
    {
        (void)m_link.closeCOMPort();
        m_drive.stop();
    }

    /// Once the drive has read the link's reply to the answer, so it is in the counters.
    bool read(QByteArray &answer)
    {
        int length = DEVICE_NUMBER_LENGTH;
        const bool ok = m_link.getDevData(DEVICE_NUMBER, answer, length) == 0;
        EXPECT_TRUE(NDevSimTest::waitUntil([this]() { return !m_drive.sim().awaitsReply(); }));
        return ok;
    }

    void startAt(const sRecoveryCase &c)
    {
        ASSERT_NO_FATAL_FAILURE(m_drive.start(QStringLiteral("047.80.3105A"), configOf(c.drive)));
        ASSERT_EQ(m_link.openCOMPort(m_drive.portName()), 0);
        if (c.baud != CqvnBaseComm::DEFAULT_BAUD) {
            ASSERT_TRUE(m_drive.sim().modifyState([&c](sDevSimState &state) {
                state.baudRate = c.baud;
            }));
            ASSERT_EQ(m_link.setBoudRate(c.baud), 0);
        }
        ASSERT_TRUE(read(m_expected));
    }

    void injectOnce(const sRecoveryCase &c)
    {
        sDevSimFault once;
        once.count = 1;
        once.index = DEVICE_NUMBER;
        switch (c.fault) {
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
        case EFault::NakDamaged:
            m_drive.sim().injectFault(EDevSimFault::Nak, once);
            once.value = NO_REPLY_BYTE;
            m_drive.sim().injectFault(EDevSimFault::DamageReply, once);
            break;
        case EFault::ResendLate: {
            sDevSimFault first;
            first.count = 1;
            m_drive.sim().injectFault(EDevSimFault::BadChecksum, first);
            first.duration = std::chrono::milliseconds(RESENT_ANSWER_AFTER_MS
                                                       - c.drive.answerDelayMs);
            m_drive.sim().injectFault(EDevSimFault::DelayResend, first);
            break;
        }
        }
    }

    CMessageBoxRecorder m_boxes;
    CqvnCustomComm m_link;
    CSimulatedDrive m_drive;
    QByteArray m_expected;
};

// A faulted exchange gets the right answer before the drive falls back to 19200 Bd, asks the
// drive no more than the fault needs, and leaves a quiet drive for the next exchange. What it
// costs is linkbench's to judge.
TEST_P(LinkRecoveryOnAnyDrive, SlowRightAnswerBeforeTheFallBackAndACleanLineAfterIt)
{
    const sRecoveryCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startAt(c));
    injectOnce(c);
    const sDevSimCounters before = m_drive.sim().counters();
    QByteArray faulted;
    ASSERT_TRUE(read(faulted));
    EXPECT_EQ(faulted, m_expected);
    const sDevSimCounters after = m_drive.sim().counters();
    EXPECT_EQ(after.baudChanges, before.baudChanges) << "the drive kept its rate";
    EXPECT_EQ(after.telegramsPerIndex[DEVICE_NUMBER] - before.telegramsPerIndex[DEVICE_NUMBER],
              telegramsOf(c.fault));
    switch (c.fault) {
    case EFault::RequestLost:
        EXPECT_EQ(after.requestsLost - before.requestsLost, 1);
        EXPECT_EQ(after.naksReceived, before.naksReceived);
        break;
    case EFault::ReplyLost:
        EXPECT_EQ(after.acksReceived - before.acksReceived, 2)
            << "the re-sent request's length byte, then the ACK of the answer";
        EXPECT_EQ(after.naksReceived, before.naksReceived);
        break;
    case EFault::AckIntoLengthByte:
    case EFault::AckIntoOtherByte:
        EXPECT_EQ(after.naksReceived, before.naksReceived) << "its first answer is taken";
        EXPECT_EQ(after.answersSent - before.answersSent, 1);
        break;
    case EFault::NakDamaged:
        EXPECT_EQ(after.telegramsRefused - before.telegramsRefused, 1);
        EXPECT_EQ(after.answersSent - before.answersSent, 1);
        break;
    case EFault::ResendLate:
        EXPECT_EQ(after.naksReceived - before.naksReceived, 1);
        EXPECT_EQ(after.answersSent - before.answersSent, 2) << "the late re-send is taken";
        break;
    }

    QByteArray next;
    ASSERT_TRUE(read(next));
    EXPECT_EQ(next, m_expected);
    const sDevSimCounters last = m_drive.sim().counters();
    EXPECT_EQ(last.telegramsPerIndex[DEVICE_NUMBER], after.telegramsPerIndex[DEVICE_NUMBER] + 1);
    EXPECT_EQ(last.framesTimedOut, after.framesTimedOut) << "no byte of ours was left";
    EXPECT_EQ(last.bytesIgnored, after.bytesIgnored);
    EXPECT_EQ(last.naksReceived, after.naksReceived);
}

std::vector<sRecoveryCase> casesOf(EFault fault, int baud, std::vector<sDrive> drives = {})
{
    if (drives.empty()) {
        for (const int frameDrop : {50, 300, 900}) {
            for (const int answerDelay : {0, 300, 900})
                drives.push_back({frameDrop, answerDelay});
        }
    }
    std::vector<sRecoveryCase> cases;
    for (const sDrive &drive : drives)
        cases.push_back({fault, baud, drive});
    return cases;
}

// Above 19200 Bd a drive answering 900 ms after its ACK leaves the request lost on its way
// less than 100 ms before the fall-back, and one whose whole reply was lost and that keeps a
// partial frame for 900 ms has to be waited for to within 50 ms of it: linkbench judges those.
// A quick drive keeping a partial frame for 900 ms is not served there at its first lost
// reply (LinkLostReplyOnADriveKeepingPartialFramesLong).
const std::vector<sDrive> FAST_RATE_DRIVES = {{50, 0}, {50, 300}, {300, 0}, {300, 300}};

std::string nameOf(const testing::TestParamInfo<sRecoveryCase> &info)
{
    return "drop" + std::to_string(info.param.drive.frameDropMs) + "delay"
           + std::to_string(info.param.drive.answerDelayMs);
}
} // namespace

INSTANTIATE_TEST_SUITE_P(RequestLost19200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::RequestLost, 19200)), nameOf);
INSTANTIATE_TEST_SUITE_P(RequestLost38400, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::RequestLost, 38400,
                                                   FAST_RATE_DRIVES)), nameOf);
INSTANTIATE_TEST_SUITE_P(RequestLost57600, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::RequestLost, 57600,
                                                   FAST_RATE_DRIVES)), nameOf);
INSTANTIATE_TEST_SUITE_P(RequestLost115200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::RequestLost, 115200,
                                                   {{50, 0}, {50, 300}, {300, 0}, {300, 300},
                                                    {900, 0}, {900, 300}})), nameOf);
INSTANTIATE_TEST_SUITE_P(ReplyLost19200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::ReplyLost, 19200)), nameOf);
INSTANTIATE_TEST_SUITE_P(ReplyLost38400, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::ReplyLost, 38400,
                                                   FAST_RATE_DRIVES)), nameOf);
INSTANTIATE_TEST_SUITE_P(ReplyLost57600, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::ReplyLost, 57600,
                                                   FAST_RATE_DRIVES)), nameOf);
INSTANTIATE_TEST_SUITE_P(ReplyLost115200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::ReplyLost, 115200,
                                                   FAST_RATE_DRIVES)), nameOf);
INSTANTIATE_TEST_SUITE_P(AckIntoLengthByte19200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::AckIntoLengthByte, 19200)), nameOf);
INSTANTIATE_TEST_SUITE_P(AckIntoLengthByte115200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::AckIntoLengthByte, 115200)), nameOf);
INSTANTIATE_TEST_SUITE_P(AckIntoOtherByte19200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::AckIntoOtherByte, 19200)), nameOf);
INSTANTIATE_TEST_SUITE_P(AckIntoOtherByte115200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::AckIntoOtherByte, 115200)), nameOf);
INSTANTIATE_TEST_SUITE_P(NakDamaged19200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::NakDamaged, 19200)), nameOf);
INSTANTIATE_TEST_SUITE_P(NakDamaged115200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::NakDamaged, 115200)), nameOf);
INSTANTIATE_TEST_SUITE_P(ResendLate19200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::ResendLate, 19200,
                                                   {{50, 0}, {50, 300}, {900, 0}})), nameOf);
INSTANTIATE_TEST_SUITE_P(ResendLate115200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::ResendLate, 115200,
                                                   {{50, 0}, {50, 300}, {900, 0}})), nameOf);

namespace
{
// A quick drive at 115200 Bd that keeps a partial frame for 900 ms, its whole reply lost: the
// request sent again after the partial-frame wait is swallowed too, and the drive falls back
// before a later one. The request fails cleanly, and the drive answers at 19200 Bd. (That the
// link waits longer from then on is CLinkRecovery's test.)
TEST(LinkLostReplyOnADriveKeepingPartialFramesLong, SlowFailsCleanlyAndTheDriveAnswersAtTheFallBackRate)
{
    CMessageBoxRecorder boxes;
    CqvnCustomComm link;
    CSimulatedDrive drive;
    ASSERT_NO_FATAL_FAILURE(drive.start(QStringLiteral("047.80.3105A"), configOf({900, 0})));
    ASSERT_EQ(link.openCOMPort(drive.portName()), 0);
    ASSERT_TRUE(drive.sim().modifyState([](sDevSimState &state) { state.baudRate = 115200; }));
    ASSERT_EQ(link.setBoudRate(115200), 0);
    QByteArray answer;
    int length = DEVICE_NUMBER_LENGTH;
    ASSERT_EQ(link.getDevData(DEVICE_NUMBER, answer, length), 0);
    sDevSimFault once;
    once.count = 1;
    once.index = DEVICE_NUMBER;
    drive.sim().injectFault(EDevSimFault::LoseReply, once);
    length = DEVICE_NUMBER_LENGTH;
    EXPECT_EQ(link.getDevData(DEVICE_NUMBER, answer, length), 1);
    EXPECT_FALSE(link.getOnlineState());
    EXPECT_EQ(drive.sim().baudRate(), 19200) << "the drive has fallen back";
    EXPECT_TRUE(link.driveRateFellBack());
    ASSERT_EQ(link.setBoudRate(19200), 0);
    length = DEVICE_NUMBER_LENGTH;
    EXPECT_EQ(link.getDevData(DEVICE_NUMBER, answer, length), 0);
    (void)link.closeCOMPort();
    drive.stop();
}
} // namespace
