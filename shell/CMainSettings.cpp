/*
 * Carries the choices of the Setup menu into the stored options. The two switches are read back
 * from the menu's check marks, so the menu must have changed before the handler runs. The COM port
 * is asked for in a dialog, applied to the link and then stored.
 */
#include "CMainSettings.h"

#include "CMainFormHost.h"
#include "CMainMenus.h"
#include "TBaseFormqvn.h"

#include "CqvnManageComm.h"
#include "TDlgConfigComPort.h"

#include "CqvnOption.h"

#include "NPortNames.h"

#include <QDialog>

namespace
{
const QString PORT_PREFIX = QStringLiteral("COM");
} // namespace

CMainSettings::CMainSettings(CMainFormHost &host)
    : m_host(host)
{
}

void CMainSettings::acEinstSetStartMenuExecute()
{
    (void)m_host.option()->setOptStart(m_host.menus().startScreenChecked());
}

void CMainSettings::actionSettingInfoExecute()
{
    m_host.option()->setOptInfo(m_host.menus().infoChecked());
}

void CMainSettings::ACSEttingComPortExecute()
{
    CqvnManageComm *comm = m_host.commManager();
    if (m_host.refusedWhileBusy() || !comm)
        return;
    const QString setting = m_host.option()->getOptComPort();
    // A setting without a usable number is refused here, before the dialog would need one to start
    // from.
    if (NPortNames::lacksPortNumber(setting)) {
        m_host.form().showStdMessageError(QStringLiteral("'%1' is not a valid port setting").arg(setting));
        return;
    }
    // read as the link reads it: "COM300" or "xCOM3" name no port
    TDlgConfigComPort dialog(&m_host.form(),
                             unsigned(NPortNames::portNumberForSetting(setting)));
    if (m_host.runModal(dialog) != QDialog::Accepted)
        return;
    const int port = dialog.getPort();
    // Port 3 opens "COM3"; 0 or less closes the link, and "COM0" is stored for 0.
    const QString name = PORT_PREFIX + QString::number(port);
    if (port <= 0)
        (void)comm->closeCOMPort();
    else
        (void)comm->openCOMPort(name);
    (void)m_host.option()->setOptComPort(name);
}
