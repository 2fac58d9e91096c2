#pragma once

#include "NBenchWire.h"

// The link coming back, through the program's communication manager (polling thread and
// supervision, [Comm] Cbr 115200) on a paced drive that falls back to 19200 Bd 2 s after the
// last telegram it took: after a line cut for 6 s with and without a page calling the device
// meanwhile, after a request that failed at 115200 Bd, after a power cycle, after a drive
// switched off for well under a second while the loop polls (it comes back at 19200 Bd while
// the link still waits for a reply at 115200 Bd), after the port gone and a port there again
// opened as Setup > COM port > OK opens it, and after that open on a healthy line, the time
// until the link polls at the row's rate (115200 Bd where none is given) again; and the time
// the manager takes to close, as the main window closes it, while the line is cut. Real-time
// measurements, one row each with its target
// and verdict.
namespace NLinkReturn
{
/// False when a run could not complete.
bool bench(NBenchWire::CVerdicts &verdicts);
} // namespace NLinkReturn
