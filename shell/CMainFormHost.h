#pragma once

#include "EStateStatusBar.h"
#include "EUserLevel.h"

#include <QString>

class CCurrentDataFile;
class CCustomData;
class CMainMenus;
class CMainStatusBar;
class CqvnCommBaseThread;
class CqvnManageComm;
class CqvnOption;
class QWidget;
class TBaseFormqvn;
class TqvnTreeAdvForm;

// The main window as its parts see it: what it owns, the one gate that keeps the user's
// commands away while a device operation runs, the hooks for modal windows, file dialogs and
// the desktop, its texts, and the steps of one part that another takes. The main window
// implements it; each part borrows it for the window's lifetime.
class CMainFormHost
{
public:
    static constexpr const char *APPLICATION_TITLE = "quorivanth";
    /// The window's text file.
    static constexpr const char *TEXT_FILE = "Main";

    /// Texts of section "Message".
    static constexpr int MSG_OFFLINE = 8;
    static constexpr int MSG_VERIFY_REFUSED = 22;
    static constexpr int MSG_QUERY_MODIFIED = 30;
    static constexpr int MSG_CONVERTER_ON = 40;
    static constexpr int MSG_NO_PROTECTION = 50;
    static constexpr int MSG_CATALOGUE_NOT_LOADED = 51;
    static constexpr int MSG_NOT_IN_CATALOGUE = 52;
    static constexpr int MSG_READ_FILE_RELEASED = 53;
    static constexpr int MSG_REPORT_NOT_PRINTED = 54;   ///< %1 the section, %2 the reason
    static constexpr int MSG_REPORT_NOT_WRITTEN = 55;
    static constexpr int MSG_DATA_SAVED = 56;
    static constexpr int MSG_CONTROL_SOURCES_APPLIED = 57;    ///< the tool-control page's
    static constexpr int MSG_REPORT_EXPORTED = 58;
    /// The window's section of error-box texts.
    static inline const QString SECTION_MSGBOX = QStringLiteral("MsgBox");
    /// Text of section "MsgBox": the file does not exist.
    static constexpr int MSGBOX_FILE_MISSING = 3;
    /// Texts of section "MsgBox" for a printout that failed: its caption, the file not written
    /// (%1 the file, %2 the system's reason), not printed.
    static constexpr int MSGBOX_PRINTOUT = 16;
    static constexpr int MSGBOX_PRINT_FILE_NOT_WRITTEN = 17;
    static constexpr int MSGBOX_NOT_PRINTED = 18;

    /// Results of checkConverterRunning.
    static constexpr int CONVERTER_RUNNING = 3;
    static constexpr int CONVERTER_NOT_RUNNING = 4;

    /// What a file dialog is asked for.
    struct sFileDialog
    {
        bool save = false;
        QString directory;
        QString filter;             ///< Qt form: "text (*.ext);;text (*.ext)"
        QString defaultSuffix;      ///< without the dot
    };

    virtual ~CMainFormHost() = default;

    /// The window itself: its text lookup, message boxes and caption; the owner of dialogs.
    virtual TBaseFormqvn &form() = 0;
    virtual CqvnOption *option() const = 0;
    virtual CCustomData *data() const = 0;
    virtual CqvnCommBaseThread *pollingThread() const = 0;
    virtual CqvnManageComm *commManager() const = 0;
    virtual TqvnTreeAdvForm *navigation() const = 0;
    virtual CMainMenus &menus() = 0;
    virtual CMainStatusBar &mainStatusBar() = 0;
    virtual CCurrentDataFile &currentDataFile() = 0;
    virtual EUserLevel userLevel() const = 0;

    /// A beep and true while a device operation runs: the caller does nothing.
    virtual bool refusedWhileBusy() const = 0;
    /// A device operation of the window from begin to end: the gate stays shut meanwhile.
    virtual void deviceOperationBegins() = 0;
    virtual void deviceOperationEnds() = 0;
    /// The polling thread moves a parameter set meanwhile.
    virtual void setTransferRuns(bool runs) = 0;

    virtual int runModal(QWidget &window) = 0;
    /// The chosen path, empty when the dialog was cancelled.
    virtual QString chooseFile(const sFileDialog &dialog) = 0;
    /// Hands a help file or manual to the desktop.
    virtual void openFile(const QString &path) = 0;
    /// A text of section "Message".
    virtual QString message(int index) const = 0;
    virtual QString getCaptionText() const = 0;

    virtual int perform(unsigned message, int wParam, int lParam) = 0;
    virtual void statusText(int textIndex, EStateStatusBar state, bool clearLater) = 0;
    /// The status line and its picture; the error box only when box is true.
    virtual void showStatus(int textIndex, int lParam, bool box) = 0;
    /// The navigation follows the data set.
    virtual void WMDataChanged() = 0;
    /// The user has taken a parameter set: the start screen is not shown.
    virtual void markDataTaken() = 0;
    virtual void initHtmlHelp() = 0;

    virtual void ACLoaderGetParExecute() = 0;
    virtual void acFileOpenExecute() = 0;
    /// True when the caller may go on; the changes are saved first when the user says so.
    virtual bool queryModified() = 0;
    /// CONVERTER_RUNNING (after a warning) or CONVERTER_NOT_RUNNING.
    virtual int checkConverterRunning() = 0;
    /// 1 when the article of the data set is not in the device catalogue (after a warning).
    virtual int checkDeviceCatalogue() = 0;
    virtual void updateProtectAction() = 0;
};
