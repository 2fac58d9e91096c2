#pragma once

class CMainFormHost;
class QTimer;

// The main window's start screen: shown once the window has been built, unless the user has
// taken a parameter set meanwhile, and from File > New; its default data.
class CMainStartScreen
{
public:
    static constexpr int START_SCREEN_DELAY_MS = 300;

    /// Makes the start timer, a child of the window.
    explicit CMainStartScreen(CMainFormHost &host);

    void start();
    void stop();
    void markDataTaken() { m_dataTaken = true; }

    void TimerStartScreenTimer();
    void acFileNewExecute();
    void showStartScreen(bool atStart);

private:
    /// Default data: the data set reset with the polling stopped, the file name cleared.
    void _loadDefaultData();

    CMainFormHost &m_host;
    QTimer *TimerStartScreen = nullptr;                 // a child of the window
    bool m_dataTaken = false;                           // the user's own set: no start screen
};
