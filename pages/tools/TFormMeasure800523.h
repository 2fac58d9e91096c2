#pragma once

#include "TBaseFormMeasureTool.h"
#include "qvntoolforms_export.h"

#include <array>

// The measurement page of the series-80 types 71 and 72: five curves (speed, curve value,
// current, voltage percentage, run-time value 7) with a choice of the shown ones, and three
// motor parameters to try in the running drive before they are stored.
class QVNTOOLFORMS_EXPORT TFormMeasure800523 : public TBaseFormMeasureTool
{
    Q_OBJECT

public:
    static constexpr int GRAPHS = 5;
    /// EditSetValue1 to EditSetValue3.
    static constexpr std::array<sTrialValue, 3> TRIAL_VALUES{{{CMotorData(13), 16, 1, 10317},
                                                              {CMotorData(14), 17, 1, 10318},
                                                              {CMotorData(15), 18, 1, 10319}}};

    TFormMeasure800523(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data);
    ~TFormMeasure800523() override;

    void changedMotor(int motor) override;
    void TimerUpdateTimer() override;
    void TimerDataTimer() override;
    /// The speed row, one row per edit, then the current, magnetising and gain rows.
    int setParamToPrinter(CPrinterDevice *printer, CPageRect *page, int &y) override;
    void FormShow() override;
    /// The "GainCurrCtrl" text index of a motor datum 17.
    static int gainTextIndex(int datum);

protected:
    int _getParmPrintList(QStringList *list) override;
};
