#include "CqvnBaseComm.h"

#include "NTelegram.h"

#include "CSerialPort.h"
#include "NMessageBox.h"
#include "NPortNames.h"

#include <QLoggingCategory>

#include <thread>

namespace
{
Q_LOGGING_CATEGORY(lcQvnComm, "qvn.comm")

constexpr int NO_MASK = -1;

struct sMaskRange
{
    int first = NO_MASK;    // telegram offsets of secret payload bytes, both included
    int last = NO_MASK;
};

// The know-how password and the unlock code never reach the log in clear.
sMaskRange secretBytes(quint8 command, bool isAnswer, int telegramLength)
{
    constexpr int PASSWORD_FIRST = NTelegram::DATAOFFSET + 2;
    constexpr int PASSWORD_LAST = NTelegram::DATAOFFSET + 9;
    if (!isAnswer && command == CMD_WRITE_PASSWORD)
        return {PASSWORD_FIRST, PASSWORD_LAST};
    if (isAnswer && command == CMD_READ_PASSWORD)
        return {PASSWORD_FIRST, PASSWORD_LAST};
    if (!isAnswer && command == CMD_UNLOCK)
        return {NTelegram::DATAOFFSET, telegramLength - 2};
    return {};
}

QString hexDump(QByteArrayView bytes, sMaskRange mask = {})
{
    QString text;
    text.reserve(bytes.size() * 3);
    for (int i = 0; i < int(bytes.size()); ++i) {
        if (i >= mask.first && i <= mask.last && mask.first != NO_MASK)
            text += QStringLiteral("** ");
        else
            text += QStringLiteral("%1 ").arg(quint8(bytes[i]), 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}
} // namespace

// Holds the link for one exchange, or for opening, closing and re-configuring the port.
class CqvnBaseComm::CExchange
{
public:
    CExchange(CqvnBaseComm &link, std::chrono::milliseconds wait)
        : m_link(link), m_taken(link._beginExchange(wait)) {}
    ~CExchange()
    {
        if (m_taken)
            m_link._endExchange();
    }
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

CqvnBaseComm::CqvnBaseComm(std::unique_ptr<CBytePort> port)
    : m_port(std::move(port))
{
}

CqvnBaseComm::~CqvnBaseComm()
{
    if (m_port->isOpen())
        m_port->close();
}

void CqvnBaseComm::viewLastError()
{
    const QString text = m_port->lastErrorText();
    if (m_errorReportMode == E_REPORT_TO_MESSAGE_BOX)
        NMessageBox::show(QStringLiteral("GetLastError"), text, EMsgButtons::Ok,
                          EMsgIcon::Information);
    else
        writeLogData(text + u'\n', CLogComm::E_LOG_SYSTEM_ERROR);
}

int CqvnBaseComm::createLogFile(const QString &name, const QString &mode)
{
    if (!m_log)
        m_log = std::make_unique<CLogComm>();
    return m_log->openLogFile(name.isEmpty() ? QStringLiteral("RS232Log.log") : name, mode);
}

int CqvnBaseComm::writeLogData(const QString &text, CLogComm::ELogDataType type)
{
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
    if (!m_log)
        return 1;
    m_dataLogging = on;
    return 0;
}

int CqvnBaseComm::openCOMPort(const QString &name)
{
    const CExchange exchange(*this, LINK_FREE_TIMEOUT);
    if (!exchange.taken())
        return 1;
    if (m_port->isOpen())
        m_port->close();
    const QString path = NPortNames::devicePathForPort(name);
    if (path.isEmpty() || !m_port->open(path, DEFAULT_BAUD)) {
        qCWarning(lcQvnComm) << "cannot open" << name << m_port->lastErrorText();
        NMessageBox::show(QStringLiteral("Error"), QStringLiteral("Unable to open the port."),
                          EMsgButtons::Ok, EMsgIcon::Error);
        viewLastError();
        return 1;
    }
    _flushCommPort();
    return 0;
}

int CqvnBaseComm::closeCOMPort()
{
    const CExchange exchange(*this, LINK_FREE_TIMEOUT);
    if (!exchange.taken())
        return 1;
    if (!m_port->isOpen())
        return 0;
    if (m_port->close())
        return 0;
    viewLastError();
    return 1;
}

int CqvnBaseComm::setBoudRate(int baud)
{
    const CExchange exchange(*this, LINK_FREE_TIMEOUT);
    if (!exchange.taken() || !m_port->isOpen())
        return 1;
    _flushCommPort();
    if (!m_port->setBaudRate(baud)) {
        NMessageBox::show(QStringLiteral("Error"),
                          QStringLiteral("Unable to configure the serial port"), EMsgButtons::Ok,
                          EMsgIcon::Error);
        viewLastError();
        return 1;
    }
    return 0;
}

int CqvnBaseComm::getBoudRate(int &baud) const
{
    if (!m_port->isOpen())
        return 1;
    baud = m_port->baudRate();
    return 0;
}

int CqvnBaseComm::setDevData(quint8 command, QByteArrayView data)
{
    return _setCommandGetData(command, data, false, nullptr, nullptr);
}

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
    const std::scoped_lock lock(m_onlineLock);
    m_online = online;
}

int CqvnBaseComm::_setCommandGetData(quint8 command, QByteArrayView data, bool awaitAnswer,
                                     QByteArray *answer, int *answerLength)
{
    if (data.size() > NTelegram::MAX_DATA_LENGTH) {
        qCWarning(lcQvnComm) << "request" << command << "too long:" << data.size();
        return 1;                                       // refused without sending
    }
    const int expectedLength = awaitAnswer ? *answerLength : 0;
    if (awaitAnswer && (expectedLength < 0
                        || expectedLength > NTelegram::DATABUFFER_LENGTH
                                                - NTelegram::DATAHEADER_LENGTH)) {
        qCWarning(lcQvnComm) << "request" << command << "expects" << expectedLength;
        return 1;
    }
    const CExchange exchange(*this, LINK_FREE_TIMEOUT);
    if (!exchange.taken())
        return 1;                                       // the link stayed busy: nothing sent

    m_commandExecuted = false;
    const quint8 counter = quint8(m_counter.load() + 1);
    m_counter = counter;
    const QByteArray telegram = NTelegram::build(counter, command, data);
    int result = 1;
    QByteArray payload;
    if (!_writeDataToPort(telegram, command))
        _logMessage(QStringLiteral("Error during transmission."));
    else if (!awaitAnswer || _receiveDataFromWdu(counter, command, expectedLength, payload))
        result = 0;
    m_commandExecuted = true;
    setOnlineState(result == 0);

    if (result == 0 && awaitAnswer) {
        *answer = payload;
        *answerLength = int(payload.size());
    }
    return result;
}

bool CqvnBaseComm::_writeDataToPort(const QByteArray &telegram, quint8 command)
{
    for (int attempt = 1; attempt <= MAXTRAIL; ++attempt) {
        if (!_writeDataToPortLL(telegram, command))
            return false;
        QByteArray reply;
        if (_readDataFromPort(reply, E_RECEIVE_BYTE, 1, command)
            && quint8(reply[0]) == NTelegram::ACK)
            return true;
    }
    _purgeCommPort();
    _flushCommPort();
    return false;
}

bool CqvnBaseComm::_writeDataToPortLL(QByteArrayView bytes, quint8 command)
{
    if (!m_port->isOpen() || !m_port->write(bytes)) {
        _logMessage(QStringLiteral("WriteFile failed, but isn't delayed"));
        viewLastError();
        return false;
    }
    const bool isTelegram = bytes.size() > 1;
    writeLogData(hexDump(bytes, isTelegram ? secretBytes(command, false, int(bytes.size()))
                                           : sMaskRange()),
                 CLogComm::E_LOG_SENT);
    return true;
}

bool CqvnBaseComm::_receiveDataFromWdu(quint8 counter, quint8 command, int expectedLength,
                                       QByteArray &payload)
{
    const QByteArray nak(1, char(NTelegram::NAK));
    for (int attempt = 1; attempt <= MAXTRAIL; ++attempt) {
        QByteArray answer;
        if (_readDataFromPort(answer, E_RECEIVE_TELEGRAM,
                              expectedLength + NTelegram::DATAHEADER_LENGTH, command)
            && NTelegram::checkAnswer(answer, counter, expectedLength)
                   == NTelegram::ETelegramCheck::Ok) {
            (void)_writeDataToPortLL(QByteArray(1, char(NTelegram::ACK)), command);
            payload = NTelegram::payload(answer);
            return true;
        }
        if (!_writeDataToPortLL(nak, command))
            return false;
    }
    return false;
}

bool CqvnBaseComm::_readDataFromPort(QByteArray &buffer, EReceiveOption option, int length,
                                     quint8 command)
{
    buffer.clear();
    bool ok = false;
    if (option == E_RECEIVE_BYTE) {
        buffer = m_port->read(1, ANSWER_TIMEOUT, BYTE_GAP);
        ok = !buffer.isEmpty();
        writeLogData(ok ? hexDump(buffer.first(1)).trimmed() : QStringLiteral("00"),
                     CLogComm::E_LOG_RECEIVED);
    } else {
        buffer = m_port->read(1, ANSWER_TIMEOUT, BYTE_GAP);
        int logLength = length;
        if (!buffer.isEmpty()) {
            std::this_thread::sleep_for(PAUSE_AFTER_LENGTH);
            const int announced = qint8(buffer[0]);
            if (announced == length - 1) {
                buffer += m_port->read(announced, ANSWER_TIMEOUT, BYTE_GAP);
                ok = buffer.size() == length;           // a cut telegram is refused
            } else {
                writeLogData(QStringLiteral("Signs awaited: %1, Signs received:%2")
                                 .arg(length - 1)
                                 .arg(announced),
                             CLogComm::E_LOG_RECEIVED);
                // the rest of that telegram is still arriving: let it end before purging
                if (announced > 0)
                    m_port->read(announced, ANSWER_TIMEOUT, BYTE_GAP);
                if (announced < length - 1)
                    logLength = std::max(announced, 0);
            }
            QByteArray shown = buffer.leftJustified(logLength, '\0', true);
            writeLogData(hexDump(shown, secretBytes(command, true, logLength)),
                         CLogComm::E_LOG_RECEIVED);
        }
    }
    if (!ok) {
        _logMessage(QStringLiteral("Error, TimeOut Method Receive()"));
        buffer.clear();
        _purgeCommPort();
    }
    return ok;
}

void CqvnBaseComm::_purgeCommPort()
{
    if (m_port->isOpen() && !m_port->purgeInput())
        _logMessage(QStringLiteral("Error, PurgeComm"));
}

void CqvnBaseComm::_flushCommPort()
{
    if (m_port->isOpen() && !m_port->drainOutput())
        _logMessage(QStringLiteral("Error, FlushFileBuffers"));
}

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
        const std::scoped_lock lock(m_exchangeStateLock);
        m_exchangeBusy = false;
    }
    m_exchangeDone.notify_one();
}

void CqvnBaseComm::_logMessage(const QString &text)
{
    writeLogData(text, CLogComm::E_LOG_MESSAGE);
}
