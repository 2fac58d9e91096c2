#pragma once

#include "TBaseFormMeasureTool.h"
#include "qvntoolforms_export.h"

#include "NSDataConst.h"

#include <QList>
#include <QString>

#include <array>
#include <utility>

class QLabel;
class QShowEvent;
class QHideEvent;
class TCSpinButton;
class TKQRealEdit;

// The measurement page of the series-80 types 71 and 72: five curves (speed, curve value,
// current, voltage percentage, run-time value 7) with a choice of the shown ones, and three
// motor parameters to try in the running drive before they are stored.
class QVNTOOLFORMS_EXPORT TFormMeasure800523 : public TBaseFormMeasureTool
{
    Q_OBJECT

public:
    static constexpr int GRAPHS = 5;
    static constexpr int TRIAL_VALUES = 3;
    /// Motor data ids of EditSetValue1 to EditSetValue3.
    static constexpr std::array<CMotorData, TRIAL_VALUES> TRIAL_IDS{
        CMotorData(13), CMotorData(14), CMotorData(15)};

    TFormMeasure800523(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data);
    ~TFormMeasure800523() override;

    void changedMotor(int motor) override;
    void TimerUpdateTimer() override;
    void TimerDataTimer() override;
    /// The speed row, one row per edit, then the current, magnetising and gain rows.
    int setParamToPrinter(CPrinterDevice *printer, CPageRect *page, int &y) override;
    /// The "GainCurrCtrl" text index of a motor datum 17.
    static int gainTextIndex(int datum);

    void FormShow();
    /// Tries the edits' values in the drive; the data model keeps the stored ones.
    void BtnSendClick();
    /// Stores the tried values in the data model and makes the drive persist them.
    void BtnSaveClick();
    void EditSetValue1ValueChanged();
    void EditSetValue2ValueChanged();
    /// Check box 1 to 5 shows or hides its graph.
    void CheckCurveClick(int box);

    TKQRealEdit *EditSetValue1 = nullptr;
    TKQRealEdit *EditSetValue2 = nullptr;
    TKQRealEdit *EditSetValue3 = nullptr;
    TCSpinButton *UpDownSetValue1 = nullptr;
    TCSpinButton *UpDownSetValue2 = nullptr;
    TCSpinButton *UpDownSetValue3 = nullptr;
    QLabel *EditSetValue1L = nullptr;
    QLabel *EditSetValue2L = nullptr;
    QLabel *EditSetValue3L = nullptr;
    QLabel *LabelUnit1 = nullptr;
    QLabel *LabelUnit2 = nullptr;
    QLabel *LabelUnit3 = nullptr;

protected:
    void _initTexte() override;
    void _setHelpContext() override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    int _getParmPrintList(QStringList *list) override;

private:
    void _buildParameters();
    std::array<TKQRealEdit *, TRIAL_VALUES> _edits() const;
    /// The edits' values that pass their range into the motor set; the others keep theirs.
    void _writeEditsToModel(int motor);
    /// Label and value of the speed row and of each edit's row.
    QList<std::pair<QString, QString>> _editRows() const;
};
