#pragma once

#include "qvncomm_export.h"

#include <chrono>
#include <optional>

// What the link does when a reply goes wrong, and how long it waits, kept apart from the port:
// it holds what was seen of the drive on this line (how late it answers, when it last took a
// telegram) and decides from that and the times it is given, so every case can be played
// exactly on a clock of the caller's own.
//
// A silent reply to a request is answered by sending the request again at once. A drive that
// lost the request takes it; one whose whole reply was lost waits for the reply to its answer,
// takes the first byte of the re-sent request for it (the length byte of a request without
// data is the ACK's value) and keeps the rest as a partial frame. So a re-send met by silence
// again is followed, after the partial-frame wait, by the next send. At a higher rate than
// 19200 Bd the drive goes back to 19200 about 2 s after the last telegram it took: the wait is
// cut so the next send reaches the drive before the earliest such fall-back, and once the
// latest has passed, nothing more is sent at that rate.
class QVNCOMM_EXPORT CLinkRecovery
{
public:
    /// The program's clock (NClock), so a test's clock plays every wait of the link.
    struct Clock
    {
        using duration = std::chrono::milliseconds;
        using rep = duration::rep;
        using period = duration::period;
        using time_point = std::chrono::time_point<Clock>;
        static constexpr bool is_steady = true;
        static time_point now();
    };
    using milliseconds = std::chrono::milliseconds;

    static constexpr int FALLBACK_BAUD = 19200;
    /// The drive's ACK, and its answer after its ACK or a NAK, come within this.
    static constexpr milliseconds ANSWER_TIMEOUT{1000};
    /// Silence between two bytes of one telegram that ends it.
    static constexpr milliseconds BYTE_GAP{50};
    /// Beside BYTE_GAP: the drive's timer and both sides' scheduling.
    static constexpr milliseconds MARGIN{20};
    /// The wait before the next send after a re-sent request met silence: drives drop a
    /// partial frame after 50 to a few hundred ms.
    static constexpr milliseconds PARTIAL_FRAME_WAIT{650};
    /// The partial-frame wait grows by this many answer delays of the drive: a drive that
    /// answers late costs as much on every exchange, and may keep a partial frame longer.
    static constexpr int PARTIAL_FRAME_DELAYS = 4;
    /// Without a telegram it took for this long, a drive at a higher rate is back at 19200 Bd.
    static constexpr milliseconds RATE_FALLBACK{2000};
    /// "About 2 s": the earliest fall-back a send meant for the drive's rate has to beat.
    static constexpr milliseconds RATE_FALLBACK_EARLIEST{1800};
    /// A request's reply waits end within this of its first send, so a silent drive blocks
    /// the caller of one request no longer than this (and a few ms of writing).
    static constexpr milliseconds REQUEST_LIMIT{3400};
    /// The limit of a request to a drive that restarts (into its boot loader, or into new
    /// firmware), which may take about 4.5 s after its ACK to answer: sent after a pause of
    /// 500 ms, the request waits until then.
    static constexpr milliseconds RESTART_LIMIT{4000};
    /// How much later than its usual delay a drive may put one answer on the line: an
    /// answer behind a damaged ACK is awaited that long at least.
    static constexpr milliseconds ANSWER_SPREAD{300};
    /// Beside each fall-back time, for the drive's clock and ours.
    static constexpr milliseconds FALLBACK_MARGIN{50};

    /// One send of a request.
    struct sSend
    {
        Clock::time_point sentAt;       ///< its last byte left the program
        milliseconds wire{0};           ///< its bytes' time on the line
        int baud = FALLBACK_BAUD;
        bool awaitsAnswer = false;
        milliseconds limit = REQUEST_LIMIT;     ///< of the request's waits, from its first send
        /// It is a re-send after a reply that was silent, and the first of them.
        bool followsSilence = false;
        /// The first send of the request left the program.
        Clock::time_point requestSentAt;
        bool silenceSeen = false;           ///< a send of this request met silence
        bool afterPartialFrameWait = false; ///< the send before this one waited that out
        /// The send after the partial-frame wait met silence: a reply to the next send of
        /// this request tells of a drive that keeps partial frames longer.
        bool partialFrameSuspected = false;
    };

    /// Another port or another drive: nothing seen.
    void reset();
    /// The drive took a telegram whose last byte reached it at `at`, or refused it: it was
    /// at the link's rate then.
    void noteTaken(Clock::time_point at);
    /// The drive's answer came `delay` after its ACK or the link's NAK. A later one counts in
    /// full, an earlier one halves the distance.
    void noteAnswerDelay(milliseconds delay);
    /// The answer delay seen; none before the first answer.
    std::optional<milliseconds> answerDelay() const { return m_answerDelay; }
    /// The drive's reply byte came `delay` after the request reached it; kept as the answer
    /// delay is.
    void noteReplyDelay(milliseconds delay);
    /// The reply delay seen; none before the first reply.
    std::optional<milliseconds> replyDelay() const { return m_replyDelay; }
    /// The port was set to another rate: a drive at that rate takes it from now on, so its
    /// fall-back counts from here.
    void noteRateSet(Clock::time_point at);

    /// How long after a send to wait for its reply byte: the answer window after the send has
    /// reached the drive; after a re-send that follows a silent reply to a request awaiting an
    /// answer, the partial-frame wait instead, or the drive's reply delay seen when that is
    /// longer (the window once the drive was seen to keep a partial frame longer), at most
    /// until the next send would come too late for the earliest fall-back (for a drive seen
    /// to keep partial frames longer, the usual one); never past the request's limit.
    milliseconds replyWait(const sSend &send) const;
    /// Whether another send of the request, made now, still has a reply wait worth its name
    /// before the request's limit.
    bool timeLeft(const sSend &send, Clock::time_point now) const;
    /// Whether the answer, asked for again now after a silent answer window, can still be
    /// awaited its whole window before the limit of the request first sent at `requestSentAt`.
    static bool answerTimeLeft(Clock::time_point requestSentAt, Clock::time_point now,
                               milliseconds limit = REQUEST_LIMIT);
    /// Whether the send got a reply byte: prepares the request's next send. Above 19200 Bd, a
    /// send after the partial-frame wait met by silence, whose next send of the same request
    /// the drive replies to, tells of a drive that keeps a partial frame longer; silence after
    /// it, or a reply to another request, tells of nothing (a cut line, a drive switched off, a
    /// drive that fell back to 19200 Bd meanwhile). At 19200 Bd silence tells of nothing: there
    /// the drive may be restarting (into its boot loader, or into new firmware), or a short
    /// cut, and the partial-frame wait needs no fall-back to beat.
    void noteReply(sSend &send, bool replied);
    /// After a reply byte that is neither ACK nor NAK with nothing within BYTE_GAP behind it:
    /// how much longer an answer may still come (a damaged ACK), before the byte counts as a
    /// damaged refusal. Twice the answer delay seen, or that delay and ANSWER_SPREAD when
    /// longer, within the window; the whole window while none was seen.
    milliseconds answerWait() const;
    /// At a higher rate, no telegram taken for longer than the drive keeps that rate: it is
    /// back at 19200 Bd if it goes back at all.
    bool rateFellBack(int baud, Clock::time_point now) const;
    /// At a higher rate, no telegram taken for the earliest fall-back: the drive may be back
    /// at 19200 Bd.
    bool rateMayHaveFallenBack(int baud, Clock::time_point now) const;
    /// The same before another send of a request: the drive may have taken its first send
    /// and lost the reply.
    bool rateFellBack(const sSend &send, Clock::time_point now) const;

private:
    milliseconds _replyWaitInTheWindow(const sSend &send) const;

    std::optional<milliseconds> m_answerDelay;
    std::optional<milliseconds> m_replyDelay;
    std::optional<Clock::time_point> m_lastTakenAt;
    bool m_partialFramesKept = false;
};
