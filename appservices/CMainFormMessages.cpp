/*
 * Routes messages and help requests to whichever main form is registered, through one shared
 * atomic pointer. The pointer does not own the form, so a form must be deregistered before it is
 * destroyed.
 */
#include "CMainFormMessages.h"

#include <atomic>

namespace
{
constexpr int STATE_MASK = 0xFF;
constexpr int CLEAR_FLAG = 1 << 16;

std::atomic<CMainFormMessages *> g_mainForm{nullptr};      // borrowed
} // namespace

int CMainFormMessages::statusLParam(EStateStatusBar state, bool clear)
{
    // State 2 with clear gives 2 | 65536 = 65538.
    return (int(state) & STATE_MASK) | (clear ? CLEAR_FLAG : 0);
}

CMainFormMessages *CMainFormMessages::setMainForm(CMainFormMessages *form)
{
    return g_mainForm.exchange(form);
}

CMainFormMessages *CMainFormMessages::mainForm()
{
    return g_mainForm.load();
}

int CMainFormMessages::send(unsigned message, int wParam, int lParam)
{
    // Read once, so that the test and the call use the same pointer.
    CMainFormMessages *form = mainForm();
    return form ? form->perform(message, wParam, lParam) : 0;
}

void CMainFormMessages::help(unsigned command, int data)
{
    if (CMainFormMessages *form = mainForm())
        form->applicationHelp(command, data);
}
