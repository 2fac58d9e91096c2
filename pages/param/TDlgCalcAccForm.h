#pragma once

#include "TBaseParamDialog.h"
#include "qvnparamforms_export.h"

#include <QChar>
#include <QString>

class QLabel;
class TKQIntEdit;
class TKQRealEdit;
enum class IE_Error : quint8;
enum class RE_Error : quint8;

// Turns a speed to reach and the time it may take into an acceleration (or deceleration) in
// revolutions per second squared. OK hands back a result only when both entries pass their
// edits' ranges, so the result never exceeds the upper bound handed in.
class QVNPARAMFORMS_EXPORT TDlgCalcAccForm : public TBaseParamDialog
{
    Q_OBJECT

public:
    static constexpr int HELP_CONTEXT = 10331;
    static constexpr int CLIENT_WIDTH = 330;
    static constexpr int FORM_HEIGHT = 270;
    static constexpr double FIRST_TIME = 25.0;      ///< seconds, when no acceleration is given

    /// acc: the row's current value in, the result out after OK (may be null); caption: the
    /// row's caption; maxAcc: the row edit's upper bound; ratedSpeed: the motor's, in rpm.
    TDlgCalcAccForm(QWidget *owner, int *acc, const QString &caption, int maxAcc,
                    int ratedSpeed);
    ~TDlgCalcAccForm() override;

    /// The row's value until OK has been accepted, then the computed one.
    int acceleration() const { return m_acceleration; }

    void BtnOkClick();
    void BtnHelpClick();
    void EditTimeKeyPress(QObject *sender, QChar &key);
    void EditSpeedValueChanged(TKQIntEdit *sender, int value, IE_Error error);
    void EditTimeValueChanged(TKQRealEdit *sender, double value, RE_Error error);

    /// OK closes only when FormCloseQuery allows it; every other result closes.
    void done(int result) override;

protected:
    /// For OK: false, with the edit-error box of the failing edit, unless the speed and the
    /// time pass their ranges; then the result is taken.
    bool FormCloseQuery();

private:
    void _buildControls();
    void _changeTexte();
    void _loadData();
    /// The shortest time in which the maximum acceleration reaches the speed; with no
    /// maximum (a rated speed below 60 rpm) the designed lower bound stays.
    void _setTimeLowerBound(int speed);
    void _showAcceleration(int speed, double time);

    int *m_acc = nullptr;                   // borrowed: the caller's in-out value
    int m_acceleration = 0;
    double m_maxAcc = 0.0;
    int m_ratedSpeed = 0;

    QLabel *LabelSpeed = nullptr;
    TKQIntEdit *EditSpeed = nullptr;
    QLabel *LabelRPM = nullptr;
    QLabel *LabelSpeedTime = nullptr;
    TKQRealEdit *EditTime = nullptr;
    QLabel *LabelTime = nullptr;
    QLabel *LabelAccDec = nullptr;
    TKQIntEdit *EditAcc = nullptr;
    QLabel *LabelAcc = nullptr;
};
