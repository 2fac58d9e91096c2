/*
 * Puts the simulated device on a serial line: it turns timed bytes into telegrams, has the device
 * carry them out and queues the replies as bursts with start times. For each byte receive() calls
 * advance() to settle timeouts, then discards what cannot be read. Complete telegrams and the
 * program's ACK or NAK lead to an output plan, which _schedule() lays on the line. The caller
 * fetches bursts with takeBurst() and learns from nextEventAt() when to come back. There is no
 * clock in here; time is what the caller passes in.
 */
#include "CDevSimDrive.h"

#include "NDevSimTelegram.h"
#include "NDevSimTypes.h"

#include <algorithm>

namespace
{
constexpr int COUNTER_OFFSET = 1;
constexpr int INDEX_OFFSET = 5;
constexpr quint8 CMD_ENTER_BOOT_LOADER = 74;
constexpr quint8 CMD_START_FIRMWARE = 79;
} // namespace

// Multiplies before dividing so that the integer division rounds just once. 19200 bytes at 19200
// Bd take BITS_PER_BYTE seconds; a rate of zero or less gives no time instead of a division by
// zero.
std::chrono::nanoseconds CDevSimDrive::wireTime(int bytes, int baud)
{
    if (baud <= 0)
        return {};
    return std::chrono::nanoseconds(std::chrono::seconds(BITS_PER_BYTE)) * bytes / baud;
}

CDevSimDrive::Time CDevSimDrive::sBurst::end(bool paced) const
{
    return paced ? start + wireTime(int(bytes.size()), baud) : start;
}

CDevSimDrive::CDevSimDrive(const sDevSimConfig &config, const sDevSimState &state, Time now)
    : m_config(config)
    , m_device(config, state)
    , m_random(config.seed)
    , m_lastValidAt(now)
    , m_lastSentAt(now)
    , m_lastByteAt(now)
    , m_answerSentAt(now)
    , m_receivedAt(now)
    , m_sendingUntil(now)
    , m_startingUntil(now)
{
}

void CDevSimDrive::start(Time now)
{
    m_lastValidAt = now;
    m_lastSentAt = now;
}

// Replaces an earlier setting of the same fault, and a count of 0 removes it. A new CutLink
// setting forgets the old cut time, so a cut tied to an index waits for its command again.
void CDevSimDrive::injectFault(EDevSimFault fault, const sDevSimFault &setting)
{
    if (fault == EDevSimFault::CutLink)
        m_cutFrom.reset();
    if (setting.count == 0)
        m_faults.erase(fault);
    else
        m_faults[fault] = setting;
}

void CDevSimDrive::clearFault(EDevSimFault fault)
{
    if (fault == EDevSimFault::CutLink)
        m_cutFrom.reset();
    m_faults.erase(fault);
}

void CDevSimDrive::clearFaults()
{
    m_cutFrom.reset();
    m_faults.clear();
}

std::optional<sDevSimFault> CDevSimDrive::fault(EDevSimFault fault) const
{
    const auto it = m_faults.find(fault);
    if (it == m_faults.end())
        return std::nullopt;
    return it->second;
}

void CDevSimDrive::powerOff()
{
    m_poweredOff = true;
}

void CDevSimDrive::powerOn(Time now)
{
    if (!m_poweredOff)
        return;
    m_poweredOff = false;
    _resetReceiver();
    m_wireLoss = 0;
    m_bursts.clear();
    // An answer queued before the power went must not keep the line busy, or the first new bytes
    // would be taken only after its end.
    m_sendingUntil = std::min(m_sendingUntil, now);
    m_device.powerOn();
    m_lastValidAt = now;
    m_startingUntil = now;
}

bool CDevSimDrive::linkCut(Time at) const
{
    return _cut(at, true);
}

// CutLink has three stages. With ANY_INDEX and no cut time the link is dead at once; with a
// certain index it still works until that command has been answered; from then on the cut time
// decides. A byte arriving exactly at that time is lost, but a reply ending exactly then still
// passes, which fromItsStart tells apart.
bool CDevSimDrive::_cut(Time at, bool fromItsStart) const
{
    if (m_poweredOff)
        return true;
    const auto cut = m_faults.find(EDevSimFault::CutLink);
    if (cut == m_faults.end())
        return false;
    if (!m_cutFrom)
        return cut->second.index == sDevSimFault::ANY_INDEX;
    return fromItsStart ? at >= *m_cutFrom : at > *m_cutFrom;
}

bool CDevSimDrive::setState(const sDevSimState &state, Time now, QString *errorText)
{
    if (!NDevSimTypes::checkState(state, errorText))
        return false;
    // Without this, an old time of the last valid telegram could make the next advance() take the
    // new rate back at once.
    if (state.baudRate != m_device.state().baudRate)
        m_lastValidAt = now;
    m_device.state() = state;
    return true;
}

void CDevSimDrive::clearRecords()
{
    m_counters = {};
    m_log.clear();
}

std::chrono::nanoseconds CDevSimDrive::_wireTime(int bytes, int baud) const
{
    return m_config.pacing ? wireTime(bytes, baud) : std::chrono::nanoseconds{};
}

void CDevSimDrive::receive(const QByteArray &bytes, Time at, int baud)
{
    const Time first = std::max(m_receivedAt, at);
    for (int i = 0; i < bytes.size(); ++i) {
        m_receivedAt = first + _wireTime(i + 1, baud);
        // A byte that arrives while the drive is sending is taken when the sending ends. This is
        // worked out per byte, since a telegram completed in this loop can extend it.
        const Time takenAt = std::max(m_receivedAt, m_sendingUntil);
        // Timeouts due before this byte have to act first: a half frame past its limit must go,
        // and the baud rate may fall back before it is compared below.
        advance(takenAt);
        if (linkCut(takenAt)) {
            ++m_counters.bytesCut;
            _resetReceiver();
            continue;
        }
        if (starting(takenAt)) {
            ++m_counters.bytesWhileStarting;
            _resetReceiver();
            continue;
        }
        if (baud != baudRate()) {
            // A UART with other settings reads garbage: no frame, no ACK survives it.
            ++m_counters.bytesDropped;
            _resetReceiver();
            continue;
        }
        ++m_counters.bytesReceived;
        if (!_lostOnTheWay(bytes, i))
            _receiveByte(quint8(bytes[i]), takenAt);
    }
}

void CDevSimDrive::advance(Time now)
{
    if (!m_frame.isEmpty() && now - m_lastByteAt >= m_config.frameDrop) {
        m_frame.clear();
        ++m_counters.framesTimedOut;
    }
    if (m_awaitingReply && now - m_answerSentAt >= ANSWER_REPLY_TIMEOUT)
        m_awaitingReply = false;
    if (baudRate() != NDevSimTypes::DEFAULT_BAUD_RATE
        && now - m_lastValidAt >= m_config.revertAfter)
        _setBaudRate(NDevSimTypes::DEFAULT_BAUD_RATE, now);
    const auto cut = m_faults.find(EDevSimFault::CutLink);
    // Writing ANY_INDEX marks the cut as carried out, so nextEventAt() stops offering the same
    // moment.
    if (m_cutFrom && now >= *m_cutFrom && cut != m_faults.end())
        cut->second.index = sDevSimFault::ANY_INDEX;    // the wire is cut from now on
}

std::optional<CDevSimDrive::sBurst> CDevSimDrive::nextBurst() const
{
    if (m_bursts.empty())
        return std::nullopt;
    return m_bursts.front();
}

std::optional<CDevSimDrive::sBurst> CDevSimDrive::takeBurst()
{
    if (m_bursts.empty())
        return std::nullopt;
    // A cut after a reply leaves that reply whole: it cuts what would end later.
    if (_cut(m_bursts.front().end(m_config.pacing), false)) {
        m_bursts.clear();
        return std::nullopt;
    }
    sBurst burst = m_bursts.front();
    m_bursts.pop_front();
    return burst;
}

void CDevSimDrive::noteSent(int count, Time at)
{
    m_counters.bytesSent += count;
    m_lastSentAt = at;
}

// Mirrors the conditions of advance() and adds the next burst, so the caller can wait for the
// earliest one. The end of a restart is left out, as it is checked when a byte arrives.
std::optional<CDevSimDrive::Time> CDevSimDrive::nextEventAt() const
{
    std::optional<Time> next;
    const auto consider = [&next](Time at) { next = next ? std::min(*next, at) : at; };
    if (!m_bursts.empty())
        consider(m_bursts.front().start);
    if (!m_frame.isEmpty())
        consider(m_lastByteAt + m_config.frameDrop);
    if (m_awaitingReply)
        consider(m_answerSentAt + ANSWER_REPLY_TIMEOUT);
    if (baudRate() != NDevSimTypes::DEFAULT_BAUD_RATE)
        consider(m_lastValidAt + m_config.revertAfter);
    const auto cut = m_faults.find(EDevSimFault::CutLink);
    if (m_cutFrom && cut != m_faults.end() && cut->second.index != sDevSimFault::ANY_INDEX)
        consider(*m_cutFrom);
    return next;
}

bool CDevSimDrive::_lostOnTheWay(const QByteArray &bytes, int at)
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
    // The program writes a telegram at once: its index is among the same bytes.
    const int index = at + INDEX_OFFSET < bytes.size() ? quint8(bytes[at + INDEX_OFFSET])
                                                       : sDevSimFault::ANY_INDEX;
    if (!_takeFault(EDevSimFault::LoseRequest, index))
        return false;
    ++m_counters.requestsLost;
    // The length byte does not count itself: after a lost length byte of 8, 8 more bytes belong to
    // the telegram.
    m_wireLoss = byte;              // the rest of its telegram
    return true;
}

void CDevSimDrive::_receiveByte(quint8 byte, Time at)
{
    if (m_awaitingReply && m_frame.isEmpty()) {
        if (byte == NDevSimTelegram::ACK || byte == NDevSimTelegram::NAK) {
            _schedule(_onAnswerReply(byte, at), at);
            return;
        }
        m_awaitingReply = false;    // the program went on without answering: a new frame
    }
    if (m_frame.isEmpty()
        && (byte < NDevSimTelegram::MINIMUM_LENGTH_BYTE
            || byte > NDevSimTelegram::MAXIMUM_LENGTH_BYTE)) {
        ++m_counters.bytesIgnored;
        return;
    }
    m_frame.append(char(byte));
    m_lastByteAt = at;
    if (m_frame.size() < quint8(m_frame[0]) + 1)
        return;
    const QByteArray telegram = m_frame;
    m_frame.clear();
    _schedule(_onTelegram(telegram, at), at);
}

void CDevSimDrive::_resetReceiver()
{
    m_frame.clear();
    m_awaitingReply = false;
}

// Decides what goes out after a complete frame. The order of the fault checks matters: Silent
// comes first, so a swallowed telegram neither runs nor uses up other faults. A Nak fault also
// stops the command from running, and a broken telegram uses it up too.
CDevSimDrive::sOutputPlan CDevSimDrive::_onTelegram(const QByteArray &telegram, Time at)
{
    const NDevSimTelegram::ECheck check = NDevSimTelegram::checkRequest(telegram);
    const quint8 index = quint8(telegram[INDEX_OFFSET]);
    const quint8 counter = quint8(telegram[COUNTER_OFFSET]);
    if (check == NDevSimTelegram::ECheck::Ok) {
        ++m_counters.telegramsPerIndex[index];
        m_lastValidAt = at;
    }
    if (_takeFault(EDevSimFault::Silent, index)) {
        ++m_counters.telegramsUnanswered;
        return {};
    }
    sOutputPlan plan;
    // Fixed before the device runs the command: index 79 resets the baud rate inside handle(), yet
    // its ACK must leave at the rate the request came in.
    plan.baud = baudRate();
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
        if (reply.accepted && index == CMD_ENTER_BOOT_LOADER)
            m_restartAfterReply = m_config.bootLoaderStart;
        if (reply.accepted && index == CMD_START_FIRMWARE)
            m_restartAfterReply = m_config.firmwareStart;
        if (reply.accepted) {
            const auto cut = m_faults.find(EDevSimFault::CutLink);
            // The cut is noted here and timed by _schedule(), once the end of the reply is known.
            m_cutAfterReply |= cut != m_faults.end() && cut->second.index == index;
            m_log.push_back({index, counter, data, plan.baud});
            while (int(m_log.size()) > std::max(0, m_config.requestLogLimit))
                m_log.pop_front();
        }
    }
    if (!reply.accepted) {
        ++m_counters.telegramsRefused;
        plan.parts.push_back({replyDelay, QByteArray(1, char(NDevSimTelegram::NAK)), {}});
        _applyReplyFaults(plan, index);
        _applyByteFaults(plan);
        return plan;
    }
    ++m_counters.telegramsAccepted;
    plan.parts.push_back({replyDelay, QByteArray(1, char(NDevSimTelegram::ACK)), {}});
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

// Handles the program's ACK or NAK to an answer. Silent is looked up here, not taken, so it loses
// none of its count, and a Silent fault tied to one index does not apply.
CDevSimDrive::sOutputPlan CDevSimDrive::_onAnswerReply(quint8 byte, Time at)
{
    const auto silent = m_faults.find(EDevSimFault::Silent);
    if (silent != m_faults.end() && silent->second.index == sDevSimFault::ANY_INDEX) {
        m_awaitingReply = false;
        return {};
    }
    if (byte == NDevSimTelegram::ACK) {
        ++m_counters.acksReceived;
        m_awaitingReply = false;
        // The switch waits for the ACK, so the answer with the new rate still goes out at the old
        // one; without an ACK the rate stays.
        if (m_baudAfterAck != 0)
            _setBaudRate(m_baudAfterAck, at);
        return {};
    }
    ++m_counters.naksReceived;
    // The first send counts too: with a limit of 3 the answer goes out again after two NAKs, and
    // the third ends the exchange.
    if (m_answerSends >= MAX_ANSWER_SENDS) {
        m_awaitingReply = false;    // the program has given up; stale bytes would hurt it
        return {};
    }
    ++m_answerSends;
    sOutputPlan plan;
    plan.baud = baudRate();
    const std::optional<sDevSimFault> late = _takeFault(EDevSimFault::DelayResend);
    plan.parts = _answerParts();
    if (late)
        plan.parts.front().delay += late->duration;
    _applyByteFaults(plan);
    return plan;
}

// Starts from the clean m_answer on every send, so a repeat is damaged only if the fault has count
// left. The order of the faults matters: those that change counter or length reseal the checksum
// and so leave just the intended error, and BadChecksum comes after them, as resealing would undo
// it.
std::vector<CDevSimDrive::sOutput> CDevSimDrive::_answerParts()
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
                     telegram, {}});
    // Both gap faults have been taken by now; when both are set, this one wins.
    if (gapAfterLength) {
        // The length byte alone, then the rest after the gap.
        parts.push_back({gapAfterLength->duration, parts.back().bytes.mid(1), {}});
        parts.front().bytes.truncate(1);
    } else if (gapMidway) {
        const int half = int(telegram.size()) / 2;
        parts.push_back({gapMidway->duration, telegram.mid(half), {}});
        parts.front().bytes.truncate(half);
    }
    return parts;
}

// Each fault is taken once for the whole plan, so its count runs in replies, while its rate
// applies to single bytes.
void CDevSimDrive::_applyByteFaults(sOutputPlan &plan)
{
    const std::optional<sDevSimFault> lose = _takeFault(EDevSimFault::LoseBytes);
    const std::optional<sDevSimFault> corrupt = _takeFault(EDevSimFault::CorruptBytes);
    if (!lose && !corrupt)
        return;
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::uniform_int_distribution<int> bit(0, 7);
    for (sOutput &part : plan.parts) {
        for (int k = 0; k < part.bytes.size(); ++k) {
            if (!part.lost.empty() && part.lost[k])
                continue;                   // lost with the whole reply already
            if (lose && chance(m_random) < lose->rate) {
                ++m_counters.bytesLost;
                part.lost.resize(part.bytes.size(), false);
                part.lost[k] = true;
                continue;
            }
            if (corrupt && chance(m_random) < corrupt->rate)
                part.bytes[k] = char(quint8(part.bytes[k]) ^ quint8(1u << bit(m_random)));
        }
    }
}

void CDevSimDrive::_applyReplyFaults(sOutputPlan &plan, int index)
{
    if (_takeFault(EDevSimFault::LoseReply, index)) {
        for (sOutput &part : plan.parts) {
            m_counters.bytesLost += int(part.bytes.size());
            part.lost.assign(part.bytes.size(), true);  // its time passes on the wire all the same
        }
        return;
    }
    if (const std::optional<sDevSimFault> damage = _takeFault(EDevSimFault::DamageReply, index))
        plan.parts.front().bytes[0] = char(quint8(damage->value));
}

// Splits each part into runs of bytes that are not lost, each run a burst of its own. If byte 4 of
// 10 is lost, bytes 0 to 3 start at once and bytes 5 to 9 five byte times later, so with pacing
// the receiver sees the gap.
void CDevSimDrive::_schedule(const sOutputPlan &plan, Time at)
{
    if (plan.parts.empty())
        return;
    Time lineFree = std::max(at, m_sendingUntil);
    for (const sOutput &part : plan.parts) {
        const Time start = lineFree + part.delay;
        const int size = int(part.bytes.size());
        const auto lost = [&part](int k) { return !part.lost.empty() && part.lost[k]; };
        for (int k = 0; k < size;) {
            if (lost(k)) {
                ++k;
                continue;
            }
            const int first = k;
            while (k < size && !lost(k))
                ++k;
            m_bursts.push_back({start + _wireTime(first, plan.baud), plan.baud,
                                part.bytes.mid(first, k - first)});
        }
        lineFree = start + _wireTime(size, plan.baud);
    }
    m_sendingUntil = lineFree;
    // The wait for the program's reply begins when the last answer byte is out, not when it is
    // queued.
    if (m_awaitingReply)
        m_answerSentAt = lineFree;
    if (m_cutAfterReply) {
        m_cutAfterReply = false;
        m_cutFrom = lineFree;
    }
    // The restart time runs from the end of the reply, so the ACK is still sent whole. A
    // configured time of zero means no restart phase.
    if (m_restartAfterReply.count() > 0) {
        m_startingUntil = lineFree + m_restartAfterReply;
        m_restartAfterReply = {};
    }
}

// Looks up a fault and uses up one of its count: a count of 2 applies twice and is then removed,
// while one that is not above 0 is not counted down. The setting is copied first, because erasing
// invalidates the iterator.
std::optional<sDevSimFault> CDevSimDrive::_takeFault(EDevSimFault fault, int index)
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

void CDevSimDrive::_setBaudRate(int baud, Time at)
{
    // Set even when the rate stays the same, so the fallback time begins afresh and a new rate
    // gets the full revertAfter.
    m_lastValidAt = at;
    sDevSimState &state = m_device.state();
    if (state.baudRate == baud)
        return;
    state.baudRate = baud;
    ++m_counters.baudChanges;
}
