/*
 * Handles the window's own messages for status text, progress, the measurement printout and
 * changed data. perform() is the way in from any thread: on the window's thread it calls
 * Dispatch() at once, from any other it queues the call there. Dispatch() hands each known message
 * to its WM method, which works on the host's status bar, navigation window or form. A progress
 * with text also holds a device operation scope, and that scope decides how the later steps are
 * drawn.
 */
#include "CMainMessageMap.h"

#include "CMainFormHost.h"
#include "CMainStatusBar.h"
#include "EPageIDs.h"
#include "TBaseFormqvn.h"
#include "TqvnTreeAdvForm.h"

#include "CMainFormMessages.h"

#include "CCustomTree.h"

#include "CCustomData.h"
#include "NSDataConst.h"

#include "CMessages.h"

#include <QString>
#include <QThread>

CMainMessageMap::CMainMessageMap(CMainFormHost &host)
    : m_host(host)
{
}

int CMainMessageMap::perform(unsigned message, int wParam, int lParam)
{
    // Widgets may only be touched on their own thread. The form is the context object of the
    // queued call, so it runs in the form's event loop and Qt drops it if the form is destroyed
    // first. The sender gets 0 before the message has had any effect.
    if (QThread::currentThread() != m_host.form().thread()) {
        QMetaObject::invokeMethod(
            &m_host.form(),
            [this, message, wParam, lParam]() { (void)Dispatch(message, wParam, lParam); },
            Qt::QueuedConnection);
        return 0;
    }
    return Dispatch(message, wParam, lParam);
}

int CMainMessageMap::Dispatch(unsigned message, int wParam, int lParam)
{
    switch (message) {
    case CMainFormMessages::WM_DATA_CHANGED:
        WMDataChanged();
        break;
    case CMainFormMessages::WM_STATUS_TEXT:
        WMStatusText(wParam, lParam);
        break;
    case CMainFormMessages::WM_PROGRESS_STEP:
        WMProgressStep(wParam);
        break;
    case CMainFormMessages::WM_PROGRESS_INIT:
        WMProgressInit(wParam, lParam);
        break;
    case CMainFormMessages::WM_PRINT_MEASURE:
        WMPrintMeasure();
        break;
    default:
        break;                              // WM_STATUSBAR_MESSAGE included: no effect
    }
    return 0;
}

void CMainMessageMap::statusText(int textIndex, EStateStatusBar state, bool clearLater)
{
    (void)perform(CMainFormMessages::WM_STATUS_TEXT, textIndex,
                  CMainFormMessages::statusLParam(state, clearLater));
}

void CMainMessageMap::progressStep(int amount)
{
    (void)perform(CMainFormMessages::WM_PROGRESS_STEP, amount, 0);
}

void CMainMessageMap::progressInit(int maximum, bool showText)
{
    (void)perform(CMainFormMessages::WM_PROGRESS_INIT, maximum, showText ? 1 : 0);
}

void CMainMessageMap::WMStatusText(int wParam, int lParam)
{
    showStatus(wParam, lParam, true);
}

void CMainMessageMap::showStatus(int textIndex, int lParam, bool box)
{
    // The status bar splits lParam into state and clear flag; the test below reads the state back
    // from it instead of decoding lParam a second time. The line is set first, so it already shows
    // the text when the box opens.
    m_host.mainStatusBar().showStatus(m_host.message(textIndex), lParam);
    if (box && m_host.mainStatusBar().statusLine().state == E_STATE_ERROR)
        m_host.form().showStdMessageError(m_host.mainStatusBar().statusLine().text);
}

void CMainMessageMap::WMProgressStep(int wParam)
{
    // Steps are paced only while the scope is held; without it each step is drawn at once.
    m_host.mainStatusBar().progressStep(wParam, m_download.has_value());
}

void CMainMessageMap::WMProgressInit(int wParam, int lParam)
{
    // Only the firmware download sends it: with the value as text while it runs.
    if (lParam == 0)
        m_download.reset();
    else if (!m_download)
        m_download.emplace();
    m_host.mainStatusBar().progressInit(wParam, lParam != 0);
}

void CMainMessageMap::WMPrintMeasure()
{
    TqvnTreeAdvForm *navigation = m_host.navigation();
    if (!navigation)
        return;
    // a file the printer could not write the measurement page tells of, from the printer
    QString fileError;
    // Two conditions must meet for the box: a result other than 0 and no file error. With a file
    // error the user has been told already, and a second box would repeat it.
    if (navigation->printMeasureValues(&fileError) != 0 && fileError.isEmpty()) {
        const TBaseFormqvn &form = m_host.form();
        (void)CMessages::showStdError(
            form.getFormText(CMainFormHost::SECTION_MSGBOX, CMainFormHost::MSGBOX_PRINTOUT),
            form.getFormText(CMainFormHost::SECTION_MSGBOX, CMainFormHost::MSGBOX_NOT_PRINTED));
    }
}

void CMainMessageMap::WMDataChanged()
{
    CCustomTree *tree = m_host.navigation() ? m_host.navigation()->parameterTree() : nullptr;
    CCustomData *data = m_host.data();
    if (!tree || !data)
        return;
    // The tree and the data set both exist from here on, which the two helpers and the reads below
    // rely on.
    const auto hide = [tree](int id) { (void)tree->hideNode(0, id, 0); };
    const auto show = [tree](int id) { (void)tree->showNode(0, id, 0); };
    // Three cases: one motor with speeds swaps the further motor sets and the analog pages for the
    // speed table; otherwise an unprotected set gets them back; a protected set of the other kind
    // enters neither branch and leaves these nodes as they are. Both loops start at 1, so the page
    // of set 0 is not touched here.
    if (NSDataConst::isOneMotorWithSpeeds(data->getData(E_WDU_CONFIG_WORD).getInt())) {
        for (int set = 1; set < PAGE_MOTOR_SETS; ++set)
            hide(PAGE_MOTOR_FILE + PAGE_MOTOR_STEP * set);
        show(PAGE_SPEED_TABLE);
        hide(PAGE_ANALOG_INPUT);
        hide(PAGE_ANALOG_GROUP);
    } else if (data->getData(E_WDU_KNOWHOW_PROTECTION).getInt() == 0) {
        for (int set = 1; set < PAGE_MOTOR_SETS; ++set)
            show(PAGE_MOTOR_FILE + PAGE_MOTOR_STEP * set);
        for (int set = 1; set < PAGE_MOTOR_SETS; ++set)
            show(PAGE_MOTOR_PARAM + PAGE_MOTOR_STEP * set);
        hide(PAGE_SPEED_TABLE);
        show(PAGE_ANALOG_GROUP);
        show(PAGE_ANALOG_INPUT);
    }
    // Decided apart from the cases above, so this page follows the logic code for protected sets
    // too.
    if (data->getData(E_WDU_LOGIC_CODE).getInt() == NSDataConst::E_DEVICE_80_71)
        show(PAGE_DRIVE_BEHAVIOUR);
    else
        hide(PAGE_DRIVE_BEHAVIOUR);
}
