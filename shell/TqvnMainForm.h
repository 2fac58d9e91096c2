#pragma once

#include "CCurrentDataFile.h"
#include "CMainDeviceTransfer.h"
#include "CMainFileActions.h"
#include "CMainFormHost.h"
#include "CMainHelp.h"
#include "CMainLanguage.h"
#include "CMainMessageMap.h"
#include "CMainReportActions.h"
#include "CMainSettings.h"
#include "CMainMenus.h"
#include "CMainStartScreen.h"
#include "CMainStatusBar.h"
#include "TBaseFormqvn.h"
#include "sInfoStatusBar.h"

#include "CMainFormMessages.h"
#include "CMainWindowReports.h"
#include "EUserLevel.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

class CBytePort;
class CCustomData;
class CPageFactory;
class CqvnCommBaseThread;
class CqvnManageComm;
class CqvnOption;
class QCloseEvent;
class QPainter;
class QProgressBar;
class TStatusPanelBar;
class TqvnTreeAdvForm;

// The program's main window: it owns the option file, the data set, the communication manager
// and the navigation for the whole run, and the parts that do its jobs (menus and tool bars,
// language, message map, status bar, start screen, reading and sending, file and report
// actions, settings, help), which see it as their CMainFormHost; its handlers keep their names
// and delegate to them. It holds the gate for device operations and decides whether the
// program may close. The navigation's fixed pages are made once the window has been painted
// for the first time, or before when anything asks for a page.
class TqvnMainForm : public TBaseFormqvn,
                     public CMainFormMessages,
                     public CMainWindowReports,
                     public CMainFormHost
{
    Q_OBJECT

public:
    static constexpr int MIN_WIDTH = 652;
    static constexpr int MIN_HEIGHT = 492;
    /// Without a stored size: room for the tree labels, within the screen's work area.
    static constexpr int DEFAULT_WIDTH = 1100;
    static constexpr int DEFAULT_HEIGHT = 720;
    static constexpr int LOGO_MIN_WIDTH = 122;
    static constexpr int SPLASH_MAXIMUM = 140;
    static constexpr int SPLASH_STEP = 20;

    /// Status-bar panels: status text, protection mark, progress meter, link state.
    static constexpr int PANEL_STATUS = CMainStatusBar::PANEL_STATUS;
    static constexpr int PANEL_PROTECTION = CMainStatusBar::PANEL_PROTECTION;
    static constexpr int PANEL_PROGRESS = CMainStatusBar::PANEL_PROGRESS;
    static constexpr int PANEL_LINK = CMainStatusBar::PANEL_LINK;

    /// The chosen path, empty when the dialog was cancelled.
    using FFileChooser = std::function<QString(const sFileDialog &dialog)>;
    /// Hands a help file or manual to the desktop.
    using FFileOpener = std::function<void(const QString &path)>;
    /// The port the link uses.
    using FPortMaker = std::function<std::unique_ptr<CBytePort>()>;

    // How the window is built. Empty hooks: the real dialogs and the desktop.
    struct sSetup
    {
        bool splash = true;
        std::chrono::milliseconds supervisionPeriod{2000};
        std::chrono::milliseconds readPause{100};       ///< after a read, before the pages
        std::chrono::milliseconds sendPause{1000};      ///< the verification stays in view
        const CPageFactory *pages = nullptr;            ///< null: the program's pages
        FFileChooser chooseFile;
        FModalRunner runModal;
        FFileOpener openFile;
        FPortMaker makePort;                            ///< empty: the system's serial port
    };

    /// arguments: the command line without the program name.
    explicit TqvnMainForm(const QStringList &arguments);
    TqvnMainForm(const QStringList &arguments, const sSetup &setup);
    ~TqvnMainForm() override;

    // CMainFormMessages: the pages' and shell windows' way in.
    int perform(unsigned message, int wParam, int lParam) override;
    void applicationHelp(unsigned command, int data) override;
    // CMainWindowReports: the device operations' way in.
    void statusText(int textIndex, EStateStatusBar state, bool clearLater) override;
    void progressStep(int amount) override;
    void progressInit(int maximum, bool showText) override;

    /// The message map: 1054, 1056 to 1059; every other message has no effect.
    int Dispatch(unsigned message, int wParam, int lParam);
    void WMDataChanged() override;
    void WMStatusText(int wParam, int lParam);
    void WMProgressStep(int wParam);
    void WMProgressInit(int wParam, int lParam);
    void WMPrintMeasure();

    void acFileNewExecute();
    void acFileOpenExecute() override;
    void acFileSaveExecute();
    void acFileSaveAsExecute();
    /// The parameter report of the chosen sections, on the printer of the print dialog.
    void ACFilePrintExecute();
    void acPrintSetupExecute();
    /// The whole parameter report as an HTML file, opened afterwards.
    void acFileExpHtmlExecute();
    void acDateiLastFile1Execute();
    void acDateiLastFile2Execute();
    void acFileExitExecute();
    void ACLoaderGetParExecute() override;
    void ACLoaderSetParExecute();
    void ACExtraProtectetExecute();
    void ACExtraUnProtectetExecute();
    void ACSettingGermanExecute();
    void ACSettingEnglishExecute();
    void ACSettingJapaneseExecute();
    void ACSettingChineseExecute();
    void acEinstSetStartMenuExecute();
    void actionSettingInfoExecute();
    void ACSEttingComPortExecute();
    void acHelpManualExecute();
    void ACHelpInfoExecute();
    void acInformationsExecute();

    void OnlineTimerTimer();
    void StatusTimerTimer();
    void TimerStartScreenTimer();
    void StatusBarDrawPanel(QPainter &painter, int panel, const QRect &rect);
    void StatusBarResize();
    /// false keeps the window open.
    void FormCloseQuery(bool &canClose);

    void showStartScreen(bool atStart);
    /// 0 loaded, else the data files' result.
    int openDataFile(const QString &name);
    /// 1 when the article of the data set is not in the device catalogue (after a warning).
    int checkDeviceCatalogue() override;
    /// CONVERTER_RUNNING (after a warning) or CONVERTER_NOT_RUNNING.
    int checkConverterRunning() override;
    /// True when the caller may go on; the changes are saved first when the user says so.
    bool queryModified() override;
    QString getCaptionText() const override;
    QString getHelpFileName() const;
    /// What the link panel of the status bar says: online or offline, in the program language.
    QString linkStateText() const;

    QString currentFile() const { return m_currentFile.path(); }
    sInfoStatusBar statusLine() const { return m_statusBar->statusLine(); }
    /// True while a device operation of the window or a firmware download runs.
    bool deviceOperationRuns() const { return m_operations > 0 || m_messages.downloadRuns(); }
    /// True while the polling thread moves a parameter set or firmware.
    bool transferRuns() const { return m_transferRuns || m_messages.downloadRuns(); }
    CCustomData *data() const override { return m_data.get(); }
    CqvnCommBaseThread *pollingThread() const override { return m_thread; }
    CqvnManageComm *commManager() const override { return m_comm.get(); }
    TqvnTreeAdvForm *navigation() const override { return m_navigation.get(); }
    TStatusPanelBar *statusBar() const { return m_statusBar->bar(); }
    QProgressBar *progressMeter() const { return m_statusBar->progressMeter(); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    /// The window's first exposure has the navigation make its fixed pages right after.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _buildControls();
    void _connectActions();

    // CMainFormHost: what the window's parts ask of it.
    TBaseFormqvn &form() override { return *this; }
    CqvnOption *option() const override { return m_option.get(); }
    CMainMenus &menus() override { return *m_menus; }
    CMainStatusBar &mainStatusBar() override { return *m_statusBar; }
    CCurrentDataFile &currentDataFile() override { return m_currentFile; }
    EUserLevel userLevel() const override { return m_userLevel; }
    bool refusedWhileBusy() const override;
    void deviceOperationBegins() override { ++m_operations; }
    void deviceOperationEnds() override { --m_operations; }
    void setTransferRuns(bool runs) override { m_transferRuns = runs; }
    int runModal(QWidget &window) override;
    QString chooseFile(const sFileDialog &dialog) override;
    void openFile(const QString &path) override;
    QString message(int index) const override;
    void showStatus(int textIndex, int lParam, bool box) override;
    void markDataTaken() override { m_startScreen->markDataTaken(); }
    void initHtmlHelp() override;
    void updateProtectAction() override;

    void updateRecentFiles();

    QSize _defaultSize() const;
    /// The polling thread's view of the link, as the status bar shows it.
    bool _linkOnline() const;
    /// The hooks through which the status bar asks the window.
    CMainStatusBar::sHost _statusBarHost();
    void _stepSplash();

    // Controls.
    std::unique_ptr<CMainMenus> m_menus;                // the actions, menus and tool bars
    CMainStatusBar *m_statusBar = nullptr;              // a child: its bar, meter, timers
    std::unique_ptr<CMainStartScreen> m_startScreen;    // its timer a child

    const sSetup m_setup;
    // The window's parts.
    CMainLanguage m_language{*this};
    CMainMessageMap m_messages{*this};
    CMainDeviceTransfer m_transfer{*this, m_setup.readPause, m_setup.sendPause};
    CMainFileActions m_files{*this};
    CMainReportActions m_reports{*this};
    CMainSettings m_settings{*this};
    CMainHelp m_help{*this};
    CMainFormMessages *m_previousMainForm = nullptr;    // registered again when this one ends
    std::unique_ptr<CqvnOption> m_option;
    std::unique_ptr<CCustomData> m_data;
    CqvnCommBaseThread *m_thread = nullptr;             // borrowed: the manager owns it
    std::unique_ptr<CqvnManageComm> m_comm;
    // Declared after what its pages borrow, so it goes first on every path.
    std::unique_ptr<TqvnTreeAdvForm> m_navigation;      // a child
    EUserLevel m_userLevel;                             // the level the program is built for
    CCurrentDataFile m_currentFile;
    QWidget *m_splash = nullptr;                        // shown while the window is built
    int m_operations = 0;                               // device operations under way
    bool m_transferRuns = false;                        // the thread reads or sends a set
};
