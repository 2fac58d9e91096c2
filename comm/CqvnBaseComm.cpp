/*
 * Runs one request at a time over a byte port: the telegram is sent until a reply byte settles it,
 * then the answer is read, checked and acknowledged, or asked for again with a NAK. Opening,
 * closing, rate changes and requests hold the link through CExchange, and the private steps below
 * them count on that. m_recovery supplies the waits and tells when another send is pointless;
 * m_lineSilent carries the outcome of one request into the next. Details of a port failure are
 * copied while the link is held and shown after it is released.
 */
#include "CqvnBaseComm.h"

#include "NTelegram.h"

#include "CFormText.h"
#include "CTextFile.h"

#include "CSerialPort.h"
#include "NMessageBox.h"
#include "NPortNames.h"

#include <QLoggingCategory>

#include <algorithm>

#include <cerrno>

namespace
{
Q_LOGGING_CATEGORY(lcQvnComm, "qvn.comm")

constexpr int NO_MASK = -1;

// The offsets hexDump replaces by "**". All default to NO_MASK, which equals no index, so a
// default range hides nothing.
struct sMaskRange
{
    int first = NO_MASK;    // telegram offsets of secret payload bytes, both included
    int last = NO_MASK;
    int checksum = NO_MASK; // its sum would narrow the secret down
};

// The know-how password and the unlock code never reach the log in clear.
sMaskRange secretBytes(quint8 command, bool isAnswer, int telegramLength)
{
    // Eight bytes are hidden, data offsets 2 to 9; the two data bytes before them stay readable in
    // the log.
    constexpr int PASSWORD_FIRST = NTelegram::DATAOFFSET + 2;
    constexpr int PASSWORD_LAST = NTelegram::DATAOFFSET + 9;
    const int checksum = telegramLength - 1;
    if (!isAnswer && command == CMD_WRITE_PASSWORD)
        return {PASSWORD_FIRST, PASSWORD_LAST, checksum};
    // Writing carries the password in the request, reading in the answer, so the direction decides
    // together with the command.
    if (isAnswer && command == CMD_READ_PASSWORD)
        return {PASSWORD_FIRST, PASSWORD_LAST, checksum};
    // The whole payload is hidden here: in a telegram of n bytes the checksum is at n - 1, so the
    // last payload byte is at n - 2.
    if (!isAnswer && command == CMD_UNLOCK)
        return {NTelegram::DATAOFFSET, telegramLength - 2, checksum};
    return {};
}

QString hexDump(QByteArrayView bytes, sMaskRange mask = {})
{
    QString text;
    // Three characters for each byte: 0x0a becomes "0A ", a hidden one "** ".
    text.reserve(bytes.size() * 3);
    for (int i = 0; i < int(bytes.size()); ++i) {
        const bool secret = mask.first != NO_MASK && i >= mask.first && i <= mask.last;
        if (secret || i == mask.checksum)
            text += QStringLiteral("** ");
        else
            text += QStringLiteral("%1 ").arg(quint8(bytes[i]), 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

enum EPortText
{
    E_TEXT_CAPTION = 0,
    E_TEXT_OPEN_FAILED = 1,         // %1 the port, %2 the reason
    E_TEXT_CONFIGURE_FAILED = 2,    // %1 the port, %2 the reason
    E_TEXT_NO_SUCH_PORT = 3,
    E_TEXT_ACCESS_DENIED = 4,
    E_TEXT_PORT_BUSY = 5,
    E_TEXT_NOT_SERIAL = 6,
    E_TEXT_NOT_A_PORT_NAME = 7,
};

const QString TEXT_FILE = QStringLiteral("qvnCommMsg");
const QString PORT_SECTION = QStringLiteral("Port");

// In the order of EPortText; they stand in for a missing text file.
const char *const PORT_TEXTS[] = {
    "Error",
    "Unable to open the port %1.\n%2",
    "Unable to configure the serial port %1.\n%2",
    "The port does not exist.",
    "Access to the port was denied. Users of serial ports need to be in the group dialout.",
    "The port is in use by another program.",
    "This is not a serial port.",
    "No port has this name.",
};

// What a port failure is about, taken under the exchange; shown after it.
struct sPortFailure
{
    EPortText what = E_TEXT_OPEN_FAILED;
    QString name;
    QString path;
    int error = 0;
    QString systemText;
};

// One index addresses both the text file's section and PORT_TEXTS, so a new text has to get the
// same place in both. The built-in text also serves when the file is there but lacks the entry.
QString portText(EPortText index, const CTextFile *texts)
{
    bool found = false;
    const QString text = texts ? texts->getText(PORT_SECTION, index, found) : QString();
    return found ? text : QString::fromUtf8(PORT_TEXTS[index]);
}

QString reasonOf(const sPortFailure &failure, const CTextFile *texts)
{
    // Without a path no device was tried, so the error number says nothing about this name and is
    // not looked at.
    if (failure.path.isEmpty())
        return portText(E_TEXT_NOT_A_PORT_NAME, texts);
    switch (failure.error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return portText(E_TEXT_NO_SUCH_PORT, texts);
    case EACCES:
    case EPERM:
        return portText(E_TEXT_ACCESS_DENIED, texts);
    case EBUSY:
        return portText(E_TEXT_PORT_BUSY, texts);
    case ENOTTY:
    case EISDIR:
        return portText(E_TEXT_NOT_SERIAL, texts);
    default:
        return failure.systemText;
    }
}

// One box per failure, in the language of the option file, after the exchange has ended.
void showPortFailure(const sPortFailure &failure)
{
    std::unique_ptr<CTextFile> texts;
    (void)CFormText().getFormTextFile(texts, TEXT_FILE, LANGUAGE_OF_OPTIONS);
    // The path is added only when it tells more than the name: "COM1" with "/dev/ttyS0" is shown
    // as "COM1 (/dev/ttyS0)", while a name that is the path itself appears once.
    const bool pathShown = !failure.path.isEmpty() && failure.path != failure.name;
    const QString port = pathShown ? QStringLiteral("%1 (%2)").arg(failure.name, failure.path)
                                   : failure.name;
    // Both places are filled in one call, so a "%2" inside a port name is not mistaken for the
    // place of the reason.
    const QString text = portText(failure.what, texts.get()).arg(port, reasonOf(failure,
                                                                             texts.get()));
    // An empty reason would leave the text ending in a line break; trimming removes it.
    NMessageBox::show(portText(E_TEXT_CAPTION, texts.get()), text.trimmed(), EMsgButtons::Ok,
                      EMsgIcon::Error);
}
} // namespace

// Holds the link for one exchange, or for opening, closing and re-configuring the port.
class CqvnBaseComm::CExchange
{
public:
    // Waits at most the given time for the link, so taken() has to be tested before the port is
    // used. It is not recursive: a second exchange in the thread that already holds the link waits
    // in vain and is not taken.
    CExchange(CqvnBaseComm &link, std::chrono::milliseconds wait)
        : m_link(link), m_taken(link._beginExchange(wait)) {}
    ~CExchange()
    {
        // An exchange that timed out must not release the link, or it would free it under the
        // thread that holds it.
        if (m_taken)
            m_link._endExchange();
    }
    // A copy would release the link a second time.
    CExchange(const CExchange &) = delete;
    CExchange &operator=(const CExchange &) = delete;
    bool taken() const { return m_taken; }

private:
    CqvnBaseComm &m_link;
    const bool m_taken;
};

CqvnBaseComm::CqvnBaseComm()
    : CqvnBaseComm(std::make_unique<CSerialPort>())
{
}

// The port must not be null: it is used without a test from here on, in the destructor too.
CqvnBaseComm::CqvnBaseComm(std::unique_ptr<CBytePort> port)
    : m_port(std::move(port))
{
}

CqvnBaseComm::~CqvnBaseComm()
{
    // No exchange is taken here, so other threads must be done with the link before it is
    // destroyed.
    if (m_port->isOpen())
        m_port->close();
}

void CqvnBaseComm::viewLastError()
{
    const QString text = m_port->lastErrorText();
    // The line break is added on the log's branch because the log appends none to system errors.
    if (m_errorReportMode == E_REPORT_TO_MESSAGE_BOX)
        NMessageBox::show(QStringLiteral("GetLastError"), text, EMsgButtons::Ok,
                          EMsgIcon::Information);
    else
        writeLogData(text + u'\n', CLogComm::E_LOG_SYSTEM_ERROR);
}

int CqvnBaseComm::createLogFile(const QString &name, const QString &mode)
{
    // The log object is made once and reused, so a second call moves the log to another file.
    // Nothing but the header is written until setDataLog switches logging on.
    if (!m_log)
        m_log = std::make_unique<CLogComm>();
    return m_log->openLogFile(name.isEmpty() ? QStringLiteral("RS232Log.log") : name, mode);
}

int CqvnBaseComm::writeLogData(const QString &text, CLogComm::ELogDataType type)
{
    // Logging that is off counts as success, unlike CLogComm itself, which returns 1 without an
    // open file.
    if (!m_dataLogging || !m_log)
        return 0;
    return m_log->writeLogData(text, type);
}

int CqvnBaseComm::formatAndWriteLogData(QByteArrayView data, CLogComm::ELogDataType type)
{
    return writeLogData(hexDump(data), type);
}

int CqvnBaseComm::setDataLog(bool on)
{
    // Fails until createLogFile has been called, for switching off as well.
    if (!m_log)
        return 1;
    m_dataLogging = on;
    return 0;
}

int CqvnBaseComm::openCOMPort(const QString &name)
{
    sPortFailure failure;
    {
        const CExchange exchange(*this, LINK_FREE_TIMEOUT);
        if (!exchange.taken())
            return 1;
        const bool reopened = m_port->isOpen();
        if (reopened)
            m_port->close();
        const QString path = NPortNames::devicePathForPort(name);
        if (!path.isEmpty() && m_port->open(path, DEFAULT_BAUD)) {
            m_portName = name;
            m_portPath = path;
            // A newly opened port starts afresh: an error already shown or logged for the port
            // before is told again.
            m_reportedConfigureError = NO_REPORTED_ERROR;
            m_warnedError = NO_REPORTED_ERROR;
            m_recovery.reset();             // another drive may be on this line
            m_lineSilent = false;
            // While this is false, a request that gives way to others does so after one silent
            // send instead of GIVING_WAY_SILENCES.
            m_heardSinceOpen = !reopened;   // the drive may still be at the rate before
            _flushCommPort();
            _purgeCommPort();       // what the line held from before is no reply of ours
            return 0;
        }
        qCWarning(lcQvnComm) << "cannot open" << name << m_port->lastErrorText();
        // Copied while the link is still held, as another thread's exchange could change the
        // port's last error afterwards.
        failure = {E_TEXT_OPEN_FAILED, name, path, m_port->lastError(),
                   m_port->lastErrorText()};
        viewLastError();
    }
    showPortFailure(failure);               // the user asked for this port: always told
    return 1;
}

int CqvnBaseComm::closeCOMPort()
{
    const CExchange exchange(*this, LINK_FREE_TIMEOUT);
    if (!exchange.taken())
        return 1;
    // Closing a port that is not open succeeds.
    if (!m_port->isOpen())
        return 0;
    if (m_port->close())
        return 0;
    viewLastError();
    return 1;
}

int CqvnBaseComm::setBoudRate(int baud)
{
    sPortFailure failure;
    {
        const CExchange exchange(*this, LINK_FREE_TIMEOUT);
        if (!exchange.taken() || !m_port->isOpen())
            return 1;
        // Bytes still waiting to go out belong to the old rate and would be garbled if the rate
        // changed under them.
        _flushCommPort();
        if (m_port->setBaudRate(baud)) {
            m_recovery.noteRateSet(CLinkRecovery::Clock::now());
            m_warnedError = NO_REPORTED_ERROR;
            return 0;
        }
        const int error = m_port->lastError();
        if (_warnsOf(error)) {
            qCWarning(lcQvnComm) << "cannot set" << m_portName << "to" << baud
                                 << m_port->lastErrorText();
        }
        viewLastError();
        // A successful change clears m_warnedError but not this one, so a port that fails now and
        // then with the same error shows one box until another error comes or a port is opened.
        if (error == m_reportedConfigureError)
            return 1;                       // the supervision probes again: told once
        m_reportedConfigureError = error;
        failure = {E_TEXT_CONFIGURE_FAILED, m_portName, m_portPath, error,
                   m_port->lastErrorText()};
    }
    showPortFailure(failure);
    return 1;
}

// True for an error that differs from the last one logged, or once WARNING_REPEAT has passed. A
// suppressed call leaves m_warnedAt alone, so a lasting error is still logged once per interval
// however often it is met.
bool CqvnBaseComm::_warnsOf(int error)
{
    const CLinkRecovery::Clock::time_point now = CLinkRecovery::Clock::now();
    if (error == m_warnedError && now - m_warnedAt < WARNING_REPEAT)
        return false;
    m_warnedError = error;
    m_warnedAt = now;
    return true;
}

// False also when the link could not be taken, so it means "not known to have fallen back".
bool CqvnBaseComm::driveRateFellBack()
{
    const CExchange exchange(*this, LINK_FREE_TIMEOUT);
    return exchange.taken() && _rateLeft();
}

// The late bound: at a higher rate than 19200 Bd it holds from 2050 ms after the last telegram
// taken (RATE_FALLBACK and FALLBACK_MARGIN).
bool CqvnBaseComm::_rateLeft() const
{
    return m_port->isOpen()
           && m_recovery.rateFellBack(m_port->baudRate(), CLinkRecovery::Clock::now());
}

// The early bound, used only on a line already silent. At 57600 Bd with the last telegram taken
// 1900 ms ago, _rateLeft is still false, but this is true from 1800 ms on.
bool CqvnBaseComm::_silentLineAtALeftRate() const
{
    return m_lineSilent && m_port->isOpen()
           && m_recovery.rateMayHaveFallenBack(m_port->baudRate(),
                                               CLinkRecovery::Clock::now());
}

// Neither this nor the call in setOnlineState is locked, so the listener has to be set before
// other threads use the link.
void CqvnBaseComm::setStateListener(std::function<void()> listener)
{
    m_stateListener = std::move(listener);
}

// Takes no exchange, so it can cut short one that is running. The flag is set before the waits are
// cancelled: a request woken by that finds it and is not sent again.
void CqvnBaseComm::shutDown()
{
    m_shutDown = true;
    m_port->cancelWaits();
}

int CqvnBaseComm::getBoudRate(int &baud) const
{
    if (!m_port->isOpen())
        return 1;
    baud = m_port->baudRate();
    return 0;
}

// Succeeds with the drive's ACK; no answer is read.
int CqvnBaseComm::setDevData(quint8 command, QByteArrayView data)
{
    return _setCommandGetData(command, data, false, nullptr, nullptr);
}

// answerLength goes in as the payload length expected and comes back as the length received. On
// failure both outputs keep what they held.
int CqvnBaseComm::setDevData(E2180Command command, QByteArrayView data, QByteArray &answer,
                             int &answerLength)
{
    return _setCommandGetData(command, data, true, &answer, &answerLength);
}

int CqvnBaseComm::getDevData(quint8 command, QByteArray &answer, int &answerLength)
{
    return _setCommandGetData(command, QByteArrayView(), true, &answer, &answerLength);
}

bool CqvnBaseComm::getOnlineState() const
{
    const std::scoped_lock lock(m_onlineLock);
    return m_online;
}

void CqvnBaseComm::setOnlineState(bool online)
{
    bool changed = false;
    {
        const std::scoped_lock lock(m_onlineLock);
        changed = m_online != online;
        m_online = online;
    }
    // Called after the lock is released, so the listener may ask for the online state. A request
    // gets here with the link held, so a listener that sent a request from this call would wait
    // for the link in vain.
    if (changed && m_stateListener)
        m_stateListener();
}

// Switching the watch, on or off, also forgets a loss already found; until then _setCommandGetData
// refuses every request.
void CqvnBaseComm::setLossWatch(bool on)
{
    m_lossWatch = on;
    m_lost = false;
}

// The common path of all requests. The output pointers are followed only when an answer is
// awaited, so the overload without one may pass null.
int CqvnBaseComm::_setCommandGetData(quint8 command, QByteArrayView data, bool awaitAnswer,
                                     QByteArray *answer, int *answerLength)
{
    if (data.size() > NTelegram::MAX_DATA_LENGTH) {
        qCWarning(lcQvnComm) << "request" << command << "too long:" << data.size();
        return 1;                                       // refused without sending
    }
    const int expectedLength = awaitAnswer ? *answerLength : 0;
    // Checked before the link is taken: the expected payload and its header have to fit into one
    // telegram buffer.
    if (awaitAnswer && (expectedLength < 0
                        || expectedLength > NTelegram::DATABUFFER_LENGTH
                                                - NTelegram::DATAHEADER_LENGTH)) {
        qCWarning(lcQvnComm) << "request" << command << "expects" << expectedLength;
        return 1;
    }
    int result = 1;
    sPortFailure failure;
    {
        const CExchange exchange(*this, LINK_FREE_TIMEOUT);
        if (!exchange.taken())
            return 1;                                   // the link stayed busy: nothing sent
        if (m_lost) {
            _logMessage(QStringLiteral("The link is lost: request not sent."));
            setOnlineState(false);
            return 1;
        }
        if (m_shutDown)
            return 1;
        if (_rateLeft() || _silentLineAtALeftRate()) {
            // the drive is back at 19200 Bd if it is there at all: the supervision follows it
            _logMessage(QStringLiteral("The drive has left the link's rate: request not sent."));
            setOnlineState(false);          // the listener hears of it only as the link goes
            return 1;
        }
        if (m_lineSilent && _givesWay()) {
            // the request before met silence: the operation waiting goes first
            _logMessage(QStringLiteral("The line is silent and an operation waits: "
                                       "request not sent."));
            return 1;                       // offline since that request
        }

        m_commandExecuted = false;
        m_writeFailed = false;
        // Wraps from 255 to 0. The answer is checked against this number, so a late answer to an
        // earlier request is not taken for this one's.
        const quint8 counter = quint8(m_counter.load() + 1);
        m_counter = counter;
        const QByteArray telegram = NTelegram::build(counter, command, data);
        const sRequest request{counter, command, awaitAnswer, expectedLength};
        QByteArray payload;
        switch (_writeDataToPort(telegram, request, payload)) {
        case ESent::NotAcknowledged:
            _logMessage(QStringLiteral("Error during transmission."));
            break;
        // Here only the ACK has come, so an awaited answer still has to be read. With Answered,
        // the path for damaged replies has already put it into payload.
        case ESent::Acknowledged:
            if (!awaitAnswer || _receiveDataFromWdu(request, payload))
                result = 0;
            break;
        case ESent::Answered:
            result = 0;
            break;
        case ESent::AnswerRefused:
            break;
        }
        // A failed request alone does not mean a lost drive, since it may have refused the
        // command. Under the loss watch a status request decides, and after a loss no further
        // request goes out.
        if (result != 0 && m_lossWatch && !_answersProbe()) {
            _logMessage(QStringLiteral("No answer to the status either: the link is lost."));
            m_lost = true;
        }
        m_commandExecuted = true;
        setOnlineState(result == 0);

        if (result == 0 && awaitAnswer) {
            *answer = payload;
            *answerLength = int(payload.size());
        }
        // The port is examined only when a write failed although it was open; a drive that does
        // not answer is no port error.
        const int error = m_writeFailed ? _untoldPortError() : 0;
        if (error == 0)
            return result;
        failure = {E_TEXT_CONFIGURE_FAILED, m_portName, m_portPath, error,
                   m_port->lastErrorText()};
    }
    showPortFailure(failure);           // the cause, before the caller reports its failure
    return result;
}

// Sends the telegram until a reply settles it. Acknowledged leaves the answer to the caller,
// Answered has filled payload, AnswerRefused means the drive took the request but no good answer
// came, and NotAcknowledged covers silence, refusal and a failed write.
CqvnBaseComm::ESent CqvnBaseComm::_writeDataToPort(const QByteArray &telegram,
                                                   const sRequest &request, QByteArray &payload)
{
    CLinkRecovery::sSend send;
    send.wire = _wireTime(int(telegram.size()));
    send.baud = m_port->baudRate();
    send.awaitsAnswer = request.awaitsAnswer;
    const bool restarting = m_restartWait.load();
    send.limit = restarting ? CLinkRecovery::RESTART_LIMIT : CLinkRecovery::REQUEST_LIMIT;
    m_requestLimit = send.limit;
    bool askedAgain = false;                            // once per request
    // a NAK with no answer behind it was a refusal: the drive's later NAKs to this request
    // are taken as refusals at once
    bool refused = false;
    // After a silent request the next one gets a single send, so a cut line costs each caller one
    // wait. The first reply byte lifts this.
    const int sends = m_lineSilent ? 1 : (restarting ? RESTART_SENDS : m_sendLimit.load());
    bool anyReply = false;
    int silentInARow = 0;
    for (int attempt = 1; attempt <= sends; ++attempt) {
        const auto now = CLinkRecovery::Clock::now();
        // The first send goes out unconditionally. A later one needs a drive still at this rate
        // and enough time before the request's limit, and is dropped when the caller gives way
        // after enough silent sends in a row.
        if (attempt > 1
            && (m_shutDown || m_recovery.rateFellBack(send, now)
                || !m_recovery.timeLeft(send, now)
                || (silentInARow >= (m_heardSinceOpen ? GIVING_WAY_SILENCES : 1)
                    && _givesWay())))
            break;
        // Leaves before the line is marked silent below: the port failed, which tells nothing
        // about the drive.
        if (!_writeDataToPortLL(telegram, request.command))
            return ESent::NotAcknowledged;
        send.sentAt = CLinkRecovery::Clock::now();
        if (attempt == 1) {
            // The request's limit counts from the first send; m_requestSentAt passes it on to the
            // reading of the answer.
            send.requestSentAt = send.sentAt;
            m_requestSentAt = send.sentAt;
        }
        QByteArray reply;
        const bool replied = _readDataFromPort(reply, E_RECEIVE_BYTE, 1, request.command,
                                               m_recovery.replyWait(send));
        // Has to follow every send, answered or not: it sets the flags from which replyWait finds
        // the next send's wait.
        m_recovery.noteReply(send, replied);
        silentInARow = replied ? 0 : silentInARow + 1;
        if (!replied)
            continue;                                   // the same telegram again
        anyReply = true;
        m_lineSilent = false;
        m_heardSinceOpen = true;
        const quint8 byte = quint8(reply[0]);
        if (byte == NTelegram::ACK || byte == NTelegram::NAK) {
            // What remains is the drive's own delay: a reply byte seen 30 ms after the send, with
            // 12 ms for the telegram and 1 ms for the byte on the line, counts as 17 ms. Other
            // bytes are left out, since they may not be a reply to this send.
            m_recovery.noteReplyDelay(std::chrono::ceil<std::chrono::milliseconds>(
                                          CLinkRecovery::Clock::now() - send.sentAt)
                                      - send.wire - _wireTime(1));
            m_recovery.noteTaken(send.sentAt + send.wire);
        }
        if (byte == NTelegram::ACK)
            return ESent::Acknowledged;
        // to a request awaiting an answer, a NAK may be a damaged ACK with the answer behind
        if (byte == NTelegram::NAK && (!request.awaitsAnswer || refused))
            continue;
        if (!request.awaitsAnswer) {
            _settleLine();                              // a stray byte: more may follow
            continue;
        }
        const ESent behind = _answerBehindDamagedReply(byte, request, payload, askedAgain);
        // Whether the answer was good or not, its coming shows that the drive took the request, so
        // its fall-back counts anew from this send.
        if (behind != ESent::NotAcknowledged) {
            m_recovery.noteTaken(send.sentAt + send.wire);
            return behind;
        }
        refused = refused || byte == NTelegram::NAK;
    }
    // Silent only if no send got a byte. What may still be in the port's buffers is then dropped,
    // so the next request does not read it as its reply.
    m_lineSilent = !anyReply;
    _purgeCommPort();
    _flushCommPort();
    return ESent::NotAcknowledged;
}

// Finds out what a reply byte other than ACK meant when an answer is due: a refusal, a damaged ACK
// with the answer behind it, or the answer's own first byte after a lost ACK. NotAcknowledged lets
// the caller send the request again.
CqvnBaseComm::ESent CqvnBaseComm::_answerBehindDamagedReply(quint8 reply,
                                                            const sRequest &request,
                                                            QByteArray &payload,
                                                            bool &askedAgain)
{
    // The length byte counts the bytes after it. For a 10-byte answer it is 9: a reply byte 9 with
    // nine more bytes that check out is the answer without its ACK, while any other reply byte
    // with nine more is a damaged ACK, and the tenth byte is still to be read.
    const int length = request.telegramLength();
    const quint8 lengthByte = quint8(length - 1);
    // An answer right behind the reply byte comes in its burst: all of it behind a damaged
    // ACK, all but the length byte when the ACK was lost and the reply byte is that one.
    QByteArray behind = m_port->read(length - 1, BYTE_GAP, BYTE_GAP);
    bool ackLost = false;
    if (behind.isEmpty()) {
        // a damaged ACK of a device that answers later in its window, or a damaged refusal
        behind = _readBurst(length, m_recovery.answerWait());
        if (behind.isEmpty())
            return ESent::NotAcknowledged;              // a refusal: the line is quiet
    } else if (behind.size() == length - 1) {
        const QByteArray whole = QByteArray(1, char(reply)) + behind;
        // The length byte alone is not proof, as a damaged ACK may happen to have its value; the
        // whole telegram has to pass the check as well.
        ackLost = reply == lengthByte
                  && NTelegram::checkAnswer(whole, request.counter, request.answerLength)
                         == NTelegram::ETelegramCheck::Ok;
        if (ackLost)
            behind = whole;
        else
            behind += m_port->read(1, BYTE_GAP, BYTE_GAP);  // the last byte of the answer
    }
    const QByteArray &answer = behind;
    // Neither the length byte nor the number of bytes fits, so nothing tells where an answer would
    // begin.
    if (quint8(answer[0]) != lengthByte && answer.size() != length) {
        // No answer: dropped until the line is quiet.
        if (_dataLogged())
            writeLogData(hexDump(answer.first(1)), CLogComm::E_LOG_RECEIVED);
        _settleLine();
        // The flag belongs to the caller's loop, so a request asks for a lost answer once, however
        // many sends meet such bytes.
        if (askedAgain)
            return ESent::NotAcknowledged;
        askedAgain = true;
        return _askForLostAnswer(request, payload);
    }
    if (quint8(answer[0]) != lengthByte) {
        // The bytes of one answer with its length byte damaged: nothing is behind them.
        if (_dataLogged())
            writeLogData(hexDump(answer.first(1)), CLogComm::E_LOG_RECEIVED);
        _purgeCommPort();
        if (!_writeDataToPortLL(QByteArray(1, char(NTelegram::NAK)), request.command))
            return ESent::NotAcknowledged;
        // The damaged answer was the first of MAXTRAIL, so one fewer is left.
        return _receiveDataFromWdu(request, payload, nullptr, MAXTRAIL - 1)
                   ? ESent::Answered
                   : ESent::AnswerRefused;
    }
    _logMessage(QStringLiteral("Damaged reply: the answer behind it is checked."));
    // The answer may still be cut or damaged; it takes the place of the first read and is asked
    // for again if it fails the check.
    return _receiveDataFromWdu(request, payload, &answer) ? ESent::Answered
                                                          : ESent::AnswerRefused;
}

CqvnBaseComm::ESent CqvnBaseComm::_askForLostAnswer(const sRequest &request,
                                                    QByteArray &payload)
{
    if (!_writeDataToPortLL(QByteArray(1, char(NTelegram::NAK)), request.command))
        return ESent::NotAcknowledged;
    const int length = request.telegramLength();
    const auto asked = CLinkRecovery::Clock::now();
    const QByteArray answer = _readBurst(length, ANSWER_TIMEOUT);
    // Silence after the NAK counts as no reply, so the caller may send the whole request again.
    if (answer.isEmpty()) {
        _purgeCommPort();
        return ESent::NotAcknowledged;
    }
    // Only a whole answer is measured, because the time of all its bytes on the line is
    // subtracted.
    if (answer.size() == length)
        _noteAnswerDelay(CLinkRecovery::Clock::now() - asked, length);
    // the lost answer was the device's first
    return _receiveDataFromWdu(request, payload, &answer, MAXTRAIL - 1) ? ESent::Answered
                                                                        : ESent::AnswerRefused;
}

void CqvnBaseComm::_noteAnswerDelay(CLinkRecovery::Clock::duration took, int bytes)
{
    m_recovery.noteAnswerDelay(std::chrono::ceil<std::chrono::milliseconds>(took)
                               - _wireTime(bytes));
}

// Rounded up, so a wait built on it does not end early: 240 bits at 19200 Bd take 12.5 ms and
// count as 13. An unknown rate gives 0 instead of a division by zero.
std::chrono::milliseconds CqvnBaseComm::_wireTime(int bytes) const
{
    const int baud = m_port->baudRate();
    if (baud <= 0)
        return std::chrono::milliseconds(0);
    return std::chrono::milliseconds((qint64(bytes) * BITS_PER_BYTE * 1000 + baud - 1) / baud);
}

// Waits long for the first byte, while BYTE_GAP of silence ends the burst after it. Empty means
// silence; fewer bytes than count mean that the burst broke off.
QByteArray CqvnBaseComm::_readBurst(int count, std::chrono::milliseconds firstByteWait)
{
    QByteArray bytes = m_port->read(1, firstByteWait, BYTE_GAP);
    if (!bytes.isEmpty() && count > 1)
        bytes += m_port->read(count - 1, ANSWER_TIMEOUT, BYTE_GAP);
    return bytes;
}

bool CqvnBaseComm::_writeDataToPortLL(QByteArrayView bytes, quint8 command)
{
    if (!m_port->isOpen() || !m_port->write(bytes)) {
        // Stays set for the rest of the request, so one failed write is enough to have the port
        // examined at its end. A closed port does not count.
        m_writeFailed = m_writeFailed || m_port->isOpen();
        _logMessage(QStringLiteral("WriteFile failed, but isn't delayed"));
        viewLastError();
        return false;
    }
    if (!_dataLogged())
        return true;
    // A single byte is an ACK or NAK and holds nothing secret; the offsets to hide apply to
    // telegrams only.
    const bool isTelegram = bytes.size() > 1;
    writeLogData(hexDump(bytes, isTelegram ? secretBytes(command, false, int(bytes.size()))
                                           : sMaskRange()),
                 CLogComm::E_LOG_SENT);
    return true;
}

// Reads up to `answers` answers, acknowledging the first good one and sending a NAK for each that
// fails. firstAnswer is one the caller has already read: it counts as the first attempt and goes
// through the same checks.
bool CqvnBaseComm::_receiveDataFromWdu(const sRequest &request, QByteArray &payload,
                                       const QByteArray *firstAnswer, int answers)
{
    const QByteArray nak(1, char(NTelegram::NAK));
    const int length = request.telegramLength();
    bool anyHeard = firstAnswer != nullptr;
    int silentWindows = 0;                  // in a row
    for (int attempt = 1; attempt <= answers; ++attempt) {
        QByteArray answer;
        bool read = false;
        if (attempt == 1 && firstAnswer) {
            answer = *firstAnswer;
            read = _takeTelegramRead(answer, length, request.command);
        } else {
            const auto asked = CLinkRecovery::Clock::now();
            bool heard = false;
            read = _readDataFromPort(answer, E_RECEIVE_TELEGRAM, length, request.command,
                                     ANSWER_TIMEOUT, &heard);
            // Damaged or cut answers are not measured, as their length on the line is not known.
            if (read)
                _noteAnswerDelay(CLinkRecovery::Clock::now() - asked, length);
            anyHeard = anyHeard || heard;
            // Only windows without a single byte count; a damaged answer starts the count again,
            // since the drive is evidently there.
            silentWindows = heard ? 0 : silentWindows + 1;
            // a drive silent for whole windows has gone rather than lost its answer: asked
            // again once, and only while the caller's wait stays within the request's limit;
            // it acknowledged the request, so the line is not silent and nothing gives way
            if (!heard && attempt < answers
                && (silentWindows >= SILENT_ANSWER_WINDOWS
                    || !CLinkRecovery::answerTimeLeft(m_requestSentAt,
                                                      CLinkRecovery::Clock::now(),
                                                      m_requestLimit)))
                break;
        }
        // a whole telegram of the expected length has nothing behind it: refused at once
        if (read && NTelegram::checkAnswer(answer, request.counter, request.answerLength)
                        == NTelegram::ETelegramCheck::Ok) {
            (void)_writeDataToPortLL(QByteArray(1, char(NTelegram::ACK)), request.command);
            // The payload counts from here on even if the ACK could not be written, because the
            // answer itself was checked.
            payload = NTelegram::payload(answer);
            return true;
        }
        if (!_writeDataToPortLL(nak, request.command))
            return false;
    }
    // the drive went silent after its ACK: the line is cut as after a silent request
    m_lineSilent = m_lineSilent || !anyHeard;
    return false;
}

// Reads either one reply byte or a whole telegram, and leaves the line quiet when it fails.
bool CqvnBaseComm::_readDataFromPort(QByteArray &buffer, EReceiveOption option, int length,
                                     quint8 command, std::chrono::milliseconds wait,
                                     bool *heard)
{
    buffer.clear();
    if (option == E_RECEIVE_TELEGRAM) {
        // the whole telegram in one read, so the reader wakes once for it
        buffer = m_port->read(length, wait, BYTE_GAP);
        // Set before the telegram is judged, since a refused one is cleared from the buffer and
        // would look like silence.
        if (heard)
            *heard = !buffer.isEmpty();
        return _takeTelegramRead(buffer, length, command);
    }
    buffer = m_port->read(1, wait, BYTE_GAP);
    const bool ok = !buffer.isEmpty();
    // A timeout is logged as "00", like a received zero byte; the message after it tells the two
    // apart.
    if (_dataLogged())
        writeLogData(ok ? hexDump(buffer.first(1)).trimmed() : QStringLiteral("00"),
                     CLogComm::E_LOG_RECEIVED);
    if (!ok) {
        _logMessage(QStringLiteral("Error, TimeOut Method Receive()"));
        _purgeCommPort();                   // silent for the whole wait: nothing is coming
    }
    return ok;
}

// Accepts the telegram only if its length byte and the number of bytes both fit; the checksum is
// left to the caller. A refused one leaves the buffer empty and the line cleared.
bool CqvnBaseComm::_takeTelegramRead(QByteArray &buffer, int length, quint8 command)
{
    bool ok = false;
    bool settled = buffer.isEmpty();        // silent for the whole wait: nothing is coming
    if (!buffer.isEmpty()) {
        // Read as signed, so a damaged length byte of 128 or more turns negative and is raised to
        // 0 for the log below.
        const int announced = qint8(buffer[0]);
        int logLength = length;
        if (announced == length - 1) {
            ok = buffer.size() == length;   // a cut telegram is refused
        } else {
            writeLogData(QStringLiteral("Signs awaited: %1, Signs received:%2")
                             .arg(length - 1)
                             .arg(announced),
                         CLogComm::E_LOG_RECEIVED);
            // For 10 expected bytes, an announced 4 shows 4 bytes in the log, while any larger
            // count than 9 shows 10. Missing bytes are filled up with zeros there.
            if (announced < length - 1)
                logLength = std::max(announced, 0);
            // all bytes came and only the length byte is damaged: none is behind them
            QByteArray asExpected = buffer;
            asExpected[0] = char(length - 1);
            // The expected length byte is put in and the sum tried again: if it comes out right,
            // the whole telegram is here and the wait for late bytes can be spared.
            settled = buffer.size() == length && NTelegram::checksum(asExpected) == 0;
        }
        if (_dataLogged()) {
            const QByteArray shown = buffer.leftJustified(logLength, '\0', true);
            writeLogData(hexDump(shown, secretBytes(command, true, announced + 1)),
                         CLogComm::E_LOG_RECEIVED);
        }
    }
    if (!ok) {
        _logMessage(QStringLiteral("Error, TimeOut Method Receive()"));
        buffer.clear();
        // When nothing more can come, a purge is enough. Otherwise the rest of the telegram may
        // still be on its way and would be read as the next answer.
        if (settled)
            _purgeCommPort();
        else
            _settleLine();
    }
    return ok;
}

// True only in the thread named by _setGivingWay while its function reports others waiting. That
// function runs under this lock, so it must not call _setGivingWay itself.
bool CqvnBaseComm::_givesWay() const
{
    const std::scoped_lock lock(m_givingWayLock);
    return m_givingWayThread == std::this_thread::get_id() && m_othersWait && m_othersWait();
}

// An empty function or a default thread id ends the giving way, as no running thread has that id.
void CqvnBaseComm::_setGivingWay(std::thread::id thread, std::function<bool()> othersWait)
{
    const std::scoped_lock lock(m_givingWayLock);
    m_givingWayThread = thread;
    m_othersWait = std::move(othersWait);
}

// Sends one status request, without repeats, on the link the caller already holds. It asks whether
// anything is there, not whether the status is good.
bool CqvnBaseComm::_answersProbe()
{
    if (m_shutDown || _rateLeft())
        return false;
    const quint8 counter = quint8(m_counter.load() + 1);
    m_counter = counter;
    if (!_writeDataToPortLL(NTelegram::build(counter, CMD_STATUS, {}), CMD_STATUS))
        return false;
    QByteArray reply;
    if (!_readDataFromPort(reply, E_RECEIVE_BYTE, 1, CMD_STATUS))
        return false;                                   // the line is settled already
    // Even a NAK or a damaged byte shows that a drive is on the line; what follows it is dropped.
    if (quint8(reply[0]) != NTelegram::ACK) {
        _settleLine();
        return true;
    }
    const QByteArray answer = m_port->read(NTelegram::DATABUFFER_LENGTH, ANSWER_TIMEOUT,
                                           BYTE_GAP);
    if (_dataLogged())
        writeLogData(hexDump(answer), CLogComm::E_LOG_RECEIVED);
    // The answer is acknowledged unchecked: its content does not matter, and the ACK closes the
    // exchange for the drive.
    if (!answer.isEmpty())
        (void)_writeDataToPortLL(QByteArray(1, char(NTelegram::ACK)), CMD_STATUS);
    return true;
}

// Sets the rate the port already has, which changes nothing on a working port but brings out the
// error of a broken one. Returns 0 for an error already told; setBoudRate shares that memory, so
// both together show one box.
int CqvnBaseComm::_untoldPortError()
{
    if (m_port->setBaudRate(m_port->baudRate()))
        return 0;
    viewLastError();
    const int error = m_port->lastError();
    if (error == 0 || error == m_reportedConfigureError)
        return 0;
    m_reportedConfigureError = error;
    return error;
}

// Reads and drops bytes until one read finds BYTE_GAP of silence. The number of rounds is bounded,
// so a line that never falls quiet cannot hold the link forever.
void CqvnBaseComm::_settleLine()
{
    int dropped = 0;
    for (int round = 0; round < SILENCE_READS; ++round) {
        // its bytes are not logged: they may belong to a secret
        const qsizetype late = m_port->read(NTelegram::DATABUFFER_LENGTH, BYTE_GAP,
                                            BYTE_GAP).size();
        if (late == 0)
            break;
        dropped += int(late);
    }
    if (dropped > 0)
        _logMessage(QStringLiteral("Late bytes dropped: %1").arg(dropped));
    _purgeCommPort();
}

// A closed port is passed over and a failure only logged, as the exchange can go on without it.
void CqvnBaseComm::_purgeCommPort()
{
    if (m_port->isOpen() && !m_port->purgeInput())
        _logMessage(QStringLiteral("Error, PurgeComm"));
}

// Lets written bytes go out instead of dropping them; the input is left as it is.
void CqvnBaseComm::_flushCommPort()
{
    if (m_port->isOpen() && !m_port->drainOutput())
        _logMessage(QStringLiteral("Error, FlushFileBuffers"));
}

// Only waits: the link is not taken, and another exchange may begin before the caller acts on the
// result.
bool CqvnBaseComm::waitForExchangeEnd(std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_exchangeStateLock);
    return m_exchangeDone.wait_for(lock, wait, [this]() { return !m_exchangeBusy; });
}

// Marks the link busy with a flag, so the mutex is held just for the test and not for a whole
// exchange. After a timeout nothing is taken and _endExchange must not be called.
bool CqvnBaseComm::_beginExchange(std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_exchangeStateLock);
    if (!m_exchangeDone.wait_for(lock, wait, [this]() { return !m_exchangeBusy; }))
        return false;
    m_exchangeBusy = true;
    return true;
}

void CqvnBaseComm::_endExchange()
{
    {
        // Cleared under the lock, so a thread between testing the flag and falling asleep does not
        // miss the wake-up.
        const std::scoped_lock lock(m_exchangeStateLock);
        m_exchangeBusy = false;
    }
    m_exchangeDone.notify_all();            // requests and waiters for the end alike
}

void CqvnBaseComm::_logMessage(const QString &text)
{
    writeLogData(text, CLogComm::E_LOG_MESSAGE);
}
