#pragma once

#include "CqvnCommBaseThread.h"
#include "CqvnCustomComm.h"

#include "CCustomData.h"

// The polling thread on a link that never opens, for the windows that take the thread class:
// its loop runs and finds the device offline, nothing is exchanged, and the control-source
// reads are counted.
class CFakePollingThread : public CqvnCommBaseThread
{
public:
    explicit CFakePollingThread(CCustomData *data) : CqvnCommBaseThread(link(), data) {}

    int getWduCtrlSrc() override
    {
        ++ctrlSrcCalls;
        return 0;
    }

    int ctrlSrcCalls = 0;

private:
    /// One closed link for every fake: it is never opened, so nothing is exchanged.
    static CqvnAdvComm *link()
    {
        static CqvnCustomComm closedLink;
        return &closedLink;
    }
};
