/*
 * The program's end of the line for the tests: a thin wrapper round one terminal descriptor, set
 * to raw mode so that bytes pass unchanged. Opening replaces a port already open, and the line is
 * set separately, so a test can leave the terminal's settings as they are. Reads wait with poll()
 * and return what has come, so callers judge success by the size.
 */
#include "CDevSimTestPort.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace
{
// A rate not listed gives 19200 and no error; 19200 itself takes this path too.
speed_t speedOf(int baud)
{
    switch (baud) {
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return B19200;
    }
}
} // namespace

CDevSimTestPort::~CDevSimTestPort()
{
    close();
}

bool CDevSimTestPort::open(const QString &path, int baud)
{
    return openAsItIs(path) && setBaudRate(baud);
}

bool CDevSimTestPort::openAsItIs(const QString &path)
{
    close();
    // Non-blocking, so that waiting is left to poll() and its time limits; O_NOCTTY keeps the
    // terminal from becoming the test's controlling one.
    m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    return m_fd >= 0;
}

bool CDevSimTestPort::setBaudRate(int baud)
{
    return setLine(baud, 1);
}

bool CDevSimTestPort::setLine(int baud, int stopBits)
{
    termios settings{};
    if (m_fd < 0 || tcgetattr(m_fd, &settings) != 0)
        return false;
    cfmakeraw(&settings);
    // cfmakeraw() sets 8 bits without parity but leaves the stop bits alone, so an earlier setting
    // of two must be cleared here.
    settings.c_cflag &= ~tcflag_t(CSTOPB);
    settings.c_cflag |= CLOCAL | CREAD;
    if (stopBits == 2)
        settings.c_cflag |= CSTOPB;
    cfsetspeed(&settings, speedOf(baud));
    return tcsetattr(m_fd, TCSANOW, &settings) == 0;
}

void CDevSimTestPort::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Marks the port as closed, which the other methods test for, and makes a second close
    // harmless.
    m_fd = -1;
}

// A write that takes only part of the bytes counts as failed; the rest is not sent.
bool CDevSimTestPort::write(const QByteArray &bytes)
{
    return m_fd >= 0 && ::write(m_fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
}

QByteArray CDevSimTestPort::read(int count, std::chrono::milliseconds deadline)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + deadline;
    QByteArray bytes;
    while (m_fd >= 0 && bytes.size() < count) {
        // Rounded up, so that a remainder below 1 ms does not become a zero timeout and a busy
        // loop.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0)
            break;
        pollfd watched{m_fd, POLLIN, 0};
        if (::poll(&watched, 1, int(left.count())) <= 0)
            continue;
        char buffer[256];
        // Takes no more than was asked for, so an answer that follows an ACK stays for the next
        // read.
        const ssize_t got = ::read(m_fd, buffer, size_t(std::min<int>(count - bytes.size(),
                                                                          sizeof buffer)));
        if (got > 0)
            bytes.append(buffer, int(got));
    }
    return bytes;
}

// Each arrival starts the quiet time anew, so it limits the gap between bytes and not the whole
// read.
QByteArray CDevSimTestPort::readUntilQuiet(std::chrono::milliseconds quiet)
{
    QByteArray bytes;
    while (m_fd >= 0) {
        pollfd watched{m_fd, POLLIN, 0};
        if (::poll(&watched, 1, int(quiet.count())) <= 0)
            break;
        char buffer[256];
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got > 0)
            bytes.append(buffer, int(got));
    }
    return bytes;
}
