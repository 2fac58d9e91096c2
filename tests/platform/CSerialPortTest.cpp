/*
 * Drives the serial port class against a pseudo-terminal, so no hardware is needed: the port opens
 * the slave path while the test plays the device on the master. The fixture opens the port at
 * 19200 before each of its tests. Reads are judged by their bytes and often by elapsed time too,
 * since a read may end by its count, a gap of silence, its deadline, a cancellation or a hang-up.
 * A parameterized suite then tries opens that must be refused and compares descriptor counts
 * around them.
 */
#include "CSerialPort.h"

#include <QDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace
{
// A pseudo-terminal whose slave path the port opens; the test plays the device on the master.
class CPseudoTerminal
{
public:
    // A constructor can't return failure, so a failed openpty() leaves the master at -1 and the
    // path empty for isValid() to report. The master is made non-blocking because receive() relies
    // on read() returning at once when nothing is there.
    CPseudoTerminal()
    {
        int slave = -1;
        if (::openpty(&m_master, &slave, nullptr, nullptr, nullptr) != 0)
            return;
        // ttyname() works on an open descriptor, so the path has to be taken before the slave is
        // closed.
        m_slavePath = QString::fromLocal8Bit(::ttyname(slave));
        ::close(slave);                         // the port opens it anew, as a device would be
        ::fcntl(m_master, F_SETFL, O_NONBLOCK);
    }
    ~CPseudoTerminal() { closeMaster(); }
    // A copy would own the same descriptor and close it a second time.
    CPseudoTerminal(const CPseudoTerminal &) = delete;
    CPseudoTerminal &operator=(const CPseudoTerminal &) = delete;

    bool isValid() const { return m_master >= 0 && !m_slavePath.isEmpty(); }
    QString slavePath() const { return m_slavePath; }

    // Setting the master back to -1 lets the destructor run after a test has closed it to play a
    // hang-up, without closing that number again.
    void closeMaster()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

    // A short or refused write on the non-blocking master gives false; nothing is retried.
    bool send(const QByteArray &bytes) const
    {
        return ::write(m_master, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }

    /// What the port sent, up to count bytes within the wait.
    QByteArray receive(int count, std::chrono::milliseconds wait) const
    {
        QByteArray bytes;
        const auto end = Clock::now() + wait;
        char buffer[4096];
        while (bytes.size() < count) {
            // Asking for no more than is still missing leaves surplus bytes in the terminal for a
            // later call.
            const ssize_t got = ::read(m_master, buffer, std::min<size_t>(sizeof buffer,
                                                                        count - bytes.size()));
            if (got > 0) {
                bytes.append(buffer, got);
                continue;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - Clock::now());
            if (left <= 0ms)
                break;
            // The cast above rounds down, so 1.9 ms left becomes 1 and poll() gets 2; without the
            // added 1 it could wake before the end and go round again.
            pollfd entry{m_master, POLLIN, 0};
            ::poll(&entry, 1, int(left.count()) + 1);
        }
        return bytes;
    }

private:
    int m_master = -1;
    QString m_slavePath;
};

// System is needed besides Files, because QDir does not count terminals, pipes and sockets as
// regular files. Only the difference between two counts means something.
int openDescriptorCount()
{
    return int(QDir("/proc/self/fd").entryList(QDir::Files | QDir::System).size());
}

std::chrono::milliseconds elapsedSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

class CSerialPortTest : public testing::Test
{
protected:
    // A fatal failure in SetUp() keeps the test body from running, so the tests may take an open
    // port for granted.
    void SetUp() override
    {
        ASSERT_TRUE(m_device.isValid());
        ASSERT_TRUE(m_port.open(m_device.slavePath(), 19200))
            << m_port.lastErrorText().toStdString();
    }

    /// The device sends first, pauses, then sends second, while the test reads.
    std::jthread sendInTwoParts(const QByteArray &first, std::chrono::milliseconds pause,
                                const QByteArray &second)
    {
        // The byte arrays are captured by copy, as the caller's temporaries are gone before the
        // thread has sent them. The returned jthread joins when it is destroyed, so the block that
        // holds it ends only after both parts are sent.
        return std::jthread([this, first, pause, second] {
            m_device.send(first);
            std::this_thread::sleep_for(pause);
            m_device.send(second);
        });
    }

    // Members are destroyed in reverse order, so the port closes while the master is still open.
    CPseudoTerminal m_device;
    CSerialPort m_port;
};

// The array is given its length of 10 because it holds a zero byte, at which a plain literal would
// be cut off.
TEST_F(CSerialPortTest, RawModePassesControlBytesBothWaysWithoutEcho)
{
    // flow control, line end, interrupt, end of file, erase and kill characters of a terminal
    const QByteArray bytes("\x11\x13\x0D\x0A\x00\x03\x04\x7F\x15\xFF", 10);
    ASSERT_TRUE(m_device.send(bytes));
    EXPECT_EQ(m_port.read(int(bytes.size()), 200ms, 50ms), bytes);
    EXPECT_TRUE(m_device.receive(1, 30ms).isEmpty()) << "the terminal echoed";

    ASSERT_TRUE(m_port.write(bytes));
    EXPECT_EQ(m_device.receive(int(bytes.size()), 200ms), bytes);
}

TEST_F(CSerialPortTest, PartialArrivalsAreCollectedIntoOneRead)
{
    const auto start = Clock::now();
    {
        // The pause of 20 ms is shorter than the allowed gap of 200 ms, so the read carries on and
        // returns with the seventh byte.
        const std::jthread device = sendInTwoParts("abc", 20ms, "defg");
        EXPECT_EQ(m_port.read(7, 1000ms, 200ms), "abcdefg");
    }
    EXPECT_LT(elapsedSince(start), 900ms) << "a complete read waited for the deadline";
}

TEST_F(CSerialPortTest, GapOfSilenceEndsReadAndKeepsTheRest)
{
    const auto start = Clock::now();
    {
        // Here the pause of 400 ms outlasts the gap of 50 ms. Leaving the block joins the sender,
        // so "defg" has been sent when the next read starts.
        const std::jthread device = sendInTwoParts("abc", 400ms, "defg");
        EXPECT_EQ(m_port.read(7, 3000ms, 50ms), "abc");
        EXPECT_LT(elapsedSince(start), 2000ms) << "the gap, not the deadline, ended the read";
    }
    EXPECT_EQ(m_port.read(7, 1000ms, 50ms), "defg");
}

// Counts how often the calling thread gave up the processor by itself, as it does when it blocks.
// RUSAGE_THREAD leaves out the other threads, so the sleeps of the sending one don't disturb the
// figure.
long voluntarySwitchesOfThisThread()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

TEST_F(CSerialPortTest, BytesTricklingAtTheLineRateWakeTheReadForFewOfThem)
{
    static constexpr int COUNT = 100;
    // Integer division gives 520 microseconds a byte, so 100 bytes take about 52 ms, far less than
    // the deadline of 2000 ms.
    static constexpr auto BYTE_TIME = std::chrono::microseconds(10'000'000 / 19200);
    QByteArray sent(COUNT, Qt::Uninitialized);
    for (int i = 0; i < COUNT; ++i)
        sent[i] = char(i);
    QByteArray got;
    long wakeUps = 0;
    {
        const std::jthread device([this, &sent] {
            const auto start = Clock::now();
            for (int i = 0; i < COUNT; ++i) {
                // Each send is timed from the common start, so one late wake-up doesn't delay all
                // the bytes after it.
                std::this_thread::sleep_until(start + i * BYTE_TIME);
                m_device.send(sent.mid(i, 1));
            }
        });
        const long before = voluntarySwitchesOfThisThread();
        got = m_port.read(COUNT, 2000ms, 50ms);
        wakeUps = voluntarySwitchesOfThisThread() - before;
    }
    EXPECT_EQ(got, sent);
    // 100 / 3 is 33, so at most 32 switches pass; a read that slept before nearly every byte would
    // come close to 100.
    EXPECT_LT(wakeUps, COUNT / 3) << "the read woke for nearly every byte";
}

TEST_F(CSerialPortTest, BytesBeyondTheCountStayForTheNextRead)
{
    ASSERT_TRUE(m_device.send("0123456789"));
    EXPECT_EQ(m_port.read(4, 200ms, 50ms), "0123");
    EXPECT_EQ(m_port.read(1, 200ms, 50ms), "4");
    // Ten bytes are asked for and five are left, so silence ends this read and not the count.
    EXPECT_EQ(m_port.read(10, 100ms, 30ms), "56789");
}

TEST_F(CSerialPortTest, SilentLineReturnsNothingAtTheDeadline)
{
    const auto start = Clock::now();
    EXPECT_TRUE(m_port.read(5, 100ms, 50ms).isEmpty());
    const auto elapsed = elapsedSince(start);
    // The lower bound also shows that the 50 ms gap does not end a read before its first byte;
    // until then only the deadline counts.
    EXPECT_GE(elapsed, 99ms);
    EXPECT_LT(elapsed, 500ms);
    EXPECT_EQ(m_port.lastError(), 0) << "silence is no failure";
}

// The program ends: a read waiting on a silent line, and every later one, return at once
// rather than at their deadline (a minute here).
TEST_F(CSerialPortTest, CancelledWaitsEndAtOnce)
{
    const auto start = Clock::now();
    // The delay lets the first read get into its wait. Should the cancellation come earlier, the
    // result is the same, since it holds for later reads too.
    std::jthread canceller([this] {
        std::this_thread::sleep_for(50ms);
        m_port.cancelWaits();
    });
    EXPECT_TRUE(m_port.read(5, 60s, 50ms).isEmpty());
    EXPECT_TRUE(m_port.read(5, 60s, 50ms).isEmpty());
    // The limit is half of one deadline, so it fails if either read waits its minute out.
    EXPECT_LT(elapsedSince(start), 30s);
}

TEST_F(CSerialPortTest, DeadlineEndsATrickleThatNeverPauses)
{
    const auto start = Clock::now();
    QByteArray got;
    {
        // The 26 bytes, 20 ms apart, take about 520 ms. No pause reaches the 50 ms gap, so the 200
        // ms deadline has to end the read, after roughly ten bytes.
        const std::jthread device([this] {
            for (int byte = 0; byte < 26; ++byte) {
                m_device.send(QByteArray(1, char('a' + byte)));
                std::this_thread::sleep_for(20ms);
            }
        });
        got = m_port.read(100, 200ms, 50ms);
        EXPECT_LT(elapsedSince(start), 450ms) << "the deadline, not the count, ended the read";
    }
    EXPECT_GE(got.size(), 1);
    EXPECT_LT(got.size(), 26);
    // The sender has been joined by now, so the second read finds the rest, and both parts
    // together must give the alphabet without a hole.
    EXPECT_EQ(got + m_port.read(100, 1000ms, 100ms), "abcdefghijklmnopqrstuvwxyz")
        << "a byte was lost";
}

TEST_F(CSerialPortTest, PurgeDiscardsWhatWasNotRead)
{
    ASSERT_TRUE(m_device.send("stale answer"));
    ASSERT_TRUE(m_port.purgeInput());
    EXPECT_TRUE(m_port.read(20, 50ms, 20ms).isEmpty());
    ASSERT_TRUE(m_device.send("\x06"));
    EXPECT_EQ(m_port.read(20, 200ms, 20ms), "\x06");
}

TEST_F(CSerialPortTest, WriteLargerThanTheDriverBufferSendsEveryByte)
{
    // The terminal can't hold this much at once, so the write finishes only if the other side
    // reads meanwhile, which is why a thread receives.
    QByteArray bytes(256 * 1024, Qt::Uninitialized);
    // The second term shifts the pattern every 251 bytes, so that a lost or swapped block shows:
    // byte 0 is 0, while byte 256 is 1792 + 1 = 1793, cut to 1.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 251);
    QByteArray received;
    {
        const std::jthread device([this, &received, &bytes] {
            received = m_device.receive(int(bytes.size()), 5000ms);
        });
        EXPECT_TRUE(m_port.write(bytes)) << m_port.lastErrorText().toStdString();
        EXPECT_TRUE(m_port.drainOutput());
    }
    // The receiving thread is joined at the end of the block, so its result can be read here
    // without a lock.
    EXPECT_TRUE(received == bytes);
}

TEST_F(CSerialPortTest, HangUpEndsReadAtOnceWithError)
{
    // Closing the master hangs up the slave. The port must tell this from silence, which returns
    // no bytes either but leaves the error at 0.
    m_device.closeMaster();
    const auto start = Clock::now();
    EXPECT_TRUE(m_port.read(5, 1000ms, 50ms).isEmpty());
    EXPECT_LT(elapsedSince(start), 500ms) << "a hang-up must not wait for the deadline";
    EXPECT_EQ(m_port.lastError(), EIO);
    EXPECT_FALSE(m_port.lastErrorText().isEmpty());
}

TEST_F(CSerialPortTest, SecondPortOnTheSameDeviceIsRefusedUntilTheFirstCloses)
{
    // Both ports live in one process, so the hold must work between single opens; a POSIX record
    // lock, owned by the process, would let the second one through.
    CSerialPort second;
    EXPECT_FALSE(second.open(m_device.slavePath(), 19200));
    EXPECT_EQ(second.lastError(), EBUSY);
    EXPECT_FALSE(second.isOpen());
    // the refused port must not lift the first one's hold
    CSerialPort third;
    EXPECT_FALSE(third.open(m_device.slavePath(), 19200));

    ASSERT_TRUE(m_port.close());
    EXPECT_TRUE(second.open(m_device.slavePath(), 19200)) << second.lastErrorText().toStdString();
    EXPECT_EQ(second.lastError(), 0);
}

TEST_F(CSerialPortTest, OpeningAnotherDeviceReleasesTheFirst)
{
    CPseudoTerminal other;
    ASSERT_TRUE(other.isValid());
    // Opening while open switches devices: the old one must become free for another port, and
    // reads must come from the new one.
    ASSERT_TRUE(m_port.open(other.slavePath(), 38400));
    EXPECT_EQ(m_port.baudRate(), 38400);

    CSerialPort second;
    EXPECT_TRUE(second.open(m_device.slavePath(), 19200)) << second.lastErrorText().toStdString();
    ASSERT_TRUE(other.send("x"));
    EXPECT_EQ(m_port.read(1, 200ms, 20ms), "x");
}

TEST_F(CSerialPortTest, ClosedPortRefusesTransferAndReopens)
{
    // After closing, transfers fail with EBADF instead of touching a stale descriptor, and the
    // next good open sets the error back to 0.
    ASSERT_TRUE(m_port.close());
    EXPECT_FALSE(m_port.isOpen());
    EXPECT_EQ(m_port.baudRate(), 0);
    EXPECT_TRUE(m_port.close()) << "closing a closed port";
    EXPECT_FALSE(m_port.write("x"));
    EXPECT_EQ(m_port.lastError(), EBADF);
    EXPECT_TRUE(m_port.read(1, 10ms, 10ms).isEmpty());
    EXPECT_FALSE(m_port.setBaudRate(19200));

    ASSERT_TRUE(m_port.open(m_device.slavePath(), 57600)) << m_port.lastErrorText().toStdString();
    EXPECT_EQ(m_port.lastError(), 0);
    ASSERT_TRUE(m_port.write("ping"));
    EXPECT_EQ(m_device.receive(4, 200ms), "ping");
    ASSERT_TRUE(m_device.send("pong"));
    EXPECT_EQ(m_port.read(4, 200ms, 20ms), "pong");
}

TEST_F(CSerialPortTest, SupportedRatesAreTakenAndOthersRefused)
{
    // The rate set last is 19200, which the loop of refusals expects to find unchanged after each
    // of them.
    for (const int baud : {38400, 57600, 115200, 19200}) {
        EXPECT_TRUE(m_port.setBaudRate(baud)) << baud;
        EXPECT_EQ(m_port.baudRate(), baud);
    }
    for (const int baud : {0, -19200, 9600, 14400, 19201, 230400}) {
        EXPECT_FALSE(m_port.setBaudRate(baud)) << baud;
        EXPECT_EQ(m_port.lastError(), EINVAL);
        EXPECT_EQ(m_port.baudRate(), 19200);
    }
    EXPECT_TRUE(m_port.isOpen());
    // A rate change rewrites the terminal settings, so this makes sure that the carriage return
    // still passes unaltered.
    ASSERT_TRUE(m_port.write("still raw\r"));
    EXPECT_EQ(m_device.receive(10, 200ms), "still raw\r");
}

struct sRefusedOpen
{
    // The name becomes part of the test's name. A path in angle brackets is a placeholder, which
    // the test replaces with a path that exists only at run time.
    const char *name;
    QString path;
    int baud;
    int error;
};

// GoogleTest finds this through the argument's namespace; without it a failing case would be shown
// as raw bytes.
void PrintTo(const sRefusedOpen &c, std::ostream *out)
{
    *out << c.name;
}

class CSerialPortRefusal : public testing::TestWithParam<sRefusedOpen>
{
};

TEST_P(CSerialPortRefusal, RefusesAndLeavesNoDescriptorBehind)
{
    sRefusedOpen c = GetParam();
    QTemporaryFile regularFile;
    ASSERT_TRUE(regularFile.open());
    CPseudoTerminal device;
    ASSERT_TRUE(device.isValid());
    if (c.path == "<regular file>")
        c.path = regularFile.fileName();
    if (c.path == "<pseudo-terminal>")
        c.path = device.slavePath();

    // Counted once the temporary file and the pseudo-terminal are open, so that a difference can
    // only come from the refused open.
    const int descriptors = openDescriptorCount();
    CSerialPort port;
    EXPECT_FALSE(port.open(c.path, c.baud));
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.lastError(), c.error) << port.lastErrorText().toStdString();
    EXPECT_FALSE(port.lastErrorText().isEmpty());
    EXPECT_EQ(openDescriptorCount(), descriptors);

    // a refused open holds nothing: the device is free for a proper open
    EXPECT_TRUE(port.open(device.slavePath(), 19200)) << port.lastErrorText().toStdString();
    EXPECT_EQ(port.lastError(), 0);
}

// The cases fail at different stages: no such path (ENOENT), a directory opened for writing
// (EISDIR), something that is no terminal (ENOTTY), and a terminal with a refused rate (EINVAL).
INSTANTIATE_TEST_SUITE_P(Paths, CSerialPortRefusal, testing::Values(
    sRefusedOpen{"regularFile", "<regular file>", 19200, ENOTTY},
    sRefusedOpen{"nullDevice", "/dev/null", 19200, ENOTTY},
    sRefusedOpen{"directory", "/tmp", 19200, EISDIR},
    sRefusedOpen{"missing", "/dev/quorivanth-missing-port", 19200, ENOENT},
    sRefusedOpen{"empty", "", 19200, ENOENT},
    sRefusedOpen{"rateNotSupported", "<pseudo-terminal>", 9600, EINVAL},
    sRefusedOpen{"rateZero", "<pseudo-terminal>", 0, EINVAL}),
    [](const auto &info) { return std::string(info.param.name); });
} // namespace
