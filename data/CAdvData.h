#pragma once

#include "CBaseData.h"
#include "qvndata_export.h"

#include <QStringList>

// The data set as the rest of the program uses it: device-type dependent access on top of the
// plain store.
class QVNDATA_EXPORT CAdvData : public CBaseData
{
public:
    explicit CAdvData(EUserLevel &level);
    ~CAdvData() override;

    /// Protocol type (0 unknown, 1, 2 or 3) of the logic code in device parameter 21.
    [[nodiscard]] virtual quint8 getProtocolFromCode() const;

    /// Appends the voltages of all device types; 1 for a null list.
    static int getVoltageList(QStringList *list);
    /// Appends the voltages of one device type (none for an unknown code); 1 for a null list.
    static int getVoltageList(NSDataConst::EDeviceType code, QStringList *list);
};
