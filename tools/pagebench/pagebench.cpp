// Measures a click on the error-list node against the page's own wire time and a bare peer;
// HELP says what it plays and its target.
#include "NBenchWire.h"

#include "TFormErrorList.h"

#include "CqvnCommBaseThread.h"
#include "CqvnCustomComm.h"
#include "NSComm.h"
#include "NTelegram.h"

#include "CCustomData.h"
#include "E2180Command.h"

#include "CDevSim.h"
#include "NDevSimTypes.h"
#include "sDevSimState.h"

#include "CMessageBoxRecorder.h"
#include "CSerialPort.h"
#include "NExecutable.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <thread>

using namespace std::chrono_literals;
using NBenchWire::millisecondsSince;

namespace
{
const char HELP[] = R"(usage: pagebench [clicks]

Measures a click on the error-list node against the paced simulator, with the polling loop
polling: the page of a protocol-1 drive at 19200 Bd and of a protocol-2 drive at 19200 and
115200 Bd, in a shown window as the navigation shows it, the given clicks per row (default 40).
A click runs from the page's show to the paint of its memo once that holds the device's
report; the clicks fall at random points of the loop's status exchange.

Beside it the page's own wire time: the bytes its exchanges put on the line, as the simulator
counts them in a click with the loop idle, at the rate. The one wait the protocol mandates
before them is the rest of the exchange on the line when the click comes (one exchange at a
time): half a status exchange's wire time on the mean, since the loop polls back to back.
The bare peer in the same run: a bare window with the page's controls that shows the same
texts as the page, painted before its read as the page is, with the page's requests sent by a
bare master on a port and simulator of its own, without the program's link, pages or polling:
the floor of the rig, its pseudo-terminal and Qt's painting, that no page can undercut.

Target: the mean click at most 1.10 times the page's own wire time plus that wait; where the
bare peer plus that wait needs more than that (at 115200 Bd the pseudo-terminal's turnarounds
and Qt's painting of the memo cost more than a tenth of the 23 ms of wire), at most 1.10 times
the bare peer plus that wait, and the verdict says which. A missed target prints a FAIL line
and the exit code is 1. The ratio to the own wire time alone, the mean idle click (a quarter as
many clicks with the loop idle, after a first one that lays the page out) and the status polls
during the clicks are printed without a verdict.
)";

// The figure is also written out in HELP and in the verdict texts of benchRow, so a change here
// has to be made there too.
constexpr double CLICK_TARGET = 1.10;
constexpr std::chrono::milliseconds CLICK_TIMEOUT{5000};
constexpr std::chrono::milliseconds ONLINE_TIMEOUT{5000};
/// Lets the simulator take in the last ACK before its counters are read or cleared.
constexpr std::chrono::milliseconds SETTLE{20};
constexpr int DEFAULT_CLICKS = 40;
constexpr int IDLE_SHARE = 4;              // a quarter as many idle clicks
constexpr int WINDOW_WIDTH = 800;
constexpr int WINDOW_HEIGHT = 600;
// the link's own waits
constexpr std::chrono::milliseconds ANSWER_WAIT = CqvnBaseComm::ANSWER_TIMEOUT;
constexpr std::chrono::milliseconds BYTE_GAP = CqvnBaseComm::BYTE_GAP;
/// After the ACK: the time an answer's first byte may take before the request counts as one
/// without an answer.
constexpr std::chrono::milliseconds ANSWER_START{50};

// One line of the result table. The length of the status answer matters because the range of the
// random click times and the mean wait on the line are both computed from it.
struct sRow
{
    const char *article;
    int baud;
    int statusAnswer;           ///< the length of the loop's status answer
};

const sRow ROWS[] = {
    {"047.80.5023", 19200, 21},         // series 80 type 50, protocol 1
    {"047.80.3105A", 19200, 37},        // series 80 type 31, protocol 2
    {"047.80.3105A", 115200, 37},
};

// Tells when a memo has painted with the device's report in it.
class CReportPaint : public QObject
{
public:
    CReportPaint(QPlainTextEdit &memo, std::function<bool()> filled)
    {
        // A QPlainTextEdit draws on its viewport, so the paint events arrive there and not at the
        // memo itself.
        memo.viewport()->installEventFilter(this);
        // The condition is evaluated at each change of the text, not at the paint, so it has to
        // hold by the time the report is put into the memo.
        connect(&memo, &QPlainTextEdit::textChanged, this,
                [this, filled = std::move(filled)]() { m_filled = filled(); });
    }
    // Must run before each timed show; flags left from the click before would end the next one at
    // once.
    void arm()
    {
        m_filled = false;
        m_painted = false;
    }
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A paint of the heading alone comes while m_filled is still false and does not count. The
        // flag is set just before the memo draws, but the waiting loop sees it only after
        // processEvents returns, so the drawing is part of the measured time.
        if (event->type() == QEvent::Paint && m_filled)
            m_painted = true;
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_filled = false;
    bool m_painted = false;
};

// A paced drive of the row with two errors in its list, at the given rate; null after the
// reason was printed.
std::unique_ptr<CDevSim> startDrive(const sRow &row, int baud)
{
    sDevSimType type;
    if (!NDevSimTypes::identify(QString::fromLatin1(row.article), -1, &type))
        return nullptr;
    sDevSimConfig config;
    config.pacing = true;
    config.revertAfter = 60s;
    sDevSimState state = NDevSimTypes::defaultState(type);
    // The rig starts its drive at the default rate and switches it afterwards, while the bare peer
    // starts its own directly at the row's rate.
    state.baudRate = baud;
    // Every entry is overwritten before two are filled, so nothing of the default state's errors
    // remains and the rig and the bare peer read the same list.
    state.errors.fill({-1, -1, -1});
    state.errors[0] = {12, 3, -4};
    state.errors[1] = {7, 100, 200};
    auto sim = std::make_unique<CDevSim>(config, state);
    QString error;
    if (!sim->start(&error)) {
        std::fprintf(stderr, "devsim: %s\n", qPrintable(error));
        return nullptr;
    }
    return sim;
}

// A paced drive with errors in its list, the program's link and the polling thread on it,
// detected and at the row's rate, and the error list page in a shown window.
class CRig
{
public:
    ~CRig()
    {
        // The page was given the thread and the data, so the window goes first. The thread is then
        // ended and waited for while the link, the data and the simulator still exist.
        m_window.reset();
        if (m_thread) {
            m_thread->terminate();
            m_thread->waitFor();
        }
    }

    /// False after the reason was printed.
    bool open(const sRow &row)
    {
        // The port is opened below without a rate, so the drive starts at the default one; a
        // faster row is switched only once the link is online.
        m_sim = startDrive(row, NDevSimTypes::DEFAULT_BAUD_RATE);
        if (!m_sim)
            return false;
        (void)m_data.initDataBase();
        if (m_link.openCOMPort(m_sim->slavePath()) != 0)
            return false;
        m_thread = std::make_unique<CqvnCommBaseThread>(&m_link, &m_data);
        if (m_thread->getWduInfos() != 0 || m_thread->getDeviceNumber() != 0)
            return false;
        (void)m_thread->switchProtocol(m_link.connectedDevice().value(E_WDU_PROTOCOLL).getInt());
        m_thread->setCommMode(NSComm::E_UPDATE_CYCLIC);
        int baud = row.baud;
        // The conditions run from left to right and stop at the first failure. For the 115200 row
        // the link must be online, the rate change must return 0, the simulator itself must report
        // 115200 and the link must come online again. A 19200 row skips the change but still has
        // its rate checked.
        if (!waitOnline() || (row.baud != 19200 && m_thread->setBoudRate(baud) != 0)
            || m_sim->baudRate() != row.baud || !waitOnline()) {
            std::fprintf(stderr, "%s did not come online at %d Bd\n", row.article, row.baud);
            return false;
        }
        m_window = std::make_unique<QWidget>();
        m_window->resize(WINDOW_WIDTH, WINDOW_HEIGHT);
        auto *layout = new QVBoxLayout(m_window.get());
        m_page = new TFormErrorList(m_window.get(), m_thread.get(), &m_data);
        layout->addWidget(m_page);
        // Hidden before the window is shown, so the window's own first show is over before a click
        // and a click times the page alone.
        m_page->hide();
        m_window->show();
        QCoreApplication::processEvents();
        // The memo is found by its object name; if the page's memo were renamed, open would fail
        // here.
        auto *memo = m_page->findChild<QPlainTextEdit *>(QStringLiteral("Memo"));
        if (!memo)
            return false;
        m_memo = memo;
        // For the page, filled means that its report list has entries. The list is asked whenever
        // the memo's text changes, so it has to be set before the text that shows it.
        m_paint = std::make_unique<CReportPaint>(
            *memo, [page = m_page]() { return !page->reportList().isEmpty(); });
        return true;
    }

    /// The milliseconds from show to the painted report; negative when it did not come.
    double click()
    {
        // A visible page would get no show event, so it is hidden first, and the hiding is worked
        // off before the clock starts.
        m_page->hide();
        QCoreApplication::processEvents();
        m_paint->arm();
        const auto start = std::chrono::steady_clock::now();
        m_page->show();
        // Taken before any event is processed, so it holds what the show itself put into the memo.
        // The bare peer uses it as its starting text.
        m_heading = m_memo->toPlainText();
        // Turns without sleeping, since a pause here would add its own length to the measured
        // time.
        while (!m_paint->painted()) {
            if (std::chrono::steady_clock::now() - start > CLICK_TIMEOUT)
                return -1.0;
            QCoreApplication::processEvents();
        }
        const double measured = millisecondsSince(start);
        // The drive holds two errors, so a painted list of a single entry is a failed click, not a
        // fast one.
        return m_page->reportList().size() > 1 ? measured : -1.0;
    }

    void setCommMode(NSComm::EUpdateMode mode) { m_thread->setCommMode(mode); }
    /// The memo's text at the last show, before the read, and after it.
    const QString &heading() const { return m_heading; }
    QString report() const { return m_memo->toPlainText(); }
    QFont memoFont() const { return m_memo->font(); }
    bool waitOnline() const
    {
        const auto end = std::chrono::steady_clock::now() + ONLINE_TIMEOUT;
        // Sleeps between looks at the shared data and processes no Qt events, so the window stands
        // still during the wait.
        while (m_data.getRntData(E_RNT_ONLINE).getInt() != 1) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    CDevSim &sim() { return *m_sim; }

private:
    // The order of the members matters. m_data is built from m_level, and destruction runs from
    // the bottom up, so the thread goes before the link and the data it points to, and the
    // simulator goes after all three.
    EUserLevel m_level = 0;
    std::unique_ptr<CDevSim> m_sim;
    CCustomData m_data{m_level};
    CqvnCustomComm m_link;
    std::unique_ptr<CqvnCommBaseThread> m_thread;
    std::unique_ptr<QWidget> m_window;
    TFormErrorList *m_page = nullptr;           // child of the window
    QPlainTextEdit *m_memo = nullptr;           // the page's
    QString m_heading;
    std::unique_ptr<CReportPaint> m_paint;
};

// The bare peer: the page's requests by a bare master, and a bare window with the page's
// controls showing the page's texts.
class CBarePeer : public QObject
{
public:
    /// False after the reason was printed.
    bool open(const sRow &row, const QList<sDevSimRequest> &requests, const QString &heading,
              const QString &report, const QFont &memoFont)
    {
        m_sim = startDrive(row, row.baud);
        if (!m_sim || !m_port.open(m_sim->slavePath(), row.baud)) {
            std::fprintf(stderr, "bare peer: no port at %d Bd\n", row.baud);
            return false;
        }
        // An answer length of 0 means that the request has no answer; learnAnswers replaces it
        // where one comes.
        for (const sDevSimRequest &request : requests)
            m_requests.push_back({request.index, request.data, 0});
        // Done before the window exists, so the slow probing for answers stays out of every timed
        // click.
        if (!learnAnswers())
            return false;
        m_heading = heading;
        m_report = report;

        m_window = std::make_unique<QWidget>();
        m_window->resize(WINDOW_WIDTH, WINDOW_HEIGHT);
        auto *layout = new QVBoxLayout(m_window.get());
        m_page = new QFrame(m_window.get());
        layout->addWidget(m_page);
        auto *page = new QVBoxLayout(m_page);
        page->setContentsMargins(0, 0, 0, 0);
        page->setSpacing(0);
        auto *panel = new QFrame(m_page);
        auto *buttons = new QHBoxLayout(panel);
        for (const char *text : {"Reload", "Comment", "Save", "Print"}) {
            auto *button = new QToolButton(panel);
            button->setText(QString::fromLatin1(text));
            buttons->addWidget(button);
        }
        page->addWidget(panel);
        m_memo = new QPlainTextEdit(m_page);
        m_memo->setReadOnly(true);
        // With the bar always there, the text area keeps its width whether or not the text
        // overflows, and the lines break alike.
        m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_memo->setFont(memoFont);
        page->addWidget(m_memo, 1);
        // Two filters watch this viewport: this object starts the read at the first paint, and the
        // CReportPaint below ends the click at the paint that has the report.
        m_memo->viewport()->installEventFilter(this);
        m_paint = std::make_unique<CReportPaint>(
            *m_memo, [this]() { return m_memo->toPlainText().size() > m_heading.size(); });
        m_page->hide();
        m_window->show();
        QCoreApplication::processEvents();
        return true;
    }

    /// As the page's click; negative when the exchanges failed or the paint did not come.
    double click()
    {
        m_page->hide();
        QCoreApplication::processEvents();
        m_paint->arm();
        m_failed = false;
        const auto start = std::chrono::steady_clock::now();
        // Putting the heading back is inside the timed part, and it also clears the report of the
        // click before, so that the report's arrival is a change of text again.
        m_memo->setPlainText(m_heading);
        // Set before the show, so that the first paint after it finds the flag and starts the
        // read.
        m_readPending = true;
        m_page->show();
        // Looks at m_failed as well, so a refused exchange ends the click at once instead of after
        // the timeout.
        while (!m_paint->painted() && !m_failed) {
            if (std::chrono::steady_clock::now() - start > CLICK_TIMEOUT)
                return -1.0;
            QCoreApplication::processEvents();
        }
        return m_failed ? -1.0 : millisecondsSince(start);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the first paint of a click starts a read; the flag is cleared at once, so the later
        // paint with the report does not start another.
        if (event->type() == QEvent::Paint && m_readPending) {
            m_readPending = false;
            // Queued, because read blocks until all exchanges are done. A direct call would run
            // them before the heading is drawn, while the page paints first and reads afterwards.
            QMetaObject::invokeMethod(this, &CBarePeer::read, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    struct sBareRequest
    {
        quint8 index;
        QByteArray data;
        int answer;             ///< the answer telegram's bytes; 0 without one
    };

    /// One request, its ACK and, when it has one, the answer and the ACK for it.
    bool exchange(const sBareRequest &request)
    {
        const QByteArray ack(1, char(NTelegram::ACK));
        // The counter is shared with learnAnswers, so it runs on from the probing through all
        // clicks, and as a quint8 it goes from 255 back to 0.
        if (!m_port.write(NTelegram::build(++m_counter, request.index, request.data)))
            return false;
        if (request.answer == 0)
            return m_port.read(1, ANSWER_WAIT, BYTE_GAP) == ack;
        // The ACK and the answer are fetched in one read of known length, so it need not wait for
        // a gap to find the end. An answer of 21 bytes makes it a read of 22.
        const QByteArray reply = m_port.read(1 + request.answer, ANSWER_WAIT, BYTE_GAP);
        // The size is checked before the first byte is looked at, so an empty reply is not
        // indexed, and the closing ACK goes out only for a complete answer.
        return reply.size() == 1 + request.answer && reply[0] == ack[0] && m_port.write(ack);
    }

    /// The length of each request's answer, from one exchange of each.
    bool learnAnswers()
    {
        const QByteArray ack(1, char(NTelegram::ACK));
        // Taken by reference, since the length found is stored in the request itself.
        for (sBareRequest &request : m_requests) {
            if (!m_port.write(NTelegram::build(++m_counter, request.index, request.data))
                || m_port.read(1, ANSWER_WAIT, BYTE_GAP) != ack) {
                std::fprintf(stderr, "bare peer: request %d refused\n", request.index);
                return false;
            }
            // The first byte of an answer gives the number of bytes after it. If none comes within
            // ANSWER_START, the request keeps its 0, and later exchanges wait for the ACK only.
            const QByteArray length = m_port.read(1, ANSWER_START, BYTE_GAP);
            if (length.isEmpty())
                continue;
            // The conversion matters for long answers: where char is signed, a byte of 200 would
            // otherwise be read as -56.
            const int rest = quint8(length[0]);
            if (m_port.read(rest, ANSWER_WAIT, BYTE_GAP).size() != rest || !m_port.write(ack))
                return false;
            // Counts the length byte too: a first byte of 20 means 20 more bytes and an answer of
            // 21.
            request.answer = rest + 1;
        }
        return true;
    }

    // Runs in the GUI thread from the event queue and holds it until the last exchange is over.
    // Setting the report then triggers the text change and the paint that end the click; a failed
    // exchange leaves the text alone and sets m_failed instead.
    void read()
    {
        for (const sBareRequest &request : m_requests) {
            if (!exchange(request)) {
                m_failed = true;
                return;
            }
        }
        m_memo->setPlainText(m_report);
    }

    std::unique_ptr<CDevSim> m_sim;
    CSerialPort m_port;
    quint8 m_counter = 0;
    std::vector<sBareRequest> m_requests;
    QString m_heading;
    QString m_report;
    std::unique_ptr<QWidget> m_window;
    QFrame *m_page = nullptr;                   // children of the window
    QPlainTextEdit *m_memo = nullptr;
    std::unique_ptr<CReportPaint> m_paint;
    bool m_readPending = false;
    bool m_failed = false;
};

/// The bare peer's mean click over the given clicks, after one that lays it out; negative
/// when one failed.
double bareClick(const sRow &row, const CRig &rig, const QList<sDevSimRequest> &requests,
                 int clicks)
{
    CBarePeer peer;
    // The first click is not added to the total, since it includes the layout of the window's
    // contents, as the rig's first click does.
    if (!peer.open(row, requests, rig.heading(), rig.report(), rig.memoFont())
        || peer.click() < 0.0)
        return -1.0;
    double total = 0.0;
    for (int i = 0; i < clicks; ++i) {
        const double measured = peer.click();
        if (measured < 0.0)
            return -1.0;
        total += measured;
    }
    return total / clicks;
}

// One row: the idle click and its bytes, then the clicks while the loop polls.
bool benchRow(const sRow &row, int clicks, std::mt19937 &random, NBenchWire::CVerdicts &verdicts)
{
    CRig rig;
    if (!rig.open(row) || rig.click() < 0.0)        // the first show lays the page out
        return false;
    // With the loop idle, the simulator's counters hold only what the page itself sends and
    // receives.
    rig.setCommMode(NSComm::E_UPDATE_IDLE);
    // 40 clicks give 10 idle ones; 3 would give 0, so at least one is kept, as the means divide by
    // this number.
    const int idleClicks = std::max(1, clicks / IDLE_SHARE);
    double idle = 0.0;
    long long bytes = 0;
    QList<sDevSimRequest> requests;
    for (int i = 0; i < idleClicks; ++i) {
        // The last ACK of the click before may still be on its way; cleared too early, the records
        // would count it for this click.
        std::this_thread::sleep_for(SETTLE);
        rig.sim().clearRecords();
        const double measured = rig.click();
        std::this_thread::sleep_for(SETTLE);
        const sDevSimCounters counters = rig.sim().counters();
        // A single status poll would add its bytes to the page's wire time and loosen the target,
        // so the row is given up instead.
        if (measured < 0.0 || counters.telegramsPerIndex[CMD_STATUS] != 0) {
            std::fprintf(stderr, "the idle click failed at %d Bd\n", row.baud);
            return false;
        }
        // Each click adds its share, so idle is the mean after the last one.
        idle += measured / idleClicks;
        // Bytes and requests are overwritten in each round, so both come from the last idle click
        // and belong together.
        bytes = counters.bytesReceived + counters.bytesSent;
        requests = rig.sim().requestLog();
    }
    const double wire = NBenchWire::bytesMilliseconds(row.baud, bytes);
    rig.setCommMode(NSComm::E_UPDATE_CYCLIC);
    // The timed clicks need the loop polling again, so they wait until the data says online.
    if (!rig.waitOnline())
        return false;

    const double statusWire = NBenchWire::exchangeMilliseconds(row.baud, {0, row.statusAnswer});
    // The pause before a click is drawn from the length of one whole status exchange, so no part
    // of the exchange is favoured.
    std::uniform_real_distribution<double> phase(0.0, statusWire);
    double total = 0.0;
    double longest = 0.0;
    // Polls already made since the loop was switched on are taken off below, so that only those
    // during the clicks are shown.
    const int statusBefore = rig.sim().counters().telegramsPerIndex[CMD_STATUS];
    for (int i = 0; i < clicks; ++i) {
        // a click falls anywhere in the loop's status exchange
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(phase(random)));
        const double measured = rig.click();
        if (measured < 0.0) {
            std::fprintf(stderr, "click %d failed at %d Bd\n", i, row.baud);
            return false;
        }
        total += measured;
        longest = std::max(longest, measured);
    }
    const int polls = rig.sim().counters().telegramsPerIndex[CMD_STATUS] - statusBefore;
    // Comes after the clicks because it takes over the texts of the rig's last one, and it repeats
    // the requests logged in the idle clicks.
    const double bare = bareClick(row, rig, requests, idleClicks);
    if (bare < 0.0) {
        std::fprintf(stderr, "the bare peer failed at %d Bd\n", row.baud);
        return false;
    }
    const double mean = total / clicks;
    // A click at a random moment finds half of the running exchange still ahead of it on the mean.
    const double line = statusWire / 2.0;
    const double floor = std::max(wire, bare) + line;
    const bool wireReachable = bare + line <= CLICK_TARGET * (wire + line);
    const double ratio = mean / (wireReachable ? wire + line : floor);
    const char *verdict = verdicts.check(ratio <= CLICK_TARGET, row.article, row.baud, ratio,
                                         wireReachable ? "<= 1.10 of the wire"
                                                       : "<= 1.10 of the bare peer");
    // Both ratios, to the wire and to the floor, are printed in every row; the word in the last
    // column tells which one the verdict used.
    std::printf("%-13s %7d %6lld %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %7.3f %7.3f %7.3f %7.3f "
                "%6d %8s %s\n",
                row.article, row.baud, bytes, wire, line, idle, bare, mean, longest,
                idle / wire, mean / wire, mean / (wire + line), mean / floor, polls, verdict,
                wireReachable ? "(wire)" : "(peer)");
    // True also for a missed target, which verdicts has counted; false is kept for a row that
    // could not be measured, and main stops there.
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    if (NBenchWire::helpAsked(argc, argv, HELP))
        return 0;
    // Has to be set before the QApplication is made, which picks its platform plugin then. A value
    // from the environment is kept, so the bench can also run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int clicks = argc > 1 ? std::atoi(argv[1]) : DEFAULT_CLICKS;
    // atoi returns 0 for text that is no number, so such an argument ends here as well.
    if (clicks <= 0) {
        std::fprintf(stderr, "usage: pagebench [clicks]\n");
        return 2;
    }
    // the catalogue and the texts of the installation tree in the build
    NExecutable::setFilePathOverride(QStringLiteral(QVN_BUILD_BASE "/KQ_Exe/pagebench"));
    const CMessageBoxRecorder boxes;            // a box never blocks the bench
    // The fixed seed gives the same sequence of pauses in each run; the generator goes on from row
    // to row.
    std::mt19937 random(1);
    NBenchWire::CVerdicts verdicts;
    std::printf("error list, %d clicks per row; times in ms: wire, the mean wait for the "
                "exchange on the line, the idle click, the bare peer's click, the mean and "
                "longest click; the verdict is against the wire, or against the bare peer "
                "where that needs more than the target allows\n", clicks);
    std::printf("%-13s %7s %6s %8s %8s %8s %8s %8s %8s %7s %7s %7s %7s %6s %8s\n", "drive",
                "baud", "bytes", "wire", "line", "idle", "bare", "mean", "max", "idle/w",
                "mean/w", "m/(w+l)", "m/(b+l)", "polls", "verdict");
    for (const sRow &row : ROWS) {
        // The first row that cannot be measured ends the run, while a missed target lets the
        // remaining rows go on.
        if (!benchRow(row, clicks, random, verdicts)) {
            std::printf("FAIL: a run could not complete\n");
            return 1;
        }
    }
    for (const QString &text : boxes.texts())
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
    if (verdicts.missed() > 0) {
        std::printf("FAIL: %d target(s) missed\n", verdicts.missed());
        return 1;
    }
    std::printf("every target met\n");
    return 0;
}
