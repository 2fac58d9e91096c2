#pragma once

#include "CEditValue.h"
#include "NSDataConst.h"

#include <array>

// What a device reports about itself: article and serial number, production texts, hardware
// configuration and device information, each under the device-parameter id (5 to 19) that a
// data set keeps it in. A new record holds the values of a new data set.
struct sDeviceIdentity
{
    static constexpr CWduData FIRST = E_WDU_DEVICE_TYPE;
    static constexpr CWduData LAST = E_WDU_SW_IDENT;
    static constexpr int COUNT = LAST - FIRST + 1;

    sDeviceIdentity()
    {
        values.fill(CEditValue(0));
        values[E_WDU_PROTOCOLL - FIRST] = CEditValue(-1);
    }

    [[nodiscard]] static bool contains(CWduData id) { return id >= FIRST && id <= LAST; }
    /// The integer 0 for an id outside the record.
    [[nodiscard]] CEditValue value(CWduData id) const
    {
        return contains(id) ? values[id - FIRST] : CEditValue(0);
    }
    void setValue(CWduData id, const CEditValue &value)
    {
        if (contains(id))
            values[id - FIRST] = value;
    }

    std::array<CEditValue, COUNT> values;
};
