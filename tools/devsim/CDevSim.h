#pragma once

#include "CDevSimDevice.h"
#include "EDevSimFault.h"
#include "sDevSimConfig.h"
#include "sDevSimCounters.h"
#include "sDevSimFault.h"
#include "sDevSimRequest.h"
#include "sDevSimState.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

// A KR5x drive on the master side of a pseudo-terminal: the program opens slavePath() like
// any port and sets its line. A worker thread frames, checks and answers the telegrams at the
// device's own baud rate, 8N1; bytes sent with other line settings are garbage to it. Paced, a
// request takes its wire time before the answer starts. All public operations are thread-safe.
class CDevSim
{
public:
    static constexpr int MAX_ANSWER_SENDS = 4;
    /// How long a sent answer waits for the program's ACK or NAK.
    static constexpr std::chrono::milliseconds ANSWER_REPLY_TIMEOUT{2500};

    CDevSim(const sDevSimConfig &config, const sDevSimState &state);
    ~CDevSim();
    CDevSim(const CDevSim &) = delete;
    CDevSim &operator=(const CDevSim &) = delete;

    /// Opens the pseudo-terminal and starts the worker.
    [[nodiscard]] bool start(QString *errorText = nullptr);
    /// Stops and joins the worker; the terminal stays open until destruction.
    void stop();
    QString slavePath() const { return m_slavePath; }

    void injectFault(EDevSimFault fault, const sDevSimFault &setting = {});
    void clearFault(EDevSimFault fault);
    void clearFaults();
    /// Switched off: no byte arrives and none leaves, as on a cut line, until powerOn().
    void powerOff();
    /// Switched on again: the drive starts as after power-on (CDevSimDevice::powerOn), at
    /// 19200 Bd, and keeps nothing of a frame or an answer from before.
    void powerOn();
    bool poweredOff() const;
    /// What is left of an injected fault; nothing when it is not active.
    std::optional<sDevSimFault> fault(EDevSimFault fault) const;

    sDevSimState state() const;
    [[nodiscard]] bool setState(const sDevSimState &state, QString *errorText = nullptr);
    /// Changes the state under the simulator's lock (change must not call the simulator);
    /// a result the device cannot play is dropped and gives false.
    [[nodiscard]] bool modifyState(const std::function<void(sDevSimState &)> &change,
                                   QString *errorText = nullptr);
    int baudRate() const;

    sDevSimCounters counters() const;
    /// Accepted requests, oldest first, at most the configured number.
    QList<sDevSimRequest> requestLog() const;
    /// Clears counters and the request log.
    void clearRecords();
    /// When the device last put a byte on the line; the start while it has sent nothing.
    std::chrono::steady_clock::time_point lastSentAt() const;
    /// An answer waits for the program's ACK or NAK: until the device has read it, a reply
    /// the program sent is not in the counters yet.
    bool awaitsReply() const { return m_awaitingReply.load(); }
    /// Processor time the worker has used so far; zero while it does not run.
    std::chrono::nanoseconds workerCpuTime();

private:
    using Clock = std::chrono::steady_clock;

    // A stretch of output: written paced after a pause.
    struct sOutput
    {
        std::chrono::milliseconds delay{0};
        QByteArray bytes;
    };
    struct sOutputPlan
    {
        std::vector<sOutput> parts;
        int baud = 0;
    };

    void _run();
    void _receive(const QByteArray &bytes, Clock::time_point now);
    sOutputPlan _receiveByte(quint8 byte, Clock::time_point now);
    /// Whether bytes[at] is part of a request that a fault loses before the device sees it.
    bool _lostOnTheWay(const QByteArray &bytes, int at);
    void _checkTimers(Clock::time_point now);
    void _resetReceiver();
    /// Under m_lock: after a power cycle, the receiver forgets what came before it.
    void _dropStaleReceiver();

    // Under m_lock.
    sOutputPlan _onTelegram(const QByteArray &telegram, Clock::time_point now);
    sOutputPlan _onAnswerReply(quint8 byte, Clock::time_point now);
    std::vector<sOutput> _answerParts();
    void _applyByteFaults(sOutputPlan &plan);
    /// LoseReply and DamageReply on the reply to a request of the index.
    void _applyReplyFaults(sOutputPlan &plan, int index);
    /// The fault's setting when it acts on a request of the index (or on anything).
    std::optional<sDevSimFault> _takeFault(EDevSimFault fault,
                                           int index = sDevSimFault::ANY_INDEX);
    [[nodiscard]] bool _faultActive(EDevSimFault fault) const;
    /// No byte passes the wire (a CutLink that waits for its request does not count), or
    /// the drive is off.
    [[nodiscard]] bool _linkCut() const;
    void _setBaudRate(int baud, Clock::time_point now);

    /// The plan's bytes, the first once the line is free.
    void _send(const sOutputPlan &plan, Clock::time_point lineFreeAt);
    /// Paced: byte k goes when k + 1 byte times have passed since start.
    int _writePaced(const QByteArray &bytes, int baud, Clock::time_point start);
    int _writeNow(const char *bytes, int count);
    void _pause(std::chrono::milliseconds duration);
    void _pauseUntil(Clock::time_point end);
    /// The program's line settings as the device would see them, e.g. "19200 Bd 8N1".
    QString _programLine() const;

    const sDevSimConfig m_config;
    QString m_slavePath;
    int m_master = -1;
    int m_slave = -1;               ///< held open: the terminal outlives the program's closes
    int m_wakeRead = -1;            ///< wakes the worker's waits at stop()
    int m_wakeWrite = -1;
    std::thread m_worker;
    std::atomic<bool> m_stop = false;

    mutable std::mutex m_lock;      ///< guards the members up to m_cutAfterReply
    CDevSimDevice m_device;
    sDevSimCounters m_counters;
    std::deque<sDevSimRequest> m_log;
    std::map<EDevSimFault, sDevSimFault> m_faults;
    std::mt19937 m_random;          ///< byte faults
    Clock::time_point m_lastValidAt;
    Clock::time_point m_lastSentAt;
    bool m_poweredOff = false;
    bool m_receiverStale = false;   ///< powered on: the worker drops its frame and answer
    bool m_cutAfterReply = false;   ///< the request of an armed CutLink is being replied to

    // Worker thread only.
    QByteArray m_frame;
    int m_wireLoss = 0;             ///< bytes of a lost request still to vanish
    Clock::time_point m_lastByteAt;
    std::atomic<bool> m_awaitingReply{false};   ///< an answer waits for the program's reply
    QByteArray m_answer;            ///< that answer as built, without faults
    int m_answerSends = 0;
    int m_baudAfterAck = 0;
    Clock::time_point m_answerSentAt;
    Clock::time_point m_receivedAt;     ///< when the last byte received ended on a wire
    QString m_loggedMismatch;           ///< the program's line settings last logged as wrong
};
