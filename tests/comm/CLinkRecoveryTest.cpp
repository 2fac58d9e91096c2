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
// 1950 ms after it, less the next one's wire time (1 ms).
INSTANTIATE_TEST_SUITE_P(Cases, CLinkRecoveryReplyWait, testing::Values(
    sWaitCase{"firstSend", 19200, true, false, 0ms, std::nullopt, 4ms, 1004ms},
    sWaitCase{"resendAfterANak", 115200, true, false, 1001ms, 0ms, 1ms, 1001ms},
    sWaitCase{"silenceWithoutAnswer", 19200, false, true, 1004ms, 0ms, 4ms, 1004ms},
    sWaitCase{"silenceNoDelaySeen", 19200, true, true, 1004ms, std::nullopt, 4ms, 650ms},
    sWaitCase{"silenceQuickDrive", 19200, true, true, 1004ms, 0ms, 4ms, 650ms},
    sWaitCase{"silenceDrive50", 19200, true, true, 1004ms, 50ms, 4ms, 850ms},
    sWaitCase{"silenceSlowDriveInTheWindow", 19200, true, true, 1004ms, 300ms, 4ms, 1004ms},
    sWaitCase{"silenceQuickDriveFast", 115200, true, true, 1001ms, 0ms, 1ms, 650ms},
    sWaitCase{"silenceSlowDriveFastBeforeFallBack", 115200, true, true, 1001ms, 300ms, 1ms,
              948ms},
    sWaitCase{"silenceFallBackNear", 57600, true, true, 1900ms, 0ms, 1ms, 70ms}),
    [](const auto &info) { return std::string(info.param.name); });

// The waits of the four sends of a request met by silence each time, at 115200 Bd on a quick
// drive, one second apart: the second waits out the partial frame; after the third met
// silence too, the drive is taken to keep partial frames longer.
std::vector<std::chrono::milliseconds> silentRequest(CLinkRecovery &recovery)
{
    CLinkRecovery::sSend send;
    send.requestSentAt = T0;
    send.wire = 1ms;
    send.baud = 115200;
    send.awaitsAnswer = true;
    std::vector<std::chrono::milliseconds> waits;
    for (int attempt = 0; attempt < 4; ++attempt) {
        send.sentAt = T0 + attempt * 1001ms;
        waits.push_back(recovery.replyWait(send));
        recovery.noteReply(send, false);
    }
    return waits;
}

TEST(CLinkRecovery, OnlyASendAfterThePartialFrameWaitMetBySilenceLengthensThatWait)
{
    CLinkRecovery recovery;
    recovery.noteAnswerDelay(0ms);
    CLinkRecovery::sSend reSent;
    reSent.requestSentAt = T0;
    reSent.sentAt = T0 + 1001ms;
    reSent.wire = 1ms;
    reSent.baud = 115200;
    reSent.awaitsAnswer = true;
    reSent.followsSilence = true;

    CLinkRecovery::sSend answered = reSent;         // the trap: the send after the wait answered
    recovery.noteReply(answered, false);
    recovery.noteReply(answered, true);
    EXPECT_EQ(recovery.replyWait(reSent), CLinkRecovery::PARTIAL_FRAME_WAIT);

    EXPECT_EQ(silentRequest(recovery),
              (std::vector<std::chrono::milliseconds>{1001ms, CLinkRecovery::PARTIAL_FRAME_WAIT,
                                                      1001ms, 1001ms}));
    EXPECT_EQ(recovery.replyWait(reSent), 948ms) << "as long as the fall-back allows";
    reSent.baud = 19200;
    reSent.wire = 4ms;
    EXPECT_EQ(recovery.replyWait(reSent), 1004ms) << "no fall-back at 19200 Bd";
    recovery.reset();
    EXPECT_EQ(recovery.replyWait(reSent), CLinkRecovery::PARTIAL_FRAME_WAIT);
}

TEST(CLinkRecovery, AnswerDelayIsASlowlyForgettingMaximum)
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
    recovery.reset();
    EXPECT_FALSE(recovery.answerDelay());
}

TEST(CLinkRecovery, AnswerAfterADamagedReplyIsAwaitedTwiceTheDelaySeenWithinTheWindow)
{
    CLinkRecovery recovery;
    EXPECT_EQ(recovery.answerWait(), 950ms) << "the rest of the window while none was seen";
    recovery.noteAnswerDelay(0ms);
    EXPECT_EQ(recovery.answerWait(), 20ms) << "beside the byte gap already waited";
    recovery.noteAnswerDelay(400ms);
    EXPECT_EQ(recovery.answerWait(), 820ms);
    recovery.noteAnswerDelay(600ms);
    EXPECT_EQ(recovery.answerWait(), 950ms);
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
    recovery.reset();
    EXPECT_FALSE(recovery.rateFellBack(115200, T0 + 1h));
}
} // namespace
