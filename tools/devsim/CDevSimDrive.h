#pragma once

#include "CDevSimDevice.h"
#include "EDevSimFault.h"
#include "sDevSimConfig.h"
#include "sDevSimCounters.h"
#include "sDevSimFault.h"
#include "sDevSimRequest.h"
#include "sDevSimState.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <vector>

// The drive at its end of the line: frames, checks and answers the program's bytes at the
// device's own rate and plays its timers and faults. It reads no clock: every call says when
// it happens, and what the drive sends comes as bursts with the times they start on the line.
// A driver (the pseudo-terminal, or a test's simulated wire) moves the bytes. Not thread-safe.
class CDevSimDrive
{
public:
    /// The line's time: a count from any start the driver chooses.
    struct Clock
    {
        using duration = std::chrono::nanoseconds;
        using rep = duration::rep;
        using period = duration::period;
        using time_point = std::chrono::time_point<Clock>;
        static constexpr bool is_steady = true;
    };
    using Time = Clock::time_point;

    static constexpr int MAX_ANSWER_SENDS = 4;
    /// How long a sent answer waits for the program's ACK or NAK.
    static constexpr std::chrono::milliseconds ANSWER_REPLY_TIMEOUT{2500};
    static constexpr int BITS_PER_BYTE = 10;        ///< start bit, 8 data bits, stop bit
    /// receive(): bytes sent with line settings the device cannot read, whatever the rate.
    static constexpr int UNREADABLE = 0;

    /// The time the bytes take on a wire at the rate; none at no rate.
    static std::chrono::nanoseconds wireTime(int bytes, int baud);

    /// Bytes the drive puts on the line in one go: paced, byte k has left it at start plus
    /// k + 1 byte times of the rate; unpaced, all at start.
    struct sBurst
    {
        Time start;
        int baud = 0;
        QByteArray bytes;

        Time end(bool paced) const;
    };

    CDevSimDrive(const sDevSimConfig &config, const sDevSimState &state, Time now);

    const sDevSimConfig &config() const { return m_config; }
    /// The line comes alive: the fall-back counts from here, and nothing was sent before.
    void start(Time now);

    void injectFault(EDevSimFault fault, const sDevSimFault &setting = {});
    void clearFault(EDevSimFault fault);
    void clearFaults();
    /// What is left of an injected fault; nothing when it is not active.
    std::optional<sDevSimFault> fault(EDevSimFault fault) const;
    /// Switched off: no byte arrives and none leaves, as on a cut line, until powerOn().
    void powerOff();
    /// Switched on again: the drive starts as after power-on (CDevSimDevice::powerOn), at
    /// 19200 Bd, and keeps nothing of a frame or an answer from before.
    void powerOn(Time now);
    bool poweredOff() const { return m_poweredOff; }
    /// The boot loader or the new firmware is starting at `at` and reads nothing.
    bool starting(Time at) const { return at < m_startingUntil; }
    /// No byte passes the wire at `at` (a CutLink that waits for its request's reply does not
    /// count before that reply has left), or the drive is off.
    [[nodiscard]] bool linkCut(Time at) const;

    const sDevSimState &state() const { return m_device.state(); }
    /// A state the device cannot play is refused and gives false.
    [[nodiscard]] bool setState(const sDevSimState &state, Time now,
                                QString *errorText = nullptr);
    int baudRate() const { return m_device.state().baudRate; }

    const sDevSimCounters &counters() const { return m_counters; }
    /// Accepted requests, oldest first, at most the configured number.
    const std::deque<sDevSimRequest> &requestLog() const { return m_log; }
    /// Clears counters and the request log.
    void clearRecords();
    /// When the drive last put a byte on the line; the start while it has sent nothing.
    Time lastSentAt() const { return m_lastSentAt; }
    /// An answer waits for the program's ACK or NAK.
    bool awaitsReply() const { return m_awaitingReply; }

    /// The bytes of one write of the program (or one read of the device), in order: the first
    /// goes on the wire at `at`, or once the bytes before it have passed, each taking a byte
    /// time of `baud` when paced. Bytes at another rate than the device's, or UNREADABLE, are
    /// garbage to it. Each is taken when it has passed, or once the drive's output before it
    /// is on the line (the drive sends, then reads on).
    void receive(const QByteArray &bytes, Time at, int baud);
    /// The drive's timers up to `now`: a partial frame dropped, an answer no longer waiting
    /// for its reply, the fall-back to 19200 Bd.
    void advance(Time now);
    /// The burst the drive sends next; nothing while it has nothing to send.
    std::optional<sBurst> nextBurst() const;
    /// That burst, now on its way; nothing when the wire was cut or the drive switched off
    /// meanwhile: what it still had to send is dropped then.
    std::optional<sBurst> takeBurst();
    /// `count` bytes of a burst have left the drive at `at`.
    void noteSent(int count, Time at);
    /// When advance() or takeBurst() has something to do next; nothing while no timer runs
    /// and nothing is to be sent.
    std::optional<Time> nextEventAt() const;

private:
    // A stretch of output, after a pause behind what went before it; the lost bytes take
    // their time on the wire and never arrive.
    struct sOutput
    {
        std::chrono::milliseconds delay{0};
        QByteArray bytes;
        std::vector<bool> lost;     ///< empty: none
    };
    struct sOutputPlan
    {
        std::vector<sOutput> parts;
        int baud = 0;
    };

    /// Paced, the time the bytes take on the wire at the rate; unpaced none.
    std::chrono::nanoseconds _wireTime(int bytes, int baud) const;
    /// linkCut(); a burst of the drive (fromItsStart false) ending when an armed CutLink
    /// starts to cut still gets through.
    [[nodiscard]] bool _cut(Time at, bool fromItsStart) const;
    void _receiveByte(quint8 byte, Time at);
    /// Whether bytes[at] is part of a request that a fault loses before the device sees it.
    bool _lostOnTheWay(const QByteArray &bytes, int at);
    void _resetReceiver();
    sOutputPlan _onTelegram(const QByteArray &telegram, Time at);
    sOutputPlan _onAnswerReply(quint8 byte, Time at);
    std::vector<sOutput> _answerParts();
    void _applyByteFaults(sOutputPlan &plan);
    /// LoseReply and DamageReply on the reply to a request of the index.
    void _applyReplyFaults(sOutputPlan &plan, int index);
    /// The plan's parts as bursts, the first once the line is free after `at`.
    void _schedule(const sOutputPlan &plan, Time at);
    /// The fault's setting when it acts on a request of the index (or on anything).
    std::optional<sDevSimFault> _takeFault(EDevSimFault fault,
                                           int index = sDevSimFault::ANY_INDEX);
    void _setBaudRate(int baud, Time at);

    const sDevSimConfig m_config;
    CDevSimDevice m_device;
    sDevSimCounters m_counters;
    std::deque<sDevSimRequest> m_log;
    std::map<EDevSimFault, sDevSimFault> m_faults;
    std::mt19937 m_random;          ///< byte faults
    Time m_lastValidAt;
    Time m_lastSentAt;
    bool m_poweredOff = false;
    bool m_cutAfterReply = false;   ///< the request of an armed CutLink is being replied to
    /// An armed CutLink cuts the wire from here: once the reply to its request has left.
    std::optional<Time> m_cutFrom;
    /// The restart a request asked for, which begins once its reply has left.
    std::chrono::milliseconds m_restartAfterReply{0};
    Time m_startingUntil;           ///< the boot loader or new firmware reads nothing before

    QByteArray m_frame;
    int m_wireLoss = 0;             ///< bytes of a lost request still to vanish
    Time m_lastByteAt;
    bool m_awaitingReply = false;   ///< an answer waits for the program's reply
    QByteArray m_answer;            ///< that answer as built, without faults
    int m_answerSends = 0;
    int m_baudAfterAck = 0;
    Time m_answerSentAt;
    Time m_receivedAt;              ///< when the last byte received ended on the wire
    std::deque<sBurst> m_bursts;    ///< planned, in order
    Time m_sendingUntil;            ///< the end of the drive's output planned so far
};
