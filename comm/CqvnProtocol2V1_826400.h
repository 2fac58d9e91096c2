/*
 * Overrides just the motor-set read and write, supplying its own coding table; everything else is
 * inherited from CqvnProtocol2.
 */
#pragma once

#include "CqvnProtocol2.h"
#include "qvncomm_export.h"

// Protocol 2 with the motor sets of series 82.
class QVNCOMM_EXPORT CqvnProtocol2V1_826400 : public CqvnProtocol2
{
public:
    CqvnProtocol2V1_826400(CqvnAdvComm *link, CCustomData *data);
    ~CqvnProtocol2V1_826400() override;

    int getMotorParam() override;
    int writeMotorDataToDevice(int motorSet) override;

private:
    static const MotorCoding &_coding();
};
