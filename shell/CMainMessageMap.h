#pragma once

#include "EStateStatusBar.h"

#include "CDeviceOperationScope.h"

#include <optional>

class CMainFormHost;

// The main window's message map: the messages of the pages, the shell windows and the device
// operations, handled at once on the window's thread and queued to it from any other.
class CMainMessageMap
{
public:
    explicit CMainMessageMap(CMainFormHost &host);

    /// From any thread; 0.
    int perform(unsigned message, int wParam, int lParam);
    /// 1054, 1056 to 1059; every other message has no effect.
    int Dispatch(unsigned message, int wParam, int lParam);
    void statusText(int textIndex, EStateStatusBar state, bool clearLater);
    void progressStep(int amount);
    void progressInit(int maximum, bool showText);

    void WMDataChanged();
    void WMStatusText(int wParam, int lParam);
    void WMProgressStep(int wParam);
    void WMProgressInit(int wParam, int lParam);
    /// The extended printout; a failed one ends with an error box, unless its printer could
    /// not write its file, which the measurement page tells.
    void WMPrintMeasure();
    /// The status line and its picture; the error box only when box is true.
    void showStatus(int textIndex, int lParam, bool box);

    /// While a progress with text runs: the firmware download's.
    bool downloadRuns() const { return m_download.has_value(); }

private:
    CMainFormHost &m_host;
    std::optional<CDeviceOperationScope> m_download;    // while a progress with text runs
};
