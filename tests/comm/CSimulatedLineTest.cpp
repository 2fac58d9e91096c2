/*
 * Tests the simulated serial line by comparing elapsed line time with times worked out from byte
 * counts and baud rates. The fixture puts a simulated drive at a chosen rate on a manual clock,
 * and start() notes the time from which elapsed() counts. A test then writes a numbered request
 * and reads the reply, or lets time pass, and checks both the bytes and the moment. Nothing waits
 * for real time, so limits can be checked to the nanosecond or microsecond.
 */
#include "CSimulatedLine.h"

#include "NDevSimTest.h"

#include "E2180Command.h"
#include "NTelegram.h"

#include "NClock.h"

#include <gtest/gtest.h>

#include <chrono>

// The simulated line is the wire the exact recovery cases stand on: a byte takes its ten bit
// times, the drive reads only its own rate, and a wait ends exactly when the line says.
namespace
{
using namespace std::chrono_literals;
using std::chrono::nanoseconds;

// Payload plus seven bytes of framing.
constexpr int MOTOR_SET_TELEGRAM = 86 + 7;
constexpr int STATUS_TELEGRAM = 37 + 7;

/// Bytes of ten bits at the rate, to the nanosecond below.
nanoseconds bytesAt(int bytes, int baud)
{
    // The LL constant keeps the product in 64 bits. Seven bytes at 19200 baud come to 3,645,833
    // ns, the fraction being cut off, which is why comparisons allow a nanosecond or two.
    return nanoseconds(10'000'000'000LL * bytes / baud);
}

class CSimulatedLineTest : public testing::Test
{
protected:
    // Can be called again within a test: line and start time are replaced, while the clock and the
    // telegram counter carry on.
    void start(int baud = 19200, const sDevSimConfig &config = NDevSimTest::fastConfig())
    {
        sDevSimState state = NDevSimTest::stateOf(QStringLiteral("047.80.3105A"));
        state.baudRate = baud;
        m_line = std::make_unique<CSimulatedLine>(m_clock, config, state);
        ASSERT_TRUE(m_line->open(QStringLiteral("/dev/simulated-line"), baud));
        m_start = m_line->now();
    }

    /// Since the start, on the line.
    nanoseconds elapsed() const { return m_line->now() - m_start; }

    QByteArray request(quint8 command) { return NTelegram::build(++m_counter, command, {}); }

    CManualClock m_clock;
    std::unique_ptr<CSimulatedLine> m_line;
    CSimulatedLine::Time m_start;
    quint8 m_counter = 0;
};

TEST_F(CSimulatedLineTest, TheReplyComesOnceRequestAndReplyHavePassedTheWire)
{
    for (const int baud : {19200, 115200}) {
        SCOPED_TRACE(baud);
        start(baud);
        ASSERT_TRUE(m_line->write(request(CMD_STATUS)));
        EXPECT_EQ(elapsed(), 0ns) << "a write returns at once";
        EXPECT_EQ(m_line->read(1, 1000ms, 50ms), QByteArray(1, char(NTelegram::ACK)));
        // 7 bytes of the request, then the ACK, which is the first of the drive's burst
        EXPECT_NEAR(double(elapsed().count()), double(bytesAt(8, baud).count()), 1.0);
        const QByteArray answer = m_line->read(STATUS_TELEGRAM, 1000ms, 50ms);
        EXPECT_EQ(answer.size(), STATUS_TELEGRAM);
        EXPECT_NEAR(double(elapsed().count()), double(bytesAt(8 + STATUS_TELEGRAM, baud).count()),
                    2.0);
        EXPECT_EQ(m_clock.tickCount(), std::chrono::floor<std::chrono::milliseconds>(
                                           m_line->now().time_since_epoch()))
            << "the clock follows the line, never ahead of it";
        ASSERT_TRUE(m_line->write(QByteArray(1, char(NTelegram::ACK))));
    }
}

TEST_F(CSimulatedLineTest, BytesAtAnotherRateAreGarbageAndTheReadWaitsItsWholeDeadline)
{
    start(19200);
    ASSERT_TRUE(m_line->setBaudRate(38400));
    ASSERT_TRUE(m_line->write(request(CMD_STATUS)));
    EXPECT_TRUE(m_line->read(1, 300ms, 50ms).isEmpty());
    // The 50 ms gap limit does not end a read that has received nothing yet; the full deadline
    // applies.
    EXPECT_EQ(elapsed(), 300ms);
    EXPECT_EQ(m_line->drive().counters().bytesDropped, 7);
    EXPECT_EQ(m_line->drive().counters().telegramsPerIndex[CMD_STATUS], 0);
}

TEST_F(CSimulatedLineTest, TheDriveFallsBackTheSilenceAfterTheLastTelegramItTook)
{
    start(57600);
    ASSERT_TRUE(m_line->write(request(CMD_STATUS)));
    ASSERT_EQ(m_line->read(1 + STATUS_TELEGRAM, 1000ms, 50ms).size(), 1 + STATUS_TELEGRAM);
    ASSERT_TRUE(m_line->write(QByteArray(1, char(NTelegram::ACK))));
    // The silence is counted from the last byte of the request, not from the reply or from the ACK
    // written after it. One microsecond before 2000 ms the drive still has 57600; the next
    // microsecond brings it to 19200.
    const CSimulatedLine::Time taken = m_start + bytesAt(7, 57600);
    m_line->pass(taken + 2000ms - 1us - m_line->now());
    EXPECT_EQ(m_line->drive().baudRate(), 57600);
    m_line->pass(1us);
    EXPECT_EQ(m_line->drive().baudRate(), 19200);
}

TEST_F(CSimulatedLineTest, APurgeDropsWhatArrivedButNotWhatIsStillOnTheWire)
{
    start(19200);
    ASSERT_TRUE(m_line->write(request(CMD_READ_MOTOR_SET)));
    ASSERT_EQ(m_line->read(1, 1000ms, 50ms), QByteArray(1, char(NTelegram::ACK)));
    // A byte takes about 0.52 ms at 19200, so 20 ms hold 38 whole bytes. The purge drops those,
    // and the 39th, still under way, arrives with the other 54.
    m_line->pass(20ms);                     // 38 of the answer's byte times
    ASSERT_TRUE(m_line->purgeInput());
    EXPECT_EQ(m_line->read(MOTOR_SET_TELEGRAM, 1000ms, 50ms).size(), MOTOR_SET_TELEGRAM - 38);
}

TEST_F(CSimulatedLineTest, AGapInTheDrivesBurstEndsAReadAtTheGap)
{
    start(19200);
    sDevSimFault gap;
    gap.count = 1;
    // Longer than the 50 ms gap the reads allow, so the first read has to end inside the pause.
    gap.duration = 60ms;
    m_line->drive().injectFault(EDevSimFault::GapMidway, gap);
    ASSERT_TRUE(m_line->write(request(CMD_READ_MOTOR_SET)));
    ASSERT_EQ(m_line->read(1, 1000ms, 50ms), QByteArray(1, char(NTelegram::ACK)));
    const QByteArray half = m_line->read(MOTOR_SET_TELEGRAM, 1000ms, 50ms);
    EXPECT_EQ(half.size(), MOTOR_SET_TELEGRAM / 2);
    // The request's 7 bytes, the ACK and 46 of the 93 answer bytes make 54 bytes, or 28.125 ms.
    // The read gives up 50 ms later, at 78.125 ms, and the second read collects the remaining 47
    // bytes.
    const nanoseconds lastByte = bytesAt(8 + MOTOR_SET_TELEGRAM / 2, 19200);
    EXPECT_NEAR(double(elapsed().count()), double((lastByte + 50ms).count()), 1.0);
    EXPECT_EQ(m_line->read(MOTOR_SET_TELEGRAM, 1000ms, 50ms).size(),
              MOTOR_SET_TELEGRAM - MOTOR_SET_TELEGRAM / 2);
}

TEST_F(CSimulatedLineTest, ASetRateWaitsForWhatWasWrittenAtTheOldOne)
{
    start(19200);
    ASSERT_TRUE(m_line->write(request(CMD_STATUS)));
    // Changing the rate at once would garble the request on the wire. The call takes the time of
    // its seven bytes instead, and the drive counts the telegram as received.
    ASSERT_TRUE(m_line->setBaudRate(115200));
    EXPECT_NEAR(double(elapsed().count()), double(bytesAt(7, 19200).count()), 1.0);
    EXPECT_EQ(m_line->drive().counters().telegramsPerIndex[CMD_STATUS], 1);
}

TEST_F(CSimulatedLineTest, AClockTheProgramMovesOnTakesTheLineWithIt)
{
    start(57600);
    m_clock.sleepFor(2500ms);               // the program pauses
    // The first call on the line after the pause; by then the 2500 ms exceed the drive's 2000 ms
    // of silence.
    EXPECT_TRUE(m_line->purgeInput());
    EXPECT_EQ(elapsed(), 2500ms);
    EXPECT_EQ(m_line->drive().baudRate(), 19200) << "the drive's silence passed meanwhile";
}
} // namespace
