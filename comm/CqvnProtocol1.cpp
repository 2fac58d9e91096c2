/*
 * Translates between the device's fixed-layout binary blocks and the data set. Reads request a
 * block, pick fields out at fixed offsets, scale them and store them; writes build the block from
 * the data set with the same offsets and the inverse scaling. Parameter and motor writes go
 * through one guarded send, which polls the status first and sends the unlock code when the unlock
 * request in the data set is set. That flag is looked at right after a status poll, so the order
 * of poll, check and send matters. Motor sets are read one at a time through a selection on the
 * device, which is put back afterwards.
 */
#include "CqvnProtocol1.h"

#include "E2180Command.h"

#include "CCustomData.h"

#include "CqvnOption.h"

#include "NClock.h"
#include "NCodePage1252.h"

namespace
{
constexpr double CURRENT_UNIT_A = 0.01;
constexpr double STATUS_VALUE_UNIT = 0.1;
constexpr int SPEED_UNIT_RPM = 10;
constexpr int PHASES = 3;
constexpr int LOW_BYTE = 0xFF;
constexpr int MILLI_PER_UNIT = 1000;

// Status answer.
constexpr int STATUS_WORD = 1;
// The status word before it fills bytes 1 to 4 as two 16-bit halves, so the current starts at 5.
constexpr int STATUS_CURRENT = 5;
constexpr int STATUS_VOLTAGE = 7;
constexpr int STATUS_VALUE = 9;                 ///< run-time values 17 and 18
constexpr int STATUS_I2T = 11;
constexpr int STATUS_TEMPERATURE = 13;
constexpr int STATUS_SPEED = 14;
constexpr int STATUS_MOTOR_SET = 16;
constexpr int STATUS_SPEED_REFERENCE = 17;
constexpr int STATUS_ERROR_NUMBER = 19;

// Parameter block, at read offsets; the write block is the answer without its byte 0.
constexpr int PARAMETER_CONTROL_WORD = 1;
constexpr int PARAMETER_ANALOG_MAXIMUM = 2;
constexpr int PARAMETER_MOTOR_SET = 4;
constexpr int PARAMETER_LOAD_THRESHOLD = 5;
constexpr int PARAMETER_ANALOG_SCALE = 6;
constexpr int PARAMETER_ANALOG_FILTER = 8;
constexpr CWduData E_WDU_P1_CONTROL_WORD = CWduData(33);
constexpr CWduData E_WDU_P1_ANALOG_MAXIMUM = CWduData(39);
constexpr CWduData E_WDU_P1_MOTOR_SET = CWduData(40);
constexpr CWduData E_WDU_P1_LOAD_THRESHOLD = CWduData(41);
constexpr CWduData E_WDU_P1_ANALOG_SCALE = CWduData(42);
constexpr CWduData E_WDU_P1_ANALOG_FILTER = CWduData(43);

// Motor set: the 16-bit words, read signed; the stored value is the word times
// multiply / divide, and a write does the inverse.
struct sMotorWord
{
    int offset;
    CMotorData id;
    // Also picks the arithmetic of a write: doubles are scaled as floating point and then
    // truncated, integers are scaled in 64-bit integer arithmetic.
    EDataType type;
    int multiply;
    int divide;
};
// Reading and writing both walk this table, so an entry serves both directions. Offsets 14, 23 and
// 24 are left out because they hold single bytes, which are handled by name.
constexpr sMotorWord MOTOR_WORDS[] = {
    {2, CMotorData(0), E_DATATYPE_S32, 10, 1},          // rated speed
    {4, CMotorData(1), E_DATATYPE_S32, 1, 1},
    {6, CMotorData(2), E_DATATYPE_S32, 1, 1},
    {8, CMotorData(4), E_DATATYPE_DOUBLE, 1, 100},      // currents and I2t time
    {10, CMotorData(5), E_DATATYPE_DOUBLE, 1, 100},
    {12, CMotorData(6), E_DATATYPE_DOUBLE, 1, 100},
    {15, CMotorData(8), E_DATATYPE_S32, 1, 1},          // encoder word
    {17, CMotorData(9), E_DATATYPE_DOUBLE, 1, 10},      // rated slip
    {19, CMotorData(10), E_DATATYPE_S32, 1, 10},        // speed-reached tolerance
    {21, CMotorData(11), E_DATATYPE_S32, 10, 1},        // zero-speed tolerance
    {25, CMotorData(15), E_DATATYPE_DOUBLE, 1, 10},     // variant parameters 1 to 4
    {27, CMotorData(16), E_DATATYPE_DOUBLE, 1, 10},
    {29, CMotorData(17), E_DATATYPE_DOUBLE, 1, 10},
    {31, CMotorData(18), E_DATATYPE_DOUBLE, 1, 10},
    {33, CMotorData(19), E_DATATYPE_S32, 1, 1},         // bit field
};
constexpr int MOTOR_SET_NUMBER = 1;             ///< written; read back as the voltage code
constexpr int MOTOR_POLES = 14;
constexpr int MOTOR_MODULATION = 23;
constexpr int MOTOR_SENSOR = 24;                ///< signed byte in hundreds
constexpr int SENSOR_UNIT = 100;
constexpr int MOTOR_NAME = 35;
constexpr int MOTOR_NAME_LENGTH = 16;
constexpr CMotorData E_MOTOR_P1_VOLTAGE_CODE = CMotorData(3);
constexpr CMotorData E_MOTOR_P1_POLES = CMotorData(7);
constexpr CMotorData E_MOTOR_P1_MODULATION = CMotorData(12);
constexpr CMotorData E_MOTOR_P1_SENSOR = CMotorData(13);
constexpr CMotorData E_MOTOR_P1_NAME = CMotorData(20);
constexpr CMotorData E_MOTOR_P1_FILE = CMotorData(22);

constexpr int ERROR_ENTRIES = 10;

/// A single byte of 0 to 255 (control word, load threshold, motor voltage code, poles,
/// modulation frequency), stored unsigned.
CEditValue byteValue(char byte)
{
    // The cast to quint8 comes first because char may be signed: byte 0xC8 has to become 200, not
    // -56.
    return CEditValue(int(quint8(byte)));
}

bool isValidMotorSet(int motorSet)
{
    return motorSet >= 0 && motorSet < NSDataConst::MOTOR_SETS;
}
} // namespace

CqvnProtocol1::CqvnProtocol1(CqvnAdvComm *link, CCustomData *data)
    : CqvnProtocolBase(link, data)
{
}

CqvnProtocol1::~CqvnProtocol1() = default;

// Returns 0 only after a complete status answer has been stored. With the boot loader running the
// status command is not sent at all, and a failed request also ends in the boot loader's status,
// whose result is then returned.
int CqvnProtocol1::readActStatus()
{
    if (_bootLoaderRunning())
        return readActBootloaderStatus();
    QByteArray answer;
    // The decoding below indexes the answer directly up to bytes 19 and 20, so STATUS_LENGTH must
    // be at least 21.
    if (_request(CMD_STATUS, STATUS_LENGTH, answer) != 0)
        return readActBootloaderStatus();
    // The high half comes first: words 0x0001 and 0x8000 give 0x00018000. Widening to quint32
    // before the shift keeps the top bit out of a signed int.
    setSoftwareStatus((quint32(_u16At(answer, STATUS_WORD)) << 16)
                      | _u16At(answer, STATUS_WORD + 2));
    const qint16 current = _s16At(answer, STATUS_CURRENT);
    // Takes the raw word, before the scaling to amperes: 1234 here, 12.34 A below.
    getCurrentAvgValue(current);
    const double amperes = current * CURRENT_UNIT_A;
    (void)m_data->setRntData(E_RNT_CURRENT, CEditValue(amperes));
    // Stored without scaling and used again for the apparent power: 400 V and 10 A give 10 * (400
    // / SQRT3) * 3, about 6928.
    const qint16 voltage = _s16At(answer, STATUS_VOLTAGE);
    (void)m_data->setRntData(E_RNT_VOLTAGE, CEditValue(voltage));
    const double value = _s16At(answer, STATUS_VALUE) * STATUS_VALUE_UNIT;
    (void)m_data->setRntData(E_RNT_P1_STATUS, CEditValue(value));
    (void)m_data->setRntData(E_RNT_CURVE_VALUE, CEditValue(value));
    (void)m_data->setRntData(E_RNT_APPARENT_POWER,
                             CEditValue(amperes * (voltage / SQRT3) * PHASES));
    (void)m_data->setRntData(E_RNT_I2T, CEditValue(_s16At(answer, STATUS_I2T)));
    (void)m_data->setRntData(E_RNT_TEMPERATURE, CEditValue(qint8(answer[STATUS_TEMPERATURE])));
    // Read after setSoftwareStatus has been given this answer's status word. The flag turns the
    // sign of the speed: a word of 150 is stored as 1500 rpm, or as -1500 rpm with the flag set.
    const bool negative = m_data->getRntData(E_RNT_SPEED_NEGATIVE).getInt() != 0;
    (void)m_data->setRntData(E_RNT_SPEED,
                             CEditValue(_s16At(answer, STATUS_SPEED)
                                        * (negative ? -SPEED_UNIT_RPM : SPEED_UNIT_RPM)));
    (void)m_data->setRntData(E_RNT_MOTOR_SET, CEditValue(qint8(answer[STATUS_MOTOR_SET])));
    (void)m_data->setRntData(E_RNT_SPEED_REFERENCE,
                             CEditValue(_s16At(answer, STATUS_SPEED_REFERENCE) * SPEED_UNIT_RPM));
    (void)m_data->setRntData(E_RNT_ERROR_NUMBER,
                             CEditValue(_s16At(answer, STATUS_ERROR_NUMBER)));
    return 0;
}

int CqvnProtocol1::getWduParam()
{
    QByteArray answer;
    // Nothing is stored before the answer is there, so a failed read leaves the parameters in the
    // data set as they were.
    if (_request(CMD_READ_PARAMETERS, PARAMETER_READ_LENGTH, answer) != 0)
        return RESULT_PARAMETER_BLOCK;
    (void)m_data->setData(E_WDU_P1_CONTROL_WORD, byteValue(answer[PARAMETER_CONTROL_WORD]));
    (void)m_data->setData(E_WDU_P1_ANALOG_MAXIMUM,
                          CEditValue(_s16At(answer, PARAMETER_ANALOG_MAXIMUM)
                                     * (1.0 / MILLI_PER_UNIT)));
    (void)m_data->setData(E_WDU_P1_MOTOR_SET, CEditValue(int(qint8(answer[PARAMETER_MOTOR_SET]))));
    (void)m_data->setData(E_WDU_P1_LOAD_THRESHOLD, byteValue(answer[PARAMETER_LOAD_THRESHOLD]));
    (void)m_data->setData(E_WDU_P1_ANALOG_SCALE,
                          CEditValue(_s16At(answer, PARAMETER_ANALOG_SCALE)));
    (void)m_data->setData(E_WDU_P1_ANALOG_FILTER,
                          CEditValue(_s16At(answer, PARAMETER_ANALOG_FILTER)));
    return 0;
}

int CqvnProtocol1::setWduParam()
{
    // The block is built before the unlock starts, so the status polls in between do not change it
    // and a repeated send carries the same bytes.
    return _sendUnlocked(CMD_WRITE_PARAMETERS, _parameterWriteBlock());
}

QByteArray CqvnProtocol1::_parameterWriteBlock() const
{
    // Built at the read size so that the read offsets fit; byte 0 is cut off at the end. A byte
    // without a field here goes out as zero.
    QByteArray block(PARAMETER_READ_LENGTH, '\0');
    block[PARAMETER_CONTROL_WORD] = char(_integerOf(m_data->getData(E_WDU_P1_CONTROL_WORD)));
    // The inverse of the 1/1000 in getWduParam: 10.0 is sent as 10000.
    _put16(block, PARAMETER_ANALOG_MAXIMUM,
           _truncate(m_data->getData(E_WDU_P1_ANALOG_MAXIMUM).getNumber() * MILLI_PER_UNIT));
    block[PARAMETER_MOTOR_SET] = char(_integerOf(m_data->getData(E_WDU_P1_MOTOR_SET)));
    block[PARAMETER_LOAD_THRESHOLD] = char(_integerOf(m_data->getData(E_WDU_P1_LOAD_THRESHOLD)));
    _put16(block, PARAMETER_ANALOG_SCALE, _integerOf(m_data->getData(E_WDU_P1_ANALOG_SCALE)));
    _put16(block, PARAMETER_ANALOG_FILTER, _integerOf(m_data->getData(E_WDU_P1_ANALOG_FILTER)));
    return block.mid(1);
}

// Reads the whole block but stores just the control word and the motor set, so values of the other
// parameters edited in the data set are kept.
int CqvnProtocol1::getWduCtrlSrc()
{
    QByteArray answer;
    if (_request(CMD_READ_PARAMETERS, PARAMETER_READ_LENGTH, answer) != 0)
        return RESULT_PARAMETER_BLOCK;
    (void)m_data->setData(E_WDU_P1_CONTROL_WORD, byteValue(answer[PARAMETER_CONTROL_WORD]));
    (void)m_data->setData(E_WDU_P1_MOTOR_SET, CEditValue(int(qint8(answer[PARAMETER_MOTOR_SET]))));
    return 0;
}

int CqvnProtocol1::setWduCtrlSrc()
{
    // The sources and the active motor set; every other byte as the device reported it.
    QByteArray block;
    // Read from the device rather than built from the data set, so edits of other parameters that
    // were not written yet do not go out with the sources. Without this block nothing is written.
    if (_request(CMD_READ_PARAMETERS, PARAMETER_READ_LENGTH, block) != 0)
        return 1;
    block[PARAMETER_CONTROL_WORD] = char(_integerOf(m_data->getData(E_WDU_P1_CONTROL_WORD)));
    block[PARAMETER_MOTOR_SET] = char(_integerOf(m_data->getData(E_WDU_P1_MOTOR_SET)));
    return _sendUnlocked(CMD_WRITE_PARAMETERS, block.mid(1));
}

int CqvnProtocol1::getMotorParam()
{
    // Comes from the data set, not from the device, so the parameter block should have been read
    // before. The mask makes a stored -1 into 255, which is sent as the same byte 0xFF.
    const int activeSet = _integerOf(m_data->getData(E_WDU_P1_MOTOR_SET)) & LOW_BYTE;
    bool failed = false;
    for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set) {
        QByteArray answer;
        // A refused selection skips the read: the answer would belong to the set selected before
        // and be stored under the wrong number.
        if (_send(CMD_SELECT_MOTOR_SET, QByteArray(1, char(set))) != 0
            || _request(CMD_READ_MOTOR_SET, MOTOR_SET_LENGTH, answer) != 0) {
            // One failed set does not stop the others; the failure is reported after the loop,
            // when the active set has been selected again.
            failed = true;                              // this set keeps its values
            continue;
        }
        _storeMotorSet(set, answer);
    }
    (void)_send(CMD_SELECT_MOTOR_SET, QByteArray(1, char(activeSet)));
    return failed ? RESULT_MOTOR_SET : 0;
}

// Stores one answer under the given set. The sensor byte is sign-extended to 16 bits before it is
// scaled, so 0xFE is passed on as 0xFFFE, that is -2, with the factor 100.
void CqvnProtocol1::_storeMotorSet(int motorSet, const QByteArray &answer)
{
    const auto storeByte = [this, motorSet](CMotorData id, char byte) {
        (void)m_data->setData(id, byteValue(byte), motorSet);
    };
    storeByte(E_MOTOR_P1_VOLTAGE_CODE, answer[MOTOR_SET_NUMBER]);
    // The factor is formed in double, since 1 / 100 in integers would be 0. A rated speed word of
    // 148 becomes 1480, a current word of 1250 becomes 12.5.
    for (const sMotorWord &word : MOTOR_WORDS) {
        (void)setU16ToData(word.id, _u16At(answer, word.offset),
                           double(word.multiply) / word.divide, word.type, unsigned(motorSet));
    }
    storeByte(E_MOTOR_P1_POLES, answer[MOTOR_POLES]);
    storeByte(E_MOTOR_P1_MODULATION, answer[MOTOR_MODULATION]);
    (void)setU16ToData(E_MOTOR_P1_SENSOR, quint16(qint16(qint8(answer[MOTOR_SENSOR]))),
                       SENSOR_UNIT, E_DATATYPE_S32, unsigned(motorSet));
    (void)m_data->setData(E_MOTOR_P1_NAME,
                          CEditValue(_textAt(answer, MOTOR_NAME, MOTOR_NAME_LENGTH)), motorSet);
    (void)m_data->setData(E_MOTOR_P1_FILE, CEditValue(QString()), motorSet);
}

int CqvnProtocol1::writeMotorDataToDevice(int motorSet)
{
    // Checked before the number is used as an index into the data set and as a byte of the block.
    if (!isValidMotorSet(motorSet))
        return 1;
    return _sendUnlocked(CMD_WRITE_MOTOR_SET, _motorWriteBlock(motorSet));
}

QByteArray CqvnProtocol1::_motorWriteBlock(int motorSet) const
{
    const auto valueOf = [this, motorSet](CMotorData id) {
        return m_data->getData(id, motorSet);
    };
    // Unlike the parameter block this one is sent whole, with its byte 0 left at zero.
    QByteArray block(MOTOR_SET_LENGTH, '\0');
    // The same byte is the voltage code in a read, so the stored voltage code is not sent.
    block[MOTOR_SET_NUMBER] = char(motorSet);
    for (const sMotorWord &word : MOTOR_WORDS) {
        qint64 wire = 0;
        // Inverse of the read: 12.5 goes out as 1250. In the integer branch 1480 goes out as 148,
        // and so does 1485, as the division drops the remainder; qint64 keeps the product from
        // overflowing.
        if (word.type == E_DATATYPE_DOUBLE)
            wire = _truncate(valueOf(word.id).getNumber() * word.divide / word.multiply);
        else
            wire = qint64(_integerOf(valueOf(word.id))) * word.divide / word.multiply;
        _put16(block, word.offset, wire);
    }
    // The cast keeps the low byte: 200 is sent as 0xC8, which byteValue turns back into 200.
    block[MOTOR_POLES] = char(_integerOf(valueOf(E_MOTOR_P1_POLES)));
    block[MOTOR_MODULATION] = char(_integerOf(valueOf(E_MOTOR_P1_MODULATION)));
    // Integer division drops what is below a full hundred: -250 gives -2, which reads back as
    // -200.
    block[MOTOR_SENSOR] = char(_integerOf(valueOf(E_MOTOR_P1_SENSOR)) / SENSOR_UNIT);
    _putText(block, MOTOR_NAME, MOTOR_NAME_LENGTH, valueOf(E_MOTOR_P1_NAME).getText());
    return block;
}

int CqvnProtocol1::getProtocollType()
{
    return 1;
}

// Sends the code only when the device asks for it; otherwise it succeeds without sending one. An
// unreadable status counts as failure, as the flag would then be out of date.
int CqvnProtocol1::setPassword()
{
    // The lock as the device has it now: it may have locked again since the last poll.
    if (readActStatus() != 0)
        return 1;
    return _unlockRequested() ? _unlock() : 0;
}

bool CqvnProtocol1::_unlockRequested() const
{
    // Reflects the last stored status, so callers poll with readActStatus first.
    return m_data->getRntData(E_RNT_UNLOCK_REQUEST).getInt() == 1;
}

// Sends the command at most twice. If the first send fails and the device asks for no unlock, the
// failure has another cause and is returned as 1 without a repeat.
int CqvnProtocol1::_sendUnlocked(quint8 command, const QByteArray &data)
{
    if (const int unlocked = setPassword(); unlocked != 0)
        return unlocked;
    if (_send(command, data) == 0)
        return 0;
    // Refused: a device that has locked again meanwhile gets the code once more.
    if (readActStatus() != 0 || !_unlockRequested())
        return 1;
    if (const int unlocked = _unlock(); unlocked != 0)
        return unlocked;
    // No loop here: the result of this second send is final.
    return _send(command, data);
}

int CqvnProtocol1::_unlock()
{
    // Read anew each time, so a changed setting counts at once; never logged.
    const QByteArray code = NCodePage1252::encode(CqvnOption().getOptUnlockCode())
                                .left(UNLOCK_CODE_LENGTH)
                                .leftJustified(UNLOCK_CODE_LENGTH, '\0');
    // The code has exactly UNLOCK_CODE_LENGTH bytes: a longer one is cut, a shorter one filled
    // with zero bytes, both counted after the encoding.
    int result = _send(CMD_UNLOCK, code);
    const std::chrono::milliseconds start = NClock::tickCount();
    (void)readActStatus();
    // Ends when the request clears, or once a poll finishes later than UNLOCK_TIMEOUT after the
    // code was sent. If the send itself failed, the loop is not entered and that result is
    // returned.
    while (_unlockRequested() && result == 0) {
        NClock::sleepFor(UNLOCK_POLL_INTERVAL);
        (void)readActStatus();
        if (NClock::tickCount() - start > UNLOCK_TIMEOUT)
            result = 1;
    }
    return result;
}

// Appends to the list without clearing it, so earlier entries stay in front. On failure the list
// is unchanged.
int CqvnProtocol1::getErrorList(QList<NSTypeDef::sErrorNum> *list)
{
    if (list == nullptr)
        return 1;
    QByteArray answer;
    if (_request(CMD_READ_ERROR_LIST, ERROR_LIST_LENGTH, answer) != 0)
        return 1;
    for (int i = 0; i < ERROR_ENTRIES; ++i) {
        NSTypeDef::sErrorNum entry;
        // Words follow each other from byte 1: entry 0 is at 1, entry 9 at 19, so the answer needs
        // at least 21 bytes. Zero numbers are appended as well.
        entry.errorNumber = _s16At(answer, 1 + 2 * i);
        list->append(entry);
    }
    return 0;
}
