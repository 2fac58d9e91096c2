#include "CDevSim.h"

#include "NDevSimTelegram.h"
#include "NDevSimTypes.h"

#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace
{
constexpr int POLL_INTERVAL_MS = 10;
constexpr int READ_CHUNK = 512;
constexpr int BITS_PER_BYTE = 10;           ///< start bit, 8 data bits, stop bit
constexpr int LENGTH_BYTE_END = 2;          ///< ACK and length byte, when a gap follows them
constexpr int COUNTER_OFFSET = 1;

QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(
                                                                 std::strerror(errno)));
}

int baudOf(speed_t speed)
{
    switch (speed) {
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    case B230400:
        return 230400;
    default:
        return -1;
    }
}

// Copies that share no buffer with the original, so no Qt container is shared between the
// worker and the caller's thread.
QByteArray detached(const QByteArray &bytes)
{
    return QByteArray(bytes.constData(), bytes.size());
}

QString detached(const QString &text)
{
    return QString(text.constData(), text.size());
}

sDevSimState detached(const sDevSimState &state)
{
    sDevSimState copy = state;
    for (QString *text : {&copy.article, &copy.softwareName, &copy.softwareType,
                          &copy.softwareIdent, &copy.serialNumber, &copy.productionDate,
                          &copy.hardwareVersion, &copy.epromId, &copy.hardwareConfig,
                          &copy.password})
        *text = detached(*text);
    for (QByteArray *bytes : {&copy.parameterBlock, &copy.measurementData, &copy.debugData})
        *bytes = detached(*bytes);
    for (QByteArray &set : copy.motorSets)
        set = detached(set);
    QList<QByteArray> records;
    for (const QByteArray &record : state.firmwareRecords)
        records.append(detached(record));
    copy.firmwareRecords = records;
    return copy;
}

sDevSimConfig detached(const sDevSimConfig &config)
{
    sDevSimConfig copy = config;
    copy.unlockCode = detached(config.unlockCode);
    return copy;
}

bool setCloseOnExec(int fd)
{
    const int flags = fcntl(fd, F_GETFD);
    return flags >= 0 && fcntl(fd, F_SETFD, flags | FD_CLOEXEC) == 0;
}
} // namespace

CDevSim::CDevSim(const sDevSimConfig &config, const sDevSimState &state)
    : m_config(detached(config))
    , m_device(m_config, detached(state))
    , m_random(config.seed)
{
}

CDevSim::~CDevSim()
{
    stop();
    for (const int fd : {m_master, m_slave, m_wakeRead, m_wakeWrite}) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool CDevSim::start(QString *errorText)
{
    auto fail = [errorText](const QString &text) {
        if (errorText)
            *errorText = text;
        return false;
    };
    if (m_worker.joinable())
        return fail(QStringLiteral("the simulator runs already"));
    if (m_master < 0) {
        if (openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0)
            return fail(systemError("openpty"));
        std::array<char, 128> name{};
        if (ptsname_r(m_master, name.data(), name.size()) != 0)
            return fail(systemError("ptsname_r"));
        m_slavePath = QString::fromLocal8Bit(name.data());
        // Raw 19200 until the program sets its own line settings.
        termios settings{};
        if (tcgetattr(m_slave, &settings) != 0)
            return fail(systemError("tcgetattr"));
        cfmakeraw(&settings);
        settings.c_cflag |= CLOCAL | CREAD;
        cfsetspeed(&settings, B19200);
        if (tcsetattr(m_slave, TCSANOW, &settings) != 0)
            return fail(systemError("tcsetattr"));
        const int flags = fcntl(m_master, F_GETFL);
        if (flags < 0 || fcntl(m_master, F_SETFL, flags | O_NONBLOCK) != 0
            || !setCloseOnExec(m_master) || !setCloseOnExec(m_slave))
            return fail(systemError("fcntl"));
        std::array<int, 2> wake{};
        if (pipe2(wake.data(), O_CLOEXEC | O_NONBLOCK) != 0)
            return fail(systemError("pipe2"));
        m_wakeRead = wake[0];
        m_wakeWrite = wake[1];
    }
    {
        const std::scoped_lock lock(m_lock);
        m_lastValidAt = Clock::now();
    }
    m_stop = false;
    m_worker = std::thread(&CDevSim::_run, this);
    return true;
}

void CDevSim::stop()
{
    if (!m_worker.joinable())
        return;
    m_stop = true;
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wakeWrite, &wake, 1);
    m_worker.join();
    char drained[16];
    while (::read(m_wakeRead, drained, sizeof drained) > 0) {
    }
}

void CDevSim::injectFault(EDevSimFault fault, const sDevSimFault &setting)
{
    const std::scoped_lock lock(m_lock);
    if (setting.count == 0)
        m_faults.erase(fault);
    else
        m_faults[fault] = setting;
}

void CDevSim::clearFault(EDevSimFault fault)
{
    const std::scoped_lock lock(m_lock);
    m_faults.erase(fault);
}

void CDevSim::clearFaults()
{
    const std::scoped_lock lock(m_lock);
    m_faults.clear();
}

std::optional<sDevSimFault> CDevSim::fault(EDevSimFault fault) const
{
    const std::scoped_lock lock(m_lock);
    const auto it = m_faults.find(fault);
    if (it == m_faults.end())
        return std::nullopt;
    return it->second;
}

sDevSimState CDevSim::state() const
{
    const std::scoped_lock lock(m_lock);
    return detached(m_device.state());
}

bool CDevSim::setState(const sDevSimState &state, QString *errorText)
{
    return modifyState([&state](sDevSimState &current) { current = state; }, errorText);
}

bool CDevSim::modifyState(const std::function<void(sDevSimState &)> &change, QString *errorText)
{
    const std::scoped_lock lock(m_lock);
    sDevSimState changed = detached(m_device.state());
    change(changed);
    if (!NDevSimTypes::checkState(changed, errorText))
        return false;
    if (changed.baudRate != m_device.state().baudRate)
        m_lastValidAt = Clock::now();
    m_device.state() = detached(changed);
    return true;
}

int CDevSim::baudRate() const
{
    const std::scoped_lock lock(m_lock);
    return m_device.state().baudRate;
}

sDevSimCounters CDevSim::counters() const
{
    const std::scoped_lock lock(m_lock);
    return m_counters;
}

QList<sDevSimRequest> CDevSim::requestLog() const
{
    const std::scoped_lock lock(m_lock);
    QList<sDevSimRequest> log;
    for (const sDevSimRequest &request : m_log)
        log.append({request.index, request.counter, detached(request.data), request.baudRate});
    return log;
}

void CDevSim::clearRecords()
{
    const std::scoped_lock lock(m_lock);
    m_counters = {};
    m_log.clear();
}

void CDevSim::_run()
{
    std::array<char, READ_CHUNK> buffer{};
    while (!m_stop) {
        std::array<pollfd, 2> watched = {{{m_master, POLLIN, 0}, {m_wakeRead, POLLIN, 0}}};
        const int ready = ::poll(watched.data(), watched.size(), POLL_INTERVAL_MS);
        if (m_stop)
            break;
        if (ready > 0 && (watched[0].revents & POLLIN)) {
            const ssize_t count = ::read(m_master, buffer.data(), buffer.size());
            if (count > 0)
                _receive(QByteArray(buffer.data(), int(count)), Clock::now());
        } else if (ready > 0 && (watched[0].revents & (POLLHUP | POLLERR))) {
            _pause(std::chrono::milliseconds(POLL_INTERVAL_MS));    // no reader on the slave
        }
        _checkTimers(Clock::now());
    }
}

void CDevSim::_receive(const QByteArray &bytes, Clock::time_point now)
{
    {
        const std::scoped_lock lock(m_lock);
        if (_faultActive(EDevSimFault::CutLink)) {
            m_counters.bytesCut += bytes.size();
            _resetReceiver();
            return;
        }
        const int programBaud = _programBaudRate();
        if (programBaud != 0 && programBaud != m_device.state().baudRate) {
            // A UART at another rate reads garbage: no frame, no ACK survives it.
            m_counters.bytesDropped += bytes.size();
            _resetReceiver();
            return;
        }
        m_counters.bytesReceived += bytes.size();
    }
    for (const char byte : bytes) {
        const sOutputPlan plan = _receiveByte(quint8(byte), now);
        if (plan.parts.empty())
            continue;
        _send(plan);
        if (m_stop)
            return;
        now = Clock::now();     // the rest waited in the input buffer meanwhile
    }
}

CDevSim::sOutputPlan CDevSim::_receiveByte(quint8 byte, Clock::time_point now)
{
    if (m_awaitingReply && m_frame.isEmpty()) {
        if (byte == NDevSimTelegram::ACK || byte == NDevSimTelegram::NAK) {
            const std::scoped_lock lock(m_lock);
            return _onAnswerReply(byte, now);
        }
        m_awaitingReply = false;    // the program went on without answering: a new frame
    }
    if (m_frame.isEmpty()
        && (byte < NDevSimTelegram::MINIMUM_LENGTH_BYTE
            || byte > NDevSimTelegram::MAXIMUM_LENGTH_BYTE)) {
        const std::scoped_lock lock(m_lock);
        ++m_counters.bytesIgnored;
        return {};
    }
    m_frame.append(char(byte));
    m_lastByteAt = now;
    if (m_frame.size() < quint8(m_frame[0]) + 1)
        return {};
    const QByteArray telegram = m_frame;
    m_frame.clear();
    const std::scoped_lock lock(m_lock);
    return _onTelegram(telegram, now);
}

void CDevSim::_checkTimers(Clock::time_point now)
{
    if (!m_frame.isEmpty() && now - m_lastByteAt >= FRAME_GAP) {
        m_frame.clear();
        const std::scoped_lock lock(m_lock);
        ++m_counters.framesTimedOut;
    }
    if (m_awaitingReply && now - m_answerSentAt >= ANSWER_REPLY_TIMEOUT)
        m_awaitingReply = false;
    const std::scoped_lock lock(m_lock);
    if (m_device.state().baudRate != NDevSimTypes::DEFAULT_BAUD_RATE
        && now - m_lastValidAt >= m_config.revertAfter)
        _setBaudRate(NDevSimTypes::DEFAULT_BAUD_RATE, now);
}

void CDevSim::_resetReceiver()
{
    m_frame.clear();
    m_awaitingReply = false;
}

CDevSim::sOutputPlan CDevSim::_onTelegram(const QByteArray &telegram, Clock::time_point now)
{
    const NDevSimTelegram::ECheck check = NDevSimTelegram::checkRequest(telegram);
    const quint8 index = quint8(telegram[5]);
    const quint8 counter = quint8(telegram[COUNTER_OFFSET]);
    if (check == NDevSimTelegram::ECheck::Ok) {
        ++m_counters.telegramsPerIndex[index];
        m_lastValidAt = now;
    }
    if (_takeFault(EDevSimFault::Silent)) {
        ++m_counters.telegramsUnanswered;
        return {};
    }
    sOutputPlan plan;
    plan.baud = m_device.state().baudRate;
    const std::optional<sDevSimFault> delay = _takeFault(EDevSimFault::DelayReply);
    const std::chrono::milliseconds replyDelay = delay ? delay->duration
                                                       : std::chrono::milliseconds(0);
    sDevSimReply reply;
    if (!_takeFault(EDevSimFault::Nak) && check == NDevSimTelegram::ECheck::Ok) {
        const QByteArray data = telegram.mid(NDevSimTelegram::HEADER_LENGTH,
                                             telegram.size() - NDevSimTelegram::HEADER_LENGTH - 1);
        reply = m_device.handle(index, data);
        if (reply.accepted) {
            m_log.push_back({index, counter, data, plan.baud});
            while (int(m_log.size()) > std::max(0, m_config.requestLogLimit))
                m_log.pop_front();
        }
    }
    if (!reply.accepted) {
        ++m_counters.telegramsRefused;
        plan.parts.push_back({replyDelay, QByteArray(1, char(NDevSimTelegram::NAK))});
        _applyByteFaults(plan);
        return plan;
    }
    ++m_counters.telegramsAccepted;
    plan.parts.push_back({replyDelay, QByteArray(1, char(NDevSimTelegram::ACK))});
    if (reply.hasAnswer) {
        m_answer = NDevSimTelegram::buildAnswer(counter, index, reply.answer);
        m_answerSends = 1;
        m_baudAfterAck = reply.baudAfterAck;
        m_awaitingReply = true;
        std::vector<sOutput> answer = _answerParts();
        // The ACK and the answer go out in one burst unless a fault pauses between them.
        if (answer.front().delay.count() == 0) {
            plan.parts.back().bytes.append(answer.front().bytes);
            answer.erase(answer.begin());
        }
        plan.parts.insert(plan.parts.end(), answer.begin(), answer.end());
    }
    _applyByteFaults(plan);
    return plan;
}

CDevSim::sOutputPlan CDevSim::_onAnswerReply(quint8 byte, Clock::time_point now)
{
    if (_faultActive(EDevSimFault::Silent)) {
        m_awaitingReply = false;
        return {};
    }
    if (byte == NDevSimTelegram::ACK) {
        ++m_counters.acksReceived;
        m_awaitingReply = false;
        if (m_baudAfterAck != 0)
            _setBaudRate(m_baudAfterAck, now);
        return {};
    }
    ++m_counters.naksReceived;
    if (m_answerSends >= MAX_ANSWER_SENDS) {
        m_awaitingReply = false;    // the program has given up; stale bytes would hurt it
        return {};
    }
    ++m_answerSends;
    sOutputPlan plan;
    plan.baud = m_device.state().baudRate;
    plan.parts = _answerParts();
    _applyByteFaults(plan);
    return plan;
}

std::vector<CDevSim::sOutput> CDevSim::_answerParts()
{
    ++m_counters.answersSent;
    QByteArray telegram = m_answer;
    if (_takeFault(EDevSimFault::WrongCounter)) {
        telegram[COUNTER_OFFSET] = char(quint8(telegram[COUNTER_OFFSET]) + 1);
        NDevSimTelegram::resealChecksum(telegram);
    }
    if (_takeFault(EDevSimFault::LongAnswer)) {
        telegram.insert(telegram.size() - 1, '\0');
        telegram[0] = char(quint8(telegram[0]) + 1);
        NDevSimTelegram::resealChecksum(telegram);
    }
    if (_takeFault(EDevSimFault::ShortAnswer)
        && telegram.size() > NDevSimTelegram::HEADER_LENGTH + 1) {
        telegram.remove(telegram.size() - 2, 1);
        telegram[0] = char(quint8(telegram[0]) - 1);
        NDevSimTelegram::resealChecksum(telegram);
    }
    if (_takeFault(EDevSimFault::BadChecksum))
        telegram[telegram.size() - 1] = char(quint8(telegram[telegram.size() - 1]) + 1);

    const std::optional<sDevSimFault> delay = _takeFault(EDevSimFault::DelayAnswer);
    const std::optional<sDevSimFault> gapAfterLength = _takeFault(EDevSimFault::GapAfterLength);
    const std::optional<sDevSimFault> gapMidway = _takeFault(EDevSimFault::GapMidway);
    std::vector<sOutput> parts;
    parts.push_back({delay ? delay->duration : std::chrono::milliseconds(0), telegram});
    if (gapAfterLength) {
        // The length byte alone, then the rest after the gap.
        parts.push_back({gapAfterLength->duration, parts.back().bytes.mid(1)});
        parts.front().bytes.truncate(1);
    } else if (gapMidway) {
        const int half = telegram.size() / 2;
        parts.push_back({gapMidway->duration, telegram.mid(half)});
        parts.front().bytes.truncate(half);
    }
    return parts;
}

void CDevSim::_applyByteFaults(sOutputPlan &plan)
{
    const std::optional<sDevSimFault> lose = _takeFault(EDevSimFault::LoseBytes);
    const std::optional<sDevSimFault> corrupt = _takeFault(EDevSimFault::CorruptBytes);
    if (!lose && !corrupt)
        return;
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::uniform_int_distribution<int> bit(0, 7);
    for (sOutput &part : plan.parts) {
        QByteArray kept;
        for (const char byte : std::as_const(part.bytes)) {
            if (lose && chance(m_random) < lose->rate) {
                ++m_counters.bytesLost;
                continue;
            }
            char sent = byte;
            if (corrupt && chance(m_random) < corrupt->rate)
                sent = char(quint8(sent) ^ quint8(1u << bit(m_random)));
            kept.append(sent);
        }
        part.bytes = kept;
    }
}

std::optional<sDevSimFault> CDevSim::_takeFault(EDevSimFault fault)
{
    const auto it = m_faults.find(fault);
    if (it == m_faults.end())
        return std::nullopt;
    const sDevSimFault setting = it->second;
    if (it->second.count > 0 && --it->second.count == 0)
        m_faults.erase(it);
    return setting;
}

bool CDevSim::_faultActive(EDevSimFault fault) const
{
    return m_faults.find(fault) != m_faults.end();
}

void CDevSim::_setBaudRate(int baud, Clock::time_point now)
{
    m_lastValidAt = now;
    sDevSimState &state = m_device.state();
    if (state.baudRate == baud)
        return;
    state.baudRate = baud;
    ++m_counters.baudChanges;
}

void CDevSim::_send(const sOutputPlan &plan)
{
    for (const sOutput &part : plan.parts) {
        if (part.delay.count() > 0)
            _pause(part.delay);
        if (m_stop)
            return;
        {
            const std::scoped_lock lock(m_lock);
            if (_faultActive(EDevSimFault::CutLink))
                return;
        }
        const int written = _writePaced(part.bytes, plan.baud);
        const std::scoped_lock lock(m_lock);
        m_counters.bytesSent += written;
    }
    if (m_awaitingReply)
        m_answerSentAt = Clock::now();
}

int CDevSim::_writePaced(const QByteArray &bytes, int baud)
{
    if (!m_config.pacing || baud <= 0)
        return _writeNow(bytes.constData(), bytes.size());
    const auto byteTime = std::chrono::nanoseconds(std::chrono::seconds(BITS_PER_BYTE))
                          / baud;
    const Clock::time_point start = Clock::now();
    int sent = 0;
    int written = 0;
    while (sent < bytes.size() && !m_stop) {
        const auto elapsed = Clock::now() - start;
        const int due = std::min<int>(bytes.size(), int(elapsed / byteTime) + 1);
        if (due > sent) {
            written += _writeNow(bytes.constData() + sent, due - sent);
            sent = due;
        }
        if (sent < bytes.size())
            std::this_thread::sleep_until(start + sent * byteTime);
    }
    return written;
}

int CDevSim::_writeNow(const char *bytes, int count)
{
    int written = 0;
    while (written < count) {
        const ssize_t result = ::write(m_master, bytes + written, size_t(count - written));
        if (result > 0) {
            written += int(result);
        } else if (result < 0 && errno == EINTR) {
            continue;
        } else {
            break;      // nobody reads the line: the bytes go nowhere, as on a wire
        }
    }
    return written;
}

void CDevSim::_pause(std::chrono::milliseconds duration)
{
    const Clock::time_point end = Clock::now() + duration;
    while (!m_stop) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0)
            return;
        pollfd wake{m_wakeRead, POLLIN, 0};
        ::poll(&wake, 1, int(left.count()));
    }
}

int CDevSim::_programBaudRate() const
{
    termios settings{};
    if (tcgetattr(m_master, &settings) != 0)
        return 0;
    return baudOf(cfgetospeed(&settings));
}
