// Measures what a measurement page costs while it records, against the same drive polled
// without the page; HELP says what it plays and its targets.
#include "TBaseChartFrm.h"
#include "TFormMeasure800523.h"
#include "TFormMeasure826400.h"

#include "CPageRefresh.h"

#include "CqvnCommBaseThread.h"
#include "CqvnCustomComm.h"

#include "CCustomData.h"
#include "CEditValue.h"
#include "E2180Command.h"
#include "NSDataConst.h"

#include "CDevSim.h"
#include "NDevSimTypes.h"

#include "NClock.h"
#include "NEventWait.h"
#include "NExecutable.h"

#include "NBenchWire.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QList>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QXYSeries>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace
{
const char HELP[] = R"(usage: measurebench [80|82] [seconds] [filled seconds]

Measures what a measurement page costs while it records: the page of a series-80 type-71 drive
(logic code 21800523) or of a series-82 drive (logic code 21826400) runs as a user drives it
(shown, the "Curves" tab active, all five curves checked, converter on and drive started
through its buttons, a manual recording of an hour) against the simulated drive at 115200 Bd,
paced like a wire, on the real polling thread, real timers and the real clock.

Before the measured window of the given seconds (default 60) the page's own sampling tick
fills the recording with the samples of the rest of the hour but a margin (the third argument
sets fewer seconds), on a clock of the GUI thread that runs ahead by that time, and the page
draws them. Two windows of the same length: first the drive running without the page, then
with the page recording. Each prints the GUI thread's processor share (its thread clock over
the wall time), also per tenth of the window, and the status polls per second the drive
received.

Targets: the GUI thread at most 10 % of a core in every tenth of the window, the last tenth at
most 2 percentage points above the first; the poll rate with the page at least 95 % of the
rate without it. A missed target prints a FAIL line and the exit code is 1.
)";

constexpr int BAUD = 115200;
constexpr int DEFAULT_SECONDS = 60;
constexpr int RECORDING_S = 3600;                   // the longest manual recording
constexpr int RECORDING_MARGIN_S = 120;             // for drawing the filled samples and more
constexpr double GUI_SHARE_TARGET = 0.10;           // of one core, at most, in every tenth
constexpr double GROWTH_TARGET = 0.02;              // of the last tenth over the first, at most
constexpr double POLL_RATE_TARGET = 0.95;           // of the rate without the page, at least
constexpr int START_STOP_SOURCE = 89;               // 1: start and stop from this program
constexpr int SPEED_COMMAND_DIVISOR = 10;           // rpm per unit of the speed reference
constexpr std::chrono::milliseconds STATE_TIMEOUT = 5s;
constexpr int WINDOW_PARTS = 10;        // a share that grows with the points drawn shows here
constexpr std::chrono::minutes DRAW_TIMEOUT{30};   // for the filled samples' first drawing

// The drives the bench knows: series, article, logic code.
struct sSeries
{
    int series;
    const char *article;
    int logicCode;
};
constexpr sSeries SERIES[] = {{80, "047.80.7105A", 21800523}, {82, "047.82.1005A", 21826400}};

// The steady clock, ahead by an offset on the GUI thread alone: the page's recording clock
// moves on with the filled samples while the link's timing stays real.
class CGuiAheadClock : public CClock
{
public:
    explicit CGuiAheadClock(std::thread::id gui) : m_gui(gui) {}
    std::chrono::milliseconds tickCount() override
    {
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        return std::this_thread::get_id() == m_gui ? now + m_ahead.load() : now;
    }
    void sleepFor(std::chrono::milliseconds duration) override
    {
        std::this_thread::sleep_for(duration);
    }
    void advance(std::chrono::milliseconds duration) { m_ahead = m_ahead.load() + duration; }

private:
    std::thread::id m_gui;
    std::atomic<std::chrono::milliseconds> m_ahead{std::chrono::milliseconds(0)};
};

std::chrono::nanoseconds threadCpuTime()
{
    timespec used{};
    (void)clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

/// Runs the event loop until the condition holds; false at the timeout.
bool waitUntil(const std::function<bool()> &condition,
               std::chrono::milliseconds timeout = STATE_TIMEOUT)
{
    return NEventWait::untilProcessingEvents(condition, timeout);
}

// The application that books the GUI thread's processor time by what it handled, outermost
// events only: the page's sampling tick, its status refresh (which draws the new samples), the
// chart scenes' deferred updates, the window's repaint, and the rest.
class CBookingApplication : public QApplication
{
public:
    enum EShare { SAMPLING, REFRESH, SCENES, REPAINT, OTHER, SHARES };
    static constexpr const char *SHARE_NAMES[SHARES] = {
        "sampling tick", "status refresh and drawing", "chart scene updates", "repaint",
        "other"};

    using QApplication::QApplication;

    /// Books from now on, with these timers told apart.
    void watch(const QObject *sampling, const QObject *refresh)
    {
        m_sampling = sampling;
        m_refresh = refresh;
        m_booked = {};
    }
    std::chrono::nanoseconds booked(EShare share) const { return m_booked[share]; }

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!m_sampling || m_depth > 0)
            return QApplication::notify(receiver, event);
        const EShare share = _shareOf(receiver, event);
        ++m_depth;
        const std::chrono::nanoseconds before = threadCpuTime();
        const bool handled = QApplication::notify(receiver, event);
        m_booked[share] += threadCpuTime() - before;
        --m_depth;
        return handled;
    }

private:
    EShare _shareOf(const QObject *receiver, const QEvent *event) const
    {
        if (receiver == m_sampling)
            return SAMPLING;
        if (receiver == m_refresh)
            return REFRESH;
        if (receiver->inherits("QGraphicsScene"))
            return SCENES;
        // a window's update request arrives as a timer event of the window itself
        if (receiver->isWindowType() || event->type() == QEvent::UpdateRequest
            || event->type() == QEvent::Paint)
            return REPAINT;
        return OTHER;
    }

    const QObject *m_sampling = nullptr;        // borrowed: the page's timers
    const QObject *m_refresh = nullptr;
    int m_depth = 0;
    std::array<std::chrono::nanoseconds, SHARES> m_booked{};
};

// One measuring window.
struct sWindow
{
    double seconds = 0.0;
    double pollRate = 0.0;              ///< status polls per second
    double guiShare = 0.0;              ///< of one core
    QList<double> partShares;           ///< the same in each tenth of the window
};

double secondsBetween(std::chrono::steady_clock::time_point from,
                      std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

/// The event loop for that long, with the drive's status polls and the GUI thread's clock.
sWindow measureWindow(CDevSim &sim, int seconds)
{
    sWindow window;
    const int pollsBefore = sim.counters().telegramsPerIndex[CMD_STATUS];
    const std::chrono::nanoseconds cpuBefore = threadCpuTime();
    const auto start = std::chrono::steady_clock::now();
    std::chrono::nanoseconds partCpu = cpuBefore;
    auto partStart = start;
    QTimer parts;
    parts.setTimerType(Qt::PreciseTimer);
    parts.setInterval(std::chrono::milliseconds(seconds * 1000 / WINDOW_PARTS));
    QObject::connect(&parts, &QTimer::timeout, &parts, [&window, &partCpu, &partStart]() {
        const std::chrono::nanoseconds cpu = threadCpuTime();
        const auto now = std::chrono::steady_clock::now();
        window.partShares << std::chrono::duration<double>(cpu - partCpu).count()
                                 / secondsBetween(partStart, now);
        partCpu = cpu;
        partStart = now;
        if (window.partShares.size() == WINDOW_PARTS)
            QCoreApplication::quit();
    });
    parts.start();
    (void)QCoreApplication::exec();
    window.seconds = secondsBetween(start, std::chrono::steady_clock::now());
    window.guiShare = std::chrono::duration<double>(threadCpuTime() - cpuBefore).count()
                      / window.seconds;
    window.pollRate = (sim.counters().telegramsPerIndex[CMD_STATUS] - pollsBefore)
                      / window.seconds;
    return window;
}

void printWindow(const char *name, const sWindow &window)
{
    std::printf("%-22s %8.1f s %9.1f polls/s   GUI thread %5.1f %% of a core (tenths:", name,
                window.seconds, window.pollRate, 100.0 * window.guiShare);
    for (const double share : window.partShares)
        std::printf(" %.1f", 100.0 * share);
    std::printf(" %%)\n");
}

// The simulated drive, the link at the bench's rate, the polling thread and the data set read
// from the drive, with start and stop allowed from this program.
class CRig
{
public:
    explicit CRig(const sSeries &series) : m_series(series), m_data(m_level) {}
    ~CRig()
    {
        if (m_thread) {
            m_thread->terminate();
            m_thread->waitFor();
        }
        m_thread.reset();
        (void)m_link.closeCOMPort();
    }

    /// false after the reason was printed.
    bool open()
    {
        sDevSimType type;
        if (!NDevSimTypes::identify(QString::fromLatin1(m_series.article), -1, &type))
            return fail("unknown article");
        sDevSimConfig config;
        config.pacing = true;
        config.revertAfter = 60s;
        m_sim = std::make_unique<CDevSim>(config, NDevSimTypes::defaultState(type));
        QString error;
        if (!m_sim->start(&error))
            return fail(qPrintable(error));
        (void)m_data.initDataBase();
        if (m_link.openCOMPort(m_sim->slavePath()) != 0)
            return fail("the link could not open the simulator's port");
        m_thread = std::make_unique<CqvnCommBaseThread>(&m_link, &m_data);
        if (m_thread->getWduInfos() != 0 || m_thread->getDeviceNumber() != 0)
            return fail("the drive was not detected");
        (void)m_thread->switchProtocol(m_link.connectedDevice().value(E_WDU_PROTOCOLL).getInt());
        m_thread->setCommMode(NSComm::E_UPDATE_CYCLIC);
        int baud = BAUD;
        if (m_thread->setBoudRate(baud) != 0 || m_sim->baudRate() != BAUD || !waitOnline())
            return fail("could not switch to 115200 Bd");
        if (m_thread->getAllDataFromDev() != 0)
            return fail("read-all failed");
        if (m_data.getData(E_WDU_LOGIC_CODE).getInt() != m_series.logicCode)
            return fail("the drive has another logic code");
        if (m_data.setData(CWduData(START_STOP_SOURCE), CEditValue(1)) != 0 || !waitOnline()
            || m_thread->setAllDataToDev() != 0)
            return fail("could not allow start and stop from this program");
        return waitOnline() || fail("the drive went offline");
    }

    /// Converter on and the drive running at half the active set's maximum speed, through the
    /// device operations; true once the data set shows it.
    bool startDrive()
    {
        const int set = rnt(E_RNT_MOTOR_SET);
        const int reference = m_data.getUniData(NSMD_UNI::NMAX, set).getInt() / 2
                              / SPEED_COMMAND_DIVISOR;
        QByteArray speed;
        speed.append(char((reference >> 8) & 0xFF)).append(char(reference & 0xFF));
        return m_thread->setDeviceData(TBaseFormMeasureTool::CMD_CONVERTER_ON, {}) == 0
               && waitUntil([this]() { return rnt(E_RNT_CONVERTER_ENABLED) == 1; })
               && m_thread->setDeviceData(TBaseFormMeasureTool::CMD_START, {}) == 0
               && m_thread->setDeviceData(TBaseFormMeasureTool::CMD_SPEED_REFERENCE, speed) == 0
               && waitUntil([this]() { return rnt(E_RNT_DRIVE_RUNNING) == 1; });
    }

    /// Drive stopped and converter off; true once the data set shows it.
    bool stopDrive()
    {
        return m_thread->setDeviceData(TBaseFormMeasureTool::CMD_STOP, {}) == 0
               && m_thread->setDeviceData(TBaseFormMeasureTool::CMD_CONVERTER_OFF, {}) == 0
               && waitUntil([this]() {
                      return rnt(E_RNT_CONVERTER_ENABLED) == 0 && rnt(E_RNT_DRIVE_RUNNING) == 0;
                  });
    }

    int rnt(ERunTimeData id) const { return m_data.getRntData(id).getInt(); }
    CDevSim &sim() { return *m_sim; }
    CCustomData &data() { return m_data; }
    CqvnCommBaseThread &thread() { return *m_thread; }

private:
    static bool fail(const char *reason)
    {
        std::fprintf(stderr, "set-up: %s\n", reason);
        return false;
    }
    bool waitOnline()
    {
        return waitUntil([this]() { return rnt(E_RNT_ONLINE) == 1; });
    }

    sSeries m_series;
    EUserLevel m_level = 0;
    CCustomData m_data;
    std::unique_ptr<CDevSim> m_sim;
    CqvnCustomComm m_link;
    std::unique_ptr<CqvnCommBaseThread> m_thread;
};

/// Clicks the button and waits until the drive's run-time value reaches the state.
bool clickUntil(QPushButton *button, const CRig &rig, ERunTimeData id, int state)
{
    button->click();
    return waitUntil([&rig, id, state]() { return rig.rnt(id) == state; });
}

/// The page as a user sets it up: shown, the curve tab with all five curves, a manual recording
/// of an hour, converter on, drive started, recording started.
bool startRecording(TBaseFormMeasureTool &page, const CRig &rig)
{
    page.resize(900, 700);
    page.show();
    QCoreApplication::processEvents();
    page.PageCtrlCurve->setCurrentWidget(page.TabSheetCurve);
    QCheckBox *boxes[] = {page.CheckCurve1, page.CheckCurve2, page.CheckCurve3,
                          page.CheckCurve4, page.CheckCurve5};
    for (QCheckBox *box : boxes) {
        if (!box->isChecked())
            box->click();
    }
    if (page.CBAutomatic->isChecked())
        page.CBAutomatic->click();
    page.EditTime->setValue(RECORDING_S);
    if (page.EditTime->value() != RECORDING_S) {
        std::fprintf(stderr, "set-up: a recording of %d s cannot be set\n", RECORDING_S);
        return false;
    }
    if (!waitUntil([&page]() { return page.BtnCtrlConvOn->isEnabled(); })
        || !clickUntil(page.BtnCtrlConvOn, rig, E_RNT_CONVERTER_ENABLED, 1)
        || !waitUntil([&page]() { return page.BtnCtrlStartOn->isEnabled(); })
        || !clickUntil(page.BtnCtrlStartOn, rig, E_RNT_DRIVE_RUNNING, 1)) {
        std::fprintf(stderr, "set-up: the page could not start the drive\n");
        return false;
    }
    page.BtnStart->click();
    return page.isSampling();
}

/// The samples of that many seconds recorded through the page's sampling tick on a clock that
/// runs ahead with them, then drawn by the page's own status refresh; false at the timeout.
bool fillRecording(TBaseFormMeasureTool &page, CGuiAheadClock &clock, int seconds)
{
    const int samples = seconds * 1000 / TBaseFormMeasureTool::DATA_INTERVAL_MS;
    for (int sample = 0; sample < samples; ++sample) {
        clock.advance(std::chrono::milliseconds(TBaseFormMeasureTool::DATA_INTERVAL_MS));
        page.TimerDataTimer();
    }
    const QList<TBaseChartFrm *> charts = page.findChildren<TBaseChartFrm *>();
    return waitUntil(
        [&charts, samples]() {
            return std::all_of(charts.begin(), charts.end(), [samples](const TBaseChartFrm *c) {
                return c->isHidden() || c->pointCount() >= samples;
            });
        },
        DRAW_TIMEOUT);
}

/// The points the chart's series holds, which the scene draws.
int seriesPoints(const TBaseChartFrm *chart)
{
    const QList<QAbstractSeries *> series = chart->chart()->series();
    const auto *line = series.isEmpty() ? nullptr : qobject_cast<const QXYSeries *>(series.first());
    return line ? int(line->count()) : 0;
}

const char *verdict(bool met, int &missed)
{
    if (!met)
        ++missed;
    return met ? "PASS" : "FAIL";
}
} // namespace

int main(int argc, char **argv)
{
    if (NBenchWire::helpAsked(argc, argv, HELP))
        return 0;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    CBookingApplication app(argc, argv);
    CGuiAheadClock clock(std::this_thread::get_id());
    (void)NClock::setClock(&clock);
    const int seriesNumber = argc > 1 ? std::atoi(argv[1]) : SERIES[0].series;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : DEFAULT_SECONDS;
    const int filled = argc > 3 ? std::atoi(argv[3]) : RECORDING_S - seconds - RECORDING_MARGIN_S;
    const auto known = std::find_if(std::begin(SERIES), std::end(SERIES),
                                    [seriesNumber](const sSeries &s) {
                                        return s.series == seriesNumber;
                                    });
    if (known == std::end(SERIES) || seconds <= 0 || filled < 0
        || filled + seconds + RECORDING_MARGIN_S > RECORDING_S) {
        std::fprintf(stderr, "usage: measurebench [80|82] [seconds] [filled seconds]\n");
        return 2;
    }
    // the catalogue and the texts of the installation tree in the build
    NExecutable::setFilePathOverride(QStringLiteral(QVN_BUILD_BASE "/KQ_Exe/measurebench"));

    CRig rig(*known);
    if (!rig.open() || !rig.startDrive()) {
        std::printf("FAIL: the set-up could not complete\n");
        return 1;
    }
    std::printf("%s (logic code %d) at %d Bd, windows of %d s after %d s of samples\n",
                known->article, known->logicCode, BAUD, seconds, filled);
    const sWindow without = measureWindow(rig.sim(), seconds);
    printWindow("drive without the page", without);
    if (!rig.stopDrive()) {
        std::printf("FAIL: the drive could not be stopped\n");
        return 1;
    }

    std::unique_ptr<TBaseFormMeasureTool> page;
    if (known->series == 82)
        page = std::make_unique<TFormMeasure826400>(nullptr, &rig.thread(), &rig.data());
    else
        page = std::make_unique<TFormMeasure800523>(nullptr, &rig.thread(), &rig.data());
    if (!startRecording(*page, rig)) {
        std::printf("FAIL: the page could not start its recording\n");
        return 1;
    }
    const auto fillStart = std::chrono::steady_clock::now();
    if (!fillRecording(*page, clock, filled)) {
        std::printf("FAIL: the page did not draw the filled samples within %lld min\n",
                    static_cast<long long>(DRAW_TIMEOUT.count()));
        return 1;
    }
    std::printf("%-22s %.1f s to record and draw the filled samples\n", "",
                secondsBetween(fillStart, std::chrono::steady_clock::now()));
    app.watch(page->TimerData, page->TimerUpdate);
    const sWindow with = measureWindow(rig.sim(), seconds);
    printWindow("page recording", with);
    std::printf("%-22s GUI thread by what it handled, %% of a core:", "");
    for (int share = 0; share < CBookingApplication::SHARES; ++share) {
        const auto booked = app.booked(CBookingApplication::EShare(share));
        std::printf("%s %s %.1f", share == 0 ? "" : ",", CBookingApplication::SHARE_NAMES[share],
                    100.0 * std::chrono::duration<double>(booked).count() / with.seconds);
    }
    std::printf("\n");
    // a recording that ended and started anew holds fewer samples than were filled in
    const qsizetype fillSamples = qsizetype(filled) * 1000 / TBaseFormMeasureTool::DATA_INTERVAL_MS;
    const bool recorded = page->isSampling() && page->valueBuffer()
                          && page->valueBuffer()->size() > fillSamples;
    const QList<TBaseChartFrm *> charts = page->findChildren<TBaseChartFrm *>();
    std::printf("%-22s %lld samples recorded, %lld charts, samples / series points per chart:",
                "", static_cast<long long>(page->valueBuffer() ? page->valueBuffer()->size() : 0),
                static_cast<long long>(charts.size()));
    for (const TBaseChartFrm *chart : charts)
        std::printf(" %d/%d", chart->pointCount(), seriesPoints(chart));
    std::printf("\n");
    page->BtnStop->click();
    page->BtnCtrlStopOn->click();
    page->BtnCtrlConvOn->click();
    page.reset();

    int missed = 0;
    const double highest = with.partShares.isEmpty()
                               ? with.guiShare
                               : *std::max_element(with.partShares.begin(), with.partShares.end());
    const double growth = with.partShares.isEmpty()
                              ? 0.0
                              : with.partShares.last() - with.partShares.first();
    const double ratio = without.pollRate > 0.0 ? with.pollRate / without.pollRate : 0.0;
    std::printf("%s GUI thread at most %.1f %% of a core in a tenth (target <= %.0f %%)\n",
                verdict(highest <= GUI_SHARE_TARGET, missed), 100.0 * highest,
                100.0 * GUI_SHARE_TARGET);
    std::printf("%s last tenth %+.1f points over the first (target <= %.0f)\n",
                verdict(growth <= GROWTH_TARGET, missed), 100.0 * growth, 100.0 * GROWTH_TARGET);
    std::printf("%s poll rate %.1f/s with the page, %.1f/s without: %.3f (target >= %.2f)\n",
                verdict(ratio >= POLL_RATE_TARGET, missed), with.pollRate, without.pollRate,
                ratio, POLL_RATE_TARGET);
    if (!recorded) {
        ++missed;
        std::printf("FAIL: the page did not record through the whole window\n");
    }
    (void)NClock::setClock(nullptr);
    if (missed > 0) {
        std::printf("FAIL: %d target(s) missed\n", missed);
        return 1;
    }
    std::printf("every target met\n");
    return 0;
}
