// Measures the link against the simulated drive with real byte pacing: N motor-set reads (the
// largest answer) and N status reads at 19200 and 115200 Bd. Prints the measured time, the
// wire time of the bytes plus the pauses the link takes by design, and their ratio.
#include "CqvnCustomComm.h"

#include "CDevSim.h"
#include "NDevSimTypes.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace std::chrono_literals;

namespace
{
constexpr int BITS_PER_BYTE = 10;                 // start, eight data bits, stop
constexpr int TELEGRAM_OVERHEAD = 7;
constexpr double PAUSE_AFTER_LENGTH_MS = 1.0;

struct sRun
{
    const char *name;
    quint8 command;
    int answerLength;
};

// Request, ACK, answer telegram and the program's ACK, all on the wire.
double wireMilliseconds(int baud, int answerLength)
{
    const int bytes = TELEGRAM_OVERHEAD + 1 + (answerLength + TELEGRAM_OVERHEAD) + 1;
    return 1000.0 * bytes * BITS_PER_BYTE / baud + PAUSE_AFTER_LENGTH_MS;
}

// What the simulator paces: its ACK and the answer telegram. A pseudo-terminal does not pace
// the program's own bytes, so this is the floor that the measured time can reach here.
double devicePacedMilliseconds(int baud, int answerLength)
{
    const int bytes = 1 + answerLength + TELEGRAM_OVERHEAD;
    return 1000.0 * bytes * BITS_PER_BYTE / baud + PAUSE_AFTER_LENGTH_MS;
}

bool switchTo(CqvnCustomComm &link, int baud)
{
    const quint16 rate = quint16(baud / 10);
    QByteArray request;
    request.append(char(rate >> 8)).append(char(rate & 0xFF)).append('\0');
    QByteArray answer;
    int length = 3;
    if (link.setDevData(CMD_BAUD_RATE, request, answer, length) != 0)
        return false;
    std::this_thread::sleep_for(100ms);
    return link.setBoudRate(baud) == 0;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 200;
    sDevSimType type;
    if (!NDevSimTypes::identify(QStringLiteral("047.80.3105A"), -1, &type))
        return 1;
    sDevSimConfig config;
    config.pacing = true;
    config.revertAfter = 60s;
    CDevSim sim(config, NDevSimTypes::defaultState(type));
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "devsim: %s\n", qPrintable(error));
        return 1;
    }
    CqvnCustomComm link;
    if (link.openCOMPort(sim.slavePath()) != 0)
        return 1;

    const sRun runs[] = {{"motor set read", 39, 86}, {"status read", 63, 37}};
    std::printf("%-16s %7s %6s %12s %10s %7s %12s %7s\n", "exchange", "baud", "count",
                "measured ms", "wire ms", "ratio", "device ms", "ratio");
    bool allWithin = true;
    for (const int baud : {19200, 115200}) {
        if (baud != 19200 && !switchTo(link, baud)) {
            std::fprintf(stderr, "could not switch to %d Bd\n", baud);
            return 1;
        }
        for (const sRun &run : runs) {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < count; ++i) {
                QByteArray answer;
                int length = run.answerLength;
                if (link.getDevData(run.command, answer, length) != 0) {
                    std::fprintf(stderr, "%s failed at %d\n", run.name, i);
                    return 1;
                }
            }
            const double measured = std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - start)
                                        .count();
            const double wire = count * wireMilliseconds(baud, run.answerLength);
            const double device = count * devicePacedMilliseconds(baud, run.answerLength);
            const double ratio = measured / wire;
            allWithin = allWithin && ratio <= 1.10;
            std::printf("%-16s %7d %6d %12.1f %10.1f %7.3f %12.1f %7.3f\n", run.name, baud, count,
                        measured, wire, ratio, device, measured / device);
        }
    }
    std::printf("target ratio <= 1.10: %s\n", allWithin ? "met" : "NOT met");
    return 0;
}
