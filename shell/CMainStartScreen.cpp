/*
 * Decides which data the window begins with. A timer started by the window opens the start screen
 * once, unless data has been taken by then; File > New opens the same screen later. The choice
 * leads to reading the device, opening a file or loading default data, and the first two are left
 * to the host's own handlers.
 */
#include "CMainStartScreen.h"

#include "CCurrentDataFile.h"
#include "CMainFormHost.h"
#include "CMainMenus.h"
#include "EPageIDs.h"
#include "TFormStart.h"
#include "TqvnTreeAdvForm.h"

#include "CqvnCommBaseThread.h"
#include "NSComm.h"

#include "CCustomData.h"

#include "CqvnOption.h"

#include <QTimer>

namespace
{
/// What the data set's constructor sets and a reset clears.
constexpr EUserLevel DEVELOPER_LEVEL = 10;
constexpr int DEVICE_TYPES_WITH_DEVELOPMENT = 3;
constexpr int DEVICE_TYPES_OFFERED = 4;
constexpr int DIRECTION_FORWARD = 1;
} // namespace

CMainStartScreen::CMainStartScreen(CMainFormHost &host)
    : m_host(host)
{
    TimerStartScreen = new QTimer(&m_host.form());
    TimerStartScreen->setObjectName(QStringLiteral("TimerStartScreen"));
    TimerStartScreen->setInterval(START_SCREEN_DELAY_MS);
    QObject::connect(TimerStartScreen, &QTimer::timeout, &m_host.form(),
                     [this]() { TimerStartScreenTimer(); });
}

void CMainStartScreen::start()
{
    TimerStartScreen->start();
}

void CMainStartScreen::stop()
{
    TimerStartScreen->stop();
}

void CMainStartScreen::TimerStartScreenTimer()
{
    // The timer repeats, so it is stopped before the modal start screen, whose event loop would
    // otherwise let it fire again.
    TimerStartScreen->stop();
    if (!m_dataTaken)
        showStartScreen(true);
}

void CMainStartScreen::acFileNewExecute()
{
    if (m_host.refusedWhileBusy())
        return;
    // Set before the screen opens: a start timer still running must not bring up a second one over
    // it.
    m_dataTaken = true;
    showStartScreen(false);
}

void CMainStartScreen::showStartScreen(bool atStart)
{
    TFormStart start(&m_host.form(), m_host.pollingThread(), [](CqvnCommBaseThread *thread) {
        return thread ? thread->isDevOnline() : CqvnCommBaseThread::DEV_OFFLINE;
    });
    start.setStartOptionVisible(atStart);
    // Stays at none when the user has switched the start screen off, which takes the default
    // branch below just as a closed screen does.
    quint8 choice = TFormStart::CHOICE_NONE;
    if (!atStart || m_host.option()->getOptStart()) {
        (void)m_host.runModal(start);
        choice = start.getChoice();
    }
    // The option is read after the dialog has closed, so the menu's check mark shows its present
    // value.
    if (atStart)
        m_host.menus().setStartScreenChecked(m_host.option()->getOptStart());

    switch (choice) {
    case TFormStart::CHOICE_DEVICE:
        m_host.ACLoaderGetParExecute();
        if (TqvnTreeAdvForm *navigation = m_host.navigation())
            navigation->changeToPage(PAGE_BASIC_DEVICE);
        break;
    case TFormStart::CHOICE_FILE:
        m_host.acFileOpenExecute();
        if (TqvnTreeAdvForm *navigation = m_host.navigation())
            navigation->changeToPage(PAGE_BASIC_DEVICE);
        break;
    // At start there is nothing of the user's to lose; from File > New the host first asks about
    // modified data and can stop the reset.
    case TFormStart::CHOICE_DEFAULT:
        if (atStart || m_host.queryModified())
            _loadDefaultData();
        break;
    // At start a skipped or closed screen still loads default data. From File > New it leaves the
    // present data as it is.
    default:
        if (atStart)
            _loadDefaultData();
        break;
    }
}

void CMainStartScreen::_loadDefaultData()
{
    CqvnCommBaseThread *thread = m_host.pollingThread();
    CCustomData *data = m_host.data();
    // The polling is set to idle while the data set is rebuilt, and its former mode is put back
    // afterwards. Without a thread there is nothing to pause.
    NSComm::EUpdateMode mode = NSComm::E_UPDATE_IDLE;
    if (thread) {
        mode = thread->getCommMode();
        thread->setCommMode(NSComm::E_UPDATE_IDLE);
    }
    // The device's state stays what the polling thread last read, until it reads it again.
    const CEditValue online = data->getRntData(E_RNT_ONLINE);
    const CEditValue converter = data->getRntData(E_RNT_CONVERTER_ENABLED);
    const CEditValue bootLoader = data->getRntData(E_RNT_BOOT_LOADER);
    (void)data->initDataBase();
    (void)data->setRntData(E_RNT_ONLINE, online);
    (void)data->setRntData(E_RNT_CONVERTER_ENABLED, converter);
    (void)data->setRntData(E_RNT_BOOT_LOADER, bootLoader);
    (void)data->setRntData(E_RNT_LANGUAGE, CEditValue(int(m_host.option()->getOptLanguageID())));
    (void)data->setRntData(E_RNT_DEVICE_TYPE_OFFER,
                           CEditValue(m_host.userLevel() >= DEVELOPER_LEVEL
                                          ? DEVICE_TYPES_WITH_DEVELOPMENT
                                          : DEVICE_TYPES_OFFERED));
    (void)data->setRntData(E_RNT_DIRECTION, CEditValue(DIRECTION_FORWARD));
    if (thread)
        thread->setCommMode(mode);
    // The window follows only after the data is complete and polling has its mode back: file name,
    // caption, tree pages, protect action, and last the change to the basic device page.
    m_host.currentDataFile().clear();
    m_host.form().setWindowTitle(m_host.getCaptionText());
    m_host.WMDataChanged();
    m_host.updateProtectAction();
    if (TqvnTreeAdvForm *navigation = m_host.navigation())
        navigation->changeToPage(PAGE_BASIC_DEVICE);
}
