/*
 * Replaces only the motor-set access of CqvnProtocol2; status, parameters and password handling
 * are inherited unchanged.
 */
#pragma once

#include "CqvnProtocol2.h"
#include "qvncomm_export.h"

// Protocol 2 with the series-81 motor table.
class QVNCOMM_EXPORT CqvnProtocol2V2 : public CqvnProtocol2
{
public:
    CqvnProtocol2V2(CqvnAdvComm *link, CCustomData *data);
    ~CqvnProtocol2V2() override;

    int getMotorParam() override;
    int writeMotorDataToDevice(int motorSet) override;

private:
    static const MotorCoding &_coding();
};
