/*
 * Downloads S-record firmware files to a simulated device through the communication thread and
 * checks what the device holds, which requests it saw at which baud rate, and what was reported to
 * the main window. A test builds an image, writes it to a file and calls downLoadFirmware, which
 * returns once the download has ended, with 0 or 1 as its result. The polling loop can run beside
 * it, so polls are filtered out of the request log, and tests that depend on what the loop knows
 * stop it or wait for it first. Faults midway are injected from inside a progress report, at an
 * exact record.
 */
#include "CqvnCommBaseThreadFixture.h"
#include "NSRecordFile.h"

#include <functional>
#include <sstream>
#include <thread>

namespace
{
using namespace NCommTest;
using namespace std::chrono_literals;

constexpr int BAUD_19200 = 19200;
constexpr int BAUD_115200 = 115200;
const CqvnCommBaseThread::sDownloadPauses NO_PAUSES{0ms, 0ms, 0ms};

// A firmware file: header, data records, count and termination record.
struct sImage
{
    QByteArray text;
    QList<QByteArray> records;      ///< what the device must hold afterwards
};

// Builds the file's text and, beside it, the records as the device must store them: big-endian
// address followed by the data, without type, count or checksum. With a width of 2 and 16 data
// bytes, record 1 is 00 10 07 08 and so on up to 16. Header, count and termination lines go into
// the text but not into the list of records.
sImage makeImage(int addressWidth, int recordCount, int dataBytes, bool withLargest = true,
                 const QByteArray &lineEnd = "\n")
{
    sImage image;
    // The explicit length is needed because the text starts with two zero bytes, at which a plain
    // C string would end.
    image.text = NSRecordFile::formatLine(0, QByteArray("\0\0fw", 4)) + lineEnd;
    const int type = addressWidth == 2 ? 1 : 3;
    for (int i = 0; i < recordCount; ++i) {
        // The last record can be made as long as the limit allows, address included, so that the
        // upper bound is sent too. Being last, it overlaps no following address.
        const int bytes = withLargest && i == recordCount - 1
                              ? NSRecordFile::MAX_RECORD_BYTES - addressWidth
                              : dataBytes;
        const quint32 address = quint32(i * dataBytes);
        QByteArray record;
        for (int shift = 8 * (addressWidth - 1); shift >= 0; shift -= 8)
            record.append(char((address >> shift) & 0xFF));
        for (int b = 0; b < bytes; ++b)
            record.append(char((i * 7 + b) & 0xFF));
        image.records.append(record);
        image.text += NSRecordFile::formatLine(type, record) + lineEnd;
    }
    // An S5 record has a 16-bit count, so a larger image goes without one.
    if (recordCount <= 0xFFFF) {
        const char count[2] = {char(recordCount >> 8), char(recordCount & 0xFF)};
        image.text += NSRecordFile::formatLine(5, QByteArray(count, 2)) + lineEnd;
    }
    // The termination type must match the data type: S9 closes S1 records with 2 address bytes, S7
    // closes S3 records with 4.
    image.text += NSRecordFile::formatLine(addressWidth == 2 ? 9 : 7,
                                           QByteArray(addressWidth, '\0')) + lineEnd;
    return image;
}

/// The download's requests: those besides the status polls and the device-information
/// reads the loop adds in the boot-loader state.
QList<int> downloadRequests(const CDevSim &sim)
{
    QList<int> indexes;
    for (int index : requestsBesidesPolls(sim)) {
        if (index != CMD_DEVICE_INFO)
            indexes.append(index);
    }
    return indexes;
}

QList<int> recordRequests(int records)
{
    QList<int> indexes;
    indexes.fill(CMD_FIRMWARE_RECORD, records);
    return indexes;
}

// Records the reports and runs an action inside one progress step, in the downloading thread.
class CTriggerMainWindow : public CRecordingMainWindow
{
public:
    void progressStep(int amount) override
    {
        CRecordingMainWindow::progressStep(amount);
        // The step is recorded before the action runs, and the action ends before the download
        // goes on, so a fault set here meets the next request. The count is not reset by clear(),
        // so a second download in the same test runs past the trigger without firing it again. A
        // trigger step of 0 does not fire, as the count is at least 1 here.
        if (++m_steps == m_triggerStep && m_action)
            m_action();
    }
    void triggerAt(int step, std::function<void()> action)
    {
        m_triggerStep = step;
        m_action = std::move(action);
    }

private:
    int m_steps = 0;
    int m_triggerStep = 0;
    std::function<void()> m_action;
};

class CqvnFirmwareDownload : public CqvnCommBaseThreadFixture
{
protected:
    /// A detected, polled device at the baud rate, its boot loader running when asked. The
    /// device keeps a negotiated rate however slow the machine; a test that needs its
    /// fall-back to 19200 brings that about itself.
    void startReady(const sDevSimState &state, int baud = BAUD_19200, bool bootLoader = false)
    {
        // A configuration that holds the rate keeps a slow test machine from causing a fall-back
        // between two telegrams.
        startThread(state, rateHoldingConfig());
        detect();
        thread().setMainWindow(&m_reports);
        thread().setDownloadPauses(NO_PAUSES);
        if (baud != BAUD_19200) {
            int agreed = baud;
            ASSERT_EQ(thread().setBoudRate(agreed), 0);
            ASSERT_EQ(sim().baudRate(), baud);
        }
        if (bootLoader) {
            // The boot loader is switched on in the device behind the thread's back, so the test
            // waits until polling has found it. Without the wait the download would still take the
            // device for running firmware and ask it to enter the boot loader.
            ASSERT_TRUE(sim().modifyState([](sDevSimState &s) { s.bootLoader = true; }));
            ASSERT_TRUE(waitUntil([this]() { return bootLoaderFlag() == 1; }));
        }
        // Cleared last, so that the requests of this set-up, above all the rate change, do not
        // count among those of the download.
        sim().clearRecords();
    }

    QString writeFile(const QByteArray &text, const QString &name = QStringLiteral("fw.s19"))
    {
        // The file is closed when this object goes out of scope on return, so the text is on disk
        // before the download opens it.
        QFile file(m_base + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(text), text.size());
        return file.fileName();
    }

    int bootLoaderFlag() { return data().getRntData(E_RNT_BOOT_LOADER).getInt(); }

    /// A fault on the status reads only, which the download makes first after entering the
    /// boot loader; the loop is stopped so that none of its polls meets the fault before.
    void faultStatusReads(EDevSimFault fault)
    {
        thread().setCommMode(NSComm::E_UPDATE_IDLE);
        // The idle mode keeps the loop from starting new polls, but one may still be under way;
        // the fault is injected after that exchange has ended.
        ASSERT_TRUE(m_link->waitForExchangeEnd(10s));
        sDevSimFault onStatus;
        // Limits the fault to the status request: the command to enter the boot loader still gets
        // through, and the download fails just after it.
        onStatus.index = CMD_STATUS;
        sim().injectFault(fault, onStatus);
    }

    /// The reports of a download that ended after the records, entering the boot loader
    /// first unless it ran.
    static QStringList completeReports(int records, bool enteredBootLoader)
    {
        // One step for preparing, one per record, one after the records, and one more for entering
        // the boot loader. Six records sent to running firmware give 9 steps and "init 9 1"; with
        // the boot loader already running they give 8.
        const int steps = records + 2 + (enteredBootLoader ? 1 : 0);
        // the meter's maximum is the number of steps that follow
        QStringList lines = {QStringLiteral("status 42 0 0"),
                             QStringLiteral("init %1 1").arg(steps)};
        for (int i = 0; i < steps; ++i)
            lines << QStringLiteral("step 1");
        lines << QStringLiteral("init 100 0") << QStringLiteral("status 43 0 1");
        return lines;
    }

    CTriggerMainWindow m_reports;
};

// One device and starting condition. The article selects the simulated device and with it the
// protocol and the address width; lineEnd covers files with LF and with CRLF.
struct sDownloadCase
{
    const char *name;
    const char *article;
    int baud;
    bool bootLoader;
    const char *lineEnd;
};

class CqvnFirmwareDownloadInto : public CqvnFirmwareDownload,
                                 public testing::WithParamInterface<sDownloadCase>
{
};

TEST_P(CqvnFirmwareDownloadInto, DeviceHoldsExactlyTheRecordsOfTheFile)
{
    const sDownloadCase &c = GetParam();
    const sDevSimState state = stateOf(QString::fromLatin1(c.article));
    const bool protocol2 = state.protocolType == 2;
    startReady(state, c.baud, c.bootLoader);
    const sImage image = makeImage(NDevSimTypes::recordAddressWidth(state.printCode), 6, 16,
                                   true, c.lineEnd);

    ASSERT_EQ(thread().downLoadFirmware(writeFile(image.text)), 0);

    const sDevSimState after = sim().state();
    EXPECT_EQ(after.firmwareRecords, image.records);
    EXPECT_FALSE(after.bootLoader);                     // the new firmware was started
    // With protocol 2, rate requests surround the two commands that restart the device: down to
    // 19200 before, back to the starting rate after. Six records sent to protocol 2 firmware thus
    // give 3 + 1 + 6 + 3 = 13 requests; protocol 1 has no rate requests and gives 9. A boot loader
    // already running saves the entry and the requests around it.
    QList<int> expected;
    if (!c.bootLoader) {
        if (protocol2)
            expected << CMD_BAUD_RATE;
        expected << CMD_ENTER_BOOT_LOADER;
        if (protocol2)
            expected << CMD_BAUD_RATE;
    }
    expected << CMD_PREPARE_DOWNLOAD << recordRequests(int(image.records.size()));
    if (protocol2)
        expected << CMD_BAUD_RATE;
    expected << CMD_START_FIRMWARE;
    if (protocol2)
        expected << CMD_BAUD_RATE;
    EXPECT_EQ(downloadRequests(sim()), expected);
    // The order alone does not show the speed, so the rate each request arrived at is checked as
    // well.
    for (const sDevSimRequest &request : sim().requestLog()) {
        if (request.index == CMD_FIRMWARE_RECORD) {
            EXPECT_EQ(request.baudRate, c.baud);        // records travel at the starting rate
        }
        if (request.index == CMD_ENTER_BOOT_LOADER || request.index == CMD_START_FIRMWARE) {
            EXPECT_EQ(request.baudRate, BAUD_19200);
        }
    }
    EXPECT_EQ(sim().baudRate(), c.baud);                // the new firmware is asked for it again
    EXPECT_EQ(m_reports.lines(), completeReports(int(image.records.size()), !c.bootLoader));
    EXPECT_EQ(bootLoaderFlag(), 0);
    EXPECT_EQ(thread().getCommMode(), NSComm::E_UPDATE_CYCLIC);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, CqvnFirmwareDownloadInto,
    testing::Values(
        sDownloadCase{"protocol1Firmware", "047.80.5023", BAUD_19200, false, "\n"},
        sDownloadCase{"protocol1BootLoader", "047.80.5023", BAUD_19200, true, "\r\n"},
        sDownloadCase{"protocol2Firmware19200", "047.80.3105A", BAUD_19200, false, "\r\n"},
        sDownloadCase{"protocol2BootLoader19200", "047.80.3105A", BAUD_19200, true, "\n"},
        sDownloadCase{"protocol2FirmwareNegotiated", "047.80.3105A", BAUD_115200, false, "\n"},
        sDownloadCase{"protocol2BootLoaderNegotiated", "047.80.3105A", BAUD_115200, true,
                      "\r\n"},
        sDownloadCase{"s3RecordsNegotiated", "047.81.1005A", BAUD_115200, false, "\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CqvnFirmwareDownload, BootLoaderRefusingTheRateChangeTakesTheRecordsAt19200)
{
    // Set up by hand instead of with startReady, because the boot loader's refusal has to be in
    // the configuration before the thread starts.
    sDevSimConfig config = rateHoldingConfig();
    config.bootLoaderAcceptsBaudChange = false;
    startThread(stateOf(QStringLiteral("047.80.3105A")), config);
    detect();
    thread().setMainWindow(&m_reports);
    thread().setDownloadPauses(NO_PAUSES);
    int baud = BAUD_115200;
    ASSERT_EQ(thread().setBoudRate(baud), 0);
    sim().clearRecords();
    const sImage image = makeImage(2, 3, 16);

    ASSERT_EQ(thread().downLoadFirmware(writeFile(image.text)), 0);

    EXPECT_EQ(sim().state().firmwareRecords, image.records);
    for (const sDevSimRequest &request : sim().requestLog()) {
        if (request.index == CMD_FIRMWARE_RECORD) {
            EXPECT_EQ(request.baudRate, BAUD_19200);
        }
    }
    // The refusal concerns the boot loader alone: once the new firmware runs, the rate from before
    // the download is agreed again.
    EXPECT_EQ(sim().baudRate(), BAUD_115200);
}

struct sBadFile
{
    const char *name;
    QByteArray text;                ///< empty: no file at all
};

class CqvnFirmwareDownloadRefuses : public CqvnFirmwareDownload,
                                    public testing::WithParamInterface<sBadFile>
{
};

TEST_P(CqvnFirmwareDownloadRefuses, FileThatFailsItsCheckWithoutAnyExchange)
{
    // With no polling, zero bytes received proves that the file was checked to its end before the
    // first telegram, so a bad file cannot leave a device half loaded. The missing reports and the
    // unchanged mode show that the refusal comes before the download touches either.
    startThread(stateOf(QStringLiteral("047.80.3105A")));   // idle: no poll on the line
    thread().setMainWindow(&m_reports);
    const QString file = GetParam().text.isEmpty()
                             ? m_base + QStringLiteral("missing.s19")
                             : writeFile(GetParam().text);

    EXPECT_EQ(thread().downLoadFirmware(file), 1);

    EXPECT_EQ(sim().counters().bytesReceived, 0);
    EXPECT_TRUE(m_reports.lines().isEmpty());
    EXPECT_EQ(thread().getCommMode(), NSComm::E_UPDATE_IDLE);
}

QByteArray spoiled(const QByteArray &text, int fromEnd, char character)
{
    QByteArray copy = text;
    // Counted back from the end, where the newline is 1. So 2 is the low digit of the checksum and
    // 4 the last digit of the data.
    copy[copy.size() - fromEnd] = character;
    return copy;
}

/// The text with a line put in before its line of that index.
QByteArray withLineAt(const QByteArray &text, int index, const QByteArray &line)
{
    // Splitting leaves an empty piece after the final newline, so joining restores that newline.
    QList<QByteArray> lines = text.split('\n');
    lines.insert(index, line);
    return lines.join('\n');
}

// Faults near the end: everything before them is sound.
const QByteArray GOOD = makeImage(2, 4, 16, false).text;
// Formatted this is S1050100AABB94: the count 05 covers two address bytes, two data bytes and the
// checksum. Spoiling position 2 with '0' makes the checksum 90, position 4 with 'x' makes the data
// AABx, and two digits appended contradict the count.
const QByteArray LAST_DATA = NSRecordFile::formatLine(1, QByteArray::fromHex("0100AABB"));

INSTANTIATE_TEST_SUITE_P(
    Files, CqvnFirmwareDownloadRefuses,
    testing::Values(
        sBadFile{"missing", QByteArray()},
        sBadFile{"checksumOfTheTermination", spoiled(GOOD, 2, 'F')},
        sBadFile{"checksumOfTheLastRecord", GOOD + spoiled(LAST_DATA + '\n', 2, '0')},
        sBadFile{"notHex", GOOD + spoiled(LAST_DATA + '\n', 4, 'x')},
        sBadFile{"countAgainstLength", GOOD + LAST_DATA + "00\n"},
        sBadFile{"otherPrefix", GOOD + 'X' + LAST_DATA.mid(1) + '\n'},
        sBadFile{"recordTooLongForATelegram",
                 GOOD + NSRecordFile::formatLine(1, QByteArray(122, '\x01')) + '\n'},
        sBadFile{"noDataRecord", QByteArray("S00600004844521B\nS9030000FC\n")},
        sBadFile{"infoLineBetweenTheRecords", withLineAt(GOOD, 3, "[INFO]")},
        sBadFile{"s3RecordsAfterTheInfoSection",
                 withLineAt(makeImage(4, 4, 16, false).text, 2, "[Info]\nPCBCODE=16;17")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CqvnFirmwareDownload, UnreadableBaudRateFailsAndKeepsTheMode)
{
    startThread(stateOf(QStringLiteral("047.80.3105A")));
    thread().setMainWindow(&m_reports);
    thread().setDownloadPauses(NO_PAUSES);
    const QString file = writeFile(makeImage(2, 3, 16).text);
    // With the port closed the current rate cannot be read, and the download gives up before its
    // first step. The file is sound, so the meter is still set up, for 3 records + 3 steps, and
    // then taken down again.
    ASSERT_EQ(m_link->closeCOMPort(), 0);

    EXPECT_EQ(thread().downLoadFirmware(file), 1);

    EXPECT_EQ(m_reports.lines(),
              (QStringList{QStringLiteral("status 42 0 0"), QStringLiteral("init 6 1"),
                           QStringLiteral("init 100 0"), QStringLiteral("status 43 0 1")}));
    EXPECT_EQ(sim().counters().bytesReceived, 0);
    EXPECT_EQ(thread().getCommMode(), NSComm::E_UPDATE_IDLE);
}

TEST_F(CqvnFirmwareDownload, RefusedRecordEndsInFailureAndTheNextDownloadCompletes)
{
    startReady(stateOf(QStringLiteral("047.80.3105A")));
    const sImage image = makeImage(2, 6, 16);
    const QString file = writeFile(image.text);
    constexpr int RECORDS_TAKEN = 2;
    // steps: boot loader entered, download prepared, then one per record
    m_reports.triggerAt(2 + RECORDS_TAKEN, [this]() {
        // The fault carries MAXTRAIL, the number of times a refused request is sent, so the third
        // record is refused on its last try too. That uses the fault up: the second download
        // completes without clearFault.
        sim().injectFault(EDevSimFault::Nak, {CqvnBaseComm::MAXTRAIL});
    });

    EXPECT_EQ(thread().downLoadFirmware(file), 1);

    sDevSimState after = sim().state();
    EXPECT_TRUE(after.bootLoader);
    // The records taken before the refusal stay in the device, and the start command is withheld,
    // so the boot loader keeps running with an incomplete image.
    EXPECT_EQ(after.firmwareRecords, image.records.first(RECORDS_TAKEN));
    EXPECT_EQ(requestCount(sim(), CMD_START_FIRMWARE), 0);
    const QStringList reports = m_reports.lines();
    EXPECT_FALSE(reports.contains(QStringLiteral("status 0 0 1")));
    EXPECT_EQ(reports.mid(reports.size() - 2),
              (QStringList{QStringLiteral("init 100 0"), QStringLiteral("status 43 0 1")}));

    m_reports.clear();
    // The boot loader still runs, so it is not entered again. The device must end with the 6
    // records of this download, not with 2 old ones in front of them.
    ASSERT_EQ(thread().downLoadFirmware(file), 0);
    after = sim().state();
    EXPECT_FALSE(after.bootLoader);
    EXPECT_EQ(after.firmwareRecords, image.records);
}

TEST_F(CqvnFirmwareDownload, BootLoaderRefusingItsStatusEndsInFailureAndCanBeLoadedAgain)
{
    startReady(stateOf(QStringLiteral("047.80.3105A")));
    const sImage image = makeImage(2, 4, 16);
    const QString file = writeFile(image.text);
    ASSERT_NO_FATAL_FAILURE(faultStatusReads(EDevSimFault::Nak));

    const int result = thread().downLoadFirmware(file);

    // Cleared before the checks, so that the second download gets its status answered.
    sim().clearFault(EDevSimFault::Nak);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(sim().state().bootLoader);
    EXPECT_EQ(requestCount(sim(), CMD_PREPARE_DOWNLOAD), 0);
    // The maximum of 7 is 4 records + 3. The step for entering the boot loader is still reported,
    // after the status text of the failure, and then the meter is taken down a second time.
    EXPECT_EQ(m_reports.lines(),
              (QStringList{QStringLiteral("status 42 0 0"), QStringLiteral("init 7 1"),
                           QStringLiteral("init 100 0"), QStringLiteral("status 0 0 1"),
                           QStringLiteral("step 1"), QStringLiteral("init 100 0"),
                           QStringLiteral("status 43 0 1")}));

    ASSERT_EQ(thread().downLoadFirmware(file), 0);
    EXPECT_FALSE(sim().state().bootLoader);
    EXPECT_EQ(sim().state().firmwareRecords, image.records);
}

TEST_F(CqvnFirmwareDownload, BootLoaderThoughtToBeFirmwareRefusesEntryAndTakesTheRecords)
{
    startReady(stateOf(QStringLiteral("047.80.3105A")));
    thread().setCommMode(NSComm::E_UPDATE_IDLE);        // the loop must not find it first
    ASSERT_TRUE(sim().modifyState([](sDevSimState &s) { s.bootLoader = true; }));
    ASSERT_EQ(bootLoaderFlag(), 0);
    const sImage image = makeImage(2, 3, 16);

    ASSERT_EQ(thread().downLoadFirmware(writeFile(image.text)), 0);

    // The thread's flag says firmware, so entry is tried; the running boot loader refuses it on
    // each of the MAXTRAIL sends. The download must take this as a sign that the boot loader is
    // already there and go on, not fail.
    EXPECT_EQ(requestCount(sim(), CMD_ENTER_BOOT_LOADER), CqvnBaseComm::MAXTRAIL);
    EXPECT_EQ(sim().state().firmwareRecords, image.records);
    EXPECT_FALSE(sim().state().bootLoader);
}

TEST_F(CqvnFirmwareDownload, SlowSilentBootLoaderEndsInFailureAndCanBeLoadedAgain)
{
    startReady(stateOf(QStringLiteral("047.80.3105A")));
    const sImage image = makeImage(2, 4, 16);
    const QString file = writeFile(image.text);
    // Silence instead of a refusal: each status read has to run into its timeout, which makes this
    // test slow. The outcome for device and user is the same, so the device can be loaded again
    // once it answers.
    ASSERT_NO_FATAL_FAILURE(faultStatusReads(EDevSimFault::Silent));

    const int result = thread().downLoadFirmware(file);

    sim().clearFault(EDevSimFault::Silent);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(sim().state().bootLoader);
    EXPECT_TRUE(m_reports.lines().contains(QStringLiteral("status 0 0 1")));

    ASSERT_EQ(thread().downLoadFirmware(file), 0);
    EXPECT_FALSE(sim().state().bootLoader);
    EXPECT_EQ(sim().state().firmwareRecords, image.records);
}

TEST_F(CqvnFirmwareDownload, SlowLinkCutMidwayEndsInFailureAndCanBeLoadedAgain)
{
    startReady(stateOf(QStringLiteral("047.80.3105A")), BAUD_115200);
    const sImage image = makeImage(2, 6, 16);
    const QString file = writeFile(image.text);
    constexpr int RECORDS_TAKEN = 3;
    // the device falls back to 19200 during the silence of the cut
    m_reports.triggerAt(2 + RECORDS_TAKEN, [this]() {
        // The configuration holds the device's rate, so the fall-back is made by hand together
        // with the cut. Both happen inside step 5, after three records at 115200 and before the
        // fourth is sent.
        sim().injectFault(EDevSimFault::CutLink);
        EXPECT_TRUE(sim().modifyState([](sDevSimState &s) { s.baudRate = BAUD_19200; }));
    });

    EXPECT_EQ(thread().downLoadFirmware(file), 1);

    // The link is restored while the thread and the device may be at different rates. The second
    // download waits until polling has found the boot loader again.
    sim().clearFault(EDevSimFault::CutLink);
    EXPECT_TRUE(sim().state().bootLoader);
    EXPECT_EQ(sim().state().firmwareRecords, image.records.first(RECORDS_TAKEN));
    // the loop finds the boot loader once the device is back at 19200
    ASSERT_TRUE(waitUntil([this]() { return bootLoaderFlag() == 1; }, 15s));

    ASSERT_EQ(thread().downLoadFirmware(file), 0);
    EXPECT_FALSE(sim().state().bootLoader);
    EXPECT_EQ(sim().state().firmwareRecords, image.records);
}

// What the drive saw of a download, for a failure's message: a record sent twice (its ACK
// late) or one refused shows here.
std::string downloadCounters(const sDevSimCounters &counters, const QList<QByteArray> &stored,
                             const QList<QByteArray> &image)
{
    qsizetype differs = 0;
    // Stops at the first mismatch or at the end of the shorter list. If 5 of 6 records were stored
    // and all 5 match, the result is 5, the index of the missing one.
    while (differs < stored.size() && differs < image.size() && stored[differs] == image[differs])
        ++differs;
    std::ostringstream text;
    text << "records stored " << stored.size() << " of " << image.size() << ", first differing "
         << differs << "; record telegrams " << counters.telegramsPerIndex[78] << ", refused "
         << counters.telegramsRefused << ", frames dropped " << counters.framesTimedOut
         << ", bytes ignored " << counters.bytesIgnored << ", bytes dropped "
         << counters.bytesDropped;
    return text.str();
}

TEST_F(CqvnFirmwareDownload, SlowWholeImageOf256KiBArrivesComplete)
{
    const sDevSimState state = stateOf(QStringLiteral("047.81.1005A"));
    startReady(state, BAUD_115200);
    // 4096 records of 64 bytes are 262144 bytes. The last address is 0x3FFC0, beyond 16 bits, so
    // the image needs the 4 address bytes of S3 records. No record of the largest size is added,
    // which keeps the total at exactly 256 KiB.
    const sImage image = makeImage(4, 4096, 64, false);

    ASSERT_EQ(thread().downLoadFirmware(writeFile(image.text, QStringLiteral("fw.s3"))), 0);

    const QList<QByteArray> stored = sim().state().firmwareRecords;
    EXPECT_EQ(stored, image.records)
        << downloadCounters(sim().counters(), stored, image.records);
    // One step per record and three more: boot loader entered, download prepared, and the one
    // after the records.
    EXPECT_EQ(m_reports.lines().count(QStringLiteral("step 1")), 4096 + 3);
}
} // namespace
