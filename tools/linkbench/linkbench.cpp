// Measures the link against the simulated drive with real byte pacing: N motor-set reads (the
// largest answer) and N status reads at 19200 and 115200 Bd. Prints the measured time, the
// wire time of the bytes plus the pauses the link takes by design, and their ratio. Then the
// same for reading and sending the whole parameter set through the polling thread, and the
// rate of its cyclic status reads against the rate the wire allows. Last a firmware download
// of a 256 KiB image at 115200 Bd, the program's bytes paced as well, against the wire time of
// all its bytes plus the pauses the download and the rate changes take by design.
#include "CqvnCommBaseThread.h"
#include "CqvnCustomComm.h"
#include "NSRecordFile.h"

#include "CPacedPort.h"

#include "CCustomData.h"

#include "CDevSim.h"
#include "NDevSimTypes.h"

#include "CSerialPort.h"
#include "NExecutable.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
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

// One exchange of the whole-set operations: data bytes sent, answer bytes expected (-1: the
// device only acknowledges).
struct sExchange
{
    int data;
    int answer;
    int times = 1;
};

// Read-all of a protocol-2 device: password, device information, parameter block, device
// number, hardware configuration, eight motor sets (select and read), the active set again.
const sExchange READ_ALL[] = {{0, 15}, {0, 21}, {0, 61}, {0, 57}, {0, 61},
                              {1, -1, 8}, {0, 86, 8}, {1, -1}};
// Send-all: password write and read-back, parameter block, eight motor sets written and
// stored, the active set again.
const sExchange SEND_ALL[] = {{14, -1}, {0, 15}, {60, -1}, {86, -1, 8}, {0, -1, 8}, {1, -1}};
constexpr int SEND_ALL_STEPS = 4;
constexpr double SEND_STEP_PAUSE_MS = 100.0;
constexpr int STATUS_ANSWER = 37;
constexpr std::chrono::milliseconds POLL_WINDOW = 3s;

// The bytes of both sides on the wire, plus the pause after the length byte of an answer;
// devicePaced counts only the device's bytes, which the simulator paces (the floor here).
double exchangeMilliseconds(int baud, const sExchange &exchange, bool devicePaced = false)
{
    int bytes = 1 + (devicePaced ? 0 : exchange.data + TELEGRAM_OVERHEAD);
    double pauses = 0.0;
    if (exchange.answer >= 0) {
        bytes += exchange.answer + TELEGRAM_OVERHEAD + (devicePaced ? 0 : 1);
        pauses = PAUSE_AFTER_LENGTH_MS;
    }
    return exchange.times * (1000.0 * bytes * BITS_PER_BYTE / baud + pauses);
}

template <size_t N>
double sequenceMilliseconds(int baud, const sExchange (&sequence)[N], bool devicePaced = false)
{
    double total = 0.0;
    for (const sExchange &exchange : sequence)
        total += exchangeMilliseconds(baud, exchange, devicePaced);
    return total;
}

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// A drive of that type, both sides paced, that stays at the bench's baud rate; null after
// the reason was printed.
std::unique_ptr<CDevSim> startPacedSimulator(const sDevSimType &type)
{
    sDevSimConfig config;
    config.pacing = true;
    config.revertAfter = 60s;
    auto sim = std::make_unique<CDevSim>(config, NDevSimTypes::defaultState(type));
    QString error;
    if (!sim->start(&error)) {
        std::fprintf(stderr, "devsim: %s\n", qPrintable(error));
        return nullptr;
    }
    return sim;
}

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

// Read-all, send-all and the poll rate of the polling thread at 19200 and 115200 Bd.
bool benchWholeSet(const sDevSimType &type, int count)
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
    CqvnCommBaseThread thread(&link, &data);
    if (thread.getWduInfos() != 0 || thread.getDeviceNumber() != 0)
        return false;
    (void)thread.switchProtocol(data.getData(E_WDU_PROTOCOLL).getInt());
    thread.setCommMode(NSComm::E_UPDATE_CYCLIC);

    std::printf("\n%-16s %7s %6s %12s %10s %7s %12s %7s\n", "operation", "baud", "count",
                "measured ms", "wire ms", "ratio", "device ms", "ratio");
    bool allWithin = true;
    for (int baud : {19200, 115200}) {
        if (baud != 19200 && (thread.setBoudRate(baud) != 0 || sim.baudRate() != baud)) {
            std::fprintf(stderr, "could not switch to %d Bd\n", baud);
            return false;
        }
        struct sOperation
        {
            const char *name;
            std::function<int()> run;
            double wire;
            double device;
        };
        const double sendPauses = SEND_ALL_STEPS * SEND_STEP_PAUSE_MS;
        const sOperation operations[] = {
            {"read all", [&thread]() { return thread.getAllDataFromDev(); },
             sequenceMilliseconds(baud, READ_ALL), sequenceMilliseconds(baud, READ_ALL, true)},
            {"send all", [&thread]() { return thread.setAllDataToDev(); },
             sequenceMilliseconds(baud, SEND_ALL) + sendPauses,
             sequenceMilliseconds(baud, SEND_ALL, true) + sendPauses},
        };
        for (const sOperation &operation : operations) {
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
            const double device = count * operation.device;
            allWithin = allWithin && measured / wire <= 1.15;
            std::printf("%-16s %7d %6d %12.1f %10.1f %7.3f %12.1f %7.3f\n", operation.name, baud,
                        count, measured, wire, measured / wire, device, measured / device);
        }
        const int before = sim.counters().telegramsPerIndex[CMD_STATUS];
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(POLL_WINDOW);
        const double seconds = millisecondsSince(start) / 1000.0;
        const double rate = (sim.counters().telegramsPerIndex[CMD_STATUS] - before) / seconds;
        const double wireRate = 1000.0 / exchangeMilliseconds(baud, {0, STATUS_ANSWER});
        const double deviceRate = 1000.0 / exchangeMilliseconds(baud, {0, STATUS_ANSWER}, true);
        allWithin = allWithin && rate >= 0.9 * wireRate;
        std::printf("%-16s %7d %6s %9.1f /s %7.1f /s %7.3f %9.1f /s %7.3f\n", "status polls",
                    baud, "-", rate, wireRate, rate / wireRate, deviceRate, rate / deviceRate);
    }
    std::printf("targets whole set <= 1.15, polls >= 0.90 of the wire: %s\n",
                allWithin ? "met" : "NOT met");
    thread.terminate();
    thread.waitFor();
    return true;
}

constexpr int IMAGE_BYTES = 256 * 1024;
constexpr int RECORD_DATA_BYTES = 64;
constexpr int S3_ADDRESS_BYTES = 4;
constexpr double BAUD_SWITCH_PAUSE_MS = 100.0;      // after the ACK of an agreed rate

// The image as S3 records of 64 data bytes, with header and termination.
QByteArray firmwareText(QList<QByteArray> *records)
{
    QByteArray text = NSRecordFile::formatLine(0, QByteArray("\0\0bench", 7)) + '\n';
    for (int address = 0; address < IMAGE_BYTES; address += RECORD_DATA_BYTES) {
        QByteArray record;
        for (int shift = 24; shift >= 0; shift -= 8)
            record.append(char((address >> shift) & 0xFF));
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
    const CqvnCommBaseThread::sDownloadPauses pauses;
    const sExchange rateChange{3, 3};
    double total = exchangeMilliseconds(baud, rateChange) + BAUD_SWITCH_PAUSE_MS;
    total += exchangeMilliseconds(19200, {0, -1});                          // enter
    total += double(pauses.bootLoaderStart.count());
    total += exchangeMilliseconds(19200, {0, 5});                           // boot status
    total += exchangeMilliseconds(19200, rateChange) + BAUD_SWITCH_PAUSE_MS;
    total += exchangeMilliseconds(baud, {0, -1});                           // prepare
    total += exchangeMilliseconds(baud, {S3_ADDRESS_BYTES + RECORD_DATA_BYTES, -1, records});
    total += exchangeMilliseconds(baud, {0, 5});
    total += exchangeMilliseconds(baud, rateChange) + BAUD_SWITCH_PAUSE_MS;
    total += exchangeMilliseconds(19200, {0, -1});                          // start
    total += double(pauses.firmwareStart.count());
    total += exchangeMilliseconds(19200, rateChange) + BAUD_SWITCH_PAUSE_MS;
    return total + double(pauses.endShown.count());
}

// A 256 KiB image into a series-81 drive (S3 records) at 115200 Bd with both sides paced.
bool benchDownload()
{
    constexpr int BAUD = 115200;
    NExecutable::setFilePathOverride(QStringLiteral(QVN_BUILD_BASE "/KQ_Exe/linkbench"));
    sDevSimType type;
    if (!NDevSimTypes::identify(QStringLiteral("047.81.1005A"), -1, &type))
        return false;
    const std::unique_ptr<CDevSim> simulator = startPacedSimulator(type);
    if (!simulator)
        return false;
    CDevSim &sim = *simulator;
    QTemporaryDir directory;
    QList<QByteArray> records;
    QFile file(directory.filePath(QStringLiteral("bench.s3")));
    if (!directory.isValid() || !file.open(QIODevice::WriteOnly)
        || file.write(firmwareText(&records)) < 0)
        return false;
    file.close();

    EUserLevel level = 0;
    CCustomData data(level);
    (void)data.initDataBase();
    CqvnCustomComm link(std::make_unique<CPacedPort>(std::make_unique<CSerialPort>()));
    if (link.openCOMPort(sim.slavePath()) != 0)
        return false;
    CqvnCommBaseThread thread(&link, &data);
    if (thread.getWduInfos() != 0 || thread.getDeviceNumber() != 0)
        return false;
    (void)thread.switchProtocol(data.getData(E_WDU_PROTOCOLL).getInt());
    thread.setCommMode(NSComm::E_UPDATE_CYCLIC);
    int baud = BAUD;
    if (thread.setBoudRate(baud) != 0 || sim.baudRate() != BAUD || !waitOnline(data)) {
        std::fprintf(stderr, "could not switch to %d Bd\n", BAUD);
        return false;
    }

    const auto start = std::chrono::steady_clock::now();
    const int result = thread.downLoadFirmware(file.fileName());
    const double measured = millisecondsSince(start);
    if (result != 0 || sim.state().firmwareRecords != records) {
        std::fprintf(stderr, "download failed\n");
        return false;
    }
    const double wire = downloadWireMilliseconds(BAUD, int(records.size()));
    std::printf("\n%-16s %7s %6s %12s %10s %7s\n", "download", "baud", "records",
                "measured ms", "wire ms", "ratio");
    std::printf("%-16s %7d %6lld %12.1f %10.1f %7.3f\n", "256 KiB S3", BAUD,
                static_cast<long long>(records.size()), measured, wire, measured / wire);
    std::printf("target ratio <= 1.10 (the program's bytes paced here too): %s\n",
                measured / wire <= 1.10 ? "met" : "NOT met");
    thread.terminate();
    thread.waitFor();
    return true;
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
    const std::unique_ptr<CDevSim> simulator = startPacedSimulator(type);
    if (!simulator)
        return 1;
    CDevSim &sim = *simulator;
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
    const int wholeSetCount = argc > 2 ? std::atoi(argv[2]) : 3;
    const bool wholeSet = benchWholeSet(type, wholeSetCount);
    const bool download = benchDownload();
    return wholeSet && download ? 0 : 1;
}
