#pragma once

#include "CLinkRecovery.h"
#include "CLogComm.h"
#include "E2180Command.h"
#include "qvncomm_export.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class CBytePort;

// The serial link to the device: frames each request as a telegram, sends it until the device
// acknowledges it, receives, checks and acknowledges the answer, and keeps the online flag.
// One exchange at a time: a request waits up to 10 s for the one before it.
class QVNCOMM_EXPORT CqvnBaseComm
{
public:
    static constexpr int MAXTRAIL = 4;
    static constexpr quint8 DEST = 0x6B;
    static constexpr quint8 SRC = 0x01;
    static constexpr quint8 IDNT = 0x66;
    static constexpr int DATAOFFSET = 6;
    static constexpr int DATAHEADER_LENGTH = 7;
    static constexpr int DATABUFFER_LENGTH = 255;

    static constexpr int DEFAULT_BAUD = 19200;
    static constexpr std::chrono::milliseconds ANSWER_TIMEOUT = CLinkRecovery::ANSWER_TIMEOUT;
    static constexpr std::chrono::milliseconds BYTE_GAP = CLinkRecovery::BYTE_GAP;
    static constexpr std::chrono::milliseconds LINK_FREE_TIMEOUT{10000};
    /// Reads of up to BYTE_GAP that wait for a silent line after a failed read.
    static constexpr int SILENCE_READS = int(ANSWER_TIMEOUT / BYTE_GAP);
    static constexpr int BITS_PER_BYTE = 10;        ///< start bit, 8 data bits, stop bit
    /// Answer windows in a row without a byte after the drive's ACK that end the request: the
    /// drive has gone rather than lost its answer.
    static constexpr int SILENT_ANSWER_WINDOWS = 2;
    /// Silent reply waits in a row after which a request that gives way sends nothing more:
    /// one lost send is sent again as on any line.
    static constexpr int GIVING_WAY_SILENCES = 2;
    /// A port failure that stays is logged once, and again after this long.
    static constexpr std::chrono::minutes WARNING_REPEAT{1};

    enum EReceiveOption
    {
        E_RECEIVE_BYTE = 1,       ///< one single byte: an acknowledgement
        E_RECEIVE_TELEGRAM = 2,   ///< a length-prefixed telegram
    };
    enum EErrorReportMode : quint8
    {
        E_REPORT_TO_LOG = 1,
        E_REPORT_TO_MESSAGE_BOX = 2,
    };

    /// The link on a serial port of its own.
    CqvnBaseComm();
    /// The link on the given port (tests pass a fake).
    explicit CqvnBaseComm(std::unique_ptr<CBytePort> port);
    virtual ~CqvnBaseComm();
    CqvnBaseComm(const CqvnBaseComm &) = delete;
    CqvnBaseComm &operator=(const CqvnBaseComm &) = delete;

    virtual void viewLastError();
    virtual int createLogFile(const QString &name, const QString &mode);
    virtual int writeLogData(const QString &text, CLogComm::ELogDataType type);
    virtual int formatAndWriteLogData(QByteArrayView data, CLogComm::ELogDataType type);
    virtual int setDataLog(bool on);

    /// A port name "COMn" or a device path; opens it at 19200 Bd. 0 or 1.
    int openCOMPort(const QString &name);
    int closeCOMPort();
    int setBoudRate(int baud);
    int getBoudRate(int &baud) const;

    /// A request the device only acknowledges.
    int setDevData(quint8 command, QByteArrayView data);
    /// A request with an answer: answerLength gives the expected payload length and returns
    /// the received one; answer receives the payload. The answer is left untouched on failure.
    int setDevData(E2180Command command, QByteArrayView data, QByteArray &answer,
                   int &answerLength);
    /// A request without data, with an answer.
    int getDevData(quint8 command, QByteArray &answer, int &answerLength);

    bool getOnlineState() const;
    void setOnlineState(bool online);
    /// For one device operation: a request that fails after its retries is followed by one
    /// status telegram, sent once; when the device leaves that unanswered too, the link is
    /// lost, and every later request fails at once without sending until the watch ends.
    void setLossWatch(bool on);
    /// Lost in the watch under way.
    bool isLost() const { return m_lost.load(); }
    /// At a rate above 19200 Bd, the drive took no telegram for longer than it keeps that
    /// rate: nothing more is sent at it. Waits for the exchange under way.
    bool driveRateFellBack();
    /// Called from the requesting thread, under its exchange, when the online state changes
    /// (not for every failed request). Set it before any request; it must not call the link.
    void setStateListener(std::function<void()> listener);
    /// From now on no request is sent, and one under way sends nothing more: the program
    /// ends.
    void shutDown();
    /// At most `sends` sends of each request for the length of one operation.
    class CSendLimit
    {
    public:
        CSendLimit(CqvnBaseComm &link, int sends) : m_link(link) { m_link.m_sendLimit = sends; }
        ~CSendLimit() { m_link.m_sendLimit = MAXTRAIL; }
        CSendLimit(const CSendLimit &) = delete;
        CSendLimit &operator=(const CSendLimit &) = delete;

    private:
        CqvnBaseComm &m_link;
    };
    /// Sends of a request to a drive that restarts, within CLinkRecovery::RESTART_LIMIT.
    static constexpr int RESTART_SENDS = MAXTRAIL + 1;
    /// For the requests of an exclusive operation that waits for the drive to restart (its
    /// boot loader after the command to enter it, the new firmware after the start): each is
    /// sent up to RESTART_SENDS times and awaited until RESTART_LIMIT after its first send,
    /// longer than a page's call may wait.
    class CRestartWait
    {
    public:
        explicit CRestartWait(CqvnBaseComm &link) : m_link(link) { m_link.m_restartWait = true; }
        ~CRestartWait() { m_link.m_restartWait = false; }
        CRestartWait(const CRestartWait &) = delete;
        CRestartWait &operator=(const CRestartWait &) = delete;

    private:
        CqvnBaseComm &m_link;
    };
    /// For the requests the constructing thread makes while it lives (the polling loop's
    /// status read), while `othersWait` says an operation waits for the link: on a silent
    /// line (the request before met silence at every send) a request sends nothing and fails;
    /// after GIVING_WAY_SILENCES silent sends in a row it sends nothing more. So the operation
    /// waits one exchange of a silent line at most, and a single lost send is served as
    /// always. Requests of other threads never give way.
    class CGivingWay
    {
    public:
        CGivingWay(CqvnBaseComm &link, std::function<bool()> othersWait) : m_link(link)
        {
            m_link._setGivingWay(std::this_thread::get_id(), std::move(othersWait));
        }
        ~CGivingWay() { m_link._setGivingWay(std::thread::id(), nullptr); }
        CGivingWay(const CGivingWay &) = delete;
        CGivingWay &operator=(const CGivingWay &) = delete;

    private:
        CqvnBaseComm &m_link;
    };
    /// The loss watch for the length of one operation.
    class CLossWatch
    {
    public:
        explicit CLossWatch(CqvnBaseComm &link) : m_link(link) { m_link.setLossWatch(true); }
        ~CLossWatch() { m_link.setLossWatch(false); }
        CLossWatch(const CLossWatch &) = delete;
        CLossWatch &operator=(const CLossWatch &) = delete;

    private:
        CqvnBaseComm &m_link;
    };
    /// True while no exchange is at the telegram step.
    bool isCommandExecuted() const { return m_commandExecuted.load(); }
    /// Waits until no exchange is under way; false when the wait ran out first.
    bool waitForExchangeEnd(std::chrono::milliseconds wait);

    quint8 counter() const { return m_counter.load(); }

protected:
    // The request under way.
    struct sRequest
    {
        quint8 counter = 0;
        quint8 command = 0;
        bool awaitsAnswer = false;
        int answerLength = 0;       ///< the expected payload length

        int telegramLength() const { return answerLength + DATAHEADER_LENGTH; }
    };
    // How sending a request ended. A request that awaits an answer may have it already.
    enum class ESent
    {
        NotAcknowledged,
        Acknowledged,
        Answered,           ///< its answer was taken and acknowledged
        AnswerRefused,      ///< the device sent answers, and every one was refused
    };

    int _setCommandGetData(quint8 command, QByteArrayView data, bool awaitAnswer,
                           QByteArray *answer, int *answerLength);
    ESent _writeDataToPort(const QByteArray &telegram, const sRequest &request,
                           QByteArray &payload);
    bool _writeDataToPortLL(QByteArrayView bytes, quint8 command);
    /// Up to `answers` answers, each refused with NAK; the first may have been read already.
    bool _receiveDataFromWdu(const sRequest &request, QByteArray &payload,
                             const QByteArray *firstAnswer = nullptr, int answers = MAXTRAIL);
    /// A reply byte within `wait`, or a telegram whose first byte comes within it.
    bool _readDataFromPort(QByteArray &buffer, EReceiveOption option, int length,
                           quint8 command, std::chrono::milliseconds wait = ANSWER_TIMEOUT,
                           bool *heard = nullptr);
    /// Under the exchange: a request that gives way meets an operation waiting for the link.
    bool _givesWay() const;
    void _setGivingWay(std::thread::id thread, std::function<bool()> othersWait);
    /// Whether bytes read for an answer telegram of `length` bytes are one; a failed read
    /// leaves the line quiet and the buffer empty.
    bool _takeTelegramRead(QByteArray &buffer, int length, quint8 command);
    /// After a reply byte that is neither ACK nor NAK to a request that awaits an answer: the
    /// answer when one comes within the answer window (at once when the ACK was lost and the
    /// reply byte is the answer's length byte). Bytes that are no answer are dropped until the
    /// line is quiet, and the answer is asked for again unless it was already in this request
    /// (askedAgain). Nothing within the wait for an answer: a refusal (NotAcknowledged).
    ESent _answerBehindDamagedReply(quint8 reply, const sRequest &request, QByteArray &payload,
                                    bool &askedAgain);
    /// After bytes behind a damaged reply that are no answer: a NAK asks for the answer again,
    /// awaited for the answer window.
    ESent _askForLostAnswer(const sRequest &request, QByteArray &payload);
    /// Takes the time a whole answer of `bytes` took to arrive since the device was asked for
    /// it, less its wire time, as the drive's answer delay.
    void _noteAnswerDelay(CLinkRecovery::Clock::duration took, int bytes);
    /// The time `bytes` take on the line at its rate.
    std::chrono::milliseconds _wireTime(int bytes) const;
    /// The first byte within `firstByteWait`, then the rest of `count` bytes as one burst.
    QByteArray _readBurst(int count, std::chrono::milliseconds firstByteWait);
    void _purgeCommPort();
    void _flushCommPort();
    /// After a failed read: drops what the line still brings until it stays silent for
    /// BYTE_GAP (for at most ANSWER_TIMEOUT), then purges, so no late byte meets the next read.
    void _settleLine();
    void _logMessage(const QString &text);
    /// Whether data lines reach the log: their hex dumps are made only then.
    bool _dataLogged() const { return m_dataLogging.load() && m_log; }
    /// After a failed exchange in the loss watch: whether the device replies to a status
    /// telegram sent once (any reply byte counts). Its answer is taken and acknowledged
    /// whatever it holds, so the device ends its exchange; it is not used.
    bool _answersProbe();
    /// After a failed write: applies the port's settings again; the error number when the
    /// port refuses them and that cause was not told yet, else 0.
    int _untoldPortError();
    /// Under the exchange: the port runs at a rate the drive has left.
    bool _rateLeft() const;
    /// Under the exchange: the request before met silence and the drive may have fallen back
    /// since it last took a telegram (a drive switched off comes back at 19200 Bd): a send at
    /// the rate would cost a whole answer window for a drive that falls back late at best.
    bool _silentLineAtALeftRate() const;
    /// Under the exchange: whether a failure of the port with this error goes to the log now:
    /// the first after a success or another error, then one every WARNING_REPEAT.
    bool _warnsOf(int error);

    /// Takes the link for one exchange; false when it stayed busy for the whole wait.
    [[nodiscard]] bool _beginExchange(std::chrono::milliseconds wait);
    void _endExchange();
    class CExchange;

private:
    mutable std::mutex m_onlineLock;
    bool m_online = false;
    std::mutex m_exchangeStateLock;         // guards m_exchangeBusy only
    std::condition_variable m_exchangeDone;
    bool m_exchangeBusy = false;            // from building a telegram to copying its answer
    std::atomic<bool> m_commandExecuted{true};
    std::atomic<quint8> m_counter{0};
    std::atomic<bool> m_lossWatch{false};
    std::atomic<bool> m_lost{false};
    bool m_writeFailed = false;             // under the exchange: a write of it failed
    std::unique_ptr<CBytePort> m_port;
    // Under the exchange: the port last opened, and the error of its configuration that was
    // shown already, so the supervision's repeated probes give one box per cause and port.
    static constexpr int NO_REPORTED_ERROR = -1;
    QString m_portName;
    QString m_portPath;
    int m_reportedConfigureError = NO_REPORTED_ERROR;
    // Under the exchange: the rate failure last logged, and when; a port that fails every
    // call is probed again and again.
    int m_warnedError = NO_REPORTED_ERROR;
    CLinkRecovery::Clock::time_point m_warnedAt;
    CLinkRecovery m_recovery;               // under the exchange: what this line has seen
    CLinkRecovery::Clock::time_point m_requestSentAt;   // under the exchange: its first send
    CLinkRecovery::milliseconds m_requestLimit = CLinkRecovery::REQUEST_LIMIT;  // and its limit
    std::atomic<int> m_sendLimit{MAXTRAIL};
    std::atomic<bool> m_restartWait{false};             // see CRestartWait
    // Under the exchange: the last request met silence at every send. Until a reply byte
    // comes, each request is sent once: a silent line costs one answer window a request.
    bool m_lineSilent = false;
    // Under the exchange: a reply came since the port was opened in place of an open one.
    // Before one, the polling loop's read gives way after its first silent send: the drive
    // may still be at the rate the port ran at before.
    bool m_heardSinceOpen = true;
    std::atomic<bool> m_shutDown{false};
    mutable std::mutex m_givingWayLock;     // guards the two members below, see CGivingWay
    std::thread::id m_givingWayThread;
    std::function<bool()> m_othersWait;
    std::function<void()> m_stateListener;
    std::unique_ptr<CLogComm> m_log;        // created on demand
    std::atomic<bool> m_dataLogging{false};
    EErrorReportMode m_errorReportMode = E_REPORT_TO_LOG;
};
