#pragma once

#include "TBaseActValuesFrm.h"
#include "qvndiagforms_export.h"

class CGauge;
class QLabel;

// The actual-values page of the device types with two further measured values, shown as two
// more gauge rows below the temperature.
class QVNDIAGFORMS_EXPORT TActValues826400Frm : public TBaseActValuesFrm
{
    Q_OBJECT

public:
    static constexpr int VALUE_MAX = 10000;

    TActValues826400Frm(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data);
    ~TActValues826400Frm() override;

    int changeFormTextFile(EGLanguage language) override;

    QLabel *LabelValue1N = nullptr;
    CGauge *CgValue1 = nullptr;
    QLabel *LabelValue1V = nullptr;
    QLabel *LabelValue1U = nullptr;
    QLabel *LabelValue2N = nullptr;
    CGauge *CgValue2 = nullptr;
    QLabel *LabelValue2V = nullptr;
    QLabel *LabelValue2U = nullptr;

private:
    void _showFurtherValues(const CCustomData &data);
};
