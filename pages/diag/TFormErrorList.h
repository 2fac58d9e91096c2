#pragma once

#include "TBaseDiagParam.h"
#include "qvndiagforms_export.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CBusyCursor;
class CCustomData;
class CPrinterDevice;
class CqvnDeviceOperations;
class QDialog;
class QFrame;
class QHideEvent;
class QKeyEvent;
class QPlainTextEdit;
class QShowEvent;
class QToolButton;

// The error list: the connected device's identity and error list as a plain-text report under
// a heading with date, time and the user's comments, to read again, save and print. The hidden
// combination left Ctrl + right Ctrl + Q writes the device's serial number and delivery date
// back into its production data, after the security prompt.
class QVNDIAGFORMS_EXPORT TFormErrorList : public TBaseDiagParam
{
    Q_OBJECT

public:
    static constexpr const char *TEXT_FILE = "ErrorList";
    static constexpr const char *OFFLINE_LINE = " -- OFFLINE -- ";
    static constexpr int LABEL_WIDTH = 20;
    static constexpr int HELP_RELOAD = 11201;
    static constexpr int HELP_COMMENT = 11202;
    static constexpr int HELP_SAVE = 11203;
    static constexpr int HELP_PRINT = 11204;
    static constexpr int HELP_MEMO = 11205;
    /// Printing, in printer pixels.
    static constexpr int PRINT_LEFT = 200;
    static constexpr const char *LINE_HEIGHT_SAMPLE = "H!";
    static constexpr const char *DEFAULT_SUFFIX = "txt";
    /// The main window's status text of a saved list.
    static constexpr int STATUS_LIST_SAVED = 61;

    /// What the save dialog is asked for.
    struct sSaveDialog
    {
        QString directory;
        QStringList nameFilters;        ///< Qt form: "description (*.TXT)"
        QString defaultSuffix;
    };
    /// The chosen path, empty when the dialog was cancelled.
    using FFileChooser = std::function<QString(const sSaveDialog &dialog)>;
    /// The print job on the chosen printer; wholeMemo: the dialog's range was "all pages".
    using FPrintJob = std::function<void(CPrinterDevice &printer, bool wholeMemo)>;
    /// Runs the print dialog and, unless it was cancelled, the job.
    using FPrinterChooser = std::function<void(const FPrintJob &job)>;
    /// Runs a modal dialog (comments, security prompt) as exec() does.
    using FDialogRunner = std::function<int(QDialog &dialog)>;

    /// Borrows the device operations and the data model.
    TFormErrorList(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data);
    ~TFormErrorList() override;

    /// Test hooks; an empty hook restores the real dialog.
    void setFileChooser(FFileChooser chooser);
    void setPrinterChooser(FPrinterChooser chooser);
    void setDialogRunner(FDialogRunner runner);

    /// Loads "ErrorList" in the language: captions, hints, help numbers; 1 when it fails.
    int changeFormTextFile(EGLanguage language) override;
    /// The heading at once, and the device's report read right after the page has painted.
    void FormShow();
    /// Whether a read waits for the page's paint.
    bool isReadPending() const { return m_readPending; }
    /// Reads the device data into the report: 0 when built or offline, 1 when a read failed.
    int getErrorList();
    /// Appends the device's error entries: 0, or 1 for a null list or a failed read.
    int _addErrorsToList(QStringList *list);
    /// The memo anew from the heading, the comments and the report.
    int fillMemo();
    /// The device and software blocks of the connected device and the heading of the entries.
    QStringList identityLines() const;
    /// The label padded with blanks to LABEL_WIDTH columns of the fixed-pitch font, then the
    /// value.
    static QString labelled(const QString &label, const QString &value);
    /// The low 8 bits, unsigned.
    static QString byteText(int value);
    /// High byte "." low byte of the 16-bit value.
    static QString versionText(int value);

    /// The memo on the printer, with its copies, collation and range: 0 printed, 1 when the
    /// printer cannot be measured, or the document was not begun or did not reach its
    /// printer or file whole.
    int printMemo(CPrinterDevice &printer, bool wholeMemo);
    /// Lines on one printed page of that height for that line height (at least 1).
    static int linesPerPage(int pageHeight, int lineHeight);

    void BtnReloadClick();
    void BtnCommentClick();
    void BtnSaveClick();
    void BtnPrintClick();

    const QStringList &reportList() const { return m_reportList; }
    const QStringList &comments() const { return m_comments; }
    /// The memo's lines.
    QStringList memoLines() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _buildControls();
    void _initTexte();
    void _setMemoFont(EGLanguage language);
    void _setHelpContext();
    QString _lines(unsigned index) const;
    QString _main(unsigned index) const;
    /// The report is read once the memo has painted, with the busy cursor from now on; the
    /// polling starts no status exchange meanwhile.
    void _readAfterPaint();
    void _readPainted();
    /// The entries of the device's error list as report lines: 0, or 1 when not read.
    int _appendErrorEntries(CqvnDeviceOperations &device, QStringList &list) const;
    /// Follows the two Ctrl keys; true when the event is the whole combination.
    bool _isHiddenCombination(const QKeyEvent &event);
    /// Security prompt, then device number and production data in one batch; true when sent.
    bool _sendProductionData();
    int _runDialog(QDialog &dialog);
    QString _chooseFile(const sSaveDialog &request);
    void _choosePrinter(const FPrintJob &job);

    CqvnDeviceOperations *m_device = nullptr;   // borrowed: the polling thread
    CCustomData *m_data = nullptr;              // borrowed: the main window owns it
    QStringList m_reportList;
    QStringList m_comments;                     // lives as long as the page
    bool m_leftCtrlDown = false;
    bool m_rightCtrlDown = false;
    bool m_readPending = false;
    std::unique_ptr<CBusyCursor> m_busy;        // while a read is pending
    FFileChooser m_chooseFile;                  // empty: the real dialogs
    FPrinterChooser m_choosePrinter;
    FDialogRunner m_runDialog;

    QFrame *Panel1 = nullptr;
    QToolButton *BtnReload = nullptr;
    QToolButton *BtnComment = nullptr;
    QToolButton *BtnSave = nullptr;
    QToolButton *BtnPrint = nullptr;
    QPlainTextEdit *Memo = nullptr;
};
