/*
 * Maps motor data between universal ids and the ids of each protocol type, checks which functions
 * the digital inputs and outputs hold, and copies motor data between data sets. The universal
 * accessors share one table lookup that follows the data set's current protocol code, so one
 * universal id can reach different places in two data sets. copyData relies on this when the
 * protocols differ: it reads and writes by universal id, then hands the variant parameters to the
 * step for the pair of protocols. The integer results are 0 for success or no conflict and 1 for a
 * refusal or a conflict.
 */
#include "CCustomData.h"

#include "CArticleNum.h"

#include <array>
#include <iterator>

using namespace NSDataConst;

namespace
{
// Has to be negative, because 0 is a real motor id: NMAX lies there under protocols 1 and 2.
constexpr qint8 NONE = -1;

// Motor-data id of each universal id (row = id - 1) by protocol type 1, 2 and 3.
struct sUniversalRow
{
    qint8 protocol1;
    qint8 protocol2;
    qint8 protocol3;
};
// The position is the key, so a row put in or moved shifts the ids after it. Universal id 14, for
// example, takes row 13 and becomes 19 under protocol 1 and 33 under protocols 2 and 3.
constexpr sUniversalRow UNIVERSAL_IDS[] = {
    {0, 0, NONE},       // NMAX
    {1, 1, NONE},       // ACCL
    {2, 2, NONE},       // DECL
    {4, 3, NONE},       // INOM
    {5, 4, NONE},       // IMAX
    {6, 5, NONE},       // I2TT
    {7, 6, NONE},       // POLP
    {8, 7, NONE},       // SENSOR
    {9, 8, NONE},       // SLIP
    {10, 9, NONE},      // NOK
    {11, 10, NONE},     // NNULL
    {12, 11, NONE},     // MODFRQ
    {13, 12, NONE},     // NTCPTC
    {19, 33, 33},       // BITARRAY
    {20, 34, 34},       // NAME
    {22, 35, 35},       // FILE: 35 lies outside the store, so protocols 2 and 3 keep none
};
constexpr int UNIVERSAL_ID_COUNT = int(std::size(UNIVERSAL_IDS));

// Variant parameters and bit field: protocol-1 motor id and the protocol-2 id it belongs to.
struct sVariantPair
{
    CMotorData protocol1;
    CMotorData protocol2;
};
// The two columns use overlapping numbers: 15 pairs with 13 when it is a protocol-1 id, but with
// 17 when it is a protocol-2 id. Each side must therefore be read and written by its own column.
constexpr sVariantPair VARIANT_PAIRS[] = {
    {CMotorData(15), CMotorData(13)}, {CMotorData(16), CMotorData(14)},
    {CMotorData(17), CMotorData(15)}, {CMotorData(18), CMotorData(16)},
    {CMotorData(19), CMotorData(33)},
};

constexpr CWduData E_WDU_DIG_OUT_FIRST = CWduData(41);
constexpr CWduData E_WDU_DIG_IN_FIRST = CWduData(49);
constexpr int DIG_PORTS = 8;
constexpr int IN_FUNCTION_EMERGENCY_STOP = 5;
constexpr int IN_FUNCTION_GROUP_FIRST = 2;          ///< 2, 3 and 4 only come as a whole
constexpr int IN_FUNCTION_GROUP_LAST = 4;
constexpr int OUT_FUNCTION_LOAD_FIRST = 5;          ///< load messages: one output at most
constexpr int OUT_FUNCTION_LOAD_LAST = 8;
const QString SERIES_WITHOUT_EMERGENCY_STOP = QStringLiteral("80");
const QString TYPE_WITHOUT_EMERGENCY_STOP = QStringLiteral("72");

bool isLoadFunction(int function)
{
    return function >= OUT_FUNCTION_LOAD_FIRST && function <= OUT_FUNCTION_LOAD_LAST;
}

// The universal ids copied between protocol types, name first; bit field and file name are
// left to the protocol pair's own step.
constexpr NSMD_UNI::EMotorData COPIED_UNIVERSAL_IDS[] = {
    NSMD_UNI::NAME, NSMD_UNI::NMAX, NSMD_UNI::ACCL, NSMD_UNI::DECL, NSMD_UNI::INOM,
    NSMD_UNI::IMAX, NSMD_UNI::I2TT, NSMD_UNI::POLP, NSMD_UNI::SENSOR, NSMD_UNI::SLIP,
    NSMD_UNI::NOK, NSMD_UNI::NNULL, NSMD_UNI::MODFRQ, NSMD_UNI::NTCPTC,
};
} // namespace

CCustomData::CCustomData(EUserLevel &level)
    : CAdvData(level)
{
}

CCustomData::~CCustomData() = default;

std::optional<CMotorData> CCustomData::_motorDataId(NSMD_UNI::EMotorData id) const
{
    // Universal ids start at 1, so both bounds are tested before id - 1 is used as an index.
    if (id < 1 || id > UNIVERSAL_ID_COUNT)
        return std::nullopt;
    const sUniversalRow &row = UNIVERSAL_IDS[id - 1];
    // Stays NONE for a protocol code outside the three cases, which then has no place for any
    // universal id.
    qint8 motorId = NONE;
    switch (getProtocolFromCode()) {
    case PROTOCOL_1:
        motorId = row.protocol1;
        break;
    case PROTOCOL_2:
        motorId = row.protocol2;
        break;
    case PROTOCOL_3:
        motorId = row.protocol3;
        break;
    default:
        break;
    }
    if (motorId == NONE)
        return std::nullopt;
    return CMotorData(motorId);
}

int CCustomData::setUniData(NSMD_UNI::EMotorData id, const CEditValue &value, int set)
{
    const std::optional<CMotorData> motorId = _motorDataId(id);
    return motorId ? setData(*motorId, value, set) : 1;
}

CEditValue CCustomData::getUniData(NSMD_UNI::EMotorData id, int set) const
{
    const std::optional<CMotorData> motorId = _motorDataId(id);
    // A caller cannot tell this 0 from a stored 0; copyData therefore asks _motorDataId of the
    // source first.
    return motorId ? getData(*motorId, set) : CEditValue(0);
}

int CCustomData::checkDigInSafetyConf() const
{
    const CArticleNum number(getData(E_WDUGL_CODE_ART_NUMBER).getText());
    // Only series and type together exempt a device; its inputs are then not looked at.
    if (number.getSeries().compare(SERIES_WITHOUT_EMERGENCY_STOP, Qt::CaseInsensitive) == 0
        && number.getType().compare(TYPE_WITHOUT_EMERGENCY_STOP, Qt::CaseInsensitive) == 0)
        return 0;
    for (int input = 0; input < DIG_PORTS; ++input) {
        if (getData(CWduData(E_WDU_DIG_IN_FIRST + input)).getInt()
            == IN_FUNCTION_EMERGENCY_STOP)
            return 0;
    }
    return 1;
}

int CCustomData::checkDigInConf(int index) const
{
    // Both bounds are settled here, so the private check can index its array with 0 to 7
    // unchecked. Index 8 counts as a conflict, not as "any input".
    if (index >= DIG_PORTS)
        return 1;
    if (index >= 0)
        return _checkDigInConf(index);
    for (int input = 0; input < DIG_PORTS; ++input) {
        if (_checkDigInConf(input) != 0)
            return 1;
    }
    return 0;
}

int CCustomData::checkDigOutConf(int index) const
{
    if (index >= DIG_PORTS)
        return 1;
    if (index >= 0)
        return _checkDigOutConf(index);
    for (int output = 0; output < DIG_PORTS; ++output) {
        if (_checkDigOutConf(output) != 0)
            return 1;
    }
    return 0;
}

int CCustomData::_checkDigInConf(int index) const
{
    // All eight functions are read first, since both the duplicate test and the group test compare
    // the input with the others.
    std::array<int, DIG_PORTS> functions{};
    for (int input = 0; input < DIG_PORTS; ++input)
        functions[input] = getData(CWduData(E_WDU_DIG_IN_FIRST + input)).getInt();
    const int function = functions[index];
    // An input with function 0 or less never conflicts, however many inputs share that value.
    if (function <= 0)
        return 0;
    // Sized 5 so that functions 2 to 4 index it directly; elements 0 and 1 stay unused.
    std::array<int, IN_FUNCTION_GROUP_LAST + 1> groupCount{};
    for (int input = 0; input < DIG_PORTS; ++input) {
        if (input != index && functions[input] == function)
            return 1;
        if (functions[input] >= IN_FUNCTION_GROUP_FIRST
            && functions[input] <= IN_FUNCTION_GROUP_LAST)
            ++groupCount[functions[input]];
    }
    // A function outside the group passes even if other inputs hold an incomplete group; that
    // conflict shows up at the inputs of the group itself.
    if (function < IN_FUNCTION_GROUP_FIRST || function > IN_FUNCTION_GROUP_LAST)
        return 0;
    for (int member = IN_FUNCTION_GROUP_FIRST; member <= IN_FUNCTION_GROUP_LAST; ++member) {
        // The count includes the checked input. With functions 2, 3, 4 on three inputs each count
        // is 1 and the result is 0; with only 2 and 3 the count of 4 is 0, and with 2, 3, 3, 4 the
        // count of 3 is 2, so both give 1.
        if (groupCount[member] != 1)
            return 1;
    }
    return 0;
}

int CCustomData::_checkDigOutConf(int index) const
{
    std::array<int, DIG_PORTS> functions{};
    for (int output = 0; output < DIG_PORTS; ++output)
        functions[output] = getData(CWduData(E_WDU_DIG_OUT_FIRST + output)).getInt();
    const int function = functions[index];
    if (function <= 0)
        return 0;
    for (int output = 0; output < DIG_PORTS; ++output) {
        if (output == index)
            continue;
        // Load functions exclude one another even when they differ: 5 and 7 on two outputs
        // conflict. Other functions conflict only with their equal, so 1 and 1 conflict, but 1 and
        // 5 do not.
        if (isLoadFunction(function) ? isLoadFunction(functions[output])
                                     : functions[output] == function)
            return 1;
    }
    return 0;
}

int CCustomData::copyData(CCustomData *dest, const CCustomData *source)
{
    if (dest == nullptr || source == nullptr)
        return 1;
    const quint8 destProtocol = dest->getProtocolFromCode();
    const quint8 sourceProtocol = source->getProtocolFromCode();
    // Equal protocols share one numbering, so each id is copied as it is, without the universal
    // table. The results of the single writes are dropped here and below: 0 means that the copy
    // ran, not that dest took every value.
    if (destProtocol == sourceProtocol) {
        for (int set = 0; set < MOTOR_SETS; ++set) {
            for (int id = 0; id < MOTOR_DATA_COUNT; ++id)
                (void)dest->setData(CMotorData(id), source->getData(CMotorData(id), set), set);
        }
        return 0;
    }
    // An id that either side has no place for is skipped (dest refuses it itself), so the
    // substitute 0 of the source never overwrites a value of dest.
    for (int set = 0; set < MOTOR_SETS; ++set) {
        for (const NSMD_UNI::EMotorData id : COPIED_UNIVERSAL_IDS) {
            if (source->_motorDataId(id))
                (void)dest->setUniData(id, source->getUniData(id, set), set);
        }
    }
    // Only protocols 1 and 2 have a pair step. Between protocol 3 and another type the loop above
    // carries just NAME, for example from id 20 to 34.
    if (sourceProtocol == PROTOCOL_1 && destProtocol == PROTOCOL_2)
        (void)copy1V0To2V1(dest, source);
    else if (sourceProtocol == PROTOCOL_2 && destProtocol == PROTOCOL_1)
        (void)copy2V1To1V0(dest, source);
    return 0;
}

// Uses the raw ids of both columns without asking either side for its protocol, so the caller has
// to know that source is type 1 and dest type 2, as copyData does.
int CCustomData::copy1V0To2V1(CCustomData *dest, const CCustomData *source)
{
    if (dest == nullptr || source == nullptr)
        return 1;
    for (int set = 0; set < MOTOR_SETS; ++set) {
        for (const sVariantPair &pair : VARIANT_PAIRS)
            (void)dest->setData(pair.protocol2, source->getData(pair.protocol1, set), set);
    }
    return 0;
}

// Reads the same pairs the other way round, for example protocol-2 id 33 into protocol-1 id 19,
// with the same demand on the caller.
int CCustomData::copy2V1To1V0(CCustomData *dest, const CCustomData *source)
{
    if (dest == nullptr || source == nullptr)
        return 1;
    for (int set = 0; set < MOTOR_SETS; ++set) {
        for (const sVariantPair &pair : VARIANT_PAIRS)
            (void)dest->setData(pair.protocol1, source->getData(pair.protocol2, set), set);
    }
    return 0;
}
