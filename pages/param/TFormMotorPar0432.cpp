/*
 * Hands the base class a page design assembled from this class's datum numbers; as they are
 * template arguments, they must stay compile-time constants. No behaviour is added here.
 */
#include "TFormMotorPar0432.h"

#include "NSMotorRows80.h"

TFormMotorPar0432::TFormMotorPar0432(QWidget *owner, CCustomData *data)
    : TBaseFormMotorPar80(owner, data,
                          NSMotorRows80::inductancePage(
                              "FormMotorPar0432",
                              NSMotorRows80::INDUCTANCE_ROWS<BRAKE_CURRENT_DATUM, INDUCTANCE_DATUM,
                                                             FLAGS_DATUM, SPEED_GAIN_DATUM,
                                                             WHOLE_UNITS>))
{
}

TFormMotorPar0432::~TFormMotorPar0432() = default;
