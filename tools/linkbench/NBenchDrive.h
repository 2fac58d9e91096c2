#pragma once

#include "sDevSimConfig.h"
#include "sDevSimType.h"

#include <memory>

class CDevSim;

// The simulated drive of a bench row.
namespace NBenchDrive
{
/// A drive of the type in its start-up state, started; null after the reason was printed.
std::unique_ptr<CDevSim> start(const sDevSimConfig &config, const sDevSimType &type);
} // namespace NBenchDrive
