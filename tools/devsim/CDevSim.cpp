#include "CDevSim.h"

#include "NDevSimTelegram.h"
#include "NDevSimTypes.h"

#include <QtDebug>

#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <sys/prctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace
{
constexpr int POLL_INTERVAL_MS = 10;
constexpr int READ_CHUNK = 512;
constexpr int BITS_PER_BYTE = 10;           ///< start bit, 8 data bits, stop bit
constexpr int LENGTH_BYTE_END = 2;          ///< ACK and length byte, when a gap follows them
constexpr int COUNTER_OFFSET = 1;
constexpr unsigned long WORKER_TIMER_SLACK_NS = 1000;

QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(
                                                                 std::strerror(errno)));
}

int baudOf(speed_t speed)
{
    switch (speed) {
    case B1200:
        return 1200;
    case B2400:
        return 2400;
    case B4800:
        return 4800;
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

/// The line settings as the device runs them: its rate, 8 data bits, no parity, 1 stop bit.
QString lineText(int baud)
{
    return QStringLiteral("%1 Bd 8N1").arg(baud);
}

std::chrono::steady_clock::duration wireTime(int bytes, int baud)
{
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::nanoseconds(std::chrono::seconds(BITS_PER_BYTE)) * bytes / baud);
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
        // The line keeps the terminal's own settings: setting them is the program's job.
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
        m_lastSentAt = m_lastValidAt;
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

void CDevSim::powerOff()
{
    const std::scoped_lock lock(m_lock);
    m_poweredOff = true;
}

void CDevSim::powerOn()
{
    const std::scoped_lock lock(m_lock);
    if (!m_poweredOff)
        return;
    m_poweredOff = false;
    m_receiverStale = true;
    m_device.powerOn();
    m_lastValidAt = Clock::now();
}

bool CDevSim::poweredOff() const
{
    const std::scoped_lock lock(m_lock);
    return m_poweredOff;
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

std::chrono::steady_clock::time_point CDevSim::lastSentAt() const
{
    const std::scoped_lock lock(m_lock);
    return m_lastSentAt;
}

void CDevSim::clearRecords()
{
    const std::scoped_lock lock(m_lock);
    m_counters = {};
    m_log.clear();
}

void CDevSim::_run()
{
    // Byte times at 115200 Bd are 87 us: the default timer slack of 50 us would stretch them.
    (void)prctl(PR_SET_TIMERSLACK, WORKER_TIMER_SLACK_NS);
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
    int baud = 0;
    bool matches = false;
    QString mismatch;       ///< to be logged: the first bytes of a new mismatch
    {
        const std::scoped_lock lock(m_lock);
        _dropStaleReceiver();
        if (_linkCut()) {
            m_counters.bytesCut += bytes.size();
            _resetReceiver();
            return;
        }
        baud = m_device.state().baudRate;
        const QString programLine = _programLine();
        matches = programLine == lineText(baud);
        if (matches) {
            m_counters.bytesReceived += bytes.size();
        } else {
            // A UART with other settings reads garbage: no frame, no ACK survives it.
            m_counters.bytesDropped += bytes.size();
            _resetReceiver();
            if (programLine != m_loggedMismatch)
                mismatch = programLine;
        }
    }
    if (matches)
        m_loggedMismatch.clear();
    if (!mismatch.isEmpty()) {
        m_loggedMismatch = mismatch;
        qWarning().noquote() << "devsim: the program's line is" << mismatch << "but the device's"
                             << lineText(baud) << "- its bytes are dropped";
    }
    if (!matches)
        return;
    const Clock::duration byteTime = m_config.pacing ? wireTime(1, baud) : Clock::duration{};
    for (int i = 0; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        // On a wire each byte ends a byte time after the one before it, or after it was sent.
        m_receivedAt = std::max(m_receivedAt, now) + byteTime;
        if (_lostOnTheWay(bytes, i))
            continue;
        const sOutputPlan plan = _receiveByte(quint8(byte), now);
        if (plan.parts.empty())
            continue;
        _send(plan, m_receivedAt);
        if (m_stop)
            return;
        now = Clock::now();     // the rest waited in the input buffer meanwhile
    }
}

bool CDevSim::_lostOnTheWay(const QByteArray &bytes, int at)
{
    if (m_wireLoss > 0) {
        --m_wireLoss;
        return true;
    }
    // Only a frame start can begin a request; while an answer waits for its reply, a single
    // byte may be that reply.
    const quint8 byte = quint8(bytes[at]);
    if (!m_frame.isEmpty() || m_awaitingReply || byte < NDevSimTelegram::MINIMUM_LENGTH_BYTE
        || byte > NDevSimTelegram::MAXIMUM_LENGTH_BYTE)
        return false;
    // The program writes a telegram at once: its index is in the same read.
    constexpr int INDEX_OFFSET = 5;
    const int index = at + INDEX_OFFSET < bytes.size() ? quint8(bytes[at + INDEX_OFFSET])
                                                       : sDevSimFault::ANY_INDEX;
    const std::scoped_lock lock(m_lock);
    if (!_takeFault(EDevSimFault::LoseRequest, index))
        return false;
    ++m_counters.requestsLost;
    m_wireLoss = byte;              // the rest of its telegram
    return true;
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
    if (!m_frame.isEmpty() && now - m_lastByteAt >= m_config.frameDrop) {
        // the gap came before this byte, though no timer saw it in between
        m_frame.clear();
        const std::scoped_lock lock(m_lock);
        ++m_counters.framesTimedOut;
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
    {
        const std::scoped_lock lock(m_lock);
        _dropStaleReceiver();
    }
    if (!m_frame.isEmpty() && now - m_lastByteAt >= m_config.frameDrop) {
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

void CDevSim::_dropStaleReceiver()
{
    if (!m_receiverStale)
        return;
    m_receiverStale = false;
    _resetReceiver();
    m_wireLoss = 0;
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
    if (_takeFault(EDevSimFault::Silent, index)) {
        ++m_counters.telegramsUnanswered;
        return {};
    }
    sOutputPlan plan;
    plan.baud = m_device.state().baudRate;
    const std::optional<sDevSimFault> delay = _takeFault(EDevSimFault::DelayReply);
    const std::chrono::milliseconds replyDelay = delay ? delay->duration
                                                       : std::chrono::milliseconds(0);
    sDevSimReply reply;
    if (!_takeFault(EDevSimFault::Nak, index) && check == NDevSimTelegram::ECheck::Ok) {
        const QByteArray data = telegram.mid(NDevSimTelegram::HEADER_LENGTH,
                                             telegram.size() - NDevSimTelegram::HEADER_LENGTH - 1);
        reply = m_device.handle(index, data);
        if (reply.refusedLocked && _takeFault(EDevSimFault::IgnoreLocked)) {
            reply = {};
            reply.accepted = true;      // acknowledged, and nothing stored
        }
        if (reply.storedGuarded && _takeFault(EDevSimFault::Relock))
            m_device.state().locked = true;
        if (reply.accepted) {
            const auto cut = m_faults.find(EDevSimFault::CutLink);
            m_cutAfterReply |= cut != m_faults.end() && cut->second.index == index;
            m_log.push_back({index, counter, data, plan.baud});
            while (int(m_log.size()) > std::max(0, m_config.requestLogLimit))
                m_log.pop_front();
        }
    }
    if (!reply.accepted) {
        ++m_counters.telegramsRefused;
        plan.parts.push_back({replyDelay, QByteArray(1, char(NDevSimTelegram::NAK))});
        _applyReplyFaults(plan, index);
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
    _applyReplyFaults(plan, index);
    _applyByteFaults(plan);
    return plan;
}

CDevSim::sOutputPlan CDevSim::_onAnswerReply(quint8 byte, Clock::time_point now)
{
    const auto silent = m_faults.find(EDevSimFault::Silent);
    if (silent != m_faults.end() && silent->second.index == sDevSimFault::ANY_INDEX) {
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
    const std::optional<sDevSimFault> late = _takeFault(EDevSimFault::DelayResend);
    plan.parts = _answerParts();
    if (late)
        plan.parts.front().delay += late->duration;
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
    parts.push_back({m_config.answerDelay + (delay ? delay->duration
                                                   : std::chrono::milliseconds(0)),
                     telegram});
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

void CDevSim::_applyReplyFaults(sOutputPlan &plan, int index)
{
    if (_takeFault(EDevSimFault::LoseReply, index)) {
        for (sOutput &part : plan.parts) {
            m_counters.bytesLost += int(part.bytes.size());
            part.bytes.clear();     // its time passes on the wire all the same
        }
        return;
    }
    if (const std::optional<sDevSimFault> damage = _takeFault(EDevSimFault::DamageReply, index))
        plan.parts.front().bytes[0] = char(quint8(damage->value));
}

std::optional<sDevSimFault> CDevSim::_takeFault(EDevSimFault fault, int index)
{
    const auto it = m_faults.find(fault);
    if (it == m_faults.end())
        return std::nullopt;
    if (it->second.index != sDevSimFault::ANY_INDEX && it->second.index != index)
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

bool CDevSim::_linkCut() const
{
    if (m_poweredOff)
        return true;
    const auto cut = m_faults.find(EDevSimFault::CutLink);
    return cut != m_faults.end() && cut->second.index == sDevSimFault::ANY_INDEX;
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

void CDevSim::_send(const sOutputPlan &plan, Clock::time_point lineFreeAt)
{
    for (const sOutput &part : plan.parts) {
        if (part.delay.count() > 0) {
            _pauseUntil(lineFreeAt + part.delay);
            lineFreeAt = Clock::now();
        }
        if (m_stop)
            return;
        {
            const std::scoped_lock lock(m_lock);
            if (_linkCut())
                return;
        }
        const int written = _writePaced(part.bytes, plan.baud, lineFreeAt);
        lineFreeAt = m_config.pacing ? lineFreeAt + wireTime(int(part.bytes.size()), plan.baud)
                                     : Clock::now();
        const std::scoped_lock lock(m_lock);
        m_counters.bytesSent += written;
        m_lastSentAt = Clock::now();
    }
    if (m_awaitingReply)
        m_answerSentAt = Clock::now();
    const std::scoped_lock lock(m_lock);
    if (m_cutAfterReply) {
        m_cutAfterReply = false;
        const auto cut = m_faults.find(EDevSimFault::CutLink);
        if (cut != m_faults.end())
            cut->second.index = sDevSimFault::ANY_INDEX;    // the wire is cut from now on
    }
}

int CDevSim::_writePaced(const QByteArray &bytes, int baud, Clock::time_point start)
{
    if (!m_config.pacing || baud <= 0)
        return _writeNow(bytes.constData(), bytes.size());
    // The whole burst in one write once its last byte would have left the wire: a late
    // wake-up delays it, but can never open a gap inside it that the device did not mean.
    _pauseUntil(start + wireTime(int(bytes.size()), baud));
    if (m_stop)
        return 0;
    {
        const std::scoped_lock lock(m_lock);
        if (_linkCut())             // cut or switched off meanwhile
            return 0;
    }
    return _writeNow(bytes.constData(), bytes.size());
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
    _pauseUntil(Clock::now() + duration);
}

void CDevSim::_pauseUntil(Clock::time_point end)
{
    while (!m_stop) {
        const std::chrono::nanoseconds left = end - Clock::now();
        if (left.count() <= 0)
            return;
        const auto seconds = std::chrono::floor<std::chrono::seconds>(left);
        const timespec timeout{time_t(seconds.count()), long((left - seconds).count())};
        pollfd wake{m_wakeRead, POLLIN, 0};
        ::ppoll(&wake, 1, &timeout, nullptr);
    }
}

QString CDevSim::_programLine() const
{
    // The master reads the settings of the pseudo-terminal's slave, the program's end. (The
    // terminal keeps 8 data bits without parity; rate and stop bits are the program's.)
    termios settings{};
    if (tcgetattr(m_master, &settings) != 0)
        return QStringLiteral("unreadable");
    const speed_t output = cfgetospeed(&settings);
    const speed_t input = cfgetispeed(&settings);
    if (input != B0 && input != output)
        return QStringLiteral("split (%1 Bd in, %2 Bd out)").arg(baudOf(input))
            .arg(baudOf(output));
    int dataBits = 8;
    switch (settings.c_cflag & CSIZE) {
    case CS5:
        dataBits = 5;
        break;
    case CS6:
        dataBits = 6;
        break;
    case CS7:
        dataBits = 7;
        break;
    default:
        break;
    }
    const char parity = (settings.c_cflag & PARENB) ? ((settings.c_cflag & PARODD) ? 'O' : 'E')
                                                     : 'N';
    return QStringLiteral("%1 Bd %2%3%4").arg(baudOf(output)).arg(dataBits).arg(QChar(parity))
        .arg((settings.c_cflag & CSTOPB) ? 2 : 1);
}

std::chrono::nanoseconds CDevSim::workerCpuTime()
{
    clockid_t clock{};
    timespec used{};
    if (!m_worker.joinable() || pthread_getcpuclockid(m_worker.native_handle(), &clock) != 0
        || clock_gettime(clock, &used) != 0)
        return {};
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}
