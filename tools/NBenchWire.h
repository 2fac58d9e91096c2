#pragma once

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

// What the benchmarks against the paced simulator share: the wire time of bytes and of
// exchanges on an 8N1 line, processor times, the targets met and missed, and --help.
namespace NBenchWire
{
/// Whether the first argument asks for help; then the help was printed.
inline bool helpAsked(int argc, char **argv, const char *help)
{
    if (argc < 2 || (std::strcmp(argv[1], "--help") != 0 && std::strcmp(argv[1], "-h") != 0))
        return false;
    std::fputs(help, stdout);
    return true;
}

constexpr int BITS_PER_BYTE = 10;                 // start, eight data bits, stop
constexpr int TELEGRAM_OVERHEAD = 7;

// One exchange: data bytes sent, answer bytes expected (-1: the device only acknowledges).
struct sExchange
{
    int data;
    int answer;
    int times = 1;
};

inline double bytesMilliseconds(int baud, long long bytes)
{
    return 1000.0 * double(bytes) * BITS_PER_BYTE / baud;
}

// The request and the device's ACK; with an answer also the answer and the program's ACK.
inline double exchangeMilliseconds(int baud, const sExchange &exchange)
{
    int bytes = exchange.data + TELEGRAM_OVERHEAD + 1;
    if (exchange.answer >= 0)
        bytes += exchange.answer + TELEGRAM_OVERHEAD + 1;
    return exchange.times * bytesMilliseconds(baud, bytes);
}

/// The processor time of the clock: CLOCK_PROCESS_CPUTIME_ID, CLOCK_THREAD_CPUTIME_ID.
inline std::chrono::nanoseconds cpuTime(clockid_t clock)
{
    timespec used{};
    (void)clock_gettime(clock, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

inline double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The targets met and missed; a miss is printed at once.
class CVerdicts
{
public:
    /// "ok" or "FAIL" for the table's last column.
    const char *check(bool met, const char *what, int baud, double ratio, const char *target)
    {
        if (!met) {
            ++m_missed;
            std::printf("FAIL %s at %d Bd: ratio %.3f, target %s\n", what, baud, ratio, target);
        }
        return met ? "ok" : "FAIL";
    }
    /// The same for a target that is not tied to a line rate.
    const char *check(bool met, const char *what, double ratio, const char *target)
    {
        if (!met) {
            ++m_missed;
            std::printf("FAIL %s: ratio %.3f, target %s\n", what, ratio, target);
        }
        return met ? "ok" : "FAIL";
    }
    int missed() const { return m_missed; }

private:
    int m_missed = 0;
};
} // namespace NBenchWire
