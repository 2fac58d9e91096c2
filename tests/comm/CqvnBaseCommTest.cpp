/*
 * Drives the serial link of LinkFixture against a fake port and checks the bytes it writes, its
 * return codes, its online state, its message boxes and its log. A test queues replies with
 * port().respond(), makes a request with setDevData() or getDevData(), then compares
 * port().written() with the expected telegrams. The queue is served in order, one entry to a write
 * of the program, so replies have to be queued before the request that uses them. The fixture
 * supplies a port that is already open, so the first request of a test carries counter 1.
 * Parameterized suites hold one protocol rule apiece, and their tables list replies beside the
 * expected writes.
 */
#include "CLinkFixture.h"
#include "CLogLines.h"

#include "CqvnCustomComm.h"
#include "NTelegram.h"

#include "CqvnOption.h"

#include "CTestInstallation.h"

#include "CMessageBoxRecorder.h"
#include "NClock.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>

using namespace std::chrono_literals;
using namespace NLinkFixture;

namespace
{
// The path is read before the test opens anything, so it belongs to the port the fixture opened.
// COM0 maps to no device, so its message has no path in parentheses.
TEST_F(LinkFixture, OpensComNamesAsTheirDevicePath)
{
    EXPECT_EQ(port().path(), "/dev/pts/1");
    EXPECT_EQ(link().openCOMPort("COM0"), 1);
    EXPECT_EQ(m_boxes.last().text, "Unable to open the port COM0.\nNo port has this name.");
    EXPECT_EQ(m_boxes.last().caption, "Error");
}

struct sOpenFailureCase
{
    // Becomes the suffix of the test name, so it has to be unique in its table and made of
    // letters, digits or underscores.
    const char *name;
    const char *port;
    // An errno value for the fake port to fail with. Codes without a wording of their own, such as
    // EIO, show the port's error text instead.
    int error;
    const char *text;
};

class LinkOpenFailure : public LinkFixture, public testing::WithParamInterface<sOpenFailureCase>
{
};

// The box count is compared with the count before the call, so a failed open has to give exactly
// one box. A port given as a device path is named once, while a COM name is followed by its path
// in parentheses.
TEST_P(LinkOpenFailure, NamesThePortAndTheReason)
{
    const sOpenFailureCase &c = GetParam();
    port().refuseOpen(c.error);
    const qsizetype before = m_boxes.boxes().size();
    EXPECT_EQ(link().openCOMPort(c.port), 1);
    ASSERT_EQ(m_boxes.boxes().size(), before + 1);
    EXPECT_EQ(m_boxes.last().text, QString::fromUtf8(c.text));
    EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
}

INSTANTIATE_TEST_SUITE_P(Reasons, LinkOpenFailure, testing::Values(
    sOpenFailureCase{"missing", "COM40", ENOENT,
                     "Unable to open the port COM40 (/dev/ttyUSB7).\nThe port does not exist."},
    sOpenFailureCase{"noAccess", "/dev/ttyS0", EACCES,
                     "Unable to open the port /dev/ttyS0.\nAccess to the port was denied. Users "
                     "of serial ports need to be in the group dialout."},
    sOpenFailureCase{"inUse", "COM1", EBUSY,
                     "Unable to open the port COM1 (/dev/ttyS0).\n"
                     "The port is in use by another program."},
    sOpenFailureCase{"notATerminal", "/dev/null", ENOTTY,
                     "Unable to open the port /dev/null.\nThis is not a serial port."},
    sOpenFailureCase{"otherError", "COM2", EIO,
                     "Unable to open the port COM2 (/dev/ttyS1).\nfake error"}),
    [](const auto &info) { return std::string(info.param.name); });

// Boxes are counted from the start: the refused open gives the first, EIO the second, EINVAL the
// third, and EINVAL after a new open the fourth. The link remembers the cause it told, and a
// successful open forgets it.
TEST_F(LinkFixture, EachPortFailureGivesOneBox)
{
    const qsizetype start = m_boxes.boxes().size();
    port().refuseOpen(ENOENT);
    EXPECT_EQ(link().openCOMPort("COM98"), 1);
    EXPECT_EQ(link().setBoudRate(19200), 1);            // a closed port: nothing to configure
    EXPECT_EQ(m_boxes.boxes().size(), start + 1);

    // Zero lifts the refusal, so that the next open succeeds.
    port().refuseOpen(0);
    ASSERT_EQ(link().openCOMPort("COM129"), 0);
    port().failBaudRate(EIO);
    for (const int baud : {115200, 19200, 115200})        // the supervision probes again
        EXPECT_EQ(link().setBoudRate(baud), 1);
    ASSERT_EQ(m_boxes.boxes().size(), start + 2);
    EXPECT_EQ(m_boxes.last().text,
              "Unable to configure the serial port COM129 (/dev/pts/1).\nfake error");
    port().failBaudRate(EINVAL);
    EXPECT_EQ(link().setBoudRate(115200), 1);           // another cause
    EXPECT_EQ(m_boxes.boxes().size(), start + 3);

    // The baud rate failure set above outlasts the open, so the same cause comes up again on the
    // new port.
    ASSERT_EQ(link().openCOMPort("COM129"), 0);         // opened anew: told again
    EXPECT_EQ(link().setBoudRate(115200), 1);
    EXPECT_EQ(m_boxes.boxes().size(), start + 4);
}

// A port that keeps failing (the supervision probes it every round) goes to the log once, and
// again after a minute; after a success, with another cause or on a port opened anew at once.
TEST_F(LinkFixture, RateFailureThatStaysIsLoggedOnceAMinute)
{
    // Time moves only by advance(), which lets the test stop one millisecond short of the repeat
    // time.
    CManualClock clock;
    const CLogLines log;
    port().failBaudRate(EIO);
    const auto failOnce = [this]() { EXPECT_EQ(link().setBoudRate(19200), 1); };
    for (int round = 0; round < 3; ++round)
        failOnce();
    EXPECT_EQ(log.lines().size(), 1);
    clock.advance(CqvnBaseComm::WARNING_REPEAT - 1ms);
    failOnce();
    EXPECT_EQ(log.lines().size(), 1);
    clock.advance(1ms);
    failOnce();
    EXPECT_EQ(log.lines().size(), 2) << "a minute later";

    // The clock stands still from here on, so a further line can come only from a new cause, a
    // success in between or a new open, not from the minute running out.
    port().failBaudRate(EINVAL);
    failOnce();
    EXPECT_EQ(log.lines().size(), 3) << "another cause";
    port().failBaudRate(0);
    ASSERT_EQ(link().setBoudRate(19200), 0);
    port().failBaudRate(EINVAL);
    failOnce();
    EXPECT_EQ(log.lines().size(), 4) << "after a success";
    // This failure repeats the one before and adds no line. The count therefore goes from 4 to 5
    // over two failures, and the second, after the open, is the one that is logged.
    failOnce();
    ASSERT_EQ(link().openCOMPort("COM129"), 0);
    failOnce();
    EXPECT_EQ(log.lines().size(), 5) << "on the port opened anew, within the minute";
    EXPECT_TRUE(log.lines().last().startsWith(QStringLiteral("qvn.comm: cannot set")))
        << log.lines().join(u'|').toStdString();
}

// Past the fall-back time of a drive at 115200 Bd, requests are refused without a send; the
// listener hears of the link going offline, not of every refusal.
TEST_F(LinkFixture, RefusalsAtARateTheDriveHasLeftTellTheListenerOnlyOfTheChange)
{
    CManualClock clock;
    int told = 0;
    link().setStateListener([&told]() { ++told; });
    // The link has to be online first, otherwise the refusal would change nothing and the listener
    // would not be called. This call accounts for the first of the two notifications.
    link().setOnlineState(true);
    ASSERT_EQ(link().setBoudRate(115200), 0);
    clock.advance(CLinkRecovery::RATE_FALLBACK + CLinkRecovery::FALLBACK_MARGIN);
    // The writes so far are the baseline; the three refused requests must leave it unchanged.
    const int sent = int(port().written().size());
    for (int request = 0; request < 3; ++request)
        EXPECT_EQ(link().setDevData(1, QByteArray()), 1);

    EXPECT_EQ(port().written().size(), sent);
    EXPECT_FALSE(link().getOnlineState());
    EXPECT_EQ(told, 2) << "online, then offline";
}

struct sLanguageCase
{
    const char *name;
    EGLanguage language;
    const char *caption;
    const char *text;
};

// A temporary installation with the communication texts, in the language of its option file.
class LinkBoxLanguage : public LinkFixture, public testing::WithParamInterface<sLanguageCase>
{
protected:
    // The order matters: the installation has to exist before texts are copied into it and before
    // the option file is written. A fatal failure inside a helper returns only from that helper,
    // so the macro is needed to stop the setup here as well.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(m_installation.create());
        ASSERT_NO_FATAL_FAILURE(m_installation.installShippedTexts(QStringLiteral("qvnCommMsg")));
        ASSERT_EQ(CqvnOption().setOptLanguage(GetParam().language), 0);
    }
    // TearDown runs before the members are destroyed, so the installation is left while
    // m_installation still exists.
    void TearDown() override { CTestInstallation::leave(); }

    CTestInstallation m_installation;       // a member: the link fixture is the base
};

// The same refused open is made for each language. Caption and sentences change, while the port
// name and its device path stay as they are.
TEST_P(LinkBoxLanguage, PortFailureSpeaksTheLanguageOfTheProgram)
{
    const sLanguageCase &c = GetParam();
    port().refuseOpen(ENOENT);
    EXPECT_EQ(link().openCOMPort("COM40"), 1);
    EXPECT_EQ(m_boxes.last().caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(m_boxes.last().text, QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(Languages, LinkBoxLanguage, testing::Values(
    sLanguageCase{"english", LANGUAGE_ENGLISH, "Error",
                  "Unable to open the port COM40 (/dev/ttyUSB7).\nThe port does not exist."},
    sLanguageCase{"german", LANGUAGE_GERMAN, "Fehler",
                  "Die Schnittstelle COM40 (/dev/ttyUSB7) kann nicht geöffnet werden.\n"
                  "Die Schnittstelle ist nicht vorhanden."},
    sLanguageCase{"japanese", LANGUAGE_JAPANESE, "エラー",
                  "ポート COM40 (/dev/ttyUSB7) を開けません。\nポートが存在しません。"},
    sLanguageCase{"chinese", LANGUAGE_CHINESE, "错误",
                  "无法打开端口 COM40 (/dev/ttyUSB7)。\n端口不存在。"}),
    [](const auto &info) { return std::string(info.param.name); });

// Length goes in as the number of data bytes expected and comes back as the number received. Two
// writes are expected: the request, and the ACK that ends the exchange once the answer was taken.
TEST_F(LinkFixture, RequestWithoutDataIsTheSevenBytesOfTheWorkedExample)
{
    port().respond(ACK + answerTelegram(1, 55, QByteArray(21, 'x')));
    QByteArray answer;
    int length = 21;
    ASSERT_EQ(link().getDevData(55, answer, length), 0);
    const QList<QByteArray> written = port().written();
    ASSERT_EQ(written.size(), 2);
    // The first byte counts the bytes behind it, 6 of 7 here, the second is the counter, and 37 is
    // index 55. The last byte brings the sum of the telegram to zero modulo 256: the first six add
    // up to 110 hexadecimal, so F0 follows.
    EXPECT_EQ(written[0], QByteArray::fromHex("06016B016637F0"));
    EXPECT_EQ(written[1], ACK);
    EXPECT_EQ(answer, QByteArray(21, 'x'));
    EXPECT_EQ(length, 21);
    EXPECT_TRUE(link().getOnlineState());
}

// Two data bytes raise the length byte from 06 to 08. They follow the index 10 (16) in the order
// given, and the checksum 52 again brings the sum to 200 hexadecimal, which is zero modulo 256.
TEST_F(LinkFixture, RequestWithDataCarriesItBehindTheIndex)
{
    port().respond(ACK);
    ASSERT_EQ(link().setDevData(16, QByteArray::fromHex("0BB8")), 0);
    EXPECT_EQ(port().written().value(0), QByteArray::fromHex("08016B0166100BB852"));
    EXPECT_EQ(port().written().size(), 1);         // no answer, so no acknowledgement of one
}

// Counting starts at 1, so telegram 255 carries 255 and telegram 256 carries 0. The next request
// carries 1 in all three of its sends, because a retry repeats the telegram and does not advance
// the counter: 256 + 3 gives 259 writes.
TEST_F(LinkFixture, CounterWrapsAfter256TelegramsAndRetriesAreIdentical)
{
    for (int i = 0; i < 256; ++i) {
        port().respond(ACK);
        ASSERT_EQ(link().setDevData(0, QByteArray()), 0);
    }
    EXPECT_EQ(link().counter(), 0);
    EXPECT_EQ(quint8(port().written().last()[1]), 0);

    port().respond(NAK);
    port().respond(NAK);
    port().respond(ACK);
    ASSERT_EQ(link().setDevData(5, QByteArray()), 0);
    const QList<QByteArray> written = port().written();
    ASSERT_EQ(written.size(), 259);
    EXPECT_EQ(written[256], written[257]);
    EXPECT_EQ(written[257], written[258]);
    EXPECT_EQ(quint8(written[256][1]), 1);
}

// One row of replies, served one to a send, with the expected outcome and the number of sends. An
// empty list is a device that stays silent.
struct sSendCase
{
    const char *name;
    QList<QByteArray> replies;
    bool ok;
    int writes;
};

class LinkSend : public LinkFixture, public testing::WithParamInterface<sSendCase>
{
};

// A NAK, an unknown byte and silence each use up one attempt. With five NAKs queued there are
// still only four writes, so the last NAK is never asked for. Giving up must also have purged the
// port and set the link offline.
TEST_P(LinkSend, GivesUpAfterFourAttempts)
{
    const sSendCase &c = GetParam();
    for (const QByteArray &reply : c.replies)
        port().respond(reply);
    EXPECT_EQ(link().setDevData(1, QByteArray()) == 0, c.ok);
    EXPECT_EQ(port().written().size(), c.writes);
    EXPECT_EQ(link().getOnlineState(), c.ok);
    if (!c.ok) {
        EXPECT_GE(port().purges(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, LinkSend, testing::Values(
    sSendCase{.name = "ackAtOnce", .replies = {ACK}, .ok = true, .writes = 1},
    sSendCase{.name = "ackAtTheFourthTry", .replies = {NAK, NAK, QByteArray("x"), ACK}, .ok = true,
              .writes = 4},
    sSendCase{.name = "nakForEver", .replies = {NAK, NAK, NAK, NAK, NAK}, .ok = false,
              .writes = 4},
    sSendCase{.name = "silentDevice", .replies = {}, .ok = false, .writes = 4}),
    [](const auto &info) { return std::string(info.param.name); });

struct sAnswerCase
{
    const char *name;
    QByteArray answer;      // sent three times, then a good answer
    bool accepted;
};

class LinkAnswer : public LinkFixture, public testing::WithParamInterface<sAnswerCase>
{
};

// The answer under test comes once, behind the ACK. If it is refused, the program writes a NAK,
// and the good answer is the reply to that; the request itself is not sent again. Three writes are
// then expected: request, NAK, ACK.
TEST_P(LinkAnswer, RefusesABadAnswerWithNakAndTakesTheNextGoodOne)
{
    const sAnswerCase &c = GetParam();
    const QByteArray good = answerTelegram(1, 63, QByteArray(5, '\x01'));
    port().respond(ACK + c.answer);
    port().respond(c.accepted ? QByteArray() : good);    // the reply to the program's NAK
    QByteArray answer = "untouched";
    int length = 5;
    ASSERT_EQ(link().getDevData(63, answer, length), 0);
    const QList<QByteArray> written = port().written();
    if (c.accepted) {
        EXPECT_EQ(written.size(), 2);
        EXPECT_EQ(written.last(), ACK);
    } else {
        ASSERT_EQ(written.size(), 3);
        EXPECT_EQ(written[1], NAK);
        EXPECT_EQ(written[2], ACK);
        // The refused answers carry data bytes 02 and the good one carries 01, so data taken from
        // a refused telegram would show here.
        EXPECT_EQ(answer, QByteArray(5, '\x01'));
    }
}

// Works on its own copy, so the shared constants stay intact. The checksum is not worked out
// again.
QByteArray withByte(QByteArray bytes, int index, char value)
{
    bytes[index] = value;
    return bytes;
}

// Twelve bytes: length, counter, source, destination, 66, index, five data bytes and the checksum
// at position 11. Counter 1 is that of the first request.
const QByteArray GOOD = answerTelegram(1, 63, QByteArray(5, '\x02'));

// Counter, source, destination, checksum and data length are varied. Source zero passes, while a
// well-formed telegram with 4 or 6 data bytes is refused, because the request asked for 5. The cut
// telegram ends after 8 of its 12 bytes.
INSTANTIATE_TEST_SUITE_P(Checks, LinkAnswer, testing::Values(
    sAnswerCase{"sourceZeroIsAccepted", answerTelegram(1, 63, QByteArray(5, '\x01'), 0x00), true},
    sAnswerCase{"wrongCounter", answerTelegram(0, 63, QByteArray(5, '\x02')), false},
    sAnswerCase{"wrongSource", answerTelegram(1, 63, QByteArray(5, '\x02'), 0x02), false},
    sAnswerCase{"wrongDestination", withByte(GOOD, 3, 0x6A), false},
    sAnswerCase{"badChecksum", withByte(GOOD, 11, char(GOOD[11] + 1)), false},
    sAnswerCase{"oneByteLonger", answerTelegram(1, 63, QByteArray(6, '\x02')), false},
    sAnswerCase{"oneByteShorter", answerTelegram(1, 63, QByteArray(4, '\x02')), false},
    sAnswerCase{"cutTelegram", GOOD.left(8), false}),
    [](const auto &info) { return std::string(info.param.name); });


// A reply in two parts: the second arrives only after a pause, when a reader that stops at the
// first gap would already have gone on.
struct sLateCase
{
    const char *name;
    QList<std::pair<QByteArray, QByteArray>> replies;   // at once, after a pause
    QList<QByteArray> written;                          // beside the request
};

class LinkLateBytes : public LinkFixture, public testing::WithParamInterface<sLateCase>
{
};

// In the second case "x" arrives, then "yz" late, and the program writes a NAK. Silence follows,
// so it sends the request again, which brings ACK and answer, and it ends with its own ACK.
TEST_P(LinkLateBytes, NextTryWaitsUntilTheLineIsQuiet)
{
    const sLateCase &c = GetParam();
    for (const auto &[atOnce, late] : c.replies)
        port().respond(atOnce, late);
    QByteArray answer;
    int length = 5;
    ASSERT_EQ(link().getDevData(63, answer, length), 0);
    EXPECT_EQ(answer, QByteArray(5, '\x03'));
    // value() and mid() also work on a list that is too short, so a missing write shows as a
    // failed comparison instead of an index out of range.
    EXPECT_EQ(port().written().value(0), STATUS_REQUEST);
    EXPECT_EQ(port().written().mid(1), c.written);
}

INSTANTIATE_TEST_SUITE_P(Pauses, LinkLateBytes, testing::Values(
    sLateCase{"pauseInTheAnswer", {{ACK + PAUSED.left(7), PAUSED.mid(7)}, {PAUSED, {}}},
              {NAK, ACK}},
    // after a stray reply with noise behind it the device is asked for its answer once
    sLateCase{"strayBytesForAnAck", {{"x", "yz"}, {{}, {}}, {ACK + PAUSED, {}}},
              {NAK, STATUS_REQUEST, ACK}}),
    [](const auto &info) { return std::string(info.param.name); });

// A reply the program could not read, to a request that awaits an answer: the device may
// have sent its answer and wait for the reply to it, when the next telegram's length byte
// (6, the ACK) would be taken for that reply. So its answer is taken or asked for again first.
struct sDamagedReplyCase
{
    // Becomes the suffix of the test name.
    const char *name;
    QList<QByteArray> replies;      ///< to the program's writes, in turn
    QList<QByteArray> written;      ///< after the request
    bool ok;
};

class LinkDamagedReply : public LinkFixture, public testing::WithParamInterface<sDamagedReplyCase>
{
};

// On failure the caller's buffer has to keep its old content. The first write is the request in
// each case; the rest shows whether the program asked for the answer with a NAK or sent the
// request again.
TEST_P(LinkDamagedReply, TakesTheAnswerBehindItOrAsksForItOnceBeforeSendingAgain)
{
    const sDamagedReplyCase &c = GetParam();
    for (const QByteArray &reply : c.replies)
        port().respond(reply);
    QByteArray answer = "untouched";
    int length = 5;
    EXPECT_EQ(link().getDevData(63, answer, length) == 0, c.ok);
    EXPECT_EQ(answer, c.ok ? QByteArray(5, '\x03') : QByteArray("untouched"));
    EXPECT_EQ(port().written().value(0), STATUS_REQUEST);
    EXPECT_EQ(port().written().mid(1), c.written);
    EXPECT_EQ(link().getOnlineState(), c.ok);
}

// The checksum stays as it was. A telegram with five data bytes has length 0B, so 0C announces one
// byte more than ever arrives.
QByteArray withLength(QByteArray telegram, char length)
{
    telegram[0] = length;
    return telegram;
}

// One bit away from ACK, 06.
const QByteArray DAMAGED_ACK(1, char(0x07));
// One bit away from the ASCII control character NAK, 15 hexadecimal.
const QByteArray DAMAGED_NAK(1, char(0x14));

// What follows the unreadable byte decides the next write. A sound answer is taken and
// acknowledged even if the ACK before it is damaged or absent, further unreadable bytes bring a
// NAK, and a lone byte or silence brings the same request again. A silent device thus sees four
// sends, the first and three repeats.
INSTANTIATE_TEST_SUITE_P(Replies, LinkDamagedReply, testing::Values(
    sDamagedReplyCase{"damagedAckWithTheAnswerBehind", {DAMAGED_ACK + PAUSED}, {ACK}, true},
    sDamagedReplyCase{"lostAckWithTheAnswerBehind", {PAUSED}, {ACK}, true},
    sDamagedReplyCase{"damagedAckWithADamagedAnswer",
                      {DAMAGED_ACK + withByte(PAUSED, 8, 'x'), PAUSED}, {NAK, ACK}, true},
    sDamagedReplyCase{"damagedLengthByteOfTheAnswer",
                      {ACK + withLength(PAUSED, 0x0C), PAUSED}, {NAK, ACK}, true},
    sDamagedReplyCase{"damagedAckWithNoiseBehind", {DAMAGED_ACK + "noise", PAUSED}, {NAK, ACK},
                      true},
    sDamagedReplyCase{"damagedRefusal", {DAMAGED_NAK, ACK + PAUSED}, {STATUS_REQUEST, ACK},
                      true},
    // silence: the same telegram at once; a drive that lost the request takes it
    sDamagedReplyCase{"silenceThenTheRequestAgain", {{}, ACK + PAUSED}, {STATUS_REQUEST, ACK},
                      true},
    // silence again: the drive took the re-send's length byte for the reply to its lost
    // answer, and gets the request once more after the partial-frame wait
    sDamagedReplyCase{"silenceAlsoAfterTheRequestAgain", {{}, {}, ACK + PAUSED},
                      {STATUS_REQUEST, STATUS_REQUEST, ACK}, true},
    sDamagedReplyCase{"silenceThenADamagedAnswer", {{}, ACK + withByte(PAUSED, 8, 'x'), PAUSED},
                      {STATUS_REQUEST, NAK, ACK}, true},
    // noise behind a damaged reply to the re-send: its answer is asked for once
    sDamagedReplyCase{"noiseAfterASilentReply", {{}, DAMAGED_ACK + "noise", PAUSED},
                      {STATUS_REQUEST, NAK, ACK}, true},
    sDamagedReplyCase{"silentDevice", {},
                      {STATUS_REQUEST, STATUS_REQUEST, STATUS_REQUEST}, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Noise behind a damaged reply: the NAK asks for the answer again, and the answer is awaited
// for the whole window, however quickly the drive answered before.
TEST_F(LinkFixture, AnswerAskedForAgainIsAwaitedTheWindow)
{
    // A prompt exchange first, so that the link has seen the drive answer quickly before the
    // damaged reply comes.
    port().respond(ACK + PAUSED);
    QByteArray answer;
    int length = 5;
    ASSERT_EQ(link().getDevData(63, answer, length), 0);
    port().respond(DAMAGED_ACK + "noise");
    port().respond(answerTelegram(2, 63, QByteArray(5, '\x03')));
    length = 5;
    ASSERT_EQ(link().getDevData(63, answer, length), 0);
    const QList<QByteArray> written = port().written();
    // Both exchanges together: request, ACK, request, NAK, ACK. Index 3 is therefore the NAK, and
    // the deadline checked is the one that applies after it.
    ASSERT_EQ(written.size(), 5);
    EXPECT_EQ(written[3], NAK);
    EXPECT_EQ(port().deadlinesAfterWrites()[3], CqvnBaseComm::ANSWER_TIMEOUT);
}

// A drive whose whole reply was lost swallows the re-send, as every such drive does, and
// answers the next send: it keeps its partial frames no longer than the partial-frame wait.
TEST_F(LinkFixture, LostReplyAnsweredAfterThePartialFrameWaitKeepsThatWait)
{
    // Counter 2 belongs to the second request. Its repeats keep that number, so the answer fits
    // the third send as well.
    const QByteArray answered = answerTelegram(2, 63, QByteArray(5, '\x03'));
    // Three entries serve each request: two silent sends, then ACK and answer.
    for (const QByteArray &reply : {QByteArray(), QByteArray(), ACK + PAUSED, QByteArray(),
                                    QByteArray(), ACK + answered})
        port().respond(reply);
    for (int request = 0; request < 2; ++request) {
        QByteArray answer;
        int length = 5;
        ASSERT_EQ(link().getDevData(63, answer, length), 0);
    }
    // The first four recorded deadlines are skipped. Of the two compared, the second has to be the
    // partial-frame wait itself, although the link already has an answered exchange to go by.
    EXPECT_EQ(port().deadlines().mid(4, 2), (QList<std::chrono::milliseconds>{
                                                1004ms, CLinkRecovery::PARTIAL_FRAME_WAIT}));
}

TEST_F(LinkFixture, RequestWithoutAnswerIsSentAgainAtOnceAfterSilence)
{
    port().respond({});
    port().respond(ACK);
    EXPECT_EQ(link().setDevData(1, QByteArray()), 0);
    const QByteArray request = NTelegram::build(1, 1, {});
    EXPECT_EQ(port().written(), QList<QByteArray>({request, request}));
}

// If the open left these bytes on the line, the NAK would pass for the reply to the first send and
// cause a second write. One write shows that they were dropped.
TEST_F(LinkFixture, BytesLeftOnTheLineBeforeTheOpenAreNoReply)
{
    port().arrive(NAK + PAUSED);
    ASSERT_EQ(link().openCOMPort("COM129"), 0);
    port().respond(ACK);
    EXPECT_EQ(link().setDevData(1, QByteArray()), 0);
    EXPECT_EQ(port().written().size(), 1);
}

TEST_F(LinkFixture, DeviceThatNeverStopsTalkingCannotHoldTheLink)
{
    port().chatter(true);
    EXPECT_EQ(link().setDevData(1, QByteArray()), 1);
    EXPECT_EQ(port().written().size(), CqvnBaseComm::MAXTRAIL);
    // The bound allows each send one read for the reply and SILENCE_READS for the wait until the
    // line is quiet. Without a limit on that wait, a port that always has bytes would keep the
    // call from returning.
    EXPECT_LE(port().reads(), CqvnBaseComm::MAXTRAIL * (1 + CqvnBaseComm::SILENCE_READS));
}

// Counter 9 does not match the request's 1. The first bad answer comes behind the ACK and three
// more follow the first three NAKs; the fourth NAK ends the attempt. The request is written only
// once.
TEST_F(LinkFixture, FourBadAnswersFailAndLeaveTheCallersBufferAlone)
{
    const QByteArray bad = answerTelegram(9, 63, QByteArray(5, '\x02'));
    port().respond(ACK + bad);
    for (int i = 0; i < 3; ++i)
        port().respond(bad);
    QByteArray answer = "untouched";
    int length = 5;
    EXPECT_EQ(link().getDevData(63, answer, length), 1);
    EXPECT_EQ(answer, "untouched");
    EXPECT_EQ(length, 5);
    EXPECT_FALSE(link().getOnlineState());
    const QList<QByteArray> written = port().written();
    ASSERT_EQ(written.size(), 5);                  // the request and four refusals
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(written[i], NAK);
}

TEST_F(LinkFixture, TooLongRequestIsRefusedWithoutSending)
{
    port().respond(ACK);
    // A successful exchange first, so that the link is online and the refusal below can be seen to
    // leave that state alone.
    ASSERT_EQ(link().setDevData(1, QByteArray()), 0);
    // The length byte is 6 plus the data bytes: 121 give 127 and are still accepted, 122 would
    // give 128 and are refused before anything is written.
    EXPECT_EQ(link().setDevData(78, QByteArray(122, 'a')), 1);
    EXPECT_EQ(port().written().size(), 1);
    EXPECT_TRUE(link().getOnlineState());          // nothing was exchanged
    port().respond(ACK);
    EXPECT_EQ(link().setDevData(78, QByteArray(121, 'a')), 0);
}

// Two reasons for a request not to go out: first the port fails the write, then the port is
// closed. Writes work again by the second call, so its failure comes from the close alone.
TEST_F(LinkFixture, UnsentRequestFailsAndIsNotOnline)
{
    port().failWrites(true);
    EXPECT_EQ(link().setDevData(1, QByteArray()), 1);
    EXPECT_FALSE(link().getOnlineState());
    EXPECT_EQ(link().closeCOMPort(), 0);
    port().failWrites(false);
    EXPECT_EQ(link().setDevData(1, QByteArray()), 1);   // the port is closed
    EXPECT_TRUE(port().written().isEmpty());
}

// The telegram a watching link sends after a failed request: the status command without data,
// under a counter of its own.
QByteArray statusProbe(quint8 counter)
{
    return NTelegram::build(counter, CMD_STATUS, {});
}

struct sLossWatchCase
{
    const char *name;
    bool watching;
    QList<QByteArray> replies;      ///< to the four sends of the request, then to the probe
    bool lost;
};

class LinkLossWatch : public LinkFixture, public testing::WithParamInterface<sLossWatchCase>
{
};

// Only a probe that meets silence makes the link lost. A NAK or a status answer proves that the
// device is there, so the request has failed but the link is kept. Without the watch no probe is
// sent and the link is not reported lost.
TEST_P(LinkLossWatch, FailedRequestIsFollowedByAProbeThatTellsALostLink)
{
    const sLossWatchCase &c = GetParam();
    for (const QByteArray &reply : c.replies)
        port().respond(reply);
    link().setLossWatch(c.watching);

    EXPECT_EQ(link().setDevData(1, QByteArray()), 1);

    const QList<QByteArray> written = port().written();
    const QByteArray request = NTelegram::build(1, 1, {});
    ASSERT_GE(written.size(), CqvnBaseComm::MAXTRAIL);
    EXPECT_EQ(written.mid(0, CqvnBaseComm::MAXTRAIL),
              QList<QByteArray>(CqvnBaseComm::MAXTRAIL, request));
    if (c.watching) {
        ASSERT_GT(written.size(), CqvnBaseComm::MAXTRAIL);
        // The four sends share counter 1, so the probe carries 2.
        EXPECT_EQ(written[CqvnBaseComm::MAXTRAIL], statusProbe(2));   // sent once
    } else {
        EXPECT_EQ(written.size(), CqvnBaseComm::MAXTRAIL);
    }
    EXPECT_EQ(link().isLost(), c.lost);
    EXPECT_FALSE(link().getOnlineState());

    // a lost link sends nothing more, until the watch ends; the ACK answers the first request
    // that goes out
    port().respond(ACK);
    const qsizetype before = port().written().size();
    EXPECT_EQ(link().setDevData(1, QByteArray()), c.lost ? 1 : 0);
    EXPECT_EQ(port().written().size(), before + (c.lost ? 0 : 1));
    link().setLossWatch(false);
    EXPECT_FALSE(link().isLost());
    // One ACK was queued for two requests. A lost link refused the first unsent, so the ACK is
    // still there and this one succeeds; otherwise the first used it up and this one meets silence
    // and fails.
    EXPECT_EQ(link().setDevData(1, QByteArray()), c.lost ? 0 : 1);
}

// Counter 2 matches the probe, which follows a request with counter 1.
const QByteArray STATUS_ANSWER = answerTelegram(2, CMD_STATUS, QByteArray(37, 's'));

INSTANTIATE_TEST_SUITE_P(Probes, LinkLossWatch, testing::Values(
    sLossWatchCase{.name = "silentDevice", .watching = true, .replies = {}, .lost = true},
    sLossWatchCase{.name = "silentDeviceUnwatched", .watching = false, .replies = {},
                   .lost = false},
    sLossWatchCase{.name = "requestRefusedStatusAnswered", .watching = true,
                   .replies = {NAK, NAK, NAK, NAK, ACK + STATUS_ANSWER}, .lost = false},
    sLossWatchCase{.name = "requestRefusedStatusRefused", .watching = true,
                   .replies = {NAK, NAK, NAK, NAK, NAK}, .lost = false},
    sLossWatchCase{.name = "requestUnansweredStatusAnswered", .watching = true,
                   .replies = {{}, {}, {}, {}, ACK + STATUS_ANSWER}, .lost = false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LinkFixture, ProbeAcknowledgesTheStatusAnswerWhateverItHolds)
{
    for (int send = 0; send < CqvnBaseComm::MAXTRAIL; ++send)
        port().respond(NAK);
    // Neither the counter 9 nor the five data bytes fit the probe. Any answer shows that the
    // device lives, and a NAK would only make it send again, so the program ends the exchange with
    // an ACK.
    port().respond(ACK + answerTelegram(9, CMD_STATUS, QByteArray(5, 'b')));   // not ours
    link().setLossWatch(true);
    EXPECT_EQ(link().setDevData(1, QByteArray()), 1);
    EXPECT_FALSE(link().isLost());
    EXPECT_EQ(port().written().last(), ACK);        // the device's exchange has ended
}

// After a failed write the link also tries the port's settings. If the port takes them, there is
// no box; if it refuses them, the box names the configuration failure. Request and setBoudRate()
// share the remembered cause, so the later failures with EIO stay silent.
TEST_F(LinkFixture, PortThatFailsAWriteIsToldAtOnceAndOnlyOnce)
{
    port().failWrites(true);
    EXPECT_EQ(link().setDevData(1, QByteArray()), 1);
    EXPECT_TRUE(m_boxes.texts().isEmpty()) << "the port still takes its settings";

    port().failBaudRate(EIO);
    EXPECT_EQ(link().setDevData(1, QByteArray()), 1);
    const QString text = QStringLiteral(
        "Unable to configure the serial port COM129 (/dev/pts/1).\nfake error");
    EXPECT_EQ(m_boxes.texts(), QStringList{text});
    EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
    EXPECT_EQ(link().setDevData(1, QByteArray()), 1);
    EXPECT_EQ(link().setBoudRate(19200), 1);            // the supervision falls back
    EXPECT_EQ(m_boxes.texts(), QStringList{text});      // the cause was told
}

class LinkLog : public LinkFixture
{
protected:
    // Opens the file anew on each call, so it sees only what the link has already flushed. A file
    // that cannot be opened gives an empty text.
    QString logText()
    {
        QFile file(m_logPath);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Has to stand before m_logPath, whose initializer uses it. The directory and the log in it
    // are removed with the fixture.
    QTemporaryDir m_dir;
    QString m_logPath = m_dir.filePath("RS232Log.log");
};

// Creating the file writes the start line but does not switch data logging on. The four NAKs make
// a complete failed request, of which no line may appear.
TEST_F(LinkLog, WritesNothingWhileDataLoggingIsOff)
{
    ASSERT_EQ(link().setDataLog(true), 1);          // no log file yet
    ASSERT_EQ(link().createLogFile(m_logPath, "wt"), 0);
    port().respond(NAK);
    port().respond(NAK);
    port().respond(NAK);
    port().respond(NAK);
    EXPECT_EQ(link().setDevData(1, QByteArray()), 1);
    const QStringList lines = logText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("Log Start: "));
}

TEST_F(LinkLog, LinesCarryTagsAndMillisecondsSinceTheLineBefore)
{
    CManualClock clock;
    ASSERT_EQ(link().createLogFile(m_logPath, "wt"), 0);
    ASSERT_EQ(link().setDataLog(true), 0);
    port().respond(ACK + answerTelegram(1, 55, QByteArray(2, '\x00')));
    QByteArray answer;
    int length = 2;
    ASSERT_EQ(link().getDevData(55, answer, length), 0);
    // The clock stands still otherwise, so the last line shows exactly 15 milliseconds.
    clock.advance(std::chrono::milliseconds(15));
    link().writeLogData("mark", CLogComm::E_LOG_MESSAGE);
    const QStringList lines = logText().split('\n');
    ASSERT_GE(lines.size(), 7);
    // mid(10) drops the ten-digit time. The spaces count in these comparisons: a telegram line
    // ends with one, the line of the single received ACK does not.
    EXPECT_EQ(lines[2].mid(10), " S  : 06 01 6B 01 66 37 F0 ");
    EXPECT_EQ(lines[3].mid(10), " R  : 06");
    EXPECT_EQ(lines[4].mid(10), " R  : 08 01 01 6B 66 37 00 00 EE ");
    EXPECT_EQ(lines[5].mid(10), " S  : 06 ");
    EXPECT_EQ(lines[6], "0000000015 M  : mark");
}

// Covers both directions: indexes 42 and 43 are written, 44 is read. The stars keep the number of
// bytes, so the length bytes still add up: 14 hexadecimal is 6 plus 14 data bytes, 0A is 6 plus 4,
// and 15 is 6 plus 15.
TEST_F(LinkLog, NeverWritesThePasswordOrTheUnlockCode)
{
    ASSERT_EQ(link().createLogFile(m_logPath, "wt"), 0);
    ASSERT_EQ(link().setDataLog(true), 0);
    QByteArray block = QByteArray::fromHex("0100") + "s3cr3t!!" + QByteArray::fromHex("20202020");
    port().respond(ACK);
    ASSERT_EQ(link().setDevData(42, block), 0);
    port().respond(ACK);
    ASSERT_EQ(link().setDevData(43, "4711"), 0);
    const QByteArray readBack = QByteArray::fromHex("0100") + "s3cr3t!!" + QByteArray(5, '\0');
    port().respond(ACK + answerTelegram(3, 44, readBack));
    QByteArray answer;
    int length = 15;
    ASSERT_EQ(link().getDevData(44, answer, length), 0);
    // Masking concerns the log only; the caller receives the real bytes.
    EXPECT_EQ(answer, readBack);

    const QString log = logText();
    EXPECT_FALSE(log.contains("73 33 63"));                  // "s3c" in hexadecimal
    EXPECT_FALSE(log.contains("34 37 31 31"));               // "4711"
    // nor the checksum, whose sum would narrow the secret down
    EXPECT_TRUE(log.contains(
        " S  : 14 01 6B 01 66 2A 01 00 ** ** ** ** ** ** ** ** 20 20 20 20 ** \n"));
    EXPECT_TRUE(log.contains(" S  : 0A 02 6B 01 66 2B ** ** ** ** ** \n"));
    EXPECT_TRUE(log.contains(
        " R  : 15 03 01 6B 66 2C 01 00 ** ** ** ** ** ** ** ** 00 00 00 00 00 ** \n"));
}

TEST_F(LinkFixture, SlowRequestWaitsTenSecondsForTheLinkThenFailsUnsent)
{
    // The first request stays inside its read and so keeps the link, which the second request then
    // has to wait for.
    port().holdReads();
    std::thread first([this]() {
        QByteArray answer;
        int length = 5;
        EXPECT_EQ(link().getDevData(63, answer, length), 1);
    });
    // Without this wait the second request could reach the link first, and the test would measure
    // nothing.
    port().waitForHeldRead();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link().setDevData(1, QByteArray()), 1);
    const auto waited = std::chrono::steady_clock::now() - start;
    // Slightly less than ten seconds, to allow for timer differences. This is real time, so the
    // test takes as long.
    EXPECT_GE(waited, std::chrono::milliseconds(9900));
    // Has to come before the reads are released: the first request then goes on without a reply
    // and sends again.
    EXPECT_EQ(port().written().size(), 1);                   // only the first request went out
    port().releaseReads();
    // The thread uses the fixture, so it has to end before the test does; destroying a thread that
    // was not joined would terminate the program.
    first.join();
}
} // namespace
