#pragma once

#include "TBaseFormMotorPar80.h"
#include "qvnparamforms_export.h"

// The motor page of series-80 variant 0518: brake current limitation (motor datum 13), motor
// inductance from the list (datum 14), the P-controller (bit 5 of datum 33) and the
// speed-controller gain (datum 16). No rated-slip row. The words count whole units: the edits
// take whole numbers and the list offers only its whole entries.
class QVNPARAMFORMS_EXPORT TFormMotorPar0518 : public TBaseFormMotorPar80
{
    Q_OBJECT

public:
    static constexpr int BRAKE_CURRENT_DATUM = 13;
    static constexpr int INDUCTANCE_DATUM = 14;
    static constexpr int FLAGS_DATUM = 33;
    static constexpr bool WHOLE_UNITS = true;     ///< the words count whole units
    static constexpr int SPEED_GAIN_DATUM = 16;

    TFormMotorPar0518(QWidget *owner, CCustomData *data);
    ~TFormMotorPar0518() override;
};
