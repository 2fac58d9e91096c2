#pragma once

#include "qvncomm_export.h"

#include "sDeviceIdentity.h"

#include <mutex>

// The identity of the device on the link, as its latest reads found it. The probes of the
// supervising thread, the device operations and the polling loop use it from their threads.
class QVNCOMM_EXPORT CqvnConnectedDevice
{
public:
    [[nodiscard]] sDeviceIdentity identity() const;
    [[nodiscard]] CEditValue value(CWduData id) const;
    /// Changes the record in one step under its lock; the change must be quick.
    template <typename Change>
    void update(Change change)
    {
        const std::scoped_lock lock(m_lock);
        change(m_identity);
    }

private:
    mutable std::mutex m_lock;
    sDeviceIdentity m_identity;
};
