#pragma once

#include "TBaseFormMeasureTool.h"
#include "qvntoolforms_export.h"

#include <array>

class QPicture;

// The measurement page of the series-80 types 50 and 70: three curves (speed, curve value,
// current; type 70 hides the curve value) and three motor parameters to try in the running
// drive before they are stored.
class QVNTOOLFORMS_EXPORT TFormMeasure0431 : public TBaseFormMeasureTool
{
    Q_OBJECT

public:
    static constexpr int GRAPHS = 3;
    /// EditSetValue1 to EditSetValue3.
    static constexpr std::array<sTrialValue, 3> TRIAL_VALUES{{{CMotorData(15), 16, 1, 10317},
                                                              {CMotorData(16), 17, 2, 10318},
                                                              {CMotorData(17), 18, 1, 10319}}};

    TFormMeasure0431(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data);
    ~TFormMeasure0431() override;

    void changedMotor(int motor) override;
    void TimerUpdateTimer() override;
    void TimerDataTimer() override;
    /// The speed row and one row per edit.
    int setParamToPrinter(CPrinterDevice *printer, CPageRect *page, int &y) override;
    void FormShow() override;

protected:
    int _getParmPrintList(QStringList *list) override;
    /// Without the curve value for type 70, which does not give it.
    int _getGraphPrintList(QList<QPicture> *list) override;
};
