#pragma once

#include "EStateStatusBar.h"
#include "qvnutilities_export.h"

// The application's main form as the pages and the shell's own windows reach it: window
// messages delivered synchronously, and the help hook. The main window implements it and
// registers itself; tests register a recorder.
class QVNUTILITIES_EXPORT CMainFormMessages
{
public:
    static constexpr unsigned WM_DATA_CHANGED = 1054;       ///< re-evaluate the navigation
    static constexpr unsigned WM_STATUSBAR_MESSAGE = 1055;  ///< not handled by the main window
    static constexpr unsigned WM_STATUS_TEXT = 1056;        ///< wParam: text of section "Message"
    static constexpr unsigned WM_PROGRESS_STEP = 1057;      ///< wParam: amount
    static constexpr unsigned WM_PROGRESS_INIT = 1058;      ///< wParam: maximum; lParam: text
    static constexpr unsigned WM_PRINT_MEASURE = 1059;

    /// Help commands: the context popup of a control, and the help file's topic of a context.
    static constexpr unsigned HELP_CONTEXT_POPUP = 1;
    static constexpr unsigned HELP_CONTEXT = 15;

    /// lParam of a status message: the state in the low half, 1 in the high half when the
    /// text is to be cleared after 6 s (65538: error, cleared).
    [[nodiscard]] static int statusLParam(EStateStatusBar state, bool clear);

    virtual ~CMainFormMessages() = default;

    /// Handles one message at once and returns its result.
    virtual int perform(unsigned message, int wParam, int lParam) = 0;
    /// The application's help hook: a help command with its context number.
    virtual void applicationHelp(unsigned command, int data) = 0;

    /// Registers the main form (nullptr: none) and returns the one it replaces. Not owned.
    static CMainFormMessages *setMainForm(CMainFormMessages *form);
    static CMainFormMessages *mainForm();

    /// To the registered main form; 0 without one.
    static int send(unsigned message, int wParam, int lParam);
    /// To the registered main form's help hook; nothing without one.
    static void help(unsigned command, int data);
};
