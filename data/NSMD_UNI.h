#pragma once

#include <QtGlobal>

// Universal motor-data ids: the same for every device type; CCustomData maps them onto the
// motor-data ids of the device's protocol type.
namespace NSMD_UNI
{
enum EMotorData : qint8
{
    NMAX = 1,                           ///< rated speed, rpm
    ACCL = 2,                           ///< acceleration, revolutions per s²
    DECL = 3,                           ///< deceleration, revolutions per s²
    INOM = 4,                           ///< rated current, A
    IMAX = 5,                           ///< maximum current, A
    I2TT = 6,
    POLP = 7,                           ///< number of poles
    SENSOR = 8,                         ///< encoder word
    SLIP = 9,                           ///< rated slip, Hz
    NOK = 10,                           ///< speed-reached tolerance, %
    NNULL = 11,                         ///< zero-speed tolerance, rpm
    MODFRQ = 12,                        ///< modulation frequency
    NTCPTC = 13,                        ///< temperature sensor
    BITARRAY = 14,
    NAME = 15,                          ///< motor name, text
    FILE = 16,                          ///< motor file name, text
};
} // namespace NSMD_UNI
