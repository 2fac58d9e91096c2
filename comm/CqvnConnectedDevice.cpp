/*
 * Hands out copies of the identity and its values, read under one mutex.
 */
#include "CqvnConnectedDevice.h"

sDeviceIdentity CqvnConnectedDevice::identity() const
{
    const std::scoped_lock lock(m_lock);
    return m_identity;
}

CEditValue CqvnConnectedDevice::value(CWduData id) const
{
    const std::scoped_lock lock(m_lock);
    return m_identity.value(id);
}
