// Times the start of the program's main window against a bare Qt main window; HELP says how
// and its target.
#include "CqvnApplication.h"
#include "TFormSplash.h"
#include "TqvnMainForm.h"

#include "CqvnCommBaseThread.h"
#include "CqvnCustomComm.h"

#include "CCustomData.h"

#include "CDevSim.h"
#include "NDevSimTypes.h"

#include "CIniFile.h"
#include "CMessageBoxRecorder.h"
#include "NExecutable.h"
#include "NPortNames.h"

#include "NBenchWire.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace
{
const char HELP[] = R"(usage: startbench [runs]

Times the start of the program's main window against a bare Qt main window, the given runs of
each (default 7). Each start is a process of its own, a child of this tool, the two kinds
taking turns; a child measures from its main() to the first expose of its window and prints
that. The main window starts as the program's main() starts it, splash included, from a
temporary installation of the build's tree with the option file as it ships, its port naming a
paced simulated drive on a pseudo-terminal (a fresh one for each run, as scripts/run.sh starts
one).

Each run's ratio takes the main window's time net of the splash's pauses (7 x 100 ms) and of
the device detection's wire time (its bytes, as the simulator counts them, at 19200 Bd) against
the bare window started just before it, so both meet the machine equally busy. The main window
makes its navigation's fixed pages right after its first paint (or at the first look-up of a
page before it), so their making is not in the time.

Target: a median ratio of at most 4; above it FAIL is printed and the exit code is 1.
)";

constexpr double RATIO_TARGET = 4.0;
constexpr int DEFAULT_RUNS = 7;
constexpr int START_BAUD = 19200;                 // the link's rate until a change is agreed
constexpr int CHILD_TIMEOUT_MS = 60000;
constexpr int DETECTION_ATTEMPTS = 3;
const char *const ARTICLE = "047.80.7113A";       // the drive scripts/run.sh simulates
const char *const BARE_ROLE = "--bare";
const char *const PROGRAM_ROLE = "--program";
const char *const MAPPED = "mapped ";
const char *const BOX = "box: ";

// The splash's pauses as the program makes them: one per step of its progress bar.
constexpr int SPLASH_STEPS = TqvnMainForm::SPLASH_MAXIMUM / TqvnMainForm::SPLASH_STEP;
constexpr double SPLASH_MS = double(SPLASH_STEPS) * TFormSplash::STEP_PAUSE_MS;

// Prints the time from the child's start to the first expose of the window it watches, then
// ends the event loop.
class CFirstExpose : public QObject
{
public:
    explicit CFirstExpose(Clock::time_point started) : m_started(started) {}

    bool seen() const { return m_seen; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto *window = qobject_cast<QWindow *>(watched);
        if (!m_seen && event->type() == QEvent::Expose && window && window->isExposed()) {
            m_seen = true;
            const std::chrono::duration<double, std::milli> elapsed = Clock::now() - m_started;
            std::printf("%s%.3f\n", MAPPED, elapsed.count());
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Clock::time_point m_started;
    bool m_seen = false;
};

int watchUntilExposed(QWidget &window, Clock::time_point started)
{
    CFirstExpose watch(started);
    window.show();
    window.windowHandle()->installEventFilter(&watch);
    (void)QCoreApplication::exec();
    return watch.seen() ? 0 : 1;
}

// The peer: a main window with a menu, a central widget and a status bar, as Qt makes one.
int runBare(int argc, char **argv, Clock::time_point started)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.setCentralWidget(new QWidget(&window));
    window.statusBar()->showMessage(QStringLiteral("ready"));
    window.resize(TqvnMainForm::MIN_WIDTH, TqvnMainForm::MIN_HEIGHT);
    return watchUntilExposed(window, started);
}

// The program's own start, from the installation at base.
int runProgram(int argc, char **argv, const QString &base, Clock::time_point started)
{
    NExecutable::setFilePathOverride(base + QStringLiteral("/KQ_Exe/quorivanth"));
    const CMessageBoxRecorder boxes;            // a box would wait for a click forever
    CqvnApplication application(argc, argv);
    CqvnApplication::setApplicationName(QString::fromLatin1(TqvnMainForm::APPLICATION_TITLE));
    int result = 1;
    {
        TqvnMainForm mainForm{QStringList()};
        result = watchUntilExposed(mainForm, started);
    }
    for (const QString &text : boxes.texts())
        std::fprintf(stderr, "%s%s\n", BOX, qPrintable(text));
    return result;
}

// ---- the parent

bool copyTree(const QString &source, const QString &target)
{
    QDirIterator entries(source, QDir::Files | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString from = entries.next();
        const QString to = target + from.mid(source.size());
        if (!QDir().mkpath(QFileInfo(to).path()) || !QFile::copy(from, to)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(from));
            return false;
        }
    }
    return QDir().mkpath(target);
}

QString optionFileOf(const QString &base)
{
    return base + QStringLiteral("/KQ_Ini/quorivanthOpt.ini");
}

// The build's installation tree without its programs and libraries, with an empty stand-in
// for the program file; false after the reason was printed.
bool install(const QString &base)
{
    const QString source = QStringLiteral(QVN_BUILD_BASE);
    for (const QString &folder : QDir(source).entryList({QStringLiteral("KQ_*")}, QDir::Dirs)) {
        if (folder != u"KQ_Exe" && !copyTree(source + u'/' + folder, base + u'/' + folder))
            return false;
    }
    QFile program(base + QStringLiteral("/KQ_Exe/quorivanth"));
    if (!QDir().mkpath(base + QStringLiteral("/KQ_Exe")) || !program.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write the temporary installation\n");
        return false;
    }
    return true;
}

// The shipped option file again (the last run stored its window placement), naming the port.
bool prepareOptions(const QString &base, const QString &devicePath)
{
    const QString file = optionFileOf(base);
    (void)QFile::remove(file);
    CIniFile options(file);
    if (!QFile::copy(QStringLiteral(QVN_SHIPPED_OPTIONS), file)
        || !QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        || !options.writeString(QStringLiteral("Comm"), QStringLiteral("ComPort"),
                                NPortNames::settingForPath(devicePath))) {
        std::fprintf(stderr, "cannot write the option file\n");
        return false;
    }
    return true;
}

std::unique_ptr<CDevSim> startDrive(const sDevSimType &type)
{
    sDevSimConfig config;
    config.pacing = true;
    auto drive = std::make_unique<CDevSim>(config, NDevSimTypes::defaultState(type));
    QString error;
    if (!drive->start(&error)) {
        std::fprintf(stderr, "devsim: %s\n", qPrintable(error));
        return nullptr;
    }
    return drive;
}

// The detection the main window makes before it shows (device information and number, then
// the protocol of the answer) on a drive of its own: the bytes both ways, as the drive counts
// them, and the time it took there. Negative when the detection failed or was not clean (a
// frame lost to a gap or refused: a machine too busy for the simulator's timing).
int detectionBytes(const sDevSimType &type, const QString &base, double *milliseconds)
{
    NExecutable::setFilePathOverride(base + QStringLiteral("/KQ_Exe/quorivanth"));
    const std::unique_ptr<CDevSim> drive = startDrive(type);
    if (!drive)
        return -1;
    EUserLevel level = 0;
    CCustomData data(level);
    (void)data.initDataBase();
    CqvnCustomComm link;
    if (link.openCOMPort(drive->slavePath()) != 0)
        return -1;
    CqvnCommBaseThread thread(&link, &data);
    const Clock::time_point start = Clock::now();
    if (thread.getWduInfos() != 0 || thread.getDeviceNumber() != 0)
        return -1;
    *milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    (void)thread.switchProtocol(link.connectedDevice().value(E_WDU_PROTOCOLL).getInt());
    const sDevSimCounters counters = drive->counters();
    NExecutable::setFilePathOverride(QString());
    const bool clean = counters.framesTimedOut == 0 && counters.bytesIgnored == 0
                       && counters.bytesDropped == 0 && counters.telegramsRefused == 0
                       && counters.naksReceived == 0;
    return clean ? counters.bytesReceived + counters.bytesSent : -1;
}

// One child's time to its window's first expose; negative after the reason was printed.
double runChild(const QStringList &arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(CHILD_TIMEOUT_MS)) {
        child.kill();
        (void)child.waitForFinished();
        std::fprintf(stderr, "%s: no window within %d ms\n", qPrintable(arguments.first()),
                     CHILD_TIMEOUT_MS);
        return -1.0;
    }
    const bool mapped = child.exitCode() == 0;
    for (const QByteArray &line : child.readAllStandardError().split('\n')) {
        if (!mapped || line.startsWith(BOX))       // Qt's own notes only when it failed
            std::fprintf(stderr, "%s\n", line.constData());
    }
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        if (mapped && line.startsWith(MAPPED))
            return line.mid(int(qstrlen(MAPPED))).toDouble();
    }
    std::fprintf(stderr, "%s: ended with %d before its window showed\n",
                 qPrintable(arguments.first()), child.exitCode());
    return -1.0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

int runBench(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : DEFAULT_RUNS;
    sDevSimType type;
    QTemporaryDir directory;
    if (!NDevSimTypes::identify(QString::fromLatin1(ARTICLE), -1, &type) || !directory.isValid()
        || !install(directory.path()))
        return 1;
    const QString base = directory.path();
    double detectionMs = 0.0;
    int bytes = -1;
    for (int attempt = 1; attempt <= DETECTION_ATTEMPTS && bytes < 0; ++attempt)
        bytes = detectionBytes(type, base, &detectionMs);
    if (bytes < 0) {
        std::printf("FAIL: the device detection did not complete\n");
        return 1;
    }
    const double wireMs = NBenchWire::bytesMilliseconds(START_BAUD, bytes);

    // each run's ratio against the bare window started just before it, on a machine as
    // busy as it was then; the verdict takes the median of these
    std::vector<double> bare;
    std::vector<double> program;
    std::vector<double> ratios;
    std::printf("%-6s %12s %16s %10s %7s\n", "run", "bare ms", "main window ms", "net ms",
                "ratio");
    for (int run = 1; run <= runs; ++run) {
        bare.push_back(runChild({QString::fromLatin1(BARE_ROLE)}));
        const std::unique_ptr<CDevSim> drive = startDrive(type);
        if (!drive || !prepareOptions(base, drive->slavePath()))
            return 1;
        program.push_back(runChild({QString::fromLatin1(PROGRAM_ROLE), base}));
        if (bare.back() < 0.0 || program.back() < 0.0) {
            std::printf("FAIL: a run could not complete\n");
            return 1;
        }
        const double netMs = program.back() - SPLASH_MS - wireMs;
        ratios.push_back(netMs / bare.back());
        std::printf("%-6d %12.1f %16.1f %10.1f %7.2f\n", run, bare.back(), program.back(), netMs,
                    ratios.back());
    }
    const double ratio = median(ratios);
    std::printf("%-6s %12.1f %16.1f %10.1f %7.2f\n", "median", median(bare), median(program),
                median(program) - SPLASH_MS - wireMs, ratio);
    std::printf("net: the main window's time less the splash's pauses (%d x %d ms = %.0f ms) and "
                "the device detection's wire time\n(%d bytes at %d Bd = %.1f ms; it took %.1f ms)"
                "\n", SPLASH_STEPS, TFormSplash::STEP_PAUSE_MS, SPLASH_MS, bytes, START_BAUD,
                wireMs, detectionMs);
    if (ratio > RATIO_TARGET) {
        std::printf("FAIL: start-up ratio %.2f, target <= %.0f\n", ratio, RATIO_TARGET);
        return 1;
    }
    std::printf("target met: ratio %.2f <= %.0f\n", ratio, RATIO_TARGET);
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    const Clock::time_point started = Clock::now();
    if (NBenchWire::helpAsked(argc, argv, HELP))
        return 0;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && qstrcmp(argv[1], BARE_ROLE) == 0)
        return runBare(argc, argv, started);
    if (argc > 2 && qstrcmp(argv[1], PROGRAM_ROLE) == 0)
        return runProgram(argc, argv, QString::fromLocal8Bit(argv[2]), started);
    return runBench(argc, argv);
}
