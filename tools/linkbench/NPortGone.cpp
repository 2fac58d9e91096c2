/*
 * Measures the processor time the process uses while a communication manager goes on running
 * against a port whose far end has closed. For each rate, benchRate starts a paced simulator,
 * waits until the manager polls it, destroys the simulator under the live manager, sleeps past the
 * fall-back time and takes the CPU share over a fixed window. The log counter starts just before
 * the port goes, so start-up messages stay out of the count. A missed target goes into the
 * verdicts; false is returned when a run could not be set up or did not reach polling.
 */
#include "NPortGone.h"

#include "NBenchDrive.h"
#include "NBenchInstallation.h"

#include "CLinkRecovery.h"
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

#include <QTemporaryDir>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace
{
using Clock = std::chrono::steady_clock;
using NBenchWire::CVerdicts;

constexpr int RATES[] = {19200, 115200};
constexpr std::chrono::milliseconds START_LIMIT{20000};
/// Past the drive's fall-back time after the last telegram it took: above 19200 Bd the link
/// sends nothing more.
constexpr std::chrono::milliseconds FALL_BACK_PASSED =
    CLinkRecovery::RATE_FALLBACK + CLinkRecovery::FALLBACK_MARGIN + 500ms;
constexpr std::chrono::milliseconds WINDOW{5000};
constexpr double SHARE_TARGET = 0.01;           ///< of a core
constexpr int POLLS_SEEN = 2;
const char *const ARTICLE = "047.80.3105A";

// The program's log lines, counted instead of written, while it lives.
class CCountedLog
{
public:
    // Installing a handler returns the one before it, which the destructor puts back. Copies are
    // deleted because a second destructor would restore it again while the first object still
    // counts.
    CCountedLog() : m_previous(qInstallMessageHandler(&CCountedLog::_count)) {}
    ~CCountedLog() { qInstallMessageHandler(m_previous); }
    CCountedLog(const CCountedLog &) = delete;
    CCountedLog &operator=(const CCountedLog &) = delete;
    static int lines() { return s_lines; }

private:
    static void _count(QtMsgType, const QMessageLogContext &, const QString &) { ++s_lines; }

    // Static because a Qt message handler is a plain function without an object, and atomic
    // because threads of the manager may log at the same time. It is not reset, so benchRate takes
    // the difference of two readings.
    static inline std::atomic<int> s_lines{0};
    const QtMessageHandler m_previous;
};

// The status reads at the rate since the drive last agreed a rate; none before.
int pollsAfterAgreeing(const CDevSim &sim, int baud)
{
    // Stays at -1 until a rate request is in the log, and each later one restarts the count. A log
    // of status, rate, status, status gives 2 when the last two came at the rate.
    int polls = -1;
    for (const sDevSimRequest &request : sim.requestLog()) {
        if (request.index == CMD_BAUD_RATE)
            polls = 0;
        else if (polls >= 0 && request.index == CMD_STATUS && request.baudRate == baud)
            ++polls;
    }
    return polls;
}

// The manager polling a drive at the rate, its port gone: the processor share of the
// process over the window against the target.
bool benchRate(int baud, CVerdicts &verdicts)
{
    sDevSimType type;
    if (!NDevSimTypes::identify(QString::fromLatin1(ARTICLE), -1, &type))
        return false;
    sDevSimConfig config;
    config.pacing = true;
    config.moveActualValues = false;
    std::unique_ptr<CDevSim> sim = NBenchDrive::start(config, type);
    QTemporaryDir directory;
    if (!sim || !directory.isValid()
        || !NBenchInstallation::install(directory.path(), sim->slavePath(), baud))
        return false;
    const CMessageBoxRecorder boxes;            // a box never blocks the bench
    EUserLevel level = 0;
    CCustomData data(level);
    (void)data.initDataBase();
    double share = -1.0;
    int lines = 0;
    {
        CqvnManageComm manager(&data);
        CqvnDeviceOperations &device = **manager.getCommPtr();
        // Waits for the drive's rate, the online state and two status reads since the last rate
        // request together, so that the port goes away under settled polling and not in the middle
        // of detection.
        const bool polling = NEventWait::untilProcessingEvents([&sim, &device, baud]() {
            return sim->baudRate() == baud
                   && device.isDevOnline() == CqvnDeviceOperations::DEV_ONLINE
                   && pollsAfterAgreeing(*sim, baud) >= POLLS_SEEN;
        }, START_LIMIT);
        if (!polling) {
            std::fprintf(stderr, "the manager did not come to poll at %d Bd\n", baud);
            NExecutable::setFilePathOverride(QString());
            return false;
        }
        const CCountedLog log;
        const int linesBefore = CCountedLog::lines();
        sim.reset();                            // the far end closed: every call fails
        std::this_thread::sleep_for(FALL_BACK_PASSED);
        const std::chrono::nanoseconds cpuBefore = NBenchWire::cpuTime(CLOCK_PROCESS_CPUTIME_ID);
        const auto start = Clock::now();
        std::this_thread::sleep_for(WINDOW);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // Divides by the time that really passed, as a sleep may overrun. 0.02 s of processor time
        // in 5 s gives 0.004, printed as 0.40 % with a ratio of 0.40.
        share = std::chrono::duration<double>(NBenchWire::cpuTime(CLOCK_PROCESS_CPUTIME_ID)
                                              - cpuBefore).count() / seconds;
        lines = CCountedLog::lines() - linesBefore;
    }
    NExecutable::setFilePathOverride(QString());
    const double ratio = share / SHARE_TARGET;
    const char *verdict = verdicts.check(share < SHARE_TARGET, "port gone", baud, ratio,
                                         "< 1 % of a core");
    std::printf("%-22s %7d %10.2f %9.1f %7.2f %8s %9d\n", "port gone", baud, 100.0 * share,
                100.0 * SHARE_TARGET, ratio, verdict, lines);
    return true;
}
} // namespace

bool NPortGone::bench(CVerdicts &verdicts)
{
    std::printf("\n%-22s %7s %10s %9s %7s %8s %9s\n", "port gone", "baud", "CPU %", "target %",
                "ratio", "verdict", "log lines");
    for (const int baud : RATES) {
        if (!benchRate(baud, verdicts))
            return false;
    }
    std::printf("%-22s (through the communication manager, the simulator's side of the "
                "pseudo-terminal closed: the process's processor share over %lld s once the "
                "drive's fall-back time has passed, and the log lines since the port went)\n",
                "", static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::seconds>(WINDOW).count()));
    return true;
}
