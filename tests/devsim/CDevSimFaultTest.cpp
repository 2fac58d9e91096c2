/*
 * Injects one line or device fault at a time, sometimes two, into a running simulator and checks
 * what the program's end of the line then sees. A test starts the simulator, sets the fault,
 * writes raw telegrams through the port and compares the bytes that come back with the simulator's
 * own counters and state. Where nothing should come back, a test usually waits for a counter
 * first, because silence alone cannot tell a withheld reply from a request still on its way. An
 * answer stays open until the test sends ACK or NAK; query() does that itself, while send() and
 * readTelegram() leave it to the test.
 */
#include "CDevSimFixture.h"

#include <QElapsedTimer>

#include <bit>

using namespace NDevSimTest;

namespace
{
const QString ARTICLE = QStringLiteral("047.80.3105A");
// The 21 payload bytes follow six header bytes and are followed by one checksum byte. The length
// byte does not count itself, so it reads 27 in an intact telegram.
constexpr int INFO_TELEGRAM = 28;           ///< 21-byte device information, framed

// The fault acts this many times and is then gone: after times(1) has acted, fault() returns no
// value.
sDevSimFault times(int count)
{
    sDevSimFault setting;
    setting.count = count;
    return setting;
}

// Acts once unless told otherwise, so a timing test can check in the same run that the next
// exchange is no longer delayed.
sDevSimFault lasting(std::chrono::milliseconds duration, int count = 1)
{
    sDevSimFault setting;
    setting.count = count;
    setting.duration = duration;
    return setting;
}

// The rate is a share of bytes: 1.0 hits every byte sent, 0.5 about half of them, picked by the
// simulator's seed. The count keeps its default, so the fault is not limited to a single telegram
// here.
sDevSimFault atRate(double rate)
{
    sDevSimFault setting;
    setting.rate = rate;
    return setting;
}

// A fault that spoils one answer telegram in a way the program's check must catch.
struct sAnswerFaultCase
{
    // Becomes the suffix of the test's name, so it must be unique in the suite and made of
    // letters, digits or underscores, as GoogleTest demands.
    const char *name;
    EDevSimFault fault;
    int length;             ///< of the spoiled telegram
    // False when the answer must carry another counter than the request it belongs to.
    bool counterRight;
    bool checksumRight;
};

class CDevSimAnswerFault : public CDevSimFixture,
                           public testing::WithParamInterface<sAnswerFaultCase>
{
};
} // namespace

// The request is sent once only; the second telegram comes from the NAK. That shows the fault
// spoils the telegram on its way out and leaves the answer kept for a resend intact.
TEST_P(CDevSimAnswerFault, SpoilsOneAnswerAndTheResendIsClean)
{
    const sAnswerFaultCase &c = GetParam();
    startSimulator(stateOf(ARTICLE));
    sim().injectFault(c.fault, times(1));
    const quint8 counter = nextCounter();
    ASSERT_EQ(send(request(counter, 55)), ACK);
    const QByteArray spoiled = port().read(c.length, LINE_DEADLINE);
    ASSERT_EQ(spoiled.size(), c.length);
    // The length byte agrees with the spoiled telegram, not with the intact one: 28 for the long
    // answer of 29 bytes, 26 for the short one of 27. A receiver that trusts the length byte reads
    // these to their end and can reject them only by the length it expects for the index.
    EXPECT_EQ(quint8(spoiled[0]), c.length - 1);
    EXPECT_EQ(quint8(spoiled[1]) == counter, c.counterRight);
    EXPECT_EQ(sumsToZero(spoiled), c.checksumRight);
    // The read above stops at the expected length, so only this shows that no further byte
    // follows.
    EXPECT_TRUE(port().readUntilQuiet(QUIET).isEmpty());

    ASSERT_TRUE(port().write(QByteArray(1, char(NAK))));
    const QByteArray clean = readTelegram();
    ASSERT_EQ(clean.size(), INFO_TELEGRAM);
    EXPECT_EQ(quint8(clean[1]), counter);
    EXPECT_TRUE(sumsToZero(clean));
    EXPECT_FALSE(sim().fault(c.fault).has_value());
}

// Each case breaks exactly one thing. The long and short answers keep a right counter and a
// matching checksum, so neither of those checks can stand in for the length check.
INSTANTIATE_TEST_SUITE_P(Faults, CDevSimAnswerFault, testing::Values(
    sAnswerFaultCase{.name = "wrongCounter", .fault = EDevSimFault::WrongCounter,
                     .length = INFO_TELEGRAM, .counterRight = false, .checksumRight = true},
    sAnswerFaultCase{.name = "longAnswer", .fault = EDevSimFault::LongAnswer,
                     .length = INFO_TELEGRAM + 1, .counterRight = true, .checksumRight = true},
    sAnswerFaultCase{.name = "shortAnswer", .fault = EDevSimFault::ShortAnswer,
                     .length = INFO_TELEGRAM - 1, .counterRight = true, .checksumRight = true},
    sAnswerFaultCase{.name = "badChecksum", .fault = EDevSimFault::BadChecksum,
                     .length = INFO_TELEGRAM, .counterRight = true, .checksumRight = false}),
    [](const auto &info) { return std::string(info.param.name); });

// The same telegram, counter included, goes out three times, as a program's retries would. The
// count falls from 2 to 1 to nothing, and the converter bit must stay clear through both refusals
// and be set only by the attempt that gets ACK.
TEST_F(CDevSimFixture, NakFaultRefusesWithoutExecuting)
{
    startSimulator(stateOf(ARTICLE));
    sim().injectFault(EDevSimFault::Nak, times(2));
    const QByteArray telegram = request(nextCounter(), 1);
    EXPECT_EQ(send(telegram), NAK);
    EXPECT_EQ(sim().fault(EDevSimFault::Nak)->count, 1);
    EXPECT_EQ(send(telegram), NAK);
    EXPECT_EQ(sim().state().statusWord & CDevSimDevice::STATUS_CONVERTER_ON, 0u);
    EXPECT_EQ(send(telegram), ACK);
    EXPECT_NE(sim().state().statusWord & CDevSimDevice::STATUS_CONVERTER_ON, 0u);
}

// The three telegrams are still received and counted under their index, but not executed: the
// converter bit stays clear. This is what sets the fault apart from a cut link, where not even the
// bytes are counted as received.
TEST_F(CDevSimFixture, SilentFaultReadsAndAnswersNothingUntilCleared)
{
    startSimulator(stateOf(ARTICLE));
    sim().injectFault(EDevSimFault::Silent);
    for (int attempt = 1; attempt <= 3; ++attempt)
        ASSERT_TRUE(port().write(request(nextCounter(), 1)));
    ASSERT_TRUE(waitUntil([this] { return sim().counters().telegramsUnanswered == 3; }));
    EXPECT_TRUE(port().readUntilQuiet(QUIET).isEmpty());
    EXPECT_EQ(sim().counters().telegramsPerIndex[1], 3);
    EXPECT_EQ(sim().state().statusWord & CDevSimDevice::STATUS_CONVERTER_ON, 0u);

    sim().clearFault(EDevSimFault::Silent);
    EXPECT_EQ(query(55, 21).size(), 21);
}

TEST_F(CDevSimFixture, SilentFaultWithCountLetsTheRetryThrough)
{
    startSimulator(stateOf(ARTICLE));
    sim().injectFault(EDevSimFault::Silent, times(1));
    const QByteArray telegram = request(nextCounter(), 55);
    ASSERT_TRUE(port().write(telegram));
    ASSERT_TRUE(waitUntil([this] { return sim().counters().telegramsUnanswered == 1; }));
    EXPECT_TRUE(port().readUntilQuiet(QUIET).isEmpty());
    EXPECT_EQ(send(telegram), ACK);
    EXPECT_EQ(readTelegram().size(), INFO_TELEGRAM);
}

// Runs one silent and one refusing fault, each tied to an index, and sends requests of other
// indexes beside them. The query of 55 is repeated after the unanswered 62 to show that the
// silence has not blocked the device.
TEST_F(CDevSimFixture, FaultsOfOneIndexLeaveOtherRequestsAlone)
{
    startSimulator(stateOf(ARTICLE));
    sDevSimFault onlyDeviceNumber;
    onlyDeviceNumber.index = 62;
    sim().injectFault(EDevSimFault::Silent, onlyDeviceNumber);
    EXPECT_EQ(query(55, 21).size(), 21);
    ASSERT_TRUE(port().write(request(nextCounter(), 62)));
    ASSERT_TRUE(waitUntil([this] { return sim().counters().telegramsUnanswered == 1; }));
    EXPECT_TRUE(port().readUntilQuiet(QUIET).isEmpty());
    EXPECT_EQ(query(55, 21).size(), 21);
    sim().clearFault(EDevSimFault::Silent);

    sDevSimFault nakStatus;
    nakStatus.index = 63;
    sim().injectFault(EDevSimFault::Nak, nakStatus);
    EXPECT_EQ(send(request(nextCounter(), 1)), ACK);
    EXPECT_EQ(send(request(nextCounter(), 63)), NAK);
}

TEST_F(CDevSimFixture, SilentFaultAlsoWithholdsTheResendAfterNak)
{
    startSimulator(stateOf(ARTICLE));
    // Sent by hand rather than with query(), which would acknowledge the answer and leave nothing
    // for the NAK to ask for again.
    ASSERT_EQ(send(request(nextCounter(), 55)), ACK);
    ASSERT_EQ(readTelegram().size(), INFO_TELEGRAM);
    sim().injectFault(EDevSimFault::Silent);
    ASSERT_TRUE(port().write(QByteArray(1, char(NAK))));
    EXPECT_TRUE(port().readUntilQuiet(QUIET).isEmpty());
}

TEST_F(CDevSimFixture, CutLinkHidesEveryByteUntilRestored)
{
    startSimulator(stateOf(ARTICLE));
    sim().injectFault(EDevSimFault::CutLink);
    const QByteArray telegram = request(nextCounter(), 55);
    ASSERT_TRUE(port().write(telegram));
    // All 7 bytes of the request must be counted as cut before the silence is judged; otherwise
    // the test could pass while they were still under way.
    ASSERT_TRUE(waitUntil([&] { return sim().counters().bytesCut == telegram.size(); }));
    EXPECT_TRUE(port().readUntilQuiet(QUIET).isEmpty());
    const sDevSimCounters counters = sim().counters();
    EXPECT_EQ(counters.bytesReceived, 0);
    EXPECT_EQ(counters.telegramsPerIndex[55], 0);

    sim().clearFault(EDevSimFault::CutLink);
    EXPECT_EQ(send(telegram), ACK);
}

// With an index set, the cut lies in wait until the reply to that index is out, then applies to
// everything. The simulator shows the change by setting the fault's index to ANY_INDEX.
TEST_F(CDevSimFixture, CutLinkOfAnIndexCutsRightAfterItsReply)
{
    startSimulator(stateOf(ARTICLE));
    sDevSimFault afterDeviceNumber;
    afterDeviceNumber.index = 62;
    sim().injectFault(EDevSimFault::CutLink, afterDeviceNumber);
    EXPECT_EQ(query(55, 21).size(), 21);                    // other requests pass
    ASSERT_EQ(send(request(nextCounter(), 62)), ACK);
    EXPECT_EQ(readTelegram().size(), 57 + 7);                 // its answer still comes
    // The cut takes hold only once the answer has left, so the next request must wait for it.
    // Written earlier, that request could still get through.
    ASSERT_TRUE(waitUntil([this] {
        return sim().fault(EDevSimFault::CutLink)->index == sDevSimFault::ANY_INDEX;
    }));
    // Taken with the cut in force, so an unchanged value at the end proves that the simulator sent
    // nothing more, not merely that nothing arrived.
    const auto answeredAt = sim().lastSentAt();

    const QByteArray telegram = request(nextCounter(), 55);
    ASSERT_TRUE(port().write(telegram));
    ASSERT_TRUE(waitUntil([&] { return sim().counters().bytesCut >= telegram.size(); }));
    EXPECT_TRUE(port().readUntilQuiet(QUIET).isEmpty());
    EXPECT_EQ(sim().lastSentAt(), answeredAt);
}

TEST_F(CDevSimFixture, LoseAllBytesSendsNothing)
{
    startSimulator(stateOf(ARTICLE));
    sim().injectFault(EDevSimFault::LoseBytes, atRate(1.0));
    ASSERT_TRUE(port().write(request(nextCounter(), 55)));
    // The device still answers in full: ACK and 28 telegram bytes, 29 in all, are counted as lost
    // instead of sent.
    ASSERT_TRUE(waitUntil([this] { return sim().counters().bytesLost == 1 + INFO_TELEGRAM; }));
    EXPECT_TRUE(port().readUntilQuiet(QUIET).isEmpty());
    EXPECT_EQ(sim().counters().bytesSent, 0);
}

TEST_F(CDevSimFixture, CorruptAllBytesFlipsOneBitOfEach)
{
    startSimulator(stateOf(ARTICLE));
    // Both requests use this one counter. A new one would change the counter byte and the checksum
    // of the second answer, and those differences would mix with the flipped bits.
    const quint8 counter = nextCounter();
    ASSERT_TRUE(port().write(request(counter, 62)));
    const QByteArray clean = port().read(1 + 64, LINE_DEADLINE);
    // Closes the first exchange before the fault is set, so the second request meets a device that
    // no longer waits for a reply.
    ASSERT_TRUE(port().write(QByteArray(1, char(ACK))));
    ASSERT_TRUE(waitUntil([this] { return sim().counters().acksReceived == 1; }));

    sim().injectFault(EDevSimFault::CorruptBytes, atRate(1.0));
    ASSERT_TRUE(port().write(request(counter, 62)));
    const QByteArray corrupted = port().read(clean.size(), LINE_DEADLINE);
    ASSERT_EQ(corrupted.size(), clean.size());
    for (int i = 0; i < clean.size(); ++i) {
        const unsigned difference = quint8(clean[i]) ^ quint8(corrupted[i]);
        // XOR leaves a 1 for each bit that differs, so a count of exactly one rules out both an
        // untouched byte and one damaged twice.
        EXPECT_EQ(std::popcount(difference), 1) << "byte " << i;
    }
}

namespace
{
// What a simulator with this seed sends for a few requests while it loses half its bytes.
QByteArray lossyOutput(std::uint32_t seed)
{
    sDevSimConfig config = fastConfig();
    config.seed = seed;
    CDevSim simulator(config, stateOf(ARTICLE));
    CDevSimTestPort port;
    if (!simulator.start() || !port.open(simulator.slavePath(), 19200))
        return {};
    simulator.injectFault(EDevSimFault::LoseBytes, atRate(0.5));
    QByteArray output;
    int expected = 0;
    // Sent and lost bytes together make a fixed sum whatever the seed picks, so this tells when
    // the simulator is done although the number of arriving bytes is unknown. The target is
    // captured by reference and has to be raised before each write: 69, then 137 in the first
    // round, 411 after the third.
    auto settled = [&simulator, &expected] {
        const sDevSimCounters c = simulator.counters();
        return c.bytesSent + c.bytesLost == expected;
    };
    for (quint8 counter = 1; counter <= 3; ++counter) {
        expected += 1 + 68;                     // ACK and the hardware configuration
        if (!port.write(request(counter, 56)) || !waitUntil(settled))
            return {};
        output += port.readUntilQuiet(10ms);
        expected += 68;                         // whatever came, the answer is refused once
        if (!port.write(QByteArray(1, char(NAK))) || !waitUntil(settled))
            return {};
        output += port.readUntilQuiet(10ms);
        // The ACK must be counted before the next request goes out, so that each round starts from
        // the same state and the output depends on the seed alone.
        if (!port.write(QByteArray(1, char(ACK)))
            || !waitUntil([&] { return simulator.counters().acksReceived == counter; }))
            return {};
    }
    return output;
}
} // namespace

TEST(CDevSimSeed, SameSeedLosesTheSameBytes)
{
    const QByteArray first = lossyOutput(7);
    // Without this, two failed runs would both return nothing and pass as equal.
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(lossyOutput(7), first);
    EXPECT_NE(lossyOutput(8), first);
}

// The delay of 1000 ms stays below LINE_DEADLINE, so send() still gets the ACK instead of giving
// up.
TEST_F(CDevSimFixture, DelayReplyHoldsBackTheAck)
{
    startSimulator(stateOf(ARTICLE));
    sim().injectFault(EDevSimFault::DelayReply, lasting(1000ms));
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(send(request(nextCounter(), 1)), ACK);
    EXPECT_GE(clock.elapsed(), 1000);
    clock.restart();
    ASSERT_EQ(send(request(nextCounter(), 1)), ACK);
    EXPECT_LT(clock.elapsed(), 500) << "the fault acts once";
}

// One clock runs across both reads: the ACK must be in before 500 ms, the answer not before 1000
// ms, both counted from before the request was written.
TEST_F(CDevSimFixture, DelayAnswerSendsTheAckAtOnceAndTheAnswerLater)
{
    startSimulator(stateOf(ARTICLE));
    sim().injectFault(EDevSimFault::DelayAnswer, lasting(1000ms));
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(send(request(nextCounter(), 55)), ACK);
    EXPECT_LT(clock.elapsed(), 500);
    EXPECT_EQ(readTelegram().size(), INFO_TELEGRAM);
    EXPECT_GE(clock.elapsed(), 1000);
}

// Judged from before the NAK: the re-send cannot leave before the NAK has arrived.
TEST_F(CDevSimFixture, DelayResendHoldsBackOnlyTheAnswerSentAgainOnTopOfTheAnswerDelay)
{
    sDevSimConfig config = fastConfig();
    // The two delays must add up: the answer sent again may not arrive before 200 + 600 = 800 ms
    // after the NAK.
    config.answerDelay = 200ms;
    startSimulator(stateOf(ARTICLE), config);
    constexpr std::chrono::milliseconds LATE = 600ms;
    sim().injectFault(EDevSimFault::DelayResend, lasting(LATE));
    ASSERT_EQ(send(request(nextCounter(), 55)), ACK);
    const QByteArray answer = readTelegram();
    ASSERT_EQ(answer.size(), INFO_TELEGRAM);
    EXPECT_TRUE(sim().fault(EDevSimFault::DelayResend).has_value())
        << "the first answer is no re-send";

    const auto nakAt = std::chrono::steady_clock::now();
    ASSERT_TRUE(port().write(QByteArray(1, char(NAK))));
    EXPECT_EQ(readTelegram(), answer);
    EXPECT_GE(std::chrono::steady_clock::now() - nakAt, config.answerDelay + LATE);
    EXPECT_FALSE(sim().fault(EDevSimFault::DelayResend).has_value()) << "the fault acts once";
}

namespace
{
struct sGapCase
{
    const char *name;
    EDevSimFault fault;
    // What the first read must return: 2 for ACK and length byte, or 15 for ACK and half of the 28
    // telegram bytes.
    int bytesBeforeGap;     ///< ACK included
};

class CDevSimAnswerGap : public CDevSimFixture, public testing::WithParamInterface<sGapCase>
{
};
} // namespace

TEST_P(CDevSimAnswerGap, PausesInsideTheAnswer)
{
    const sGapCase &c = GetParam();
    startSimulator(stateOf(ARTICLE));
    sim().injectFault(c.fault, lasting(1000ms));
    ASSERT_TRUE(port().write(request(nextCounter(), 55)));
    // Asks for all 29 bytes but gives up after 400 ms, well inside the pause of 1000 ms, so it
    // returns just what was sent before the gap.
    const QByteArray before = port().read(1 + INFO_TELEGRAM, 400ms);
    EXPECT_EQ(before.size(), c.bytesBeforeGap);
    QElapsedTimer clock;
    clock.start();
    const QByteArray rest = port().read(1 + INFO_TELEGRAM - before.size(), LINE_DEADLINE);
    // About 600 ms of the pause are left when this clock starts; the bound of 300 leaves room for
    // a slow machine.
    EXPECT_GE(clock.elapsed(), 300);
    const QByteArray whole = before + rest;
    ASSERT_EQ(whole.size(), 1 + INFO_TELEGRAM);
    // The pause may only split the answer, so both parts joined, without the ACK, must still sum
    // to zero.
    EXPECT_TRUE(sumsToZero(whole.mid(1)));
}

INSTANTIATE_TEST_SUITE_P(Faults, CDevSimAnswerGap, testing::Values(
    sGapCase{"afterLength", EDevSimFault::GapAfterLength, 2},
    sGapCase{"midway", EDevSimFault::GapMidway, 1 + INFO_TELEGRAM / 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CDevSimFixture, FaultWithoutCountLastsUntilCleared)
{
    startSimulator(stateOf(ARTICLE));
    sim().injectFault(EDevSimFault::Nak);
    for (int attempt = 0; attempt < 5; ++attempt)
        EXPECT_EQ(send(request(nextCounter(), 55)), NAK);
    // Five refusals have not used up the count: UNTIL_CLEARED is a mark, not a number that is
    // counted down.
    EXPECT_EQ(sim().fault(EDevSimFault::Nak)->count, sDevSimFault::UNTIL_CLEARED);
    sim().clearFaults();
    EXPECT_EQ(send(request(nextCounter(), 55)), ACK);
}

namespace
{
const QString P1_ARTICLE = QStringLiteral("047.80.5023");
const QByteArray P1_PARAMETERS = QByteArray::fromHex("1F271000500064000A");

bool asksForUnlock(const QByteArray &status)
{
    // The status word starts at the second byte of the payload; query() has already removed the
    // telegram header.
    return (u32At(status, 1) & CDevSimDevice::STATUS_UNLOCK_WANTED) != 0;
}
} // namespace

// A locked device that ignores a write still sends ACK, so only the state tells that nothing was
// stored. After command 43 opens the device, the same parameter write is stored although the fault
// is still set.
TEST_F(CDevSimFixture, IgnoreLockedFaultAcknowledgesLockedWritesAndStoresNothing)
{
    const sDevSimState before = stateOf(P1_ARTICLE);
    startSimulator(before);
    sim().injectFault(EDevSimFault::IgnoreLocked);
    QByteArray motor = before.motorSets[4];
    motor[1] = char(4);
    motor[2] = char(0x7F);
    EXPECT_EQ(send(request(nextCounter(), 40, P1_PARAMETERS)), ACK);
    EXPECT_EQ(send(request(nextCounter(), 38, motor)), ACK);
    EXPECT_EQ(sim().state(), before);

    ASSERT_TRUE(command(43, "0000"));
    EXPECT_EQ(send(request(nextCounter(), 40, P1_PARAMETERS)), ACK);
    EXPECT_EQ(sim().state().parameterBlock, P1_PARAMETERS);
    EXPECT_TRUE(sim().fault(EDevSimFault::IgnoreLocked).has_value()) << "counts locked writes";
}

// Only a stored write that needs the unlock uses up the count. Command 27 does not lock the device
// again, and the motor write refused by the lock does not count either, so the two uses are the
// first parameter write and the motor write after the second unlock.
TEST_F(CDevSimFixture, RelockFaultLocksAgainAfterEachStoredWrite)
{
    const sDevSimState before = stateOf(P1_ARTICLE);
    startSimulator(before);
    sim().injectFault(EDevSimFault::Relock, times(2));
    QByteArray motor = before.motorSets[4];
    motor[1] = char(4);
    motor[2] = char(0x7F);
    ASSERT_TRUE(command(43, "0000"));
    EXPECT_FALSE(asksForUnlock(query(63, 21)));
    ASSERT_TRUE(command(27, QByteArray(1, char(4))));    // no guarded write: stays open
    EXPECT_FALSE(asksForUnlock(query(63, 21)));
    EXPECT_EQ(send(request(nextCounter(), 40, P1_PARAMETERS)), ACK);
    EXPECT_TRUE(asksForUnlock(query(63, 21)));
    EXPECT_EQ(send(request(nextCounter(), 38, motor)), NAK);
    EXPECT_EQ(sim().state().motorSets[4], before.motorSets[4]);

    ASSERT_TRUE(command(43, "0000"));
    EXPECT_EQ(send(request(nextCounter(), 38, motor)), ACK);
    // The first two bytes are left out of the comparison; only the content behind them must match
    // what was sent.
    EXPECT_EQ(sim().state().motorSets[4].mid(2), motor.mid(2));
    EXPECT_TRUE(sim().state().locked);
    // The count is used up: the next stored write leaves the device open.
    ASSERT_TRUE(command(43, "0000"));
    EXPECT_EQ(send(request(nextCounter(), 40, P1_PARAMETERS)), ACK);
    EXPECT_FALSE(sim().state().locked);
}

namespace
{
// The value is the byte that DamageReply puts on the line in place of the real reply; the other
// faults used with this helper leave it at 0.
sDevSimFault onceFor(int index, int value = 0)
{
    sDevSimFault fault;
    fault.count = 1;
    fault.index = index;
    fault.value = value;
    return fault;
}
} // namespace

// The loss covers the whole telegram, so the device sees neither a fragment that could time out
// nor a stray byte. It takes the next request of the same index as usual.
TEST_F(CDevSimFixture, LostRequestNeverReachesTheDevice)
{
    startSimulator(stateOf(ARTICLE));
    sim().injectFault(EDevSimFault::LoseRequest, onceFor(62));
    EXPECT_EQ(query(55, 21).size(), 21) << "a request of another index passes";
    ASSERT_TRUE(port().write(request(nextCounter(), 62)));
    EXPECT_TRUE(port().readUntilQuiet(QUIET).isEmpty());
    const sDevSimCounters counters = sim().counters();
    EXPECT_EQ(counters.requestsLost, 1);
    EXPECT_EQ(counters.telegramsPerIndex[62], 0);
    EXPECT_EQ(counters.framesTimedOut, 0) << "no byte of it arrived";
    EXPECT_EQ(counters.bytesIgnored, 0) << "not its last byte either";
    EXPECT_EQ(query(62, 57).size(), 57);
}

// Both the ACK and the answer are lost, yet the device holds the answer as sent and gives it again
// on NAK. The resend is not a new request: index 55 is counted twice, for the lost exchange and
// for the closing query.
TEST_F(CDevSimFixture, LostReplyLeavesTheAnswerWaitingForItsReply)
{
    startSimulator(stateOf(ARTICLE));
    sim().injectFault(EDevSimFault::LoseReply, onceFor(55));
    ASSERT_TRUE(port().write(request(nextCounter(), 55)));
    EXPECT_TRUE(port().readUntilQuiet(QUIET).isEmpty());
    ASSERT_TRUE(port().write(QByteArray(1, char(NAK))));
    const QByteArray again = readTelegram();
    EXPECT_EQ(again.size(), INFO_TELEGRAM);
    EXPECT_TRUE(sumsToZero(again));
    ASSERT_TRUE(port().write(QByteArray(1, char(ACK))));
    EXPECT_EQ(query(55, 21).size(), 21);
    EXPECT_EQ(sim().counters().naksReceived, 1);
    EXPECT_EQ(sim().counters().telegramsPerIndex[55], 2);
}

// Two faults act on one request: the first makes the device refuse it, the second replaces the NAK
// on the line by 0xA5. The device still counts a refusal, although the program never sees one.
TEST_F(CDevSimFixture, DamagedRefusalArrivesAsItsValueWithNothingBehindIt)
{
    startSimulator(stateOf(ARTICLE));
    sim().injectFault(EDevSimFault::Nak, onceFor(55));
    sim().injectFault(EDevSimFault::DamageReply, onceFor(55, 0xA5));
    EXPECT_EQ(send(request(nextCounter(), 55)), 0xA5);
    EXPECT_TRUE(port().readUntilQuiet(QUIET).isEmpty()) << "a refusal has no answer";
    EXPECT_EQ(sim().counters().telegramsRefused, 1);
    EXPECT_EQ(query(55, 21).size(), 21) << "both faults act once";
}

// Only the ACK byte is replaced; the device has accepted the request and sends its answer behind
// it. That answer still has to be acknowledged before the next query.
TEST_F(CDevSimFixture, DamagedReplyArrivesAsItsValueWithTheAnswerIntact)
{
    startSimulator(stateOf(ARTICLE));
    sim().injectFault(EDevSimFault::DamageReply, onceFor(55, 0x1B));
    EXPECT_EQ(send(request(nextCounter(), 55)), 0x1B);
    const QByteArray answer = readTelegram();
    EXPECT_EQ(answer.size(), INFO_TELEGRAM);
    EXPECT_TRUE(sumsToZero(answer));
    ASSERT_TRUE(port().write(QByteArray(1, char(ACK))));
    EXPECT_EQ(query(55, 21).size(), 21) << "the fault acts once";
}

