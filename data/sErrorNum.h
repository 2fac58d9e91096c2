#pragma once

#include <QtGlobal>

namespace NSTypeDef
{
/// One entry of the device's error list.
struct sErrorNum
{
    qint32 errorNumber = -1;
    qint32 value1 = -1;
    qint32 value2 = -1;

    bool operator==(const sErrorNum &) const = default;
};
} // namespace NSTypeDef
