#pragma once

class CMainFormHost;

// The main window's Setup menu: the start screen and the information at start switched on
// or off for later starts, and the COM port.
class CMainSettings
{
public:
    explicit CMainSettings(CMainFormHost &host);

    void acEinstSetStartMenuExecute();
    void actionSettingInfoExecute();
    void ACSEttingComPortExecute();

private:
    CMainFormHost &m_host;
};
