#pragma once

#include "TBaseFormMeasureTool.h"
#include "qvntoolforms_export.h"

#include <array>

// The measurement page of the series-80 type 30: two curves (speed, current) and two motor
// parameters to try in the running drive before they are stored.
class QVNTOOLFORMS_EXPORT TFormMeasure0432 : public TBaseFormMeasureTool
{
    Q_OBJECT

public:
    static constexpr int GRAPHS = 2;
    /// EditSetValue1 and EditSetValue2.
    static constexpr std::array<sTrialValue, 2> TRIAL_VALUES{{{CMotorData(16), 22, 1, 10317},
                                                              {CMotorData(18), 23, 1, 10318}}};

    TFormMeasure0432(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data);
    ~TFormMeasure0432() override;

    void changedMotor(int motor) override;
    void TimerUpdateTimer() override;
    void TimerDataTimer() override;
    /// The speed row, one row per edit, then the current and the control-bit rows.
    int setParamToPrinter(CPrinterDevice *printer, CPageRect *page, int &y) override;
    void FormShow() override;

protected:
    int _getParmPrintList(QStringList *list) override;
};
