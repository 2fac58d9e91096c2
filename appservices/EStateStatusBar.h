#pragma once

#include <QtGlobal>

/// The state of a status text; also the picture the status bar shows.
enum EStateStatusBar : quint8
{
    E_STATE_SUCCESS = 0,
    E_STATE_ERROR = 2,          ///< the main window also shows the text in an error box
    E_STATE_IDLE = 3,
};
