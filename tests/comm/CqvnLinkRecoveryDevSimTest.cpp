#include "NLinkRecoveryFaults.h"

#include "CqvnCustomComm.h"
#include "CRecordingSerialPort.h"

#include "CSimulatedDrive.h"

#include "CMessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <memory>

// The faults of CqvnLinkRecoveryTest once more on a pseudo-terminal, on the real clock, at the
// rate that leaves the least time: however late the machine runs either side, a faulted read
// gives the right answer or fails cleanly, and once the link holds the drive to have left its
// rate, nothing more goes at it. Which drive the link serves is the simulated line's to judge.
using namespace NLinkRecoveryFaults;

namespace
{
constexpr int FAST_RATE = 115200;

struct sTerminalCase
{
    EFault fault;
    sDrive drive;
};

class LinkRecoveryOnAPseudoTerminal : public testing::TestWithParam<sTerminalCase>
{
protected:
    LinkRecoveryOnAPseudoTerminal()
    {
        auto port = std::make_unique<CRecordingSerialPort>();
        m_port = port.get();
        m_link = std::make_unique<CqvnCustomComm>(std::move(port));
    }

    void TearDown() override
    {
        (void)m_link->closeCOMPort();
        m_drive.stop();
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
};

TEST_P(LinkRecoveryOnAPseudoTerminal, SlowRightAnswerOrACleanFailureNeverAWrongOne)
{
    const sTerminalCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(m_drive.start(QStringLiteral("047.80.3105A"), configOf(c.drive)));
    ASSERT_EQ(m_link->openCOMPort(m_drive.portName()), 0);
    ASSERT_TRUE(m_drive.sim().modifyState([](sDevSimState &state) {
        state.baudRate = FAST_RATE;
    }));
    ASSERT_EQ(m_link->setBoudRate(FAST_RATE), 0);
    QByteArray expected;
    ASSERT_TRUE(read(expected));

    injectOnce(m_drive.sim(), c.fault, c.drive);
    QByteArray faulted;
    if (read(faulted)) {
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
