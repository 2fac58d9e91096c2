#pragma once

#include "EDevSimFault.h"
#include "sDevSimConfig.h"
#include "sDevSimFault.h"
#include "sDevSimState.h"

#include <QString>

#include <utility>
#include <vector>

// Everything the command line asks of one simulator run.
struct sDevSimSetup
{
    sDevSimConfig config;
    sDevSimState state;
    std::vector<std::pair<EDevSimFault, sDevSimFault>> faults;
    QString stateOut;       ///< written when the run ends; empty: none
};
