#include "CSerialPort.h"

#include "NSystem.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr qint64 BITS_PER_BYTE_ON_WIRE = 10;     // start bit, 8 data bits, stop bit
constexpr milliseconds WRITE_SLACK{2000};        // beyond the wire time of the bytes
constexpr int GAP_PARTS_PER_COLLECT = 10;        // so a gap is seen at most a tenth late

struct sBaudCode
{
    int baud;
    speed_t code;
};

constexpr sBaudCode BAUD_CODES[] = {
    {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}};

speed_t speedCode(int baud)
{
    for (const sBaudCode &entry : BAUD_CODES) {
        if (entry.baud == baud)
            return entry.code;
    }
    return B0;
}

/// The events that came, 0 when `until` passed first or `cancel` became readable, -1 on
/// error (errno tells).
int waitFor(int fd, short events, Clock::time_point until, int cancel)
{
    for (;;) {
        const auto left = until - Clock::now();
        if (left <= Clock::duration::zero())
            return 0;
        const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left);
        const timespec timeout{time_t(nanoseconds.count() / 1000000000),
                               long(nanoseconds.count() % 1000000000)};
        pollfd entries[] = {{fd, events, 0}, {cancel, POLLIN, 0}};
        const int ready = ::ppoll(entries, cancel >= 0 ? 2 : 1, &timeout, nullptr);
        if (ready > 0 && entries[1].revents != 0)
            return 0;
        if (ready > 0)
            return entries[0].revents;
        if (ready < 0 && errno != EINTR)
            return -1;
    }
}

/// 8N1 raw without flow control at the rate; 0 or the error number.
int applyLineSettings(int fd, int baud, int when)
{
    const speed_t code = speedCode(baud);
    if (code == B0)
        return EINVAL;
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0)
        return errno;
    ::cfmakeraw(&settings);
    settings.c_cflag &= ~tcflag_t(CSIZE | PARENB | CSTOPB | CRTSCTS);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    settings.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY | INPCK);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (::cfsetispeed(&settings, code) != 0 || ::cfsetospeed(&settings, code) != 0)
        return errno;
    if (::tcsetattr(fd, when, &settings) != 0)
        return errno;

    // tcsetattr succeeds when any part of the settings was taken: check the parts that matter
    termios applied{};
    if (::tcgetattr(fd, &applied) != 0)
        return errno;
    const tcflag_t frame = CSIZE | PARENB | CSTOPB | CRTSCTS;
    if (::cfgetospeed(&applied) != code || (applied.c_cflag & frame) != CS8
        || (applied.c_iflag & (IXON | IXOFF)) != 0 || (applied.c_lflag & (ICANON | ECHO)) != 0)
        return EINVAL;
    return 0;
}

/// Takes the terminal exclusively and sets it up; 0 or the error number. `exclusive` tells
/// that the terminal's exclusive mode was set, to be lifted again on failure.
int takeTerminal(int fd, int baud, bool &exclusive)
{
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0)
        return errno;                           // not a terminal
    // TIOCEXCL does not bind a privileged process; the lock keeps two ports apart even then
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? EBUSY : errno;
    if (::ioctl(fd, TIOCEXCL) != 0)
        return errno;
    exclusive = true;
    if (const int error = applyLineSettings(fd, baud, TCSANOW))
        return error;
    int modemLines = TIOCM_DTR | TIOCM_RTS;
    // a pseudo-terminal has no modem lines
    if (::ioctl(fd, TIOCMBIC, &modemLines) != 0 && errno != ENOTTY && errno != EINVAL)
        return errno;
    return 0;
}
} // namespace

CSerialPort::~CSerialPort()
{
    close();
    if (m_cancelEvent >= 0)
        ::close(m_cancelEvent);
}

void CSerialPort::cancelWaits()
{
    m_cancelled = true;
    const int event = m_cancelEvent;
    if (event >= 0)
        (void)::eventfd_write(event, eventfd_t(1));
}

bool CSerialPort::isSupportedBaudRate(int baud)
{
    return speedCode(baud) != B0;
}

bool CSerialPort::open(const QString &devicePath, int baud)
{
    if (isOpen())
        close();
    if (!isSupportedBaudRate(baud))
        return _fail(EINVAL);
    const QByteArray path = QFile::encodeName(devicePath);
    if (path.isEmpty())
        return _fail(ENOENT);

    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return _fail(errno);
    bool exclusive = false;
    if (const int error = takeTerminal(fd, baud, exclusive)) {
        if (exclusive)
            ::ioctl(fd, TIOCNXCL);
        ::close(fd);                            // a later open must find the device free
        return _fail(error);
    }

    // kept from the first open on: a wait on the port can be cancelled from another thread
    if (m_cancelEvent < 0) {
        m_cancelEvent = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        // after the store: a cancel before it has found no event to wake
        if (m_cancelled && m_cancelEvent >= 0)
            (void)::eventfd_write(m_cancelEvent, eventfd_t(1));
    }
    m_baud = baud;
    m_fd = fd;
    m_lastError = 0;
    return true;
}

bool CSerialPort::isOpen() const
{
    return m_fd >= 0;
}

bool CSerialPort::close()
{
    const int fd = m_fd.exchange(-1);
    if (fd < 0)
        return true;
    m_baud = 0;
    ::ioctl(fd, TIOCNXCL);                      // others may open the device after us
    // Linux releases the descriptor even when close reports EINTR
    if (::close(fd) != 0 && errno != EINTR)
        return _fail(errno);
    return true;
}

bool CSerialPort::setBaudRate(int baud)
{
    if (!isOpen())
        return _fail(EBADF);
    if (!isSupportedBaudRate(baud))
        return _fail(EINVAL);
    if (const int error = applyLineSettings(m_fd, baud, TCSADRAIN))
        return _fail(error);
    m_baud = baud;
    return true;
}

int CSerialPort::baudRate() const
{
    return m_baud;
}

bool CSerialPort::write(QByteArrayView bytes)
{
    const int fd = m_fd;
    const qint64 baud = m_baud;
    if (fd < 0 || baud <= 0)
        return _fail(EBADF);
    const qint64 wireTime = (bytes.size() * BITS_PER_BYTE_ON_WIRE * 1000 + baud - 1) / baud;
    const auto end = Clock::now() + WRITE_SLACK + milliseconds(wireTime);
    m_lastByteAt = {};                          // the device answers this first: nothing flows
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + sent, size_t(bytes.size() - sent));
        if (put > 0) {
            sent += put;
            continue;
        }
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return _fail(errno);
        const int events = waitFor(fd, POLLOUT, end, m_cancelEvent);
        if (events == 0)
            return _fail(ETIMEDOUT);
        if (events < 0)
            return _fail(errno);
        if (!(events & POLLOUT))
            return _fail(EIO);
    }
    return true;
}

QByteArray CSerialPort::read(int count, milliseconds deadline, milliseconds gap)
{
    const int fd = m_fd;
    if (fd < 0) {
        _fail(EBADF);
        return {};
    }
    if (count <= 0)
        return {};
    const auto end = Clock::now() + std::max(deadline, milliseconds(0));
    gap = std::max(gap, milliseconds(0));

    const Clock::duration byteTime = Clock::duration(std::chrono::seconds(BITS_PER_BYTE_ON_WIRE))
                                     / std::max(1, int(m_baud));
    const Clock::duration collectTime = Clock::duration(gap) / GAP_PARTS_PER_COLLECT;

    QByteArray bytes(count, Qt::Uninitialized);
    int have = 0;
    Clock::time_point lastByte;
    bool hungUp = false;
    // since the last wait; bytes that came just before this read count: their rest follows
    bool bytesCame = Clock::now() - m_lastByteAt < collectTime;
    while (have < count && !m_cancelled) {
        // never more than asked for: the rest stays in the driver for the next read
        const int asked = count - have;
        const ssize_t got = ::read(fd, bytes.data() + have, size_t(asked));
        if (got > 0) {
            have += int(got);
            lastByte = Clock::now();
            m_lastByteAt = lastByte;
            bytesCame = true;
            if (got == asked)
                continue;
            // the driver gave all it had: wait for more below
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            _fail(errno);
            break;
        } else if (hungUp) {
            // a hung-up terminal reads as empty and polls as ready: waiting again would spin
            _fail(EIO);
            break;
        }
        if (bytesCame && collectTime > Clock::duration::zero()) {
            // the rest is on its way: let it come in rather than waking for every byte
            bytesCame = false;
            const Clock::duration rest = byteTime * (count - have);
            std::this_thread::sleep_until(std::min(end, Clock::now()
                                                            + std::min(rest, collectTime)));
            continue;
        }
        const auto until = have == 0 ? end : std::min(end, lastByte + gap);
        const int events = waitFor(fd, POLLIN, until, m_cancelEvent);
        if (events == 0)
            break;
        if (events < 0) {
            _fail(errno);
            break;
        }
        hungUp = (events & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    }
    bytes.truncate(have);
    return bytes;
}

bool CSerialPort::purgeInput()
{
    const int fd = m_fd;
    if (fd < 0)
        return true;
    if (::tcflush(fd, TCIFLUSH) != 0)
        return _fail(errno);
    return true;
}

bool CSerialPort::drainOutput()
{
    const int fd = m_fd;
    if (fd < 0)
        return true;
    while (::tcdrain(fd) != 0) {
        if (errno != EINTR)
            return _fail(errno);
    }
    return true;
}

int CSerialPort::lastError() const
{
    return m_lastError;
}

QString CSerialPort::lastErrorText() const
{
    const int error = m_lastError;
    return error == 0 ? QString() : NSystem::errorText(error);
}

bool CSerialPort::_fail(int errorCode)
{
    m_lastError = errorCode;
    return false;
}
