#include "CLinkRecovery.h"

#include "NClock.h"

#include <algorithm>

namespace
{
// A later delay counts in full, an earlier one halves the distance.
void noteSlowlyForgotten(std::optional<CLinkRecovery::milliseconds> &seen,
                         CLinkRecovery::milliseconds delay)
{
    delay = std::clamp(delay, CLinkRecovery::milliseconds(0), CLinkRecovery::ANSWER_TIMEOUT);
    seen = seen ? std::max(delay, (*seen + delay) / 2) : delay;
}
} // namespace

CLinkRecovery::Clock::time_point CLinkRecovery::Clock::now()
{
    return time_point(NClock::tickCount());
}

void CLinkRecovery::reset()
{
    m_answerDelay.reset();
    m_replyDelay.reset();
    m_lastTakenAt.reset();
    m_partialFramesKept = false;
}

void CLinkRecovery::noteTaken(Clock::time_point at)
{
    if (!m_lastTakenAt || at > *m_lastTakenAt)
        m_lastTakenAt = at;
}

void CLinkRecovery::noteRateSet(Clock::time_point at)
{
    m_lastTakenAt = at;
}

void CLinkRecovery::noteAnswerDelay(milliseconds delay)
{
    noteSlowlyForgotten(m_answerDelay, delay);
}

void CLinkRecovery::noteReplyDelay(milliseconds delay)
{
    noteSlowlyForgotten(m_replyDelay, delay);
}

CLinkRecovery::milliseconds CLinkRecovery::replyWait(const sSend &send) const
{
    const milliseconds limit = std::chrono::floor<milliseconds>(
        send.requestSentAt + send.limit - send.sentAt);
    return std::max(std::min(_replyWaitInTheWindow(send), limit), milliseconds(0));
}

bool CLinkRecovery::timeLeft(const sSend &send, Clock::time_point now) const
{
    return now + send.wire + BYTE_GAP + MARGIN <= send.requestSentAt + send.limit;
}

bool CLinkRecovery::answerTimeLeft(Clock::time_point requestSentAt, Clock::time_point now,
                                   milliseconds limit)
{
    return now + ANSWER_TIMEOUT <= requestSentAt + limit;
}

CLinkRecovery::milliseconds CLinkRecovery::_replyWaitInTheWindow(const sSend &send) const
{
    const milliseconds window = ANSWER_TIMEOUT + send.wire;
    if (!send.followsSilence || !send.awaitsAnswer)
        return window;
    milliseconds wait = window;
    if (!m_partialFramesKept) {
        wait = PARTIAL_FRAME_WAIT
               + PARTIAL_FRAME_DELAYS * m_answerDelay.value_or(milliseconds(0));
        // a drive that lost the first send and replies late must not get the next one while
        // its reply is on the line
        if (m_replyDelay)
            wait = std::max(wait, *m_replyDelay + send.wire + BYTE_GAP + MARGIN);
    }
    if (send.baud != FALLBACK_BAUD) {
        // a drive whose reply was lost took the first send: the next one must reach it
        // before its rate falls back; one that keeps partial frames that long can only be
        // served if it falls back late
        const milliseconds fallBack = m_partialFramesKept ? RATE_FALLBACK : RATE_FALLBACK_EARLIEST;
        const auto lastChance = send.requestSentAt + fallBack - FALLBACK_MARGIN - send.wire;
        const auto left = std::chrono::floor<milliseconds>(lastChance - send.sentAt);
        wait = std::min(wait, std::max(left, BYTE_GAP + MARGIN));
    }
    return std::min(wait, window);
}

void CLinkRecovery::noteReply(sSend &send, bool replied)
{
    // it was there, and took the next send, at a rate whose fall-back the waits must beat
    if (replied && send.partialFrameSuspected && send.baud != FALLBACK_BAUD)
        m_partialFramesKept = true;
    send.partialFrameSuspected = !replied && send.afterPartialFrameWait;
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
    const milliseconds seen = *m_answerDelay;
    return std::min(rest, std::max(2 * seen, seen + ANSWER_SPREAD) + MARGIN);
}

bool CLinkRecovery::rateFellBack(int baud, Clock::time_point now) const
{
    return baud != FALLBACK_BAUD && m_lastTakenAt
           && now - *m_lastTakenAt >= RATE_FALLBACK + FALLBACK_MARGIN;
}

bool CLinkRecovery::rateMayHaveFallenBack(int baud, Clock::time_point now) const
{
    return baud != FALLBACK_BAUD && m_lastTakenAt
           && now - *m_lastTakenAt >= RATE_FALLBACK_EARLIEST;
}

bool CLinkRecovery::rateFellBack(const sSend &send, Clock::time_point now) const
{
    const Clock::time_point firstTaken = send.requestSentAt + send.wire;
    return send.baud != FALLBACK_BAUD
           && now - std::max(m_lastTakenAt.value_or(firstTaken), firstTaken)
                  >= RATE_FALLBACK + FALLBACK_MARGIN;
}
