#pragma once

#include "TBaseFormMotorPar80.h"
#include "qvnparamforms_export.h"

// The motor page of series-80 variant 0447: the magnetizing and current rows on motor data
// 15 to 18, the flag word 19 with the time constant, the current-controller gain and the
// synchronous motor, the rated-slip row as brake current limitation, and modulation
// frequencies by the article's variant and voltage class.
class QVNPARAMFORMS_EXPORT TFormMotorPar0447 : public TBaseFormMotorPar80
{
    Q_OBJECT

public:
    static constexpr int FLAGS_DATUM = 19;

    TFormMotorPar0447(QWidget *owner, CCustomData *data);
    ~TFormMotorPar0447() override;

protected:
    void setVoltDependency() override;
};
