/*
 * Plays the command layer of a simulated converter: it checks a request's data length against a
 * table, carries the command out on the stored state and builds the answer payload. handle() is
 * the way in; it passes the data to _execute() and compares the size of the answer with the table
 * before letting it out. The state sets the mode: the protocol type picks one of two length sets,
 * and the boot-loader flag overrides both. The helpers index into the data without checking it, so
 * they rely on the length check having run first.
 */
#include "CDevSimDevice.h"

#include "NDevSimText.h"
#include "NDevSimTypes.h"

#include <QtDebug>

#include <algorithm>
#include <array>

namespace
{
constexpr int UNKNOWN = -1;         ///< as a data length: the index is refused
constexpr int RECORD = -2;          ///< as a data length: address and data of a firmware record
constexpr int ACK_ONLY = 0;         ///< as an answer length: no answer telegram

// Data and answer lengths of one index in protocol 1, protocol 2 and the boot loader.
struct sCommand
{
    quint8 index;
    int p1Data;
    int p1Answer;
    int p2Data;
    int p2Answer;
    int bootData;
    int bootAnswer;
};

// The data length is compared before a command runs, the answer length afterwards. An UNKNOWN data
// length makes the answer length next to it meaningless, hence the zeros. Reads and writes belong
// together: in protocol 2 index 40 takes 60 bytes and index 41 answers 61, the same block behind
// one zero byte. A new index needs a row here and a case in _execute().
constexpr std::array<sCommand, 28> COMMANDS = {{
    {0, 0, ACK_ONLY, 0, ACK_ONLY, UNKNOWN, 0},          // reset (clear the error)
    {1, 0, ACK_ONLY, 0, ACK_ONLY, UNKNOWN, 0},          // converter on
    {3, 0, ACK_ONLY, 0, ACK_ONLY, UNKNOWN, 0},          // start
    {5, 0, ACK_ONLY, 0, ACK_ONLY, UNKNOWN, 0},          // stop
    {8, 0, ACK_ONLY, 0, ACK_ONLY, UNKNOWN, 0},          // converter off
    {16, 2, ACK_ONLY, 2, ACK_ONLY, UNKNOWN, 0},         // speed reference
    {27, 1, ACK_ONLY, 1, ACK_ONLY, UNKNOWN, 0},         // select motor set
    {31, 0, ACK_ONLY, 0, ACK_ONLY, UNKNOWN, 0},         // store motor data
    {38, 51, ACK_ONLY, 86, ACK_ONLY, UNKNOWN, 0},       // write motor set
    {39, 0, 51, 0, 86, UNKNOWN, 0},                     // read motor set
    {40, 9, ACK_ONLY, 60, ACK_ONLY, UNKNOWN, 0},        // write parameter block
    {41, 0, 10, 0, 61, UNKNOWN, 0},                     // read parameter block
    {42, UNKNOWN, 0, 14, ACK_ONLY, UNKNOWN, 0},         // write password block
    {43, 4, ACK_ONLY, UNKNOWN, 0, UNKNOWN, 0},          // unlock code
    {44, UNKNOWN, 0, 0, 15, UNKNOWN, 0},                // read password block
    {54, 0, 21, 0, 61, UNKNOWN, 0},                     // error list
    {55, 0, 21, 0, 21, 0, 5},                           // device information
    {56, 0, 61, 0, 61, UNKNOWN, 0},                     // hardware configuration
    {62, 0, 57, 0, 57, UNKNOWN, 0},                     // device number
    {63, 0, 21, 0, 37, 0, 5},                           // status and actual values
    {71, 11, 11, 11, 11, UNKNOWN, 0},                   // measurement data exchange
    {72, 28, ACK_ONLY, 28, ACK_ONLY, UNKNOWN, 0},       // production data
    {73, 11, 11, 11, 11, UNKNOWN, 0},                   // debug data exchange
    {74, 0, ACK_ONLY, 0, ACK_ONLY, UNKNOWN, 0},         // enter the boot loader
    {76, UNKNOWN, 0, UNKNOWN, 0, 0, ACK_ONLY},          // prepare the download
    {78, UNKNOWN, 0, UNKNOWN, 0, RECORD, ACK_ONLY},     // one firmware record
    {79, UNKNOWN, 0, UNKNOWN, 0, 0, ACK_ONLY},          // start the new firmware
    {80, UNKNOWN, 0, 3, 3, 3, 3},                       // baud-rate change (protocol 2)
}};

constexpr int BAUD_DIVISOR = 10;
constexpr int SPEED_UNIT_RPM = 10;
constexpr int MAXIMUM_RECORD_LENGTH = 121;
constexpr int MOTOR_SET_BYTE = 1;
constexpr int P2_ACTIVE_SET_BYTE = 41;      ///< in the written parameter block
constexpr int P1_ACTIVE_SET_BYTE = 3;
constexpr int PASSWORD_OFFSET = 2;
constexpr int PASSWORD_LENGTH = 8;
constexpr int SERIAL_OFFSET = 6;
constexpr int SERIAL_WIRE_LENGTH = 14;
constexpr int SERIAL_LENGTH = 12;
constexpr int DATE_OFFSET = 20;
constexpr int DATE_DIGITS = 8;
constexpr int HARDWARE_CONFIG_ANSWER = 61;
constexpr int YEAR_BASE = 1900;

const sCommand *command(quint8 index)
{
    for (const sCommand &entry : COMMANDS) {
        if (entry.index == index)
            return &entry;
    }
    return nullptr;
}

int answerLength(const sCommand &entry, int protocol, bool bootLoader)
{
    if (bootLoader)
        return entry.bootAnswer;
    return protocol == 1 ? entry.p1Answer : entry.p2Answer;
}

quint16 u16At(const QByteArray &bytes, int offset)
{
    // High byte first: 05 DC gives 1500. The casts to quint8 keep a byte above 7F from being
    // sign-extended into the high bits. The caller guarantees that offset + 1 lies inside the
    // data.
    return quint16((quint8(bytes[offset]) << 8) | quint8(bytes[offset + 1]));
}

void append16(QByteArray &bytes, int value)
{
    bytes.append(char((value >> 8) & 0xFF));
    bytes.append(char(value & 0xFF));
}

void append32(QByteArray &bytes, quint32 value)
{
    append16(bytes, int(value >> 16));
    append16(bytes, int(value & 0xFFFF));
}

sDevSimReply acknowledged()
{
    sDevSimReply reply;
    reply.accepted = true;
    return reply;
}

sDevSimReply answered(const QByteArray &payload)
{
    sDevSimReply reply = acknowledged();
    reply.hasAnswer = true;
    reply.answer = payload;
    return reply;
}

// Compares without an early exit, as the device's code check does.
bool sameCode(const QByteArray &given, const QByteArray &wanted)
{
    // The loop reaches only as far as the shorter array, so the size difference has to count too;
    // otherwise a mere prefix of the code would match.
    unsigned difference = unsigned(given.size() ^ wanted.size());
    for (int i = 0; i < given.size() && i < wanted.size(); ++i)
        difference |= unsigned(quint8(given[i]) ^ quint8(wanted[i]));
    return difference == 0;
}
} // namespace

// Takes the state as given without calling powerOn(), so a device can begin locked, in the boot
// loader or at another baud rate. The seed makes the varying actual values repeatable for the same
// sequence of status requests.
CDevSimDevice::CDevSimDevice(const sDevSimConfig &config, const sDevSimState &state)
    : m_config(config)
    , m_state(state)
    , m_random(config.seed)
{
}

int CDevSimDevice::protocol() const
{
    return NDevSimTypes::telegramProtocol(m_state.protocolType);
}

// Both bits are masked out of the stored word first, so a state set from outside cannot contradict
// the lock flag. The boot-loader bit is sent by _status() alone.
quint32 CDevSimDevice::wireStatusWord() const
{
    quint32 word = m_state.statusWord & ~(STATUS_UNLOCK_WANTED | STATUS_BOOT_LOADER);
    if (protocol() == 1 && m_state.locked)
        word |= STATUS_UNLOCK_WANTED;
    return word;
}

// Also runs for index 79, so starting new firmware leaves the boot loader and drops back to the
// default baud rate. Parameter block, motor sets, error list and firmware records are not touched.
void CDevSimDevice::powerOn()
{
    m_state.bootLoader = false;
    m_state.firmwarePrepared = false;
    m_state.statusWord = 0;
    m_state.speedReference = 0;
    m_state.locked = protocol() == 1;
    m_state.baudRate = NDevSimTypes::DEFAULT_BAUD_RATE;
}

sDevSimReply CDevSimDevice::handle(quint8 index, const QByteArray &data)
{
    if (!_lengthFits(index, data.size()))
        return {};
    // Read before the command runs, because indexes 74 and 79 switch the boot-loader flag and the
    // answer belongs to the mode in which the request arrived.
    const int wanted = answerLength(*command(index), protocol(), m_state.bootLoader);
    sDevSimReply reply = _execute(index, data);
    // Catches stored blocks of the wrong size, for example a 60-byte motor set in protocol 1,
    // where index 39 must answer 51. The request is then refused, but whatever the command changed
    // stays changed.
    if (reply.accepted && reply.answer.size() != wanted) {
        qWarning() << "devsim: answer to index" << index << "has" << reply.answer.size()
                   << "bytes instead of" << wanted;
        return {};
    }
    return reply;
}

bool CDevSimDevice::_lengthFits(quint8 index, int dataLength) const
{
    const sCommand *entry = command(index);
    if (!entry)
        return false;
    int wanted = m_state.bootLoader ? entry->bootData
                                    : (protocol() == 1 ? entry->p1Data : entry->p2Data);
    // The table lists index 80 for the boot loader without regard to protocol or configuration;
    // this narrows it to protocol 2 and devices configured to accept the change.
    if (index == 80 && m_state.bootLoader
        && (protocol() == 1 || !m_config.bootLoaderAcceptsBaudChange))
        wanted = UNKNOWN;
    if (wanted == RECORD) {
        const int addressWidth = NDevSimTypes::recordAddressWidth(m_state.printCode);
        return dataLength > addressWidth && dataLength <= MAXIMUM_RECORD_LENGTH;
    }
    return wanted != UNKNOWN && wanted == dataLength;
}

// Expects a length already approved by _lengthFits() and works directly on the state. An empty
// reply refuses the request, while a command without effect in the current state, such as a start
// with the converter off, is still acknowledged.
sDevSimReply CDevSimDevice::_execute(quint8 index, const QByteArray &data)
{
    sDevSimState &s = m_state;
    switch (index) {
    case 0:
        s.statusWord &= ~STATUS_ERROR;
        s.pendingError = 0;
        return acknowledged();
    case 1:
        s.statusWord |= STATUS_CONVERTER_ON;
        return acknowledged();
    case 3:
        if (s.statusWord & STATUS_CONVERTER_ON)
            s.statusWord |= STATUS_RUNNING;
        return acknowledged();
    case 5:
        s.statusWord &= ~STATUS_RUNNING;
        return acknowledged();
    case 8:
        // Running is cleared together with the converter bit, which keeps the rule that index 3
        // follows: no running without the converter on.
        s.statusWord &= ~(STATUS_CONVERTER_ON | STATUS_RUNNING);
        return acknowledged();
    case 16:
        s.speedReference = u16At(data, 0) * SPEED_UNIT_RPM;
        return acknowledged();
    case 27:
        if (quint8(data[0]) >= sDevSimState::MOTOR_SETS)
            return {};
        _selectMotorSet(quint8(data[0]));
        return acknowledged();
    case 31:
        return acknowledged();
    case 38:
        return _writeMotorSet(data);
    case 39:
        return answered(s.motorSets[s.activeMotorSet]);
    case 40:
        return _writeParameterBlock(data);
    case 41:
        return answered(QByteArray(1, '\0') + s.parameterBlock);
    case 42:
        s.passwordFlags = quint8(data[0]);
        s.password = NDevSimText::decode(QByteArrayView(data).sliced(PASSWORD_OFFSET,
                                                                       PASSWORD_LENGTH));
        return acknowledged();
    case 43:
        // A wrong code is acknowledged like a right one; the program can tell them apart by the
        // unlock bit in the status word.
        _unlock(data);
        return acknowledged();
    case 44:
        return answered(_passwordBlock());
    case 54:
        return answered(_errorList());
    case 55:
        return answered(_deviceInformation());
    case 56:
        return answered(NDevSimText::field(s.hardwareConfig, HARDWARE_CONFIG_ANSWER));
    case 62:
        return answered(_deviceNumber());
    case 63:
        return answered(_status());
    case 71:
        s.measurementData = data;
        return answered(data);
    case 72:
        _takeProductionData(data);
        return acknowledged();
    case 73:
        s.debugData = data;
        return answered(data);
    case 74:
        s.bootLoader = true;
        s.firmwarePrepared = false;
        s.statusWord &= ~(STATUS_CONVERTER_ON | STATUS_RUNNING);
        return acknowledged();
    case 76:
        s.firmwarePrepared = true;
        s.firmwareRecords.clear();
        return acknowledged();
    case 78:
        return _takeFirmwareRecord(data);
    case 79:
        powerOn();                  // the new firmware starts like after power-on
        return acknowledged();
    case 80:
        return _changeBaudRate(data);
    default:
        return {};
    }
}

bool CDevSimDevice::_writeBlocked() const
{
    return protocol() == 1 && m_state.locked;
}

sDevSimReply CDevSimDevice::_lockedWriteReply()
{
    sDevSimReply reply;
    reply.refusedLocked = true;
    return reply;
}

sDevSimReply CDevSimDevice::_guardedWriteStored() const
{
    sDevSimReply reply = acknowledged();
    // Marked in protocol 1 alone, the one with a lock, so the drive's Relock fault can close it
    // again after the write.
    reply.storedGuarded = protocol() == 1;
    return reply;
}

// Keeps the active set and its copy in the parameter block in step, so index 41 reports what index
// 27 selected. The block is stored without the leading zero byte of the answer, so the offsets of
// the written block apply. It must be longer than that offset.
void CDevSimDevice::_selectMotorSet(int set)
{
    m_state.activeMotorSet = set;
    const int offset = protocol() == 1 ? P1_ACTIVE_SET_BYTE : P2_ACTIVE_SET_BYTE;
    m_state.parameterBlock[offset] = char(set);
}

sDevSimReply CDevSimDevice::_writeMotorSet(const QByteArray &data)
{
    const int set = quint8(data[MOTOR_SET_BYTE]);
    // Checked ahead of the lock, so a set number out of range is an ordinary refusal even on a
    // locked device.
    if (set >= sDevSimState::MOTOR_SETS)
        return {};
    if (_writeBlocked())
        return _lockedWriteReply();
    QByteArray block = data;
    // The block is stored in the form index 39 returns it, with zero in byte 0. In protocol 2 byte
    // 1 goes on carrying the set number.
    block[0] = '\0';
    // Protocol 1 answers its motor voltage code in byte 1; the program cannot write it.
    if (protocol() == 1)
        block[MOTOR_SET_BYTE] = m_state.motorSets[set][MOTOR_SET_BYTE];
    m_state.motorSets[set] = block;
    return _guardedWriteStored();
}

sDevSimReply CDevSimDevice::_writeParameterBlock(const QByteArray &data)
{
    if (_writeBlocked())
        return _lockedWriteReply();
    m_state.parameterBlock = data;
    const int offset = protocol() == 1 ? P1_ACTIVE_SET_BYTE : P2_ACTIVE_SET_BYTE;
    // Read as signed, so FF is -1. A number outside the sets leaves the active set as it was,
    // while the block is kept as sent.
    const int set = qint8(data[offset]);
    if (set >= 0 && set < sDevSimState::MOTOR_SETS)
        m_state.activeMotorSet = set;
    return _guardedWriteStored();
}

void CDevSimDevice::_unlock(const QByteArray &code)
{
    if (sameCode(code, m_config.unlockCode))
        m_state.locked = false;
}

void CDevSimDevice::_takeProductionData(const QByteArray &data)
{
    const QString serial = NDevSimText::decode(QByteArrayView(data).sliced(SERIAL_OFFSET,
                                                                             SERIAL_WIRE_LENGTH));
    m_state.serialNumber = serial.left(SERIAL_LENGTH);
    const QByteArray date = data.mid(DATE_OFFSET, DATE_DIGITS);
    const bool digits = std::all_of(date.begin(), date.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    // 31122020 becomes 31.12.2020. Anything but eight digits leaves the old date in place, while
    // the serial number has already been taken; the calendar is not checked.
    if (digits) {
        m_state.productionDate = QStringLiteral("%1.%2.%3")
                                     .arg(QLatin1String(date.mid(0, 2)),
                                          QLatin1String(date.mid(2, 2)),
                                          QLatin1String(date.mid(4, 4)));
    }
}

sDevSimReply CDevSimDevice::_takeFirmwareRecord(const QByteArray &data)
{
    if (!m_state.firmwarePrepared)
        return {};      // nothing erased yet
    // The flash is written by address: a record sent again after a lost ACK lands where it
    // landed before.
    const int addressWidth = NDevSimTypes::recordAddressWidth(m_state.printCode);
    const QByteArray address = data.first(addressWidth);
    for (QByteArray &stored : m_state.firmwareRecords) {
        if (stored.startsWith(address)) {
            stored = data;
            return acknowledged();
        }
    }
    m_state.firmwareRecords.append(data);
    return acknowledged();
}

// Answers with the rate it will use but leaves the state alone: the drive switches when the
// program acknowledges the answer. 07 80 is 1920 and asks for 19200; a rate that isBaudRate()
// rejects is answered with the default. The third request byte is ignored.
sDevSimReply CDevSimDevice::_changeBaudRate(const QByteArray &data)
{
    const int wanted = u16At(data, 0) * BAUD_DIVISOR;
    const int accepted = NDevSimTypes::isBaudRate(wanted) ? wanted
                                                           : NDevSimTypes::DEFAULT_BAUD_RATE;
    QByteArray payload;
    append16(payload, accepted / BAUD_DIVISOR);
    payload.append('\0');
    sDevSimReply reply = answered(payload);
    reply.baudAfterAck = accepted;
    return reply;
}

QByteArray CDevSimDevice::_deviceInformation() const
{
    const sDevSimState &s = m_state;
    QByteArray payload;
    payload.append('\0');
    payload.append(char(s.cpuVersion));
    payload.append(char(s.protocolType));
    payload.append(char(s.printCode));
    payload.append('\0');
    // The boot loader's answer ends here with 5 bytes; the fields below bring the normal one to
    // 21.
    if (s.bootLoader)
        return payload;
    append16(payload, s.softwareVersion);
    append16(payload, s.softwareYear - YEAR_BASE);
    payload.append(char(s.softwareMonth));
    payload.append(char(s.softwareDay));
    payload.append(NDevSimText::field(s.softwareName, 2));
    payload.append(NDevSimText::field(s.softwareType, 2));
    payload.append(NDevSimText::field(s.softwareIdent, 6));
    return payload;
}

QByteArray CDevSimDevice::_deviceNumber() const
{
    const sDevSimState &s = m_state;
    QByteArray payload(1, '\0');
    payload.append(NDevSimText::field(s.article, NDevSimTypes::ARTICLE_LENGTH));
    payload.append(NDevSimText::field(s.serialNumber, 12));
    payload.append(NDevSimText::field(s.productionDate, 10));
    payload.append(NDevSimText::field(s.hardwareVersion, 16));
    payload.append(NDevSimText::field(s.epromId, 4));
    return payload;
}

QByteArray CDevSimDevice::_errorList() const
{
    // The table fixes the number of entries at ten: 1 + 10 * 2 = 21 bytes in protocol 1 and 1 + 10
    // * 6 = 61 in protocol 2. With another count handle() refuses the request.
    QByteArray payload(1, '\0');
    for (const sDevSimError &error : m_state.errors) {
        append16(payload, error.number);
        if (protocol() == 2) {
            append16(payload, error.value1);
            append16(payload, error.value2);
        }
    }
    return payload;
}

QByteArray CDevSimDevice::_passwordBlock() const
{
    QByteArray payload;
    payload.append(char(m_state.passwordFlags));
    payload.append('\0');
    payload.append(NDevSimText::field(m_state.password, PASSWORD_LENGTH));
    payload.append(QByteArray(5, '\0'));
    return payload;
}

// Outside the boot loader a request moves the actual values on before they are read, which is why
// this is not const. The boot loader leaves earlier with 5 bytes and so uses up no random numbers.
QByteArray CDevSimDevice::_status()
{
    const sDevSimState &s = m_state;
    QByteArray payload(1, '\0');
    if (s.bootLoader) {
        append32(payload, STATUS_BOOT_LOADER);
        return payload;
    }
    _moveActualValues();
    const sDevSimActualValues &a = s.actual;
    const int speed = a.speed / SPEED_UNIT_RPM;
    const int reference = s.speedReference / SPEED_UNIT_RPM;
    append32(payload, wireStatusWord());
    append16(payload, a.current);
    append16(payload, a.voltage);
    if (protocol() == 1) {
        append16(payload, a.values[0]);
        append16(payload, a.i2t);
        payload.append(char(a.temperature & 0xFF));
        append16(payload, speed);
        payload.append(char(s.activeMotorSet));
        append16(payload, reference);
        append16(payload, s.pendingError);
        return payload;
    }
    append16(payload, a.i2t);
    append16(payload, a.temperature);
    append16(payload, speed);
    append16(payload, speed);
    for (const quint16 value : a.values)
        append16(payload, value);
    append16(payload, reference);
    append16(payload, a.value14);
    payload.append('\0');
    payload.append(char(s.activeMotorSet));
    append16(payload, s.pendingError);
    return payload;
}

// Speed follows the reference while running; the rest varies a little when configured to.
void CDevSimDevice::_moveActualValues()
{
    sDevSimState &s = m_state;
    const bool running = (s.statusWord & STATUS_RUNNING) != 0;
    const bool on = (s.statusWord & STATUS_CONVERTER_ON) != 0;
    // Follows at once without a ramp, and also when the other values are held fixed by the
    // configuration.
    s.actual.speed = running ? s.speedReference : 0;
    if (!m_config.moveActualValues)
        return;
    constexpr int RUNNING_CURRENT = 250;
    constexpr int IDLE_CURRENT = 20;
    constexpr int VOLTAGE = 565;
    constexpr int TEMPERATURE = 35;
    constexpr int RUNNING_WARMTH = 5;
    // At 1500 rpm this is 250 + 7, give or take 5, so 252 to 262. Idle with the converter on it is
    // 18 to 22, and with it off 0.
    s.actual.current = qint16(running ? RUNNING_CURRENT + s.actual.speed / 200 + _noise(5)
                                      : on ? IDLE_CURRENT + _noise(2) : 0);
    s.actual.voltage = quint16(VOLTAGE + _noise(2));
    s.actual.temperature = quint16(TEMPERATURE + (running ? RUNNING_WARMTH : 0) + _noise(1));
    s.actual.i2t = quint16(running ? 30 + _noise(1) : 0);
}

int CDevSimDevice::_noise(int spread)
{
    return std::uniform_int_distribution<int>(-spread, spread)(m_random);
}
