/*
 * Holds motor, device and run-time data in three fixed arrays, each with its own lock and a flag
 * telling whether it is present. The low-level accessors check the id and the flag, and pass
 * values in and out as detached copies. The locks are taken one after another, never nested, so
 * they impose no locking order. Constant tables turn series and type into logic and print codes,
 * and the stored logic code selects the encoder list used to convert between list index and
 * encoder value.
 */
#include "CBaseData.h"

#include "CArticleNum.h"

#include <QStringView>

#include <limits>
#include <span>
#include <utility>

using namespace NSDataConst;

namespace
{
constexpr quint8 NO_PRINT_CODE = 255;
constexpr int SERIES_80 = 80;
constexpr int TYPE_BY_SERIES = 10;     ///< the one type whose logic code depends on the series

struct sDeviceTypeEntry
{
    int series;
    int type;
    EDeviceType code;
};
// Types 71 and 72 share one logic code, so the type cannot be recovered from the code; the series
// can, since both rows have series 80.
constexpr sDeviceTypeEntry DEVICE_TYPES[] = {
    {80, 30, E_DEVICE_80_30}, {80, 31, E_DEVICE_80_31}, {80, 50, E_DEVICE_80_50},
    {80, 70, E_DEVICE_80_70}, {80, 71, E_DEVICE_80_71}, {80, 72, E_DEVICE_80_71},
    {80, 99, E_DEVICE_80_99}, {81, 10, E_DEVICE_81_10}, {82, 10, E_DEVICE_82_10},
};

struct sPrintCodeEntry
{
    int series;
    int type;
    quint8 printCode;
};
// Covers a different set of devices than DEVICE_TYPES: 80/20 has print code 1 but no logic code,
// while 80/99 has a logic code but gets print code 255.
constexpr sPrintCodeEntry PRINT_CODES[] = {
    {80, 10, 0}, {80, 20, 1}, {80, 30, 2}, {80, 50, 3}, {80, 70, 4},
    {80, 31, 6}, {80, 71, 7}, {80, 72, 7}, {81, 10, 16}, {82, 10, 17},
};

// Encoder lists: position = list index, entry = encoder value.
constexpr int GENERAL_ENCODERS[] = {0, 101, 1, 102, 2, 106, 6, 112, 12, 124, 24};
// Begins with the general list and appends 103 and 3, so indexes 0 to 10 mean the same encoder in
// both. The short list is ordered differently: index 1 is 6 there and 101 here, so an index is
// valid only together with its device type.
constexpr int EXTENDED_ENCODERS[] = {0, 101, 1, 102, 2, 106, 6, 112, 12, 124, 24, 103, 3};
constexpr int SHORT_ENCODERS[] = {0, 6, 106};

// A copy that shares no text buffer with its source: stored texts are touched only under the
// store's lock, and a value handed out carries no reference count across threads.
CEditValue detached(const CEditValue &value)
{
    if (!value.hasText())
        return value;
    const QString text = value.getText();
    // Building from pointer and length copies the characters; copying the QString itself would
    // merely share its buffer.
    return CEditValue(QString(text.constData(), text.size()));
}

CEditValue wduDefault(int id)
{
    // Serves both the reset of the store and getDefaultDataLL(), so the two cannot drift apart.
    // The article number is the one default that is a text.
    switch (id) {
    case E_WDUGL_CODE_ART_NUMBER:
        return CEditValue(QString());
    case E_WDU_ART_GROUP:
        return CEditValue(47);
    case E_WDU_ART_SERIES:
        return CEditValue(80);
    case E_WDU_PROTOCOLL:
    case E_WDU_ART_TYPE:
    case E_WDU_ART_VARIANT:
    case E_WDU_DCLINK_VOLTAGE:
    case E_WDU_PARAM_BLOCK_FIRST:
        return CEditValue(-1);
    default:
        return CEditValue(0);
    }
}

// A plain decimal number (optional sign, ASCII digits only, within 32 bits), else -1.
int decimalOrMinusOne(QStringView text)
{
    const bool negative = text.startsWith(u'-');
    const QStringView digits = negative || text.startsWith(u'+') ? text.mid(1) : text;
    if (digits.isEmpty())
        return -1;
    // The negative range reaches one further: -2147483648 is accepted, while 2147483648 gives -1.
    // A text of -1 gives the same result as an unreadable one.
    const qint64 limit = qint64(std::numeric_limits<qint32>::max()) + (negative ? 1 : 0);
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
        // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
        // Leading zeros do no harm: 047 gives 47.
        if (value > limit)
            return -1;
    }
    return int(negative ? -value : value);
}

EDeviceType logicCode(int series, int type)
{
    for (const sDeviceTypeEntry &entry : DEVICE_TYPES) {
        if (entry.series == series && entry.type == type)
            return entry.code;
    }
    return E_DEVICE_UNKNOWN;
}

std::span<const int> encoderList(int logicCode)
{
    // The spans refer to static tables and stay valid after the return. A type without a case,
    // such as E_DEVICE_81_10, gets an empty list.
    switch (logicCode) {
    case E_DEVICE_80_50:
    case E_DEVICE_80_70:
    case E_DEVICE_80_99:
        return GENERAL_ENCODERS;
    case E_DEVICE_80_71:
    case E_DEVICE_82_10:
        return EXTENDED_ENCODERS;
    case E_DEVICE_80_30:
    case E_DEVICE_80_31:
        return SHORT_ENCODERS;
    default:
        return {};
    }
}
} // namespace

CBaseData::CBaseData(EUserLevel &level)
{
    Q_UNUSED(level);
    // An override in a derived class cannot run during base construction, so a new object holds
    // the base defaults until initDataBase() is called on the finished object.
    CBaseData::initDataBase();
}

CBaseData::~CBaseData()
{
    deleteDataBase();
}

int CBaseData::initDataBase()
{
    _createMotorData();
    _createWduData();
    return _createRunTimeData();
}

void CBaseData::deleteDataBase()
{
    {
        const std::scoped_lock lock(m_motorLock);
        // Clearing the flag is enough: the values stay in the array, but the accessors treat the
        // data as absent until it is created again.
        m_motorPresent = false;
    }
    {
        const std::scoped_lock lock(m_wduLock);
        m_wduPresent = false;
    }
    const std::scoped_lock lock(m_rntLock);
    m_rntPresent = false;
}

int CBaseData::_createMotorData()
{
    const std::scoped_lock lock(m_motorLock);
    for (MotorSet &motorSet : m_motorSets)
        motorSet.fill(sData());
    m_motorPresent = true;
    return 0;
}

int CBaseData::_createWduData()
{
    const std::scoped_lock lock(m_wduLock);
    for (int id = 0; id < WDU_DATA_COUNT; ++id)
        m_wduData[id] = wduDefault(id);
    m_wduPresent = true;
    // The reset writes the logic code too, so it has to count as a write.
    ++m_logicCodeWrites;
    return 0;
}

int CBaseData::_createRunTimeData()
{
    const std::scoped_lock lock(m_rntLock);
    m_rntData.fill(CEditValue(0.0));
    m_rntPresent = true;
    return 0;
}

bool CBaseData::_isValid(CMotorData id, int set)
{
    return id >= 0 && id < MOTOR_DATA_COUNT && set >= 0 && set < MOTOR_SETS;
}

int CBaseData::setDataLL(CMotorData id, const CEditValue &value, int set)
{
    if (!_isValid(id, set))
        return 1;
    // Copied before the lock is taken, which keeps the text allocation outside it; under the lock
    // the value is merely moved in.
    CEditValue copy = detached(value);
    const std::scoped_lock lock(m_motorLock);
    if (!m_motorPresent)
        return 1;
    m_motorSets[set][id].value = std::move(copy);
    return 0;
}

CEditValue CBaseData::getDataLL(CMotorData id, int set) const
{
    // Failure is answered with an empty text here, whereas the device and run-time getters answer
    // with the integer 0.
    if (!_isValid(id, set))
        return CEditValue(QString());
    const std::scoped_lock lock(m_motorLock);
    if (!m_motorPresent)
        return CEditValue(QString());
    // The copy is complete before the lock is released, so no other thread can change the value
    // halfway.
    return detached(m_motorSets[set][id].value);
}

int CBaseData::setDataLL(CWduData id, const CEditValue &value)
{
    if (id < 0 || id >= WDU_DATA_COUNT)
        return 1;
    CEditValue copy = detached(value);
    const std::scoped_lock lock(m_wduLock);
    if (!m_wduPresent)
        return 1;
    m_wduData[id] = std::move(copy);
    // Counts each accepted write, even of an unchanged value; a refused one returned earlier.
    // Comparing two readings of logicCodeWrites() shows whether the code was written in between.
    if (id == E_WDU_LOGIC_CODE)
        ++m_logicCodeWrites;
    return 0;
}

CEditValue CBaseData::getDataLL(CWduData id) const
{
    if (id < 0 || id >= WDU_DATA_COUNT)
        return CEditValue(0);
    const std::scoped_lock lock(m_wduLock);
    if (!m_wduPresent)
        return CEditValue(0);
    return detached(m_wduData[id]);
}

quint64 CBaseData::logicCodeWrites() const
{
    const std::scoped_lock lock(m_wduLock);
    return m_logicCodeWrites;
}

CEditValue CBaseData::getDefaultDataLL(CWduData id)
{
    return id >= 0 && id < WDU_DATA_COUNT ? wduDefault(id) : CEditValue(0);
}

int CBaseData::setRntDataLL(const ERunTimeData &id, const CEditValue &value)
{
    if (id < 0 || id >= RUNTIME_DATA_COUNT)
        return 1;
    CEditValue copy = detached(value);
    const std::scoped_lock lock(m_rntLock);
    if (!m_rntPresent)
        return 1;
    m_rntData[id] = std::move(copy);
    return 0;
}

CEditValue CBaseData::getRntDataLL(const ERunTimeData &id) const
{
    const std::scoped_lock lock(m_rntLock);
    if (id < 0 || id >= RUNTIME_DATA_COUNT || !m_rntPresent)
        return CEditValue(0);
    return detached(m_rntData[id]);
}

int CBaseData::setDataMaxLL(CMotorData id, int value, int set)
{
    if (!_isValid(id, set))
        return 1;
    const std::scoped_lock lock(m_motorLock);
    if (!m_motorPresent)
        return 1;
    // The limit is just recorded beside the value; setDataLL() does not compare values with it.
    m_motorSets[set][id].maximum = value;
    return 0;
}

int CBaseData::setDataMinLL(CMotorData id, int value, int set)
{
    if (!_isValid(id, set))
        return 1;
    const std::scoped_lock lock(m_motorLock);
    if (!m_motorPresent)
        return 1;
    m_motorSets[set][id].minimum = value;
    return 0;
}

int CBaseData::getDataMaxLL(CMotorData id, int set) const
{
    // The 1 for a wrong id or absent data can also be a genuine limit, so the caller cannot tell
    // them apart.
    if (!_isValid(id, set))
        return 1;
    const std::scoped_lock lock(m_motorLock);
    return m_motorPresent ? m_motorSets[set][id].maximum : 1;
}

int CBaseData::getDataMinLL(CMotorData id, int set) const
{
    if (!_isValid(id, set))
        return 1;
    const std::scoped_lock lock(m_motorLock);
    return m_motorPresent ? m_motorSets[set][id].minimum : 1;
}

EDeviceType CBaseData::getDeviceType(const CArticleNum &number)
{
    // A field that is no number becomes -1, which matches no table row and ends as
    // E_DEVICE_UNKNOWN.
    return logicCode(decimalOrMinusOne(number.getSeries()), decimalOrMinusOne(number.getType()));
}

int CBaseData::getLogicCodeID(const QString &type, const QString &series)
{
    const int typeCode = decimalOrMinusOne(type);
    // Only type 10 looks at the series: 81 and 82 give different codes. Other types are searched
    // under series 80 whatever was passed, so type 50 with series 82 gives E_DEVICE_80_50 here but
    // E_DEVICE_UNKNOWN from getDeviceType().
    if (typeCode == TYPE_BY_SERIES)
        return logicCode(decimalOrMinusOne(series), typeCode);
    return logicCode(SERIES_80, typeCode);
}

QString CBaseData::getSeriesCode(EDeviceType code)
{
    for (const sDeviceTypeEntry &entry : DEVICE_TYPES) {
        if (entry.code == code)
            return QString::number(entry.series);
    }
    return QStringLiteral("00");
}

quint8 CBaseData::getPrintCodeFromLCode(const QString &series, const QString &type)
{
    // The series is the first argument here, the reverse of getLogicCodeID(); both are strings, so
    // a swap would compile.
    const int seriesCode = decimalOrMinusOne(series);
    const int typeCode = decimalOrMinusOne(type);
    for (const sPrintCodeEntry &entry : PRINT_CODES) {
        if (entry.series == seriesCode && entry.type == typeCode)
            return entry.printCode;
    }
    return NO_PRINT_CODE;
}

int CBaseData::getMotorEncIndex(int value) const
{
    // Value 106 has index 5 on E_DEVICE_80_50 but 2 on E_DEVICE_80_30. The result 0 stands for
    // encoder 0 as well as for a value the device does not list.
    const std::span<const int> list = encoderList(getDataLL(E_WDU_LOGIC_CODE).getInt());
    for (std::size_t index = 0; index < list.size(); ++index) {
        if (list[index] == value)
            return int(index);
    }
    return 0;
}

int CBaseData::getMotorEncValue(int index) const
{
    const std::span<const int> list = encoderList(getDataLL(E_WDU_LOGIC_CODE).getInt());
    // The negative test must come before the conversion to an unsigned type. With an empty list
    // each index is out of range and gives 0.
    if (index < 0 || std::size_t(index) >= list.size())
        return 0;
    return list[std::size_t(index)];
}
