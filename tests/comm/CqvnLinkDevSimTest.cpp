/*
 * Drives the link class CqvnCustomComm against a simulated drive on a pseudo-terminal and compares
 * what the link returns with what the simulator counted and holds. LinkOnDevSim starts the drive,
 * then opens the link on the drive's port; a test then injects faults, sends through the link and
 * reads the simulator's counters and state. Reads made through the fixture's read() return once
 * the drive awaits no reply, so those counters have settled. Two parameterised fixtures run tables
 * of faults, and one test runs the polling thread's read-all instead of single commands.
 */
#include "CqvnCommBaseThreadFixture.h"
#include "CqvnCustomComm.h"

#include "CDevSim.h"
#include "NDevSimTypes.h"

#include "CMessageBoxRecorder.h"
#include "CSerialPort.h"
#include "NTelegram.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace
{
// Payload lengths a caller expects of an answer. The link refuses an answer of another length, so
// a status read has to use the length that goes with the article's protocol type: 21 bytes for
// type 1, 37 for type 2.
constexpr int DEVICE_INFO_LENGTH = 21;
constexpr int STATUS_LENGTH_P2 = 37;
constexpr int STATUS_LENGTH_P1 = 21;
constexpr int MOTOR_SET_LENGTH_P2 = 86;
constexpr int DEVICE_NUMBER_LENGTH = 57;

using NDevSimTest::fastConfig;
using NDevSimTest::stateOf;
using NDevSimTest::waitUntil;

/// Bytes at the rate of the line, as a real drive sends them; steady values.
sDevSimConfig pacedConfig()
{
    sDevSimConfig config = fastConfig();
    config.pacing = true;
    return config;
}

// The program's real link on the slave side of a simulated drive.
class LinkOnDevSim : public testing::Test
{
protected:
    // The drive goes first, because the port name comes from it. A failed ASSERT in here returns
    // from start() only; the calling test goes on.
    void start(const QString &article = QStringLiteral("047.80.3105A"),
               const sDevSimConfig &config = fastConfig())
    {
        // The wrapper is needed because a fatal failure inside m_drive.start() would only end that
        // call, and sim() would then be asked of a drive that did not start.
        ASSERT_NO_FATAL_FAILURE(m_drive.start(article, config));
        m_sim = &m_drive.sim();
        ASSERT_EQ(m_link.openCOMPort(m_drive.portName()), 0) << m_boxes.last().text.toStdString();
    }

    // Returns the link's result, 0 for success, and hands out the payload whatever the result is.
    // The wait at the end runs after a failed request too, so a test can look at the counters
    // straight after either outcome.
    int read(quint8 command, int length, QByteArray *answer = nullptr)
    {
        QByteArray payload;
        // getDevData takes the length by reference and may change it, so it gets a copy that can
        // be compared with the expected length afterwards.
        int answerLength = length;
        const int result = m_link.getDevData(command, payload, answerLength);
        if (answer)
            *answer = payload;
        if (result == 0) {
            EXPECT_EQ(answerLength, length);
        }
        // the link's reply to the answer is in the counters once the device has read it
        EXPECT_TRUE(NDevSimTest::waitUntil([this]() { return !m_sim->awaitsReply(); }));
        return result;
    }

    // Runs more than once in a test that restarts the drive by hand, so it has to bear being
    // called with everything already closed. The link is closed while the drive's side still
    // exists, and m_sim is cleared before stop() so that it never points to a stopped drive.
    void TearDown() override
    {
        (void)m_link.closeCOMPort();
        m_sim = nullptr;
        m_drive.stop();
    }

    // Declared before the link, hence built before it and destroyed after it.
    CMessageBoxRecorder m_boxes;
    CqvnCustomComm m_link;
    CSimulatedDrive m_drive;
    CDevSim *m_sim = nullptr;               // the drive's simulator, while it runs
};

TEST_F(LinkOnDevSim, ReadsTheDeviceInformationOfEveryDeviceType)
{
    // A printCode of 255 marks a device whose print code is not compared; status is the answer
    // length expected of command 63.
    struct sCase { const char *article; quint8 protocolType; quint8 printCode; int status; };
    const sCase cases[] = {
        {.article = "047.80.5023", .protocolType = 1, .printCode = 3, .status = STATUS_LENGTH_P1},
        {.article = "047.80.3005", .protocolType = 1, .printCode = 2, .status = STATUS_LENGTH_P1},
        {.article = "047.80.7005", .protocolType = 1, .printCode = 4, .status = STATUS_LENGTH_P1},
        {.article = "047.80.3105A", .protocolType = 2, .printCode = 6, .status = STATUS_LENGTH_P2},
        {.article = "047.80.7105A", .protocolType = 2, .printCode = 7, .status = STATUS_LENGTH_P2},
        {.article = "047.80.7205A", .protocolType = 2, .printCode = 7, .status = STATUS_LENGTH_P2},
        {.article = "047.80.9905A", .protocolType = 2, .printCode = 255,
         .status = STATUS_LENGTH_P2},
        {.article = "047.81.1005A", .protocolType = 2, .printCode = 16,
         .status = STATUS_LENGTH_P2},
        {.article = "047.82.1005A", .protocolType = 2, .printCode = 17,
         .status = STATUS_LENGTH_P2},
    };
    for (const sCase &c : cases) {
        SCOPED_TRACE(c.article);
        start(c.article);
        QByteArray info;
        ASSERT_EQ(read(55, DEVICE_INFO_LENGTH, &info), 0);
        // Byte 2 of the device information carries the protocol type, byte 3 the print code. The
        // casts make the comparison unsigned, as char may be signed.
        EXPECT_EQ(quint8(info[2]), c.protocolType);
        if (c.printCode != 255) {
            EXPECT_EQ(quint8(info[3]), c.printCode);
        }
        QByteArray number;
        ASSERT_EQ(read(62, DEVICE_NUMBER_LENGTH, &number), 0);
        // The article starts after the first byte in a field of 14. Articles here have 11 or 12
        // characters, so only the beginning is compared and the 2 or 3 characters behind it are
        // left open.
        EXPECT_TRUE(number.mid(1, 14).startsWith(QByteArray(c.article)));
        EXPECT_EQ(read(63, c.status), 0);
        EXPECT_TRUE(m_link.getOnlineState());
        // Ends this case's drive and link before the next start(). If an ASSERT leaves the loop
        // early, the framework's own TearDown does it.
        TearDown();
    }
}

TEST_F(LinkOnDevSim, WrongExpectationOfTheAnswerLengthFailsAfterFourRefusals)
{
    start(QStringLiteral("047.80.5023"));               // protocol 1 answers 21 status bytes
    EXPECT_EQ(read(63, STATUS_LENGTH_P2), 1);
    EXPECT_FALSE(m_link.getOnlineState());
    EXPECT_EQ(m_sim->counters().answersSent, 4);             // each refused with NAK
    EXPECT_EQ(read(63, STATUS_LENGTH_P1), 0);           // the line is clean again
}

// One row of the fault table. The name becomes part of the test's name, so it must be unique in
// the table and hold only letters, digits and underscores; ok tells whether the read is to succeed
// despite the fault.
struct sFaultCase
{
    const char *name;
    EDevSimFault fault;
    sDevSimFault setting;
    bool ok;
};

// The base fixture is already a testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class LinkFaults : public LinkOnDevSim, public testing::WithParamInterface<sFaultCase>
{
};

TEST_P(LinkFaults, EndsAsTheLinkRulesAllow)
{
    const sFaultCase &c = GetParam();
    start();
    m_sim->injectFault(c.fault, c.setting);
    QByteArray answer;
    EXPECT_EQ(read(39, MOTOR_SET_LENGTH_P2, &answer) == 0, c.ok);
    // The online state has to follow the outcome of the request: on after a recovered fault, off
    // after a failed one.
    EXPECT_EQ(m_link.getOnlineState(), c.ok);
    if (c.ok) {
        EXPECT_EQ(answer, m_sim->state().motorSets[0]) << "a damaged answer was accepted";
    }
    // Drops whatever the fault has left, so that a failure of the second read can only come from
    // bytes or state the first one left behind.
    m_sim->clearFaults();
    EXPECT_EQ(read(39, MOTOR_SET_LENGTH_P2), 0) << "the next request must find a clean line";
}

// A fault that strikes count times; duration matters to the gap and delay faults, as in times(1,
// 120ms) for one pause of 120 ms.
sDevSimFault times(int count, std::chrono::milliseconds duration = 0ms)
{
    sDevSimFault fault;
    fault.count = count;
    fault.duration = duration;
    return fault;
}

// A request gets four tries. With times(3) the fourth try succeeds, with times(4) none is left,
// which is why the NAK rows differ in their last value.
INSTANTIATE_TEST_SUITE_P(Devsim, LinkFaults, testing::Values(
    sFaultCase{"nakThreeTimes", EDevSimFault::Nak, times(3), true},
    sFaultCase{"nakFourTimes", EDevSimFault::Nak, times(4), false},
    sFaultCase{"badChecksumOnce", EDevSimFault::BadChecksum, times(1), true},
    sFaultCase{"badChecksumFourTimes", EDevSimFault::BadChecksum, times(4), false},
    sFaultCase{"wrongCounterThreeTimes", EDevSimFault::WrongCounter, times(3), true},
    sFaultCase{"longAnswerOnce", EDevSimFault::LongAnswer, times(1), true},
    sFaultCase{"shortAnswerTwice", EDevSimFault::ShortAnswer, times(2), true},
    sFaultCase{"gapAfterLengthOnce", EDevSimFault::GapAfterLength, times(1, 120ms), true},
    sFaultCase{"gapMidwayOnce", EDevSimFault::GapMidway, times(1, 120ms), true},
    sFaultCase{"delayedAnswer", EDevSimFault::DelayAnswer, times(1, 300ms), true}),
    [](const auto &info) { return std::string(info.param.name); });

// A reply the program cannot read is recovered and leaves a quiet line. A damaged reply
// is taken or asked for again, so the device sees the request once. A lost one is followed by
// the request at once: a device whose whole reply was lost takes its length byte (ACK's value)
// for the reply to its answer, drops the rest, and gets the request once more.
struct sRecoveryCase
{
    const char *name;
    EDevSimFault fault;
    sDevSimFault setting;
    quint8 command;             ///< 39 reads the selected motor set; 27 only selects one
    int telegrams;              ///< of the command, as the device counts them
    int naks;                   ///< after an answer
};

class LinkRecovery : public LinkOnDevSim, public testing::WithParamInterface<sRecoveryCase>
{
};

// Checks the price of a recovery besides its result: the number of requests the device saw and of
// NAKs it received.
TEST_P(LinkRecovery, ReplyCostsOnlyTheTelegramsItsLossNeeds)
{
    const sRecoveryCase &c = GetParam();
    start(QStringLiteral("047.80.3105A"), pacedConfig());
    m_sim->injectFault(c.fault, c.setting);
    QByteArray answer;
    if (c.command == CMD_READ_MOTOR_SET) {
        ASSERT_EQ(read(c.command, MOTOR_SET_LENGTH_P2, &answer), 0);
        EXPECT_EQ(answer, m_sim->state().motorSets[0]);
    } else {
        ASSERT_EQ(m_link.setDevData(c.command, QByteArray(1, '\0')), 0);
    }
    EXPECT_TRUE(m_link.getOnlineState());
    // A copy from before the follow-up read. In wholeReplyDamaged it holds 1 read telegram, so the
    // count must be 2 afterwards; a 3 would mean that the follow-up had to be repeated.
    const sDevSimCounters counters = m_sim->counters();
    EXPECT_EQ(counters.telegramsPerIndex[c.command], c.telegrams);
    EXPECT_EQ(counters.naksReceived, c.naks);
    EXPECT_EQ(read(CMD_READ_MOTOR_SET, MOTOR_SET_LENGTH_P2), 0);
    EXPECT_EQ(m_sim->counters().telegramsPerIndex[CMD_READ_MOTOR_SET],
              counters.telegramsPerIndex[CMD_READ_MOTOR_SET] + 1)
        << "the next request must find a clean line";
}

// Rate 1.0 with count 1 hits the whole of one reply and spares the next.
sDevSimFault wholeBurst()
{
    sDevSimFault fault;
    fault.count = 1;
    fault.rate = 1.0;
    return fault;
}

// The last two numbers of a row are telegrams and naks. The damaged reply costs one NAK and no
// second request; the other three cost a second request and no NAK.
INSTANTIATE_TEST_SUITE_P(Devsim, LinkRecovery, testing::Values(
    sRecoveryCase{"wholeReplyDamaged", EDevSimFault::CorruptBytes, wholeBurst(),
                  CMD_READ_MOTOR_SET, 1, 1},
    sRecoveryCase{"wholeReplyLost", EDevSimFault::LoseBytes, wholeBurst(), CMD_READ_MOTOR_SET,
                  2, 0},
    // the device never answered: the request again
    sRecoveryCase{"requestUnanswered", EDevSimFault::Silent, times(1), CMD_READ_MOTOR_SET, 2,
                  0},
    sRecoveryCase{"acknowledgementLost", EDevSimFault::LoseBytes, wholeBurst(),
                  CMD_SELECT_MOTOR_SET, 2, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LinkOnDevSim, BytesLeftOnTheLineAreNotTakenForTheFirstReply)
{
    start(QStringLiteral("047.80.3105A"), pacedConfig());
    ASSERT_EQ(read(CMD_READ_MOTOR_SET, MOTOR_SET_LENGTH_P2), 0);
    // Frees the port for the other program's handle below.
    ASSERT_EQ(m_link.closeCOMPort(), 0);
    // another program's request, whose reply nobody reads: ACK and answer wait on the line
    {
        CSerialPort other;
        ASSERT_TRUE(other.open(m_sim->slavePath(), 19200));
        ASSERT_TRUE(other.write(NTelegram::build(9, CMD_READ_MOTOR_SET, {})));
        // The link's own read above accounts for the first answer and the first ACK, so the
        // foreign request brings both counters to 2.
        ASSERT_TRUE(waitUntil([this]() { return m_sim->counters().answersSent == 2; }));
        ASSERT_TRUE(other.write(QByteArray(1, char(NTelegram::ACK))));   // the device is idle
        ASSERT_TRUE(waitUntil([this]() { return m_sim->counters().acksReceived == 2; }));
        ASSERT_TRUE(other.close());
    }
    ASSERT_EQ(m_link.openCOMPort(m_drive.portName()), 0);
    // Counts the link's first read and the foreign request. One more telegram is allowed for the
    // read below: stale bytes taken for its reply must not cost a repetition.
    const int before = m_sim->counters().telegramsPerIndex[CMD_READ_MOTOR_SET];
    QByteArray answer;
    ASSERT_EQ(read(CMD_READ_MOTOR_SET, MOTOR_SET_LENGTH_P2, &answer), 0);
    EXPECT_EQ(answer, m_sim->state().motorSets[0]);
    EXPECT_EQ(m_sim->counters().telegramsPerIndex[CMD_READ_MOTOR_SET], before + 1);
}

TEST_F(LinkOnDevSim, PacedAnswersWithAGapAreReadAgainOnceTheLineIsQuiet)
{
    // The loop counts from 1, so the gaps fall on reads 20, 40 and so on up to 200: ten in all,
    // each injected for a single answer.
    constexpr int READS = 200;
    constexpr int GAP_EVERY = 20;
    start(QStringLiteral("047.80.3105A"), pacedConfig());
    QByteArray expected;
    // Taken before the first gap; the simulated values are steady, so each later answer must equal
    // it byte for byte.
    ASSERT_EQ(read(CMD_STATUS, STATUS_LENGTH_P2, &expected), 0);
    for (int i = 1; i <= READS; ++i) {
        if (i % GAP_EVERY == 0)
            m_sim->injectFault(EDevSimFault::GapMidway, times(1, 60ms));
        QByteArray answer;
        ASSERT_EQ(read(CMD_STATUS, STATUS_LENGTH_P2, &answer), 0) << "read " << i;
        EXPECT_EQ(answer, expected) << "read " << i;
    }
    EXPECT_TRUE(m_link.getOnlineState());
}

// Single reads may fail under the noise; what may not happen is a read that reports success with
// wrong bytes.
TEST_F(LinkOnDevSim, DamagedBytesNeverGiveAWrongAnswer)
{
    start();
    sDevSimFault noise;
    // The count keeps its default here, as the noise is to last through all the reads.
    noise.rate = 0.02;
    m_sim->injectFault(EDevSimFault::CorruptBytes, noise);
    // Taken from the simulator itself, because the line is already noisy and could not supply a
    // reference.
    const QByteArray expected = m_sim->state().motorSets[0];
    int accepted = 0;
    for (int i = 0; i < 20; ++i) {
        QByteArray answer;
        if (read(39, MOTOR_SET_LENGTH_P2, &answer) == 0) {
            ++accepted;
            EXPECT_EQ(answer, expected);
        }
    }
    // Without this the test would also pass if every read failed and nothing was ever compared.
    EXPECT_GT(accepted, 0);
}

TEST_F(LinkOnDevSim, ThreeThreadsNeverInterleaveTheirTelegrams)
{
    start();
    std::atomic<int> failures = 0;
    // Calls the link directly and not read(), whose wait looks at the one simulator all threads
    // share and could see another thread's telegram. Failures go into an atomic that is judged
    // after the joins.
    auto worker = [this, &failures](quint8 command, int length) {
        for (int i = 0; i < 15; ++i) {
            QByteArray answer;
            int answerLength = length;
            if (m_link.getDevData(command, answer, answerLength) != 0 || answerLength != length)
                ++failures;
        }
    };
    std::vector<std::thread> threads;
    threads.emplace_back(worker, quint8(63), STATUS_LENGTH_P2);
    threads.emplace_back(worker, quint8(55), DEVICE_INFO_LENGTH);
    threads.emplace_back(worker, quint8(39), MOTOR_SET_LENGTH_P2);
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
    // The link repeats a refused telegram, so results alone could hide a collision. No refusal and
    // no NAK over the 45 requests show that the telegrams stayed whole.
    EXPECT_EQ(m_sim->counters().telegramsRefused, 0);
    EXPECT_EQ(m_sim->counters().naksReceived, 0);
}

// Order matters: the device is told at the old rate, the test waits until it has switched, and
// only then does the link follow.
TEST_F(LinkOnDevSim, SwitchesTheBaudRateWithTheDevice)
{
    start();
    QByteArray answer;
    // The length expected of the answer, which repeats the three bytes sent.
    int length = 3;
    ASSERT_EQ(m_link.setDevData(CMD_BAUD_RATE, QByteArray::fromHex("2D0000"), answer, length), 0);
    EXPECT_EQ(answer, QByteArray::fromHex("2D0000"));
    // the drive switches once it has read the ACK: a request sent before is garbage to it
    ASSERT_TRUE(waitUntil([this]() { return m_sim->baudRate() == 115200; }));
    ASSERT_EQ(m_link.setBoudRate(115200), 0);
    int baud = 0;
    ASSERT_EQ(m_link.getBoudRate(baud), 0);
    EXPECT_EQ(baud, 115200);
    EXPECT_EQ(read(63, STATUS_LENGTH_P2), 0);
    // The drive must still be at the new rate after a served read, not back at its former one.
    EXPECT_EQ(m_sim->baudRate(), 115200);
}

TEST_F(LinkOnDevSim, SlowRateMismatchLooksLikeASilentDevice)
{
    start();
    ASSERT_EQ(m_link.setBoudRate(57600), 0);            // the device stays at 19200
    EXPECT_EQ(read(55, DEVICE_INFO_LENGTH), 1);
    EXPECT_FALSE(m_link.getOnlineState());
    // Together these two tell a wrong rate from a cut line: bytes did reach the device, but it
    // made no telegram of them.
    EXPECT_EQ(m_sim->counters().telegramsAccepted, 0);
    EXPECT_GT(m_sim->counters().bytesDropped, 0);
}

TEST_F(LinkOnDevSim, SlowCutLinkFailsAndRecoversWhenRestored)
{
    start();
    // Injected without a setting, the cut lasts until it is cleared below.
    m_sim->injectFault(EDevSimFault::CutLink);
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(read(63, STATUS_LENGTH_P2), 1);
    // the four sends' waits, the last one until the request's limit
    EXPECT_GE(std::chrono::steady_clock::now() - begin, CLinkRecovery::REQUEST_LIMIT - 2ms);
    m_sim->clearFault(EDevSimFault::CutLink);
    EXPECT_EQ(read(63, STATUS_LENGTH_P2), 0);
    EXPECT_TRUE(m_link.getOnlineState());
}

// Flattens the data into one list, the device's values first and then set by set the motor values.
// The order is fixed, so two lists can be compared entry by entry.
QList<CEditValue> deviceValues(const CCustomData &data)
{
    QList<CEditValue> values;
    for (int id = 0; id < NSDataConst::WDU_DATA_COUNT; ++id)
        values << data.getData(CWduData(id));
    for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set) {
        for (int id = 0; id < NSDataConst::MOTOR_DATA_COUNT; ++id)
            values << data.getData(CMotorData(id), set);
    }
    return values;
}

// The polling thread's read-all over a line paced like a real one.
class ReadAllOnPacedLine : public CqvnCommBaseThreadFixture
{
};

TEST_F(ReadAllOnPacedLine, AnswerWithAGapIsReadAgainAndEveryValueArrives)
{
    startThread(stateOf(QStringLiteral("047.80.3105A")), pacedConfig());
    detect();
    thread().setCommMode(NSComm::E_UPDATE_IDLE);       // no status read takes the gap
    sim().injectFault(EDevSimFault::GapMidway, times(1, 60ms));
    ASSERT_EQ(thread().getAllDataFromDev(), 0);
    // The fault is gone once it has struck; were it still set, the read-all would have passed
    // without being tested.
    EXPECT_FALSE(sim().fault(EDevSimFault::GapMidway)) << "the read-all met no gap";
    const QList<CEditValue> withGap = deviceValues(data());

    // A second read-all with no fault gives the reference. The device type is checked as well,
    // since two equally wrong lists would also match.
    ASSERT_EQ(thread().getAllDataFromDev(), 0);
    EXPECT_EQ(deviceValues(data()), withGap);
    EXPECT_EQ(data().getData(E_WDU_DEVICE_TYPE).getText(), QStringLiteral("047.80.3105A"));
}

TEST_F(LinkOnDevSim, LogOfASendAllKeepsThePasswordSecret)
{
    QTemporaryDir dir;
    const QString log = dir.filePath("RS232Log.log");
    start();
    // The log file has to exist before logging is switched on.
    ASSERT_EQ(m_link.createLogFile(log, "wt"), 0);
    ASSERT_EQ(m_link.setDataLog(true), 0);
    // Two leading bytes, the eight password characters and four spaces: 14 bytes. The password
    // therefore starts at index 2, where the answer is cut below.
    const QByteArray block = QByteArray::fromHex("0100") + "geheim12" + "    ";
    ASSERT_EQ(m_link.setDevData(CMD_WRITE_PASSWORD, block), 0);
    QByteArray answer;
    ASSERT_EQ(read(CMD_READ_PASSWORD, 15, &answer), 0);
    EXPECT_EQ(answer.mid(2, 8), "geheim12");
    // The drive must hold the real password: the masking may touch the log only, never the
    // telegram.
    EXPECT_EQ(m_sim->state().password, "geheim12");
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.contains("67 65 68 65 69 6D"));          // "geheim"
    // One mask for each of the eight characters. It also proves that the telegram was logged; an
    // empty log would pass the check above.
    EXPECT_TRUE(text.contains("** ** ** ** ** ** ** **"));
}
} // namespace
