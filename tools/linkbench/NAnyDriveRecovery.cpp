#include "NAnyDriveRecovery.h"

#include "CqvnCustomComm.h"

#include "CDevSim.h"
#include "NDevSimTypes.h"

#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

using namespace std::chrono_literals;

namespace
{
constexpr quint8 DEVICE_NUMBER = 62;
constexpr int DEVICE_NUMBER_LENGTH = 57;
constexpr int LENGTH_BYTE = DEVICE_NUMBER_LENGTH + 6;
constexpr int OTHER_BYTE = 0xA5;            ///< neither ACK, NAK nor a length byte
constexpr int CLEAN_READS = 2;
constexpr double TARGET = 5.0;              ///< clean exchanges beside the time-outs allowed
constexpr int FAST_DROP_MS = 150;

struct sCase
{
    const char *name;
    EDevSimFault fault;
    int value;
    bool silent;        ///< nothing reaches the program: a time-out is waited out
};

const sCase CASES[] = {
    {"request lost", EDevSimFault::LoseRequest, 0, true},
    {"reply lost", EDevSimFault::LoseReply, 0, true},
    {"ACK as length", EDevSimFault::DamageReply, LENGTH_BYTE, false},
    {"ACK as A5", EDevSimFault::DamageReply, OTHER_BYTE, false},
};

double millisecondsOf(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// One device-number read: its milliseconds, negative when it failed or the answer was not
// the expected one.
double timedRead(CqvnCustomComm &link, const QByteArray &expected, QByteArray *answer = nullptr)
{
    QByteArray payload;
    int length = DEVICE_NUMBER_LENGTH;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = link.getDevData(DEVICE_NUMBER, payload, length) == 0;
    const double took = millisecondsOf(std::chrono::steady_clock::now() - start);
    if (answer)
        *answer = payload;
    return ok && (expected.isEmpty() || payload == expected) ? took : -1.0;
}

struct sRow
{
    double clean = 0.0;         ///< mean clean read
    double faulted = 0.0;       ///< mean faulted read
    double next = 0.0;          ///< slowest read right after a faulted one
};

bool runRow(const sCase &c, int baud, int frameDrop, int answerDelay, int faultedReads,
            sRow &row)
{
    sDevSimType type;
    if (!NDevSimTypes::identify(QStringLiteral("047.80.3105A"), -1, &type))
        return false;
    sDevSimConfig config;
    config.pacing = true;
    config.moveActualValues = false;
    config.revertAfter = 24h;
    config.frameDrop = std::chrono::milliseconds(frameDrop);
    config.answerDelay = std::chrono::milliseconds(answerDelay);
    sDevSimState state = NDevSimTypes::defaultState(type);
    state.baudRate = baud;
    CDevSim sim(config, state);
    CqvnCustomComm link;
    if (!sim.start() || link.openCOMPort(sim.slavePath()) != 0 || link.setBoudRate(baud) != 0)
        return false;
    QByteArray expected;
    for (int i = 0; i < CLEAN_READS; ++i) {
        const double took = timedRead(link, expected, &expected);
        if (took < 0.0)
            return false;
        row.clean += took / CLEAN_READS;
    }
    sDevSimFault once;
    once.count = 1;
    once.index = DEVICE_NUMBER;
    once.value = c.value;
    for (int i = 0; i < faultedReads; ++i) {
        sim.injectFault(c.fault, once);
        const double faulted = timedRead(link, expected);
        const double next = timedRead(link, expected);
        if (faulted < 0.0 || next < 0.0)
            return false;
        row.faulted += faulted / faultedReads;
        row.next = std::max(row.next, next);
    }
    (void)link.closeCOMPort();
    return true;
}
} // namespace

bool NAnyDriveRecovery::bench(int faultedReads, NBenchWire::CVerdicts &verdicts)
{
    const double timeout = double(CqvnBaseComm::ANSWER_TIMEOUT.count());
    // the link's wait for the answer asked for again, for a drive that answers at once
    const double askWait
        = double((CqvnBaseComm::BYTE_GAP + CqvnBaseComm::RESEND_MARGIN).count());
    std::printf("\n%-14s %7s %5s %6s %11s %9s %9s %3s %7s %8s\n", "any drive", "baud", "drop",
                "delay", "faulted ms", "clean ms", "next ms", "T", "ratio", "verdict");
    for (const sCase &c : CASES) {
        for (const int baud : {19200, 115200}) {
            for (const int frameDrop : {50, 300, 900}) {
                for (const int answerDelay : {0, 300, 900}) {
                    sRow row;
                    if (!runRow(c, baud, frameDrop, answerDelay, faultedReads, row)) {
                        std::fprintf(stderr, "%s: a read failed at %d Bd, drop %d, delay %d\n",
                                     c.name, baud, frameDrop, answerDelay);
                        return false;
                    }
                    // A silent reply waits out one time-out, and telling a lost request from
                    // a lost reply takes the wait for the answer asked for again; a drive that
                    // may still hold the NAK as a partial frame when the request goes again
                    // may cost a second time-out.
                    const int allowed = !c.silent ? 0 : frameDrop <= FAST_DROP_MS ? 1 : 2;
                    const double gap = c.silent ? askWait : 0.0;
                    int timeouts = std::min(allowed, 1);
                    double ratio = (row.faulted - timeouts * timeout - gap) / row.clean;
                    if (ratio > TARGET && allowed > timeouts) {
                        timeouts = allowed;
                        ratio = (row.faulted - timeouts * timeout - gap) / row.clean;
                    }
                    // No later exchange waits out a time-out.
                    const bool nextClean = row.next < row.clean + timeout / 2;
                    const char *verdict = verdicts.check(ratio <= TARGET && nextClean, c.name,
                                                         baud, ratio,
                                                         "<= 5 and a clean next read");
                    std::printf("%-14s %7d %5d %6d %11.1f %9.2f %9.1f %3d %7.2f %8s\n", c.name,
                                baud, frameDrop, answerDelay, row.faulted, row.clean, row.next,
                                timeouts, ratio, verdict);
                }
            }
        }
    }
    std::printf("%-14s (ratio: the mean faulted read in clean reads, net of T time-outs of those "
                "its case allows and, for a silent reply, the wait for the answer asked for again)\n", "");
    return true;
}
