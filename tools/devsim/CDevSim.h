#pragma once

#include "CDevSimDrive.h"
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
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// A KR5x drive on the master side of a pseudo-terminal: the program opens slavePath() like
// any port and sets its line. A worker thread hands what it reads to the drive (CDevSimDrive:
// framing, checks and answers at the device's own baud rate, 8N1) and writes what the drive
// sends when it is due, on the steady clock; bytes sent with other line settings are garbage
// to it. Paced, a request takes its wire time before the answer starts. All public operations
// are thread-safe.
class CDevSim
{
public:
    static constexpr int MAX_ANSWER_SENDS = CDevSimDrive::MAX_ANSWER_SENDS;
    /// How long a sent answer waits for the program's ACK or NAK.
    static constexpr std::chrono::milliseconds ANSWER_REPLY_TIMEOUT =
        CDevSimDrive::ANSWER_REPLY_TIMEOUT;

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
    bool awaitsReply() const;
    /// Processor time the worker has used so far; zero while it does not run.
    std::chrono::nanoseconds workerCpuTime();

private:
    using Clock = std::chrono::steady_clock;

    void _run();
    void _receive(const QByteArray &bytes, Clock::time_point now);
    /// Writes what the drive has to send, each burst once its last byte would have left it.
    void _sendPlanned();
    int _writeNow(const char *bytes, int count);
    void _pause(std::chrono::milliseconds duration);
    void _pauseUntil(Clock::time_point end);
    /// The program's line settings as the device would see them, e.g. "19200 Bd 8N1".
    QString _programLine() const;

    QString m_slavePath;
    int m_master = -1;
    int m_slave = -1;               ///< held open: the terminal outlives the program's closes
    int m_wakeRead = -1;            ///< wakes the worker's waits at stop()
    int m_wakeWrite = -1;
    std::thread m_worker;
    std::atomic<bool> m_stop = false;

    mutable std::mutex m_lock;      ///< guards m_drive
    CDevSimDrive m_drive;

    // Worker thread only.
    QString m_loggedMismatch;       ///< the program's line settings last logged as wrong
};
