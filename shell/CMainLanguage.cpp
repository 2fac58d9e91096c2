/*
 * Brings the window's texts, fonts and help into one language and passes a change on to the
 * navigation and the communication manager. changeLanguage stores the choice and calls
 * switchLanguage, which loads the window's texts before telling the others.
 */
#include "CMainLanguage.h"

#include "CMainFormHost.h"
#include "CMainMenus.h"
#include "CMainStatusBar.h"
#include "TBaseFormqvn.h"
#include "TqvnTreeAdvForm.h"

#include "CqvnManageComm.h"

#include "CCustomData.h"

#include "CqvnOption.h"

CMainLanguage::CMainLanguage(CMainFormHost &host)
    : m_host(host)
{
}

int CMainLanguage::loadMainTexts(EGLanguage language)
{
    m_host.initHtmlHelp();
    (void)m_host.data()->setRntData(E_RNT_LANGUAGE, CEditValue(int(language)));
    (void)m_qtTexts.switchTo(language);
    // The language value is already set at this point and stays so when the text file is missing;
    // the window's own texts are then left alone.
    if (m_host.form().getFormTextFile(QString::fromLatin1(CMainFormHost::TEXT_FILE), language)
        != 0)
        return 1;
    setMainTexts();
    m_host.form().setFontCharset(&m_host.form(), language);
    if (m_host.mainStatusBar().progressMeter())
        m_host.mainStatusBar().StatusBarResize();   // the link panel fits its texts
    return 0;
}

// Needs the form's text file loaded first, because the menus fetch each text through getFormText.
void CMainLanguage::setMainTexts()
{
    m_host.form().setWindowTitle(m_host.getCaptionText());
    m_host.menus().setTexts([this](const char *section, unsigned index) {
        return m_host.form().getFormText(QString::fromLatin1(section), index);
    });
}

void CMainLanguage::switchLanguage(EGLanguage language)
{
    (void)loadMainTexts(language);
    if (TqvnTreeAdvForm *navigation = m_host.navigation())
        navigation->changeTreeLanguage(language);
    if (CqvnManageComm *comm = m_host.commManager())
        (void)comm->changeTextFiles(language);
}

void CMainLanguage::changeLanguage(EGLanguage language)
{
    if (m_host.refusedWhileBusy()) {
        // The click has already moved the check mark in the exclusive language group, so it is put
        // back to the stored language.
        m_host.menus().checkLanguage(m_host.option()->getOptLanguageID());
        return;
    }
    if (!m_host.option())
        return;
    (void)m_host.option()->setOptLanguage(language);
    switchLanguage(language);
    if (TqvnTreeAdvForm *navigation = m_host.navigation())
        navigation->refreshPage();
}
