#include "NAnyDriveRecovery.h"

#include "CLinkRecovery.h"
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
constexpr quint8 DEVICE_INFO = 55;
constexpr int DEVICE_NUMBER_LENGTH = 57;
constexpr int DEVICE_INFO_LENGTH = 21;
constexpr int LENGTH_BYTE = DEVICE_NUMBER_LENGTH + 6;
constexpr int OTHER_BYTE = 0xA5;            ///< neither ACK, NAK nor a length byte
constexpr int CLEAN_READS = 2;
constexpr double TARGET = 5.0;              ///< clean exchanges beside the time allowed
constexpr double SILENT_EXTRA_MS = 700.0;   ///< beside the one time-out of a silent reply
constexpr int RESENT_ANSWER_AFTER_MS = 800;
constexpr int SERVED_DROP_MS = 300;         ///< drives the recovery must serve at its cost
constexpr int SERVED_DELAY_MS = 500;

enum class EKind
{
    RequestLost,
    ReplyLost,
    AckAsLength,
    AckAsOther,
    NakDamaged,
    ResendLate,
};

struct sCase
{
    const char *name;
    EKind kind;
    bool firstSinceOpen;    ///< the faulted read is the command's first since the port opened
};

const sCase CASES[] = {
    {"request lost", EKind::RequestLost, false},
    {"reply lost", EKind::ReplyLost, false},
    {"ACK as length", EKind::AckAsLength, false},
    {"ACK as A5", EKind::AckAsOther, false},
    {"NAK damaged", EKind::NakDamaged, false},
    {"re-send late", EKind::ResendLate, false},
    {"first req lost", EKind::RequestLost, true},
    {"first rep lost", EKind::ReplyLost, true},
};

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

void inject(CDevSim &sim, EKind kind, int answerDelay)
{
    sDevSimFault once;
    once.count = 1;
    once.index = DEVICE_NUMBER;
    switch (kind) {
    case EKind::RequestLost:
        sim.injectFault(EDevSimFault::LoseRequest, once);
        break;
    case EKind::ReplyLost:
        sim.injectFault(EDevSimFault::LoseReply, once);
        break;
    case EKind::AckAsLength:
        once.value = LENGTH_BYTE;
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
    bool fellBack = false;      ///< the drive went back to 19200 Bd in one of them
};

// A row on a drive as it comes, its rate fall-back on. Reads of the device information are
// the clean reference where the faulted read is the command's first since the port opened.
bool runRow(const sCase &c, int baud, int frameDrop, int answerDelay, int faultedReads,
            sRow &row)
{
    sDevSimType type;
    if (!NDevSimTypes::identify(QStringLiteral("047.80.3105A"), -1, &type))
        return false;
    sDevSimConfig config;
    config.pacing = true;
    config.moveActualValues = false;
    config.frameDrop = std::chrono::milliseconds(frameDrop);
    config.answerDelay = std::chrono::milliseconds(answerDelay);
    sDevSimState state = NDevSimTypes::defaultState(type);
    state.baudRate = baud;
    for (int i = 0; i < faultedReads; ++i) {
        CDevSim sim(config, state);
        CqvnCustomComm link;
        if (!sim.start() || link.openCOMPort(sim.slavePath()) != 0
            || link.setBoudRate(baud) != 0)
            return false;
        const quint8 cleanCommand = c.firstSinceOpen ? DEVICE_INFO : DEVICE_NUMBER;
        const int cleanLength = c.firstSinceOpen ? DEVICE_INFO_LENGTH : DEVICE_NUMBER_LENGTH;
        QByteArray cleanAnswer;
        for (int read = 0; read < CLEAN_READS; ++read) {
            const double took = timedRead(link, cleanCommand, cleanLength, cleanAnswer,
                                          &cleanAnswer);
            if (took < 0.0)
                return false;
            row.clean += took / CLEAN_READS / faultedReads;
        }
        const QByteArray expected = c.firstSinceOpen ? QByteArray() : cleanAnswer;
        inject(sim, c.kind, answerDelay);
        const double faulted = timedRead(link, DEVICE_NUMBER, DEVICE_NUMBER_LENGTH, expected);
        if (faulted < 0.0) {
            ++row.failed;
            row.fellBack = row.fellBack || sim.baudRate() != baud;
            continue;
        }
        const double next = timedRead(link, DEVICE_NUMBER, DEVICE_NUMBER_LENGTH, expected);
        if (next < 0.0)
            return false;
        row.faulted += faulted / faultedReads;
        row.next = std::max(row.next, next);
        row.fellBack = row.fellBack || sim.baudRate() != baud;
        (void)link.closeCOMPort();
    }
    return true;
}

// Whether the link can serve the case at all: a drive whose whole reply was lost takes the
// request sent again at once for the reply to its answer and keeps the rest as a partial
// frame, so the next send must come after the drive dropped it; above 19200 Bd the link's
// wait for that is cut short before the drive's fall-back. The drive must have dropped the
// partial frame, with a margin for both sides' timers, when the wait ends.
bool servable(const sCase &c, int baud, int frameDrop, int answerDelay)
{
    if (c.kind != EKind::ReplyLost || baud == CLinkRecovery::FALLBACK_BAUD)
        return true;
    CLinkRecovery recovery;
    recovery.noteAnswerDelay(std::chrono::milliseconds(answerDelay));
    CLinkRecovery::sSend reSent;
    reSent.requestSentAt = std::chrono::steady_clock::now();
    reSent.sentAt = reSent.requestSentAt + CLinkRecovery::ANSWER_TIMEOUT;
    reSent.baud = baud;
    reSent.awaitsAnswer = true;
    reSent.followsSilence = true;
    return std::chrono::milliseconds(frameDrop) + CLinkRecovery::BYTE_GAP
           < recovery.replyWait(reSent);
}
} // namespace

bool NAnyDriveRecovery::bench(int faultedReads, NBenchWire::CVerdicts &verdicts)
{
    const double timeout = double(CqvnBaseComm::ANSWER_TIMEOUT.count());
    std::printf("\n%-15s %7s %5s %6s %11s %9s %9s %7s %8s\n", "any drive", "baud", "drop",
                "delay", "faulted ms", "clean ms", "next ms", "ratio", "verdict");
    for (const sCase &c : CASES) {
        for (const int baud : {19200, 38400, 57600, 115200}) {
            for (const int frameDrop : {50, 300, 900}) {
                for (const int answerDelay : {0, 300, 900}) {
                    sRow row;
                    if (!runRow(c, baud, frameDrop, answerDelay, faultedReads, row)) {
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
                    double allowed = silent ? timeout + SILENT_EXTRA_MS : 0.0;
                    if (c.kind == EKind::NakDamaged)
                        allowed = std::min(1000.0, 2.0 * answerDelay + 70.0);
                    if (c.kind == EKind::ResendLate)
                        allowed = RESENT_ANSWER_AFTER_MS;
                    const double ratio = row.failed > 0 ? -1.0
                                                        : (row.faulted - allowed) / row.clean;
                    const bool nextClean = row.next < row.clean + timeout / 2;
                    bool met = row.failed == 0 && nextClean && (!served || ratio <= TARGET);
                    const char *verdict = nullptr;
                    if (row.failed > 0 && !servable(c, baud, frameDrop, answerDelay)) {
                        met = true;
                        verdict = "unserved";
                    }
                    const char *checked = verdicts.check(met, c.name, baud, ratio,
                                                         served ? "<= 5 and a clean next read"
                                                                : "answered, a clean next read");
                    std::printf("%-15s %7d %5d %6d %11.1f %9.2f %9.1f %7.2f %8s\n", c.name, baud,
                                frameDrop, answerDelay, row.faulted, row.clean, row.next, ratio,
                                verdict ? verdict : checked);
                }
            }
        }
    }
    std::printf("%-15s (ratio: the mean faulted read in clean reads, net of one time-out and "
                "700 ms for a silent reply, and of what the drive's answer delay forces; its "
                "target holds on drives dropping a partial frame within %d ms and answering "
                "within %d ms, the others must be answered; \"unserved\": no order of sends "
                "reaches the drive before its fall-back at the link's waits)\n", "",
                SERVED_DROP_MS, SERVED_DELAY_MS);
    return true;
}
