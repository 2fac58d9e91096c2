#include "NLinkRecoveryFaults.h"

#include "CSimulatedLineDrive.h"
#include "NLostReplyRead.h"

#include "CMessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>
#include <vector>

// The link's recovery from a faulted exchange, played exactly on a simulated line: the drive's
// timers and the link's waits run on the test's clock, so each case is served or not by the
// times themselves, never by how fast the machine is.
using namespace NLinkRecoveryFaults;
using namespace std::chrono_literals;

namespace
{
constexpr quint8 READ_PASSWORD = 44;
constexpr int PASSWORD_LENGTH = 15;             ///< its length byte has the NAK's value
constexpr int FAST_RATE = 115200;

struct sRecoveryCase
{
    EFault fault;
    int baud;
    sDrive drive;
    bool served;            ///< false: the drive is beyond what the link can serve
};

class LinkRecoveryOnAnyDrive : public testing::TestWithParam<sRecoveryCase>
{
protected:
    void startAt(const sRecoveryCase &c)
    {
        ASSERT_NO_FATAL_FAILURE(m_line.start(QStringLiteral("047.80.3105A"), configOf(c.drive)));
        if (c.baud != CqvnBaseComm::DEFAULT_BAUD) {
            ASSERT_TRUE(m_line.modifyState([&c](sDevSimState &state) {
                state.baudRate = c.baud;
            }));
            ASSERT_EQ(m_line.link().setBoudRate(c.baud), 0);
        }
        ASSERT_TRUE(read(m_expected));
    }

    bool read(QByteArray &answer)
    {
        int length = DEVICE_NUMBER_LENGTH;
        return m_line.link().getDevData(DEVICE_NUMBER, answer, length) == 0;
    }

    CMessageBoxRecorder m_boxes;
    CSimulatedLineDrive m_line;
    QByteArray m_expected;
};

// A faulted exchange gets the right answer before the drive falls back to 19200 Bd, asks the
// drive no more than the fault needs, and leaves a quiet drive for the next exchange. A drive
// the link cannot serve costs a clean failure: no wrong answer, nothing sent at the rate the
// drive has left, and the drive answers at 19200 Bd. What it costs is linkbench's to judge.
TEST_P(LinkRecoveryOnAnyDrive, RightAnswerBeforeTheFallBackOrACleanFailureThenACleanLine)
{
    const sRecoveryCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startAt(c));
    injectOnce(m_line.drive(), c.fault, c.drive);
    const sDevSimCounters before = m_line.drive().counters();
    QByteArray faulted;
    const bool answered = read(faulted);
    const sDevSimCounters after = m_line.drive().counters();
    const int telegrams = after.telegramsPerIndex[DEVICE_NUMBER]
                          - before.telegramsPerIndex[DEVICE_NUMBER];
    if (c.served) {
        ASSERT_TRUE(answered);
        EXPECT_EQ(faulted, m_expected);
        EXPECT_EQ(after.baudChanges, before.baudChanges) << "the drive kept its rate";
        EXPECT_EQ(telegrams, telegramsOf(c.fault));
    } else {
        EXPECT_FALSE(answered);
        EXPECT_FALSE(m_line.link().getOnlineState());
        EXPECT_EQ(after.baudChanges - before.baudChanges, 1) << "the drive fell back";
        EXPECT_EQ(m_line.drive().baudRate(), CqvnBaseComm::DEFAULT_BAUD);
        EXPECT_EQ(after.bytesDropped, before.bytesDropped)
            << "a byte came at the rate the drive had left";
        EXPECT_TRUE(m_line.link().driveRateFellBack());
        m_line.line().clearWritten();
        QByteArray refused;
        EXPECT_FALSE(read(refused));
        EXPECT_TRUE(m_line.line().written().isEmpty()) << "a request went at the left rate";
        ASSERT_EQ(m_line.link().setBoudRate(CqvnBaseComm::DEFAULT_BAUD), 0);
    }
    switch (c.fault) {
    case EFault::RequestLost:
        EXPECT_EQ(after.requestsLost - before.requestsLost, 1);
        EXPECT_EQ(after.naksReceived, before.naksReceived);
        break;
    case EFault::ReplyLost:
        // a drive that keeps the partial frame past its fall-back never sees the request
        // whole again
        EXPECT_EQ(after.acksReceived - before.acksReceived, c.served ? 2 : 1)
            << "the re-sent request's length byte, then the ACK of the answer";
        EXPECT_EQ(after.naksReceived, before.naksReceived);
        if (!c.served) {
            EXPECT_EQ(telegrams, 1);
        }
        break;
    case EFault::AckIntoLengthByte:
    case EFault::AckIntoOtherByte:
    case EFault::AckIntoNak:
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
    const sDevSimCounters last = m_line.drive().counters();
    EXPECT_EQ(last.telegramsPerIndex[DEVICE_NUMBER], after.telegramsPerIndex[DEVICE_NUMBER] + 1);
    EXPECT_EQ(last.framesTimedOut, after.framesTimedOut) << "no byte of ours was left";
    EXPECT_EQ(last.bytesIgnored, after.bytesIgnored);
    EXPECT_EQ(last.naksReceived, after.naksReceived);
}

// Drives drop a partial frame after 50 ms, after several hundred, or only late in the answer
// window; 600 and 700 ms lie either side of the link's wait for it after a silent re-send.
std::vector<sDrive> anyDrive()
{
    std::vector<sDrive> drives;
    for (const int frameDrop : {50, 300, 600, 700, 900}) {
        for (const int answerDelay : {0, 300, 900})
            drives.push_back({frameDrop, answerDelay});
    }
    return drives;
}

// Every drive, each served unless it is among the ones beyond the link.
std::vector<sRecoveryCase> casesOf(EFault fault, int baud, const std::vector<sDrive> &unserved = {})
{
    std::vector<sRecoveryCase> cases;
    for (const sDrive &drive : anyDrive()) {
        const bool served = std::none_of(unserved.begin(), unserved.end(),
                                         [&drive](const sDrive &beyond) {
                                             return beyond.frameDropMs == drive.frameDropMs
                                                    && beyond.answerDelayMs
                                                           == drive.answerDelayMs;
                                         });
        cases.push_back({fault, baud, drive, served});
    }
    return cases;
}

// Above 19200 Bd a drive whose whole reply was lost takes the re-sent request's first byte
// for the reply to its answer and keeps the rest as a partial frame. A quick drive that keeps
// it for 700 ms swallows the next send, 650 ms after the re-send; the link's later sends are
// cut to beat the earliest fall-back (1.8 s after the first send), and one that keeps it for
// 900 ms holds it past that whatever its answer delay. Each falls back 2 s after it took the
// first send, and the link, which has not seen it keep a partial frame so long, fails cleanly
// (LinkLostReplyOnADriveKeepingPartialFramesLong).
const std::vector<sDrive> KEEPS_PARTIAL_FRAMES_PAST_THE_NEXT_SEND = {
    {700, 0}, {900, 0}, {900, 300}, {900, 900}};

std::string caseName(const testing::TestParamInfo<sRecoveryCase> &info)
{
    return nameOf(info.param.drive);
}
} // namespace

INSTANTIATE_TEST_SUITE_P(RequestLost19200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::RequestLost, 19200)), caseName);
INSTANTIATE_TEST_SUITE_P(RequestLost38400, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::RequestLost, 38400)), caseName);
INSTANTIATE_TEST_SUITE_P(RequestLost57600, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::RequestLost, 57600)), caseName);
INSTANTIATE_TEST_SUITE_P(RequestLost115200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::RequestLost, 115200)), caseName);
INSTANTIATE_TEST_SUITE_P(ReplyLost19200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::ReplyLost, 19200)), caseName);
INSTANTIATE_TEST_SUITE_P(ReplyLost38400, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::ReplyLost, 38400,
                                                   KEEPS_PARTIAL_FRAMES_PAST_THE_NEXT_SEND)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(ReplyLost57600, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::ReplyLost, 57600,
                                                   KEEPS_PARTIAL_FRAMES_PAST_THE_NEXT_SEND)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(ReplyLost115200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::ReplyLost, 115200,
                                                   KEEPS_PARTIAL_FRAMES_PAST_THE_NEXT_SEND)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(AckIntoLengthByte19200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::AckIntoLengthByte, 19200)), caseName);
INSTANTIATE_TEST_SUITE_P(AckIntoLengthByte38400, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::AckIntoLengthByte, 38400)), caseName);
INSTANTIATE_TEST_SUITE_P(AckIntoLengthByte57600, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::AckIntoLengthByte, 57600)), caseName);
INSTANTIATE_TEST_SUITE_P(AckIntoLengthByte115200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::AckIntoLengthByte, 115200)), caseName);
INSTANTIATE_TEST_SUITE_P(AckIntoOtherByte19200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::AckIntoOtherByte, 19200)), caseName);
INSTANTIATE_TEST_SUITE_P(AckIntoOtherByte38400, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::AckIntoOtherByte, 38400)), caseName);
INSTANTIATE_TEST_SUITE_P(AckIntoOtherByte57600, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::AckIntoOtherByte, 57600)), caseName);
INSTANTIATE_TEST_SUITE_P(AckIntoOtherByte115200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::AckIntoOtherByte, 115200)), caseName);
INSTANTIATE_TEST_SUITE_P(AckIntoNak19200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::AckIntoNak, 19200)), caseName);
INSTANTIATE_TEST_SUITE_P(AckIntoNak38400, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::AckIntoNak, 38400)), caseName);
INSTANTIATE_TEST_SUITE_P(AckIntoNak57600, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::AckIntoNak, 57600)), caseName);
INSTANTIATE_TEST_SUITE_P(AckIntoNak115200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::AckIntoNak, 115200)), caseName);
INSTANTIATE_TEST_SUITE_P(NakDamaged19200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::NakDamaged, 19200)), caseName);
INSTANTIATE_TEST_SUITE_P(NakDamaged38400, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::NakDamaged, 38400)), caseName);
INSTANTIATE_TEST_SUITE_P(NakDamaged57600, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::NakDamaged, 57600)), caseName);
INSTANTIATE_TEST_SUITE_P(NakDamaged115200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::NakDamaged, 115200)), caseName);
INSTANTIATE_TEST_SUITE_P(ResendLate19200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::ResendLate, 19200)), caseName);
INSTANTIATE_TEST_SUITE_P(ResendLate38400, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::ResendLate, 38400)), caseName);
INSTANTIATE_TEST_SUITE_P(ResendLate57600, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::ResendLate, 57600)), caseName);
INSTANTIATE_TEST_SUITE_P(ResendLate115200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::ResendLate, 115200)), caseName);

namespace
{
// A quick drive at 115200 Bd that keeps a partial frame for 900 ms, its whole reply lost: the
// request sent again after the partial-frame wait is swallowed too, and the drive falls back
// 2 s after it took the first send, before a later send could reach it. The read fails
// cleanly, and the drive answers the next read at 19200 Bd. A failure teaches nothing of the
// drive's partial frames, so the same fault fails cleanly again.
TEST(LinkLostReplyOnADriveKeepingPartialFramesLong, FailsCleanlyEachTime)
{
    CMessageBoxRecorder boxes;
    CSimulatedLineDrive line;
    ASSERT_NO_FATAL_FAILURE(line.start(QStringLiteral("047.80.3105A"), configOf({900, 0})));
    QByteArray expected;
    int length = DEVICE_NUMBER_LENGTH;
    ASSERT_EQ(line.link().getDevData(DEVICE_NUMBER, expected, length), 0);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(line.modifyState([](sDevSimState &state) { state.baudRate = FAST_RATE; }));
        ASSERT_EQ(line.link().setBoudRate(FAST_RATE), 0);
        sDevSimFault once;
        once.count = 1;
        once.index = DEVICE_NUMBER;
        line.drive().injectFault(EDevSimFault::LoseReply, once);
        const sDevSimCounters before = line.drive().counters();
        QByteArray answer = "untouched";
        length = DEVICE_NUMBER_LENGTH;
        EXPECT_EQ(line.link().getDevData(DEVICE_NUMBER, answer, length), 1);
        const sDevSimCounters after = line.drive().counters();
        EXPECT_EQ(answer, "untouched");
        EXPECT_EQ(after.bytesDropped, before.bytesDropped)
            << "a byte came at the rate the drive had left";
        EXPECT_FALSE(line.link().getOnlineState());
        EXPECT_TRUE(line.link().driveRateFellBack());
        EXPECT_EQ(line.drive().baudRate(), CqvnBaseComm::DEFAULT_BAUD);
        ASSERT_EQ(line.link().setBoudRate(CqvnBaseComm::DEFAULT_BAUD), 0);
        QByteArray next;
        length = DEVICE_NUMBER_LENGTH;
        ASSERT_EQ(line.link().getDevData(DEVICE_NUMBER, next, length), 0);
        EXPECT_EQ(next, expected);
        EXPECT_EQ(line.drive().counters().framesTimedOut, after.framesTimedOut);
    }
}

void servesALostReplyAsBefore(std::chrono::milliseconds fallBack)
{
    CMessageBoxRecorder boxes;
    CSimulatedLineDrive line;
    sDevSimConfig config = configOf({300, 0});
    config.revertAfter = fallBack;
    ASSERT_NO_FATAL_FAILURE(line.start(QStringLiteral("047.80.3105A"), config));
    const auto atTheFastRate = [&line]() {
        ASSERT_TRUE(line.modifyState([](sDevSimState &state) { state.baudRate = FAST_RATE; }));
        ASSERT_EQ(line.link().setBoudRate(FAST_RATE), 0);
    };
    ASSERT_NO_FATAL_FAILURE(atTheFastRate());
    QByteArray expected;
    int length = DEVICE_NUMBER_LENGTH;
    ASSERT_EQ(line.link().getDevData(DEVICE_NUMBER, expected, length), 0);

    line.drive().injectFault(EDevSimFault::CutLink);
    QByteArray answer;
    length = DEVICE_NUMBER_LENGTH;
    EXPECT_EQ(line.link().getDevData(DEVICE_NUMBER, answer, length), 1);
    line.drive().clearFault(EDevSimFault::CutLink);
    ASSERT_TRUE(line.link().driveRateFellBack());
    ASSERT_EQ(line.link().setBoudRate(CqvnBaseComm::DEFAULT_BAUD), 0);
    length = DEVICE_NUMBER_LENGTH;
    ASSERT_EQ(line.link().getDevData(DEVICE_NUMBER, answer, length), 0) << "at 19200 Bd";

    ASSERT_NO_FATAL_FAILURE(atTheFastRate());
    sDevSimFault once;
    once.count = 1;
    once.index = DEVICE_NUMBER;
    line.drive().injectFault(EDevSimFault::LoseReply, once);
    answer.clear();
    length = DEVICE_NUMBER_LENGTH;
    EXPECT_EQ(line.link().getDevData(DEVICE_NUMBER, answer, length), 0);
    EXPECT_EQ(answer, expected);
}

// A request that fails on a cut line at 115200 Bd teaches nothing: its third send follows the
// partial-frame wait, and the drive replies only to a later request, at 19200 Bd after its
// fall-back. A real drive falls back after about 2 s, so the case plays the 2 s of the drive
// as it comes and a drive 0.2 s early, which has fallen back sooner after the failed request.
// A whole reply lost later is served as before the cut.
TEST(LinkAfterAFailedRequest, ServesALostReplyAsBeforeWhenTheDriveFallsBackOnTimeOrEarly)
{
    for (const std::chrono::milliseconds fallBack :
         {sDevSimConfig{}.revertAfter, std::chrono::milliseconds(1800)}) {
        SCOPED_TRACE(fallBack.count());
        servesALostReplyAsBefore(fallBack);
    }
}

// At 19200 Bd a drive silent for 1.7 to 2.6 s (a short cut, a drive restarting) meets three
// sends of a request with silence and replies to the fourth. That teaches nothing of partial
// frames: a whole reply lost later is served after the partial-frame wait, as quickly as on a
// fresh line.
TEST(LinkAfterASilentSpellAt19200, ServesALostReplyAsQuicklyAsBefore)
{
    CMessageBoxRecorder boxes;
    CSimulatedLineDrive line;
    ASSERT_NO_FATAL_FAILURE(line.start(QStringLiteral("047.80.3105A"), configOf({300, 0})));
    QByteArray expected;
    int length = DEVICE_NUMBER_LENGTH;
    ASSERT_EQ(line.link().getDevData(DEVICE_NUMBER, expected, length), 0);
    const std::optional<std::chrono::milliseconds> before = lostReplyRead(line, expected);
    ASSERT_TRUE(before);

    sDevSimFault silentThrice;
    silentThrice.count = 3;
    silentThrice.index = DEVICE_NUMBER;
    line.drive().injectFault(EDevSimFault::Silent, silentThrice);
    const int sendsBefore = line.drive().counters().telegramsPerIndex[DEVICE_NUMBER];
    QByteArray answer;
    length = DEVICE_NUMBER_LENGTH;
    ASSERT_EQ(line.link().getDevData(DEVICE_NUMBER, answer, length), 0);
    ASSERT_EQ(line.drive().counters().telegramsPerIndex[DEVICE_NUMBER] - sendsBefore, 4)
        << "not the silent spell the case is about";

    const std::optional<std::chrono::milliseconds> after = lostReplyRead(line, expected);
    ASSERT_TRUE(after);
    EXPECT_EQ(*after, *before);
    std::cout << "[ cost     ] lost reply at 19200 Bd: " << before->count()
              << " ms on a fresh line, " << after->count() << " ms after the silent spell\n";
}

// A quick drive may put one answer up to 300 ms late. With its ACK damaged into a byte that is
// no reply, the answer behind it is awaited and taken: the drive is asked once, gets no NAK
// and keeps no byte of a re-sent request, and the next read is answered as a clean one.
TEST(LinkLateAnswerBehindADamagedAck, IsTakenOnceAndTheNextReadIsClean)
{
    for (const int baud : {19200, FAST_RATE}) {
        for (const std::chrono::milliseconds late : {100ms, 200ms, 280ms}) {
            SCOPED_TRACE(testing::Message() << baud << " Bd, " << late.count() << " ms late");
            CMessageBoxRecorder boxes;
            CSimulatedLineDrive line;
            ASSERT_NO_FATAL_FAILURE(
                line.start(QStringLiteral("047.80.3105A"), configOf({50, 0})));
            ASSERT_TRUE(line.modifyState([baud](sDevSimState &state) { state.baudRate = baud; }));
            ASSERT_EQ(line.link().setBoudRate(baud), 0);
            const auto read = [&line](QByteArray &answer) {
                int length = DEVICE_NUMBER_LENGTH;
                return line.link().getDevData(DEVICE_NUMBER, answer, length) == 0;
            };
            QByteArray expected;
            ASSERT_TRUE(read(expected));            // the drive's answers are seen on time

            sDevSimFault once;
            once.count = 1;
            once.index = DEVICE_NUMBER;
            once.value = NO_REPLY_BYTE;
            line.drive().injectFault(EDevSimFault::DamageReply, once);
            sDevSimFault delayed;
            delayed.count = 1;
            delayed.duration = late;
            line.drive().injectFault(EDevSimFault::DelayAnswer, delayed);
            const sDevSimCounters before = line.drive().counters();
            QByteArray answer;
            ASSERT_TRUE(read(answer));
            EXPECT_EQ(answer, expected);
            const sDevSimCounters after = line.drive().counters();
            EXPECT_EQ(after.telegramsPerIndex[DEVICE_NUMBER]
                          - before.telegramsPerIndex[DEVICE_NUMBER], 1) << "asked again";
            EXPECT_EQ(after.answersSent - before.answersSent, 1);
            EXPECT_EQ(after.naksReceived, before.naksReceived);
            EXPECT_EQ(after.acksReceived - before.acksReceived, 1);

            QByteArray next;
            ASSERT_TRUE(read(next));
            EXPECT_EQ(next, expected);
            const sDevSimCounters last = line.drive().counters();
            EXPECT_EQ(last.telegramsPerIndex[DEVICE_NUMBER],
                      after.telegramsPerIndex[DEVICE_NUMBER] + 1);
            EXPECT_EQ(last.framesTimedOut, before.framesTimedOut) << "a partial frame was left";
            EXPECT_EQ(last.bytesIgnored, before.bytesIgnored);
            EXPECT_EQ(last.naksReceived, before.naksReceived);
            EXPECT_EQ(last.telegramsRefused, before.telegramsRefused);
        }
    }
}

// The password read's answer has the NAK's value as its length byte: an ACK damaged into that
// byte, the answer behind it, is taken, and the drive is asked once.
TEST(LinkPasswordReadWithItsAckDamaged, IsAnsweredOnceAndLeavesTheLineClean)
{
    for (const int baud : {19200, FAST_RATE}) {
        SCOPED_TRACE(baud);
        CMessageBoxRecorder boxes;
        CSimulatedLineDrive line;
        ASSERT_NO_FATAL_FAILURE(line.start(QStringLiteral("047.80.3105A"), configOf({50, 0})));
        ASSERT_TRUE(line.modifyState([baud](sDevSimState &state) { state.baudRate = baud; }));
        ASSERT_EQ(line.link().setBoudRate(baud), 0);
        const auto readPassword = [&line](QByteArray &answer) {
            int length = PASSWORD_LENGTH;
            return line.link().getDevData(READ_PASSWORD, answer, length) == 0;
        };
        QByteArray expected;
        ASSERT_TRUE(readPassword(expected));
        for (const quint8 value : {NAK_BYTE, NO_REPLY_BYTE}) {
            sDevSimFault once;
            once.count = 1;
            once.index = READ_PASSWORD;
            once.value = value;
            line.drive().injectFault(EDevSimFault::DamageReply, once);
            const sDevSimCounters before = line.drive().counters();
            QByteArray answer;
            ASSERT_TRUE(readPassword(answer));
            EXPECT_EQ(answer, expected);
            QByteArray next;
            ASSERT_TRUE(readPassword(next));
            const sDevSimCounters after = line.drive().counters();
            EXPECT_EQ(after.telegramsPerIndex[READ_PASSWORD]
                          - before.telegramsPerIndex[READ_PASSWORD], 2)
                << "the faulted read and the next, each once";
            EXPECT_EQ(after.naksReceived, before.naksReceived);
            EXPECT_EQ(after.framesTimedOut, before.framesTimedOut);
            EXPECT_EQ(after.bytesIgnored, before.bytesIgnored);
            EXPECT_EQ(after.baudChanges, before.baudChanges);
        }
    }
}

// A cut line at 115200 Bd: the request under way stops sending once the drive can no longer
// be at that rate (its fourth send would come after the fall-back), and once it has left it,
// no request goes at that rate however the line is; at 19200 Bd the drive answers again.
TEST(LinkAtARateTheDriveHasLeft, SendsNothingMoreAtItAndReachesTheDriveAtTheFallBackRate)
{
    CMessageBoxRecorder boxes;
    CSimulatedLineDrive line;
    ASSERT_NO_FATAL_FAILURE(line.start(QStringLiteral("047.80.3105A"), configOf({50, 0})));
    ASSERT_TRUE(line.modifyState([](sDevSimState &state) { state.baudRate = FAST_RATE; }));
    ASSERT_EQ(line.link().setBoudRate(FAST_RATE), 0);
    QByteArray answer;
    int length = DEVICE_NUMBER_LENGTH;
    ASSERT_EQ(line.link().getDevData(DEVICE_NUMBER, answer, length), 0);

    line.drive().injectFault(EDevSimFault::CutLink);
    line.line().clearWritten();
    length = DEVICE_NUMBER_LENGTH;
    EXPECT_EQ(line.link().getDevData(DEVICE_NUMBER, answer, length), 1);
    EXPECT_EQ(line.line().written().size(), 3) << "a fourth send would come after the fall-back";
    EXPECT_TRUE(line.link().driveRateFellBack());
    EXPECT_EQ(line.drive().baudRate(), CqvnBaseComm::DEFAULT_BAUD);

    line.drive().clearFaults();
    const sDevSimCounters before = line.drive().counters();
    line.line().clearWritten();
    length = DEVICE_NUMBER_LENGTH;
    EXPECT_EQ(line.link().getDevData(DEVICE_NUMBER, answer, length), 1);
    EXPECT_EQ(line.link().setDevData(1, QByteArray()), 1);
    EXPECT_TRUE(line.line().written().isEmpty());
    EXPECT_FALSE(line.link().getOnlineState());
    EXPECT_EQ(line.drive().counters().bytesDropped, before.bytesDropped);

    ASSERT_EQ(line.link().setBoudRate(CqvnBaseComm::DEFAULT_BAUD), 0);
    length = DEVICE_NUMBER_LENGTH;
    EXPECT_EQ(line.link().getDevData(DEVICE_NUMBER, answer, length), 0);
    EXPECT_TRUE(line.link().getOnlineState());
}
// A drive that went silent after its ACK at a higher rate (switched off, say: it comes back at
// 19200 Bd) may have fallen back once its earliest fall-back has passed: the next request at
// that rate is not sent, so the fall-back to 19200 Bd costs no answer window.
TEST(LinkAfterASilentAnswer, SendsNothingMoreAtTheRateOnceTheDriveMayHaveFallenBack)
{
    using namespace std::chrono_literals;
    CMessageBoxRecorder boxes;
    CSimulatedLineDrive line;
    ASSERT_NO_FATAL_FAILURE(line.start(QStringLiteral("047.80.3105A")));
    ASSERT_TRUE(line.modifyState([](sDevSimState &state) { state.baudRate = FAST_RATE; }));
    ASSERT_EQ(line.link().setBoudRate(FAST_RATE), 0);
    QByteArray answer;
    int length = DEVICE_NUMBER_LENGTH;
    ASSERT_EQ(line.link().getDevData(DEVICE_NUMBER, answer, length), 0);

    sDevSimFault silentAfterTheAck;
    silentAfterTheAck.duration = 10s;
    line.drive().injectFault(EDevSimFault::DelayAnswer, silentAfterTheAck);
    length = DEVICE_NUMBER_LENGTH;
    EXPECT_EQ(line.link().getDevData(DEVICE_NUMBER, answer, length), 1);
    line.drive().clearFaults();
    line.line().clearWritten();
    length = DEVICE_NUMBER_LENGTH;
    EXPECT_EQ(line.link().getDevData(DEVICE_NUMBER, answer, length), 1);
    EXPECT_TRUE(line.line().written().isEmpty()) << "sent at a rate the drive may have left";
    EXPECT_FALSE(line.link().getOnlineState());
}
} // namespace
