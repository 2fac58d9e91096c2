#pragma once

#include "CComPortList.h"
#include "qvncomm_export.h"

// The serial ports the system reports (QSerialPortInfo).
class QVNCOMM_EXPORT CSystemComPortList : public CComPortList
{
public:
    QList<sComPort> presentPorts() const override;
};
