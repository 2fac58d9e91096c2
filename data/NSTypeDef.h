#pragma once

#include <QtGlobal>

namespace NSTypeDef
{
/// One device of the catalogue.
struct sDevData
{
    qint32 dcLinkVoltage = 0;           ///< V
    double power = 0.0;
    double currentS1 = 0.0;             ///< continuous current, A
    double currentPeak = 0.0;           ///< A
};
} // namespace NSTypeDef
