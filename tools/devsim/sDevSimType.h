#pragma once

#include "EDevSimCoding.h"

#include <QString>

// One simulated device type, derived from an article number.
struct sDevSimType
{
    QString article;
    quint32 logicCode = 0;      ///< 0 when the article names none
    int protocolType = 2;       ///< as the device reports it
    EDevSimCoding coding = EDevSimCoding::V1;
    quint8 printCode = 255;
};
