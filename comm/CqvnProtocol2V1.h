#pragma once

#include "CqvnProtocol2.h"
#include "qvncomm_export.h"

// Protocol 2 with the motor sets of series 80/31 and the development device.
class QVNCOMM_EXPORT CqvnProtocol2V1 : public CqvnProtocol2
{
public:
    CqvnProtocol2V1(CqvnAdvComm *link, CCustomData *data);
    ~CqvnProtocol2V1() override;

    int getMotorParam() override;
    int writeMotorDataToDevice(int motorSet) override;

private:
    static const MotorCoding &_coding();
};
