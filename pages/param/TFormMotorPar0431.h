#pragma once

#include "TBaseFormMotorPar80.h"
#include "qvnparamforms_export.h"

// The motor page of series-80 variant 0431: the magnetizing and current rows on motor data
// 15 to 18 and the flag word 19 with the time constant, the current-controller gain and the
// soft start, whose row is hidden but exported. No rated-slip row.
class QVNPARAMFORMS_EXPORT TFormMotorPar0431 : public TBaseFormMotorPar80
{
    Q_OBJECT

public:
    static constexpr int FLAGS_DATUM = 19;
    static constexpr int SOFT_START_BIT = 0x40;

    TFormMotorPar0431(QWidget *owner, CCustomData *data);
    ~TFormMotorPar0431() override;
};
