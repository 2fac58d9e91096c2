#include "CGatedPollThread.h"
#include "CqvnCommBaseThreadFixture.h"
#include "CqvnManageComm.h"
#include "CWatchedSerialPort.h"

#include <functional>
#include <memory>
#include <string>

using namespace NCommTest;

// The supervision's lost round, however it ends, and an open of a port from the Setup: the
// link ends online at the option file's rate, the drive detected again. Each case is played in
// both orders of the polling loop's status read and the round's step that meet after the
// event: the gate holds the round's next turn until the loop has read (the loop first), or the
// test holds the link through the event until the round has asked for its turn (the round
// first). Real time on the simulated drive's pseudo-terminal: only the order and the end are
// judged, never a wait.
namespace
{
constexpr std::chrono::milliseconds QUICK_SUPERVISION = 100ms;
/// No round of the period comes while a case runs: only wakes start one.
constexpr std::chrono::milliseconds LONG_PERIOD = std::chrono::hours(1);
/// Bounds for a loaded machine; a drive that answers only at the rate of the loss is asked
/// there in every third silent round.
constexpr std::chrono::milliseconds LOSS_SEEN = 15s;
constexpr std::chrono::milliseconds BACK_AT_THE_RATE = 60s;
const char *const PROTOCOL_2 = "047.80.3105A";
const char *const PROTOCOL_1 = "047.80.5023";

enum class EOrder
{
    LoopFirst,
    RoundFirst,
};

class CqvnManageCommRound : public CqvnCommBaseThreadFixture
{
public:
    // for the cases' steps
    CDevSim &drive() { return sim(); }
    CSimulatedDrive &otherDrive() { return m_other; }
    CWatchedSerialPort::sWatch &watch() { return m_watch; }
    CqvnManageComm &manager() { return *m_manager; }
    QString port() const { return m_drive.portName(); }
    CGatedPollThread &gate() { return *m_gate; }
    bool online() const { return isOnline(); }
    bool waitFor(const std::function<bool()> &condition) { return waitUntil(condition, LOSS_SEEN); }
    /// Waits until the link has gone offline and the round has asked for its turn.
    void awaitLoss()
    {
        ASSERT_TRUE(waitUntil([this]() { return !isOnline(); }, LOSS_SEEN));
        ASSERT_TRUE(m_gate->waitUntilHeld()) << "the loss starts a round";
    }

protected:
    void TearDown() override
    {
        m_manager.reset();
        m_other.stop();
        CqvnCommBaseThreadFixture::TearDown();
    }

    /// The manager on the drive through the watched system port, with the gated polling
    /// thread; a fatal failure unless it polls at the option file's rate.
    void startManager(const char *article, int maximumBaud, const sDevSimConfig &config,
                      std::chrono::milliseconds supervision = QUICK_SUPERVISION)
    {
        ASSERT_NO_FATAL_FAILURE(startDevice(stateOf(QString::fromLatin1(article)), config));
        CqvnOption options;
        ASSERT_EQ(options.setOptComPort(m_drive.portName()), 0);
        ASSERT_EQ(options.setIniI32(NOptionIni::SEC_COMM, NOptionIni::KEY_CBR, maximumBaud), 0);
        m_manager = std::make_unique<CqvnManageComm>(
            m_data.get(),
            std::make_unique<CqvnCustomComm>(std::make_unique<CWatchedSerialPort>(m_watch)),
            supervision, [this](CqvnAdvComm *link, CCustomData *data) {
                auto thread = std::make_unique<CGatedPollThread>(link, data);
                m_gate = thread.get();
                return thread;
            });
        ASSERT_NE(m_gate, nullptr);
        const int baud = protocolRate(article, maximumBaud);
        ASSERT_TRUE(waitUntil([this, baud]() { return polledAt(sim(), baud); }, LOSS_SEEN));
    }

    static int protocolRate(const char *article, int maximumBaud)
    {
        return QByteArray(article) == PROTOCOL_1 ? CqvnManageComm::FALLBACK_BAUD : maximumBaud;
    }

    /// The drive at the rate, the link online and two status reads at that rate since its
    /// last detection (its device number read) since the drive's records were cleared.
    bool polledAt(const CDevSim &connected, int baud)
    {
        if (connected.baudRate() != baud || !isOnline())
            return false;
        int reads = -1;
        for (const sDevSimRequest &request : connected.requestLog()) {
            if (request.index == CMD_DEVICE_NUMBER)
                reads = 0;
            else if (reads >= 0 && request.index == CMD_STATUS && request.baudRate == baud)
                ++reads;
        }
        return reads >= 2;
    }

    void play(EOrder order, const std::function<void()> &event)
    {
        if (order == EOrder::LoopFirst) {
            event();
            EXPECT_TRUE(m_gate->waitUntilHeld()) << "the round asked for its turn";
            m_gate->openAfterARead();
            return;
        }
        const CqvnCommBaseThread::CExclusiveMode turn(polling(), 60s);
        ASSERT_TRUE(turn.taken());
        event();
        m_gate->open();
        EXPECT_TRUE(waitUntil([this]() { return polling().exclusiveWaiting() > 0; }, 10s))
            << "the round asked for its turn";
    }

    CqvnCommBaseThread &polling() { return **m_manager->getCommPtr(); }

    CWatchedSerialPort::sWatch m_watch;     // outlives the manager and its port
    CSimulatedDrive m_other;                // on another port, after startOther
    std::unique_ptr<CqvnManageComm> m_manager;
    CGatedPollThread *m_gate = nullptr;     // the manager's polling thread
};

struct sRoundCase
{
    const char *name;
    int baud;                               // the option file's
    const char *article = PROTOCOL_2;
    bool keepsItsRate = false;              // a drive without the fall-back to 19200 Bd
    bool toTheOtherDrive = false;
    /// Until the round waits at the gate, or up to the event on a healthy line.
    std::function<void(CqvnManageCommRound &)> loss;
    std::function<void(CqvnManageCommRound &)> event;
};

class LostRoundOrOpen : public CqvnManageCommRound,
                        public testing::WithParamInterface<std::tuple<sRoundCase, EOrder>>
{
};

TEST_P(LostRoundOrOpen, EndsOnlineAtTheOptionFilesRateDetectedSlow)
{
    const auto &[c, order] = GetParam();
    sDevSimConfig config = fastConfig();
    // a drive that never falls back by itself is what the ask at the rate of the loss is for;
    // every other case of the table keeps the drive's fall-back
    if (c.keepsItsRate)
        config.revertAfter = std::chrono::hours(1);
    ASSERT_NO_FATAL_FAILURE(startManager(c.article, c.baud, config));
    ASSERT_NO_FATAL_FAILURE(c.loss(*this));
    CDevSim &connected = c.toTheOtherDrive ? m_other.sim() : sim();
    sim().clearRecords();

    ASSERT_NO_FATAL_FAILURE(play(order, [this, &c]() { c.event(*this); }));

    const int baud = protocolRate(c.article, c.baud);
    EXPECT_TRUE(waitUntil([this, &connected, baud]() { return polledAt(connected, baud); },
                          BACK_AT_THE_RATE))
        << "the drive at " << connected.baudRate() << " Bd, online " << isOnline()
        << ", detected " << (requestCount(connected, CMD_DEVICE_NUMBER) > 0);
    EXPECT_EQ(m_manager->getCBR(), c.baud);
}

void clearFaults(CqvnManageCommRound &f)
{
    f.drive().clearFaults();
}

void openTheSamePort(CqvnManageCommRound &f)
{
    EXPECT_EQ(f.manager().openCOMPort(f.port()), 0);
}

void healthyLine(CqvnManageCommRound &f)
{
    f.gate().hold();
}

// The USB adapter pulled: every call of the port fails, the round cannot take it to 19200 Bd,
// and the drive falls back meanwhile. The port there again, Setup > COM port > OK.
void portGone(CqvnManageCommRound &f)
{
    f.watch().pulled = true;
    ASSERT_TRUE(f.waitFor([&f]() { return !f.online() && f.drive().baudRate() == 19200; }));
    const int asks = f.gate().asks();
    ASSERT_TRUE(f.waitFor([&f, asks]() { return f.gate().asks() > asks; }))
        << "a step of the round met the port gone";
    f.gate().hold();
    ASSERT_TRUE(f.gate().waitUntilHeld());
}

void portBack(CqvnManageCommRound &f)
{
    f.watch().pulled = false;
    openTheSamePort(f);
}

// Another drive, at 19200 Bd as after power-on, chosen in the Setup.
void otherPortChosen(CqvnManageCommRound &f)
{
    ASSERT_NO_FATAL_FAILURE(f.otherDrive().start(stateOf(QString::fromLatin1(PROTOCOL_2))));
    f.gate().hold();
}

void openTheOtherPort(CqvnManageCommRound &f)
{
    EXPECT_EQ(f.manager().openCOMPort(f.otherDrive().portName()), 0);
}

// The line cut until the loss is seen; the round has not stepped yet.
void cutUntilTheLossIsSeen(CqvnManageCommRound &f)
{
    f.gate().hold();
    f.drive().injectFault(EDevSimFault::CutLink);
    ASSERT_NO_FATAL_FAILURE(f.awaitLoss());
}

// The drive refuses the status reads until the loss is seen: it still takes telegrams, so it
// keeps its rate, and the loop's next read after the refusals gets through at it.
void statusRefusedUntilTheLossIsSeen(CqvnManageCommRound &f)
{
    f.gate().hold();
    sDevSimFault refusals;
    refusals.index = CMD_STATUS;
    f.drive().injectFault(EDevSimFault::Nak, refusals);
    ASSERT_NO_FATAL_FAILURE(f.awaitLoss());
}

// The line cut long enough that the round probes at 19200 Bd; the drive has fallen back.
void cutWhileTheRoundProbes(CqvnManageCommRound &f)
{
    f.drive().injectFault(EDevSimFault::CutLink);
    ASSERT_TRUE(f.waitFor([&f]() {
        return f.manager().getCBR() == 19200 && f.drive().baudRate() == 19200;
    }));
    f.gate().hold();
    ASSERT_TRUE(f.gate().waitUntilHeld());
}

void switchedOffUntilTheLossIsSeen(CqvnManageCommRound &f)
{
    f.gate().hold();
    f.drive().powerOff();
    ASSERT_NO_FATAL_FAILURE(f.awaitLoss());
}

void switchedOn(CqvnManageCommRound &f)
{
    f.drive().powerOn();        // at 19200 Bd
}

std::string caseName(const testing::TestParamInfo<std::tuple<sRoundCase, EOrder>> &info)
{
    const auto &[c, order] = info.param;
    return std::string(c.name) + "_" + std::to_string(c.baud)
           + (order == EOrder::LoopFirst ? "_loopFirst" : "_roundFirst");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LostRoundOrOpen,
    testing::Combine(
        testing::Values(
            sRoundCase{.name = "portGoneReopened", .baud = 57600, .loss = portGone,
                       .event = portBack},
            sRoundCase{.name = "portGoneReopened", .baud = 115200, .loss = portGone,
                       .event = portBack},
            sRoundCase{.name = "otherPortChosen", .baud = 115200, .toTheOtherDrive = true,
                       .loss = otherPortChosen, .event = openTheOtherPort},
            sRoundCase{.name = "cutRestoredBeforeTheFirstStep", .baud = 57600,
                       .loss = cutUntilTheLossIsSeen, .event = clearFaults},
            sRoundCase{.name = "statusAnsweredBeforeTheFirstStep", .baud = 115200,
                       .loss = statusRefusedUntilTheLossIsSeen, .event = clearFaults},
            sRoundCase{.name = "driveBackAt19200ByItself", .baud = 115200,
                       .loss = cutWhileTheRoundProbes, .event = clearFaults},
            sRoundCase{.name = "powerCycle", .baud = 57600,
                       .loss = switchedOffUntilTheLossIsSeen, .event = switchedOn},
            sRoundCase{.name = "answersOnlyAtTheRateOfTheLoss", .baud = 115200,
                       .keepsItsRate = true, .loss = cutUntilTheLossIsSeen,
                       .event = clearFaults},
            sRoundCase{.name = "setupOkOnAHealthyLine", .baud = 57600, .loss = healthyLine,
                       .event = openTheSamePort},
            sRoundCase{.name = "setupOkOnAHealthyLine", .baud = 115200, .loss = healthyLine,
                       .event = openTheSamePort},
            sRoundCase{.name = "setupOkOnAHealthyProtocol1Line", .baud = 57600,
                       .article = PROTOCOL_1, .loss = healthyLine, .event = openTheSamePort}),
        testing::Values(EOrder::LoopFirst, EOrder::RoundFirst)),
    caseName);

// At 19200 Bd (so no ask at the rate of the loss comes between the probes), the line cut and
// the round's probes silent; in the round after, the line back between its first and its
// second probe. The second probe's answer is followed by the detection in the same round, not
// by the first probe of another.
TEST_F(CqvnManageCommRound, DriveBackBetweenTheTwoProbesIsDetectedInThatRoundSlow)
{
    ASSERT_NO_FATAL_FAILURE(startManager(PROTOCOL_2, 19200, fastConfig(), LONG_PERIOD));
    const int asks = gate().asks();
    sim().injectFault(EDevSimFault::CutLink);
    ASSERT_TRUE(waitUntil([this]() { return !isOnline(); }, LOSS_SEEN));
    // the loss's round: its first step and both probes, then its period
    ASSERT_TRUE(waitUntil([this, asks]() {
        return gate().asks() >= asks + 3 && !polling().exclusiveTaken();
    }, LOSS_SEEN));

    gate().hold(1);                         // the next round's first probe goes
    m_manager->wake();
    ASSERT_TRUE(gate().waitUntilHeld()) << "the second probe";
    {
        const CqvnCommBaseThread::CExclusiveMode turn(polling(), 60s);     // no read before it
        ASSERT_TRUE(turn.taken());
        sim().clearFaults();
        sim().clearRecords();
        gate().open();
        ASSERT_TRUE(waitUntil([this]() { return polling().exclusiveWaiting() > 0; }));
    }

    ASSERT_TRUE(waitUntil([this]() { return requestCount(sim(), CMD_BAUD_RATE) > 0; }))
        << "the rate agreed";
    const QList<int> requests = requestsBesidesPolls(sim());
    EXPECT_EQ(requests.mid(0, 4),
              (QList<int>{CMD_DEVICE_INFO, CMD_DEVICE_INFO, CMD_DEVICE_NUMBER, CMD_BAUD_RATE}))
        << "the probe, the detection (device information and number), the rate";
}
} // namespace
