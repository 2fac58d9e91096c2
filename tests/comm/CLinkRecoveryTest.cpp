#include "CLinkRecovery.h"

#include <gtest/gtest.h>

#include <optional>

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

TEST(CLinkRecovery, ADriveSeenToKeepAPartialFrameLongerIsWaitedForAsLongAsTheFallBackAllows)
{
    CLinkRecovery recovery;
    recovery.noteAnswerDelay(0ms);
    CLinkRecovery::sSend send;
    send.requestSentAt = T0;
    send.sentAt = T0 + 1001ms;
    send.wire = 1ms;
    send.baud = 115200;
    send.awaitsAnswer = true;
    send.followsSilence = true;
    EXPECT_EQ(recovery.replyWait(send), CLinkRecovery::PARTIAL_FRAME_WAIT);
    recovery.notePartialFrameKept();
    EXPECT_EQ(recovery.replyWait(send), 948ms);
    send.baud = 19200;
    send.wire = 4ms;
    EXPECT_EQ(recovery.replyWait(send), 1004ms) << "no fall-back at 19200 Bd";
    recovery.reset();
    EXPECT_EQ(recovery.replyWait(send), CLinkRecovery::PARTIAL_FRAME_WAIT);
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
