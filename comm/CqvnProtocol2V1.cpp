/*
 * Reads and writes motor sets by handing the unchanged base table to the shared CqvnProtocol2
 * routines.
 */
#include "CqvnProtocol2V1.h"

CqvnProtocol2V1::CqvnProtocol2V1(CqvnAdvComm *link, CCustomData *data)
    : CqvnProtocol2(link, data)
{
}

CqvnProtocol2V1::~CqvnProtocol2V1() = default;

int CqvnProtocol2V1::getMotorParam()
{
    return _readMotorSets(_coding());
}

int CqvnProtocol2V1::writeMotorDataToDevice(int motorSet)
{
    return _writeMotorSet(motorSet, _coding());
}

const CqvnProtocol2::MotorCoding &CqvnProtocol2V1::_coding()
{
    // Built once on the first call and then shared by all objects.
    static const MotorCoding coding = _v1Coding();
    return coding;
}
