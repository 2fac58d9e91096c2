#include "CLinkRecovery.h"

#include <algorithm>

void CLinkRecovery::reset()
{
    m_answerDelay.reset();
    m_lastTakenAt.reset();
    m_partialFramesKept = false;
}

void CLinkRecovery::noteTaken(Clock::time_point at)
{
    if (!m_lastTakenAt || at > *m_lastTakenAt)
        m_lastTakenAt = at;
}

void CLinkRecovery::noteAnswerDelay(milliseconds delay)
{
    delay = std::clamp(delay, milliseconds(0), ANSWER_TIMEOUT);
    m_answerDelay = m_answerDelay ? std::max(delay, (*m_answerDelay + delay) / 2) : delay;
}

CLinkRecovery::milliseconds CLinkRecovery::replyWait(const sSend &send) const
{
    const milliseconds window = ANSWER_TIMEOUT + send.wire;
    if (!send.followsSilence || !send.awaitsAnswer)
        return window;
    milliseconds wait = m_partialFramesKept
                            ? window
                            : PARTIAL_FRAME_WAIT
                                  + PARTIAL_FRAME_DELAYS
                                        * m_answerDelay.value_or(milliseconds(0));
    if (send.baud != FALLBACK_BAUD) {
        // a drive whose reply was lost took the first send: the next one must reach it
        // before its rate falls back
        const auto lastChance = send.requestSentAt + RATE_FALLBACK - FALLBACK_MARGIN
                                - send.wire;
        const auto left = std::chrono::floor<milliseconds>(lastChance - send.sentAt);
        wait = std::min(wait, std::max(left, BYTE_GAP + MARGIN));
    }
    return std::min(wait, window);
}

void CLinkRecovery::noteReply(sSend &send, bool replied)
{
    if (!replied && send.afterPartialFrameWait)
        m_partialFramesKept = true;         // or the drive is gone: a longer wait is all
    send.afterPartialFrameWait = !replied && send.followsSilence && send.awaitsAnswer;
    send.followsSilence = !replied && !send.silenceSeen;
    send.silenceSeen = send.silenceSeen || !replied;
}

CLinkRecovery::milliseconds CLinkRecovery::answerWait() const
{
    // BYTE_GAP of it went on seeing that nothing came right behind the byte
    const milliseconds rest = ANSWER_TIMEOUT - BYTE_GAP;
    if (!m_answerDelay)
        return rest;
    return std::min(rest, 2 * *m_answerDelay + MARGIN);
}

bool CLinkRecovery::rateFellBack(int baud, Clock::time_point now) const
{
    return baud != FALLBACK_BAUD && m_lastTakenAt
           && now - *m_lastTakenAt >= RATE_FALLBACK + FALLBACK_MARGIN;
}
