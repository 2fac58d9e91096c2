/*
 * Hands the help file and the manual to the desktop and shows the about box. Help requests come in
 * through applicationHelp, which answers only between initHtmlHelp and closeHtmlHelp, with the
 * cookie as the switch. German has its own files; any other language gets the English ones.
 */
#include "CMainHelp.h"

#include "CMainFormHost.h"
#include "TAboutBox.h"
#include "TBaseFormqvn.h"

#include "CMainFormMessages.h"

#include "CCustomData.h"

#include "CqvnOption.h"

#include "CPath.h"

#include <QFileInfo>

namespace
{
const QString HELP_FILE_DE = QStringLiteral("qvnHelp_de.chm");
const QString HELP_FILE_EN = QStringLiteral("qvnHelp_en.chm");
const QString MANUAL_DE = QStringLiteral("quorivanthQuarnel_DE.pdf");
const QString MANUAL_EN = QStringLiteral("quorivanthQuarnel_EN.pdf");

constexpr unsigned HELP_QUIT = 3;
constexpr unsigned HELP_INDEX = 8;
constexpr unsigned HELP_FINDER = 257;
} // namespace

CMainHelp::CMainHelp(CMainFormHost &host)
    : m_host(host)
{
}

QString CMainHelp::getHelpFileName() const
{
    const bool german = m_host.data()->getRntData(E_RNT_LANGUAGE).getInt() == LANGUAGE_GERMAN;
    return CPath().getKQHlpPath() + (german ? HELP_FILE_DE : HELP_FILE_EN);
}

// A manual that is not installed is passed over without a message.
void CMainHelp::_openManual(EGLanguage language)
{
    const QString manual =
        CPath().getKQHlpPath() + (language == LANGUAGE_GERMAN ? MANUAL_DE : MANUAL_EN);
    if (QFileInfo(manual).isFile())
        m_host.openFile(manual);
}

// Follows the language stored in the options, whereas acInformationsExecute follows the one in the
// running data.
void CMainHelp::acHelpManualExecute()
{
    _openManual(m_host.option()->getOptLanguageID());
}

void CMainHelp::acInformationsExecute()
{
    _openManual(EGLanguage(m_host.data()->getRntData(E_RNT_LANGUAGE).getInt()));
}

void CMainHelp::ACHelpInfoExecute()
{
    TAboutBox box(&m_host.form(), m_host.userLevel());
    (void)m_host.runModal(box);
}

void CMainHelp::initHtmlHelp()
{
    // A repeated call is expected, since loadMainTexts asks the host for it at each language load;
    // the earlier state is closed first.
    if (m_helpCookie != 0)
        closeHtmlHelp();
    m_helpCookie = 1;                       // the help files open on the desktop
}

void CMainHelp::closeHtmlHelp()
{
    m_helpCookie = 0;
}

void CMainHelp::applicationHelp(unsigned command, int data)
{
    Q_UNUSED(data);                         // the desktop viewer opens the file, not a topic
    // The data set is needed because getHelpFileName reads the language from it.
    if (m_helpCookie == 0 || !m_host.data())
        return;
    const QString helpFile = getHelpFileName();
    const bool helpFileExists = QFileInfo(helpFile).isFile();
    switch (command) {
    case CMainFormMessages::HELP_CONTEXT_POPUP:
        if (helpFileExists)
            m_host.openFile(helpFile);
        break;
    case HELP_INDEX:
    case CMainFormMessages::HELP_CONTEXT:
        // The index needs the help file and does nothing without it; a context request still opens
        // the manual in that case.
        if (command == HELP_INDEX && !helpFileExists)
            break;
        acHelpManualExecute();
        if (helpFileExists)
            m_host.openFile(helpFile);
        break;
    case HELP_QUIT:
    case HELP_FINDER:
    default:
        break;
    }
}
