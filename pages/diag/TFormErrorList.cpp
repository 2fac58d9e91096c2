/*
 * Shows a device's error list as text in a read-only memo and lets the user reload, comment, save
 * or print it. fillMemo builds the text from a heading, the user's comments and m_reportList,
 * which a device read fills. Showing the page or pressing Reload only marks a read as pending; the
 * event filter sees the memo paint and queues _readPainted, which does the reading. Saving and
 * printing take their lines from the memo, so they give out what is displayed. The same filter,
 * installed on the whole application, also tracks the Ctrl keys for a combination that sends
 * production data to the device.
 */
#include "TFormErrorList.h"

#include "CFormText.h"

#include "CBusyCursor.h"

#include "TDlgCommentForm.h"

#include "NProductionData.h"
#include "TSecurityCodeDialog.h"

#include "CAdvData.h"
#include "CCustomData.h"
#include "CqvnDeviceOperations.h"
#include "NSDataConst.h"
#include "sErrorNum.h"

#include "CUserFileFolder.h"
#include "CPrint.h"
#include "CPrintCopies.h"
#include "CPrinterDevice.h"
#include "CQtPrinterDevice.h"
#include "NDisplayWidth.h"

#include "NSafeFile.h"

#include "CMainFormMessages.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFont>
#include <QFrame>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
constexpr int DEV_ONLINE = CqvnDeviceOperations::DEV_ONLINE;
constexpr int RNT_ONLINE = 1;
constexpr int PROTOCOL_WITH_VALUES = 2;     // from protocol type 2 on, entries carry two values
constexpr int BYTE_MASK = 0xFF;
constexpr int BITS_PER_BYTE = 8;

constexpr int PANEL_HEIGHT = 27;
constexpr int MEMO_FONT_PIXELS = 13;
// Fixed-pitch families whose wide characters take exactly two columns, so padded rows line up.
constexpr const char *MEMO_FAMILY = "Courier New";
constexpr const char *MEMO_FAMILY_JAPANESE = "Noto Sans Mono CJK JP";
constexpr const char *MEMO_FAMILY_CHINESE = "Noto Sans Mono CJK SC";
constexpr int PRINT_BUTTON_FONT_PIXELS = 12;
constexpr int PRINT_FONT_POINTS = 10;       // the memo's 13 pixels at 96 dpi
constexpr int MARGIN_LINES = 3;             // blank line heights above and below the text

// Left Ctrl and right Ctrl as X11 reports them: key symbols XK_Control_L and XK_Control_R,
// or the key codes of a PC keyboard; either is enough.
constexpr quint32 KEYSYM_CONTROL_LEFT = 0xffe3;
constexpr quint32 KEYSYM_CONTROL_RIGHT = 0xffe4;
constexpr quint32 KEYCODE_CONTROL_LEFT = 37;
constexpr quint32 KEYCODE_CONTROL_RIGHT = 105;


// Texts of "ErrorList".
constexpr const char *SECTION_MAIN = "Main";
constexpr const char *SECTION_HINT = "Hint";
constexpr const char *SECTION_LINES = "Lines";
constexpr const char *SECTION_MESSAGE = "Message";
constexpr unsigned MAIN_TITLE = 0;
constexpr unsigned MAIN_RELOAD = 1;
constexpr unsigned MAIN_COMMENT = 2;
constexpr unsigned MAIN_SAVE = 3;
constexpr unsigned MAIN_PRINT = 4;
constexpr unsigned MAIN_FILTER_TXT = 5;
constexpr unsigned MAIN_FILTER_PAS = 6;
constexpr unsigned HINT_RELOAD = 0;
constexpr unsigned HINT_COMMENT = 1;
constexpr unsigned HINT_SAVE = 2;
constexpr unsigned HINT_PRINT = 3;
constexpr unsigned LINES_HEADING_0 = 0;
constexpr unsigned LINES_HEADING_1 = 1;
constexpr unsigned LINES_DATE = 2;
constexpr unsigned LINES_TIME = 3;
constexpr unsigned LINES_COMMENTS = 4;
constexpr unsigned LINES_ENTRIES = 5;
constexpr unsigned LINES_DEVICE = 6;
// identityLines counts up from this index, so the five texts have to stay consecutive and in the
// order of its deviceIds array.
constexpr unsigned LINES_DEVICE_TYPE = 7;   // 7 to 11: device parameters 5 to 9
constexpr unsigned LINES_SOFTWARE = 12;
constexpr unsigned LINES_CPU_VERSION = 13;
constexpr unsigned LINES_PRINT_CODE = 14;
constexpr unsigned LINES_POWER_CODE = 15;
constexpr unsigned LINES_SW_VERSION = 16;
constexpr unsigned LINES_SW_DATE = 17;      // 17 to 20: device parameters 16 to 19
constexpr unsigned LINES_HW_CONFIG = 21;
constexpr unsigned LINES_VALUE_1 = 22;
constexpr unsigned LINES_VALUE_2 = 23;
constexpr unsigned MESSAGE_NOT_READ = 1;
constexpr unsigned MESSAGE_NOT_SAVED = 2;
constexpr unsigned MESSAGE_ACCESS_DENIED = 3;
constexpr unsigned MESSAGE_PROMPT_CAPTION = 4;
constexpr unsigned MESSAGE_PROMPT = 5;
constexpr unsigned MESSAGE_FILE_NOT_WRITTEN = 6;    // %1 the file, %2 the system's reason
constexpr unsigned MESSAGE_NOT_PRINTED = 7;

QString latin1(const char *text)
{
    return QString::fromLatin1(text);
}

/// The heading and its underline of dashes, as wide as the heading.
QStringList heading(const QString &text)
{
    // The dashes count display columns, not characters: a heading of four double-width characters
    // gets eight dashes.
    return {text, QString(NDisplayWidth::columnsOf(text), u'-')};
}

/// The indent of an entry's values.
const QString ENTRY_INDENT = QStringLiteral("  ");

/// A value row below an entry, its value in the column of the rows above.
QString entryValueRow(const QString &label, int value)
{
    // The indent is taken off the padding. The label fills LABEL_WIDTH - 2 columns after two
    // blanks, so the number starts at column LABEL_WIDTH, just as in labelled().
    return ENTRY_INDENT
           + NDisplayWidth::padded(label, TFormErrorList::LABEL_WIDTH - int(ENTRY_INDENT.size()))
           + QString::number(value);
}

QToolButton *makeButton(QWidget *parent, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QStringList qtNameFilters(const QString &txtName, const QString &pasName)
{
    return {txtName + QStringLiteral(" (*.TXT)"), pasName + QStringLiteral(" (*.PAS)")};
}
} // namespace

TFormErrorList::TFormErrorList(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data)
    : TBaseDiagParam(owner)
    , m_device(device)
    , m_data(data)
{
    setObjectName(QStringLiteral("FormErrorList"));
    // The buttons and the memo must exist before the next two calls, which set their texts and
    // fonts and write the first content.
    _buildControls();
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
    fillMemo();
    // On the application object the filter sees the events of all widgets, so the Ctrl keys are
    // tracked wherever the focus is. The memo viewport's paint events arrive the same way.
    if (qApp)
        qApp->installEventFilter(this);
}

TFormErrorList::~TFormErrorList()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void TFormErrorList::_buildControls()
{
    auto *page = new QVBoxLayout(PanelBackGround);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    Panel1 = new QFrame(PanelBackGround);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::NoFrame);
    Panel1->setFixedHeight(PANEL_HEIGHT);
    auto *buttons = new QHBoxLayout(Panel1);
    buttons->setContentsMargins(2, 1, 2, 1);
    BtnReload = makeButton(Panel1, "BtnReload");
    BtnComment = makeButton(Panel1, "BtnComment");
    BtnSave = makeButton(Panel1, "BtnSave");
    BtnPrint = makeButton(Panel1, "BtnPrint");
    QFont printFont(QStringLiteral("MS Sans Serif"));
    printFont.setStyleHint(QFont::SansSerif);
    printFont.setPixelSize(PRINT_BUTTON_FONT_PIXELS);
    BtnPrint->setFont(printFont);
    buttons->addWidget(BtnReload);
    buttons->addWidget(BtnComment);
    // The stretch separates the two button pairs: Reload and Comment on the left, Save and Print
    // on the right.
    buttons->addStretch(1);
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnPrint);
    page->addWidget(Panel1);

    Memo = new QPlainTextEdit(PanelBackGround);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setTabChangesFocus(false);
    // Only a starting font; changeFormTextFile replaces it with the one for the chosen language
    // once the text file has loaded.
    _setMemoFont(LANGUAGE_GERMAN);
    page->addWidget(Memo, 1);

    connect(BtnReload, &QToolButton::clicked, this, &TFormErrorList::BtnReloadClick);
    connect(BtnComment, &QToolButton::clicked, this, &TFormErrorList::BtnCommentClick);
    connect(BtnSave, &QToolButton::clicked, this, &TFormErrorList::BtnSaveClick);
    connect(BtnPrint, &QToolButton::clicked, this, &TFormErrorList::BtnPrintClick);
}

// An empty function brings back the built-in file dialog, because _chooseFile tests the member
// before calling it.
void TFormErrorList::setFileChooser(FFileChooser chooser)
{
    m_chooseFile = std::move(chooser);
}

void TFormErrorList::setPrinterChooser(FPrinterChooser chooser)
{
    m_choosePrinter = std::move(chooser);
}

// The runner is used for the comment dialog and is also handed to TSecurityCodeDialog::check.
void TFormErrorList::setDialogRunner(FDialogRunner runner)
{
    m_runDialog = std::move(runner);
}

// Returns 1 and leaves texts, help contexts and fonts as they were when the text file does not
// load, otherwise 0. The memo's content is not rebuilt here, so the constructor calls fillMemo
// afterwards. The labels inside m_reportList are finished strings and keep the language they were
// read in until the next device read.
int TFormErrorList::changeFormTextFile(EGLanguage language)
{
    if (getFormTextFile(latin1(TEXT_FILE), language) != 0)
        return 1;
    _initTexte();
    _setHelpContext();
    const int shown = m_data ? m_data->getRntData(E_RNT_LANGUAGE).getInt() : 0;
    setFontCharset(this, EGLanguage(shown));
    // Comes last, so that the memo ends up with its fixed-pitch font whatever setFontCharset did
    // to the fonts before.
    _setMemoFont(language);
    return 0;
}

// Compares the text file extensions rather than the language values, so a language that shares the
// Japanese or Chinese extension also gets that font.
void TFormErrorList::_setMemoFont(EGLanguage language)
{
    const QString extension = CFormText::languageExtension(language);
    const char *family
        = extension.compare(CFormText::languageExtension(LANGUAGE_JAPANESE), Qt::CaseInsensitive) == 0
              ? MEMO_FAMILY_JAPANESE
          : extension.compare(CFormText::languageExtension(LANGUAGE_CHINESE), Qt::CaseInsensitive) == 0
              ? MEMO_FAMILY_CHINESE
              : MEMO_FAMILY;
    QFont fixed;
    // The second family is the fallback when the CJK font is not installed; for the other
    // languages both entries are the same.
    fixed.setFamilies({QString::fromLatin1(family), QString::fromLatin1(MEMO_FAMILY)});
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    fixed.setPixelSize(MEMO_FONT_PIXELS);
    Memo->setFont(fixed);
}

void TFormErrorList::_initTexte()
{
    PanelFormTitle->setText(_main(MAIN_TITLE));
    BtnReload->setText(_main(MAIN_RELOAD));
    BtnComment->setText(_main(MAIN_COMMENT));
    BtnSave->setText(_main(MAIN_SAVE));
    BtnPrint->setText(_main(MAIN_PRINT));
    BtnReload->setToolTip(getFormText(latin1(SECTION_HINT), HINT_RELOAD));
    BtnComment->setToolTip(getFormText(latin1(SECTION_HINT), HINT_COMMENT));
    BtnSave->setToolTip(getFormText(latin1(SECTION_HINT), HINT_SAVE));
    BtnPrint->setToolTip(getFormText(latin1(SECTION_HINT), HINT_PRINT));
}

void TFormErrorList::_setHelpContext()
{
    setHelpContext(BtnReload, HELP_RELOAD);
    setHelpContext(BtnComment, HELP_COMMENT);
    setHelpContext(BtnSave, HELP_SAVE);
    setHelpContext(BtnPrint, HELP_PRINT);
    setHelpContext(Memo, HELP_MEMO);
}

QString TFormErrorList::_lines(unsigned index) const
{
    return getFormText(latin1(SECTION_LINES), index);
}

QString TFormErrorList::_main(unsigned index) const
{
    return getFormText(latin1(SECTION_MAIN), index);
}

// Qt sends this event on every show, so coming back to the page asks the device again instead of
// showing the old list.
void TFormErrorList::showEvent(QShowEvent *event)
{
    TBaseDiagParam::showEvent(event);
    FormShow();
}

void TFormErrorList::hideEvent(QHideEvent *event)
{
    m_readPending = false;                      // the next show reads anew
    // The cursor has to be released here, since the pending read that would have done it is now
    // cancelled. A _readPainted call still in the queue finds the flag false and returns.
    m_busy.reset();
    TBaseDiagParam::hideEvent(event);
}

// Gives a first picture before any long read. Offline, the memo shows the offline line and no read
// follows. Online, it shows just the heading, the time and the comments, and the device's data
// comes after the paint.
void TFormErrorList::FormShow()
{
    const int online = runDeviceOperation(
        m_device, [](CqvnDeviceOperations &device) { return device.isDevOnline(); });
    m_reportList.clear();
    if (online != DEV_ONLINE)
        m_reportList = {latin1(OFFLINE_LINE)};
    fillMemo();
    if (online == DEV_ONLINE)
        _readAfterPaint();
}

void TFormErrorList::_readAfterPaint()
{
    announceDeviceBatch(m_device);              // the line drains while the page paints
    // Must be set before the repaint is requested, because the event filter queues the read only
    // while this flag is true.
    m_readPending = true;
    // A second request before the read has run keeps the cursor that is already there.
    if (!m_busy)
        m_busy = std::make_unique<CBusyCursor>();
    // The read starts from a paint event, so one is requested even if the memo's text did not
    // change.
    Memo->viewport()->update();
}

// Several paints may queue this call more than once. The first one does the read, and the others
// find the flag cleared and return.
void TFormErrorList::_readPainted()
{
    if (!m_readPending)
        return;
    // Cleared before the read, so that a paint during the read or from fillMemo does not queue
    // another one.
    m_readPending = false;
    (void)getErrorList();
    fillMemo();
    // Released only after the memo is filled, so the busy cursor covers the read and the new text.
    m_busy.reset();
}

// Fills m_reportList with the identity block followed by the error entries. Returns 1 if the batch
// never called the function below, which the ran flag detects; otherwise the result of
// runDeviceBatch is passed on.
int TFormErrorList::getErrorList()
{
    const CBusyCursor busy;
    m_reportList.clear();
    bool ran = false;
    bool readFailed = false;
    const int result = runDeviceBatch(m_device, [&](CqvnDeviceOperations &device) {
        ran = true;
        // A device that has gone offline since the request is not reported as an error: the list
        // stays empty and no message appears.
        if (device.isDevOnline() != DEV_ONLINE)
            return 0;
        // The chain stops at the first request that fails, so the remaining ones are not sent.
        // m_reportList then stays empty, as it was cleared above.
        if (device.getWduInfos() != 0 || device.getDeviceNumber() != 0
            || device.getHardwareConfig() != 0) {
            readFailed = true;
            return 1;
        }
        QStringList lines = identityLines();
        const int entries = _appendErrorEntries(device, lines);
        // Assigned even when reading the entries returned 1, so that the identity block still
        // appears in the memo.
        m_reportList = lines;
        return entries;
    });
    // The message waits until runDeviceBatch has returned, so it does not open from inside the
    // batch.
    if (readFailed)
        showStdMessageError(getFormText(latin1(SECTION_MESSAGE), MESSAGE_NOT_READ));
    return ran ? result : 1;
}

QStringList TFormErrorList::identityLines() const
{
    const sDeviceIdentity connected = connectedDevice(m_device);
    const auto text = [&connected](CWduData id) { return connected.value(id).getText(); };
    const auto value = [&connected](CWduData id) { return connected.value(id).getInt(); };
    // The empty first line keeps this block apart from the comments that fillMemo may place above
    // it.
    QStringList lines{QString()};
    lines << heading(_lines(LINES_DEVICE));
    // The order must match the texts: label++ pairs E_WDU_DEVICE_TYPE with text 7 and ends with
    // E_WDU_DEVICE_EPROM at text 11.
    const CWduData deviceIds[] = {E_WDU_DEVICE_TYPE, E_WDU_DEVICE_NUM, E_WDU_DEVICE_DATE,
                                  E_WDU_DEVICE_HWV, E_WDU_DEVICE_EPROM};
    unsigned label = LINES_DEVICE_TYPE;
    for (const CWduData id : deviceIds)
        lines << labelled(_lines(label++), text(id));
    lines << labelled(_lines(LINES_HW_CONFIG), text(E_WDU_DEVICE_HWCONF));
    lines << QString();
    lines << heading(_lines(LINES_SOFTWARE));
    lines << labelled(_lines(LINES_CPU_VERSION), byteText(value(E_WDU_CPU_VERSION)));
    lines << labelled(_lines(LINES_PRINT_CODE), byteText(value(E_WDU_PRINTCODE)));
    lines << labelled(_lines(LINES_POWER_CODE), byteText(value(E_WDU_POWERCODE)));
    lines << labelled(_lines(LINES_SW_VERSION), versionText(value(E_WDU_SW_VERSION)));
    // Paired like the device values: E_WDU_SW_DATE takes text 17 and E_WDU_SW_IDENT takes text 20,
    // so a new entry in the middle would shift the labels after it.
    const CWduData softwareIds[] = {E_WDU_SW_DATE, E_WDU_SW_NAME, E_WDU_SW_TYPE,
                                    E_WDU_SW_IDENT};
    label = LINES_SW_DATE;
    for (const CWduData id : softwareIds)
        lines << labelled(_lines(label++), text(id));
    lines << QString();
    // The block ends with the heading of the entries, so that _appendErrorEntries can put its rows
    // directly below. Without errors the heading stands alone.
    lines << heading(_lines(LINES_ENTRIES));
    return lines;
}

// Pads by display columns, so the values line up in the fixed-pitch memo even when a label holds
// wide characters.
QString TFormErrorList::labelled(const QString &label, const QString &value)
{
    return NDisplayWidth::padded(label, LABEL_WIDTH) + value;
}

// Keeps only the low byte: 0x1FF gives "255", and so does -1, so no sign can appear.
QString TFormErrorList::byteText(int value)
{
    return QString::number(value & BYTE_MASK);
}

// The second-lowest byte goes before the dot and the lowest after it, both decimal and without
// leading zeros: 0x0203 gives "2.3" and 0x010A gives "1.10". Higher bits are ignored.
QString TFormErrorList::versionText(int value)
{
    return QStringLiteral("%1.%2")
        .arg((value >> BITS_PER_BYTE) & BYTE_MASK)
        .arg(value & BYTE_MASK);
}

// Appends the same rows as getErrorList, but as a single device operation and without the identity
// block. Lines already in the list stay, and a null list gives 1.
int TFormErrorList::_addErrorsToList(QStringList *list)
{
    if (!list)
        return 1;
    return runDeviceOperation(m_device, [this, list](CqvnDeviceOperations &device) {
        return _appendErrorEntries(device, *list);
    });
}

int TFormErrorList::_appendErrorEntries(CqvnDeviceOperations &device, QStringList &list) const
{
    // the records are values of the list: nothing to free when it goes
    QList<NSTypeDef::sErrorNum> entries;
    // Rows are added only after the whole read has succeeded, so on failure the caller's list is
    // unchanged.
    if (device.getErrorList(&entries) != 0)
        return 1;
    // Decided once for the whole list, as the protocol type belongs to the device and not to an
    // entry. With type 1 an entry is one row, with type 2 it is three.
    const bool withValues =
        device.getDeviceIdentity().value(E_WDU_PROTOCOLL).getInt() >= PROTOCOL_WITH_VALUES;
    for (const NSTypeDef::sErrorNum &entry : entries) {
        // Entries numbered 0 or below are left out together with their values. This also keeps the
        // cast to unsigned below from turning a negative number into a huge one.
        if (entry.errorNumber <= 0)
            continue;
        list << QStringLiteral("[%1] ").arg(entry.errorNumber)
                    + device.getErrorText(unsigned(entry.errorNumber));
        if (withValues) {
            list << entryValueRow(_lines(LINES_VALUE_1), entry.value1);
            list << entryValueRow(_lines(LINES_VALUE_2), entry.value2);
        }
    }
    return 0;
}

// Rebuilds the whole text and returns 0. Date and time are those of this call, not of the device
// read, so they also move on when only the comments change.
int TFormErrorList::fillMemo()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale system = QLocale::system();
    QStringList lines{_lines(LINES_HEADING_0), _lines(LINES_HEADING_1), QString()};
    lines << labelled(_lines(LINES_DATE), system.toString(now.date(), QLocale::ShortFormat));
    lines << labelled(_lines(LINES_TIME), system.toString(now.time(), QLocale::LongFormat));
    lines << QString();
    // Without comments their heading is dropped too, so no empty section appears.
    if (!m_comments.isEmpty())
        lines << heading(_lines(LINES_COMMENTS)) << m_comments;
    lines << m_reportList;
    Memo->setPlainText(lines.join(u'\n'));
    return 0;
}

// An empty memo gives one empty line, not an empty list. Rows that are only wrapped on screen
// remain one line, so saving and printing do not depend on the width of the window.
QStringList TFormErrorList::memoLines() const
{
    return Memo->toPlainText().split(u'\n');
}

void TFormErrorList::BtnReloadClick()
{
    // The empty memo shows that the reload has begun; _readPainted fills it again whether or not
    // the read succeeds.
    Memo->clear();
    _readAfterPaint();
}

// The dialog edits m_comments through the pointer and changes it only on OK. The result code is
// therefore not needed, and after Cancel the memo is rebuilt with the old comments.
void TFormErrorList::BtnCommentClick()
{
    TDlgCommentForm dialog(this, &m_comments);
    (void)_runDialog(dialog);
    fillMemo();
}

int TFormErrorList::_runDialog(QDialog &dialog)
{
    return m_runDialog ? m_runDialog(dialog) : dialog.exec();
}

// ---- saving --------------------------------------------------------------------------------

void TFormErrorList::BtnSaveClick()
{
    const CUserFileFolder folder(EUserFile::ErrorList);
    const sSaveDialog request{folder.startFolder(),
                              qtNameFilters(_main(MAIN_FILTER_TXT), _main(MAIN_FILTER_PAS)),
                              latin1(DEFAULT_SUFFIX)};
    const QString fileName = _chooseFile(request);
    if (fileName.isEmpty())
        return;
    // Done before the write, so the chosen place is remembered even if the write fails.
    folder.remember(fileName);
    QByteArray bytes;
    // Writes UTF-8 with a single line feed after each line, the last one included, whatever the
    // platform's own line ending is.
    for (const QString &line : memoLines())
        bytes += line.toUtf8() + '\n';
    QString reason;
    if (!NSafeFile::writeWhole(fileName, bytes, &reason)) {
        showStdMessageError(getFormText(latin1(SECTION_MESSAGE), MESSAGE_NOT_SAVED)
                            + QStringLiteral("\n\n") + fileName + QStringLiteral("\n") + reason);
        return;
    }
    sendMessage(CMainFormMessages::WM_STATUS_TEXT, STATUS_LIST_SAVED,
                CMainFormMessages::statusLParam(E_STATE_SUCCESS, true));
}

// Returns an empty string when the user cancels, which BtnSaveClick takes as the sign to do
// nothing.
QString TFormErrorList::_chooseFile(const sSaveDialog &request)
{
    if (m_chooseFile)
        return m_chooseFile(request);
    QFileDialog dialog(this, QString(), request.directory);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(request.nameFilters);
    // Qt adds this suffix only to a name typed without one, so LIST.PAS keeps its extension.
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// ---- printing ------------------------------------------------------------------------------

void TFormErrorList::BtnPrintClick()
{
    // The printing is passed in as a job, because the printer objects live only inside
    // _choosePrinter. If the user cancels there, the job is not called and no error message
    // appears.
    _choosePrinter([this](CPrinterDevice &printer, bool wholeMemo) {
        if (printMemo(printer, wholeMemo) == 0)
            return;
        const QString section = latin1(SECTION_MESSAGE);
        showStdMessageError(printer.failureText(getFormText(section, MESSAGE_NOT_PRINTED),
                                                getFormText(section, MESSAGE_FILE_NOT_WRITTEN)));
    });
}

void TFormErrorList::_choosePrinter(const FPrintJob &job)
{
    if (m_choosePrinter) {
        m_choosePrinter(job);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setCollateCopies(true);
    const QString title = _lines(LINES_HEADING_0);
    CQtPrinterDevice::offerPdfFile(printer, CPrint().pdfFileName(title));
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    CQtPrinterDevice device(printer, CPrint().pdfFileName(title));
    // Only an explicit page range limits the output; each other choice in the dialog prints the
    // whole memo.
    job(device, printer.printRange() != QPrinter::PageRange);
}

// Takes both margins off the height, then counts the lines. With a page of 3000 and lines of 50
// the margins use 2 * 3 * 50 = 300, which leaves 2700, or 54 lines, plus one that starts where the
// lower margin begins: 55. The result is at least 1, so printMemo can divide by it.
int TFormErrorList::linesPerPage(int pageHeight, int lineHeight)
{
    if (lineHeight <= 0)
        return 1;
    const int room = pageHeight - 2 * MARGIN_LINES * lineHeight;
    return room < 0 ? 1 : room / lineHeight + 1;
}

int TFormErrorList::printMemo(CPrinterDevice &printer, bool wholeMemo)
{
    sPrinterMetrics metrics;
    if (!printer.metrics(metrics))
        return 1;
    // Takes over only the family. The memo's size is in pixels, which would come out tiny at a
    // printer's resolution, so the size is set in points.
    QFont font(Memo->font().family());
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(PRINT_FONT_POINTS);
    printer.setFont(font);
    // Measured after setFont, because the height depends on the font; linesPerPage needs it in the
    // same unit as the page height.
    const int lineHeight = printer.textHeight(latin1(LINE_HEIGHT_SAMPLE));
    if (lineHeight <= 0)
        return 1;
    const QStringList lines = memoLines();
    const int perPage = linesPerPage(metrics.pageHeight, lineHeight);
    // Rounds up: with 55 lines per page, 110 lines make 2 pages and 111 make 3.
    const int pageCount = std::max(1, int((lines.size() + perPage - 1) / perPage));
    // Pages count from 0 here. A chosen range is cut to the pages that exist: with 3 pages, a
    // range of 1 to 9 becomes 1 to 2.
    const int firstPage = wholeMemo ? 0 : std::max(0, printer.fromPage());
    const int lastPage = wholeMemo ? pageCount - 1 : std::min(pageCount - 1, printer.toPage());
    if (lastPage < firstPage)
        return 0;                               // the range lies past the memo's end
    printer.setJobTitle(_lines(LINES_HEADING_0));
    if (!printer.beginDoc())
        return 1;
    (void)CPrintCopies::of(printer).forEachSheet(
        firstPage, lastPage, [&](int page, int, bool laterSheet) {
            // The first sheet is drawn without newPage, which would otherwise put a blank page in
            // front.
            if (laterSheet)
                printer.newPage();
            int y = MARGIN_LINES * lineHeight;
            const qsizetype end = std::min<qsizetype>(lines.size(), qsizetype(page + 1) * perPage);
            for (qsizetype line = qsizetype(page) * perPage; line < end; ++line) {
                printer.drawText(PRINT_LEFT, y, lines[line]);
                y += lineHeight;
            }
        });
    return printer.endDoc() ? 0 : 1;
}

// ---- the hidden combination ----------------------------------------------------------------

bool TFormErrorList::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint:
        // queued, so that the read follows the paint and the flush to the screen
        if (m_readPending && watched == Memo->viewport())
            QMetaObject::invokeMethod(this, &TFormErrorList::_readPainted, Qt::QueuedConnection);
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: {
        auto *key = static_cast<QKeyEvent *>(event);
        // The combination is tested first because that call also records which Ctrl keys are down,
        // and this has to go on while the page is hidden or the event is already accepted.
        if (!_isHiddenCombination(*key) || !isVisible() || event->isAccepted())
            break;
        // Without data or when not online, the key goes on to its normal receiver.
        if (!m_data || m_data->getRntData(E_RNT_ONLINE).getInt() != RNT_ONLINE)
            break;
        // taken here, so that the propagation to the parents does not ask again
        event->accept();
        (void)_sendProductionData();
        // Returning true keeps the event from the widget that would have received it.
        return true;
    }
    case QEvent::ApplicationStateChange:
        if (QGuiApplication::applicationState() != Qt::ApplicationActive) {
            m_leftCtrlDown = false;             // a release may go to another program
            m_rightCtrlDown = false;
        }
        break;
    default:
        break;
    }
    return TBaseDiagParam::eventFilter(watched, event);
}

// Does two jobs: it keeps the state of the two Ctrl keys from presses and releases, and it returns
// true for Q while both are down. It therefore has to see every key event, not just those for Q.
bool TFormErrorList::_isHiddenCombination(const QKeyEvent &event)
{
    // A ShortcutOverride for Ctrl itself is kept out, since it would count as a release below and
    // clear the flag.
    if (event.key() == Qt::Key_Control && event.type() != QEvent::ShortcutOverride) {
        const bool down = event.type() == QEvent::KeyPress;
        if (event.nativeVirtualKey() == KEYSYM_CONTROL_LEFT
            || event.nativeScanCode() == KEYCODE_CONTROL_LEFT)
            m_leftCtrlDown = down;
        if (event.nativeVirtualKey() == KEYSYM_CONTROL_RIGHT
            || event.nativeScanCode() == KEYCODE_CONTROL_RIGHT)
            m_rightCtrlDown = down;
        return false;
    }
    if (!event.modifiers().testFlag(Qt::ControlModifier)) {
        m_leftCtrlDown = false;                 // no Ctrl is down, whatever was missed
        m_rightCtrlDown = false;
        return false;
    }
    // Qt sends ShortcutOverride before it matches shortcuts and before the KeyPress, so the
    // combination is noticed even where Ctrl+Q is a shortcut.
    return event.type() == QEvent::ShortcutOverride && event.key() == Qt::Key_Q
           && m_leftCtrlDown && m_rightCtrlDown;
}

// Asks for the security code first and turns to the device only when it is granted. Returns false
// if the user cancels, the code is denied or the batch does not return 0.
bool TFormErrorList::_sendProductionData()
{
    const QString section = latin1(SECTION_MESSAGE);
    switch (TSecurityCodeDialog::check(this, getFormText(section, MESSAGE_PROMPT_CAPTION),
                                       getFormText(section, MESSAGE_PROMPT), m_runDialog)) {
    case TSecurityCodeDialog::EResult::Cancelled:
        return false;
    case TSecurityCodeDialog::EResult::Denied:
        showStdMessageWarning(getFormText(section, MESSAGE_ACCESS_DENIED));
        return false;
    case TSecurityCodeDialog::EResult::Granted:
        break;
    }
    const int result = runDeviceBatch(m_device, [](CqvnDeviceOperations &device) {
        // The number has to be read first, because the block is built from the device's number and
        // date. If that fails, the batch ends with 1 and nothing is sent.
        if (device.getDeviceNumber() != 0)
            return 1;
        const sDeviceIdentity connected = device.getDeviceIdentity();
        const QByteArray block =
            NProductionData::block(connected.value(E_WDU_DEVICE_NUM).getText(),
                                   connected.value(E_WDU_DEVICE_DATE).getText());
        (void)device.setDeviceData(NProductionData::COMMAND_INDEX, block);
        return 0;
    });
    return result == 0;
}
