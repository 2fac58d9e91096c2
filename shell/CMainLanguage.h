#pragma once

#include "CQtTranslation.h"
#include "EGLanguage.h"

class CMainFormHost;

// The main window's language: its texts, menus and fonts in one language, and a change of
// language passed on to the navigation and the communication manager. Qt's own dialogs and
// buttons follow it.
class CMainLanguage
{
public:
    explicit CMainLanguage(CMainFormHost &host);

    /// 0 loaded, 1 without the window's text file.
    int loadMainTexts(EGLanguage language);
    void setMainTexts();
    void switchLanguage(EGLanguage language);
    /// The user's choice: stored in the option file and taken at once.
    void changeLanguage(EGLanguage language);

private:
    CMainFormHost &m_host;
    CQtTranslation m_qtTexts;
};
