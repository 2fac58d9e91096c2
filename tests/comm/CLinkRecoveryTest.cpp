#include "CLinkRecovery.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace std::chrono_literals;
using Clock = CLinkRecovery::Clock;

namespace
{
const Clock::time_point T0 = Clock::time_point() + 1h;   // the request's first send

struct sWaitCase
{
    const char *name;
    int baud;
    bool awaitsAnswer;
    bool followsSilence;
    std::chrono::milliseconds sentAfterRequest;     ///< this send, after the first
    std::optional<std::chrono::milliseconds> answerDelay;
    std::chrono::milliseconds wire;
    std::chrono::milliseconds expected;
    std::optional<std::chrono::milliseconds> replyDelay = std::nullopt;
};

class CLinkRecoveryReplyWait : public testing::TestWithParam<sWaitCase>
{
};

TEST_P(CLinkRecoveryReplyWait, IsTheWindowOrThePartialFrameWaitBeforeTheFallBack)
{
    const sWaitCase &c = GetParam();
    CLinkRecovery recovery;
    if (c.answerDelay)
        recovery.noteAnswerDelay(*c.answerDelay);
    if (c.replyDelay)
        recovery.noteReplyDelay(*c.replyDelay);
    CLinkRecovery::sSend send;
    send.requestSentAt = T0;
    send.sentAt = T0 + c.sentAfterRequest;
    send.wire = c.wire;
    send.baud = c.baud;
    send.awaitsAnswer = c.awaitsAnswer;
    send.followsSilence = c.followsSilence;
    EXPECT_EQ(recovery.replyWait(send), c.expected);
}

// At 115200 Bd a re-send 1001 ms after the first send must be followed by the next one by
// 1750 ms after it (50 ms before the earliest fall-back, 1.8 s), less the next one's wire
// time (1 ms).
INSTANTIATE_TEST_SUITE_P(Cases, CLinkRecoveryReplyWait, testing::Values(
    sWaitCase{"firstSend", 19200, true, false, 0ms, std::nullopt, 4ms, 1004ms},
    sWaitCase{"resendAfterANak", 115200, true, false, 1001ms, 0ms, 1ms, 1001ms},
    sWaitCase{"silenceWithoutAnswer", 19200, false, true, 1004ms, 0ms, 4ms, 1004ms},
    sWaitCase{"silenceNoDelaySeen", 19200, true, true, 1004ms, std::nullopt, 4ms, 650ms},
    sWaitCase{"silenceQuickDrive", 19200, true, true, 1004ms, 0ms, 4ms, 650ms},
    sWaitCase{"silenceDrive50", 19200, true, true, 1004ms, 50ms, 4ms, 850ms},
    sWaitCase{"silenceLateAnswerInTheWindow", 19200, true, true, 1004ms, 300ms, 4ms, 1004ms},
    sWaitCase{"silenceQuickDriveFast", 115200, true, true, 1001ms, 0ms, 1ms, 650ms},
    sWaitCase{"silenceLateAnswerFastBeforeFallBack", 115200, true, true, 1001ms, 300ms, 1ms,
              748ms},
    sWaitCase{"silenceFallBackNear", 57600, true, true, 1900ms, 0ms, 1ms, 70ms},
    // a drive seen to reply 700 ms after a request gets its reply awaited, beside the gap
    sWaitCase{"silenceLateReply", 19200, true, true, 1004ms, 0ms, 4ms, 774ms, 700ms},
    sWaitCase{"silenceQuickReply", 19200, true, true, 1004ms, 0ms, 4ms, 650ms, 5ms},
    sWaitCase{"silenceLateReplyFast", 115200, true, true, 1001ms, 0ms, 1ms, 748ms, 900ms},
    // four sends of a silent request at 19200 Bd end by the request's limit, 3.4 s
    sWaitCase{"fourthSendUntilTheLimit", 19200, true, false, 2662ms, 0ms, 4ms, 738ms},
    sWaitCase{"sendAtTheLimit", 19200, false, false, 3400ms, 0ms, 4ms, 0ms}),
    [](const auto &info) { return std::string(info.param.name); });

// The waits of the four sends of a request met by silence each time, at 115200 Bd (or the
// rate) on a quick drive, one second apart: the second waits out the partial frame.
std::vector<std::chrono::milliseconds> silentRequest(CLinkRecovery &recovery,
                                                     int answeredSend = 0, int sends = 4,
                                                     int baud = 115200)
{
    CLinkRecovery::sSend send;
    send.requestSentAt = T0;
    send.wire = baud == 19200 ? 4ms : 1ms;
    send.baud = baud;
    send.awaitsAnswer = true;
    std::vector<std::chrono::milliseconds> waits;
    for (int attempt = 1; attempt <= sends; ++attempt) {
        send.sentAt = T0 + (attempt - 1) * 1001ms;
        waits.push_back(recovery.replyWait(send));
        recovery.noteReply(send, attempt == answeredSend);
        if (attempt == answeredSend)
            break;
    }
    return waits;
}

CLinkRecovery::sSend reSentAfterSilence(int baud)
{
    CLinkRecovery::sSend reSent;
    reSent.requestSentAt = T0;
    reSent.sentAt = T0 + 1001ms;
    reSent.wire = baud == 19200 ? 4ms : 1ms;
    reSent.baud = baud;
    reSent.awaitsAnswer = true;
    reSent.followsSilence = true;
    return reSent;
}

// A drive keeps a partial frame longer than the partial-frame wait when the send after that
// wait met silence and it replied to the next send; silence that goes on (a cut line, a drive
// switched off) tells nothing, and the next request waits as before.
TEST(CLinkRecovery, APartialFrameKeptLongIsLearnedOnlyFromADriveThatRepliedInTheEnd)
{
    CLinkRecovery recovery;
    recovery.noteAnswerDelay(0ms);
    const CLinkRecovery::sSend reSent = reSentAfterSilence(115200);

    CLinkRecovery::sSend answered = reSent;         // the send after the wait replied to
    recovery.noteReply(answered, false);
    recovery.noteReply(answered, true);
    EXPECT_EQ(recovery.replyWait(reSent), CLinkRecovery::PARTIAL_FRAME_WAIT);

    // the fourth send, 3003 ms after the first, waits until the request's limit
    EXPECT_EQ(silentRequest(recovery),
              (std::vector<std::chrono::milliseconds>{1001ms, CLinkRecovery::PARTIAL_FRAME_WAIT,
                                                      1001ms,
                                                      CLinkRecovery::REQUEST_LIMIT - 3003ms}));
    EXPECT_EQ(silentRequest(recovery), silentRequest(recovery)) << "a silent line teaches nothing";
    EXPECT_EQ(recovery.replyWait(reSent), CLinkRecovery::PARTIAL_FRAME_WAIT);

    // the third send, after the wait, met silence; the fourth was replied to
    EXPECT_EQ(silentRequest(recovery, 4).size(), 4U);
    EXPECT_EQ(recovery.replyWait(reSent), 948ms) << "as long as a fall-back after 2 s allows";
    EXPECT_EQ(recovery.replyWait(reSentAfterSilence(19200)), 1004ms) << "no fall-back at 19200";
    recovery.reset();
    EXPECT_EQ(recovery.replyWait(reSent), CLinkRecovery::PARTIAL_FRAME_WAIT);
}

// At 19200 Bd a reply to the fourth send after three silent ones (a drive restarting into its
// boot loader or new firmware, a short cut) teaches nothing: the partial-frame wait has no
// fall-back to beat there, and the next lost reply waits it out as before, at either rate.
TEST(CLinkRecovery, SilenceAt19200TeachesNothingOfPartialFrames)
{
    CLinkRecovery recovery;
    recovery.noteAnswerDelay(0ms);
    EXPECT_EQ(silentRequest(recovery, 4, 4, 19200).size(), 4U);
    EXPECT_EQ(recovery.replyWait(reSentAfterSilence(19200)), CLinkRecovery::PARTIAL_FRAME_WAIT);
    EXPECT_EQ(recovery.replyWait(reSentAfterSilence(115200)), CLinkRecovery::PARTIAL_FRAME_WAIT);
}

// At a higher rate the send after the partial-frame wait may be the last before the
// fall-back: a request that failed so (a clean failure, a cut of about 2 s) teaches nothing,
// whatever the next request's reply, at the same rate or at 19200 Bd after the fall-back.
TEST(CLinkRecovery, AFailedRequestTeachesNothingOfPartialFrames)
{
    for (const int nextBaud : {115200, 19200}) {
        SCOPED_TRACE(nextBaud);
        CLinkRecovery recovery;
        recovery.noteAnswerDelay(0ms);
        EXPECT_EQ(silentRequest(recovery, 0, 3).size(), 3U);
        CLinkRecovery::sSend next = reSentAfterSilence(nextBaud);
        next.followsSilence = false;
        recovery.noteReply(next, true);
        // the next lost reply waits out the partial frame as before the failure
        EXPECT_EQ(recovery.replyWait(reSentAfterSilence(115200)),
                  CLinkRecovery::PARTIAL_FRAME_WAIT);
        EXPECT_EQ(recovery.replyWait(reSentAfterSilence(19200)),
                  CLinkRecovery::PARTIAL_FRAME_WAIT);
    }
}

TEST(CLinkRecovery, AnswerAndReplyDelaysAreMaximaThatFadeOut)
{
    CLinkRecovery recovery;
    EXPECT_FALSE(recovery.answerDelay());
    recovery.noteAnswerDelay(300ms);
    recovery.noteAnswerDelay(100ms);
    EXPECT_EQ(recovery.answerDelay(), 200ms) << "a quicker one halves the distance";
    recovery.noteAnswerDelay(500ms);
    EXPECT_EQ(recovery.answerDelay(), 500ms) << "a slower one counts in full";
    recovery.noteAnswerDelay(-20ms);
    EXPECT_EQ(recovery.answerDelay(), 250ms) << "a negative delay counts as none";
    recovery.noteAnswerDelay(5s);
    EXPECT_EQ(recovery.answerDelay(), CLinkRecovery::ANSWER_TIMEOUT);
    EXPECT_FALSE(recovery.replyDelay()) << "kept apart";
    recovery.noteReplyDelay(600ms);
    recovery.noteReplyDelay(0ms);
    EXPECT_EQ(recovery.replyDelay(), 300ms);
    recovery.reset();
    EXPECT_FALSE(recovery.answerDelay());
    EXPECT_FALSE(recovery.replyDelay());
}

TEST(CLinkRecovery, RateFallsBackAfterTwoSecondsAndAMarginWithoutATelegramTaken)
{
    CLinkRecovery recovery;
    EXPECT_FALSE(recovery.rateFellBack(115200, T0 + 1h)) << "nothing taken since the port opened";
    recovery.noteTaken(T0);
    recovery.noteTaken(T0 - 1s);                // an earlier one does not move it back
    EXPECT_FALSE(recovery.rateFellBack(115200, T0 + 2049ms));
    EXPECT_TRUE(recovery.rateFellBack(115200, T0 + 2050ms));
    EXPECT_TRUE(recovery.rateFellBack(38400, T0 + 2050ms));
    EXPECT_FALSE(recovery.rateFellBack(19200, T0 + 1h)) << "19200 is where it falls back to";
    recovery.noteRateSet(T0 + 1h);              // the port was set to the rate again
    EXPECT_FALSE(recovery.rateFellBack(115200, T0 + 1h + 2049ms));
    EXPECT_TRUE(recovery.rateFellBack(115200, T0 + 1h + 2050ms));
    recovery.reset();
    EXPECT_FALSE(recovery.rateFellBack(115200, T0 + 1h));
}
} // namespace
