#pragma once

#include "CMeasureDrivePanel.h"
#include "qvntoolforms_export.h"

#include <functional>

// The shortcut keys of the measurement page: F6 to F11 press the drive buttons.
class QVNTOOLFORMS_EXPORT CMeasureShortcuts
{
public:
    using EButton = CMeasureDrivePanel::EButton;

    /// What it asks of its page.
    struct sHost
    {
        std::function<bool()> pageShown;
        /// Clicks the drive button when it is visible and enabled.
        std::function<void(EButton button)> press;
    };

    explicit CMeasureShortcuts(sHost host);

    /// F6 to F11 while the page is shown: each clicks its drive button when that is visible
    /// and enabled, and is handled in any case. On any other page every key passes.
    void AppEventsShortCutShortCut(int key, bool &handled);
    /// A key pressed anywhere in the program: true when it was taken.
    bool keyPressed(int key);

private:
    const sHost m_host;
};
