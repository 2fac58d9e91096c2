#pragma once

#include "TBaseFormMeasureTool.h"
#include "qvntoolforms_export.h"

#include <array>

// The measurement page of the series-80 type 31: three curves (speed, current, voltage
// percentage) with a choice of the shown ones, and two motor parameters to try in the
// running drive before they are stored.
class QVNTOOLFORMS_EXPORT TFormMeasure800518 : public TBaseFormMeasureTool
{
    Q_OBJECT

public:
    static constexpr int GRAPHS = 3;
    /// EditSetValue1 and EditSetValue2.
    static constexpr std::array<sTrialValue, 2> TRIAL_VALUES{{{CMotorData(14), 22, 1, 10317},
                                                              {CMotorData(16), 23, 1, 10318}}};

    TFormMeasure800518(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data);
    ~TFormMeasure800518() override;

    void changedMotor(int motor) override;
    void TimerUpdateTimer() override;
    void TimerDataTimer() override;
    /// The speed row, one row per edit, then the current and the control-bit rows.
    int setParamToPrinter(CPrinterDevice *printer, CPageRect *page, int &y) override;
    void FormShow() override;

protected:
    int _getParmPrintList(QStringList *list) override;
};
