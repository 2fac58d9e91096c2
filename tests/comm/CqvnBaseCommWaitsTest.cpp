#include "CLinkFixture.h"

#include "CLinkRecovery.h"

#include "NClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>

using namespace std::chrono_literals;
using namespace NLinkFixture;

// How long the link waits for a drive that is silent, replies late or refuses.
namespace
{
// The reply byte is awaited the answer window after the request reached the drive (7 bytes
// at 19200 Bd: 4 ms), after the first re-send that followed silence the partial-frame wait.
// Once a request met silence at every send, the next ones are sent once until the drive
// replies; then each has its four sends again, and the silence taught no longer wait.
TEST_F(LinkFixture, SilentDeviceIsAwaitedTheWindowAndOnceThePartialFrameWait)
{
    const QList<std::chrono::milliseconds> silentRequest{
        1004ms, CLinkRecovery::PARTIAL_FRAME_WAIT, 1004ms, 1004ms};
    QByteArray answer;
    int length = 5;
    EXPECT_EQ(link().getDevData(63, answer, length), 1);
    EXPECT_EQ(port().deadlines(), silentRequest);
    length = 5;
    EXPECT_EQ(link().getDevData(63, answer, length), 1);
    length = 5;
    EXPECT_EQ(link().setDevData(1, QByteArray()), 1);
    EXPECT_EQ(port().deadlines().mid(4), (QList<std::chrono::milliseconds>{1004ms, 1004ms}));

    port().respond(ACK + answerTelegram(4, 63, QByteArray(5, '\x03')));
    length = 5;
    EXPECT_EQ(link().getDevData(63, answer, length), 0);
    const qsizetype before = port().deadlines().size();
    length = 5;
    EXPECT_EQ(link().getDevData(63, answer, length), 1);
    EXPECT_EQ(port().deadlines().mid(before), silentRequest);
}

// The polling loop's status read gives way to an operation waiting for the link on a silent
// line only: on a line silent at the request before it sends nothing; else after two silent
// sends in a row it sends nothing more, so one lost send is sent again and served. A NAK (the
// drive is there) is sent again as usual, and a drive that acknowledged is asked for its answer
// again as always. A drive that went silent after its ACK is a silent line: the next request
// goes once.
struct sGivingWayCase
{
    const char *name;
    bool othersWait;
    bool silentBefore;          ///< the request before met silence at every send
    QList<QByteArray> replies;
    bool served;
    int writes;                 ///< the request's sends, the link's NAKs and ACKs to answers
    int answerWaits;            ///< reads of the whole window for an answer after the ACK
    bool silentLine;            ///< the next request goes once
};

class LinkGivingWay : public LinkFixture, public testing::WithParamInterface<sGivingWayCase>
{
};

TEST_P(LinkGivingWay, StopsOnASilentLineWhileAnOperationWaits)
{
    const sGivingWayCase &c = GetParam();
    QByteArray answer;
    int length = 5;
    if (c.silentBefore)
        ASSERT_EQ(link().getDevData(63, answer, length), 1);
    const qsizetype writesBefore = port().written().size();
    const qsizetype readsBefore = port().deadlines().size();
    for (const QByteArray &reply : c.replies)
        port().respond(reply);
    {
        const CqvnBaseComm::CGivingWay giveWay(link(), [&c]() { return c.othersWait; });
        length = 5;
        EXPECT_EQ(link().getDevData(63, answer, length), c.served ? 0 : 1);
    }
    EXPECT_EQ(port().written().size() - writesBefore, c.writes);
    const QList<std::chrono::milliseconds> reads = port().deadlines().mid(readsBefore);
    EXPECT_EQ(std::count(reads.begin(), reads.end(), CqvnBaseComm::ANSWER_TIMEOUT),
              c.answerWaits);

    const qsizetype before = port().written().size();
    EXPECT_EQ(link().setDevData(1, QByteArray()), 1);
    EXPECT_EQ(port().written().size(), before + (c.silentLine ? 1 : CqvnBaseComm::MAXTRAIL));
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkGivingWay, testing::Values(
    sGivingWayCase{"silentWhileOthersWait", true, false, {}, false,
                   CqvnBaseComm::GIVING_WAY_SILENCES, 0, true},
    sGivingWayCase{"silentAlone", false, false, {}, false, CqvnBaseComm::MAXTRAIL, 0, true},
    sGivingWayCase{"lostOnceWhileOthersWait", true, false, {{}, ACK + PAUSED}, true, 3, 1,
                   false},
    sGivingWayCase{"refusedWhileOthersWait", true, false, {NAK, NAK, NAK, NAK}, false,
                   CqvnBaseComm::MAXTRAIL, 0, false},
    sGivingWayCase{"silentAfterTheAckWhileOthersWait", true, false, {ACK}, false, 2, 2, true},
    sGivingWayCase{"silentAfterTheAckAlone", false, false, {ACK}, false, 2, 2, true},
    sGivingWayCase{"onASilentLineWhileOthersWait", true, true, {}, false, 0, 0, true},
    sGivingWayCase{"onASilentLineAlone", false, true, {}, false, 1, 0, true}),
    [](const auto &info) { return std::string(info.param.name); });

// Only the thread that gives way does: an operation of another thread keeps its sends while
// the polling thread's guard is in place.
TEST_F(LinkFixture, RequestsOfAnotherThreadDoNotGiveWay)
{
    std::promise<void> placed;
    std::promise<void> done;
    std::thread polling([this, &placed, finished = done.get_future()]() {
        const CqvnBaseComm::CGivingWay giveWay(link(), []() { return true; });
        placed.set_value();
        finished.wait();
    });
    placed.get_future().wait();
    QByteArray answer;
    int length = 5;
    EXPECT_EQ(link().getDevData(63, answer, length), 1);
    EXPECT_EQ(port().written().size(), CqvnBaseComm::MAXTRAIL);
    done.set_value();
    polling.join();
}

// A caller waits on a silent drive no longer than the request's limit: the fourth send of a
// silent request waits the rest of it, and a drive that went silent after its ACK is asked
// for its answer again once (and only while a whole window fits before the limit).
TEST_F(LinkFixture, SilentDriveHoldsARequestNoLongerThanItsLimit)
{
    CManualClock clock;
    port().passTimeOn(&clock);
    QByteArray answer;
    int length = 5;
    const auto start = clock.tickCount();
    EXPECT_EQ(link().getDevData(63, answer, length), 1);
    EXPECT_EQ(clock.tickCount() - start, CLinkRecovery::REQUEST_LIMIT);
    EXPECT_EQ(port().deadlines(),
              (QList<std::chrono::milliseconds>{1004ms, CLinkRecovery::PARTIAL_FRAME_WAIT,
                                                1004ms, 742ms}));

    port().respond(ACK);
    const qsizetype writes = port().written().size();
    const auto acknowledged = clock.tickCount();
    length = 5;
    EXPECT_EQ(link().getDevData(63, answer, length), 1);
    EXPECT_EQ(port().written().size(), writes + 2) << "the request once (a silent line), a NAK";
    EXPECT_EQ(clock.tickCount() - acknowledged,
              CqvnBaseComm::SILENT_ANSWER_WINDOWS * CqvnBaseComm::ANSWER_TIMEOUT);
}

// The request's limit holds at a further send and at asking for an answer again: neither
// is made when its wait would end past the limit, so the caller's wait ends within it.
struct sLimitCase
{
    const char *name;
    QList<std::pair<std::chrono::milliseconds, QByteArray>> replies;    ///< late, the bytes
    int writes;
};

class LinkRequestLimit : public LinkFixture, public testing::WithParamInterface<sLimitCase>
{
};

TEST_P(LinkRequestLimit, NoSendAndNoAskForTheAnswerPastTheLimit)
{
    CManualClock clock;
    port().passTimeOn(&clock);
    for (const auto &[late, bytes] : GetParam().replies)
        port().respondAfter(late, bytes);
    QByteArray answer;
    int length = 5;
    const auto start = clock.tickCount();
    EXPECT_EQ(link().getDevData(63, answer, length), 1);
    EXPECT_EQ(port().written().size(), GetParam().writes);
    EXPECT_LE(clock.tickCount() - start, CLinkRecovery::REQUEST_LIMIT);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkRequestLimit, testing::Values(
    // silent, a damaged reply late in the partial-frame wait, silent to the limit; the drive
    // would take a fourth send
    sLimitCase{"furtherSend",
               {{0ms, {}}, {600ms, QByteArray(1, 'x')}, {0ms, {}}, {0ms, ACK + PAUSED}}, 3},
    // silent twice, then acknowledged and silent for the answer window: no NAK asks again
    sLimitCase{"askForTheAnswerAgain", {{0ms, {}}, {0ms, {}}, {0ms, ACK}, {0ms, PAUSED}}, 3}),
    [](const auto &info) { return std::string(info.param.name); });

// Silent answer windows count in a row: a damaged answer between two silent windows shows the
// drive there, so the answer is asked for again and taken.
TEST_F(LinkFixture, SilentAnswerWindowsCountInARow)
{
    CManualClock clock;
    port().passTimeOn(&clock);
    QByteArray damaged = PAUSED;
    damaged[damaged.size() - 1] = char(damaged.back() ^ 0x01);
    port().respond(ACK);                    // the request; its answer window stays silent
    port().respond(damaged);                // the first NAK
    port().respond({});                     // the second NAK: silent again
    port().respond(PAUSED);                 // the third NAK
    QByteArray answer;
    int length = 5;
    EXPECT_EQ(link().getDevData(63, answer, length), 0);
    EXPECT_EQ(answer, QByteArray(5, '\x03'));
    EXPECT_EQ(port().written().size(), 5) << "the request, three NAKs, the ACK";
}

// A drive seen to reply 700 ms after a request keeps that in mind: a later re-send after
// silence awaits its reply that long, not only the partial-frame wait, so the next send does not
// meet the reply on the line.
TEST_F(LinkFixture, ReplyDelayOfTheDriveIsAwaitedAfterSilence)
{
    CManualClock clock;
    port().passTimeOn(&clock);
    port().respondAfter(700ms, ACK + answerTelegram(1, 63, QByteArray(5, '\x03')));
    QByteArray answer;
    int length = 5;
    ASSERT_EQ(link().getDevData(63, answer, length), 0);
    port().respond({});
    port().respond(ACK + answerTelegram(2, 63, QByteArray(5, '\x03')));
    const qsizetype before = port().deadlinesAfterWrites().size();
    length = 5;
    ASSERT_EQ(link().getDevData(63, answer, length), 0);
    const QList<std::chrono::milliseconds> waits = port().deadlinesAfterWrites().mid(before);
    ASSERT_GE(waits.size(), 2);
    EXPECT_GE(waits[1], 700ms + CLinkRecovery::BYTE_GAP) << "the re-send after silence";
}

// A send limit holds for its operation only: the next request is sent again as often as the
// protocol allows.
TEST_F(LinkFixture, ASendLimitEndsWithItsOperation)
{
    {
        const CqvnBaseComm::CSendLimit once(link(), 1);
        port().respond(NAK);
        EXPECT_EQ(link().setDevData(1, QByteArray()), 1);
        EXPECT_EQ(port().written().size(), 1);
    }
    port().respond(NAK);
    port().respond({});
    port().respond(ACK);
    EXPECT_EQ(link().setDevData(1, QByteArray()), 0);
    EXPECT_EQ(port().written().size(), 4);
}

// A NAK to a read may be a damaged ACK with the answer behind it: the answer is awaited after
// the first NAK of a request. Once none came, the drive refuses the request, and its later NAKs
// are refusals at once.
TEST_F(LinkFixture, ReadRefusedAtEverySendAwaitsAnAnswerOnlyBehindTheFirstNak)
{
    port().respond(ACK + PAUSED);
    QByteArray answer;
    int length = 5;
    ASSERT_EQ(link().getDevData(63, answer, length), 0);
    for (int send = 0; send < CqvnBaseComm::MAXTRAIL; ++send)
        port().respond(NAK);
    const qsizetype before = port().deadlines().size();
    length = 5;
    EXPECT_EQ(link().getDevData(63, answer, length), 1);
    EXPECT_EQ(port().written().size(), 2 + CqvnBaseComm::MAXTRAIL) << "the read before, its ACK";
    const QList<std::chrono::milliseconds> reads = port().deadlines().mid(before);
    const auto answerWaits = std::count(reads.begin(), reads.end(),
                                        CLinkRecovery::ANSWER_SPREAD + CLinkRecovery::MARGIN);
    EXPECT_EQ(answerWaits, 1) << "the answer awaited behind the first NAK only";
}
} // namespace
