#include "CSharedSimulatedLine.h"
#include "CSimulatedDriveFixture.h"
#include "CWatchedPollThread.h"

#include "CLinkRecovery.h"
#include "CqvnBaseComm.h"
#include "CqvnCommBaseThread.h"
#include "CqvnCustomComm.h"
#include "CqvnManageComm.h"

#include "CqvnOption.h"
#include "NOptionIni.h"

#include "NClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

// How long a page's call waits for the polling loop and the supervision, played by the manager
// on a simulated line on the test's clock: the line holds the reply wait of a status read so
// that the supervision and the page ask while it is under way, in the order the case wants.
using namespace std::chrono_literals;

namespace
{
constexpr int FAST_RATE = 115200;
constexpr int FALLBACK_RATE = 19200;
/// Real time: the round asks for its turns again and again.
constexpr std::chrono::milliseconds QUICK_SUPERVISION = 20ms;
constexpr std::chrono::milliseconds BOUND = 20000ms;     // a bound for a loaded machine
const QString PORT = QStringLiteral("/dev/simulated-line");
constexpr int REQUEST_BYTES = 7;            ///< a request without data

std::chrono::milliseconds wireTime(int bytes, int baud)
{
    return std::chrono::milliseconds((bytes * 10 * 1000 + baud - 1) / baud);
}

/// One silent reply wait of a request sent once.
std::chrono::milliseconds silentSend(int baud)
{
    return CqvnBaseComm::ANSWER_TIMEOUT + wireTime(REQUEST_BYTES, baud);
}

class PageCallWait : public CSimulatedDriveFixture
{
protected:
    void TearDown() override
    {
        if (m_line)
            m_line->release();
        if (m_page.joinable())
            m_page.join();
        m_manager.reset();
        CSimulatedDriveFixture::TearDown();
    }

    /// The manager polling at 115200 Bd.
    void start()
    {
        CqvnOption options;
        ASSERT_EQ(options.setOptComPort(PORT), 0);
        ASSERT_EQ(options.setIniI32(NOptionIni::SEC_COMM, NOptionIni::KEY_CBR, FAST_RATE), 0);
        auto line = std::make_unique<CSharedSimulatedLine>(
            m_clock, NDevSimTest::fastConfig(), NDevSimTest::stateOf(QStringLiteral("047.80.3105A")));
        m_line = line.get();
        m_manager = std::make_unique<CqvnManageComm>(
            m_data.get(), std::make_unique<CqvnCustomComm>(std::move(line)), QUICK_SUPERVISION);
        ASSERT_TRUE(NDevSimTest::waitUntil([this]() {
            return driveRate() == FAST_RATE && m_manager->getCBR() == FAST_RATE
                   && polling().isDevOnline() == CqvnDeviceOperations::DEV_ONLINE;
        }, BOUND));
    }

    CqvnCommBaseThread &polling() { return **m_manager->getCommPtr(); }
    int driveRate()
    {
        return m_line->withDrive([](CDevSimDrive &drive, auto) { return drive.baudRate(); });
    }

    /// The page's device-number read on its own thread, as the pages call it; its wait on the
    /// test's clock runs from its call to the end of its exchange.
    void callFromThePage()
    {
        m_page = std::thread([this]() {
            const std::chrono::milliseconds asked = m_clock.tickCount();
            // the end is taken in the turn: the next in line goes as it ends
            m_pageResult = polling().runExclusive([this, asked]() {
                const int result = polling().getDeviceNumber();
                m_pageWait = m_clock.tickCount() - asked;
                return result;
            });
        });
    }
    void joinThePage()
    {
        m_line->release();
        m_page.join();
    }

    /// The telegrams after the held one up to the page's first.
    QList<CSharedSimulatedLine::sTelegram> telegramsBeforeThePages(qsizetype held) const
    {
        QList<CSharedSimulatedLine::sTelegram> between;
        for (const CSharedSimulatedLine::sTelegram &telegram : m_line->telegrams().mid(held + 1)) {
            if (telegram.index == CMD_DEVICE_NUMBER)
                break;
            between.append(telegram);
        }
        return between;
    }

    CManualClock m_clock;                   // outlives the manager
    CSharedSimulatedLine *m_line = nullptr; // owned by the manager's link
    std::unique_ptr<CqvnManageComm> m_manager;
    std::thread m_page;
    int m_pageResult = -1;
    std::chrono::milliseconds m_pageWait{0};
};

// The line cut and the lost round under way at 19200 Bd: the loop's status read on the silent
// line, the round's next step asking while it waits, the page asking after the step. The page
// goes before the step, and the read's probe for a boot loader gives way: the page waits that
// read's one answer window, then its own.
TEST_F(PageCallWait, OnASilentLineWaitsOneExchangeEvenBehindARoundsStep)
{
    ASSERT_NO_FATAL_FAILURE(start());
    m_line->withDrive([](CDevSimDrive &drive, auto) {
        drive.injectFault(EDevSimFault::CutLink);
        return 0;
    });
    ASSERT_TRUE(NDevSimTest::waitUntil([this]() {
        return m_manager->getCBR() == FALLBACK_RATE
               && polling().isDevOnline() == CqvnDeviceOperations::DEV_OFFLINE;
    }, BOUND)) << "the lost round lowers the rate";

    m_line->holdReplyTo(CMD_STATUS);
    ASSERT_TRUE(m_line->waitUntilHeld(BOUND));
    const qsizetype held = m_line->telegrams().size() - 1;
    EXPECT_TRUE(NDevSimTest::waitUntil([this]() {
        return polling().exclusiveTaken() || polling().exclusiveWaiting() > 0;
    }, BOUND)) << "the round's step asks";
    callFromThePage();
    EXPECT_TRUE(NDevSimTest::waitUntil([this]() {
        return polling().exclusiveTaken() && polling().exclusiveWaiting() > 0;
    }, BOUND)) << "the page asks";
    joinThePage();

    EXPECT_NE(m_pageResult, 0);
    EXPECT_TRUE(telegramsBeforeThePages(held).isEmpty()) << "the probe or the step went first";
    EXPECT_LE(m_pageWait, 2 * silentSend(FALLBACK_RATE) + CLinkRecovery::MARGIN)
        << "the read's window and the page's own";
}

// The polling loop alone on a line cut at 19200 Bd, detected and polling, its next status
// read decided and held.
struct sLoopOnACutLine
{
    explicit sLoopOnACutLine(CManualClock &clock, CCustomData *data)
        : line(new CSharedSimulatedLine(clock, NDevSimTest::fastConfig(),
                                        NDevSimTest::stateOf(QStringLiteral("047.80.3105A"))))
        , link(std::unique_ptr<CBytePort>(line))
        , loop(&link, data)
    {
    }
    void start()
    {
        ASSERT_EQ(link.openCOMPort(PORT), 0);
        ASSERT_EQ(loop.getWduInfos(), 0);
        ASSERT_EQ(loop.getDeviceNumber(), 0);
        (void)loop.switchProtocol(loop.getDeviceIdentity().value(E_WDU_PROTOCOLL).getInt());
        loop.setCommMode(NSComm::E_UPDATE_CYCLIC);
        line->withDrive([](CDevSimDrive &drive, auto) {
            drive.injectFault(EDevSimFault::CutLink);
            return 0;
        });
        ASSERT_TRUE(NDevSimTest::waitUntil([this]() {
            return loop.isDevOnline() == CqvnDeviceOperations::DEV_OFFLINE;
        }, BOUND));
        ASSERT_TRUE(loop.holdNextRead());   // the line met silence at the read before
        decided = line->telegrams().size();
    }
    /// A step of the supervision on its own thread: one device-information read.
    std::thread stepOfTheRound()
    {
        return std::thread([this]() {
            const CqvnCommBaseThread::CExclusiveMode turn(loop, BOUND,
                                                          CqvnCommBaseThread::ETurn::Supervision);
            (void)loop.getWduInfos();
        });
    }

    /// A step of the round, once it waits for its turn behind the decided read.
    std::thread stepAsking()
    {
        std::thread step = stepOfTheRound();
        EXPECT_TRUE(NDevSimTest::waitUntil([this]() { return loop.exclusiveWaiting() == 1; },
                                           BOUND))
            << "the step asks";
        return step;
    }

    CSharedSimulatedLine *line;             // owned by the link
    CqvnCustomComm link;
    CWatchedPollThread loop;
    qsizetype decided = 0;
};

// A step of the supervision asking while the read is decided: the read gives way to it and
// sends nothing, nor its probe for a boot loader.
TEST_F(PageCallWait, StatusReadOnASilentLineGivesWayToTheSupervisionsStep)
{
    sLoopOnACutLine cut(m_clock, m_data.get());
    ASSERT_NO_FATAL_FAILURE(cut.start());
    std::thread step = cut.stepAsking();
    cut.loop.release();
    step.join();

    const QList<CSharedSimulatedLine::sTelegram> sent = cut.line->telegrams().mid(cut.decided);
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.first().index, CMD_DEVICE_INFO) << "the read went first";
}

// The step asks while the read is decided, then a page: the page goes first, so it waits for
// the read alone, and the step after it.
TEST_F(PageCallWait, PageAskingAfterTheSupervisionsStepGoesFirst)
{
    sLoopOnACutLine cut(m_clock, m_data.get());
    ASSERT_NO_FATAL_FAILURE(cut.start());
    std::thread step = cut.stepAsking();
    std::thread page([&cut]() { (void)cut.loop.getDeviceNumber(); });
    EXPECT_TRUE(NDevSimTest::waitUntil([&cut]() {
        return cut.loop.exclusiveTaken() || cut.loop.exclusiveWaiting() == 2;
    }, BOUND)) << "the page asks";
    cut.loop.release();
    page.join();
    step.join();

    QList<quint8> sent;
    for (const CSharedSimulatedLine::sTelegram &telegram : cut.line->telegrams().mid(cut.decided))
        sent.append(telegram.index);
    EXPECT_EQ(sent.mid(0, 2), (QList<quint8>{CMD_DEVICE_NUMBER, CMD_DEVICE_INFO}));
}

// The page asks while the loop's status read meets the cut at 115200 Bd: the read gives way
// after its second silent send, to the page that holds its turn, and probes no boot loader.
TEST_F(PageCallWait, AtTheCutWaitsTheReadsTwoSilentSendsAtMost)
{
    ASSERT_NO_FATAL_FAILURE(start());
    m_line->holdReplyTo(CMD_STATUS,
                        [](CDevSimDrive &drive) { drive.injectFault(EDevSimFault::CutLink); });
    ASSERT_TRUE(m_line->waitUntilHeld(BOUND));
    const qsizetype held = m_line->telegrams().size() - 1;
    callFromThePage();
    EXPECT_TRUE(NDevSimTest::waitUntil([this]() { return polling().exclusiveTaken(); }, BOUND))
        << "the page asks";
    joinThePage();

    EXPECT_NE(m_pageResult, 0);
    const quint8 readCounter = m_line->telegrams()[held].counter;
    const QList<CSharedSimulatedLine::sTelegram> between = telegramsBeforeThePages(held);
    EXPECT_EQ(between.size(), CqvnBaseComm::GIVING_WAY_SILENCES - 1);
    for (const CSharedSimulatedLine::sTelegram &telegram : between)
        EXPECT_EQ(telegram.counter, readCounter) << "the read's re-send, and nothing else";
    EXPECT_LE(m_pageWait, silentSend(FAST_RATE) + CLinkRecovery::PARTIAL_FRAME_WAIT
                              + silentSend(FAST_RATE) + CLinkRecovery::MARGIN);
}

// A status read whose first send is lost while the page asks: the read is sent again and
// served, the link stays online, and no lost round follows.
TEST_F(PageCallWait, OneLostPollIsSentAgainAndServedWhileThePageWaits)
{
    ASSERT_NO_FATAL_FAILURE(start());
    m_line->holdReplyTo(CMD_STATUS, [](CDevSimDrive &drive) {
        sDevSimFault once;
        once.count = 1;
        drive.injectFault(EDevSimFault::LoseRequest, once);
    });
    ASSERT_TRUE(m_line->waitUntilHeld(BOUND));
    const qsizetype held = m_line->telegrams().size() - 1;
    const quint8 lostCounter = m_line->telegrams().last().counter;
    callFromThePage();
    EXPECT_TRUE(NDevSimTest::waitUntil([this]() { return polling().exclusiveTaken(); }, BOUND))
        << "the page asks";
    joinThePage();
    // the loop polls on
    EXPECT_TRUE(NDevSimTest::waitUntil([this, held]() {
        return m_line->telegrams().size() > held + 10;
    }, BOUND));

    EXPECT_EQ(m_pageResult, 0);
    const QList<CSharedSimulatedLine::sTelegram> sent = m_line->telegrams().mid(held);
    ASSERT_GE(sent.size(), 3);
    EXPECT_EQ(sent[1].index, CMD_STATUS);
    EXPECT_EQ(sent[1].counter, lostCounter) << "the lost poll sent again";
    EXPECT_EQ(sent[2].index, CMD_DEVICE_NUMBER);
    for (const CSharedSimulatedLine::sTelegram &telegram : sent) {
        EXPECT_NE(telegram.index, CMD_BAUD_RATE) << "a lost round";
        EXPECT_NE(telegram.index, CMD_DEVICE_INFO) << "a lost round";
    }
    EXPECT_EQ(driveRate(), FAST_RATE);
}
} // namespace
