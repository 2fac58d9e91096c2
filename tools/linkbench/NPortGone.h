#pragma once

#include "NBenchWire.h"

// The port gone under the program, through its communication manager (polling thread and
// supervision) polling a paced drive at 19200 and at 115200 Bd: the simulator's side of the
// pseudo-terminal closed, so every call of the port fails with EIO, as when the USB adapter of
// a port is pulled. Once the drive's fall-back time has passed, the processor share of the
// whole process over a window (the benchmark's own thread sleeps), one row each with its
// target and verdict, and the log lines the program wrote since the port went.
namespace NPortGone
{
/// False when a run could not complete.
bool bench(NBenchWire::CVerdicts &verdicts);
} // namespace NPortGone
