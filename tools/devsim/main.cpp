/*
 * Runs a simulator from the parsed command line and parks the main thread until a stop signal. The
 * same message string carries the help text and every error text. The exit code is 0 for help or a
 * normal end, 1 when the start or the final save fails, and 2 for a refused command line.
 */
#include "CDevSim.h"
#include "NDevSimCommandLine.h"
#include "NDevSimStateFile.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

#include <pthread.h>

// devsim: one simulated drive on a pseudo-terminal until SIGINT or SIGTERM.
int main(int argc, char **argv)
{
    // Blocked before any thread starts, so only sigwait() below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("devsim"));

    sDevSimSetup setup;
    QString message;
    switch (NDevSimCommandLine::parse(QCoreApplication::arguments(), &setup, &message)) {
    case NDevSimCommandLine::EResult::Help:
        std::fputs(qPrintable(message), stdout);
        return 0;
    case NDevSimCommandLine::EResult::Failed:
        std::fprintf(stderr, "devsim: %s\n", qPrintable(message));
        return 2;
    case NDevSimCommandLine::EResult::Run:
        break;
    }

    CDevSim simulator(setup.config, setup.state);
    // Set before start(), so the first telegram can already meet them.
    for (const auto &[fault, setting] : setup.faults)
        simulator.injectFault(fault, setting);
    if (!simulator.start(&message)) {
        std::fprintf(stderr, "devsim: %s\n", qPrintable(message));
        return 1;
    }
    std::printf("%s\n", qPrintable(simulator.slavePath()));
    // Piped stdout is buffered; without the flush a reader would wait for the path while sigwait()
    // blocks.
    std::fflush(stdout);
    std::fprintf(stderr, "devsim: %s, protocol type %d, print code %d\n",
                 qPrintable(setup.state.article), setup.state.protocolType,
                 int(setup.state.printCode));

    int received = 0;
    sigwait(&stopSignals, &received);
    // Stopped first, so the saved state is the final one.
    simulator.stop();
    if (!setup.stateOut.isEmpty()
        && !NDevSimStateFile::save(setup.stateOut, simulator.state(), &message)) {
        std::fprintf(stderr, "devsim: %s\n", qPrintable(message));
        return 1;
    }
    return 0;
}
