#include "NAnyDriveRecovery.h"

#include "CqvnCustomComm.h"

#include "CDevSim.h"
#include "NDevSimTypes.h"

#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <span>

using namespace std::chrono_literals;

namespace
{
using NBenchWire::bytesMilliseconds;
using NBenchWire::exchangeMilliseconds;

constexpr quint8 DEVICE_NUMBER = 62;
constexpr quint8 DEVICE_INFO = 55;
constexpr quint8 PASSWORD_READ = 44;
constexpr int DEVICE_NUMBER_LENGTH = 57;
constexpr int DEVICE_INFO_LENGTH = 21;
constexpr int PASSWORD_LENGTH = 15;         ///< its length byte, 15 + 6, is the NAK's value
constexpr int FRAME_BYTES = 6;              ///< beside the payload: L counts them
constexpr int NAK_BYTE = 0x15;
constexpr int OTHER_BYTE = 0xA5;            ///< neither ACK, NAK nor a length byte
constexpr int CLEAN_READS = 2;
constexpr double TARGET = 5.0;              ///< clean exchanges beside the time allowed
constexpr double SILENT_EXTRA_MS = 700.0;   ///< beside the one time-out of a silent reply
constexpr int RESENT_ANSWER_AFTER_MS = 800;
constexpr int SERVED_DROP_MS = 300;         ///< drives the recovery must serve at its cost
constexpr int SERVED_DELAY_MS = 500;
/// How much later than usual a drive may put one answer: behind a damaged reply byte no link
/// can tell a refusal sooner.
constexpr double ANSWER_SPREAD_MS = 300.0;

// The protocol's and the drive's own numbers, for what no link can do.
constexpr int FALLBACK_BAUD = NDevSimTypes::DEFAULT_BAUD_RATE;
constexpr double ANSWER_WINDOW_MS = 1000.0; ///< the drive's ACK comes within it, or none
constexpr double TIMER_MARGIN_MS = 20.0;    ///< for each timer of either side
const std::chrono::milliseconds DRIVE_FALLBACK = sDevSimConfig{}.revertAfter;
constexpr std::chrono::milliseconds EARLY_FALLBACK{1800};   ///< "about 2 s"

enum class EKind
{
    RequestLost,
    ReplyLost,
    AckAsLength,    ///< the ACK arrives as the answer's length byte
    AckAsNak,       ///< the ACK arrives as 0x15, the answer behind it
    AckAsOther,
    NakDamaged,
    ResendLate,
};

struct sCase
{
    const char *name;
    EKind kind;
    quint8 command = DEVICE_NUMBER;
    bool firstSinceOpen = false;    ///< the faulted read is the command's first since the open
};

const sCase CASES[] = {
    {"request lost", EKind::RequestLost},
    {"reply lost", EKind::ReplyLost},
    {"ACK as length", EKind::AckAsLength},
    {"ACK as len 44", EKind::AckAsLength, PASSWORD_READ},
    {"ACK as 0x15", EKind::AckAsNak},
    {"ACK as A5", EKind::AckAsOther},
    {"NAK damaged", EKind::NakDamaged},
    {"re-send late", EKind::ResendLate},
    {"first req lost", EKind::RequestLost, DEVICE_NUMBER, true},
    {"first rep lost", EKind::ReplyLost, DEVICE_NUMBER, true},
};

// Where the drive's fall-back weighs in: the faults whose recovery runs into it.
const sCase FALLBACK_CASES[] = {
    {"request lost", EKind::RequestLost},
    {"reply lost", EKind::ReplyLost},
    {"NAK damaged", EKind::NakDamaged},
    {"re-send late", EKind::ResendLate},
};

// A drive as the table plays it.
struct sDrive
{
    int baud = FALLBACK_BAUD;
    int frameDrop = 50;         ///< ms of silence after which it drops a partial frame
    int answerDelay = 0;        ///< ms from its ACK to its answer
    std::chrono::milliseconds fallback = DRIVE_FALLBACK;
};

int answerLengthOf(quint8 command)
{
    return command == PASSWORD_READ ? PASSWORD_LENGTH : DEVICE_NUMBER_LENGTH;
}

double millisecondsOf(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// One read: its milliseconds, negative when it failed or the answer was not the expected one.
double timedRead(CqvnCustomComm &link, quint8 command, int length, const QByteArray &expected,
                 QByteArray *answer = nullptr)
{
    QByteArray payload;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = link.getDevData(command, payload, length) == 0;
    const double took = millisecondsOf(std::chrono::steady_clock::now() - start);
    if (answer)
        *answer = payload;
    return ok && (expected.isEmpty() || payload == expected) ? took : -1.0;
}

void inject(CDevSim &sim, const sCase &c, int answerDelay)
{
    sDevSimFault once;
    once.count = 1;
    once.index = c.command;
    switch (c.kind) {
    case EKind::RequestLost:
        sim.injectFault(EDevSimFault::LoseRequest, once);
        break;
    case EKind::ReplyLost:
        sim.injectFault(EDevSimFault::LoseReply, once);
        break;
    case EKind::AckAsLength:
        once.value = answerLengthOf(c.command) + FRAME_BYTES;
        sim.injectFault(EDevSimFault::DamageReply, once);
        break;
    case EKind::AckAsNak:
        once.value = NAK_BYTE;
        sim.injectFault(EDevSimFault::DamageReply, once);
        break;
    case EKind::AckAsOther:
        once.value = OTHER_BYTE;
        sim.injectFault(EDevSimFault::DamageReply, once);
        break;
    case EKind::NakDamaged:
        sim.injectFault(EDevSimFault::Nak, once);
        once.value = OTHER_BYTE;
        sim.injectFault(EDevSimFault::DamageReply, once);
        break;
    case EKind::ResendLate: {
        sDevSimFault first;
        first.count = 1;
        sim.injectFault(EDevSimFault::BadChecksum, first);
        first.duration = std::chrono::milliseconds(std::max(0, RESENT_ANSWER_AFTER_MS
                                                                   - answerDelay));
        sim.injectFault(EDevSimFault::DelayResend, first);
        break;
    }
    }
}

struct sRow
{
    double clean = 0.0;         ///< mean clean read
    double faulted = 0.0;       ///< mean faulted read
    double next = 0.0;          ///< slowest read right after a faulted one
    int failed = 0;             ///< faulted reads that failed
    int nextFailed = 0;         ///< reads right after a faulted one that failed
};

// A row on a drive as it comes, its rate fall-back on. Reads of the device information are
// the clean reference where the faulted read is the command's first since the port opened.
// False when the rig failed: a clean read before the fault.
bool runRow(const sCase &c, const sDrive &drive, int faultedReads, sRow &row)
{
    const int baud = drive.baud;
    sDevSimType type;
    if (!NDevSimTypes::identify(QStringLiteral("047.80.3105A"), -1, &type))
        return false;
    sDevSimConfig config;
    config.pacing = true;
    config.moveActualValues = false;
    config.frameDrop = std::chrono::milliseconds(drive.frameDrop);
    config.answerDelay = std::chrono::milliseconds(drive.answerDelay);
    // The table's fall-back: the drive's 2 s, and the earliest 1.8 s a drive may take.
    config.revertAfter = drive.fallback;
    sDevSimState state = NDevSimTypes::defaultState(type);
    state.baudRate = baud;
    for (int i = 0; i < faultedReads; ++i) {
        CDevSim sim(config, state);
        CqvnCustomComm link;
        if (!sim.start() || link.openCOMPort(sim.slavePath()) != 0
            || link.setBoudRate(baud) != 0)
            return false;
        const int length = answerLengthOf(c.command);
        const quint8 cleanCommand = c.firstSinceOpen ? DEVICE_INFO : c.command;
        const int cleanLength = c.firstSinceOpen ? DEVICE_INFO_LENGTH : length;
        QByteArray cleanAnswer;
        for (int read = 0; read < CLEAN_READS; ++read) {
            const double took = timedRead(link, cleanCommand, cleanLength, cleanAnswer,
                                          &cleanAnswer);
            if (took < 0.0)
                return false;
            row.clean += took / CLEAN_READS / faultedReads;
        }
        const QByteArray expected = c.firstSinceOpen ? QByteArray() : cleanAnswer;
        inject(sim, c, drive.answerDelay);
        const double faulted = timedRead(link, c.command, length, expected);
        if (faulted < 0.0) {
            ++row.failed;
            continue;
        }
        const double next = timedRead(link, c.command, length, expected);
        if (next < 0.0)
            ++row.nextFailed;
        row.faulted += faulted / faultedReads;
        row.next = std::max(row.next, next);
        (void)link.closeCOMPort();
    }
    return true;
}

// What no link can do, from the drive's own numbers and the protocol's: above 19200 Bd the
// drive is back at 19200 Bd its fall-back time after the last telegram it took, and a send
// after that no longer reaches it. A link sends again after silence only once the answer
// window is over. Each check runs from the end of the last telegram the drive took to the end
// of the send that must still reach it, all at the earliest.
double requestMilliseconds(int baud)
{
    return bytesMilliseconds(baud, NBenchWire::TELEGRAM_OVERHEAD);     // no data
}

/// An answer telegram of that length and one reply byte (the drive's ACK or the link's).
double answerMilliseconds(int baud, int length)
{
    return bytesMilliseconds(baud, length + NBenchWire::TELEGRAM_OVERHEAD + 1);
}

bool beforeFallback(const sDrive &drive, double milliseconds)
{
    return milliseconds + TIMER_MARGIN_MS <= double(drive.fallback.count());
}

// Whether any link can get the faulted read answered. A lost request is sent again after the
// window, counted from the read before it. A drive whose whole reply was lost takes the first
// byte of the request sent again for the reply to its answer and keeps the rest as a partial
// frame: the next send must come after it dropped that. On a drive that answers within the
// target's delay the link cannot tell at the first lost reply that it keeps a partial frame
// longer than one inside the target does: it may wait for that only as long as the target
// allows such a drive.
bool faultedReadReachable(const sCase &c, const sDrive &drive)
{
    if (drive.baud == FALLBACK_BAUD)
        return true;
    const double request = requestMilliseconds(drive.baud);
    if (c.kind == EKind::RequestLost) {
        const int before = c.firstSinceOpen ? DEVICE_INFO_LENGTH : answerLengthOf(c.command);
        const double previous = drive.answerDelay + answerMilliseconds(drive.baud, before)
                                + bytesMilliseconds(drive.baud, 1);
        return beforeFallback(drive, previous + request + ANSWER_WINDOW_MS + request);
    }
    if (c.kind != EKind::ReplyLost)
        return true;
    const double dropped = drive.frameDrop + TIMER_MARGIN_MS;     // after the re-send's end
    if (!beforeFallback(drive, ANSWER_WINDOW_MS + request + dropped + request))
        return false;
    // The link must serve the drives of the target falling back after 1.8 s as well: at the
    // first lost reply it cannot wait for a partial frame longer than they allow.
    // (each faulted read of a row is the first on its port)
    const sDrive early{drive.baud, drive.frameDrop, drive.answerDelay, EARLY_FALLBACK};
    if (drive.frameDrop > SERVED_DROP_MS
        && !beforeFallback(early, ANSWER_WINDOW_MS + request + dropped + request))
        return false;
    if (drive.answerDelay > SERVED_DELAY_MS)
        return true;
    const double clean = exchangeMilliseconds(drive.baud, {0, answerLengthOf(c.command)})
                         + drive.answerDelay;
    return dropped <= SILENT_EXTRA_MS + (TARGET - 1.0) * clean;
}

// Whether any link can get the read after it answered at the link's rate: after a late
// re-sent answer the next request must reach the drive before it falls back, counted from the
// faulted request.
bool nextReadReachable(const sCase &c, const sDrive &drive)
{
    if (drive.baud == FALLBACK_BAUD || c.kind != EKind::ResendLate)
        return true;
    const double answer = answerMilliseconds(drive.baud, answerLengthOf(c.command));
    const double resentAfter = std::max(drive.answerDelay, RESENT_ANSWER_AFTER_MS);
    const double nak = bytesMilliseconds(drive.baud, 1);
    return beforeFallback(drive, drive.answerDelay + answer + nak + resentAfter + answer
                                     + requestMilliseconds(drive.baud));
}

// One table: each case on each drive at each rate, a row each with its verdict.
bool benchTable(const char *title, std::span<const sCase> cases,
                std::initializer_list<int> rates, std::chrono::milliseconds fallback,
                int faultedReads, NBenchWire::CVerdicts &verdicts)
{
    std::printf("\n%-15s %7s %5s %6s %11s %9s %9s %7s %8s\n", title, "baud", "drop", "delay",
                "faulted ms", "clean ms", "next ms", "ratio", "verdict");
    for (const sCase &c : cases) {
        for (const int baud : rates) {
            for (const int frameDrop : {50, 300, 900}) {
                for (const int answerDelay : {0, 300, 900}) {
                    const sDrive drive{baud, frameDrop, answerDelay, fallback};
                    sRow row;
                    if (!runRow(c, drive, faultedReads, row)) {
                        std::fprintf(stderr, "%s: a clean read failed at %d Bd, drop %d, "
                                     "delay %d\n", c.name, baud, frameDrop, answerDelay);
                        return false;
                    }
                    const bool served = frameDrop <= SERVED_DROP_MS
                                        && answerDelay <= SERVED_DELAY_MS;
                    const bool silent = c.kind == EKind::RequestLost
                                        || c.kind == EKind::ReplyLost;
                    // what the drive forces: the wait for its answer behind a damaged NAK,
                    // its late re-send
                    double allowed = silent ? ANSWER_WINDOW_MS + SILENT_EXTRA_MS : 0.0;
                    if (c.kind == EKind::NakDamaged)
                        allowed = std::min(ANSWER_WINDOW_MS,
                                           std::max(2.0 * answerDelay,
                                                    answerDelay + ANSWER_SPREAD_MS)
                                               + 70.0);
                    if (c.kind == EKind::ResendLate)
                        allowed = RESENT_ANSWER_AFTER_MS;
                    const double ratio = row.failed > 0 ? -1.0
                                                        : (row.faulted - allowed) / row.clean;
                    const bool nextClean = row.nextFailed == 0
                                           && row.next < row.clean + ANSWER_WINDOW_MS / 2;
                    bool met = row.failed == 0 && nextClean && (!served || ratio <= TARGET);
                    const bool unserved =
                        !served && (row.failed > 0 ? !faultedReadReachable(c, drive)
                                                   : row.nextFailed > 0
                                                         && !nextReadReachable(c, drive));
                    met = met || unserved;
                    const char *checked = verdicts.check(met, c.name, baud, ratio,
                                                         served ? "<= 5 and a clean next read"
                                                                : "answered, a clean next read");
                    std::printf("%-15s %7d %5d %6d %11.1f %9.2f %9.1f %7.2f %8s\n", c.name, baud,
                                frameDrop, answerDelay, row.faulted, row.clean,
                                row.nextFailed > 0 ? -1.0 : row.next, ratio,
                                unserved ? "unserved" : checked);
                }
            }
        }
    }
    return true;
}
} // namespace

bool NAnyDriveRecovery::bench(int faultedReads, NBenchWire::CVerdicts &verdicts)
{
    if (!benchTable("any drive", CASES, {19200, 38400, 57600, 115200}, DRIVE_FALLBACK,
                    faultedReads, verdicts))
        return false;
    std::printf("%-15s (ratio: the mean faulted read in clean reads, net of one time-out and "
                "700 ms for a silent reply, and of what the drive's answer delay forces; its "
                "target holds on drives dropping a partial frame within %d ms and answering "
                "within %d ms, the others must be answered; next ms -1: the read after it "
                "failed; \"unserved\": on a drive outside the target, the faulted read or the "
                "next one failed where no link can reach the drive before its fall-back, at "
                "the protocol's waits and those the target allows)\n", "",
                SERVED_DROP_MS, SERVED_DELAY_MS);
    return true;
}

bool NAnyDriveRecovery::benchEarlyFallback(int faultedReads, NBenchWire::CVerdicts &verdicts)
{
    if (!benchTable("fall-back 1.8 s", FALLBACK_CASES, {38400, 57600, 115200}, EARLY_FALLBACK,
                    faultedReads, verdicts))
        return false;
    std::printf("%-15s (the same faults on drives that fall back to 19200 Bd 1.8 s after the "
                "last telegram they took; the same targets)\n", "");
    return true;
}
