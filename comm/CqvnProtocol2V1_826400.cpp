/*
 * Runs the shared motor-set routines with a table that differs from the base one in a single id.
 */
#include "CqvnProtocol2V1_826400.h"

CqvnProtocol2V1_826400::CqvnProtocol2V1_826400(CqvnAdvComm *link, CCustomData *data)
    : CqvnProtocol2(link, data)
{
}

CqvnProtocol2V1_826400::~CqvnProtocol2V1_826400() = default;

int CqvnProtocol2V1_826400::getMotorParam()
{
    return _readMotorSets(_coding());
}

int CqvnProtocol2V1_826400::writeMotorDataToDevice(int motorSet)
{
    return _writeMotorSet(motorSet, _coding());
}

const CqvnProtocol2::MotorCoding &CqvnProtocol2V1_826400::_coding()
{
    static const MotorCoding coding = [] {
        MotorCoding changed = _v1Coding();
        // A raw 250 is stored as 2.5; the base table would keep it as 250.
        changed[25] = {true, E_DATATYPE_DOUBLE, 1, 100};
        return changed;
    }();
    return coding;
}
