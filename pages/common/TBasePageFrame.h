#pragma once

#include "qvnpageparts_export.h"

#include "EStateStatusBar.h"
#include "sDeviceIdentity.h"

#include "EGLanguage.h"

#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class CTextFile;
class CqvnDeviceOperations;
class QEvent;
class QFrame;
class QLabel;
class QToolButton;
enum class IE_Error : quint8;
enum class RE_Error : quint8;

// The frame of every docked page: a navy title bar with a "?" button for context help, a
// gradient background for the page's controls, a language text file of the page's own and
// the shared standard messages. The base page of each page library stands on it.
//
// What the navigation uses of a page, and nothing more:
//  - the constructor: TPage(QWidget *owner, CCustomData *data), a page that talks to the
//    device TPage(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data); the
//    owner (the page area) is also the page's parent;
//  - show() and hide(), and the virtual destructor; a page's showEvent and hideEvent run for
//    these only, never for the window system's show or hide of the main window (a restore,
//    a minimising);
//  - changeFormTextFile(language) after a language change;
//  - of the variant pages: setMotorNum, getParamExportList and hideQuery.
class QVNPAGEPARTS_EXPORT TBasePageFrame : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char *STD_MESSAGE_FILE = "qvnStdMessages";
    static constexpr const char *STD_MESSAGE_EDIT_SECTION = "Edit";
    /// The standard message of a page with nothing to show for the device type.
    static constexpr const char *STD_MESSAGE_PAGE_SECTION = "Page";
    static constexpr unsigned STD_MESSAGE_NOTHING_TO_SHOW = 0;
    static constexpr const char *HELP_CONTEXT_PROPERTY = "HelpContext";
    static constexpr int MIN_WIDTH = 560;
    static constexpr int MIN_HEIGHT = 475;
    static constexpr int TITLE_HEIGHT = 18;
    static constexpr int HELP_BUTTON_WIDTH = 16;
    static constexpr int HELP_BUTTON_HEIGHT = 14;
    static constexpr int HELP_BUTTON_RIGHT_GAP = 7;

    // Report-list layout: a title line, then rows; "=" alone is an empty row.
    static constexpr const char *REPORT_TITLE_1 = "Title_1";
    static constexpr const char *REPORT_VALUE_SEPARATOR = ":=";

    /// The status text (section "Message" of the main window's texts) of a device call
    /// refused because another device operation runs, and the call's result then.
    static constexpr int STATUS_OPERATION_RUNNING = 20;
    static constexpr int OPERATION_REFUSED = 1;

    explicit TBasePageFrame(QWidget *owner);
    ~TBasePageFrame() override;

    /// Black to navy, white bold text, no bevels.
    virtual void setSectionTitle(QFrame *panel);
    /// Button face to white, top to bottom, with a black border of 1 pixel.
    virtual void setBackPanel(QFrame *panel);
    /// Button face to silver, top to bottom.
    virtual void setBackGroundPanel(QFrame *fill);
    virtual void showStdMessageError(const QString &text);
    virtual void showStdMessageInfo(const QString &text);
    virtual void showStdMessageWarning(const QString &text);
    /// Codes 1 to 4 show texts 0 to 3 of the standard messages' section "Edit" in an error box.
    virtual void showEditErrorMessage(RE_Error &error);
    virtual void showEditErrorMessage(IE_Error &error);
    /// The same, but codes 3 and 4 name the bound the value passed, as the edit shows it:
    /// texts 4 and 5 of "Edit" with the bound for "%1".
    void showEditErrorMessage(RE_Error &error, const QString &bound);
    void showEditErrorMessage(IE_Error &error, const QString &bound);
    /// Loads the page text file in the language of the option file: 0 when loaded.
    virtual int getFormTextFile(const QString &name);
    /// LANGUAGE_OF_OPTIONS: the language of the option file.
    virtual int getFormTextFile(const QString &name, EGLanguage language);
    /// "-no text-" while no page text file is loaded.
    virtual QString getFormText(const QString &section, unsigned index) const;
    /// The same on the standard messages.
    virtual QString getStdMsgText(const QString &section, unsigned index) const;
    /// All texts of a section of the page text file; empty when it or the file is missing.
    QStringList getFormSectionTexts(const QString &section) const;
    virtual void removeFormTextFile();
    /// Delivers the message to the main form at once; its result.
    virtual int sendMessage(unsigned message, int wParam, int lParam);
    virtual void sendStatusBarMessage(int index, EStateStatusBar state, bool flag);
    /// Height, then width, each given above 0, scaled to the page's resolution.
    virtual void setDpiCorrection(QWidget *control, int width, int height);
    /// Whether the page may be left.
    virtual bool canHide();
    /// Reloads the page's texts in a language: 0 done, 1 failed (texts kept). Pages replace it.
    virtual int changeFormTextFile(EGLanguage language);
    /// In place of the page's controls, one line saying that the page has nothing to show for
    /// the device type, in the language of the page's texts; false gives the controls back.
    void showNothingToShow(bool nothing);

    /// Fonts carry every script here: nothing to set.
    void setFontCharset(QObject *component, EGLanguage language);
    /// The resolution that design sizes are scaled to; the screen's unless set.
    int PixelsPerInch() const;
    void setPixelsPerInch(int pixelsPerInch);
    /// The number the help system is asked for when the control is clicked in help mode.
    static void setHelpContext(QWidget *control, int context);
    /// Shows the picture file of the image directory in the label when the file exists and
    /// reads as a picture: true then; otherwise the label keeps what it shows.
    static bool loadIOPicture(QLabel *image, const QString &fileName);

    /// Report-list lines; whatever the texts hold, they are never read as layout.
    static QString exportTitleLine(const QString &title);
    static QString exportValueLine(const QString &label, const QString &value,
                                   const QString &unit);
    static QString exportTextLine(const QString &label, const QString &value);
    static QString exportEmptyLine();
    /// The value by a pattern of '0' (digit always shown) and '#' (shown when not a trailing
    /// zero) after an optional '.', as "0.00", "0.0" or "0.0#"; halves round away from zero.
    static QString formatFloat(const QString &pattern, double value);

    /// Every device call of a page goes through here: while another device operation runs it
    /// is refused with the status text STATUS_OPERATION_RUNNING and OPERATION_REFUSED;
    /// otherwise it runs, marked as the running operation, and gives the call's result.
    /// OPERATION_REFUSED and no status text without a device.
    int runDeviceOperation(CqvnDeviceOperations *device,
                           const std::function<int(CqvnDeviceOperations &)> &call);
    /// As runDeviceOperation, with all the calls in one section that holds the link, so
    /// that nothing else goes on the line between their exchanges: for a page that reads
    /// several things at once. 1 when the link could not be taken.
    int runDeviceBatch(CqvnDeviceOperations *device,
                       const std::function<int(CqvnDeviceOperations &)> &calls);
    /// Says that a batch follows soon, as a read after the page's paint does: the polling
    /// starts no status exchange meanwhile, so the line is free when the batch comes. No
    /// exchange and no wait; nothing without a device.
    static void announceDeviceBatch(CqvnDeviceOperations *device);
    /// A command with its data bytes to the device, through runDeviceOperation: its result.
    int sendDeviceCommand(CqvnDeviceOperations *device, quint8 index, QByteArrayView data = {});
    /// The device's text of an error number; empty when the operation is refused.
    QString deviceErrorText(CqvnDeviceOperations *device, unsigned code);
    /// The converter question of the device operations; CONVERTER_CANCELLED when the
    /// operation is refused, so that a refusal never reads as "go on".
    int askConverterState(CqvnDeviceOperations *device);
    /// The connected device as the device's latest reads found it, without an exchange; the
    /// record of no device without a device.
    static sDeviceIdentity connectedDevice(CqvnDeviceOperations *device);

    /// Places the help button at the right end of the title bar.
    void PanelFormTitleResize();
    /// Context-help mode: the next click on a control asks the help system for its context.
    void SPBtnHelpClick();

protected:
    /// The key filter of the real-number edits: a typed ',' becomes '.'.
    static void _filterKey(QChar &key);

    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

    QLabel *PanelFormTitle = nullptr;       ///< every page replaces its caption by its title
    QToolButton *SPBtnHelp = nullptr;
    QFrame *PanelBackGround = nullptr;      ///< where a page places its controls
    QLabel *LabelNothingToShow = nullptr;   ///< in place of PanelBackGround while shown

private:
    void _buildControls();
    void _setFormTitle();
    void _showEditError(int code, const QString &bound = QString());
    int _loadFormTextFile(const QString &name, EGLanguage language);
    void _setNothingToShowText();
    /// The help context of the control or of its nearest parent with one below the page; 0
    /// for none.
    int _helpContextOf(QWidget *control) const;

    std::unique_ptr<CTextFile> m_stdMessages;   // owned; null while not loaded
    std::unique_ptr<CTextFile> m_textFile;      // owned; null while not loaded
    int m_pixelsPerInch = 0;                    // 0: the screen's
    EGLanguage m_textLanguage = LANGUAGE_OF_OPTIONS;    // of the page text file loaded last
    bool m_nothingToShow = false;
};
