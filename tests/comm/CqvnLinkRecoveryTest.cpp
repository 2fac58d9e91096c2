#include "CMachineLateness.h"
#include "CqvnCustomComm.h"
#include "CRecordingSerialPort.h"

#include "CSimulatedDrive.h"

#include "CMessageBoxRecorder.h"
#include "E2180Command.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

using namespace std::chrono_literals;

namespace
{
constexpr quint8 DEVICE_NUMBER = 62;
constexpr int DEVICE_NUMBER_LENGTH = 57;
constexpr quint8 DEVICE_NUMBER_LENGTH_BYTE = DEVICE_NUMBER_LENGTH + 6;
constexpr quint8 NO_REPLY_BYTE = 0xA5;          ///< neither ACK, NAK nor a length byte
constexpr quint8 NAK_BYTE = 0x15;
constexpr quint8 READ_PASSWORD = 44;
constexpr int PASSWORD_LENGTH = 15;             ///< its length byte has the NAK's value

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
    AckIntoNak,             ///< the ACK arrives with the NAK's value, the answer behind it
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
    void TearDown() override { stop(); }

    void stop()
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
        case EFault::AckIntoNak:
            once.value = NAK_BYTE;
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

// What one run of a case saw.
struct sRecoveryRun
{
    bool faultedAnswered = false;
    bool nextAnswered = false;
    QByteArray faulted;
    QByteArray next;
    sDevSimCounters before;
    sDevSimCounters after;
    sDevSimCounters last;
};

// The least margin of a case against a time of the drive (its fall-back, the answer window of
// a drive answering 900 ms after its ACK): a run in which the machine held a thread longer
// tells nothing when it fails, and is run again.
constexpr std::chrono::milliseconds MACHINE_SLACK{100};
constexpr int RUNS_ON_A_BUSY_MACHINE = 5;

// A faulted exchange gets the right answer before the drive falls back to 19200 Bd, asks the
// drive no more than the fault needs, and leaves a quiet drive for the next exchange. What it
// costs is linkbench's to judge.
TEST_P(LinkRecoveryOnAnyDrive, SlowRightAnswerBeforeTheFallBackAndACleanLineAfterIt)
{
    const sRecoveryCase &c = GetParam();
    CMachineLateness lateness;
    sRecoveryRun run;
    for (int attempt = 1; attempt <= RUNS_ON_A_BUSY_MACHINE; ++attempt) {
        if (attempt > 1)
            stop();
        ASSERT_NO_FATAL_FAILURE(startAt(c));
        injectOnce(c);
        lateness.restart();
        run.before = m_drive.sim().counters();
        run.faultedAnswered = read(run.faulted);
        run.after = m_drive.sim().counters();
        run.nextAnswered = read(run.next);
        run.last = m_drive.sim().counters();
        const bool asExpected =
            run.faultedAnswered && run.nextAnswered && run.faulted == m_expected
            && run.after.baudChanges == run.before.baudChanges
            && run.after.telegramsPerIndex[DEVICE_NUMBER]
                       - run.before.telegramsPerIndex[DEVICE_NUMBER]
                   == telegramsOf(c.fault)
            && run.last.framesTimedOut == run.after.framesTimedOut
            && run.last.naksReceived == run.after.naksReceived;
        if (asExpected || lateness.worst() < MACHINE_SLACK)
            break;
        std::printf("the machine held a thread %lld ms: run %d says nothing\n",
                    static_cast<long long>(lateness.worst().count()), attempt);
    }
    ASSERT_TRUE(run.faultedAnswered);
    EXPECT_EQ(run.faulted, m_expected);
    const sDevSimCounters &before = run.before;
    const sDevSimCounters &after = run.after;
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

    ASSERT_TRUE(run.nextAnswered);
    EXPECT_EQ(run.next, m_expected);
    const sDevSimCounters &last = run.last;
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
INSTANTIATE_TEST_SUITE_P(AckIntoNak19200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::AckIntoNak, 19200,
                                                   {{50, 0}, {300, 300}, {900, 900}})), nameOf);
INSTANTIATE_TEST_SUITE_P(AckIntoNak115200, LinkRecoveryOnAnyDrive,
                         testing::ValuesIn(casesOf(EFault::AckIntoNak, 115200,
                                                   {{50, 0}, {300, 300}, {900, 900}})), nameOf);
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
// request sent again after the partial-frame wait is swallowed too, and the drive may fall
// back before a later send (50 ms lie between its partial frame's end and its fall-back, at
// best). Whatever a faulted read gives, it fails cleanly: the drive answers the next read,
// at 19200 Bd when it fell back. (Which waits the link learns from it is CLinkRecovery's test.)
TEST(LinkLostReplyOnADriveKeepingPartialFramesLong, SlowFailsCleanlyIfAtAllAndTheDriveAnswersNext)
{
    CMessageBoxRecorder boxes;
    CqvnCustomComm link;
    CSimulatedDrive drive;
    ASSERT_NO_FATAL_FAILURE(drive.start(QStringLiteral("047.80.3105A"), configOf({900, 0})));
    ASSERT_EQ(link.openCOMPort(drive.portName()), 0);
    QByteArray expected;
    int length = DEVICE_NUMBER_LENGTH;
    ASSERT_EQ(link.getDevData(DEVICE_NUMBER, expected, length), 0);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(drive.sim().modifyState([](sDevSimState &state) {
            state.baudRate = 115200;
        }));
        ASSERT_EQ(link.setBoudRate(115200), 0);
        sDevSimFault once;
        once.count = 1;
        once.index = DEVICE_NUMBER;
        drive.sim().injectFault(EDevSimFault::LoseReply, once);
        QByteArray answer;
        length = DEVICE_NUMBER_LENGTH;
        if (link.getDevData(DEVICE_NUMBER, answer, length) == 0) {
            EXPECT_EQ(answer, expected);
        } else {
            EXPECT_FALSE(link.getOnlineState());
            ASSERT_TRUE(NDevSimTest::waitUntil([&drive]() {
                return drive.sim().baudRate() == 19200;
            }));
            ASSERT_EQ(link.setBoudRate(19200), 0);
        }
        QByteArray next;
        length = DEVICE_NUMBER_LENGTH;
        ASSERT_EQ(link.getDevData(DEVICE_NUMBER, next, length), 0);
        EXPECT_EQ(next, expected);
    }
    (void)link.closeCOMPort();
    drive.stop();
}
} // namespace

namespace
{
// The password read's answer has the NAK's value as its length byte: an ACK damaged into that
// byte, the answer behind it, is taken, and the drive is asked once.
TEST(LinkPasswordReadWithItsAckDamaged, SlowIsAnsweredOnceAndLeavesTheLineClean)
{
    for (const int baud : {19200, 115200}) {
        SCOPED_TRACE(baud);
        CMessageBoxRecorder boxes;
        CqvnCustomComm link;
        CSimulatedDrive drive;
        ASSERT_NO_FATAL_FAILURE(drive.start(QStringLiteral("047.80.3105A"), configOf({50, 0})));
        ASSERT_EQ(link.openCOMPort(drive.portName()), 0);
        ASSERT_TRUE(drive.sim().modifyState([baud](sDevSimState &state) {
            state.baudRate = baud;
        }));
        ASSERT_EQ(link.setBoudRate(baud), 0);
        const auto readPassword = [&link, &drive](QByteArray &answer) {
            int length = PASSWORD_LENGTH;
            const bool ok = link.getDevData(READ_PASSWORD, answer, length) == 0;
            EXPECT_TRUE(NDevSimTest::waitUntil([&drive]() { return !drive.sim().awaitsReply(); }));
            return ok;
        };
        QByteArray expected;
        ASSERT_TRUE(readPassword(expected));
        for (const quint8 value : {NAK_BYTE, NO_REPLY_BYTE}) {
            sDevSimFault once;
            once.count = 1;
            once.index = READ_PASSWORD;
            once.value = value;
            drive.sim().injectFault(EDevSimFault::DamageReply, once);
            const sDevSimCounters before = drive.sim().counters();
            QByteArray answer;
            ASSERT_TRUE(readPassword(answer));
            EXPECT_EQ(answer, expected);
            QByteArray next;
            ASSERT_TRUE(readPassword(next));
            const sDevSimCounters after = drive.sim().counters();
            EXPECT_EQ(after.telegramsPerIndex[READ_PASSWORD]
                          - before.telegramsPerIndex[READ_PASSWORD], 2)
                << "the faulted read and the next, each once";
            EXPECT_EQ(after.naksReceived, before.naksReceived);
            EXPECT_EQ(after.framesTimedOut, before.framesTimedOut);
            EXPECT_EQ(after.bytesIgnored, before.bytesIgnored);
        }
        (void)link.closeCOMPort();
    }
}

// A cut line at 115200 Bd: the request under way stops sending once the drive can no longer
// be at that rate (its fourth send would come after the fall-back), and once it has left it,
// no request goes at that rate however the line is; at 19200 Bd the drive answers again.
TEST(LinkAtARateTheDriveHasLeft, SlowSendsNothingMoreAtItAndReachesTheDriveAtTheFallBackRate)
{
    CMessageBoxRecorder boxes;
    auto recording = std::make_unique<CRecordingSerialPort>();
    CRecordingSerialPort &port = *recording;
    CqvnCustomComm link(std::move(recording));
    CSimulatedDrive drive;
    ASSERT_NO_FATAL_FAILURE(drive.start(QStringLiteral("047.80.3105A"), configOf({50, 0})));
    ASSERT_EQ(link.openCOMPort(drive.portName()), 0);
    ASSERT_TRUE(drive.sim().modifyState([](sDevSimState &state) { state.baudRate = 115200; }));
    ASSERT_EQ(link.setBoudRate(115200), 0);
    QByteArray answer;
    int length = DEVICE_NUMBER_LENGTH;
    ASSERT_EQ(link.getDevData(DEVICE_NUMBER, answer, length), 0);

    drive.sim().injectFault(EDevSimFault::CutLink);
    port.clearWritten();
    length = DEVICE_NUMBER_LENGTH;
    EXPECT_EQ(link.getDevData(DEVICE_NUMBER, answer, length), 1);
    EXPECT_GE(port.written().size(), 2);
    EXPECT_LE(port.written().size(), 3) << "a fourth send would come after the fall-back";
    ASSERT_TRUE(NDevSimTest::waitUntil([&link]() { return link.driveRateFellBack(); }));
    ASSERT_TRUE(NDevSimTest::waitUntil([&drive]() { return drive.sim().baudRate() == 19200; }));

    drive.sim().clearFaults();
    const sDevSimCounters before = drive.sim().counters();
    port.clearWritten();
    length = DEVICE_NUMBER_LENGTH;
    EXPECT_EQ(link.getDevData(DEVICE_NUMBER, answer, length), 1);
    EXPECT_EQ(link.setDevData(1, QByteArray()), 1);
    EXPECT_TRUE(port.written().isEmpty());
    EXPECT_FALSE(link.getOnlineState());
    EXPECT_EQ(drive.sim().counters().bytesDropped, before.bytesDropped);

    ASSERT_EQ(link.setBoudRate(19200), 0);
    length = DEVICE_NUMBER_LENGTH;
    EXPECT_EQ(link.getDevData(DEVICE_NUMBER, answer, length), 0);
    EXPECT_TRUE(link.getOnlineState());
    (void)link.closeCOMPort();
    drive.stop();
}
} // namespace
