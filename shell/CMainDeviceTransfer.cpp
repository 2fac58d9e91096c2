/*
 * Reads all parameters from the device or sends them to it through the polling thread, and holds
 * the checks around these transfers. Both commands first refuse while the host is busy, then open
 * a device operation, check the connection and the converter, and mark the transfer itself inside
 * that operation. Scope objects end both on every way out. The pause and any page refresh come
 * only after the operation has ended, because the pause lets events run.
 */
#include "CMainDeviceTransfer.h"

#include "CCurrentDataFile.h"
#include "CMainFormHost.h"
#include "CMainStatusBar.h"
#include "EPageIDs.h"
#include "TBaseFormqvn.h"
#include "TVerifyParamForm.h"
#include "TqvnTreeAdvForm.h"

#include "CBusyCursor.h"
#include "CDeviceOperationScope.h"

#include "CMainFormMessages.h"

#include "CqvnCommBaseThread.h"

#include "CArticleNum.h"
#include "CCustomData.h"
#include "NSDataConst.h"
#include "NSTypeDef.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace
{
constexpr int CONVERTER_ON = 1;
constexpr int ONLINE = 1;
constexpr std::chrono::milliseconds PAUSE_SLICE = 20ms;

// The meter is put to rest at its end, also when an exception passes. The pages' refresh
// timers and device calls keep away meanwhile.
class CDeviceOperation
{
public:
    explicit CDeviceOperation(CMainFormHost &host) : m_host(host)
    {
        m_host.deviceOperationBegins();
    }
    // m_scope is destroyed after this body, so the scope still stands while the host is told of
    // the end and the meter is reset.
    ~CDeviceOperation()
    {
        m_host.deviceOperationEnds();
        m_host.mainStatusBar().resetProgressMeter();
    }
    CDeviceOperation(const CDeviceOperation &) = delete;
    CDeviceOperation &operator=(const CDeviceOperation &) = delete;

private:
    CMainFormHost &m_host;
    const CDeviceOperationScope m_scope;
};

// The status bar shows the end of the transfer at once.
class CTransfer
{
public:
    explicit CTransfer(CMainFormHost &host) : m_host(host) { m_host.setTransferRuns(true); }
    ~CTransfer()
    {
        // The flag falls before the update, so the bar is not asked to repaint with the transfer
        // still marked as running.
        m_host.setTransferRuns(false);
        m_host.mainStatusBar().update();
    }
    CTransfer(const CTransfer &) = delete;
    CTransfer &operator=(const CTransfer &) = delete;

private:
    CMainFormHost &m_host;
};
} // namespace

CMainDeviceTransfer::CMainDeviceTransfer(CMainFormHost &host,
                                         std::chrono::milliseconds readPause,
                                         std::chrono::milliseconds sendPause)
    : m_host(host)
    , m_readPause(readPause)
    , m_sendPause(sendPause)
{
}

bool CMainDeviceTransfer::_isOnline() const
{
    return m_host.data()->getRntData(E_RNT_ONLINE).getInt() == ONLINE;
}

// Judges by the stored runtime data alone and does not ask the device. Offline counts as not
// running, whatever the converter value says.
bool CMainDeviceTransfer::_converterRunning() const
{
    return _isOnline()
           && m_host.data()->getRntData(E_RNT_CONVERTER_ENABLED).getInt() == CONVERTER_ON;
}

void CMainDeviceTransfer::_statusError(int textIndex)
{
    m_host.showStatus(textIndex, CMainFormMessages::statusLParam(E_STATE_ERROR, true), true);
}

void CMainDeviceTransfer::ACLoaderGetParExecute()
{
    if (m_host.refusedWhileBusy() || !m_host.queryModified())
        return;
    m_host.markDataTaken();
    const CBusyCursor busy;
    CqvnCommBaseThread *thread = m_host.pollingThread();
    CCustomData *data = m_host.data();
    // The lambda bounds the operation: each return inside it destroys the transfer mark first and
    // the operation second, before the pause and the page work below.
    const bool read = [this, thread]() {
        const CDeviceOperation operation(m_host);
        m_host.mainStatusBar().progressBegin(READ_STEPS * CqvnCommBaseThread::READ_STEP_PROGRESS);
        if (!thread || !_isOnline()) {
            _statusError(CMainFormHost::MSG_OFFLINE);
            return false;
        }
        // The thread is asked before the stored state is looked at. A cancelled question ends the
        // read without a message from here.
        if (thread->askForConverterState() == CqvnCommBaseThread::CONVERTER_CANCELLED)
            return false;
        if (_converterRunning()) {
            _statusError(CMainFormHost::MSG_CONVERTER_ON);
            return false;
        }
        const CTransfer transfer(m_host);
        return thread->getAllDataFromDev() == 0;
    }();
    if (read) {
        _pause(m_readPause);
        const int logicCode = data->getData(E_WDU_LOGIC_CODE).getInt();
        if (TqvnTreeAdvForm *navigation = m_host.navigation()) {
            // A logic code from 0 to E_DEVICE_82_10 keeps the current page and refreshes it; any
            // other, such as -1, leads to the basic device page.
            if (logicCode >= 0 && logicCode <= NSDataConst::E_DEVICE_82_10)
                navigation->refreshPage();
            else
                navigation->changeToPage(PAGE_BASIC_DEVICE);
        }
        // Releasing empties the stored path, so it must come before the caption is fetched. With
        // no file named, or the same article apart from case and outer blanks, title and status
        // stay as they are.
        if (m_host.currentDataFile().releaseFor(
                data->getData(E_WDUGL_CODE_ART_NUMBER).getText())) {
            m_host.form().setWindowTitle(m_host.getCaptionText());
            m_host.showStatus(CMainFormHost::MSG_READ_FILE_RELEASED,
                              CMainFormMessages::statusLParam(E_STATE_SUCCESS, true), false);
        }
        (void)checkDeviceCatalogue();
        (void)m_host.perform(CMainFormMessages::WM_DATA_CHANGED, 0, 0);
        m_host.updateProtectAction();
    }
}

void CMainDeviceTransfer::ACLoaderSetParExecute()
{
    if (m_host.refusedWhileBusy())
        return;
    const CBusyCursor busy;
    // Declared outside the inner block so that the form outlives the operation; it is destroyed
    // when the method returns.
    std::unique_ptr<TVerifyParamForm> verification;     // in view until after the pause
    CqvnCommBaseThread *thread = m_host.pollingThread();
    {
        const CDeviceOperation operation(m_host);
        m_host.mainStatusBar().progressBegin(SEND_STEPS * CqvnCommBaseThread::SEND_STEP_PROGRESS);
        if (!thread || !_isOnline()) {
            _statusError(CMainFormHost::MSG_OFFLINE);
        } else {
            // A stored "running" alone does not refuse the send: the thread is asked and the data
            // looked at again. Without it the question is skipped.
            if (_converterRunning())
                (void)thread->askForConverterState();
            if (_converterRunning()) {
                _statusError(CMainFormHost::MSG_CONVERTER_ON);
            } else {
                verification =
                    std::make_unique<TVerifyParamForm>(&m_host.form(), thread, m_host.data());
                verification->show();
                const int result = verification->verifyAllData();
                // A warning still sends; any other result sends nothing. A refusal state other
                // than Unshown and Box adds no status message here.
                if (result == TVerifyParamForm::RESULT_PASSED
                    || result == TVerifyParamForm::RESULT_WARNING) {
                    const CTransfer transfer(m_host);
                    (void)thread->setAllDataToDev();
                } else if (verification->refusalShown() == TVerifyParamForm::ERefusal::Unshown) {
                    _statusError(CMainFormHost::MSG_VERIFY_REFUSED);
                } else if (verification->refusalShown() == TVerifyParamForm::ERefusal::Box) {
                    // its box named the cause: the status line says the rest
                    m_host.showStatus(
                        CMainFormHost::MSG_VERIFY_REFUSED,
                        CMainFormMessages::statusLParam(E_STATE_ERROR, true), false);
                }
            }
        }
    }
    _pause(m_sendPause);
}

// Handles events once even for a zero duration. The steady clock keeps the length independent of
// changes to the system time.
void CMainDeviceTransfer::_pause(std::chrono::milliseconds duration)
{
    // After a device operation, never inside one: the windows repaint meanwhile; the user's
    // input waits.
    const auto end = std::chrono::steady_clock::now() + duration;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    for (auto now = std::chrono::steady_clock::now(); now < end;
         now = std::chrono::steady_clock::now()) {
        // Sleeps a slice or what is left, so events wait no longer than 20 ms of sleep: with 50 ms
        // and negligible event work, about 20, 20 and 10.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            PAUSE_SLICE, end - now));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// Gives 1 after a warning box, when the catalogue is not loaded or lacks the article, and 0
// otherwise. The read ignores the result, so an unknown article does not undo it.
int CMainDeviceTransfer::checkDeviceCatalogue()
{
    CCustomData *data = m_host.data();
    if (!data->isDeviceCatalogueLoaded()) {
        // the box of the start told why
        m_host.form().showStdMessageWarning(
            m_host.message(CMainFormHost::MSG_CATALOGUE_NOT_LOADED));
        return 1;
    }
    const CArticleNum article(data->getData(E_WDUGL_CODE_ART_NUMBER).getText());
    NSTypeDef::sDevData record;
    // The lookup takes the dotted form of the article number, and only the result 1 counts as not
    // found.
    if (data->getDeviceData(article.getDotArticle(), record) == 1) {
        m_host.form().showStdMessageWarning(m_host.message(CMainFormHost::MSG_NOT_IN_CATALOGUE));
        return 1;
    }
    return 0;
}

// Does not ask the device; it reports what the stored data says. Only a running converter brings
// the status message and the box.
int CMainDeviceTransfer::checkConverterRunning()
{
    if (!_converterRunning())
        return CMainFormHost::CONVERTER_NOT_RUNNING;
    (void)m_host.form().sendStatusBarMessage(CMainFormHost::MSG_CONVERTER_ON, E_STATE_ERROR,
                                             true);
    m_host.form().showStdMessageWarning(m_host.message(CMainFormHost::MSG_CONVERTER_ON));
    return CMainFormHost::CONVERTER_RUNNING;
}
