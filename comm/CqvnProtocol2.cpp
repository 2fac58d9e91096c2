/*
 * Talks to a type 2 device by turning byte blocks at fixed offsets into values of the shared data
 * object m_data, and back again. Reads go through _request, which accepts only an answer of the
 * exact expected length, so the decoding can index without further checks; writes go through
 * _send. A status read falls back to the boot-loader status when the full answer does not come.
 * Motor sets are read and written here with a coding table that the variant classes supply, and
 * the read puts back the active set stored earlier, so the parameter block should be loaded before
 * it.
 */
#include "CqvnProtocol2.h"

#include "CqvnAdvComm.h"
#include "E2180Command.h"

#include "CCustomData.h"

#include "NClock.h"

#include <chrono>

using namespace std::chrono_literals;

namespace
{
// The wire carries the rate divided by ten, so 115200 travels as 11520 and fits a signed 16-bit
// word.
constexpr int BAUD_DIVISOR = 10;
constexpr int FALLBACK_BAUD = 19200;
constexpr int FAST_BAUD_RATES[] = {38400, 57600, 115200};
constexpr std::chrono::milliseconds PAUSE_BEFORE_BAUD_SWITCH = 100ms;

constexpr double CURRENT_UNIT_A = 0.01;
constexpr int SPEED_UNIT_RPM = 10;
constexpr int PHASES = 3;

// Status answer.
constexpr int STATUS_WORD = 1;
constexpr int STATUS_CURRENT = 5;
constexpr int STATUS_VOLTAGE = 7;
constexpr int STATUS_I2T = 9;
constexpr int STATUS_TEMPERATURE = 11;
constexpr int STATUS_SPEED = 13;
constexpr int STATUS_SPEED_2 = 15;
constexpr int STATUS_VALUES = 17;               ///< run-time values 7 to 12
constexpr int STATUS_VALUE_COUNT = 6;
constexpr int STATUS_SPEED_REFERENCE = 29;
constexpr int STATUS_VALUE_14 = 31;
constexpr int STATUS_MOTOR_SET = 34;
constexpr int STATUS_ERROR_NUMBER = 35;
// Bit 21 of the 32-bit status word lies in byte 2 of the answer, as bit 5 of that byte.
constexpr int SIGN_BIT = 21;
constexpr ERunTimeData E_RNT_FIRST_VALUE = ERunTimeData(7);
constexpr ERunTimeData E_RNT_VALUE_14 = ERunTimeData(14);

// Parameter block: how each device parameter sits in the read answer (byte 0 unused); the
// write block is the answer without its byte 0.
enum class EParameterCoding
{
    Byte,           ///< signed 8-bit, stored as a 32-bit integer
    Word,           ///< signed 16-bit, stored as a 32-bit integer
    Milli,          ///< signed 16-bit x 0.001, stored as a double
    Tenth,          ///< signed 16-bit x 0.1, stored as a double
};
struct sParameterField
{
    CWduData id;
    int readByte;
    EParameterCoding coding;
};
// Together with WORD_PARAMETERS and the speeds these fill bytes 1 to 60 without a gap, which is
// the whole of PARAMETER_READ_LENGTH after byte 0.
constexpr int BYTE_PARAMETERS = 24;             ///< ids 33 to 56 at read bytes 1 to 24
constexpr int SPEEDS = 8;                       ///< ids 68 to 75, signed 16-bit x 10 rpm
// Bytes 41 and 42 hold two single-byte entries, so the 16-bit entries go on at 43. Reading and
// writing both walk this table, so one change here moves a field in both directions.
constexpr sParameterField WORD_PARAMETERS[] = {
    {CWduData(57), 25, EParameterCoding::Milli}, {CWduData(58), 27, EParameterCoding::Word},
    {CWduData(59), 29, EParameterCoding::Word},  {CWduData(60), 31, EParameterCoding::Tenth},
    {CWduData(61), 33, EParameterCoding::Word},  {CWduData(62), 35, EParameterCoding::Tenth},
    {CWduData(63), 37, EParameterCoding::Word},  {CWduData(64), 39, EParameterCoding::Word},
    {CWduData(65), 41, EParameterCoding::Byte},  {CWduData(66), 42, EParameterCoding::Byte},
    {CWduData(67), 43, EParameterCoding::Word},
};
// Eight words from here end at byte 60, the last one of the read answer.
constexpr int SPEEDS_READ_BYTE = 45;
constexpr int MILLI_PER_UNIT = 1000;
constexpr int TENTHS_PER_UNIT = 10;
constexpr int UNITS_PER_TEN = 10;

// Control source: sources and the active motor set in the read answer.
constexpr int SOURCE_FIRST_BYTE = 1;
constexpr int SOURCES = 8;                      ///< ids 33 to 40
// The same byte as id 66 in WORD_PARAMETERS.
constexpr int ACTIVE_SET_READ_BYTE = 42;

// Password block.
constexpr int PASSWORD_FLAGS = 0;
constexpr int PASSWORD_TEXT = 2;
constexpr int PASSWORD_LENGTH = 8;
constexpr int PASSWORD_PADDING = 10;
constexpr int PASSWORD_PADDING_LENGTH = 4;
constexpr quint8 FLAG_KNOW_HOW = 0x01;
constexpr quint8 FLAG_READ_PROTECTION = 0x02;
constexpr int PROTECTION_ON = 127;
constexpr int PROTECTION_OFF = 0;

// Error list.
constexpr int ERROR_ENTRIES = 10;
constexpr int ERROR_ENTRY_LENGTH = 6;

// Motor set.
constexpr int MOTOR_SET_NUMBER_BYTE = 1;
constexpr int MOTOR_WORD_FIRST = 2;
constexpr int MOTOR_NAME = 70;
constexpr int MOTOR_NAME_LENGTH = 16;
constexpr CMotorData E_MOTOR_NAME = CMotorData(34);
constexpr CWduData E_WDU_ACTIVE_MOTOR_SET = CWduData(66);
constexpr int LOW_BYTE = 0xFF;

// Relies on the parameter ids being consecutive; index runs from 0 to BYTE_PARAMETERS - 1.
CWduData byteParameter(int index)
{
    return CWduData(E_WDU_PARAM_BLOCK_FIRST + index);
}

CWduData speedParameter(int index)
{
    return CWduData(E_WDU_SPEED_1 + index);
}

bool isValidMotorSet(int motorSet)
{
    return motorSet >= 0 && motorSet < NSDataConst::MOTOR_SETS;
}
} // namespace

CqvnProtocol2::CqvnProtocol2(CqvnAdvComm *link, CCustomData *data)
    : CqvnProtocolBase(link, data)
{
}

CqvnProtocol2::~CqvnProtocol2() = default;

// Negotiates the rate with the device first and switches the link last, because the request and
// its answer still travel at the old rate. On an answer, baud is overwritten with the rate really
// used.
int CqvnProtocol2::setBoudRate(int &baud)
{
    if (m_link == nullptr)
        return 1;
    QByteArray request(BAUD_RATE_LENGTH, '\0');
    _put16(request, 0, baud / BAUD_DIVISOR);
    QByteArray answer;
    // Without a valid answer the link itself goes to 19200.
    if (_request(CMD_BAUD_RATE, BAUD_RATE_LENGTH, answer, request) != 0)
        return m_link->setBoudRate(FALLBACK_BAUD);
    // An answer word of 0x2D00 is 11520 and gives 115200.
    const int accepted = _s16At(answer, 0) * BAUD_DIVISOR;
    // Starting from the fallback means that an answered rate missing from FAST_BAUD_RATES ends as
    // 19200.
    baud = FALLBACK_BAUD;
    for (const int fast : FAST_BAUD_RATES) {
        if (accepted == fast)
            baud = fast;
    }
    NClock::sleepFor(PAUSE_BEFORE_BAUD_SWITCH);         // the device switches after our ACK
    return m_link->setBoudRate(baud);
}

int CqvnProtocol2::readActStatus()
{
    bool fullAnswer = false;
    return _readActStatus(fullAnswer);
}

// Chooses between the full and the boot-loader status. fullAnswer is cleared first and becomes
// true only after _storeStatus, so a result of 0 with fullAnswer false means that just the
// boot-loader status was read.
int CqvnProtocol2::_readActStatus(bool &fullAnswer)
{
    fullAnswer = false;
    // While the stored flag says boot loader, the long request is skipped; readActBootloaderStatus
    // stores the flag afresh, so a later call can return to the full status.
    if (_bootLoaderRunning())
        return readActBootloaderStatus();
    QByteArray answer;
    if (_request(CMD_STATUS, STATUS_LENGTH, answer) != 0)
        return readActBootloaderStatus();           // tells a boot loader from a silent device
    _storeStatus(answer);
    fullAnswer = true;
    return 0;
}

// Needs an answer of STATUS_LENGTH bytes; the last word read ends at byte 36.
void CqvnProtocol2::_storeStatus(const QByteArray &answer)
{
    // Two big-endian words joined, the first as the upper half: bytes 00 20 00 00 give 0x00200000,
    // which is bit 21 alone.
    const quint32 statusWord = (quint32(_u16At(answer, STATUS_WORD)) << 16)
                               | _u16At(answer, STATUS_WORD + 2);
    setSoftwareStatus(statusWord);
    const qint16 current = _s16At(answer, STATUS_CURRENT);
    // Takes the raw hundredths, not amperes, since the averaging applies the 0.01 itself.
    getCurrentAvgValue(current);
    const double amperes = current * CURRENT_UNIT_A;
    (void)m_data->setRntData(E_RNT_CURRENT, CEditValue(amperes));
    // Kept unsigned for the power calculation below, while the stored voltage is the 16-bit signed
    // form. Power is current times voltage / SQRT3 times three phases: a raw current of 1000 is 10
    // A, and with 400 V this gives about 6928.
    const quint16 voltage = _u16At(answer, STATUS_VOLTAGE);
    (void)m_data->setRntData(E_RNT_VOLTAGE, CEditValue(short(voltage)));
    (void)m_data->setRntData(E_RNT_APPARENT_POWER,
                             CEditValue(amperes * (voltage / SQRT3) * PHASES));
    (void)m_data->setRntData(E_RNT_I2T, CEditValue(_s16At(answer, STATUS_I2T)));
    (void)m_data->setRntData(E_RNT_TEMPERATURE, CEditValue(_s16At(answer, STATUS_TEMPERATURE)));
    // The speed words carry magnitudes only and the direction comes from the status word: a raw
    // 150 with the bit set is stored as -1500 rpm.
    const int sign = ((statusWord >> SIGN_BIT) & 1u) != 0 ? -1 : 1;
    (void)m_data->setRntData(E_RNT_SPEED,
                             CEditValue(sign * _u16At(answer, STATUS_SPEED) * SPEED_UNIT_RPM));
    (void)m_data->setRntData(E_RNT_SPEED_2,
                             CEditValue(sign * _u16At(answer, STATUS_SPEED_2) * SPEED_UNIT_RPM));
    // Six consecutive words at bytes 17 to 27 go to the consecutive ids 7 to 12.
    for (int i = 0; i < STATUS_VALUE_COUNT; ++i) {
        (void)m_data->setRntData(ERunTimeData(E_RNT_FIRST_VALUE + i),
                                 CEditValue(_s16At(answer, STATUS_VALUES + 2 * i)));
    }
    (void)m_data->setRntData(E_RNT_SPEED_REFERENCE,
                             CEditValue(_s16At(answer, STATUS_SPEED_REFERENCE) * SPEED_UNIT_RPM));
    (void)m_data->setRntData(E_RNT_VALUE_14, CEditValue(_s16At(answer, STATUS_VALUE_14)));
    (void)m_data->setRntData(E_RNT_MOTOR_SET, CEditValue(qint8(answer[STATUS_MOTOR_SET])));
    (void)m_data->setRntData(E_RNT_ERROR_NUMBER,
                             CEditValue(_s16At(answer, STATUS_ERROR_NUMBER)));
}

// A failed request returns before anything is stored, so the old parameters stay whole.
int CqvnProtocol2::getWduParam()
{
    QByteArray answer;
    if (_request(CMD_READ_PARAMETERS, PARAMETER_READ_LENGTH, answer) != 0)
        return RESULT_PARAMETER_BLOCK;
    for (int i = 0; i < BYTE_PARAMETERS; ++i)
        (void)m_data->setData(byteParameter(i), CEditValue(int(qint8(answer[1 + i]))));
    for (const sParameterField &field : WORD_PARAMETERS) {
        // Read for the single-byte entries too, which is within bounds because the last of them
        // sits at byte 42 of 61.
        const int word = _s16At(answer, field.readByte);
        switch (field.coding) {
        case EParameterCoding::Byte:
            (void)m_data->setData(field.id, CEditValue(int(qint8(answer[field.readByte]))));
            break;
        case EParameterCoding::Word:
            (void)m_data->setData(field.id, CEditValue(word));
            break;
        case EParameterCoding::Milli:
            (void)m_data->setData(field.id, CEditValue(word * (1.0 / MILLI_PER_UNIT)));
            break;
        case EParameterCoding::Tenth:
            (void)m_data->setData(field.id, CEditValue(word * (1.0 / TENTHS_PER_UNIT)));
            break;
        }
    }
    for (int i = 0; i < SPEEDS; ++i) {
        (void)m_data->setData(speedParameter(i),
                              CEditValue(_s16At(answer, SPEEDS_READ_BYTE + 2 * i)
                                         * UNITS_PER_TEN));
    }
    return 0;
}

// The reverse of getWduParam, built from stored values alone, so the parameters must have been
// loaded or set before. Values that are texts go out as 0 through _integerOf.
int CqvnProtocol2::setWduParam()
{
    // Built at read offsets, then sent without byte 0.
    QByteArray block(PARAMETER_READ_LENGTH, '\0');
    // The mask keeps the two's complement byte: -1 goes out as 0xFF and is read back as -1.
    for (int i = 0; i < BYTE_PARAMETERS; ++i)
        block[1 + i] = char(_integerOf(m_data->getData(byteParameter(i))) & LOW_BYTE);
    for (const sParameterField &field : WORD_PARAMETERS) {
        const CEditValue value = m_data->getData(field.id);
        switch (field.coding) {
        case EParameterCoding::Byte:
            block[field.readByte] = char(_integerOf(value) & LOW_BYTE);
            break;
        case EParameterCoding::Word:
            _put16(block, field.readByte, _integerOf(value));
            break;
        case EParameterCoding::Milli:
            // A stored 1.234 goes out as 1234; _truncate makes up for a product that lands just
            // below the whole number.
            _put16(block, field.readByte, _truncate(value.getNumber() * MILLI_PER_UNIT));
            break;
        case EParameterCoding::Tenth:
            _put16(block, field.readByte, _truncate(value.getNumber() * TENTHS_PER_UNIT));
            break;
        }
    }
    for (int i = 0; i < SPEEDS; ++i) {
        // Integer division drops the last digit: 1505 rpm goes out as 150 and reads back as 1500.
        _put16(block, SPEEDS_READ_BYTE + 2 * i,
               _integerOf(m_data->getData(speedParameter(i))) / UNITS_PER_TEN);
    }
    // Dropping byte 0 turns the 61-byte read layout into the 60-byte write layout, so read byte 25
    // becomes write byte 24.
    return _send(CMD_WRITE_PARAMETERS, block.mid(1));
}

// Picks the sources and the motor set out of the full parameter block; the other parameters in the
// answer are not stored.
int CqvnProtocol2::getWduCtrlSrc()
{
    QByteArray answer;
    if (_request(CMD_READ_PARAMETERS, PARAMETER_READ_LENGTH, answer) != 0)
        return RESULT_PARAMETER_BLOCK;
    for (int i = 0; i < SOURCES; ++i) {
        (void)m_data->setData(byteParameter(i),
                              CEditValue(int(qint8(answer[SOURCE_FIRST_BYTE + i]))));
    }
    (void)m_data->setData(E_WDU_ADV_MOTOR_SET,
                          CEditValue(int(qint8(answer[ACTIVE_SET_READ_BYTE]))));
    return 0;
}

// Read, change, write: the device takes only the whole block, so its current content is fetched
// and just nine bytes are replaced. Parameters edited in m_data but not yet written are therefore
// not sent along.
int CqvnProtocol2::setWduCtrlSrc()
{
    QByteArray block;
    if (_request(CMD_READ_PARAMETERS, PARAMETER_READ_LENGTH, block) != 0)
        return RESULT_PARAMETER_BLOCK;
    for (int i = 0; i < SOURCES; ++i) {
        block[SOURCE_FIRST_BYTE + i]
            = char(_integerOf(m_data->getData(byteParameter(i))) & LOW_BYTE);
    }
    block[ACTIVE_SET_READ_BYTE] = char(_integerOf(m_data->getData(E_WDU_ADV_MOTOR_SET))
                                       & LOW_BYTE);
    return _send(CMD_WRITE_PARAMETERS, block.mid(1));
}

int CqvnProtocol2::getProtocollType()
{
    return 2;
}

// Sends protection flags and password in one block of 14 bytes. A protection counts as on only
// when its stored value is exactly 127; any other value clears the flag.
int CqvnProtocol2::setPassword()
{
    QByteArray block(PASSWORD_WRITE_LENGTH, '\0');
    quint8 flags = 0;
    if (_integerOf(m_data->getData(E_WDU_WRITE_PROTECTION)) == PROTECTION_ON)
        flags |= FLAG_KNOW_HOW;
    if (_integerOf(m_data->getData(E_WDU_READ_PROTECTION)) == PROTECTION_ON)
        flags |= FLAG_READ_PROTECTION;
    block[PASSWORD_FLAGS] = char(flags);
    // Longer passwords are cut to eight bytes and shorter ones filled with zero bytes, unlike the
    // four bytes after the text, which are spaces.
    _putText(block, PASSWORD_TEXT, PASSWORD_LENGTH, m_data->getData(E_WDU_PASSWORD).getText());
    block.replace(PASSWORD_PADDING, PASSWORD_PADDING_LENGTH,
                  QByteArray(PASSWORD_PADDING_LENGTH, ' '));
    return _send(CMD_WRITE_PASSWORD, block);
}

int CqvnProtocol2::getPassword()
{
    QByteArray answer;
    if (_request(CMD_READ_PASSWORD, PASSWORD_READ_LENGTH, answer) != 0)
        return 1;
    const quint8 flags = quint8(answer[PASSWORD_FLAGS]);
    // The know-how flag is stored under two ids, of which setPassword reads the write protection.
    const auto protection = [](bool on) {
        return CEditValue(on ? PROTECTION_ON : PROTECTION_OFF);
    };
    (void)m_data->setData(E_WDU_KNOWHOW_PROTECTION, protection(flags & FLAG_KNOW_HOW));
    (void)m_data->setData(E_WDU_WRITE_PROTECTION, protection(flags & FLAG_KNOW_HOW));
    (void)m_data->setData(E_WDU_READ_PROTECTION, protection(flags & FLAG_READ_PROTECTION));
    (void)m_data->setData(E_WDU_PASSWORD,
                          CEditValue(_textAt(answer, PASSWORD_TEXT, PASSWORD_LENGTH)));
    return 0;
}

// Appends ten entries to the caller's list without clearing it first, and appends nothing when the
// request fails.
int CqvnProtocol2::getErrorList(QList<NSTypeDef::sErrorNum> *list)
{
    if (list == nullptr)
        return 1;
    QByteArray answer;
    if (_request(CMD_READ_ERROR_LIST, ERROR_LIST_LENGTH, answer) != 0)
        return 1;
    for (int i = 0; i < ERROR_ENTRIES; ++i) {
        // Entry 0 starts at byte 1 and entry 9 at byte 55, so the last word ends at byte 60.
        const int offset = 1 + ERROR_ENTRY_LENGTH * i;
        NSTypeDef::sErrorNum entry;
        entry.errorNumber = _s16At(answer, offset);
        entry.value1 = _s16At(answer, offset + 2);
        entry.value2 = _s16At(answer, offset + 4);
        list->append(entry);
    }
    return 0;
}

// Builds the table indexed by motor-data id. On reading, setU16ToData takes the signedness from
// the data type, so the U32 entries are the unsigned ones; on writing, multiply and divide swap
// roles.
CqvnProtocol2::MotorCoding CqvnProtocol2::_v1Coding()
{
    constexpr sMotorWordCoding INTEGER{true, E_DATATYPE_S32, 1, 1};
    constexpr sMotorWordCoding UNSIGNED{false, E_DATATYPE_U32, 1, 1};
    constexpr sMotorWordCoding VARIANT{true, E_DATATYPE_DOUBLE, 1, 1};
    constexpr sMotorWordCoding HUNDREDTHS{true, E_DATATYPE_DOUBLE, 1, 100};
    MotorCoding coding;
    // Filling first gives each id a defined coding; the assignments below then replace single
    // entries, so the fill has to stay in front.
    coding.fill(VARIANT);                               // ids 13 to 32
    // A raw 145 is stored as 1450, and 1450 is written as 145.
    coding[0] = {false, E_DATATYPE_U32, 10, 1};         // rated speed
    coding[1] = INTEGER;
    coding[2] = INTEGER;
    // A raw 1234 is stored as 12.34.
    coding[3] = HUNDREDTHS;                             // currents and I2t time
    coding[4] = HUNDREDTHS;
    coding[5] = HUNDREDTHS;
    coding[6] = INTEGER;
    coding[7] = UNSIGNED;                               // encoder word
    coding[8] = {true, E_DATATYPE_DOUBLE, 1, 10};       // rated slip
    coding[9] = INTEGER;
    coding[10] = {true, E_DATATYPE_S32, 10, 1};         // zero-speed tolerance
    coding[11] = INTEGER;
    coding[12] = {true, E_DATATYPE_S32, 100, 1};        // temperature sensor
    coding[33] = INTEGER;                               // bit field
    return coding;
}

// Selects each set in turn and reads it, because the read command carries no set number. A failed
// set does not stop the others; it only turns the final result into RESULT_MOTOR_SET.
int CqvnProtocol2::_readMotorSets(const MotorCoding &coding)
{
    // Taken before the loop changes the selection, so that the device can be put back on this set
    // at the end, also after failures.
    const int activeSet = _integerOf(m_data->getData(E_WDU_ACTIVE_MOTOR_SET)) & LOW_BYTE;
    bool failed = false;
    for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set) {
        QByteArray answer;
        // A failed selection skips the read; otherwise the data of the set selected before would
        // be stored under this index.
        if (_send(CMD_SELECT_MOTOR_SET, QByteArray(1, char(set))) != 0
            || _request(CMD_READ_MOTOR_SET, MOTOR_SET_LENGTH, answer) != 0) {
            failed = true;                              // this set keeps its values
            continue;
        }
        for (int id = 0; id < MOTOR_WORDS; ++id) {
            // The factor is formed in double: multiply 1 and divide 100 give 0.01, where an
            // integer division would give 0.
            const sMotorWordCoding &word = coding[id];
            (void)setU16ToData(CMotorData(id), _u16At(answer, MOTOR_WORD_FIRST + 2 * id),
                               double(word.multiply) / word.divide, word.type, unsigned(set));
        }
        (void)m_data->setData(E_MOTOR_NAME,
                              CEditValue(_textAt(answer, MOTOR_NAME, MOTOR_NAME_LENGTH)), set);
    }
    (void)_send(CMD_SELECT_MOTOR_SET, QByteArray(1, char(activeSet)));
    return failed ? RESULT_MOTOR_SET : 0;
}

// Encodes one stored set and sends it. The block names its set in byte 1, so no selection is
// needed and the active set is not touched. An index outside the known sets is refused before
// anything is sent.
int CqvnProtocol2::_writeMotorSet(int motorSet, const MotorCoding &coding)
{
    if (!isValidMotorSet(motorSet))
        return 1;
    QByteArray block(MOTOR_SET_LENGTH, '\0');
    block[MOTOR_SET_NUMBER_BYTE] = char(motorSet);
    for (int id = 0; id < MOTOR_WORDS; ++id) {
        const sMotorWordCoding &word = coding[id];
        const CEditValue value = m_data->getData(CMotorData(id), motorSet);
        // Applies the inverse factor, multiplying before dividing so that no digits are lost
        // early: 12.34 with divide 100 gives 1234. The integer path widens to 64 bits so that the
        // multiplication cannot overflow.
        qint64 wire = 0;
        if (word.type == E_DATATYPE_DOUBLE)
            wire = _truncate(value.getNumber() * word.divide / word.multiply);
        else
            wire = qint64(_integerOf(value)) * word.divide / word.multiply;
        // Only the low 16 bits go out, so an unsigned 40000 is sent as 0x9C40.
        _put16(block, MOTOR_WORD_FIRST + 2 * id, wire);
    }
    _putText(block, MOTOR_NAME, MOTOR_NAME_LENGTH,
             m_data->getData(E_MOTOR_NAME, motorSet).getText());
    return _send(CMD_WRITE_MOTOR_SET, block);
}
