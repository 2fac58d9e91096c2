#include "NLinkRecoveryFaults.h"

#include "CqvnCustomComm.h"
#include "CRecordingSerialPort.h"

#include "CSimulatedDrive.h"
#include "CSimulatedLineDrive.h"

#include "CMessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

// The faults of CqvnLinkRecoveryTest once more on a pseudo-terminal, on the real clock, at the
// rate that leaves the least time: a faulted read gives the right answer or fails cleanly, as
// it does on the simulated line, and once the link holds the drive to have left its rate,
// nothing more goes at it. The cases leave the link a few hundred ms either side of what
// decides them, so only a play the machine held up may end otherwise: such a play is played
// again.
using namespace NLinkRecoveryFaults;

namespace
{
using namespace std::chrono_literals;

constexpr int FAST_RATE = 115200;
constexpr int PLAYS = 3;
/// Longer than this late, a short sleep tells of a machine holding the test's threads up.
constexpr std::chrono::milliseconds HELD_UP{60};

// While it lives: the longest a sleep of a few ms of its own thread came back late.
class CHoldUpWatch
{
public:
    CHoldUpWatch() : m_thread([this]() { _watch(); }) {}
    ~CHoldUpWatch()
    {
        m_stop = true;
        m_thread.join();
    }
    CHoldUpWatch(const CHoldUpWatch &) = delete;
    CHoldUpWatch &operator=(const CHoldUpWatch &) = delete;

    std::chrono::milliseconds longest() const { return std::chrono::milliseconds(m_longest); }

private:
    void _watch()
    {
        constexpr std::chrono::milliseconds STEP{5};
        // measures how late the machine wakes a thread; it proves nothing by waiting
        while (!m_stop) {
            const auto before = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(STEP);
            const auto late = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - before - STEP);
            m_longest = std::max<long long>(m_longest, late.count());
        }
    }

    std::atomic<bool> m_stop{false};
    std::atomic<long long> m_longest{0};
    std::thread m_thread;
};

struct sTerminalCase
{
    EFault fault;
    sDrive drive;
};

// Whether the faulted read of the case is served on the simulated line, where the times
// alone decide it.
bool servedOnTheSimulatedLine(const sTerminalCase &c)
{
    CMessageBoxRecorder boxes;
    CSimulatedLineDrive line;
    line.start(QStringLiteral("047.80.3105A"), configOf(c.drive));
    EXPECT_TRUE(line.modifyState([](sDevSimState &state) { state.baudRate = FAST_RATE; }));
    EXPECT_EQ(line.link().setBoudRate(FAST_RATE), 0);
    QByteArray expected;
    int length = DEVICE_NUMBER_LENGTH;
    EXPECT_EQ(line.link().getDevData(DEVICE_NUMBER, expected, length), 0);
    injectOnce(line.drive(), c.fault, c.drive);
    QByteArray faulted;
    length = DEVICE_NUMBER_LENGTH;
    return line.link().getDevData(DEVICE_NUMBER, faulted, length) == 0 && faulted == expected;
}

class LinkRecoveryOnAPseudoTerminal : public testing::TestWithParam<sTerminalCase>
{
protected:
    void TearDown() override { _stop(); }

    /// A drive of its own and a link opened on it, at the fast rate.
    void startPlay(const sTerminalCase &c)
    {
        _stop();
        auto port = std::make_unique<CRecordingSerialPort>();
        m_port = port.get();
        m_link = std::make_unique<CqvnCustomComm>(std::move(port));
        ASSERT_NO_FATAL_FAILURE(m_drive.start(QStringLiteral("047.80.3105A"), configOf(c.drive)));
        ASSERT_EQ(m_link->openCOMPort(m_drive.portName()), 0);
        ASSERT_TRUE(m_drive.sim().modifyState([](sDevSimState &state) {
            state.baudRate = FAST_RATE;
        }));
        ASSERT_EQ(m_link->setBoudRate(FAST_RATE), 0);
    }

    /// Once the drive has read the link's reply to the answer.
    bool read(QByteArray &answer)
    {
        int length = DEVICE_NUMBER_LENGTH;
        const bool ok = m_link->getDevData(DEVICE_NUMBER, answer, length) == 0;
        EXPECT_TRUE(NDevSimTest::waitUntil([this]() { return !m_drive.sim().awaitsReply(); }));
        return ok;
    }

    /// The link holds the drive to have left the rate: a request sends nothing.
    void expectNothingSentAtTheLeftRate()
    {
        m_port->clearWritten();
        QByteArray refused;
        int length = DEVICE_NUMBER_LENGTH;
        EXPECT_NE(m_link->getDevData(DEVICE_NUMBER, refused, length), 0);
        EXPECT_TRUE(m_port->written().isEmpty()) << "a request went at the rate the drive left";
    }

    /// After the drive has fallen back, and the link holds it to have, at 19200 Bd.
    void followTheDriveToTheFallBackRate()
    {
        ASSERT_TRUE(NDevSimTest::waitUntil([this]() {
            return m_drive.sim().baudRate() == CqvnBaseComm::DEFAULT_BAUD;
        }));
        ASSERT_TRUE(NDevSimTest::waitUntil([this]() { return m_link->driveRateFellBack(); }));
        expectNothingSentAtTheLeftRate();
        ASSERT_EQ(m_link->setBoudRate(CqvnBaseComm::DEFAULT_BAUD), 0);
    }

    CMessageBoxRecorder m_boxes;
    CRecordingSerialPort *m_port = nullptr;     // owned by the link
    std::unique_ptr<CqvnCustomComm> m_link;
    CSimulatedDrive m_drive;

private:
    void _stop()
    {
        if (m_link)
            (void)m_link->closeCOMPort();
        m_link.reset();
        m_drive.stop();
    }
};

TEST_P(LinkRecoveryOnAPseudoTerminal, SlowSameVerdictAsOnTheSimulatedLineNeverAWrongAnswer)
{
    const sTerminalCase &c = GetParam();
    const bool servedThere = servedOnTheSimulatedLine(c);
    bool judged = false;
    for (int play = 1; play <= PLAYS && !judged; ++play) {
        SCOPED_TRACE(testing::Message() << "play " << play);
        ASSERT_NO_FATAL_FAILURE(startPlay(c));
        QByteArray expected;
        ASSERT_TRUE(read(expected));

        injectOnce(m_drive.sim(), c.fault, c.drive);
        QByteArray faulted;
        bool served = false;
        std::chrono::milliseconds heldUp{0};
        {
            const CHoldUpWatch watch;
            served = read(faulted);
            heldUp = watch.longest();
        }
        if (served) {
            EXPECT_EQ(faulted, expected) << "a wrong answer";
        } else {
            EXPECT_FALSE(m_link->getOnlineState());
        }
        if (m_link->driveRateFellBack()) {
            ASSERT_NO_FATAL_FAILURE(followTheDriveToTheFallBackRate());
        }

        // The drive answers the next read; at 19200 Bd once it has fallen back meanwhile.
        QByteArray next;
        bool answered = read(next);
        if (!answered) {
            ASSERT_NO_FATAL_FAILURE(followTheDriveToTheFallBackRate());
            answered = read(next);
        }
        ASSERT_TRUE(answered);
        EXPECT_EQ(next, expected);

        judged = heldUp <= HELD_UP;
        if (judged) {
            EXPECT_EQ(served, servedThere)
                << (servedThere ? "served on the simulated line, failed here"
                                : "failed on the simulated line, served here");
        }
    }
    if (!judged)
        GTEST_SKIP() << "the machine held every play up by more than " << HELD_UP.count() << " ms";
}

const sTerminalCase TERMINAL_CASES[] = {
    {EFault::RequestLost, {50, 0}},
    {EFault::ReplyLost, {50, 0}},
    {EFault::ReplyLost, {900, 0}},          // served by no send before the fall-back
    {EFault::AckIntoLengthByte, {50, 0}},
    {EFault::AckIntoOtherByte, {50, 0}},
    {EFault::AckIntoNak, {300, 300}},
    {EFault::NakDamaged, {50, 0}},
    {EFault::ResendLate, {50, 0}},
};

std::string terminalCaseName(const testing::TestParamInfo<sTerminalCase> &info)
{
    static const char *const FAULTS[] = {"requestLost", "replyLost", "ackIntoLengthByte",
                                         "ackIntoOtherByte", "ackIntoNak", "nakDamaged",
                                         "resendLate"};
    return FAULTS[int(info.param.fault)] + std::string("_") + nameOf(info.param.drive);
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Faults, LinkRecoveryOnAPseudoTerminal, testing::ValuesIn(TERMINAL_CASES),
                         terminalCaseName);
