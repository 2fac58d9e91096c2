// Measures the link against the simulated drive, which paces both directions as a wire does:
// it takes each request's wire time before it answers, and sends its own bytes at the rate.
// The wire time of a run counts the bytes that cross the line (request, ACK, answer, the
// program's ACK) plus the pauses the protocol mandates (the send-all steps, the rate changes
// and the download's own); the link's 1 ms pause after an answer's length byte runs while the
// rest of that answer is still on the wire, so it adds nothing. Each ratio has a target; a
// missed target prints a FAIL line, and the exit code is then 1.
//
// The sections and their targets: DESCRIPTION below, which --help prints.
#include "CqvnCommBaseThread.h"
#include "CqvnCustomComm.h"
#include "NSRecordFile.h"
#include "NTelegram.h"

#include "CCustomData.h"

#include "CDevSim.h"
#include "NDevSimTypes.h"

#include "TqvnMainForm.h"

#include "CMessageBoxRecorder.h"
#include "CSerialPort.h"
#include "NExecutable.h"

#include "NAnyDriveRecovery.h"
#include "NBenchDrive.h"
#include "NBenchInstallation.h"
#include "NBenchWire.h"
#include "NLinkReturn.h"
#include "NPortGone.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace
{
using NBenchWire::cpuTime;
using NBenchWire::CVerdicts;
using NBenchWire::exchangeMilliseconds;
using NBenchWire::millisecondsSince;
using NBenchWire::sExchange;

constexpr double SINGLE_TARGET = 1.10;
constexpr double WHOLE_SET_TARGET = 1.15;
constexpr double POLL_TARGET = 0.90;              // share of the rate the wire allows, at least
constexpr double DOWNLOAD_TARGET = 1.10;
constexpr double WINDOW_DOWNLOAD_TARGET = 1.05;   // with the main window as report target
constexpr int STATUS_ANSWER = 37;                 // protocol 2

// Takes the array by reference, so its length comes from the type and an exchange added to a
// sequence is summed without a count to keep in step.
template <size_t N>
double sequenceMilliseconds(int baud, const sExchange (&sequence)[N])
{
    double total = 0.0;
    for (const sExchange &exchange : sequence)
        total += exchangeMilliseconds(baud, exchange);
    return total;
}

// Covers every thread of the process, the simulator's worker included, which is why benchWholeSet
// subtracts the simulator's own time to get the program's part.
std::chrono::nanoseconds processCpuTime()
{
    return cpuTime(CLOCK_PROCESS_CPUTIME_ID);
}

// A drive of that type, both directions paced, that stays at the bench's baud rate; null after
// the reason was printed.
std::unique_ptr<CDevSim> startPacedSimulator(const sDevSimType &type)
{
    sDevSimConfig config;
    config.pacing = true;
    // Silence on the line, such as the time-out a lost reply costs in benchRecovery, would
    // otherwise be long enough to send the drive back to its start rate in the middle of a row.
    config.revertAfter = 60s;
    return NBenchDrive::start(config, type);
}

// Watches the online value in the shared data, which another thread updates, and gives up after 5
// s. It prints nothing itself. It sleeps between looks and handles no events, so
// benchWindowDownload first runs its own loop that does.
bool waitOnline(const CCustomData &data)
{
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (data.getRntData(E_RNT_ONLINE).getInt() != 1) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Agrees a new rate in a fixed order: the drive is asked at the old rate, and the own port follows
// once the drive has accepted. Turned round, the request would leave at a rate the drive is not
// listening at. A refused request leaves the port as it was.
bool switchTo(CqvnCustomComm &link, int baud)
{
    // The rate travels in tens of baud, high byte first, because 115200 does not fit into 16 bits.
    // 115200 becomes 11520, sent as 0x2D 0x00, and 19200 becomes 1920, sent as 0x07 0x80. A zero
    // byte follows as the third.
    const quint16 rate = quint16(baud / 10);
    QByteArray request;
    request.append(char(rate >> 8)).append(char(rate & 0xFF)).append('\0');
    QByteArray answer;
    int length = 3;
    if (link.setDevData(CMD_BAUD_RATE, request, answer, length) != 0)
        return false;
    // Gives the drive time to change over before the port does. downloadWireMilliseconds allows
    // the same 100 ms for each rate change as BAUD_SWITCH_PAUSE_MS.
    std::this_thread::sleep_for(100ms);
    return link.setBoudRate(baud) == 0;
}

// The rig's own floor: status reads of a bare client on the port, without the program's
// link, so that the simulator's and the pseudo-terminal's latency can be told apart. The
// measured milliseconds, or a negative number when a read failed.
double bareStatusMilliseconds(const sDevSimType &type, int baud, int count)
{
    // Uses a drive of its own, so the state of the link under test is not touched. The rate is
    // written straight into the simulator's state and the port opened at it, so no rate request is
    // needed and none is timed.
    const std::unique_ptr<CDevSim> simulator = startPacedSimulator(type);
    CSerialPort port;
    if (!simulator
        || !simulator->modifyState([baud](sDevSimState &state) { state.baudRate = baud; })
        || !port.open(simulator->slavePath(), baud))
        return -1.0;
    const QByteArray ack(1, char(NTelegram::ACK));
    // The drive's ACK byte comes first, then the header bytes and the 37 bytes of the status. The
    // read has to return exactly this many, and a shorter reply ends the run.
    const int replyLength = 1 + STATUS_ANSWER + NTelegram::DATAHEADER_LENGTH;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        // The first argument counts from 1 and is cut to one byte, so it wraps to 0 at the 256th
        // read. The ACK after the reply is part of the exchange and is sent inside the timed loop,
        // as the wire time counts it too.
        if (!port.write(NTelegram::build(quint8(i + 1), CMD_STATUS, {}))
            || port.read(replyLength, 1000ms, 50ms).size() != replyLength || !port.write(ack))
            return -1.0;
    }
    return millisecondsSince(start);
}

// The program's link alone on a paced drive.
class CLinkOnDrive
{
public:
    // The destructor body runs before any member is destroyed, so the port is closed while the
    // simulator at its other end still exists.
    ~CLinkOnDrive() { (void)m_link.closeCOMPort(); }

    // Has to succeed before sim() or useRate() is called, since sim() dereferences the pointer set
    // here. When no simulator could be started the port is not opened at all.
    bool open(const sDevSimType &type)
    {
        m_simulator = startPacedSimulator(type);
        return m_simulator && m_link.openCOMPort(m_simulator->slavePath()) == 0;
    }
    /// Agrees the rate with the drive unless it is the start's; false after the reason was
    /// printed.
    bool useRate(int baud)
    {
        // Looks at the rate asked for and not at the one in force: the default returns true
        // without a telegram. Callers therefore take the start's rate first and the higher one
        // after it, as the loops over 19200 and 115200 do.
        if (baud == CqvnBaseComm::DEFAULT_BAUD || switchTo(m_link, baud))
            return true;
        std::fprintf(stderr, "could not switch to %d Bd\n", baud);
        return false;
    }
    CqvnCustomComm &link() { return m_link; }
    CDevSim &sim() { return *m_simulator; }

private:
    // Declared before the link, because members are destroyed in reverse order and the link has to
    // go first.
    std::unique_ptr<CDevSim> m_simulator;
    CqvnCustomComm m_link;
};

// Single exchanges through the link alone: the largest answer and the status.
bool benchExchanges(const sDevSimType &type, int count, CVerdicts &verdicts)
{
    CLinkOnDrive drive;
    if (!drive.open(type))
        return false;
    CqvnCustomComm &link = drive.link();
    struct sRun
    {
        const char *name;
        quint8 command;
        int answerLength;
    };
    // The answer length serves twice: as the length handed to the link and as the byte count for
    // the wire time. Both must be the same number, or the ratio compares different exchanges.
    const sRun runs[] = {{"motor set read", CMD_READ_MOTOR_SET, 86},
                         {"status read", CMD_STATUS, STATUS_ANSWER}};
    std::printf("%-16s %7s %6s %12s %10s %7s %8s\n", "exchange", "baud", "count",
                "measured ms", "wire ms", "ratio", "verdict");
    for (const int baud : {19200, 115200}) {
        if (!drive.useRate(baud))
            return false;
        for (const sRun &run : runs) {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < count; ++i) {
                QByteArray answer;
                // Set afresh for each read, because the link gets the variable itself and not a
                // constant.
                int length = run.answerLength;
                if (link.getDevData(run.command, answer, length) != 0) {
                    std::fprintf(stderr, "%s failed at %d\n", run.name, i);
                    return false;
                }
            }
            const double measured = millisecondsSince(start);
            const double wire = count * exchangeMilliseconds(baud, {0, run.answerLength});
            // With 200 reads measured at 2100 ms against 2000 ms on the wire, the ratio is 1.05
            // and meets the 1.10.
            const double ratio = measured / wire;
            const char *verdict = verdicts.check(ratio <= SINGLE_TARGET, run.name, baud, ratio,
                                                 "<= 1.10");
            std::printf("%-16s %7d %6d %12.1f %10.1f %7.3f %8s\n", run.name, baud, count,
                        measured, wire, ratio, verdict);
        }
        // Runs the same number of status reads at the same rate, so its ratio can be set against
        // the row above: 1.04 with the link and 1.03 without means the link itself adds about
        // 0.01. The row carries "(rig)" and does not enter the verdicts.
        const double bare = bareStatusMilliseconds(type, baud, count);
        const double wire = count * exchangeMilliseconds(baud, {0, STATUS_ANSWER});
        if (bare < 0.0) {
            std::fprintf(stderr, "bare status reads failed at %d Bd\n", baud);
            return false;
        }
        std::printf("%-16s %7d %6d %12.1f %10.1f %7.3f %8s\n", "bare status", baud, count, bare,
                    wire, bare / wire, "(rig)");
    }
    return true;
}

constexpr double DAMAGED_TARGET = 5.0;           // clean exchanges per damaged reply, at most
// Judged on what is left after the answer time-out and LOST_EXTRA_MS are taken off, because
// silence cannot be noticed before the time-out has run.
constexpr double LOST_TARGET = 5.0;              // the same net of one answer time-out and
constexpr double LOST_EXTRA_MS = 700.0;          // this, for the partial frame of the re-send
constexpr int RECOVERY_ROUNDS = 3;               // clean exchanges around each faulted one

// Status reads that meet one fault each, against clean status reads in between; the mean
// milliseconds of each kind, or negative numbers when a read failed.
std::pair<double, double> faultedStatusMilliseconds(CqvnCustomComm &link, CDevSim &sim,
                                                    EDevSimFault fault, int count)
{
    sDevSimFault once;
    once.count = 1;
    // One fault at full rate hits a single reply from its first byte to its last. The clean reads
    // of the next round are therefore undisturbed unless the link itself has not settled.
    once.rate = 1.0;                                    // every byte of one reply
    // The link recovers inside getDevData, so the time taken includes its repeats. A faulted read
    // has to succeed in the end, and its cost then shows in the time alone.
    const auto statusRead = [&link]() {
        QByteArray answer;
        int length = STATUS_ANSWER;
        const auto start = std::chrono::steady_clock::now();
        const bool ok = link.getDevData(CMD_STATUS, answer, length) == 0;
        return ok ? millisecondsSince(start) : -1.0;
    };
    double clean = 0.0;
    double faulted = 0.0;
    for (int i = 0; i < count; ++i) {
        // From the second round on, the first of these reads directly follows a faulted one.
        // Trouble that the recovery leaves behind thus raises the clean mean or fails the run.
        for (int round = 0; round < RECOVERY_ROUNDS; ++round) {
            const double took = statusRead();
            if (took < 0.0)
                return {-1.0, -1.0};
            clean += took;
        }
        // Armed immediately before the read that is to meet it; with a read in between, the clean
        // sum would take the fault.
        sim.injectFault(fault, once);
        const double took = statusRead();
        if (took < 0.0)
            return {-1.0, -1.0};
        faulted += took;
    }
    // The two sums have different divisors because there are RECOVERY_ROUNDS clean reads for each
    // faulted one.
    return {clean / (count * RECOVERY_ROUNDS), faulted / count};
}

// A damaged and a lost reply to a status read, each against the clean reads of the same run,
// at 19200 and 115200 Bd.
bool benchRecovery(const sDevSimType &type, int count, CVerdicts &verdicts)
{
    CLinkOnDrive drive;
    if (!drive.open(type))
        return false;
    std::printf("\n%-16s %7s %6s %12s %10s %7s %8s\n", "reply", "baud", "count", "faulted ms",
                "clean ms", "ratio", "verdict");
    // Taken from the link's own constant, so the allowance for a lost reply follows a change of
    // the time-out. The "1.7 s" in the row's target text and the figures in DESCRIPTION are plain
    // text and have to be changed by hand.
    const double timeout = double(CqvnBaseComm::ANSWER_TIMEOUT.count());
    for (const int baud : {19200, 115200}) {
        if (!drive.useRate(baud))
            return false;
        // One kind of fault with its allowance. netOf is taken off the faulted mean before the
        // division, which lets both kinds share one formula; a damaged reply gets no allowance, as
        // something does arrive and no silence has to be waited out.
        struct sRow
        {
            const char *name;
            EDevSimFault fault;
            double netOf;                               // milliseconds the target allows
            double target;
            const char *targetText;
        };
        const sRow rows[] = {
            {"damaged reply", EDevSimFault::CorruptBytes, 0.0, DAMAGED_TARGET, "<= 5"},
            {"lost reply", EDevSimFault::LoseBytes, timeout + LOST_EXTRA_MS, LOST_TARGET,
             "<= 5 net of 1.7 s"},
        };
        for (const sRow &row : rows) {
            const auto [clean, faulted] = faultedStatusMilliseconds(drive.link(), drive.sim(),
                                                                   row.fault, count);
            // Checking one of the two is enough, because a failed read makes both negative.
            if (clean < 0.0) {
                std::fprintf(stderr, "%s: a status read failed at %d Bd\n", row.name, baud);
                return false;
            }
            // A lost reply that takes 1800 ms on average, with clean reads of 25 ms, leaves 100 ms
            // after the 1700 ms allowance and so a ratio of 4. A recovery quicker than the
            // allowance gives a negative ratio, which also meets the target.
            const double ratio = (faulted - row.netOf) / clean;
            const char *verdict = verdicts.check(ratio <= row.target, row.name, baud, ratio,
                                                 row.targetText);
            std::printf("%-16s %7d %6d %12.1f %10.2f %7.2f %8s\n", row.name, baud, count,
                        faulted, clean, ratio, verdict);
        }
    }
    std::printf("%-16s (ratio: the mean faulted read, net of the time-out it may cost, in clean "
                "reads)\n", "");
    return true;
}

// Read-all of a protocol-2 device: password, device information, parameter block, device
// number, hardware configuration, eight motor sets (select and read), the active set again.
const sExchange READ_ALL[] = {{0, 15}, {0, 21}, {0, 61}, {0, 57}, {0, 61},
                              {1, -1, 8}, {0, 86, 8}, {1, -1}};
// Send-all: password write and read-back, parameter block, eight motor sets written and
// stored, the active set again.
const sExchange SEND_ALL[] = {{14, -1}, {0, 15}, {60, -1}, {86, -1, 8}, {0, -1, 8}, {1, -1}};
constexpr int SEND_ALL_STEPS = 4;
// Four steps add 400 ms to the wire time of a send-all at either rate, so at 115200 Bd the pauses
// make up a larger part of it than at 19200 Bd.
constexpr double SEND_STEP_PAUSE_MS = 100.0;      // after each step
// The count moves in whole polls: at 30 polls a second the window holds about 90, so one more or
// less shifts the ratio by roughly 1 %. A much shorter window would blur the comparison with 0.90.
constexpr std::chrono::milliseconds POLL_WINDOW = 3s;

// Read-all, send-all and the poll rate of the polling thread at 19200 and 115200 Bd.
bool benchWholeSet(const sDevSimType &type, int count, CVerdicts &verdicts)
{
    NExecutable::setFilePathOverride(QStringLiteral(QVN_BUILD_BASE "/KQ_Exe/linkbench"));
    const std::unique_ptr<CDevSim> simulator = startPacedSimulator(type);
    if (!simulator)
        return false;
    CDevSim &sim = *simulator;
    EUserLevel level = 0;
    CCustomData data(level);
    (void)data.initDataBase();
    CqvnCustomComm link;
    if (link.openCOMPort(sim.slavePath()) != 0)
        return false;
    // Holds the addresses of the link and the data, so both are declared before it and outlive it.
    CqvnCommBaseThread thread(&link, &data);
    // The protocol for the switch below is read from what the link stored about the connected
    // device, so detection has to succeed first.
    if (thread.getWduInfos() != 0 || thread.getDeviceNumber() != 0)
        return false;
    (void)thread.switchProtocol(link.connectedDevice().value(E_WDU_PROTOCOLL).getInt());
    thread.setCommMode(NSComm::E_UPDATE_CYCLIC);

    std::printf("\n%-16s %7s %6s %12s %10s %7s %8s\n", "operation", "baud", "count",
                "measured ms", "wire ms", "ratio", "verdict");
    for (int baud : {19200, 115200}) {
        // The drive starts at 19200 Bd, so the first pass needs no change. For the other rate the
        // result of the call is not enough: the simulator must report the new rate too, or the
        // rows would be held against the wrong wire time.
        if (baud != 19200 && (thread.setBoudRate(baud) != 0 || sim.baudRate() != baud)) {
            std::fprintf(stderr, "could not switch to %d Bd\n", baud);
            return false;
        }
        struct sOperation
        {
            const char *name;
            std::function<int()> run;
            double wire;
        };
        // Built inside the loop because the wire times depend on the rate. The pauses are added to
        // send-all alone and do not shrink with a higher rate.
        const sOperation operations[] = {
            {"read all", [&thread]() { return thread.getAllDataFromDev(); },
             sequenceMilliseconds(baud, READ_ALL)},
            {"send all", [&thread]() { return thread.setAllDataToDev(); },
             sequenceMilliseconds(baud, SEND_ALL) + SEND_ALL_STEPS * SEND_STEP_PAUSE_MS},
        };
        for (const sOperation &operation : operations) {
            // Adds up the operations only. The wait for the drive to be online before each run
            // lies outside the clock and does not count against the ratio.
            double measured = 0.0;
            for (int i = 0; i < count; ++i) {
                if (!waitOnline(data))
                    return false;
                const auto start = std::chrono::steady_clock::now();
                if (operation.run() != 0) {
                    std::fprintf(stderr, "%s failed at %d Bd\n", operation.name, baud);
                    return false;
                }
                measured += millisecondsSince(start);
            }
            const double wire = count * operation.wire;
            const double ratio = measured / wire;
            const char *verdict = verdicts.check(ratio <= WHOLE_SET_TARGET, operation.name, baud,
                                                 ratio, "<= 1.15");
            std::printf("%-16s %7d %6d %12.1f %10.1f %7.3f %8s\n", operation.name, baud, count,
                        measured, wire, ratio, verdict);
        }
        // The counter and both processor clocks are read before the sleep and again after it, and
        // the differences are used, so the operations above do not weigh in.
        const int before = sim.counters().telegramsPerIndex[CMD_STATUS];
        const std::chrono::nanoseconds processBefore = processCpuTime();
        const std::chrono::nanoseconds simulatorBefore = sim.workerCpuTime();
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(POLL_WINDOW);
        // Uses the time that really passed and not POLL_WINDOW, since a sleep that overruns would
        // make the rate look too high.
        const double seconds = millisecondsSince(start) / 1000.0;
        const double process = std::chrono::duration<double>(processCpuTime() - processBefore)
                                   .count() / seconds;
        const double simulatorShare =
            std::chrono::duration<double>(sim.workerCpuTime() - simulatorBefore).count()
            / seconds;
        // Counted where the telegrams arrive, at the simulator, and not in the program. The other
        // side of the ratio is one second divided by one exchange: a status exchange of 25 ms
        // would allow 40 a second.
        const double rate = (sim.counters().telegramsPerIndex[CMD_STATUS] - before) / seconds;
        const double wireRate = 1000.0 / exchangeMilliseconds(baud, {0, STATUS_ANSWER});
        const double ratio = rate / wireRate;
        const char *verdict = verdicts.check(ratio >= POLL_TARGET, "status polls", baud, ratio,
                                             ">= 0.90");
        std::printf("%-16s %7d %6s %9.1f /s %7.1f /s %7.3f %8s\n", "status polls", baud, "-",
                    rate, wireRate, ratio, verdict);
        // The simulator works in this same process, so the program's share is the difference: 6 %
        // for the process and 2 % for the simulator leave 4 %.
        std::printf("%-16s %7d   CPU while polling: process %.1f %% of a core, of it the "
                    "simulator %.1f %%, the program %.1f %%\n", "", baud, 100.0 * process,
                    100.0 * simulatorShare, 100.0 * (process - simulatorShare));
    }
    // The thread is told to end and then waited for before the locals it points to go out of
    // scope.
    thread.terminate();
    thread.waitFor();
    return true;
}

// At 64 data bytes a record this makes 262144 / 64 = 4096 records, the number the download rows
// print.
constexpr int IMAGE_BYTES = 256 * 1024;
constexpr int RECORD_DATA_BYTES = 64;
constexpr int S3_ADDRESS_BYTES = 4;
constexpr double BAUD_SWITCH_PAUSE_MS = 100.0;      // after the ACK of an agreed rate

// The image as S3 records of 64 data bytes, with header and termination.
QByteArray firmwareText(QList<QByteArray> *records)
{
    // The length is given because the header text starts with two zero bytes, at which a plain C
    // string would end: two zeros and the five letters make 7.
    QByteArray text = NSRecordFile::formatLine(0, QByteArray("\0\0bench", 7)) + '\n';
    for (int address = 0; address < IMAGE_BYTES; address += RECORD_DATA_BYTES) {
        QByteArray record;
        // Puts the four address bytes in front of the data, highest first: address 0x12340 gives
        // 00 01 23 40.
        for (int shift = 24; shift >= 0; shift -= 8)
            record.append(char((address >> shift) & 0xFF));
        // Each record's pattern starts one higher than that of the record before, so neighbours
        // differ in their data. Records 256 apart carry the same bytes and are told apart by their
        // address.
        for (int i = 0; i < RECORD_DATA_BYTES; ++i)
            record.append(char((address / RECORD_DATA_BYTES + i) & 0xFF));
        records->append(record);
        text += NSRecordFile::formatLine(3, record) + '\n';
    }
    return text + NSRecordFile::formatLine(7, QByteArray(S3_ADDRESS_BYTES, '\0')) + '\n';
}

// The download of a device in normal firmware at the rate: the exchanges at the rates they
// travel at, the pauses of the rate changes and of the download itself.
double downloadWireMilliseconds(int baud, int records)
{
    // A default-constructed object supplies the thread's own pause lengths, so this sum follows
    // when those defaults change.
    const CqvnCommBaseThread::sDownloadPauses pauses;
    const sExchange rateChange{3, 3};
    double total = exchangeMilliseconds(baud, rateChange) + BAUD_SWITCH_PAUSE_MS;
    total += exchangeMilliseconds(19200, {0, -1});                          // enter
    total += double(pauses.bootLoaderStart.count());
    total += exchangeMilliseconds(19200, {0, 5});                           // boot status
    total += exchangeMilliseconds(19200, rateChange) + BAUD_SWITCH_PAUSE_MS;
    total += exchangeMilliseconds(baud, {0, -1});                           // prepare
    // By far the largest part: 4096 exchanges of 4 + 64 = 68 data bytes. The few others matter
    // mainly through the pauses around them.
    total += exchangeMilliseconds(baud, {S3_ADDRESS_BYTES + RECORD_DATA_BYTES, -1, records});
    total += exchangeMilliseconds(baud, {0, 5});
    total += exchangeMilliseconds(baud, rateChange) + BAUD_SWITCH_PAUSE_MS;
    total += exchangeMilliseconds(19200, {0, -1});                          // start
    total += double(pauses.firmwareStart.count());
    total += exchangeMilliseconds(19200, rateChange) + BAUD_SWITCH_PAUSE_MS;
    return total + double(pauses.endShown.count());
}

constexpr int DOWNLOAD_BAUD = 115200;
const char *const DOWNLOAD_ARTICLE = "047.81.1005A";     // series 81: S3 records

// The 256 KiB image as a file in the directory; its records, empty when it cannot be written.
QList<QByteArray> writeFirmwareFile(const QString &path)
{
    // An empty list is the sign of failure, so it is returned even if the records were already
    // built when the write failed. The file object closes on return, which puts the content on
    // disk before the download reads it.
    QList<QByteArray> records;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(firmwareText(&records)) < 0)
        return {};
    return records;
}

// A polling thread on the drive, detected and switched to the download's rate.
bool readyForDownload(CqvnCommBaseThread &thread, CqvnCustomComm &link, const CCustomData &data,
                      const CDevSim &sim)
{
    if (thread.getWduInfos() != 0 || thread.getDeviceNumber() != 0)
        return false;
    (void)thread.switchProtocol(link.connectedDevice().value(E_WDU_PROTOCOLL).getInt());
    thread.setCommMode(NSComm::E_UPDATE_CYCLIC);
    int baud = DOWNLOAD_BAUD;
    if (thread.setBoudRate(baud) != 0 || sim.baudRate() != DOWNLOAD_BAUD || !waitOnline(data)) {
        std::fprintf(stderr, "could not switch to %d Bd\n", DOWNLOAD_BAUD);
        return false;
    }
    return true;
}

// One download row: the time against the wire's and the calling thread's processor time per
// record; the measured ratio, negative when the download failed.
double downloadRow(const char *name, CqvnCommBaseThread &thread, const CDevSim &sim,
                   const QString &file, const QList<QByteArray> &records, double target,
                   const char *targetText, CVerdicts &verdicts)
{
    // This clock counts the calling thread alone, and the download runs in that thread. The work
    // of the simulator and of other threads therefore stays out of the figure per record.
    const std::chrono::nanoseconds cpuBefore = cpuTime(CLOCK_THREAD_CPUTIME_ID);
    const auto start = std::chrono::steady_clock::now();
    const int result = thread.downLoadFirmware(file);
    const double measured = millisecondsSince(start);
    const double cpuMicroseconds =
        std::chrono::duration<double, std::micro>(cpuTime(CLOCK_THREAD_CPUTIME_ID) - cpuBefore)
            .count();
    // A result of 0 is not enough: the drive must hold the same records, in the same order and
    // number. A download that is quick because it dropped something so gives no ratio at all.
    if (result != 0 || sim.state().firmwareRecords != records) {
        std::fprintf(stderr, "download failed (%s)\n", name);
        return -1.0;
    }
    const double wire = downloadWireMilliseconds(DOWNLOAD_BAUD, int(records.size()));
    const double ratio = measured / wire;
    const char *verdict = verdicts.check(ratio <= target, name, DOWNLOAD_BAUD, ratio, targetText);
    std::printf("%-16s %7d %7lld %12.1f %10.1f %7.3f %8s %12.1f\n", name, DOWNLOAD_BAUD,
                static_cast<long long>(records.size()), measured, wire, ratio, verdict,
                cpuMicroseconds / double(records.size()));
    return ratio;
}

// The download without a report target: the link's own cost. Its ratio, negative on failure.
double benchBareDownload(const sDevSimType &type, CVerdicts &verdicts)
{
    NExecutable::setFilePathOverride(QStringLiteral(QVN_BUILD_BASE "/KQ_Exe/linkbench"));
    const std::unique_ptr<CDevSim> simulator = startPacedSimulator(type);
    QTemporaryDir directory;
    if (!simulator || !directory.isValid())
        return -1.0;
    const QString file = directory.filePath(QStringLiteral("bench.s3"));
    const QList<QByteArray> records = writeFirmwareFile(file);
    if (records.isEmpty())
        return -1.0;
    EUserLevel level = 0;
    CCustomData data(level);
    (void)data.initDataBase();
    CqvnCustomComm link;
    if (link.openCOMPort(simulator->slavePath()) != 0)
        return -1.0;
    CqvnCommBaseThread thread(&link, &data);
    double ratio = -1.0;
    // Keeps -1.0 when the drive does not get ready and falls through to the end of the thread, so
    // both outcomes stop it the same way before the link and the data go.
    if (readyForDownload(thread, link, data, *simulator))
        ratio = downloadRow("256 KiB S3", thread, *simulator, file, records, DOWNLOAD_TARGET,
                            "<= 1.10", verdicts);
    thread.terminate();
    thread.waitFor();
    return ratio;
}

// The same download through the polling thread of the main window, which it reports to: the
// meter and the status line painted in the downloading (GUI) thread. Its ratio, negative on
// failure.
double benchWindowDownload(const sDevSimType &type, CVerdicts &verdicts)
{
    const std::unique_ptr<CDevSim> simulator = startPacedSimulator(type);
    QTemporaryDir directory;
    // The window opens the port by itself from its installation, so the simulator's port and the
    // starting rate of 19200 Bd are put there before the form is created.
    if (!simulator || !directory.isValid()
        || !NBenchInstallation::install(directory.path(), simulator->slavePath(), 19200))
        return -1.0;
    const QString file = directory.filePath(QStringLiteral("bench.s3"));
    const QList<QByteArray> records = writeFirmwareFile(file);
    if (records.isEmpty())
        return -1.0;
    const CMessageBoxRecorder boxes;            // a box never blocks the bench
    // These hooks stand in for whatever would wait for a user: the modal call returns 0 at once,
    // the file choice comes back empty and opening a file does nothing.
    TqvnMainForm::sSetup setup;
    setup.splash = false;
    setup.runModal = [](QWidget &) { return 0; };
    setup.chooseFile = [](const TqvnMainForm::sFileDialog &) { return QString(); };
    setup.openFile = [](const QString &) {};
    // Declared outside the block so that it survives the form. The form is gone before the
    // recorded boxes are printed and the path override is cleared.
    double ratio = -1.0;
    {
        TqvnMainForm form({}, setup);
        form.show();
        QCoreApplication::processEvents();
        CqvnCommBaseThread *thread = form.pollingThread();
        const auto end = std::chrono::steady_clock::now() + 5s;
        // Handles events while it waits, because this is the GUI thread and the form gets no other
        // chance to work through them. A null thread ends the loop at once and is reported below.
        while (thread && form.data()->getRntData(E_RNT_ONLINE).getInt() != 1
               && std::chrono::steady_clock::now() < end) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(1ms);
        }
        int baud = DOWNLOAD_BAUD;
        // Tests the online state again, as the loop also ends on its time limit. The null check
        // stands first because the later terms use the pointer. After the rate change the drive
        // has to be online once more before the row starts.
        if (!thread || form.data()->getRntData(E_RNT_ONLINE).getInt() != 1
            || thread->setBoudRate(baud) != 0 || simulator->baudRate() != DOWNLOAD_BAUD
            || !waitOnline(*form.data())) {
            std::fprintf(stderr, "the main window did not come online at %d Bd\n",
                         DOWNLOAD_BAUD);
        } else {
            // Works off what the rate change left in the event queue, so that this painting is not
            // charged to the timed download.
            QCoreApplication::processEvents();
            ratio = downloadRow("with window", *thread, *simulator, file, records,
                                WINDOW_DOWNLOAD_TARGET, "<= 1.05", verdicts);
            QCoreApplication::processEvents();
        }
    }
    // A box that came up during the run is often the reason for a failed row, and nobody saw it,
    // so its text goes to the error output.
    for (const QString &text : boxes.texts())
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
    NExecutable::setFilePathOverride(QString());
    return ratio;
}

// A 256 KiB image into a series-81 drive (S3 records) at 115200 Bd, without a report target
// and with the main window.
bool benchDownload(CVerdicts &verdicts)
{
    sDevSimType type;
    if (!NDevSimTypes::identify(QString::fromLatin1(DOWNLOAD_ARTICLE), -1, &type))
        return false;
    std::printf("\n%-16s %7s %7s %12s %10s %7s %8s %12s\n", "download", "baud", "records",
                "measured ms", "wire ms", "ratio", "verdict", "CPU us/rec");
    const double bare = benchBareDownload(type, verdicts);
    if (bare < 0.0)
        return false;
    const double window = benchWindowDownload(type, verdicts);
    if (window < 0.0)
        return false;
    std::printf("%-16s the window adds %.3f to the ratio without a report target\n", "",
                window - bare);
    return true;
}
// The names --only accepts. The runs() calls in main repeat them as literals and DESCRIPTION lists
// them, so a new section needs an entry in all three places.
const QStringList SECTIONS = {QStringLiteral("exchanges"), QStringLiteral("reply"),
                               QStringLiteral("any-drive"), QStringLiteral("fallback"),
                               QStringLiteral("whole-set"), QStringLiteral("download"),
                               QStringLiteral("link-return"), QStringLiteral("port-gone")};

// The sections asked for, all without --only; empty after the reason was printed.
QStringList sectionsOf(const QCommandLineParser &parser, const QCommandLineOption &only)
{
    if (!parser.isSet(only))
        return SECTIONS;
    QStringList chosen;
    // Empty parts are dropped, so "reply,,download" chooses two sections. One unknown name rejects
    // the whole list instead of running the rest. A name given twice does no harm, because main
    // just asks whether the list contains it.
    for (const QString &name : parser.value(only).split(u',', Qt::SkipEmptyParts)) {
        if (!SECTIONS.contains(name)) {
            std::fprintf(stderr, "unknown section \"%s\"; the sections: %s\n", qPrintable(name),
                         qPrintable(SECTIONS.join(QStringLiteral(", "))));
            return {};
        }
        chosen.append(name);
    }
    return chosen;
}

// A raw string, so line breaks and indentation reach the help text exactly as they stand here. The
// targets in it are prose and do not follow the constants above.
const char DESCRIPTION[] = R"(Times the serial link against the simulated drive, which paces both directions as a
wire does. A missed target prints FAIL and the exit code is 1.

exchanges   Motor-set and status reads at 19200 and 115200 Bd against the wire time of the
            bytes that cross the line plus the pauses the protocol mandates (ratio <= 1.10).
            The "bare status" row, the same reads without the program's link, shows what the
            simulator and the pseudo-terminal cost by themselves on this machine.
reply       The mean status read whose whole reply (the drive's ACK and answer) was damaged or
            lost on the line, in clean status reads of the same run: a damaged one at most 5,
            a lost one at most 5 beside the one answer time-out (1 s) it waits out and the
            700 ms the re-send's partial frame may take.
any-drive   Each fault one exchange at a time: a request lost on its way, the whole reply lost,
            the ACK damaged into the answer's length byte, into 0x15 with the answer behind it
            or into another byte, a refused request whose NAK arrives damaged, an answer sent
            again late after the link's NAK, and a lost request or reply on the command's first
            read since the port opened; device-number reads on drives that drop a partial frame
            after 50, 300 or 900 ms, answer 0, 300 or 900 ms after their ACK and fall back to
            19200 Bd 2 s after the last telegram they took, at 19200, 38400, 57600 and
            115200 Bd. The "ACK as len 44" row damages the ACK of a password read, whose length
            byte (15 + 6) is the NAK's value 0x15.
            Target: on drives that drop a partial frame within 300 ms and answer within 500 ms
            the faulted read costs at most 5 clean reads of the same drive beside one answer
            time-out and 700 ms for a silent reply, or beside what the drive's answer delay
            forces for a damaged one; every other drive is answered; the read after it waits
            out no time-out.
            After a silent reply the link sends the request again at once: a drive that lost it
            takes it. A drive whose whole reply was lost takes the first byte of that re-send
            for the reply to its answer and keeps the rest as a partial frame, so the next send
            waits 650 ms plus four of the drive's answer delays for it to be dropped (at least
            as long as the drive was seen to take for its ACK), and above 19200 Bd no longer
            than 50 ms before the earliest fall-back, 1.8 s after the first send (2 s once the
            drive was seen to keep a partial frame longer).
            A failed row counts as met ("unserved") only on a drive outside the target where no
            link can reach the drive before its fall-back, by the drive's own numbers and the
            protocol's (a send after silence leaves once the 1000 ms answer window is over):
            after a lost reply the next send must come after the drive dropped the re-send's
            partial frame, and on a drive that answers within 500 ms no later than the target
            allows a drive inside it with the same answer delay, which the link cannot tell
            from it at the first lost reply, nor later than a drive inside the target falling
            back after 1.8 s allows (every drive keeping a partial frame 900 ms above
            19200 Bd); with a fall-back after 1.8 s also a lost request to a drive that answers
            after 900 ms, and the read after such a drive's late re-sent answer. Where a lost
            reply's request fails so, the supervision finds the drive at 19200 Bd within its
            next round, and from then on the link waits as long as the fall-back allows.
fallback    The lost request, the lost reply, the damaged NAK and the late re-send at 38400,
            57600 and 115200 Bd on the same drives falling back 1.8 s after the last telegram
            they took ("about 2 s"), with the same targets.
whole-set   Read-all and send-all of a protocol-2 drive through the polling thread against
            their wire time (<= 1.15), and its cyclic status polls against the rate the wire
            allows (>= 0.90), with the processor share while polling.
download    A firmware download of a 256 KiB image at 115200 Bd against its wire time, without
            a report target (<= 1.10) and reporting to the main window, shown offscreen, as the
            version page runs it (<= 1.05), each with the downloading thread's processor time
            per record.
link-return The program's communication manager (polling thread and supervision, [Comm] Cbr
            115200 in a temporary option file, 19200 in the rows at that rate) on a paced drive
            that falls back to 19200 Bd 2 s after its last telegram. Each row times an event
            until the drive is at the row's rate, the link online and its status reads coming,
            against the row's target: the line restored after a cut of 6 s or 60 s at 115200
            and at 19200 Bd with a page calling the device-number read in a loop from another
            thread, and of 6 s without; a status read at 115200 Bd that failed (its reply lost
            on a drive that keeps a partial frame 900 ms, answering at once or 300 ms after its
            ACK); the power-on after the drive was off for 3 s (back at 19200 Bd as after
            power-on). 4 s each; 4.5 s after the power-on of the drive answering 300 ms late,
            whose re-detection pays that at each exchange. Beside them the page's longest call
            while the line was cut (3.5 s), and the manager's end as the main window ends it
            (the supervision joined first) while the line is cut and a send waits for its reply
            (1 s).
port-gone   The manager polling a drive at 19200 and at 115200 Bd, the simulator's side of the
            pseudo-terminal closed, so every call of the port fails with EIO as when a USB
            adapter is pulled: once the drive's fall-back time has passed, the process's
            processor share over 5 s (under 1 % of a core) and the log lines written since the
            port went.)";

// The fallback applies when the argument is missing, not when it is unreadable: toInt gives 0 for
// text that is no number. With the arguments "50 2" the first two counts are 50 and 2 and the
// others keep 10 and 1.
int countArgument(const QStringList &arguments, int position, int fallback)
{
    return arguments.size() > position ? arguments[position].toInt() : fallback;
}
} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, which picks the platform plugin. A value
    // already in the environment is left alone, so the window can still be shown on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(DESCRIPTION));
    parser.addHelpOption();
    const QCommandLineOption only(
        QStringLiteral("only"),
        QStringLiteral("Runs only these sections, comma-separated: %1.")
            .arg(SECTIONS.join(QStringLiteral(", "))),
        QStringLiteral("sections"));
    parser.addOption(only);
    parser.addPositionalArgument(QStringLiteral("N"), QStringLiteral(
        "Motor-set and status reads per rate (exchanges; default 200)."));
    parser.addPositionalArgument(QStringLiteral("M"), QStringLiteral(
        "Read-all and send-all runs per rate (whole-set; default 3)."));
    parser.addPositionalArgument(QStringLiteral("K"), QStringLiteral(
        "Status reads with a damaged and with a lost reply (reply; default 10)."));
    parser.addPositionalArgument(QStringLiteral("L"), QStringLiteral(
        "Faulted reads per drive and rate (any-drive, fallback; default 1, 0 skips them)."));
    // Ends the program itself for --help and for an unknown option, so the code below runs with
    // options that were understood.
    parser.process(app);
    const QStringList arguments = parser.positionalArguments();
    const int count = countArgument(arguments, 0, 200);
    const int wholeSetCount = countArgument(arguments, 1, 3);
    const int recoveryCount = countArgument(arguments, 2, 10);
    const int anyDriveCount = countArgument(arguments, 3, 1);
    const QStringList sections = sectionsOf(parser, only);
    if (sections.isEmpty())
        return 1;
    sDevSimType type;
    if (!NDevSimTypes::identify(QStringLiteral("047.80.3105A"), -1, &type))
        return 1;
    // One object collects the misses of every section, so a missed target does not stop the
    // sections after it and is reported at the end.
    CVerdicts verdicts;
    const auto runs = [&sections](const char *name) {
        return sections.contains(QString::fromLatin1(name));
    };
    // Each term is true when its section is not wanted or has completed. The && stops at the first
    // section that could not complete, and the later ones are then not started. The order is the
    // one written here, whatever order --only gave. An L of 0 or less passes over any-drive and
    // fallback even when they were named.
    const bool ran =
        (!runs("exchanges") || benchExchanges(type, count, verdicts))
        && (!runs("reply") || benchRecovery(type, recoveryCount, verdicts))
        && (!runs("any-drive") || anyDriveCount <= 0
            || NAnyDriveRecovery::bench(anyDriveCount, verdicts))
        && (!runs("fallback") || anyDriveCount <= 0
            || NAnyDriveRecovery::benchEarlyFallback(anyDriveCount, verdicts))
        && (!runs("whole-set") || benchWholeSet(type, wholeSetCount, verdicts))
        && (!runs("download") || benchDownload(verdicts))
        && (!runs("link-return") || NLinkReturn::bench(verdicts))
        && (!runs("port-gone") || NPortGone::bench(verdicts));
    // Comes before the look at the misses, because after a broken run the verdicts cover just a
    // part of the sections. Both cases end with exit code 1, and the printed line tells them
    // apart.
    if (!ran) {
        std::printf("FAIL: a run could not complete\n");
        return 1;
    }
    if (verdicts.missed() > 0) {
        std::printf("FAIL: %d target(s) missed\n", verdicts.missed());
        return 1;
    }
    std::printf("every target met\n");
    return 0;
}
