#pragma once

#include <QtGlobal>

// Motor-data ids of the series-81 motor table: the 34 words of a motor set, each with its own
// meaning on this series (the motor name stays id 34).
namespace NSMD_P2V2
{
enum EP2MotorDataWG : qint8
{
    FMAX = 0,                           ///< Hz
    FMIN = 1,                           ///< Hz
    UOUT = 2,                           ///< V
    INOM = 3,                           ///< rated current, A
    IMAX = 4,                           ///< maximum current, A
    I2TT = 5,                           ///< s
    TRATIO = 6,
    REG_MOD = 7,                        ///< control mode 0 to 3
    PGAIN = 8,
    IGAIN = 9,                          ///< ms
    PAR_00 = 10,                        ///< the free parameters 10 to 32
    PAR_22 = 32,
    BITFIELD = 33,
};
} // namespace NSMD_P2V2
