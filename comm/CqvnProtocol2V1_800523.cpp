/*
 * Adapts the type 2 protocol to devices with a different motor table and two status values in
 * tenths. The status is read by the base class and rescaled afterwards in the stored data, while
 * motor sets use the base routines with the table built here.
 */
#include "CqvnProtocol2V1_800523.h"

#include "CCustomData.h"

namespace
{
constexpr ERunTimeData E_RNT_VALUE_7 = ERunTimeData(7);
constexpr ERunTimeData E_RNT_VALUE_8 = ERunTimeData(8);
constexpr double TENTH = 0.1;

/// A stored 16-bit status value, taken as unsigned, in tenths.
CEditValue tenthsOf(const CEditValue &value)
{
    return CEditValue((value.getInt() & 0xFFFF) * TENTH);
}
} // namespace

CqvnProtocol2V1_800523::CqvnProtocol2V1_800523(CqvnAdvComm *link, CCustomData *data)
    : CqvnProtocol2(link, data)
{
}

CqvnProtocol2V1_800523::~CqvnProtocol2V1_800523() = default;

int CqvnProtocol2V1_800523::readActStatus()
{
    bool fullAnswer = false;
    const int result = _readActStatus(fullAnswer);
    // Rescale only freshly stored values: value 7 is replaced in place, so a second pass over old
    // data would turn 250 into 25.0 and then 2.5.
    if (fullAnswer) {
        (void)m_data->setRntData(E_RNT_CURVE_VALUE, tenthsOf(m_data->getRntData(E_RNT_VALUE_8)));
        (void)m_data->setRntData(E_RNT_VALUE_7, tenthsOf(m_data->getRntData(E_RNT_VALUE_7)));
    }
    return result;
}

int CqvnProtocol2V1_800523::getMotorParam()
{
    return _readMotorSets(_coding());
}

int CqvnProtocol2V1_800523::writeMotorDataToDevice(int motorSet)
{
    return _writeMotorSet(motorSet, _coding());
}

const CqvnProtocol2::MotorCoding &CqvnProtocol2V1_800523::_coding()
{
    static const MotorCoding coding = [] {
        constexpr sMotorWordCoding TENTHS_INTEGER{true, E_DATATYPE_S32, 1, 10};
        // Ids not assigned below keep the base coding.
        MotorCoding changed = _v1Coding();
        // Stored as a whole number: a raw 120 becomes 12 and is written back as 120.
        changed[9] = TENTHS_INTEGER;
        for (int id = 13; id <= 16; ++id)
            changed[id] = {true, E_DATATYPE_DOUBLE, 1, 10};
        changed[17] = {true, E_DATATYPE_S32, 1, 1};
        changed[18] = {true, E_DATATYPE_S32, 1, 1};
        changed[19] = TENTHS_INTEGER;
        return changed;
    }();
    return coding;
}
