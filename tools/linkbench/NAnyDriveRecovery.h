#pragma once

#include "NBenchWire.h"

// The link's recovery from a lost request, a lost reply and an ACK damaged into another byte,
// against drives that keep a partial frame 50, 300 or 900 ms and answer 0, 300 or 900 ms
// after their ACK, at 19200 and 115200 Bd; one row each, with its verdict.
namespace NAnyDriveRecovery
{
/// `faultedReads` faulted device-number reads per row; false when a run could not complete.
bool bench(int faultedReads, NBenchWire::CVerdicts &verdicts);
} // namespace NAnyDriveRecovery
