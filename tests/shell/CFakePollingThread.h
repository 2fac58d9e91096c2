#pragma once

#include "CqvnCommBaseThread.h"
#include "CqvnCustomComm.h"

#include "CCustomData.h"

#include <QString>

#include <memory>

// The polling thread on a link that never opens: the device reads the shell calls answer from
// the test's settings instead of a device. getWduInfos writes the print code,
// getDeviceNumber the device's article text; each returns its scripted result. Calls are
// counted.
class CFakePollingThread : public CqvnCommBaseThread
{
public:
    explicit CFakePollingThread(CCustomData *data)
        : CqvnCommBaseThread(link(), data)
        , m_data(data)
    {
    }

    int getWduInfos() override
    {
        ++wduInfosCalls;
        if (wduInfosResult == 0)
            (void)m_data->setData(E_WDU_PRINTCODE, CEditValue(printCode));
        return wduInfosResult;
    }
    int getDeviceNumber() override
    {
        ++deviceNumberCalls;
        if (deviceNumberResult == 0)
            (void)m_data->setData(E_WDU_DEVICE_TYPE, CEditValue(deviceArticle));
        return deviceNumberResult;
    }
    int getWduCtrlSrc() override
    {
        ++ctrlSrcCalls;
        return 0;
    }

    int wduInfosResult = 0;
    int deviceNumberResult = 0;
    int printCode = 0;
    QString deviceArticle;
    int wduInfosCalls = 0;
    int deviceNumberCalls = 0;
    int ctrlSrcCalls = 0;

private:
    /// One closed link for every fake: it is never opened, so nothing is exchanged.
    static CqvnAdvComm *link()
    {
        static CqvnCustomComm closedLink;
        return &closedLink;
    }

    CCustomData *m_data;                        // borrowed: the test's
};
