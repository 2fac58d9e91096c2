/*
 * Puts device-dependent rules on top of the storage in CBaseData: values pass through setData and
 * getData and end in setDataLL and getDataLL. Advanced ids are redirected to other ids or to bits
 * of the control word. The protocol, derived from the stored logic code at each call, chooses the
 * target, so the logic code has to be set before advanced ids are written. Storing the logic code,
 * the know-how protection or the article text also updates parameters that depend on it. Catalogue
 * questions go to the device file opened by the constructor.
 */
#include "CAdvData.h"

#include "CArticleNum.h"
#include "CDeviceFile.h"

#include "CPath.h"

#include "NNumberParse.h"

#include <algorithm>
#include <iterator>
#include <optional>

using namespace NSDataConst;

namespace
{
const QString CATALOGUE_FILE = QStringLiteral("Device.xml");
const QString VARIANT_DC = QStringLiteral("DC");

constexpr int RNT_DIRECTION_FORWARD = 1;
constexpr qint8 DEVELOPER_LEVEL = 10;
constexpr int DEVICE_TYPES_OFFERED = 4;
constexpr int DEVICE_TYPES_WITH_DEVELOPMENT = 3;
constexpr int MOTOR_SET_LAST = MOTOR_SETS - 1;
constexpr int NOT_A_NUMBER = -1;
constexpr int NO_DCLINK_VOLTAGE = -1;                 ///< base defaults of ids 27 and 28
constexpr int NO_VOLTAGE_BASE = 0;
constexpr int LOW_BYTE = 0xFF;

constexpr CWduData E_WDU_CONTROL_WORD = E_WDU_PARAM_BLOCK_FIRST;   ///< protocol 1: sources
// The same id can mean different things by protocol: 42 is the second digital output here and the
// analog input scale of protocol 1 in the table below.
constexpr CWduData E_WDU_DIG_OUT_FIRST = CWduData(41);
constexpr CWduData E_WDU_DIG_IN_FIRST = CWduData(49);
constexpr int DIG_PORTS = 8;
constexpr int DEFAULT_OUTPUT_FUNCTIONS = 4;         ///< outputs 1 to 4 get functions 1 to 4

// Stored ids of the advanced ids 83 to 86, by protocol type.
struct sAdvancedTarget
{
    CWduData protocol1;
    CWduData protocol2;
};
// Indexed by the distance from E_WDU_ADV_MOTOR_SET, so the rows must stay in id order; ids from
// E_WDU_ADV_SOURCE_MOTOR_SELECT on are handled before the table is used. Protocol 3 shares the
// column of protocol 2.
constexpr sAdvancedTarget ADVANCED_TARGETS[] = {
    {CWduData(40), CWduData(66)},     // active motor set
    {CWduData(39), CWduData(57)},     // analog input: maximum voltage
    {CWduData(42), CWduData(59)},     // analog input: scale
    {CWduData(43), CWduData(58)},     // analog input: filter time
};

// Protocol 1 keeps these as single bytes of 0 to 255, in the data set as on the wire.
constexpr CWduData P1_BYTE_PARAMETERS[] = {E_WDU_CONTROL_WORD, CWduData(41)};
constexpr CMotorData P1_BYTE_MOTOR_DATA[] = {CMotorData(3), CMotorData(7), CMotorData(12)};
constexpr int SIGNED_BYTE_MINIMUM = -128;
constexpr int BYTE_VALUES = 256;

template <typename Id, size_t N>
bool isOneOf(Id id, const Id (&ids)[N])
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

/// An integer as the byte of 0 to 255 it stands for: -128 to -1, as earlier files and data
/// sets kept it signed, count as 128 to 255. Other values and types stay as they are.
CEditValue unsignedByte(const CEditValue &value)
{
    if (value.type() != CEditValue::TYPE_INT8 && value.type() != CEditValue::TYPE_INT16
        && value.type() != CEditValue::TYPE_INT32)
        return value;
    const int number = value.getInt();
    return CEditValue(number >= SIGNED_BYTE_MINIMUM && number < 0 ? number + BYTE_VALUES
                                                                   : number);
}

bool isAdvanced(CWduData id)
{
    return id >= E_WDU_ADV_MOTOR_SET && id <= E_WDU_ADV_SOURCE_SPEED_REFERENCE;
}

// Has no upper bound, so it only makes sense for an id that isAdvanced has accepted.
bool isControlSource(CWduData id)
{
    return id >= E_WDU_ADV_SOURCE_MOTOR_SELECT;
}

/// Protocol 1 keeps the control sources as bits of the control word; protocols 2 and 3 in
/// the ids from 33 on. The same offset serves both.
int controlSourceOffset(CWduData id)
{
    return id - E_WDU_ADV_SOURCE_MOTOR_SELECT;
}

// Must name the same codes as the PROTOCOL_1 cases of getProtocolFromCode, or the follow-up steps
// in setData would not match the protocol.
bool isProtocol1Code(int code)
{
    return code == E_DEVICE_80_50 || code == E_DEVICE_80_30 || code == E_DEVICE_80_70;
}

std::optional<int> decimal(const QString &text)
{
    // The whole text has to be a number: '12a' stops after two of three characters and gives no
    // value, as do an empty text and an overflow.
    const NNumberParse::sParsed32 parsed = NNumberParse::strtol32(text, 10);
    if (parsed.consumed == 0 || parsed.consumed != text.size() || parsed.overflow)
        return std::nullopt;
    return int(parsed.value);
}
} // namespace

// The result of opening the catalogue is ignored here; isDeviceCatalogueLoaded tells later whether
// one is there.
CAdvData::CAdvData(EUserLevel &level)
    : CBaseData(level)
    , m_deviceFile(std::make_unique<CDeviceFile>())
{
    (void)m_deviceFile->openFile(CPath().getKQIniPath() + CATALOGUE_FILE);
    (void)setRntDataLL(E_RNT_DIRECTION, CEditValue(RNT_DIRECTION_FORWARD));
    const bool developer = qint8(level) >= DEVELOPER_LEVEL;
    (void)setRntDataLL(E_RNT_DEVICE_TYPE_OFFER,
                       CEditValue(developer ? DEVICE_TYPES_WITH_DEVELOPMENT
                                            : DEVICE_TYPES_OFFERED));
}

CAdvData::~CAdvData() = default;

int CAdvData::initDataBase()
{
    CBaseData::initDataBase();
    (void)setDataLL(E_WDU_SW_VERSION, CEditValue(0));
    (void)setDataLL(E_WDU_CONFIG_WORD, CEditValue(0));
    (void)setDataLL(E_WDU_MODIFIED, CEditValue(0));
    for (int output = 0; output < DIG_PORTS; ++output) {
        const int function = output < DEFAULT_OUTPUT_FUNCTIONS ? output + 1 : 0;
        (void)setDataLL(CWduData(E_WDU_DIG_OUT_FIRST + output), CEditValue(function));
    }
    int result = 0;
    // Input 1 gets function 1, and so on up to input 8 with function 8.
    for (int input = 0; input < DIG_PORTS; ++input)
        result = setDataLL(CWduData(E_WDU_DIG_IN_FIRST + input), CEditValue(input + 1));
    return result;
}

quint8 CAdvData::getProtocolFromCode() const
{
    switch (getDataLL(E_WDU_LOGIC_CODE).getInt()) {
    case E_DEVICE_80_50:
    case E_DEVICE_80_30:
    case E_DEVICE_80_70:
        return PROTOCOL_1;
    case E_DEVICE_80_31:
    case E_DEVICE_80_71:
    case E_DEVICE_80_99:
    case E_DEVICE_82_10:
        return PROTOCOL_2;
    case E_DEVICE_81_10:
        return PROTOCOL_3;
    default:
        return PROTOCOL_UNKNOWN;
    }
}

// The value is stored first and the dependent parameters follow, so a refused value changes none
// of them. A result of 1 for the article text can also come from a part that did not parse; the
// text itself is stored by then.
int CAdvData::setData(CWduData id, const CEditValue &value)
{
    if (isAdvanced(id))
        return _setAdvancedData(id, value);
    const bool byte = isOneOf(id, P1_BYTE_PARAMETERS) && getProtocolFromCode() == PROTOCOL_1;
    if (setDataLL(id, byte ? unsignedByte(value) : value) != 0)
        return 1;
    switch (id) {
    // One value is copied to three further protection parameters, so they follow each write of
    // this id.
    case E_WDU_KNOWHOW_PROTECTION:
        (void)setDataLL(E_WDU_PROTECTION_ACTIVE, value);
        (void)setDataLL(E_WDU_READ_PROTECTION, value);
        return setDataLL(E_WDU_WRITE_PROTECTION, value);
    case E_WDU_LOGIC_CODE:
        if (!isProtocol1Code(value.getInt()))
            return 0;
        _storeProtocol1BytesUnsigned();         // those set before the code was known
        return setDataLL(E_WDU_CONFIG_WORD, CEditValue(0));
    case E_WDUGL_CODE_ART_NUMBER:
        return setArcticleData(value.getText());
    default:
        return 0;
    }
}

CEditValue CAdvData::getData(CWduData id) const
{
    if (isAdvanced(id))
        return _getAdvancedData(id);
    return getDataLL(id);
}

// While the logic code is still unknown a signed byte is stored as it came;
// _storeProtocol1BytesUnsigned converts it once a protocol 1 code arrives.
int CAdvData::setData(CMotorData id, const CEditValue &value, int set)
{
    const bool byte = isOneOf(id, P1_BYTE_MOTOR_DATA) && getProtocolFromCode() == PROTOCOL_1;
    return setDataLL(id, byte ? unsignedByte(value) : value, set);
}

// Rewrites the values through unsignedByte, so a stored -1 becomes 255. Running it again changes
// nothing, as 0 to 255 keep their number.
void CAdvData::_storeProtocol1BytesUnsigned()
{
    for (const CWduData id : P1_BYTE_PARAMETERS)
        (void)setDataLL(id, unsignedByte(getDataLL(id)));
    for (int set = 0; set < MOTOR_SETS; ++set) {
        for (const CMotorData id : P1_BYTE_MOTOR_DATA)
            (void)setDataLL(id, unsignedByte(getDataLL(id, set)), set);
    }
}

CEditValue CAdvData::getData(CMotorData id, int set) const
{
    return getDataLL(id, set);
}

int CAdvData::getMaxData(CMotorData id, int set) const
{
    return getDataMaxLL(id, set);
}

int CAdvData::getMinData(CMotorData id, int set) const
{
    return getDataMinLL(id, set);
}

int CAdvData::setRntData(ERunTimeData id, const CEditValue &value)
{
    // Motor sets count from 0 to MOTOR_SET_LAST; an index outside is refused before anything is
    // stored.
    if (id == E_RNT_MOTOR_SET && (value.getInt() < 0 || value.getInt() > MOTOR_SET_LAST))
        return 1;
    return setRntDataLL(id, value);
}

CEditValue CAdvData::getRntData(ERunTimeData id) const
{
    return getRntDataLL(id);
}

// Splits the article text and stores its parts as separate parameters. A bad part does not stop
// the others from being stored, and the result is 0 only when the text was accepted and group,
// series and type were all numbers. An unknown letter or variant does not make it 1.
int CAdvData::setArcticleData(const QString &text)
{
    // Also reached by setData with an empty article text, which therefore reports 1 although the
    // text is stored and the parts are reset.
    if (text.isEmpty()) {
        // no article: no parts of an earlier one either
        for (int id = E_WDU_ART_GROUP; id <= E_WDU_VOLTAGE_BASE; ++id)
            (void)setData(CWduData(id), getDefaultDataLL(CWduData(id)));
        return 1;
    }
    CArticleNum number;
    bool valid = number.setArtStr(text) == 0;
    // A text from a file or a device may be anything: a field that is no number stores -1.
    const auto storeNumber = [this, &valid](CWduData id, const QString &field) {
        const std::optional<int> parsed = decimal(field);
        valid = valid && parsed.has_value();
        (void)setData(id, CEditValue(parsed.value_or(NOT_A_NUMBER)));
    };
    storeNumber(E_WDU_ART_GROUP, number.getGroup());
    storeNumber(E_WDU_ART_SERIES, number.getSeries());
    storeNumber(E_WDU_ART_TYPE, number.getType());

    bool found = false;
    // A letter the catalogue does not know stores -1 as the DC link voltage but 0 as the voltage
    // base, so the two have different marks for a missing value.
    const int voltage = getDCLinkValue(number.getLetter(), &found);
    (void)setData(E_WDU_DCLINK_VOLTAGE, CEditValue(found ? voltage : NO_DCLINK_VOLTAGE));
    const QString variant = number.getVariant();
    // DC, in upper or lower case, is kept as text and other variants as a number; one that is no
    // number gives -1.
    if (variant.compare(VARIANT_DC, Qt::CaseInsensitive) == 0) {
        (void)setData(E_WDU_ART_VARIANT, CEditValue(NOT_A_NUMBER));
        (void)setData(E_WDU_ART_VARIANT, CEditValue(variant));
    } else {
        (void)setData(E_WDU_ART_VARIANT, CEditValue(decimal(variant).value_or(NOT_A_NUMBER)));
    }
    (void)setData(E_WDU_VOLTAGE_BASE, CEditValue(found ? voltage : NO_VOLTAGE_BASE));
    return valid ? 0 : 1;
}

int CAdvData::getDCLinkValue(const QString &letter, bool *found) const
{
    int voltage = NO_DCLINK_VOLTAGE;
    const bool ok = m_deviceFile->getVoltValue(letter, voltage) == 0;
    if (found != nullptr)
        *found = ok;
    return voltage;
}

int CAdvData::getDeviceList(QStringList *list) const
{
    return m_deviceFile->getDevList(list);
}

bool CAdvData::isDeviceCatalogueLoaded() const
{
    return m_deviceFile->isLoaded();
}

int CAdvData::getDeviceData(const QString &article, NSTypeDef::sDevData &data) const
{
    return m_deviceFile->getDeviceData(article, data);
}

int CAdvData::getDeviceStr(EDeviceType code, int voltage, double power, QString &name) const
{
    return m_deviceFile->getDeviceStr(code, voltage, power, name);
}

int CAdvData::getPowerList(EDeviceType code, QStringList *list) const
{
    if (list == nullptr)
        return 1;
    list->clear();
    return m_deviceFile->getPowerList(code, list);
}

int CAdvData::getPowerList(EDeviceType code, int voltage, QStringList *list) const
{
    if (list == nullptr)
        return 1;
    return m_deviceFile->getPowerList(code, voltage, list);
}

// Appends without clearing, so a caller that wants only these voltages passes an empty list.
int CAdvData::getVoltageList(QStringList *list)
{
    if (list == nullptr)
        return 1;
    *list << QStringLiteral("50") << QStringLiteral("100") << QStringLiteral("230")
          << QStringLiteral("400");
    return 0;
}

int CAdvData::getVoltageList(EDeviceType code, QStringList *list)
{
    if (list == nullptr)
        return 1;
    switch (code) {
    case E_DEVICE_80_50:
    case E_DEVICE_80_30:
    case E_DEVICE_80_70:
    case E_DEVICE_80_31:
    case E_DEVICE_80_99:
        *list << QStringLiteral("100") << QStringLiteral("230") << QStringLiteral("400");
        break;
    case E_DEVICE_80_71:
        *list << QStringLiteral("50") << QStringLiteral("230") << QStringLiteral("400");
        break;
    case E_DEVICE_81_10:
    case E_DEVICE_82_10:
        *list << QStringLiteral("400");
        break;
    // A code not named above adds nothing and still gives 0, so only the list shows it.
    default:
        break;
    }
    return 0;
}

int CAdvData::_setAdvancedData(CWduData id, const CEditValue &value)
{
    const int offset = isControlSource(id) ? controlSourceOffset(id) : 0;
    switch (getProtocolFromCode()) {
    case PROTOCOL_1:
        if (isControlSource(id)) {
            // Inverted sense: a source value of 0 sets its bit.
            int word = getDataLL(E_WDU_CONTROL_WORD).getInt();
            // Only the low byte counts, so 256 acts like 0. At offset 2 a value of 0 turns a word
            // of 1 into 5, and a value of 1 turns it back into 1.
            if ((value.getInt() & LOW_BYTE) == 0)
                word |= 1 << offset;
            else
                word &= ~(1 << offset);
            return setDataLL(E_WDU_CONTROL_WORD, CEditValue(word));
        }
        return setDataLL(ADVANCED_TARGETS[id - E_WDU_ADV_MOTOR_SET].protocol1, value);
    case PROTOCOL_2:
    case PROTOCOL_3:
        if (isControlSource(id))
            return setDataLL(CWduData(E_WDU_PARAM_BLOCK_FIRST + offset), value);
        return setDataLL(ADVANCED_TARGETS[id - E_WDU_ADV_MOTOR_SET].protocol2, value);
    // Without a known protocol there is no target, so the value is dropped and the result is still
    // 0.
    default:
        return 0;
    }
}

CEditValue CAdvData::_getAdvancedData(CWduData id) const
{
    const int offset = isControlSource(id) ? controlSourceOffset(id) : 0;
    switch (getProtocolFromCode()) {
    case PROTOCOL_1:
        if (isControlSource(id)) {
            const int word = getDataLL(E_WDU_CONTROL_WORD).getInt() & LOW_BYTE;
            // The mirror of the write: a clear bit reads as 1, a set bit as 0. A source written as
            // 3 therefore reads back as 1, while protocols 2 and 3 return what is stored under the
            // source's own id.
            return CEditValue((word & (1 << offset)) == 0 ? 1 : 0);
        }
        return getDataLL(ADVANCED_TARGETS[id - E_WDU_ADV_MOTOR_SET].protocol1);
    case PROTOCOL_2:
    case PROTOCOL_3:
        if (isControlSource(id))
            return getDataLL(CWduData(E_WDU_PARAM_BLOCK_FIRST + offset));
        return getDataLL(ADVANCED_TARGETS[id - E_WDU_ADV_MOTOR_SET].protocol2);
    default:
        return CEditValue(0);
    }
}
