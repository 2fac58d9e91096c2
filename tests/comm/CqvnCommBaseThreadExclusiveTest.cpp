/*
 * Drives a polling thread and other operations against a simulated drive, then reads the drive's
 * request log to prove who had the link and when. One group holds the loop in a status read it has
 * already decided on, lets an operation ask for the link, and expects the log to show the read
 * first. The others look for a status read between requests that belong together, either two steps
 * of one section or two operations queued behind each other. The last one lets an ask time out and
 * checks that later asks and the polling still go ahead.
 */
#include "CqvnCommBaseThreadFixture.h"
#include "NSRecordFile.h"

#include <future>
#include <thread>

using namespace NCommTest;

namespace
{
struct sOperationCase
{
    const char *name;
    std::function<void(CqvnCommBaseThread &, const QString &firmware)> operation;
    // Expected as the second entry of the log, right behind the status read that was held.
    quint8 firstRequest;
};

// The two queries share a guard taken by the case; the other entries call their operation bare, so
// the exclusive mode has to be taken inside the call.
const sOperationCase OPERATIONS[] = {
    {"deviceQueries",
     [](CqvnCommBaseThread &thread, const QString &) {
         const CqvnCommBaseThread::CExclusiveMode exclusive(thread);
         (void)thread.getWduInfos();
         (void)thread.getDeviceNumber();
     },
     CMD_DEVICE_INFO},
    {"readAll", [](CqvnCommBaseThread &thread, const QString &) {
         (void)thread.getAllDataFromDev();
     },
     CMD_READ_PASSWORD},
    {"rateChange",
     [](CqvnCommBaseThread &thread, const QString &) {
         int baud = 115200;
         (void)thread.setBoudRate(baud);
     },
     CMD_BAUD_RATE},
    {"firmwareDownload",
     [](CqvnCommBaseThread &thread, const QString &firmware) {
         thread.setDownloadPauses({0ms, 0ms, 0ms});
         (void)thread.downLoadFirmware(firmware);
     },
     CMD_BAUD_RATE},
};

class ExclusiveAfterTheLoopsRead : public CqvnCommBaseThreadFixture,
                                   public testing::WithParamInterface<sOperationCase>
{
protected:
    void SetUp() override
    {
        CqvnCommBaseThreadFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(startWatched(stateOf(QStringLiteral("047.80.3105A")),
                                             NDevSimTest::rateHoldingConfig()));
    }

    QString firmwareFile() const
    {
        const QString path = m_base + QStringLiteral("fw.s19");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The explicit length 4 is needed because the text begins with null bytes and would
        // otherwise be taken as empty. The file is closed when it goes out of scope, so its
        // content is on disk before the operation opens it.
        file.write(NSRecordFile::formatLine(0, QByteArray("\0\0fw", 4)) + '\n'
                   + NSRecordFile::formatLine(1, QByteArray::fromHex("0000AABBCCDD")) + '\n'
                   + NSRecordFile::formatLine(9, QByteArray(2, '\0')) + '\n');
        return path;
    }
};

TEST_P(ExclusiveAfterTheLoopsRead, OperationStartsOnlyOnceTheDecidedStatusReadHasEnded)
{
    const QString firmware = firmwareFile();
    ASSERT_TRUE(m_watched->holdNextRead());
    // Cleared while the read is held, so earlier polls are gone and the held read becomes log[0].
    sim().clearRecords();
    std::thread operation([this, &firmware]() { GetParam().operation(thread(), firmware); });
    // the operation has taken the exclusive mode, or has slipped in before the held read
    EXPECT_TRUE(NDevSimTest::waitUntil([this]() {
        // The second condition ends the wait early when the operation got ahead of the read; the
        // log check below then reports it.
        return m_watched->exclusiveTaken() || !sim().requestLog().isEmpty();
    }, 10s));
    // The release has to come before the join, since the operation waits for the held read to end.
    // The wait above is only an EXPECT because returning with an unjoined thread would terminate
    // the program.
    m_watched->release();
    operation.join();

    const QList<sDevSimRequest> log = sim().requestLog();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[0].index, CMD_STATUS) << "the operation went ahead of the decided read";
    EXPECT_EQ(log[1].index, GetParam().firstRequest);
}

INSTANTIATE_TEST_SUITE_P(Operations, ExclusiveAfterTheLoopsRead, testing::ValuesIn(OPERATIONS),
                         [](const auto &info) { return std::string(info.param.name); });

// Two steps held together: by the exclusive mode, or by the pages' operation for it.
struct sSectionCase
{
    const char *name;
    std::function<int(CqvnCommBaseThread &, const std::function<int()> &steps)> hold;
};

const sSectionCase SECTIONS[] = {
    {"exclusiveMode",
     [](CqvnCommBaseThread &thread, const std::function<int()> &steps) {
         const CqvnCommBaseThread::CExclusiveMode exclusive(thread);
         return steps();
     }},
    {"deviceOperations",
     [](CqvnCommBaseThread &thread, const std::function<int()> &steps) {
         CqvnDeviceOperations &device = thread;
         return device.runExclusive(steps);
     }},
};

class CqvnCommBaseThreadRounds : public CqvnCommBaseThreadFixture,
                                 public testing::WithParamInterface<sSectionCase>
{
};

TEST_P(CqvnCommBaseThreadRounds, NoStatusReadComesBetweenTheStepsOfAnOperation)
{
    startDetected(stateOf(QStringLiteral("047.80.3105A")));
    constexpr int ROUNDS = 400;
    for (int round = 0; round < ROUNDS; ++round) {
        // A failed first step gives 1 and skips the second; otherwise the second step's own result
        // counts, so 0 means both went through.
        ASSERT_EQ(GetParam().hold(thread(), [this]() {
            return thread().getWduInfos() != 0 ? 1 : thread().getHardwareConfig();
        }), 0) << "round " << round;
    }
    const QList<sDevSimRequest> log = sim().requestLog();
    int operations = 0;
    // Status reads between rounds are allowed; only the entry right behind each device info
    // request is judged. Status, info, config, status passes, while info, status, config fails.
    for (qsizetype i = 0; i < log.size(); ++i) {
        if (log[i].index != CMD_DEVICE_INFO)
            continue;
        ++operations;
        ASSERT_LT(i + 1, log.size());
        EXPECT_EQ(log[i + 1].index, CMD_HARDWARE_CONFIG) << "round " << operations;
    }
    // Without the count, a log with no device info request at all would pass the loop above.
    EXPECT_EQ(operations, ROUNDS);
}

// Before each step the loop decides on a round of its own: none of them is a status read once
// the section has begun, so the steps stand together in the device's log.
TEST_P(CqvnCommBaseThreadRounds, LoopsRoundsBetweenTheStepsOfAnOperationStartNoStatusRead)
{
    ASSERT_NO_FATAL_FAILURE(startWatched(stateOf(QStringLiteral("047.80.3105A"))));
    m_watched->roundBeforeEachAsk(true);
    EXPECT_EQ(GetParam().hold(thread(), [this]() {
        return thread().getWduInfos() != 0 ? 1 : thread().getHardwareConfig();
    }), 0);
    m_watched->roundBeforeEachAsk(false);

    // Shows that the loop really made its rounds; without them the order below would prove
    // nothing.
    EXPECT_TRUE(m_watched->everyAskHadItsRound());
    QList<int> requests;
    for (const sDevSimRequest &request : sim().requestLog())
        requests.append(request.index);
    const qsizetype first = requests.indexOf(CMD_DEVICE_INFO);
    ASSERT_GE(first, 0);
    // If nothing followed the first step, mid returns a shorter list and the comparison fails
    // without reading past the end.
    EXPECT_EQ(requests.mid(first, 2), QList<int>({CMD_DEVICE_INFO, CMD_HARDWARE_CONFIG}))
        << "a status read came between the steps";
}

INSTANTIATE_TEST_SUITE_P(Sections, CqvnCommBaseThreadRounds, testing::ValuesIn(SECTIONS),
                         [](const auto &info) { return std::string(info.param.name); });

// An operation that waits its turn behind another's goes right after it: the turn passes on as
// the first ends, and the loop starts no status read between them, however the threads run.
TEST_F(CqvnCommBaseThreadFixture, OperationWaitingItsTurnGoesRightAfterTheOneBeforeIt)
{
    constexpr int ROUNDS = 50;
    ASSERT_NO_FATAL_FAILURE(startWatched(stateOf(QStringLiteral("047.80.3105A"))));
    for (int round = 0; round < ROUNDS; ++round) {
        std::promise<void> waiting;
        // The first operation keeps its section open until the promise is set, which gives the
        // second time to queue behind it.
        std::thread first([this, queued = waiting.get_future()]() {
            (void)thread().runExclusive([this, &queued]() {
                queued.wait();
                return thread().getWduInfos();
            });
        });
        // The second thread starts only after this wait, so the order of the two is fixed.
        const bool taken = waitUntil([this]() { return thread().exclusiveTaken(); });
        std::thread second([this]() { (void)thread().getHardwareConfig(); });
        const bool queued = waitUntil([this]() { return thread().exclusiveWaiting() == 1; });
        // Set even if a wait above timed out: both threads must finish and be joined before the
        // ASSERT may leave the test.
        waiting.set_value();
        first.join();
        second.join();
        ASSERT_TRUE(taken && queued) << "round " << round;
    }
    const QList<sDevSimRequest> log = sim().requestLog();
    int pairs = 0;
    // A device info request at the very end of the log has no successor and is not counted, so the
    // total falls short of ROUNDS.
    for (qsizetype i = 0; i + 1 < log.size(); ++i) {
        if (log[i].index != CMD_DEVICE_INFO)
            continue;
        ++pairs;
        EXPECT_EQ(log[i + 1].index, CMD_HARDWARE_CONFIG) << "a status read came between";
    }
    EXPECT_EQ(pairs, ROUNDS);
}

// An ask that ran out of time while another thread held the link leaves no turn behind it:
// once the link is free, the next ask and the loop's polls go ahead.
TEST_F(CqvnCommBaseThreadFixture, AskThatRanOutOfTimeLeavesTheNextAskItsTurn)
{
    constexpr std::chrono::milliseconds REFUSED_WAIT = 50ms;    // the link stays held meanwhile
    ASSERT_NO_FATAL_FAILURE(startWatched(stateOf(QStringLiteral("047.80.3105A"))));
    std::promise<bool> held;
    std::promise<void> leave;
    std::thread holder([this, &held, leave = leave.get_future()]() {
        const CqvnCommBaseThread::CExclusiveMode exclusive(thread());
        held.set_value(exclusive.taken());
        leave.wait();
    });
    const bool holderTookIt = held.get_future().get();
    bool refused = false;
    if (holderTookIt) {
        // This guard ends with the block, while the holder still has the link, so the ask is over
        // before the link comes free.
        const CqvnCommBaseThread::CExclusiveMode ask(thread(), REFUSED_WAIT);
        refused = !ask.taken();
    }
    leave.set_value();
    holder.join();
    ASSERT_TRUE(holderTookIt);
    EXPECT_TRUE(refused) << "taken while another thread held it";

    {
        // The bounded wait turns a leftover turn into a failed check instead of a hang.
        const CqvnCommBaseThread::CExclusiveMode again(thread(), CWatchedPollThread::WAIT_BOUND);
        ASSERT_TRUE(again.taken()) << "the ask that ran out still stands in line";
        EXPECT_EQ(thread().getWduInfos(), 0);
    }
    EXPECT_EQ(thread().getDeviceNumber(), 0);
    // Only polls made after this point count, so the loop has to be running again.
    sim().clearRecords();
    EXPECT_TRUE(waitUntil([this]() { return requestCount(sim(), CMD_STATUS) > 0; }, 10s))
        << "the loop polls no more";
}
} // namespace
