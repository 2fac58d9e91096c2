#pragma once

#include "CqvnBaseComm.h"
#include "CqvnConnectedDevice.h"
#include "qvncomm_export.h"

// The link with the identity of the device on it.
class QVNCOMM_EXPORT CqvnAdvComm : public CqvnBaseComm
{
public:
    using CqvnBaseComm::CqvnBaseComm;

    CqvnConnectedDevice &connectedDevice() { return m_connectedDevice; }
    const CqvnConnectedDevice &connectedDevice() const { return m_connectedDevice; }

private:
    CqvnConnectedDevice m_connectedDevice;
};
