#include "CDevSimFixture.h"

#include "CDevSimDevice.h"

using namespace NDevSimTest;

namespace
{
const QString ARTICLE = QStringLiteral("047.80.3105A");
constexpr int FAST_BAUD = 115200;
constexpr int STATUS_LENGTH = 37;
constexpr int INFO_TELEGRAM = 28;           ///< 21-byte device information, framed
constexpr int RUNNING_SPEED_RPM = 3000;
} // namespace

// A drive at a fast rate, running, is switched off and on: off, it neither hears nor sends
// anything; on, it answers at 19200 Bd only, stopped, and keeps what it stored.
TEST_F(CDevSimFixture, PowerCycleRestartsAt19200AsAfterPowerOn)
{
    sDevSimState running = stateOf(ARTICLE);
    running.baudRate = FAST_BAUD;
    running.statusWord = CDevSimDevice::STATUS_CONVERTER_ON | CDevSimDevice::STATUS_RUNNING;
    running.speedReference = RUNNING_SPEED_RPM;
    running.parameterBlock[0] = char(0x5A);
    ASSERT_NO_FATAL_FAILURE(startSimulator(running, rateHoldingConfig()));
    ASSERT_TRUE(port().setBaudRate(FAST_BAUD));
    ASSERT_EQ(query(62, 57).size(), 57);
    sim().powerOff();
    EXPECT_TRUE(sim().poweredOff());

    const QByteArray telegram = request(nextCounter(), 55);
    ASSERT_TRUE(port().write(telegram));
    ASSERT_TRUE(waitUntil([&] { return sim().counters().bytesCut >= telegram.size(); }));
    EXPECT_TRUE(port().readUntilQuiet(QUIET).isEmpty());
    EXPECT_EQ(sim().counters().telegramsPerIndex[55], 0);

    sim().powerOn();
    EXPECT_FALSE(sim().poweredOff());
    EXPECT_EQ(sim().baudRate(), 19200);
    ASSERT_TRUE(port().write(request(nextCounter(), 55)));
    EXPECT_TRUE(port().readUntilQuiet(QUIET).isEmpty());       // no longer at the fast rate
    ASSERT_TRUE(port().setBaudRate(19200));
    const QByteArray status = query(63, STATUS_LENGTH);
    ASSERT_EQ(status.size(), STATUS_LENGTH);
    EXPECT_EQ(u32At(status, 1), 0u);                             // converter off, stopped
    const sDevSimState after = sim().state();
    EXPECT_EQ(after.speedReference, 0);
    EXPECT_EQ(after.parameterBlock, running.parameterBlock);
    EXPECT_EQ(after.motorSets, running.motorSets);
}

// What the drive was in the middle of when it went off is gone when it comes on: a request
// right after power-on is answered, not taken for the rest of a frame or for the reply to an
// answer sent before. The drive keeps a partial frame and waits for a reply long enough that
// no timer of its own forgets them meanwhile.
struct sPowerCycleCase
{
    const char *name;
    bool answerAwaitsReply;     ///< else half a request came before the switch-off
};

class PowerCycle : public CDevSimFixture, public testing::WithParamInterface<sPowerCycleCase>
{
};

TEST_P(PowerCycle, ForgetsWhatCameBefore)
{
    sDevSimConfig config = fastConfig();
    config.frameDrop = 1000ms;
    ASSERT_NO_FATAL_FAILURE(startSimulator(stateOf(ARTICLE), config));
    if (GetParam().answerAwaitsReply) {
        ASSERT_EQ(send(request(nextCounter(), 62)), ACK);
        EXPECT_EQ(readTelegram().size(), 57 + 7);
        ASSERT_TRUE(sim().awaitsReply());                // the program's reply never came
    } else {
        const QByteArray half = request(nextCounter(), 55).left(3);
        ASSERT_TRUE(port().write(half));
        ASSERT_TRUE(waitUntil([&] { return sim().counters().bytesReceived == half.size(); }));
    }
    sim().powerOff();
    sim().powerOn();

    // its length byte is the ACK's value: a drive that still waits for a reply takes it so
    EXPECT_EQ(send(request(nextCounter(), 55)), ACK);
    EXPECT_EQ(readTelegram().size(), INFO_TELEGRAM);
}

INSTANTIATE_TEST_SUITE_P(States, PowerCycle,
                         testing::Values(sPowerCycleCase{"answerAwaitingReply", true},
                                         sPowerCycleCase{"partialFrame", false}),
                         [](const auto &info) { return std::string(info.param.name); });
