#pragma once

#include "CLogComm.h"
#include "qvncomm_export.h"

#include "EGLanguage.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class CCustomData;
class CqvnCommBaseThread;
class CqvnCustomComm;

// Owns device communication: the link, the polling thread and the supervising thread. The
// constructor opens the port of the option file and detects the device; the supervising
// thread then watches the link every 2 s and at once when its online state changes, and
// after a loss falls back to 19200 Bd, probes until the device answers, detects it again and
// agrees the fastest baud rate. A drive that stays silent at 19200 Bd is asked once at the
// rate of the loss in every few rounds, for a drive that does not fall back by itself.
class QVNCOMM_EXPORT CqvnManageComm
{
public:
    static constexpr int DEFAULT_MAX_BAUD = 115200;
    static constexpr int FALLBACK_BAUD = 19200;
    static constexpr std::chrono::milliseconds SUPERVISION_PERIOD{2000};
    /// Of the lost rounds in which the drive stays silent at 19200 Bd, every this many asks
    /// it once at the rate of the loss.
    static constexpr int RATE_OF_LOSS_ROUNDS = 3;
    static inline const QString DETECTION_ERROR_TEXT = QStringLiteral(
        "Error in protocoll type detection!\nA restart of this software is recommend.");

    /// The data set is borrowed and must outlive the manager. The supervising thread starts
    /// on the complete object, after the first detection in the constructing thread; tests
    /// shorten its round.
    explicit CqvnManageComm(CCustomData *data,
                            std::chrono::milliseconds supervisionPeriod = SUPERVISION_PERIOD);
    /// The same on a link of the caller's, its port not open yet (tests give it a fake port).
    CqvnManageComm(CCustomData *data, std::unique_ptr<CqvnCustomComm> link,
                   std::chrono::milliseconds supervisionPeriod = SUPERVISION_PERIOD);
    /// Ends and joins the supervising thread first, then the polling thread.
    ~CqvnManageComm();
    CqvnManageComm(const CqvnManageComm &) = delete;
    CqvnManageComm &operator=(const CqvnManageComm &) = delete;

    /// Tells the supervising thread to end after its round. The program ends: the link sends
    /// nothing more and a wait on the port ends at once, so a silent drive holds no round.
    void terminate();
    /// Starts the next round now.
    void wake();
    /// Waits until the supervising thread has ended.
    void waitFor();

    /// Opens the port ("COMn" or a device path) at 19200 Bd, closing an open one first.
    int openCOMPort(const QString &name);
    int closeCOMPort();
    /// The place of the polling-thread pointer.
    CqvnCommBaseThread **getCommPtr();
    /// Creates the communication log; an empty name becomes "RS232Log.log".
    int setDebugFile(const QString &name, const QString &mode);
    /// 1 when no log was created.
    int setDebugging(bool on);
    int writeDebugData(const QString &text, CLogComm::ELogDataType type);
    /// 1 without polling thread.
    int changeTextFiles(EGLanguage language);
    /// The baud rate last asked for or agreed.
    int getCBR() const;

private:
    void _execute();
    void _supervise(bool &lost);
    /// In a lost round, the drive silent at 19200 Bd: in every few such rounds, asks it at
    /// the rate of the loss to go to 19200 Bd. Ends at 19200 Bd; whether it answers there.
    bool _askAtTheRateOfLoss(CqvnCommBaseThread &thread);
    /// The step in a turn of the supervision's own; false when it got none or the step failed.
    bool _inTurn(CqvnCommBaseThread &thread, const std::function<bool()> &step);
    /// Detects the device's protocol and installs its class.
    void _switchProtocol();
    int _getMaxCBR(int defaultBaud);
    /// The rate the port runs at; without a port, the fall-back rate.
    int _portRate() const;
    /// False when the thread is to end.
    bool _pause();

    CCustomData *const m_data;                  // borrowed: the main window owns it
    std::unique_ptr<CqvnCustomComm> m_link;
    std::unique_ptr<CqvnCommBaseThread> m_pollingThreadObject;
    CqvnCommBaseThread *m_pollingThread = nullptr;  // the object above; getCommPtr's place
    std::atomic<int> m_baud{DEFAULT_MAX_BAUD};
    const std::chrono::milliseconds m_period;
    int m_rateOfLoss = FALLBACK_BAUD;           // the supervising thread's: the port's rate
    int m_silentRounds = 0;                     // when the loss was seen, and its rounds
    bool m_rateLowered = false;                 // the port was set to 19200 Bd since then

    std::mutex m_stopLock;
    std::condition_variable m_stopChanged;
    bool m_terminated = false;
    bool m_woken = false;
    std::thread m_thread;
};
