/*
 * Hands the base class a page design assembled from this class's datum numbers and its whole-unit
 * setting, all of them compile-time template arguments. No behaviour is added here.
 */
#include "TFormMotorPar0518.h"

#include "NSMotorRows80.h"

TFormMotorPar0518::TFormMotorPar0518(QWidget *owner, CCustomData *data)
    : TBaseFormMotorPar80(owner, data,
                          NSMotorRows80::inductancePage(
                              "FormMotorPar0518",
                              NSMotorRows80::INDUCTANCE_ROWS<BRAKE_CURRENT_DATUM, INDUCTANCE_DATUM,
                                                             FLAGS_DATUM, SPEED_GAIN_DATUM,
                                                             WHOLE_UNITS>))
{
}

TFormMotorPar0518::~TFormMotorPar0518() = default;
