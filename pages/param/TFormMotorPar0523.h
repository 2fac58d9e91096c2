#pragma once

#include "TBaseFormMotorPar80.h"
#include "qvnparamforms_export.h"

class QCheckBox;
class QEvent;
class QObject;
class QToolButton;

// The motor page of series-80 variant 0523: a synchronous or an asynchronous motor (tip control
// or slip compensation), the encoder set through the encoder dialog, modulation frequencies by
// the article's voltage class and variant, the magnetizing rows and the PI current controller.
class QVNPARAMFORMS_EXPORT TFormMotorPar0523 : public TBaseFormMotorPar80
{
    Q_OBJECT

public:
    /// Rows of this page, in table order.
    enum EOwnRow : int {
        ROW_LOAD_MAGN,
        ROW_START_CURR_L,
        ROW_NO_LOAD_MAGN,
        ROW_HOLD_CURR,
        ROW_MAGN_TIME_CONST,
        ROW_PI_CURRENT_CTRL,
        ROW_SYNCHRON,
        ROW_TIP_CONTROL,
        ROW_SLIP_COMP,
        OWN_ROWS
    };

    static constexpr int FLAGS_DATUM = 33;
    static constexpr int SLIP_COMPENSATION_BIT = 0x01;
    static constexpr int RATED_SPEED_MAX = 480000;
    static constexpr int GRID_ROWS = 22;
    static constexpr int TABLE_MAX_HEIGHT = 506;
    static constexpr int ENCODER_WIDTH = 175;           ///< at 96 pixels per inch

    TFormMotorPar0523(QWidget *owner, CCustomData *data);
    ~TFormMotorPar0523() override;

    /// The encoder dialog; it stores the word itself, the list and slip compensation follow.
    void BtnEncoderClick() override;

protected:
    void setVoltDependency() override;
    void ownRowsFilled() override;
    void flagStored(int row, bool checked) override;
    void exportOwnRows(QStringList &list) override;

private:
    /// Enables tip control for a synchronous motor, else slip compensation when an encoder
    /// is chosen.
    void _fillSyncAsyncData(bool synchronous);

    QCheckBox *CbSynchron = nullptr;
    QCheckBox *CbSlipComp = nullptr;
    QWidget *EditTipControl = nullptr;
};
