#pragma once

#include "CRepaintPace.h"
#include "sInfoStatusBar.h"

#include <QObject>
#include <QRect>
#include <QString>

#include <functional>

class QPainter;
class QProgressBar;
class QTimer;
class QWidget;
class TStatusPanelBar;

// The main window's status bar: the status line with its clearing timer, the protection
// mark, the progress meter with its paint pace and the link lamp with its timer. What it
// shows of the window it asks through the hooks.
class CMainStatusBar : public QObject
{
    Q_OBJECT

public:
    static constexpr int STATUS_BAR_HEIGHT = 22;
    static constexpr int ONLINE_INTERVAL_MS = 1000;
    static constexpr int STATUS_CLEAR_MS = 6000;

    /// Panels: status text, protection mark, progress meter, link state.
    static constexpr int PANEL_STATUS = 0;
    static constexpr int PANEL_PROTECTION = 1;
    static constexpr int PANEL_PROGRESS = 2;
    static constexpr int PANEL_LINK = 3;
    static constexpr int PANEL_STATUS_RESERVE = 90;     ///< design widths the first leaves
    static constexpr int PANEL_PROTECTION_WIDTH = 26;
    static constexpr int PANEL_PROGRESS_WIDTH = 200;

    /// Texts of section "StatusBar": the link state.
    static constexpr int STATUSBAR_ONLINE = 0;
    static constexpr int STATUSBAR_OFFLINE = 1;

    // What the bar asks of its window.
    struct sHost
    {
        std::function<QString(int index)> statusBarText;   ///< a text of section "StatusBar"
        std::function<int()> pixelsPerInch;
        std::function<bool()> transferRuns;
        std::function<bool()> protectedSet;                ///< the set carries the protection
        std::function<bool()> linkOnline;
    };

    /// parent: the window; the bar widget becomes its child.
    CMainStatusBar(QWidget *parent, sHost host);

    TStatusPanelBar *bar() const { return StatusBar; }
    QProgressBar *progressMeter() const { return m_progressMeter; }
    sInfoStatusBar statusLine() const { return m_statusLine; }

    /// Builds the meter and the panels, once the window has its texts.
    void initStatusBar();
    void start();
    void stop();
    /// A later repaint of the whole bar.
    void update();

    /// text: already looked up; lParam as the status message carries it.
    void showStatus(const QString &text, int lParam);
    /// paced: the steps are taken at the paint pace.
    void progressStep(int amount, bool paced);
    void progressInit(int maximum, bool showText);
    /// The meter set for a whole-set operation, its value as text.
    void progressBegin(int maximum);
    void resetProgressMeter();

    void OnlineTimerTimer();
    void StatusTimerTimer();
    void StatusBarDrawPanel(QPainter &painter, int panel, const QRect &rect);
    void StatusBarResize();
    QString linkStateText() const;

private:
    const sHost m_host;
    TStatusPanelBar *StatusBar = nullptr;               // a child of the window
    QTimer *OnlineTimer = nullptr;
    QTimer *StatusTimer = nullptr;
    sInfoStatusBar m_statusLine;
    QProgressBar *m_progressMeter = nullptr;            // a child of the status bar
    CRepaintPace m_progressPace;                        // the download's meter paints
    int m_progressPending = 0;                          // download steps not yet shown
};
