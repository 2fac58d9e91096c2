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
class CqvnAdvComm;
class CqvnCommBaseThread;
class CqvnCustomComm;

// Owns device communication: the link, the polling thread and the supervising thread. The
// constructor opens the port of the option file and detects the device; the supervising
// thread then watches the link every 2 s and at once when its online state changes, and
// after a loss falls back to 19200 Bd, probes until the device answers, detects it again and
// agrees the fastest baud rate. A drive that stays silent at 19200 Bd is asked once at the
// rate of the loss in every few rounds, for a drive that does not fall back by itself. A port
// opened through openCOMPort is detected and its rate agreed the same way, as at the start.
class QVNCOMM_EXPORT CqvnManageComm
{
public:
    /// Makes the polling thread on the link and the data set.
    using PollingThreadMaker =
        std::function<std::unique_ptr<CqvnCommBaseThread>(CqvnAdvComm *, CCustomData *)>;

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
    /// The same on a link of the caller's, its port not open yet (tests give it a fake port),
    /// and with the caller's polling thread when a maker is given (tests watch it).
    CqvnManageComm(CCustomData *data, std::unique_ptr<CqvnCustomComm> link,
                   std::chrono::milliseconds supervisionPeriod = SUPERVISION_PERIOD,
                   PollingThreadMaker makePollingThread = {});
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

    /// Opens the port ("COMn" or a device path) at 19200 Bd, closing an open one first. Once
    /// open, the supervision detects the device on it and agrees the option file's rate, in
    /// its own thread.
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
    /// Where the link stands in the supervision's round. Online: only watched. A loss starts
    /// the round, which goes through the fall-back rate, the device found and detected, to
    /// the option's rate, its end. The link online again before the round is at the fall-back
    /// rate joins it at Found; an open of a port starts it at Opened, where a drive that was
    /// online may still be at the port's rate before the open: every round ends detected and
    /// agreed.
    enum class ERound
    {
        Online,
        Lost,
        AtFallBackRate,
        Opened,
        Found,
        Detected,
        AtOptionsRate,
    };

    void _execute();
    /// The steps of one round, from the state the last round left, until one has to wait for
    /// the next round.
    void _supervise();
    /// The step of the state, which moves it on; whether the next step follows at once.
    bool _step(CqvnCommBaseThread &thread);
    /// The round is lost (again); a rate above 19200 Bd becomes the rate of the loss.
    void _lose();
    /// An open through openCOMPort since the last detection: the round starts over at Opened.
    void _takeOpen();
    /// Asks the drive at `baud` once to go to 19200 Bd; ends at 19200 Bd. False when the port
    /// could not be set.
    bool _askToFallBack(CqvnCommBaseThread &thread, int baud);
    /// In a lost round, the drive silent at 19200 Bd: in every few such rounds, asks it at
    /// the rate of the loss to go to 19200 Bd. Ends at 19200 Bd; whether it answers there.
    bool _askAtTheRateOfLoss(CqvnCommBaseThread &thread);
    /// The step in a turn of the supervision's own; false when it got none or the step failed.
    bool _inTurn(CqvnCommBaseThread &thread, const std::function<bool()> &step);
    /// Detects the device's protocol and installs its class; whether the device answered
    /// every step of the detection.
    bool _switchProtocol();
    int _getMaxCBR(int defaultBaud);
    /// The rate the port runs at; without a port, the fall-back rate.
    int _portRate() const;
    /// False when the thread is to end.
    bool _pause();

    CCustomData *const m_data;                  // borrowed: the main window owns it
    std::unique_ptr<CqvnCustomComm> m_link;
    const PollingThreadMaker m_makePollingThread;   // empty: the program's own
    std::unique_ptr<CqvnCommBaseThread> m_pollingThreadObject;
    CqvnCommBaseThread *m_pollingThread = nullptr;  // the object above; getCommPtr's place
    std::atomic<int> m_baud{DEFAULT_MAX_BAUD};
    const std::chrono::milliseconds m_period;
    // The supervising thread's: the state of its round, the port's rate when the loss was
    // seen (or before an open) and the silent rounds since, the opens it has taken up.
    ERound m_round = ERound::Lost;
    int m_rateOfLoss = FALLBACK_BAUD;
    int m_silentRounds = 0;
    int m_opensTaken = 0;
    // Set by openCOMPort's caller: the opens, the port's rate before the last one, and whether
    // the link was online then.
    std::atomic<int> m_opens{0};
    std::atomic<int> m_rateBeforeOpen{FALLBACK_BAUD};
    std::atomic<bool> m_onlineBeforeOpen{false};

    std::mutex m_stopLock;
    std::condition_variable m_stopChanged;
    bool m_terminated = false;
    bool m_woken = false;
    std::thread m_thread;
};
