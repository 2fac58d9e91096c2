#pragma once

#include "NBenchWire.h"

// The link's recovery from one fault of an exchange (a lost request, a lost reply, an ACK
// damaged into the answer's length byte, into 0x15 or another byte, a damaged NAK, a late
// re-sent answer) against drives that keep a partial frame 50, 300 or 900 ms, answer 0, 300 or
// 900 ms after their ACK, and fall back to 19200 Bd after 2 s without a telegram, at 19200,
// 38400, 57600 and 115200 Bd; one row each, with its verdict.
namespace NAnyDriveRecovery
{
/// `faultedReads` faulted device-number reads per row; false when a run could not complete.
bool bench(int faultedReads, NBenchWire::CVerdicts &verdicts);
/// The faults the fall-back weighs in on, on drives falling back after 1.8 s, above 19200 Bd.
bool benchEarlyFallback(int faultedReads, NBenchWire::CVerdicts &verdicts);
} // namespace NAnyDriveRecovery
