/*
 * Turns F6 to F11 into presses of the page's drive buttons: the key is matched to a button and
 * handed to the host's press callback.
 */
#include "CMeasureShortcuts.h"

#include <Qt>

CMeasureShortcuts::CMeasureShortcuts(sHost host)
    : m_host(std::move(host))
{
}

void CMeasureShortcuts::AppEventsShortCutShortCut(int key, bool &handled)
{
    if (handled || !m_host.pageShown())
        return;
    EButton button = EButton::Start;
    switch (key) {
    case Qt::Key_F6: button = EButton::Start; break;
    case Qt::Key_F7: button = EButton::Stop; break;
    case Qt::Key_F8: button = EButton::Converter; break;
    case Qt::Key_F9: button = EButton::Reset; break;
    case Qt::Key_F10: button = EButton::Calibrate; break;
    case Qt::Key_F11: button = EButton::Direction; break;
    default: return;
    }
    m_host.press(button);
    handled = true;
}

bool CMeasureShortcuts::keyPressed(int key)
{
    // The range test relies on Qt numbering its function keys consecutively, so these bounds must
    // match the switch above.
    if (key < Qt::Key_F6 || key > Qt::Key_F11)
        return false;
    bool handled = false;
    AppEventsShortCutShortCut(key, handled);
    return handled;
}
