#pragma once

#include "TBaseFormMeasureTool.h"
#include "qvntoolforms_export.h"

class QLabel;
class TCSpinButton;
class TKQIntEdit;

// The measurement page of the series-82 drive: the five curves of the series-80 types 71 and
// 72, and the motor's phase to try in the running drive, in steps of one degree within ten
// degrees of the stored phase, before it is stored.
class QVNTOOLFORMS_EXPORT TFormMeasure826400 : public TBaseFormMeasureTool
{
    Q_OBJECT

public:
    static constexpr int GRAPHS = 5;
    /// Half width of the phase window and the step of the phase buttons, in degrees.
    static constexpr int _mMAXDIFF = 10;
    static constexpr int _mUPDOWNSTEP_WIDTH = 1;
    static constexpr int FULL_CIRCLE = 360;
    static constexpr CMotorData PHASE = CMotorData(28);

    TFormMeasure826400(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data);
    ~TFormMeasure826400() override;

    void changedMotor(int motor) override;
    void TimerUpdateTimer() override;
    void TimerDataTimer() override;
    /// The speed row and the phase row.
    int setParamToPrinter(CPrinterDevice *printer, CPageRect *page, int &y) override;
    void FormShow() override;
    /// Sends the phase with the measurement exchange; the data model keeps the stored one.
    void BtnSendClick() override;
    /// Stores the phase in the motor set it was tried in and makes the drive persist it.
    void BtnSaveClick() override;
    void EditSetPhaseValueChanged();
    void UpDownPhaseUpClick();
    void UpDownPhaseDownClick();

    /// The window around a phase, wrapping at 360.
    void _setPhaseMinMax(int phase);
    /// The phase brought into 0 .. 360 and into the window, shown; Send on.
    void _setPhaseValue(int phase);
    int phaseMaximum() const { return m_phaseMaximum; }
    int phaseMinimum() const { return m_phaseMinimum; }
    int storedPhase() const { return m_storedPhase; }

    QLabel *LabelSetPhaseN = nullptr;
    TKQIntEdit *EditSetPhase = nullptr;
    TCSpinButton *UpDownPhase = nullptr;
    QLabel *LabelSetPhaseU = nullptr;

protected:
    void _initTexte() override;
    int _getParmPrintList(QStringList *list) override;

private:
    void _buildPhase();
    void _changeMotor(int motor);
    void _selectPhaseText();
    QList<PrintRow> _printRows() const;

    int m_phaseMaximum = FULL_CIRCLE;
    int m_phaseMinimum = 0;
    int m_storedPhase = 0;
};
