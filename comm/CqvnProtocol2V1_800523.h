#pragma once

#include "CqvnProtocol2.h"
#include "qvncomm_export.h"

// Protocol 2 with the motor sets of series 80/71 and 80/72; two status values are rescaled.
class QVNCOMM_EXPORT CqvnProtocol2V1_800523 : public CqvnProtocol2
{
public:
    CqvnProtocol2V1_800523(CqvnAdvComm *link, CCustomData *data);
    ~CqvnProtocol2V1_800523() override;

    int readActStatus() override;
    int getMotorParam() override;
    int writeMotorDataToDevice(int motorSet) override;

private:
    static const MotorCoding &_coding();
};
