#pragma once

#include "TBaseFormMotorPar80.h"
#include "qvnparamforms_export.h"

// The motor page of series-80 variant 0432: brake current limitation (motor datum 15), motor
// inductance from the list (datum 16), the P-controller (bit 5 of datum 19) and the
// speed-controller gain (datum 18). No rated-slip row.
class QVNPARAMFORMS_EXPORT TFormMotorPar0432 : public TBaseFormMotorPar80
{
    Q_OBJECT

public:
    static constexpr int BRAKE_CURRENT_DATUM = 15;
    static constexpr int INDUCTANCE_DATUM = 16;
    static constexpr int FLAGS_DATUM = 19;
    static constexpr bool WHOLE_UNITS = false;     ///< the words count tenths
    static constexpr int SPEED_GAIN_DATUM = 18;

    TFormMotorPar0432(QWidget *owner, CCustomData *data);
    ~TFormMotorPar0432() override;
};
