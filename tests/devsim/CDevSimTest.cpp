/*
 * Drives a simulated device over a pseudo-terminal and checks its bytes, timing and records. Most
 * tests start the simulator with a state and perhaps a config, write telegrams through port(), and
 * compare the replies with what sim() reports as state, counters, rate and request log. A read
 * runs as request, ACK, answer telegram, then ACK or NAK from the test's end; a command ends with
 * the device's ACK. Since the simulator works on its own while the test runs, tests wait for a
 * counter or rate to show that it has taken some bytes before judging what followed.
 */
#include "CDevSimFixture.h"

#include <QElapsedTimer>

#include <optional>

using namespace NDevSimTest;

namespace
{
// The two articles differ in block lengths: the status at index 63 holds 37 bytes on this one and
// 21 on the other, so expected sizes depend on the article started.
const QString P2_ARTICLE = QStringLiteral("047.80.3105A");
const QString P1_ARTICLE = QStringLiteral("047.80.5023");

// The example device information: CPU 3, type 2, print code 10, version 0x012C, 12.3.2011.
void exampleInformation(sDevSimState &state)
{
    state.cpuVersion = 3;
    state.protocolType = 2;
    state.printCode = 10;
    state.softwareVersion = 0x012C;
    // The answer carries the year as an offset from 1900: 2011 goes out as 6F, which is 111. Month
    // and day follow as 03 and 0C.
    state.softwareYear = 2011;
    state.softwareMonth = 3;
    state.softwareDay = 12;
    state.softwareName = QStringLiteral("AB");
    state.softwareType = QStringLiteral("CD");
    // The three texts go out back to back as 41 42 43 44 20 58 31, so the leading space is a byte
    // of the answer and must stay.
    state.softwareIdent = QStringLiteral(" X1");
}

// In the boot loader, index 63 brings a status of 5 data bytes instead of the 37 that this article
// otherwise sends.
void bootLoader(sDevSimState &state)
{
    state.bootLoader = true;
}

// Fills the prepare column for rows that need the plain state; the test calls that pointer without
// a null check.
void unchanged(sDevSimState &)
{
}

struct sWorkedCase
{
    const char *name;
    void (*prepare)(sDevSimState &);
    // A whole telegram in hex. In 06016B016637F0, 06 counts the bytes after itself, 01 is the
    // counter, 6B the destination, 01 the source, 66 the ident, 37 the index (55), and F0 brings
    // the sum of all bytes to 0x200, a multiple of 256.
    const char *request;
    const char *reply;      ///< everything the device sends back
};

// TEST_P needs a class that joins the simulator fixture with a parameter. Each table gets a class
// of its own, because GoogleTest runs every TEST_P of a class with every row instantiated for it.
class CDevSimWorkedTelegram : public CDevSimFixture,
                              public testing::WithParamInterface<sWorkedCase>
{
};
} // namespace

// Sends the literal bytes and not a telegram built by request(), so a mistake shared by the test
// helpers and the simulator cannot cancel itself out.
TEST_P(CDevSimWorkedTelegram, RepliesByteForByte)
{
    const sWorkedCase &c = GetParam();
    sDevSimState state = stateOf(P2_ARTICLE);
    c.prepare(state);
    startSimulator(state);
    ASSERT_TRUE(port().write(hex(c.request)));
    const QByteArray expected = hex(c.reply);
    EXPECT_EQ(port().read(expected.size(), LINE_DEADLINE).toHex(' '), expected.toHex(' '));
    // The read above stops at the expected count; only this wait shows that no further byte
    // follows.
    EXPECT_TRUE(port().readUntilQuiet(QUIET).isEmpty());
}

// An answer repeats the request's counter and swaps the two addresses: 6B 01 comes back as 01 6B.
// Rows whose reply is just 06 are commands, which the device acknowledges without sending a
// telegram.
INSTANTIATE_TEST_SUITE_P(DeviceSide, CDevSimWorkedTelegram, testing::Values(
    sWorkedCase{"deviceInformation", exampleInformation, "06016B016637F0",
                "06" "1B01016B6637" "0003020A00012C006F030C41424344205831000000" "6E"},
    sWorkedCase{"bootLoaderStatus", bootLoader, "06076B01663FE2",
                "06" "0B07016B663F0000400000" "9D"},
    sWorkedCase{"baudRateAccepted", unchanged, "09026B0166502D0000A6",
                "06" "0902016B66502D0000A6"},
    sWorkedCase{"selectSet3", unchanged, "07056B01661B0304", "06"},
    sWorkedCase{"speedReference", unchanged, "08066B0166100BB84D", "06"},
    sWorkedCase{"converterOff", unchanged, "06096B01660817", "06"}),
    [](const auto &info) { return std::string(info.param.name); });

// Repeats two of the byte-for-byte commands, this time for their effect: an ACK alone does not
// show that the value was stored.
TEST_F(CDevSimFixture, WorkedCommandsChangeTheState)
{
    startSimulator(stateOf(P2_ARTICLE));
    ASSERT_EQ(send(hex("07056B01661B0304")), ACK);
    ASSERT_EQ(send(hex("08066B0166100BB84D")), ACK);
    const sDevSimState state = sim().state();
    EXPECT_EQ(state.activeMotorSet, 3);
    // The telegram carries 0BB8, which is 3000; the state holds ten times the number on the wire.
    EXPECT_EQ(state.speedReference, 30000);
}

namespace
{
struct sRefusalCase
{
    const char *name;
    const char *article;
    // Handed on to stateOf. The last row sets 2 for an article that earlier rows use with -1.
    int protocolType;
    // Builds the telegram only when the test runs, because the counter comes from the running
    // fixture.
    QByteArray (*telegram)(quint8 counter);
};

// Works on its own copy and leaves the checksum as it was, so the result must go through
// resealed() unless a bad checksum is wanted.
QByteArray withByte(QByteArray telegram, int offset, quint8 value)
{
    telegram[offset] = char(value);
    return telegram;
}

// The telegram with its checksum made right again after a change.
QByteArray resealed(QByteArray telegram)
{
    telegram.chop(1);
    int sum = 0;
    for (const char byte : std::as_const(telegram))
        sum += quint8(byte);
    // Makes the sum of all bytes a multiple of 256. With a sum of 273 the remainder is 17 and the
    // checksum 239 (EF); with 512 the inner part gives 256, which the outer remainder turns into
    // 0.
    telegram.append(char((256 - sum % 256) % 256));
    return telegram;
}

class CDevSimRefusal : public CDevSimFixture, public testing::WithParamInterface<sRefusalCase>
{
};
} // namespace

// A refusal has to be complete: one NAK and no answer, the same state, one refusal counted and no
// log entry. The query at the end shows that the refused telegram left nothing behind that would
// spoil the next one.
TEST_P(CDevSimRefusal, AnswersNakAndChangesNothing)
{
    const sRefusalCase &c = GetParam();
    const sDevSimState before = stateOf(QLatin1String(c.article), c.protocolType);
    startSimulator(before);
    EXPECT_EQ(send(c.telegram(nextCounter())), NAK);
    EXPECT_TRUE(port().readUntilQuiet(QUIET).isEmpty());
    EXPECT_EQ(sim().state(), before);
    EXPECT_EQ(sim().counters().telegramsRefused, 1);
    EXPECT_TRUE(sim().requestLog().isEmpty());
    // The device stays usable.
    EXPECT_EQ(query(55, 21).size(), 21);
}

INSTANTIATE_TEST_SUITE_P(Requests, CDevSimRefusal, testing::Values(
    sRefusalCase{"badChecksum", "047.80.3105A", -1, [](quint8 n) {
        QByteArray t = request(n, 55);
        // Not resealed, as the wrong sum is the fault under test. The cast to quint8 lets FF wrap
        // round to 00.
        t[t.size() - 1] = char(quint8(t[t.size() - 1]) + 1);
        return t;
    }},
    sRefusalCase{"wrongDestination", "047.80.3105A", -1, [](quint8 n) {
        // Resealed so that the address is the only thing wrong; with a stale checksum the NAK
        // would prove nothing about the address check. The source and ident rows rely on the same
        // step.
        return resealed(withByte(request(n, 55), 2, 0x6C));
    }},
    sRefusalCase{"wrongSource", "047.80.3105A", -1, [](quint8 n) {
        return resealed(withByte(request(n, 55), 3, 0x00));
    }},
    sRefusalCase{"wrongIdent", "047.80.3105A", -1, [](quint8 n) {
        return resealed(withByte(request(n, 55), 4, 0x67));
    }},
    sRefusalCase{"unknownIndex2", "047.80.3105A", -1, [](quint8 n) { return request(n, 2); }},
    sRefusalCase{"unknownIndex99", "047.80.5023", -1, [](quint8 n) { return request(n, 99); }},
    sRefusalCase{"p2ParameterWriteOfP1Length", "047.80.3105A", -1, [](quint8 n) {
        return request(n, 40, QByteArray(9, '\0'));
    }},
    sRefusalCase{"p2MotorWriteOfP1Length", "047.80.3105A", -1, [](quint8 n) {
        return request(n, 38, QByteArray(51, '\0'));
    }},
    sRefusalCase{"p2UnlockCode", "047.80.3105A", -1, [](quint8 n) {
        return request(n, 43, "0000");
    }},
    sRefusalCase{"p2ReadWithData", "047.80.3105A", -1, [](quint8 n) {
        return request(n, 55, QByteArray(1, '\0'));
    }},
    sRefusalCase{"p2PrepareDownloadOutsideBootLoader", "047.80.3105A", -1, [](quint8 n) {
        return request(n, 76);
    }},
    sRefusalCase{"p2SelectSet8", "047.80.3105A", -1, [](quint8 n) {
        // Motor sets are numbered 0 to 7, so 8 is the first number past the end.
        return request(n, 27, QByteArray(1, char(8)));
    }},
    sRefusalCase{"p2MotorWriteOfSet8", "047.80.3105A", -1, [](quint8 n) {
        QByteArray block(86, '\0');
        // The second byte of the 86-byte block is the set number. The length is right, so the
        // refusal can only come from the number.
        block[1] = char(8);
        return request(n, 38, block);
    }},
    sRefusalCase{"p1ParameterWriteOfP2Length", "047.80.5023", -1, [](quint8 n) {
        return request(n, 40, QByteArray(60, '\0'));
    }},
    sRefusalCase{"p1PasswordWrite", "047.80.5023", -1, [](quint8 n) {
        return request(n, 42, QByteArray(14, '\0'));
    }},
    sRefusalCase{"p1PasswordRead", "047.80.3005", -1, [](quint8 n) { return request(n, 44); }},
    sRefusalCase{"p1BaudRate", "047.80.7005", -1, [](quint8 n) {
        // The same three bytes that the other article accepts as 115200 Bd, so it is the device
        // type that decides here and not the value.
        return request(n, 80, hex("2D0000"));
    }},
    sRefusalCase{"plainP2UnlockCode", "047.80.5023", 2, [](quint8 n) {
        return request(n, 43, "0000");
    }}),
    [](const auto &info) { return std::string(info.param.name); });

// The limit counts the first answer too: one answer and three repeats make four sends, and the
// fourth NAK brings nothing more.
TEST_F(CDevSimFixture, AnswerIsResentOnNakAtMostFourTimesThenSilence)
{
    startSimulator(stateOf(P2_ARTICLE));
    const QByteArray telegram = request(nextCounter(), 55);
    ASSERT_EQ(send(telegram), ACK);
    const QByteArray first = readTelegram();
    ASSERT_EQ(first.size(), 28);
    // Starts at 2 because the first answer has already been read. Each repeat must equal it byte
    // for byte, counter included.
    for (int resend = 2; resend <= CDevSim::MAX_ANSWER_SENDS; ++resend) {
        ASSERT_TRUE(port().write(QByteArray(1, char(NAK))));
        EXPECT_EQ(readTelegram(), first) << "answer " << resend;
    }
    ASSERT_TRUE(port().write(QByteArray(1, char(NAK))));
    // Waiting until the last NAK is counted makes the silence below mean that the device chose not
    // to answer, not that it had yet to read the NAK.
    ASSERT_TRUE(waitUntil([this] { return sim().counters().naksReceived == 4; }));
    EXPECT_TRUE(port().readUntilQuiet(QUIET).isEmpty());
    EXPECT_EQ(sim().counters().answersSent, 4);
    // The next request starts a fresh exchange.
    EXPECT_EQ(query(63, 37).size(), 37);
}

// The ACK must close the exchange even after a repeat: two sends are counted, and nothing more
// comes.
TEST_F(CDevSimFixture, AckAfterOneNakEndsTheExchange)
{
    startSimulator(stateOf(P2_ARTICLE));
    ASSERT_EQ(send(request(nextCounter(), 62)), ACK);
    const QByteArray first = readTelegram();
    ASSERT_TRUE(port().write(QByteArray(1, char(NAK))));
    EXPECT_EQ(readTelegram(), first);
    ASSERT_TRUE(port().write(QByteArray(1, char(ACK))));
    ASSERT_TRUE(waitUntil([this] { return sim().counters().acksReceived == 1; }));
    EXPECT_TRUE(port().readUntilQuiet(QUIET).isEmpty());
    EXPECT_EQ(sim().counters().answersSent, 2);
}

namespace
{
// Line settings of the program's end that a device at 19200 Bd 8N1 cannot read. (Data bits
// and parity cannot differ: a pseudo-terminal keeps 8 bits without parity whatever is set.)
struct sLineCase
{
    const char *name;
    bool setsLine;          ///< false: the terminal's own settings, as a program never set
    int baud;
    int stopBits;
};

class CDevSimLine : public CDevSimFixture, public testing::WithParamInterface<sLineCase>
{
};
} // namespace

// The device must throw the bytes away unread, neither counting them as received nor answering
// NAK, and work normally once the line fits.
TEST_P(CDevSimLine, BytesWithOtherLineSettingsAreDropped)
{
    const sLineCase &c = GetParam();
    startSimulatorLeavingTheLine(stateOf(P2_ARTICLE));
    if (c.setsLine) {
        ASSERT_TRUE(port().setLine(c.baud, c.stopBits));
    }
    const QByteArray telegram = request(nextCounter(), 55);
    ASSERT_TRUE(port().write(telegram));
    // Expects the whole telegram to be dropped, all 7 bytes, so that none is left to be joined to
    // the query further down.
    ASSERT_TRUE(waitUntil([&] { return sim().counters().bytesDropped == telegram.size(); }));
    EXPECT_TRUE(port().readUntilQuiet(QUIET).isEmpty());
    EXPECT_EQ(sim().counters().telegramsPerIndex[55], 0);
    EXPECT_EQ(sim().counters().bytesReceived, 0);

    // Puts back one stop bit as well as the rate, since setBaudRate() goes through setLine() with
    // 1; the twoStopBits row depends on that.
    ASSERT_TRUE(port().setBaudRate(19200));
    EXPECT_EQ(query(55, 21).size(), 21);
}

INSTANTIATE_TEST_SUITE_P(Settings, CDevSimLine, testing::Values(
    sLineCase{.name = "neverSet", .setsLine = false, .baud = 0, .stopBits = 0},
    sLineCase{.name = "rate115200", .setsLine = true, .baud = 115200, .stopBits = 1},
    sLineCase{.name = "rate9600", .setsLine = true, .baud = 9600, .stopBits = 1},
    sLineCase{.name = "twoStopBits", .setsLine = true, .baud = 19200, .stopBits = 2}),
    [](const auto &info) { return std::string(info.param.name); });

// Three bytes are less than the 7 the length byte announces. Unless the device gave them up, the
// next request would be taken as the rest of that frame.
TEST_F(CDevSimFixture, PartialFrameIsDroppedAfterAGap)
{
    startSimulator(stateOf(P2_ARTICLE));
    ASSERT_TRUE(port().write(request(nextCounter(), 55).left(3)));
    ASSERT_TRUE(waitUntil([this] { return sim().counters().framesTimedOut == 1; }));
    EXPECT_EQ(query(55, 21).size(), 21);
}

TEST_F(CDevSimFixture, PartialFrameIsKeptForTheDropTimeOfTheDrive)
{
    sDevSimConfig config = fastConfig();
    config.frameDrop = 600ms;
    startSimulator(stateOf(P2_ARTICLE), config);
    const QByteArray telegram = request(nextCounter(), 55);
    QElapsedTimer clock;
    // Started before the write, so the measured time includes the whole drop time of the device
    // and cannot come out short of it.
    clock.start();
    ASSERT_TRUE(port().write(telegram.left(3)));
    ASSERT_TRUE(waitUntil([this] { return sim().counters().framesTimedOut == 1; }));
    EXPECT_GE(clock.elapsed(), 600) << "the partial frame was dropped before its time";
    EXPECT_EQ(query(55, 21).size(), 21) << "the drop leaves a clean receiver";
}

TEST_F(CDevSimFixture, AnswerDelayHoldsEveryAnswerAndItsResend)
{
    sDevSimConfig config = fastConfig();
    config.answerDelay = 300ms;
    startSimulator(stateOf(P2_ARTICLE), config);
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(send(request(nextCounter(), 55)), ACK);
    EXPECT_EQ(readTelegram().size(), 28);
    EXPECT_GE(clock.elapsed(), 300);
    // Restarted before the NAK, so the second measurement covers the repeat alone.
    clock.restart();
    ASSERT_TRUE(port().write(QByteArray(1, char(NAK))));
    EXPECT_EQ(readTelegram().size(), 28);
    EXPECT_GE(clock.elapsed(), 300) << "a re-sent answer waits as long";
}

TEST_F(CDevSimFixture, BytesThatStartNoFrameAreSkipped)
{
    startSimulator(stateOf(P2_ARTICLE));
    // Both are impossible as length bytes here: 03 is below the 06 of a telegram without data, and
    // 80 (128) is above the 5C (92) of one with an 86-byte block.
    ASSERT_TRUE(port().write(hex("0380")));
    EXPECT_EQ(query(55, 21).size(), 21);
    EXPECT_EQ(sim().counters().bytesIgnored, 2);
}

namespace
{
struct sBaudCase
{
    const char *name;
    const char *wanted;
    const char *answered;
    int deviceRate;
};

class CDevSimBaudRequest : public CDevSimFixture, public testing::WithParamInterface<sBaudCase>
{
};
} // namespace

// The first two data bytes hold a tenth of the rate, high byte first: 2D00 is 11520, for 115200
// Bd. The answer names the rate the device will really use, so 12C0 (48000) comes back as 0780
// (19200).
TEST_P(CDevSimBaudRequest, AnswersTheAcceptedRateAndSwitchesAfterTheAck)
{
    const sBaudCase &c = GetParam();
    startSimulator(stateOf(P2_ARTICLE), rateHoldingConfig());
    const quint8 counter = nextCounter();
    ASSERT_EQ(send(request(counter, 80, hex(c.wanted))), ACK);
    const QByteArray answer = readTelegram();
    ASSERT_EQ(answer.size(), 10);
    // Skips the six bytes before the data: length, counter, two addresses, ident and index.
    EXPECT_EQ(answer.mid(6, 3).toHex(), QByteArray(c.answered));
    EXPECT_EQ(sim().baudRate(), 19200) << "switched before the ACK";
    ASSERT_TRUE(port().write(QByteArray(1, char(ACK))));
    // Waits for the ACK counter and not for the rate, because three rows end at 19200, where a
    // wait for the rate would be over before the ACK was read.
    ASSERT_TRUE(waitUntil([this] { return sim().counters().acksReceived == 1; }));
    EXPECT_EQ(sim().baudRate(), c.deviceRate);

    ASSERT_TRUE(port().setBaudRate(c.deviceRate));
    EXPECT_EQ(query(55, 21).size(), 21);
}

INSTANTIATE_TEST_SUITE_P(Rates, CDevSimBaudRequest, testing::Values(
    sBaudCase{"to115200", "2d0000", "2d0000", 115200},
    sBaudCase{"to57600", "168000", "168000", 57600},
    sBaudCase{"to38400", "0f0000", "0f0000", 38400},
    sBaudCase{"to19200", "078000", "078000", 19200},
    sBaudCase{"unsupported48000", "12c000", "078000", 19200},
    sBaudCase{"unsupported9600", "03c000", "078000", 19200},
    sBaudCase{"byteTwoIgnored", "2d00ff", "2d0000", 115200}),
    [](const auto &info) { return std::string(info.param.name); });

// The rate may change only on the ACK. A NAK must bring the same answer again with the device
// still at 19200, or the two ends would lose each other.
TEST_F(CDevSimFixture, BaudAnswerIsResentAtTheOldRateOnNak)
{
    startSimulator(stateOf(P2_ARTICLE), rateHoldingConfig());
    ASSERT_EQ(send(request(nextCounter(), 80, hex("2d0000"))), ACK);
    const QByteArray answer = readTelegram();
    ASSERT_TRUE(port().write(QByteArray(1, char(NAK))));
    EXPECT_EQ(readTelegram(), answer);
    EXPECT_EQ(sim().baudRate(), 19200);
    ASSERT_TRUE(port().write(QByteArray(1, char(ACK))));
    EXPECT_TRUE(waitUntil([this] { return sim().baudRate() == 115200; }));
}

// Judged on the clock of the cause: the drive counts its silence from the last valid telegram
// it took, which it took after the test sent it, so no pause of the test can bring the
// fall-back closer to the send than the silence.
TEST_F(CDevSimFixture, RateRevertsTo19200AfterSilence)
{
    using Clock = std::chrono::steady_clock;
    constexpr int KEPT_RATE = 57600;
    constexpr std::chrono::milliseconds SILENCE = 500ms;
    constexpr int STRETCHES = 3;
    sDevSimConfig config = fastConfig();
    // The fall-back itself under test, shortened from the drive's 2 s to keep the test quick.
    config.revertAfter = SILENCE;
    startSimulator(stateOf(P2_ARTICLE), config);

    // Valid telegrams for longer than the silence keep the rate; the send of the last one, or
    // nothing when the test itself paused as long as the silence and the drive fell back
    // rightly.
    const auto keepTheRate = [&]() -> std::optional<Clock::time_point> {
        Clock::time_point sentAt = Clock::now();
        // The lambda returns a value, so it can use EXPECT but not ASSERT, which returns void;
        // failures leave it through nullopt instead.
        EXPECT_TRUE(sim().modifyState([](sDevSimState &state) { state.baudRate = KEPT_RATE; }));
        EXPECT_TRUE(port().setBaudRate(KEPT_RATE));
        const Clock::time_point from = Clock::now();
        // Goes on until a telegram is sent at least 600 ms after the start. That is past the 500
        // ms of silence, so the rate can only have lasted because telegrams restart the count.
        do {
            const Clock::time_point checkedAt = Clock::now();
            if (sim().baudRate() != KEPT_RATE) {
                EXPECT_GE(checkedAt - sentAt, SILENCE) << "fell back while telegrams came";
                return std::nullopt;
            }
            sentAt = Clock::now();
            // A missing ACK is accepted only if the device has left the kept rate, as it then
            // drops bytes sent at the old one; otherwise it is a failure.
            if (send(request(nextCounter(), 63)) != ACK) {
                EXPECT_NE(sim().baudRate(), KEPT_RATE) << "no ACK at the kept rate";
                return std::nullopt;
            }
            EXPECT_EQ(readTelegram().size(), 37 + 7);
            EXPECT_TRUE(port().write(QByteArray(1, char(ACK))));
        } while (sentAt - from < SILENCE + 100ms);
        return sentAt;
    };
    std::optional<Clock::time_point> lastSentAt;
    // Another stretch is tried only when the test itself was held up. A recorded failure ends the
    // loop, so a real fault is not hidden by a later success.
    for (int stretch = 0; stretch < STRETCHES && !lastSentAt && !HasFailure(); ++stretch)
        lastSentAt = keepTheRate();
    ASSERT_TRUE(lastSentAt.has_value()) << "no stretch of telegrams kept the rate";

    ASSERT_TRUE(waitUntil([this] { return sim().baudRate() == 19200; }));
    EXPECT_GE(Clock::now() - *lastSentAt, SILENCE);
    ASSERT_TRUE(port().setBaudRate(19200));
    EXPECT_EQ(query(55, 21).size(), 21);
}

TEST_F(CDevSimFixture, SlowDefaultRevertTakesAboutTwoSeconds)
{
    startSimulator(stateOf(P2_ARTICLE));
    ASSERT_EQ(send(request(nextCounter(), 80, hex("2d0000"))), ACK);
    readTelegram();
    // The silence starts when the drive takes the ACK and switches, after it was sent.
    const auto ackSentAt = std::chrono::steady_clock::now();
    ASSERT_TRUE(port().write(QByteArray(1, char(ACK))));
    ASSERT_TRUE(waitUntil([this] { return sim().baudRate() == 115200; }));
    // A second clock, started once the switch has been seen, gives the upper bound; the lower
    // bound counts from before the ACK. Delays of the test then cannot break either bound by
    // blurring the moment of the switch.
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(waitUntil([this] { return sim().baudRate() == 19200; }, 4000ms));
    EXPECT_GE(std::chrono::steady_clock::now() - ackSentAt, 2000ms);
    EXPECT_LE(clock.elapsed(), 3000);
}

namespace
{
struct sPacingCase
{
    const char *name;
    int baud;
};

class CDevSimPacing : public CDevSimFixture, public testing::WithParamInterface<sPacingCase>
{
};
} // namespace

// A pseudo-terminal passes bytes on without regard to the baud rate, so the wire time has to come
// from the simulator. For 101 bytes it is about 52.6 ms at 19200 and 8.8 ms at 115200.
TEST_P(CDevSimPacing, AnswerTakesTheWireTime)
{
    const sPacingCase &c = GetParam();
    sDevSimConfig config = rateHoldingConfig();
    config.pacing = true;
    sDevSimState state = stateOf(P2_ARTICLE);
    state.baudRate = c.baud;
    startSimulator(state, config);
    ASSERT_TRUE(port().setBaudRate(c.baud));
    // The request, then ACK and an 86-byte motor set: 7 + 94 bytes of 10 bits.
    const double wireMs = (7 + 94) * 10 * 1000.0 / c.baud;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(port().write(request(nextCounter(), 39)));
    const QByteArray reply = port().read(94, LINE_DEADLINE);
    const double elapsed = clock.nsecsElapsed() / 1e6;
    ASSERT_EQ(reply.size(), 94);
    EXPECT_GE(elapsed, wireMs * 0.9);
    // The fixed 150 ms leaves room for scheduling, which would outweigh a purely relative margin
    // at 115200: the limit there is about 163 ms for 8.8 ms of wire time.
    EXPECT_LE(elapsed, wireMs * 1.5 + 150);
}

// Covers the other direction: the write returns at once, yet the ACK may not come before the
// request would have crossed the wire, about 48.4 ms at 19200 and 8.1 ms at 115200.
TEST_P(CDevSimPacing, ReplyWaitsForTheWireTimeOfTheRequest)
{
    const sPacingCase &c = GetParam();
    sDevSimConfig config = rateHoldingConfig();
    config.pacing = true;
    sDevSimState state = stateOf(P2_ARTICLE);
    state.baudRate = c.baud;
    startSimulator(state, config);
    ASSERT_TRUE(port().setBaudRate(c.baud));
    // An 86-byte motor set: 93 bytes of 10 bits reach the device before it can ACK.
    QByteArray block(86, '\0');
    // A set number from the valid range 0 to 7; with 8 the device would answer NAK.
    block[1] = char(5);
    const QByteArray telegram = request(nextCounter(), 38, block);
    const double wireMs = telegram.size() * 10 * 1000.0 / c.baud;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(port().write(telegram));
    const QByteArray reply = port().read(1, LINE_DEADLINE);
    const double elapsed = clock.nsecsElapsed() / 1e6;
    ASSERT_EQ(reply, QByteArray(1, char(ACK)));
    EXPECT_GE(elapsed, wireMs * 0.95);
}

INSTANTIATE_TEST_SUITE_P(Rates, CDevSimPacing, testing::Values(
    sPacingCase{"at19200", 19200}, sPacingCase{"at115200", 115200}),
    [](const auto &info) { return std::string(info.param.name); });

// Ten reads must stay below 441 ms, nine tenths of the 490 ms they would need if paced.
TEST_F(CDevSimFixture, WithoutPacingTheAnswerComesAtOnce)
{
    startSimulator(stateOf(P2_ARTICLE));
    constexpr int READS = 10;
    QElapsedTimer clock;
    clock.start();
    for (int read = 0; read < READS; ++read)
        ASSERT_EQ(query(39, 86).size(), 86);
    // Paced at 19200, each would take 49 ms on the wire.
    EXPECT_LT(clock.elapsed(), READS * 49 * 9 / 10);
}

TEST_F(CDevSimFixture, LogHoldsAcceptedRequestsOnly)
{
    startSimulator(stateOf(P2_ARTICLE));
    ASSERT_TRUE(command(27, QByteArray(1, char(2))));
    ASSERT_EQ(send(request(nextCounter(), 2)), NAK);
    ASSERT_EQ(query(39, 86).size(), 86);
    const QList<sDevSimRequest> log = sim().requestLog();
    ASSERT_EQ(log.size(), 2);
    // In order: index, counter, data and the rate at which the request came.
    EXPECT_EQ(log[0], (sDevSimRequest{27, 1, QByteArray(1, char(2)), 19200}));
    EXPECT_EQ(log[1].index, 39);
    // The refused telegram in between used up counter 2, so the gap in the log shows where it was.
    EXPECT_EQ(log[1].counter, 3);
    // Counted per index although it was refused; only the accepted count and the log leave it out.
    EXPECT_EQ(sim().counters().telegramsPerIndex[2], 1);
    EXPECT_EQ(sim().counters().telegramsAccepted, 2);

    // Clears the counters together with the log.
    sim().clearRecords();
    EXPECT_TRUE(sim().requestLog().isEmpty());
    EXPECT_EQ(sim().counters().telegramsAccepted, 0);
}

// Of the sets 0 to 3, the first two are pushed out and the order of the rest is kept, oldest
// first.
TEST_F(CDevSimFixture, LogKeepsTheNewestUpToItsLimit)
{
    sDevSimConfig config = fastConfig();
    config.requestLogLimit = 2;
    startSimulator(stateOf(P2_ARTICLE), config);
    for (int set = 0; set < 4; ++set)
        ASSERT_TRUE(command(27, QByteArray(1, char(set))));
    const QList<sDevSimRequest> log = sim().requestLog();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].data, QByteArray(1, char(2)));
    EXPECT_EQ(log[1].data, QByteArray(1, char(3)));
}

TEST_F(CDevSimFixture, DestructionDuringALongDelayIsPrompt)
{
    startSimulator(stateOf(P2_ARTICLE));
    sDevSimFault delay;
    delay.duration = 10s;
    sim().injectFault(EDevSimFault::DelayReply, delay);
    ASSERT_TRUE(port().write(request(nextCounter(), 55)));
    // Makes sure that the request has been taken and the 10 s delay is under way; otherwise the
    // teardown might meet an idle simulator and prove nothing.
    ASSERT_TRUE(waitUntil([this] { return sim().counters().telegramsPerIndex[55] == 1; }));
    QElapsedTimer clock;
    clock.start();
    // Called by hand to time it. GoogleTest calls it again after the body, so TearDown has to
    // stand a second call.
    TearDown();
    EXPECT_LT(clock.elapsed(), 3000);
}

// A block of the wrong length or a rate the drive does not know is turned down as a whole: the
// lambda has already altered what it was given, yet the simulator's state stays as before. The
// error text names the field.
TEST_F(CDevSimFixture, StateChangeThatCannotBePlayedIsRefused)
{
    startSimulator(stateOf(P2_ARTICLE));
    const sDevSimState before = sim().state();
    QString error;
    EXPECT_FALSE(sim().modifyState([](sDevSimState &s) { s.motorSets[3].chop(1); }, &error));
    EXPECT_TRUE(error.contains(QLatin1String("motorSets"))) << error.toStdString();
    EXPECT_FALSE(sim().modifyState([](sDevSimState &s) { s.baudRate = 9600; }));
    EXPECT_EQ(sim().state(), before);
}

TEST_F(CDevSimFixture, SlavePathIsAUsablePseudoTerminalAfterReopen)
{
    startSimulator(stateOf(P1_ARTICLE));
    // On Linux a master reads EIO while no slave end is open, so closing and opening again checks
    // that the simulator gets over a program that leaves and comes back.
    port().close();
    ASSERT_TRUE(port().open(sim().slavePath(), 19200));
    EXPECT_TRUE(sim().slavePath().startsWith(QLatin1String("/dev/pts/")));
    EXPECT_EQ(query(63, 21).size(), 21);
}
