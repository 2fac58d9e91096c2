/*
 * Runs the simulated drive on a pseudo-terminal with one worker thread and lets other threads
 * change and inspect it meanwhile. start() opens the terminal and launches _run(), which waits for
 * input, passes it through _receive() to the drive, lets _sendPlanned() write the bursts that fall
 * due and then tells the drive the time. The drive is shared by the worker and the callers, so
 * each access after construction takes m_lock, which the worker releases before it waits or
 * writes. State, configuration and logged requests cross between threads as deep copies. stop()
 * raises m_stop and writes to a pipe that the worker's waits also watch, so they end early.
 */
#include "CDevSim.h"

#include "NDevSimTypes.h"

#include <QtDebug>

#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <sys/prctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace
{
// The longest the worker waits for input before it looks again for planned bursts and advances the
// drive.
constexpr int POLL_INTERVAL_MS = 10;
constexpr int READ_CHUNK = 512;
constexpr unsigned long WORKER_TIMER_SLACK_NS = 1000;

// Reads errno, so it has to be called right after the failing call, before anything else can
// overwrite it.
QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(
                                                                 std::strerror(errno)));
}

// A rate outside this list gives -1, so the line text becomes "-1 Bd 8N1" and differs from that of
// any rate listed here.
int baudOf(speed_t speed)
{
    switch (speed) {
    case B1200:
        return 1200;
    case B2400:
        return 2400;
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    case B230400:
        return 230400;
    default:
        return -1;
    }
}

/// The line settings as the device runs them: its rate, 8 data bits, no parity, 1 stop bit.
QString lineText(int baud)
{
    // _receive() compares this text with that of _programLine(), so both must keep exactly the
    // same format.
    return QStringLiteral("%1 Bd 8N1").arg(baud);
}

// Carries the count since the epoch over unchanged and converts only the tick unit; steadyTime()
// is the way back. Both clocks must therefore count from the same zero.
CDevSimDrive::Time lineTime(std::chrono::steady_clock::time_point at)
{
    return CDevSimDrive::Time(
        std::chrono::duration_cast<CDevSimDrive::Clock::duration>(at.time_since_epoch()));
}

std::chrono::steady_clock::time_point steadyTime(CDevSimDrive::Time at)
{
    return std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(at.time_since_epoch()));
}

CDevSimDrive::Time lineNow()
{
    return lineTime(std::chrono::steady_clock::now());
}

// Copies that share no buffer with the original, so no Qt container is shared between the
// worker and the caller's thread.
QByteArray detached(const QByteArray &bytes)
{
    return QByteArray(bytes.constData(), bytes.size());
}

QString detached(const QString &text)
{
    return QString(text.constData(), text.size());
}

// The plain copy still shares its buffers with the original through Qt's implicit sharing, so each
// text and byte array is then replaced by a deep copy. A Qt container added to the state has to be
// added here as well, or both threads would hold the same buffer.
sDevSimState detached(const sDevSimState &state)
{
    sDevSimState copy = state;
    for (QString *text : {&copy.article, &copy.softwareName, &copy.softwareType,
                          &copy.softwareIdent, &copy.serialNumber, &copy.productionDate,
                          &copy.hardwareVersion, &copy.epromId, &copy.hardwareConfig,
                          &copy.password})
        *text = detached(*text);
    for (QByteArray *bytes : {&copy.parameterBlock, &copy.measurementData, &copy.debugData})
        *bytes = detached(*bytes);
    for (QByteArray &set : copy.motorSets)
        set = detached(set);
    // The list is built anew instead of being changed in place, so neither the list nor its
    // records share memory with the original.
    QList<QByteArray> records;
    for (const QByteArray &record : state.firmwareRecords)
        records.append(detached(record));
    copy.firmwareRecords = records;
    return copy;
}

sDevSimConfig detached(const sDevSimConfig &config)
{
    sDevSimConfig copy = config;
    copy.unlockCode = detached(config.unlockCode);
    return copy;
}

// Adds the flag to those already set, so that a program started by this process does not inherit
// the terminal. openpty() has no option for this, unlike pipe2() in start().
bool setCloseOnExec(int fd)
{
    const int flags = fcntl(fd, F_GETFD);
    return flags >= 0 && fcntl(fd, F_SETFD, flags | FD_CLOEXEC) == 0;
}
} // namespace

CDevSim::CDevSim(const sDevSimConfig &config, const sDevSimState &state)
    : m_drive(detached(config), detached(state), lineNow())
{
}

CDevSim::~CDevSim()
{
    // The worker must be joined before the descriptors are closed, as it polls, reads and writes
    // them without a lock.
    stop();
    for (const int fd : {m_master, m_slave, m_wakeRead, m_wakeWrite}) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool CDevSim::start(QString *errorText)
{
    auto fail = [errorText](const QString &text) {
        if (errorText)
            *errorText = text;
        return false;
    };
    if (m_worker.joinable())
        return fail(QStringLiteral("the simulator runs already"));
    // After a stop() the terminal is still open, so a restart keeps the same slave path and a
    // program connected to it.
    if (m_master < 0) {
        if (openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0)
            return fail(systemError("openpty"));
        std::array<char, 128> name{};
        if (ptsname_r(m_master, name.data(), name.size()) != 0)
            return fail(systemError("ptsname_r"));
        m_slavePath = QString::fromLocal8Bit(name.data());
        // The line keeps the terminal's own settings: setting them is the program's job.
        const int flags = fcntl(m_master, F_GETFL);
        // Without O_NONBLOCK a write to a full terminal could block the worker where stop() cannot
        // wake it; _writeNow() relies on getting an error instead.
        if (flags < 0 || fcntl(m_master, F_SETFL, flags | O_NONBLOCK) != 0
            || !setCloseOnExec(m_master) || !setCloseOnExec(m_slave))
            return fail(systemError("fcntl"));
        // The reading end has to be non-blocking too: the loop in stop() that empties the pipe
        // ends only when read() fails on the empty pipe.
        std::array<int, 2> wake{};
        if (pipe2(wake.data(), O_CLOEXEC | O_NONBLOCK) != 0)
            return fail(systemError("pipe2"));
        m_wakeRead = wake[0];
        m_wakeWrite = wake[1];
    }
    {
        const std::scoped_lock lock(m_lock);
        m_drive.start(lineNow());
    }
    // stop() leaves the flag set, so it must be cleared before the thread is created; otherwise a
    // restarted worker would leave its loop at once.
    m_stop = false;
    m_worker = std::thread(&CDevSim::_run, this);
    return true;
}

void CDevSim::stop()
{
    if (!m_worker.joinable())
        return;
    // The flag goes first, so a worker woken by the byte already sees it. The worker does not read
    // the byte, which therefore also ends any later wait on its way out.
    m_stop = true;
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wakeWrite, &wake, 1);
    m_worker.join();
    char drained[16];
    // Emptied only after the join. A byte left behind would make the waits of the next worker
    // return immediately, and it would spin instead of sleeping.
    while (::read(m_wakeRead, drained, sizeof drained) > 0) {
    }
}

void CDevSim::injectFault(EDevSimFault fault, const sDevSimFault &setting)
{
    const std::scoped_lock lock(m_lock);
    m_drive.injectFault(fault, setting);
}

void CDevSim::clearFault(EDevSimFault fault)
{
    const std::scoped_lock lock(m_lock);
    m_drive.clearFault(fault);
}

void CDevSim::clearFaults()
{
    const std::scoped_lock lock(m_lock);
    m_drive.clearFaults();
}

void CDevSim::powerOff()
{
    const std::scoped_lock lock(m_lock);
    m_drive.powerOff();
}

void CDevSim::powerOn()
{
    const std::scoped_lock lock(m_lock);
    m_drive.powerOn(lineNow());
}

bool CDevSim::poweredOff() const
{
    const std::scoped_lock lock(m_lock);
    return m_drive.poweredOff();
}

std::optional<sDevSimFault> CDevSim::fault(EDevSimFault fault) const
{
    const std::scoped_lock lock(m_lock);
    return m_drive.fault(fault);
}

sDevSimState CDevSim::state() const
{
    const std::scoped_lock lock(m_lock);
    // The deep copy is made while the lock is held, since the worker may change the drive's state
    // as soon as it is released.
    return detached(m_drive.state());
}

bool CDevSim::setState(const sDevSimState &state, QString *errorText)
{
    return modifyState([&state](sDevSimState &current) { current = state; }, errorText);
}

bool CDevSim::modifyState(const std::function<void(sDevSimState &)> &change, QString *errorText)
{
    const std::scoped_lock lock(m_lock);
    sDevSimState changed = detached(m_drive.state());
    change(changed);
    // The change worked on a copy, so the drive's own state is untouched if setState() refuses the
    // result. It is detached again because the callback may have assigned containers that the
    // caller still shares.
    return m_drive.setState(detached(changed), lineNow(), errorText);
}

int CDevSim::baudRate() const
{
    const std::scoped_lock lock(m_lock);
    return m_drive.baudRate();
}

sDevSimCounters CDevSim::counters() const
{
    const std::scoped_lock lock(m_lock);
    return m_drive.counters();
}

QList<sDevSimRequest> CDevSim::requestLog() const
{
    const std::scoped_lock lock(m_lock);
    QList<sDevSimRequest> log;
    for (const sDevSimRequest &request : m_drive.requestLog())
        log.append({request.index, request.counter, detached(request.data), request.baudRate});
    return log;
}

std::chrono::steady_clock::time_point CDevSim::lastSentAt() const
{
    const std::scoped_lock lock(m_lock);
    return steadyTime(m_drive.lastSentAt());
}

bool CDevSim::awaitsReply() const
{
    const std::scoped_lock lock(m_lock);
    return m_drive.awaitsReply();
}

void CDevSim::clearRecords()
{
    const std::scoped_lock lock(m_lock);
    m_drive.clearRecords();
}

// The timer slack belongs to the calling thread, so it has to be set here in the worker and not in
// start().
void CDevSim::_run()
{
    // Byte times at 115200 Bd are 87 us: the default timer slack of 50 us would stretch them.
    (void)prctl(PR_SET_TIMERSLACK, WORKER_TIMER_SLACK_NS);
    std::array<char, READ_CHUNK> buffer{};
    while (!m_stop) {
        std::array<pollfd, 2> watched = {{{m_master, POLLIN, 0}, {m_wakeRead, POLLIN, 0}}};
        const int ready = ::poll(watched.data(), watched.size(), POLL_INTERVAL_MS);
        if (m_stop)
            break;
        // Input is tested before hang-up, because poll() can report both together and the bytes
        // still waiting should be read first.
        if (ready > 0 && (watched[0].revents & POLLIN)) {
            const ssize_t count = ::read(m_master, buffer.data(), buffer.size());
            if (count > 0)
                _receive(QByteArray(buffer.data(), int(count)), Clock::now());
        } else if (ready > 0 && (watched[0].revents & (POLLHUP | POLLERR))) {
            // A hang-up makes poll() return at once each time, so without this wait the loop would
            // use a whole processor.
            _pause(std::chrono::milliseconds(POLL_INTERVAL_MS));    // no reader on the slave
        }
        _sendPlanned();
        const std::scoped_lock lock(m_lock);
        m_drive.advance(lineNow());
    }
}

void CDevSim::_receive(const QByteArray &bytes, Clock::time_point now)
{
    const CDevSimDrive::Time at = lineTime(now);
    int baud = 0;
    bool matches = false;
    // Filled under the lock but logged after its release, so a message handler that calls the
    // simulator does not deadlock.
    QString mismatch;       ///< to be logged: the first bytes of a new mismatch
    {
        const std::scoped_lock lock(m_lock);
        baud = m_drive.baudRate();
        if (m_drive.linkCut(at)) {
            m_drive.receive(bytes, at, baud);        // swallowed by the cut
            return;
        }
        // Read under the same lock as the device's rate, so that rate cannot change between the
        // comparison and the handover to the drive.
        const QString programLine = _programLine();
        matches = programLine == lineText(baud);
        if (!matches && programLine != m_loggedMismatch)
            mismatch = programLine;
        m_drive.receive(bytes, at, matches ? baud : CDevSimDrive::UNREADABLE);
    }
    // Forgetting the mismatch once the line fits lets the same one be logged again later. With the
    // device at 19200 Bd, a program at 9600 Bd is reported once however much it sends, and once
    // more if it returns to 9600 after a spell at 19200.
    if (matches)
        m_loggedMismatch.clear();
    if (!mismatch.isEmpty()) {
        m_loggedMismatch = mismatch;
        qWarning().noquote() << "devsim: the program's line is" << mismatch << "but the device's"
                             << lineText(baud) << "- its bytes are dropped";
    }
}

void CDevSim::_sendPlanned()
{
    while (!m_stop) {
        std::optional<CDevSimDrive::sBurst> burst;
        bool paced = true;
        {
            const std::scoped_lock lock(m_lock);
            // Only looks at the next burst to learn when it ends; it stays with the drive during
            // the wait, so a fault or a power-off can still remove it.
            burst = m_drive.nextBurst();
            paced = m_drive.config().pacing;
        }
        if (!burst)
            return;
        // The whole burst in one write once its last byte would have left the wire: a late
        // wake-up delays it, but can never open a gap inside it that the device did not mean.
        _pauseUntil(steadyTime(burst->end(paced)));
        if (m_stop)
            return;
        {
            const std::scoped_lock lock(m_lock);
            // Fetched again after the wait, and this copy is the one written, as the plan may have
            // changed while the lock was free.
            burst = m_drive.takeBurst();
        }
        if (!burst)
            return;                 // cut or switched off meanwhile
        const int written = _writeNow(burst->bytes.constData(), int(burst->bytes.size()));
        const std::scoped_lock lock(m_lock);
        m_drive.noteSent(written, lineNow());
    }
}

// Returns how many bytes the terminal took, which may be fewer than asked. Of 20 bytes a first
// write may take 12; the loop offers the other 8, and if that fails with a full buffer the result
// is 12. Only an interrupted call is repeated.
int CDevSim::_writeNow(const char *bytes, int count)
{
    int written = 0;
    while (written < count) {
        const ssize_t result = ::write(m_master, bytes + written, size_t(count - written));
        if (result > 0) {
            written += int(result);
        } else if (result < 0 && errno == EINTR) {
            continue;
        } else {
            break;      // nobody reads the line: the bytes go nowhere, as on a wire
        }
    }
    return written;
}

void CDevSim::_pause(std::chrono::milliseconds duration)
{
    _pauseUntil(Clock::now() + duration);
}

// Returns at the given time or as soon as stop() is called. The remaining time is worked out anew
// on each turn, so a wait cut short by a signal simply continues, and a time already past returns
// at once.
void CDevSim::_pauseUntil(Clock::time_point end)
{
    while (!m_stop) {
        const std::chrono::nanoseconds left = end - Clock::now();
        if (left.count() <= 0)
            return;
        // timespec needs whole seconds and a rest below one second: 1.25 s becomes 1 and 250000000
        // ns. ppoll() takes nanoseconds, while the milliseconds of poll() would be too coarse for
        // single byte times.
        const auto seconds = std::chrono::floor<std::chrono::seconds>(left);
        const timespec timeout{time_t(seconds.count()), long((left - seconds).count())};
        pollfd wake{m_wakeRead, POLLIN, 0};
        ::ppoll(&wake, 1, &timeout, nullptr);
    }
}

QString CDevSim::_programLine() const
{
    // The master reads the settings of the pseudo-terminal's slave, the program's end. (The
    // terminal keeps 8 data bits without parity; rate and stop bits are the program's.)
    termios settings{};
    // On failure the text equals no device line, so _receive() treats the bytes as sent with the
    // wrong settings.
    if (tcgetattr(m_master, &settings) != 0)
        return QStringLiteral("unreadable");
    const speed_t output = cfgetospeed(&settings);
    const speed_t input = cfgetispeed(&settings);
    // An input speed of B0 means the same rate as the output in termios, so it is not a split
    // line.
    if (input != B0 && input != output)
        return QStringLiteral("split (%1 Bd in, %2 Bd out)").arg(baudOf(input))
            .arg(baudOf(output));
    int dataBits = 8;
    switch (settings.c_cflag & CSIZE) {
    case CS5:
        dataBits = 5;
        break;
    case CS6:
        dataBits = 6;
        break;
    case CS7:
        dataBits = 7;
        break;
    default:
        break;
    }
    // PARODD counts only while PARENB is set. A line at 9600 Bd with CS7, PARENB alone and no
    // CSTOPB reads "9600 Bd 7E1".
    const char parity = (settings.c_cflag & PARENB) ? ((settings.c_cflag & PARODD) ? 'O' : 'E')
                                                     : 'N';
    return QStringLiteral("%1 Bd %2%3%4").arg(baudOf(output)).arg(dataBits).arg(QChar(parity))
        .arg((settings.c_cflag & CSTOPB) ? 2 : 1);
}

// Asks for the worker's own processor clock, which another thread may read. The time counts from
// the start of the current worker, so it begins again after a restart, and a failed query also
// gives zero.
std::chrono::nanoseconds CDevSim::workerCpuTime()
{
    clockid_t clock{};
    timespec used{};
    if (!m_worker.joinable() || pthread_getcpuclockid(m_worker.native_handle(), &clock) != 0
        || clock_gettime(clock, &used) != 0)
        return {};
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}
