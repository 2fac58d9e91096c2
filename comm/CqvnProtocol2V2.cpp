/*
 * Runs the shared motor-set routines with a table that recodes ids 0 and 7 to 12.
 */
#include "CqvnProtocol2V2.h"

CqvnProtocol2V2::CqvnProtocol2V2(CqvnAdvComm *link, CCustomData *data)
    : CqvnProtocol2(link, data)
{
}

CqvnProtocol2V2::~CqvnProtocol2V2() = default;

int CqvnProtocol2V2::getMotorParam()
{
    return _readMotorSets(_coding());
}

int CqvnProtocol2V2::writeMotorDataToDevice(int motorSet)
{
    return _writeMotorSet(motorSet, _coding());
}

const CqvnProtocol2::MotorCoding &CqvnProtocol2V2::_coding()
{
    // The series-81 motor table.
    static const MotorCoding coding = [] {
        MotorCoding changed = _v1Coding();
        // Unscaled here, so a raw 1450 is stored as 1450, not times ten as in the base table.
        changed[0] = {false, E_DATATYPE_U32, 1, 1};
        // Signed here: 0xFFFF is stored as -1.
        changed[7] = {true, E_DATATYPE_S32, 1, 1};
        changed[8] = {true, E_DATATYPE_DOUBLE, 1, 100};
        for (int id = 9; id <= 12; ++id)
            changed[id] = {true, E_DATATYPE_DOUBLE, 1, 1};
        return changed;
    }();
    return coding;
}
