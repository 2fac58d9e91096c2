#pragma once

#include "EStateStatusBar.h"

// What the device operations report to the main window, synchronously in the caller's thread.
// The main window implements it; tests record it.
class CMainWindowReports
{
public:
    virtual ~CMainWindowReports() = default;

    /// Text textIndex of section "Message" of the main window's texts; clearLater lets the
    /// status timer clear it.
    virtual void statusText(int textIndex, EStateStatusBar state, bool clearLater) = 0;
    /// Adds amount to the progress meter.
    virtual void progressStep(int amount) = 0;
    /// A new maximum, the meter back at 0; showText shows its value as text.
    virtual void progressInit(int maximum, bool showText) = 0;
};
