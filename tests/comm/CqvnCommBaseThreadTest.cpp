/*
 * Checks how the communication thread chooses, keeps and replaces its protocol object, how the
 * update mode steers its polling loop, and how operations from several threads take turns on one
 * link. Selection, modes and error texts are tested on a link whose port stays closed, while
 * polling and locking run against a simulated drive and one test holds a read inside a fake port.
 * The tests act as the other threads of the program: they hold an exclusive section, start a
 * second thread and look at what gets through. A held section must be released before a blocked
 * thread is joined, otherwise the test would wait for ever.
 */
#include "CFakeBytePort.h"
#include "CqvnCommBaseThreadFixture.h"

#include "CqvnProtocol1.h"
#include "CqvnProtocol2.h"
#include "CqvnProtocol2V1.h"
#include "CqvnProtocol2V1_800523.h"
#include "CqvnProtocol2V1_826400.h"
#include "CqvnProtocol2V2.h"
#include "CqvnProtocolBase.h"

#include "NClock.h"

#include <atomic>
#include <optional>
#include <thread>
#include <typeindex>
#include <typeinfo>

#include <sys/resource.h>

using namespace NCommTest;
using NSComm::EUpdateMode;

namespace
{
// Gives the exact run-time class, so a derived protocol does not pass for its base. The local
// shared pointer keeps the object alive while it is examined, even if another thread swaps it out
// meanwhile.
std::type_index classOf(const CqvnCommBaseThread &thread)
{
    const std::shared_ptr<CqvnProtocolBase> protocol = thread.getProtocol();
    return std::type_index(typeid(*protocol));
}

// The polling thread on a link whose port stays closed: every exchange fails at once.
class CqvnCommBaseThreadOffline : public CqvnCommBaseThreadFixture
{
protected:
    // The base set-up has to run first, because the new thread is built on its data set.
    void SetUp() override
    {
        CqvnCommBaseThreadFixture::SetUp();
        m_link = std::make_unique<CqvnCustomComm>();
        m_thread = std::make_unique<CqvnCommBaseThread>(m_link.get(), m_data.get());
    }

    // switchProtocol takes just the type, so the article it also depends on has to be in place
    // beforehand.
    void setArticle(const char *article)
    {
        setConnectedArticle(QString::fromLatin1(article));
    }
};

// One row gives the inputs of a protocol switch and its three visible results. std::type_index has
// no default constructor, so each row must name its class.
struct sSelectionCase
{
    const char *name;
    int protocolType;
    const char *article;
    std::type_index protocolClass;
    int result;
    int reportedType;
};

// The type decides first and the article refines type 2 alone: 047.80.3105A gives CqvnProtocol1
// with type 0 but CqvnProtocol2V1 with type 2. An article without a motor variant ends at the
// plain CqvnProtocol2. For types 3 and -1 the switch returns 1 and the starting CqvnProtocolBase
// stays, which reports -1.
const sSelectionCase SELECTIONS[] = {
    {.name = "type0", .protocolType = 0, .article = "047.80.3105A",
     .protocolClass = typeid(CqvnProtocol1), .result = 0, .reportedType = 1},
    {.name = "type1", .protocolType = 1, .article = "047.80.5023",
     .protocolClass = typeid(CqvnProtocol1), .result = 0, .reportedType = 1},
    {.name = "series80type31", .protocolType = 2, .article = "047.80.3105A",
     .protocolClass = typeid(CqvnProtocol2V1), .result = 0, .reportedType = 2},
    {.name = "developmentDevice", .protocolType = 2, .article = "047.80.9905A",
     .protocolClass = typeid(CqvnProtocol2V1), .result = 0, .reportedType = 2},
    {.name = "series80type71", .protocolType = 2, .article = "047.80.7105A",
     .protocolClass = typeid(CqvnProtocol2V1_800523), .result = 0, .reportedType = 2},
    {.name = "series80type72", .protocolType = 2, .article = "047.80.7212A",
     .protocolClass = typeid(CqvnProtocol2V1_800523), .result = 0, .reportedType = 2},
    {.name = "series81", .protocolType = 2, .article = "047.81.1005A",
     .protocolClass = typeid(CqvnProtocol2V2), .result = 0, .reportedType = 2},
    {.name = "series82", .protocolType = 2, .article = "047.82.1005A",
     .protocolClass = typeid(CqvnProtocol2V1_826400), .result = 0, .reportedType = 2},
    {.name = "noMotorVariant", .protocolType = 2, .article = "047.80.5023",
     .protocolClass = typeid(CqvnProtocol2), .result = 0, .reportedType = 2},
    {.name = "type3", .protocolType = 3, .article = "047.80.3105A",
     .protocolClass = typeid(CqvnProtocolBase), .result = 1, .reportedType = -1},
    {.name = "negativeType", .protocolType = -1, .article = "047.80.3105A",
     .protocolClass = typeid(CqvnProtocolBase), .result = 1, .reportedType = -1},
};

class ProtocolSelection : public CqvnCommBaseThreadOffline,
                          public testing::WithParamInterface<sSelectionCase>
{
};

TEST_P(ProtocolSelection, FollowsProtocolTypeAndLogicCode)
{
    const sSelectionCase &c = GetParam();
    setArticle(c.article);
    EXPECT_EQ(thread().switchProtocol(c.protocolType), c.result);
    EXPECT_EQ(classOf(thread()), c.protocolClass);
    // Starts at 0, which no row expects, so a call that left it untouched would fail the check.
    int type = 0;
    ASSERT_EQ(thread().getProtocollType(type), 0);
    EXPECT_EQ(type, c.reportedType);
}

INSTANTIATE_TEST_SUITE_P(Devices, ProtocolSelection, testing::ValuesIn(SELECTIONS),
                         [](const auto &info) { return std::string(info.param.name); });

// Describes two switches in a row; keepsObject says whether the second one must find the protocol
// object already fitting.
struct sReturnCase
{
    const char *name;
    int firstType;
    const char *firstArticle;
    int secondType;
    const char *secondArticle;
    bool keepsObject;
};

class ProtocolOnReturn : public CqvnCommBaseThreadOffline,
                         public testing::WithParamInterface<sReturnCase>
{
};

TEST_P(ProtocolOnReturn, SameClassKeepsItsObjectAnotherReplacesIt)
{
    const sReturnCase &c = GetParam();
    setArticle(c.firstArticle);
    ASSERT_EQ(thread().switchProtocol(c.firstType), 0);
    // Holding this copy also makes the later pointer comparison sound: while the first object
    // lives, a new one cannot be given the same address.
    const std::shared_ptr<CqvnProtocolBase> first = thread().getProtocol();
    // Moves away from the cyclic mode that the first switch set, so that a second setting of it
    // becomes visible.
    thread().setCommMode(NSComm::E_UPDATE_IDLE);

    setArticle(c.secondArticle);
    // Here 1 means that the object was kept, not that the switch went wrong; 0 means a new one was
    // installed.
    EXPECT_EQ(thread().switchProtocol(c.secondType), c.keepsObject ? 1 : 0);

    EXPECT_EQ(thread().getProtocol() == first, c.keepsObject);
    // Installing an object starts cyclic polling, keeping one leaves the mode as it was found.
    EXPECT_EQ(thread().getCommMode(),
              c.keepsObject ? NSComm::E_UPDATE_IDLE : NSComm::E_UPDATE_CYCLIC);
    EXPECT_EQ(first->getProtocollType(), c.firstType < 2 ? 1 : 2);  // kept alive by the copy
}

// What counts is the class, not the input. Types 1 and 0 both lead to CqvnProtocol1 and keep the
// object, while two articles of type 2 from different series lead to different classes and replace
// it.
INSTANTIATE_TEST_SUITE_P(
    Devices, ProtocolOnReturn,
    testing::Values(
        sReturnCase{.name = "sameVariantClass", .firstType = 2, .firstArticle = "047.80.3105A",
                    .secondType = 2, .secondArticle = "047.80.9905A", .keepsObject = true},
        sReturnCase{.name = "type0AfterType1", .firstType = 1, .firstArticle = "047.80.5023",
                    .secondType = 0, .secondArticle = "047.80.5023", .keepsObject = true},
        sReturnCase{.name = "otherVariantSameType", .firstType = 2, .firstArticle = "047.80.3105A",
                    .secondType = 2, .secondArticle = "047.81.1005A", .keepsObject = false},
        sReturnCase{.name = "protocol1AfterProtocol2", .firstType = 2,
                    .firstArticle = "047.80.3105A", .secondType = 1,
                    .secondArticle = "047.80.5023", .keepsObject = false},
        sReturnCase{.name = "protocol2AfterProtocol1", .firstType = 1,
                    .firstArticle = "047.80.5023", .secondType = 2,
                    .secondArticle = "047.80.3105A", .keepsObject = false}),
    [](const auto &info) { return std::string(info.param.name); });

// A new thread must not touch the device by itself: it is idle, and its plain protocol reports
// type -1 until a switch succeeds.
TEST_F(CqvnCommBaseThreadOffline, StartsIdleWithThePlainProtocol)
{
    EXPECT_EQ(thread().getCommMode(), NSComm::E_UPDATE_IDLE);
    EXPECT_EQ(classOf(thread()), std::type_index(typeid(CqvnProtocolBase)));
    int type = 0;
    ASSERT_EQ(thread().getProtocollType(type), 0);
    EXPECT_EQ(type, -1);
}

TEST_F(CqvnCommBaseThreadOffline, BootLoaderMarksTheDeviceOfflineWhateverTheLink)
{
    struct sCase { bool linkOnline; int bootLoader; int expected; };
    // The device is online only with the link up and no boot loader running; the middle row shows
    // the boot loader overruling a good link.
    const sCase cases[] = {
        {.linkOnline = true, .bootLoader = 0, .expected = CqvnCommBaseThread::DEV_ONLINE},
        {.linkOnline = true, .bootLoader = 1, .expected = CqvnCommBaseThread::DEV_OFFLINE},
        {.linkOnline = false, .bootLoader = 0, .expected = CqvnCommBaseThread::DEV_OFFLINE},
    };
    for (const sCase &c : cases) {
        m_link->setOnlineState(c.linkOnline);
        ASSERT_EQ(data().setRntData(E_RNT_BOOT_LOADER, CEditValue(c.bootLoader)), 0);
        EXPECT_EQ(thread().isDevOnline(), c.expected) << c.linkOnline << c.bootLoader;
    }
}

TEST_F(CqvnCommBaseThreadOffline, WrappedOperationsRestoreTheModeTheyFound)
{
    // Begins from each of three modes, so an operation that ended in a fixed mode instead of the
    // one it found would fail at least two rounds.
    for (const EUpdateMode mode : {NSComm::E_UPDATE_IDLE, NSComm::E_UPDATE_CYCLIC,
                                   NSComm::E_UPDATE_EXCLUSIVE}) {
        thread().setCommMode(mode);
        // The codes prove that the operations failed on the closed port; restoring the mode must
        // not depend on success.
        EXPECT_EQ(thread().getWduInfos(), 140);
        EXPECT_EQ(thread().getDeviceNumber(), 142);
        EXPECT_EQ(thread().setMotorParam(), 1);             // storing fails on the closed port
        EXPECT_EQ(thread().getCommMode(), mode);
    }
}

TEST_F(CqvnCommBaseThreadOffline, ErrorTextsOfDeviceErrorNumbers)
{
    struct sCase { unsigned int code; const char *text; };
    // The numbers sit at the edges of the known ranges: 100 and 256 to 258 have texts, their
    // neighbours 101, 255 and 259 do not. The last one is what -1 becomes as an unsigned number.
    const sCase cases[] = {
        {0, "Device error 0"},     {100, "Device error 100"},     {256, "Device error 256"},
        {257, "Device error 257"}, {258, "Device error 258"},     {101, "Unknown error number"},
        {255, "Unknown error number"}, {259, "Unknown error number"},
        {0xFFFFFFFFu, "Unknown error number"},
    };
    for (const sCase &c : cases)
        EXPECT_EQ(thread().getErrorText(c.code), QString::fromUtf8(c.text)) << c.code;
    // Later look-ups must use the new language at once, on the same thread object.
    ASSERT_EQ(thread().changeTexte(LANGUAGE_GERMAN), 0);
    EXPECT_EQ(thread().getErrorText(257), QStringLiteral("Gerätefehler 257"));
    ASSERT_EQ(thread().changeTexte(LANGUAGE_CHINESE), 0);
    EXPECT_EQ(thread().getErrorText(5), QStringLiteral("设备错误 5"));
}

TEST_F(CqvnCommBaseThreadOffline, MissingTextFileGivesTheFailureTextOfTheLookUp)
{
    // Removes the Japanese file alone, so the failure belongs to the language asked for while the
    // other files remain readable.
    ASSERT_TRUE(QFile::remove(txtPath() + QStringLiteral("qvnCommMsg.JPN")));
    EXPECT_EQ(thread().changeTexte(LANGUAGE_JAPANESE), 1);
    const QString text = thread().getErrorText(5);
    EXPECT_FALSE(text.isEmpty());
    // The look-up must not quietly go on with the English text after the change of language
    // failed.
    EXPECT_NE(text, QStringLiteral("Device error 5"));
}

TEST_F(CqvnCommBaseThreadOffline, SwitchToExclusiveWithoutAnExchangeReturnsAtOnce)
{
    const auto start = std::chrono::steady_clock::now();
    thread().setCommMode(NSComm::E_UPDATE_EXCLUSIVE);
    // Less than one idle pause may pass: with no exchange to wait for, the switch must not sit out
    // a pause of the loop.
    EXPECT_LT(std::chrono::steady_clock::now() - start, CqvnCommBaseThread::IDLE_PAUSE * 4 / 5);
}

// The device polled in the cyclic mode.
class CqvnCommBaseThreadPolling : public CqvnCommBaseThreadFixture
{
protected:
    void SetUp() override
    {
        CqvnCommBaseThreadFixture::SetUp();
        startDetected(stateOf(QStringLiteral("047.80.3105A")));
    }

    // Counts the status requests since the records were last cleared, so comparisons of two counts
    // are valid only without a clearing between them.
    int polls() const { return requestCount(sim(), CMD_STATUS); }

    /// True when no status read reached the device within the time.
    bool noPollFor(std::chrono::milliseconds time)
    {
        const int before = polls();
        // Real time has to pass here, since the absence of a request can only be seen by waiting
        // for it.
        std::this_thread::sleep_for(time);
        return polls() == before;
    }
};

TEST_F(CqvnCommBaseThreadPolling, PollsBackToBackInTheCyclicMode)
{
    // The limit is generous for slow machines; it is the voltage below that shows that the answers
    // also land in the data set.
    EXPECT_TRUE(waitUntil([this]() { return polls() >= 20; }, 5000ms));
    EXPECT_EQ(data().getRntData(E_RNT_VOLTAGE).getInt(), 565);
}

TEST_F(CqvnCommBaseThreadPolling, IdleModeStopsPolling)
{
    // The mode change returns after any exchange under way, so the count taken next starts from a
    // quiet line.
    thread().setCommMode(NSComm::E_UPDATE_IDLE);
    EXPECT_TRUE(noPollFor(300ms));
    thread().setCommMode(NSComm::E_UPDATE_CYCLIC);
    EXPECT_TRUE(waitUntil([this]() { return polls() > 0; }));
}

TEST_F(CqvnCommBaseThreadPolling, ModeSetDuringAnotherThreadsOperationWaitsForItsEnd)
{
    thread().setCommMode(NSComm::E_UPDATE_IDLE);
    // Kept in an optional so that reset() can end the section in the middle of the test instead of
    // at the end of the scope.
    std::optional<CqvnCommBaseThread::CExclusiveMode> operation(std::in_place, thread());
    ASSERT_TRUE(operation->taken());
    // Setting a mode does not block on a foreign section: the join right behind it returns while
    // the section is still held.
    std::thread detection([this]() { thread().setCommMode(NSComm::E_UPDATE_CYCLIC); });
    detection.join();

    // The new mode is recorded and visible at once, but the loop may not act on it until the
    // section ends.
    EXPECT_EQ(thread().getCommMode(), NSComm::E_UPDATE_CYCLIC);
    EXPECT_TRUE(noPollFor(300ms));
    operation.reset();
    EXPECT_TRUE(waitUntil([this]() { return polls() > 0; }));
}

TEST_F(CqvnCommBaseThreadPolling, ProtocolSwitchDuringAnotherThreadsOperationWaitsForItsEnd)
{
    std::optional<CqvnCommBaseThread::CExclusiveMode> operation(std::in_place, thread());
    // Selects another class than the current one, so the switch really has to replace the object.
    setConnectedArticle(QStringLiteral("047.81.1005A"));
    // Written by the second thread and read by this one while both run, hence atomic.
    std::atomic<bool> switched = false;
    std::thread detection([this, &switched]() {
        (void)thread().switchProtocol(2);
        switched = true;
    });

    EXPECT_TRUE(noPollFor(300ms));
    EXPECT_FALSE(switched);
    // The switch blocks until the section is gone, unlike a mode change. Joining before this line
    // would leave both threads waiting for each other.
    operation.reset();
    detection.join();
    EXPECT_EQ(classOf(thread()), std::type_index(typeid(CqvnProtocol2V2)));
    EXPECT_TRUE(waitUntil([this]() { return polls() > 0; }));
}

TEST_F(CqvnCommBaseThreadPolling, OperationsOfTwoThreadsFollowOneAnother)
{
    thread().setCommMode(NSComm::E_UPDATE_IDLE);
    std::optional<CqvnCommBaseThread::CExclusiveMode> operation(std::in_place, thread());
    // This operation has to queue behind the section held by the test's thread.
    std::thread probe([this]() { EXPECT_EQ(thread().getWduInfos(), 0); });

    // Gives the other thread time to reach the link; without the pause a count of 0 could merely
    // mean that it had not started.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(requestCount(sim(), CMD_DEVICE_INFO), 0);
    EXPECT_EQ(thread().getDeviceNumber(), 0);               // the same thread may nest
    operation.reset();
    probe.join();
    // The queued request went out once, after the release, and was neither lost nor repeated.
    EXPECT_EQ(requestCount(sim(), CMD_DEVICE_INFO), 1);
    EXPECT_EQ(thread().getCommMode(), NSComm::E_UPDATE_IDLE);
}

TEST_F(CqvnCommBaseThreadPolling, SwitchToExclusiveWaitsForTheStatusReadUnderWay)
{
    sDevSimFault delay;
    // Stretches each status read to at least 300 ms, long enough for the mode switch to fall into
    // the middle of one.
    delay.duration = 300ms;
    sim().injectFault(EDevSimFault::DelayAnswer, delay);
    // A command that is not yet executed marks an exchange under way, the situation this test
    // needs.
    ASSERT_TRUE(waitUntil([this]() { return !m_link->isCommandExecuted(); }));

    const auto start = std::chrono::steady_clock::now();
    thread().setCommMode(NSComm::E_UPDATE_EXCLUSIVE);

    // The call may return only when the exchange has ended; were it to return early, the command
    // would still be open here.
    EXPECT_TRUE(m_link->isCommandExecuted());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
    sim().clearFaults();
    EXPECT_TRUE(noPollFor(200ms));
}

// Swaps the protocol object while the loop is using it; the loop has to finish its read on the old
// object and continue on the new one.
TEST_F(CqvnCommBaseThreadPolling, ProtocolSwapDuringAStatusReadKeepsTheOldObjectAlive)
{
    sDevSimFault delay;
    delay.duration = 100ms;
    sim().injectFault(EDevSimFault::DelayAnswer, delay);
    // Each article needs another class than the one before, beginning from the 047.80.3105A of the
    // set-up, so all four switches install a new object and return 0.
    for (const char *article : {"047.81.1005A", "047.80.7105A", "047.82.1005A", "047.80.3105A"}) {
        ASSERT_TRUE(waitUntil([this]() { return !m_link->isCommandExecuted(); }));
        setConnectedArticle(QString::fromLatin1(article));
        EXPECT_EQ(thread().switchProtocol(2), 0) << article;
    }
    sim().clearFaults();
    const int before = polls();
    // More than three further reads show that the loop outlived the swaps and did not just
    // complete a read already begun.
    EXPECT_TRUE(waitUntil([this, before]() { return polls() > before + 3; }));
    EXPECT_TRUE(isOnline());
}

TEST_F(CqvnCommBaseThreadPolling, LoopFollowsTheLinkIntoTheOnlineValue)
{
    // Refused status reads take the link offline, and answered ones bring it back; the data set's
    // online value has to follow both ways.
    sim().injectFault(EDevSimFault::Nak);
    EXPECT_TRUE(waitUntil([this]() { return !isOnline(); }));
    sim().clearFaults();
    EXPECT_TRUE(waitUntil([this]() { return isOnline(); }));
}

TEST_F(CqvnCommBaseThreadPolling, DestroyingTheThreadEndsItsLoopPromptly)
{
    // Idle mode puts the loop into its pause, the state from which ending it could take longest.
    thread().setCommMode(NSComm::E_UPDATE_IDLE);
    const auto start = std::chrono::steady_clock::now();
    m_thread.reset();
    // Staying below one pause shows that destruction wakes the loop and does not wait for the
    // pause to run out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, CqvnCommBaseThread::IDLE_PAUSE * 4 / 5);
}

// The device polled by a watched loop, on a program clock that moves only when the test says
// so: an announced section stays announced until it has run or the test lets its hold pass.
class CqvnCommBaseThreadAnnounced : public CqvnCommBaseThreadFixture
{
protected:
    void SetUp() override
    {
        CqvnCommBaseThreadFixture::SetUp();
        // A fatal failure inside the helper leaves only the helper; this wrapper ends the set-up
        // as well, so no test goes on without a watched thread.
        ASSERT_NO_FATAL_FAILURE(startWatched(stateOf(QStringLiteral("047.80.3105A"))));
    }

    int polls() const { return requestCount(sim(), CMD_STATUS); }

    CManualClock m_clock;           // outlives the thread, which the fixture's TearDown ends
};

TEST_F(CqvnCommBaseThreadAnnounced, AnnouncedSectionStartsNoStatusReadUntilItHasRun)
{
    // Works through the operations interface, as a caller that does not know the thread class
    // would.
    CqvnDeviceOperations &device = thread();
    device.announceExclusive();
    // Counting begins with a round that starts after the announcement, so a read already under way
    // is not held against it.
    const int first = m_watched->nextRound();
    ASSERT_TRUE(m_watched->waitForRound(first + 2));
    EXPECT_EQ(m_watched->readsFrom(first), 0) << "the loop went on polling after the announcement";
    // The announcement holds the loop back by itself and leaves the mode unchanged, so polling
    // needs no one to switch it on again.
    EXPECT_EQ(thread().getCommMode(), NSComm::E_UPDATE_CYCLIC);

    sim().clearRecords();                   // the loop's rounds since have sent nothing
    // The section returns what its function returns: 1 if the device information fails, otherwise
    // the result of the hardware configuration. A 0 therefore needs both reads to succeed.
    EXPECT_EQ(device.runExclusive([&device]() {
        return device.getWduInfos() != 0 ? 1 : device.getHardwareConfig();
    }), 0);
    ASSERT_GE(sim().requestLog().size(), 2);
    // The first request after the announcement must belong to the section; a status read in front
    // of it would mean the loop had slipped in.
    EXPECT_EQ(sim().requestLog()[0].index, CMD_DEVICE_INFO) << "a status read came first";
    EXPECT_TRUE(waitUntil([this]() { return polls() >= 2; })) << "polling did not resume";
}

TEST_F(CqvnCommBaseThreadAnnounced, AnnouncementWithoutASectionEndsAfterItsHold)
{
    thread().announceExclusive();
    const int held = m_watched->nextRound();
    ASSERT_TRUE(m_watched->waitForRound(held + 1));
    EXPECT_EQ(m_watched->readsFrom(held), 0) << "the announcement did not hold the loop";

    // The clock stands still until this line, so the rounds above ran inside the hold however slow
    // the machine is.
    m_clock.advance(CqvnCommBaseThread::ANNOUNCED_HOLD);
    const int after = m_watched->nextRound();
    ASSERT_TRUE(m_watched->waitForRound(after));
    // With the hold over the round must see the cyclic mode again, even though no section ever
    // followed the announcement.
    EXPECT_EQ(m_watched->modeOf(after), NSComm::E_UPDATE_CYCLIC) << "the hold did not end";
    const int before = polls();
    EXPECT_TRUE(waitUntil([this, before]() { return polls() >= before + 2; }));
}

// The polling thread watched, idle with the plain protocol on an undetected drive.
using CqvnCommBaseThreadSwitching = CqvnCommBaseThreadFixture;

// A page's device call that waits while the manager's switch holds the link runs on the
// protocol object the switch installs, not on the one it replaced.
TEST_F(CqvnCommBaseThreadSwitching, CallWaitingThroughAProtocolSwitchRunsOnTheNewObject)
{
    ASSERT_NO_FATAL_FAILURE(startThread(stateOf(QStringLiteral("047.80.3105A"))));
    // Puts a watched thread in the place of the fixture's own, since the test must know when
    // another thread asks for the link.
    CWatchedPollThread &watched = CWatchedPollThread::takePlaceOf(m_thread, m_link.get(),
                                                                  m_data.get(), &m_mainWindow);
    setConnectedArticle(QStringLiteral("047.80.3105A"));
    // Confirms the starting point: the article alone changes nothing, the plain protocol is still
    // in use.
    ASSERT_EQ(classOf(watched), std::type_index(typeid(CqvnProtocolBase)));

    // Plays the part of the switch that already holds the link when the page's call arrives.
    std::optional<CqvnCommBaseThread::CExclusiveMode> switching(std::in_place, watched);
    QList<NSTypeDef::sErrorNum> entries;
    // Neither success nor a usual failure code, so a call that never ran cannot look like a good
    // one.
    int result = -1;
    std::thread page([&watched, &entries, &result]() { result = watched.getErrorList(&entries); });
    // Waits until the page's thread itself has asked for the link. Without this the switch could
    // be over before the call began, and the call would find the new object without any waiting.
    EXPECT_TRUE(watched.waitForAskOf(page.get_id()));
    // Runs on the thread that holds the section, so it can nest and does not wait for itself.
    EXPECT_EQ(watched.switchProtocol(2), 0);
    switching.reset();
    // The result and the list are written by the page's thread; they may be read only after this
    // join.
    page.join();

    EXPECT_EQ(classOf(watched), std::type_index(typeid(CqvnProtocol2V1)));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(entries.size(), 10) << "the call ran on the replaced plain protocol";
    EXPECT_EQ(requestCount(sim(), CMD_READ_ERROR_LIST), 1);
}

// The polling thread on a link whose port can hold an exchange in its read.
using CqvnCommBaseThreadHeldExchange = CqvnCommBaseThreadOnFakePort;

// Counts how often the calling thread has given up the processor of its own accord, as a sleep or
// a blocking wait does. RUSAGE_THREAD is specific to Linux and leaves the other threads out.
long voluntarySwitchesOfThisThread()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// Measures how the mode switch waits, not just that it does: one sleep until the exchange ends,
// without repeated looking.
TEST_F(CqvnCommBaseThreadHeldExchange, ModeSwitchSleepsUntilTheExchangeUnderWayEnds)
{
    m_port->holdReads();
    std::thread exchange([this]() {
        QByteArray answer;
        int length = 37;
        (void)m_link->getDevData(CMD_STATUS, answer, length);
    });
    // The exchange must be stuck in its read before the mode is switched, otherwise there would be
    // nothing to wait for.
    m_port->waitForHeldRead();
    // Needs a thread of its own, because the test's thread is about to block in the mode switch.
    std::thread release([this]() {
        std::this_thread::sleep_for(200ms);             // the exchange takes its time
        m_port->releaseReads();
    });
    // Taken directly before and after the call so that starting and joining the helper threads
    // does not count.
    const long before = voluntarySwitchesOfThisThread();
    thread().setCommMode(NSComm::E_UPDATE_EXCLUSIVE);
    const long switches = voluntarySwitchesOfThisThread() - before;
    release.join();
    exchange.join();
    EXPECT_TRUE(m_link->isCommandExecuted());
    // A wait that slept one millisecond at a time would wake about 200 times during the 200 ms
    // hold; a wait for a signal needs very few, and the limit of 10 leaves room for locks.
    EXPECT_LT(switches, 10) << "the wait woke again and again before the exchange ended";
}
} // namespace
