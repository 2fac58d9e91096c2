#pragma once

#include "EGLanguage.h"

#include <QString>
#include <QtGlobal>

class CMainFormHost;

// The main window's help: the help file and the software manual handed to the desktop in the
// program language, the application's help hook, and the about box.
class CMainHelp
{
public:
    explicit CMainHelp(CMainFormHost &host);

    QString getHelpFileName() const;
    void acHelpManualExecute();
    void acInformationsExecute();
    void ACHelpInfoExecute();
    void initHtmlHelp();
    void closeHtmlHelp();
    void applicationHelp(unsigned command, int data);

private:
    void _openManual(EGLanguage language);

    CMainFormHost &m_host;
    quint32 m_helpCookie = 0;                           // 0: help not initialised
};
