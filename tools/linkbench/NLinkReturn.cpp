#include "NLinkReturn.h"

#include "NBenchDrive.h"
#include "NBenchInstallation.h"

#include "CqvnCommBaseThread.h"
#include "CqvnManageComm.h"

#include "CCustomData.h"
#include "CqvnDeviceOperations.h"
#include "E2180Command.h"

#include "CDevSim.h"
#include "NDevSimTypes.h"

#include "CMessageBoxRecorder.h"
#include "NEventWait.h"
#include "NExecutable.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

namespace
{
using Clock = std::chrono::steady_clock;
using NBenchWire::CVerdicts;

constexpr int FAST_BAUD = 115200;
constexpr int MIDDLE_BAUD = 57600;
constexpr int FALLBACK_BAUD = NDevSimTypes::DEFAULT_BAUD_RATE;
constexpr std::chrono::milliseconds CUT_FOR{6000};
constexpr std::chrono::milliseconds LONG_CUT_FOR{60000};
constexpr std::chrono::milliseconds POWERED_OFF_FOR{3000};
constexpr std::chrono::milliseconds PORT_GONE_FOR{5000};
/// Switched off and on while the loop polls: within one reply wait, and near its end.
constexpr std::chrono::milliseconds SHORT_POWER_OFF{200};
constexpr std::chrono::milliseconds LONGER_POWER_OFF{900};
constexpr std::chrono::milliseconds ANSWERED_FIRST{1000};  ///< calls to a drive that answers
constexpr std::chrono::milliseconds PAGE_CALL_PAUSE{50};   ///< between a page's calls
constexpr std::chrono::milliseconds CUT_BEFORE_CLOSE{2500};
constexpr std::chrono::milliseconds START_LIMIT{20000};
constexpr std::chrono::milliseconds FAILURE_LIMIT{15000};
constexpr std::chrono::milliseconds RETURN_LIMIT{20000};   ///< longer counts as never
constexpr double RETURN_TARGET_S = 4.0;
/// A page's call waits one exchange of the loop or of the round at most before its own.
constexpr double PAGE_CALL_TARGET_S = 3.0;
/// At 19200 Bd the page's own request meeting the cut waits its limit.
constexpr double PAGE_CALL_TARGET_FALLBACK_S = 3.5;
constexpr double CLOSE_TARGET_S = 1.0;
/// The drive at 19200 Bd on the port opened anew: a detection and a rate change.
constexpr double REOPEN_TARGET_S = 1.0;
/// A drive answering that long after its ACK pays it at each exchange of its re-detection.
constexpr std::chrono::milliseconds LATE_ANSWER{300};
constexpr double LATE_POWER_ON_TARGET_S = 4.5;
constexpr int POLLS_SEEN = 2;           ///< status reads at the fast rate: the loop polls
const char *const ARTICLE = "047.80.3105A";

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void sleepProcessingEvents(std::chrono::milliseconds duration)
{
    (void)NEventWait::untilProcessingEvents([]() { return false; }, duration);
}

// A paced drive at 19200 Bd as after power-on, falling back 2 s after the last telegram.
sDevSimConfig pacedDrive()
{
    sDevSimConfig config;
    config.pacing = true;
    config.moveActualValues = false;
    return config;
}

// The program's communication manager on a simulated drive, in a temporary installation
// whose option file names the drive's port and 115200 Bd.
class CManagedDrive
{
public:
    /// The option file's maximum rate, the one the link polls at.
    explicit CManagedDrive(int baud = FAST_BAUD) : m_baud(baud) {}
    ~CManagedDrive()
    {
        m_manager.reset();
        NExecutable::setFilePathOverride(QString());
    }
    CManagedDrive(const CManagedDrive &) = delete;
    CManagedDrive &operator=(const CManagedDrive &) = delete;

    /// Started and polling at its rate; false after the reason was printed.
    bool start(const sDevSimConfig &config)
    {
        sDevSimType type;
        if (!NDevSimTypes::identify(QString::fromLatin1(ARTICLE), -1, &type))
            return false;
        m_sim = NBenchDrive::start(config, type);
        if (!m_sim || !m_directory.isValid()
            || !NBenchInstallation::install(m_directory.path(), m_sim->slavePath(), m_baud))
            return false;
        m_data = std::make_unique<CCustomData>(m_level);
        (void)m_data->initDataBase();
        m_manager = std::make_unique<CqvnManageComm>(m_data.get());
        if (!NEventWait::untilProcessingEvents([this]() { return pollingFast(); }, START_LIMIT)) {
            std::fprintf(stderr, "the manager did not come to poll at %d Bd\n", m_baud);
            return false;
        }
        return true;
    }

    CDevSim &sim() { return *m_sim; }
    /// The port gone, as when its USB adapter is pulled: the drive's side of the
    /// pseudo-terminal closed, so every call of the port fails.
    void pullPort() { m_sim.reset(); }
    /// The port there again, the drive on it at 19200 Bd as after power-on; false after the
    /// reason was printed.
    bool plugPortIn(const sDevSimConfig &config)
    {
        sDevSimType type;
        if (!NDevSimTypes::identify(QString::fromLatin1(ARTICLE), -1, &type))
            return false;
        m_sim = NBenchDrive::start(config, type);
        return m_sim != nullptr;
    }
    /// Setup > COM port > OK on the drive's port; its records cleared once the port is open.
    bool openFromSetup()
    {
        const bool opened = m_manager->openCOMPort(m_sim->slavePath()) == 0;
        m_sim->clearRecords();
        return opened;
    }
    /// The polling thread as the pages see it.
    CqvnDeviceOperations &device() { return **m_manager->getCommPtr(); }
    bool online() { return device().isDevOnline() == CqvnDeviceOperations::DEV_ONLINE; }

    int baud() const { return m_baud; }

    /// The drive at the rate, the link online and the status read at that rate since the
    /// drive's records were last cleared.
    bool pollingFast()
    {
        if (m_sim->baudRate() != m_baud || !online())
            return false;
        int polls = 0;
        for (const sDevSimRequest &request : m_sim->requestLog()) {
            if (request.index == CMD_STATUS && request.baudRate == m_baud)
                ++polls;
        }
        return polls >= POLLS_SEEN;
    }

    /// The seconds from `since`, when the drive's records were cleared, until the link polls
    /// at its rate; negative when it did not within RETURN_LIMIT.
    double secondsUntilPollingFast(Clock::time_point since)
    {
        return NEventWait::untilProcessingEvents([this]() { return pollingFast(); },
                                                 RETURN_LIMIT)
                   ? secondsSince(since)
                   : -1.0;
    }

    /// Ends the manager as the main window does when the program closes, the supervision
    /// first; its seconds.
    double close()
    {
        const auto start = Clock::now();
        m_manager->terminate();
        m_manager->waitFor();
        m_manager.reset();
        return secondsSince(start);
    }

private:
    const int m_baud;
    QTemporaryDir m_directory;
    const CMessageBoxRecorder m_boxes;      // a box never blocks the bench
    std::unique_ptr<CDevSim> m_sim;
    EUserLevel m_level = 0;
    std::unique_ptr<CCustomData> m_data;
    std::unique_ptr<CqvnManageComm> m_manager;
};

// One row: the seconds (negative: not within the limit) against the target.
void printRow(const char *name, double seconds, double target, const char *targetText,
              CVerdicts &verdicts, int baud = FAST_BAUD)
{
    const bool met = seconds >= 0.0 && seconds <= target;
    const double ratio = seconds >= 0.0 ? seconds / target : -1.0;
    const char *verdict = verdicts.check(met, name, baud, ratio, targetText);
    if (seconds < 0.0) {
        std::printf("%-22s %7d %10s %9.1f %7s %8s\n", name, baud, "never", target, "-",
                    verdict);
    } else {
        std::printf("%-22s %7d %10.2f %9.1f %7.2f %8s\n", name, baud, seconds, target, ratio,
                    verdict);
    }
}

// What a page calling the device in a loop from its own thread saw.
struct sPageCalls
{
    std::atomic<bool> stop = false;
    double longestSeconds = 0.0;    // the page thread's until it was joined
    int calls = 0;
    int failed = 0;
};

// The page's loop: device-number reads through the polling thread's device operations, as
// the pages call them, until told to stop.
void callInLoop(CqvnDeviceOperations &device, sPageCalls &page)
{
    while (!page.stop) {
        const auto start = Clock::now();
        if (device.getDeviceNumber() != 0)
            ++page.failed;
        ++page.calls;
        page.longestSeconds = std::max(page.longestSeconds, secondsSince(start));
        std::this_thread::sleep_for(PAGE_CALL_PAUSE);
    }
}

// The line cut for `cutFor` and restored, a page calling the device throughout or not, the
// option file's rate `baud`: the time from the restore until the link polls at that rate, and
// the page's longest call.
bool benchCut(bool pageCalls, int baud, std::chrono::milliseconds cutFor, CVerdicts &verdicts)
{
    CManagedDrive drive(baud);
    if (!drive.start(pacedDrive()))
        return false;
    sPageCalls page;
    std::thread pageThread;
    if (pageCalls) {
        pageThread = std::thread(callInLoop, std::ref(drive.device()), std::ref(page));
        sleepProcessingEvents(ANSWERED_FIRST);
    }
    drive.sim().injectFault(EDevSimFault::CutLink);
    sleepProcessingEvents(cutFor);
    drive.sim().clearRecords();
    drive.sim().clearFault(EDevSimFault::CutLink);
    const double back = drive.secondsUntilPollingFast(Clock::now());
    const QByteArray name = QByteArrayLiteral("cut ")
                            + QByteArray::number(int(cutFor.count() / 1000)) + " s";
    if (!pageCalls) {
        printRow(name.constData(), back, RETURN_TARGET_S, "<= 4 s", verdicts, baud);
        return true;
    }
    page.stop = true;                       // the call under way ends first
    pageThread.join();
    printRow((name + ", page calls").constData(), back, RETURN_TARGET_S, "<= 4 s", verdicts,
             baud);
    const bool fast = baud != FALLBACK_BAUD;
    printRow("  longest page call", page.longestSeconds,
             fast ? PAGE_CALL_TARGET_S : PAGE_CALL_TARGET_FALLBACK_S,
             fast ? "<= 3.0 s" : "<= 3.5 s", verdicts, baud);
    std::printf("%-22s (%d device-number calls of the page, %d of them failed)\n", "",
                page.calls, page.failed);
    return true;
}

// A status read at 115200 Bd whose whole reply is lost, on a drive outside the target that
// keeps a partial frame 900 ms (and answers `answerDelay` after its ACK): the read fails and
// the drive falls back. The time from the failure (the link offline) until it polls at
// 115200 Bd again.
bool benchFailure(const char *name, std::chrono::milliseconds answerDelay, CVerdicts &verdicts)
{
    sDevSimConfig config = pacedDrive();
    config.frameDrop = 900ms;
    config.answerDelay = answerDelay;
    CManagedDrive drive;
    if (!drive.start(config))
        return false;
    sDevSimFault once;
    once.count = 1;
    once.index = CMD_STATUS;
    drive.sim().injectFault(EDevSimFault::LoseReply, once);
    const auto injectedAt = Clock::now();
    if (!NEventWait::untilProcessingEvents([&drive]() { return !drive.online(); }, FAILURE_LIMIT)) {
        const auto servedAt = Clock::now();
        drive.sim().clearRecords();
        printRow(name, drive.secondsUntilPollingFast(servedAt), RETURN_TARGET_S, "<= 4 s",
                 verdicts);
        std::printf("%-22s (the faulted read was served: the link went on polling)\n", "");
        return true;
    }
    const auto failedAt = Clock::now();
    drive.sim().clearRecords();
    const double failedAfter = std::chrono::duration<double>(failedAt - injectedAt).count();
    printRow(name, drive.secondsUntilPollingFast(failedAt), RETURN_TARGET_S, "<= 4 s", verdicts);
    std::printf("%-22s (the link went offline %.2f s after the fault was armed)\n", "",
                failedAfter);
    return true;
}

// The drive, answering `answerDelay` after its ACK, started and polled, then switched off for
// `offFor` and on again.
bool powerCycled(CManagedDrive &drive, std::chrono::milliseconds answerDelay,
                 std::chrono::milliseconds offFor)
{
    sDevSimConfig config = pacedDrive();
    config.answerDelay = answerDelay;
    if (!drive.start(config))
        return false;
    drive.sim().powerOff();
    sleepProcessingEvents(offFor);
    drive.sim().clearRecords();
    drive.sim().powerOn();
    return true;
}

// The drive (answering `answerDelay` after its ACK) switched off for POWERED_OFF_FOR and on
// again, back at 19200 Bd as after power-on: the time from the power-on until the link polls
// at 115200 Bd.
bool benchPowerCycle(const char *name, std::chrono::milliseconds answerDelay, double target,
                     const char *targetText, CVerdicts &verdicts)
{
    CManagedDrive drive;
    if (!powerCycled(drive, answerDelay, POWERED_OFF_FOR))
        return false;
    printRow(name, drive.secondsUntilPollingFast(Clock::now()), target, targetText, verdicts);
    return true;
}

// Opens the drive's port as Setup > COM port > OK opens it and prints the row: the time from
// the open until the drive is polled at `baud`.
bool openFromSetupAndTime(CManagedDrive &drive, const char *name, double target,
                          const char *targetText, CVerdicts &verdicts, int baud)
{
    const auto openedAt = Clock::now();
    if (!drive.openFromSetup()) {
        std::fprintf(stderr, "the port could not be opened from the Setup\n");
        return false;
    }
    printRow(name, drive.secondsUntilPollingFast(openedAt), target, targetText, verdicts, baud);
    return true;
}

// The port gone under the program polling at `baud` (the drive's side of the pseudo-terminal
// closed, as when a USB adapter is pulled) for PORT_GONE_FOR, long past the drive's fall-back
// to 19200 Bd; then a port there again with the drive on it, opened as Setup > COM port > OK
// opens it (at 19200 Bd): the time from the open until the drive is polled at `baud`.
bool benchPortGoneReopened(int baud, CVerdicts &verdicts)
{
    CManagedDrive drive(baud);
    if (!drive.start(pacedDrive()))
        return false;
    drive.pullPort();
    sleepProcessingEvents(PORT_GONE_FOR);
    return drive.plugPortIn(pacedDrive())
           && openFromSetupAndTime(drive, "port gone, reopened", REOPEN_TARGET_S, "<= 1 s",
                                   verdicts, baud);
}

// Setup > COM port > OK with the port unchanged while the program polls a healthy drive at
// `baud`: the port opened anew at 19200 Bd, the drive still at `baud`. The time from the open
// until the drive is polled at `baud` again; the drive falls back to 19200 Bd about 2 s after
// the last telegram it took at `baud`, so the row's target is that and the detection.
bool benchSetupOk(int baud, CVerdicts &verdicts)
{
    CManagedDrive drive(baud);
    return drive.start(pacedDrive())
           && openFromSetupAndTime(drive, "Setup OK, healthy", RETURN_TARGET_S, "<= 4 s",
                                   verdicts, baud);
}

// The drive (answering `answerDelay` after its ACK) switched off while the loop polls at
// 115200 Bd and on again `offFor` later, so it comes back at 19200 Bd while the link still
// awaits the reply of a poll sent at 115200 Bd: the time from the power-on, and from the
// failure the link sees (offline), until the link polls at 115200 Bd.
bool benchShortPowerCycle(std::chrono::milliseconds offFor, std::chrono::milliseconds answerDelay,
                          CVerdicts &verdicts)
{
    CManagedDrive drive;
    if (!powerCycled(drive, answerDelay, offFor))
        return false;
    const auto poweredOnAt = Clock::now();
    std::optional<Clock::time_point> failedAt;
    const bool back = NEventWait::untilProcessingEvents([&drive, &failedAt]() {
        if (!failedAt && !drive.online())
            failedAt = Clock::now();
        return failedAt && drive.pollingFast();
    }, RETURN_LIMIT);
    const QByteArray name = QByteArrayLiteral("off ") + QByteArray::number(offFor.count())
                            + " ms, ans. " + QByteArray::number(answerDelay.count());
    printRow(name.constData(), back ? secondsSince(poweredOnAt) : -1.0, LATE_POWER_ON_TARGET_S,
             "<= 4.5 s", verdicts);
    printRow("  from the failure", back ? secondsSince(*failedAt) : -1.0, RETURN_TARGET_S,
             "<= 4 s", verdicts);
    return true;
}

// The program closes while the drive is silent: the line cut, the manager destroyed right
// after one of the link's sends, while it waits for the reply.
bool benchClose(CVerdicts &verdicts)
{
    CManagedDrive drive;
    if (!drive.start(pacedDrive()))
        return false;
    drive.sim().injectFault(EDevSimFault::CutLink);
    sleepProcessingEvents(CUT_BEFORE_CLOSE);
    const int cut = drive.sim().counters().bytesCut;
    const bool sending = NEventWait::untilProcessingEvents([&drive, cut]() {
        return drive.sim().counters().bytesCut > cut;
    }, RETURN_LIMIT);
    printRow("close while cut", drive.close(), CLOSE_TARGET_S, "<= 1 s", verdicts);
    if (!sending)
        std::printf("%-22s (no send was under way: the link had stopped sending)\n", "");
    return true;
}
} // namespace

bool NLinkReturn::bench(CVerdicts &verdicts)
{
    std::printf("\n%-22s %7s %10s %9s %7s %8s\n", "link return", "baud", "measured s",
                "target s", "ratio", "verdict");
    const bool ran = benchCut(true, FAST_BAUD, CUT_FOR, verdicts)
                     && benchCut(true, FAST_BAUD, LONG_CUT_FOR, verdicts)
                     && benchCut(true, FALLBACK_BAUD, CUT_FOR, verdicts)
                     && benchCut(true, FALLBACK_BAUD, LONG_CUT_FOR, verdicts)
                     && benchCut(false, FAST_BAUD, CUT_FOR, verdicts)
                     && benchFailure("failed request", 0ms, verdicts)
                     && benchFailure("failed, answers 300", LATE_ANSWER, verdicts)
                     && benchPowerCycle("power cycle 3 s", 0ms, RETURN_TARGET_S, "<= 4 s",
                                        verdicts)
                     && benchPowerCycle("power, answers 300", LATE_ANSWER,
                                        LATE_POWER_ON_TARGET_S, "<= 4.5 s", verdicts)
                     && benchShortPowerCycle(SHORT_POWER_OFF, LATE_ANSWER, verdicts)
                     && benchShortPowerCycle(LONGER_POWER_OFF, LATE_ANSWER, verdicts)
                     && benchPortGoneReopened(FAST_BAUD, verdicts)
                     && benchPortGoneReopened(MIDDLE_BAUD, verdicts)
                     && benchSetupOk(FAST_BAUD, verdicts)
                     && benchSetupOk(MIDDLE_BAUD, verdicts)
                     && benchClose(verdicts);
    if (ran) {
        std::printf("%-22s (through the communication manager, [Comm] Cbr the row's rate: "
                    "the seconds from the restore, the failure, the power-on (the drive switched "
                    "off for the row's time while the loop polls) or the open of the port as "
                    "Setup > COM port > OK opens it until the drive "
                    "is at the row's rate (%d Bd where no other is given), the link online and "
                    "its status reads coming; a page's longest call while the line was cut; the "
                    "manager's end, as the main window ends it, while the line is cut)\n", "",
                    FAST_BAUD);
    }
    return ran;
}
