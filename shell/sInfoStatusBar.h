#pragma once

#include "EStateStatusBar.h"

#include <QString>

/// The main window's status line: shown in the first panel of its status bar.
struct sInfoStatusBar
{
    QString text;
    EStateStatusBar state = E_STATE_IDLE;
};
