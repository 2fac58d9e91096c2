#include "CqvnCommBaseThreadFixture.h"
#include "NSRecordFile.h"

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace NCommTest;

namespace
{
// The polling thread whose loop can be held between deciding on a status read and starting it.
class CHoldablePollThread : public CqvnCommBaseThread
{
public:
    using CqvnCommBaseThread::CqvnCommBaseThread;
    ~CHoldablePollThread() override
    {
        release();
        terminate();
        waitFor();                          // no call of the override after this object
    }
    CHoldablePollThread(const CHoldablePollThread &) = delete;
    CHoldablePollThread &operator=(const CHoldablePollThread &) = delete;

    /// Holds the next status read the loop decides on; true once it is held.
    bool holdNextRead()
    {
        std::unique_lock lock(m_lock);
        m_hold = true;
        m_held = false;
        return m_changed.wait_for(lock, 10s, [this]() { return m_held; });
    }
    void release()
    {
        {
            const std::scoped_lock lock(m_lock);
            m_hold = false;
        }
        m_changed.notify_all();
    }

protected:
    int _readActStatus() override
    {
        {
            std::unique_lock lock(m_lock);
            if (m_hold) {
                m_held = true;
                m_changed.notify_all();
                m_changed.wait(lock, [this]() { return !m_hold; });
            }
        }
        return CqvnCommBaseThread::_readActStatus();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_hold = false;
    bool m_held = false;
};

struct sOperationCase
{
    const char *name;
    std::function<void(CqvnCommBaseThread &, const QString &firmware)> operation;
    quint8 firstRequest;
};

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
        ASSERT_NO_FATAL_FAILURE(startDevice(stateOf(QStringLiteral("047.80.3105A")),
                                            NDevSimTest::rateHoldingConfig()));
        m_link = std::make_unique<CqvnCustomComm>();
        ASSERT_EQ(m_link->openCOMPort(m_drive.portName()), 0);
        auto thread = std::make_unique<CHoldablePollThread>(m_link.get(), m_data.get());
        m_holdable = thread.get();
        m_thread = std::move(thread);
        m_thread->setMainWindow(&m_mainWindow);
        ASSERT_NO_FATAL_FAILURE(detect());
    }

    QString firmwareFile() const
    {
        const QString path = m_base + QStringLiteral("fw.s19");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(NSRecordFile::formatLine(0, QByteArray("\0\0fw", 4)) + '\n'
                   + NSRecordFile::formatLine(1, QByteArray::fromHex("0000AABBCCDD")) + '\n'
                   + NSRecordFile::formatLine(9, QByteArray(2, '\0')) + '\n');
        return path;
    }

    CHoldablePollThread *m_holdable = nullptr;     // owned by the fixture as m_thread
};

TEST_P(ExclusiveAfterTheLoopsRead, OperationStartsOnlyOnceTheDecidedStatusReadHasEnded)
{
    const QString firmware = firmwareFile();
    ASSERT_TRUE(m_holdable->holdNextRead());
    sim().clearRecords();
    std::thread operation([this, &firmware]() { GetParam().operation(thread(), firmware); });
    // the operation has taken the exclusive mode, or has slipped in before the held read
    EXPECT_TRUE(NDevSimTest::waitUntil([this]() {
        return m_holdable->exclusiveTaken() || !sim().requestLog().isEmpty();
    }, 10s));
    m_holdable->release();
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
        ASSERT_EQ(GetParam().hold(thread(), [this]() {
            return thread().getWduInfos() != 0 ? 1 : thread().getHardwareConfig();
        }), 0) << "round " << round;
    }
    const QList<sDevSimRequest> log = sim().requestLog();
    int operations = 0;
    for (qsizetype i = 0; i < log.size(); ++i) {
        if (log[i].index != CMD_DEVICE_INFO)
            continue;
        ++operations;
        ASSERT_LT(i + 1, log.size());
        EXPECT_EQ(log[i + 1].index, CMD_HARDWARE_CONFIG) << "round " << operations;
    }
    EXPECT_EQ(operations, ROUNDS);
}

INSTANTIATE_TEST_SUITE_P(Sections, CqvnCommBaseThreadRounds, testing::ValuesIn(SECTIONS),
                         [](const auto &info) { return std::string(info.param.name); });
} // namespace
