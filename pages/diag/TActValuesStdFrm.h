#pragma once

#include "TBaseActValuesFrm.h"
#include "qvndiagforms_export.h"

// The actual-values page of every device type without further measured values.
class QVNDIAGFORMS_EXPORT TActValuesStdFrm : public TBaseActValuesFrm
{
    Q_OBJECT

public:
    TActValuesStdFrm(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data);
    ~TActValuesStdFrm() override;
};
