/*
 * Shows the software and hardware data of the connected device and loads a new firmware file into
 * it. Showing the page runs FormShow(), which reads the device in one batch and then fills the
 * value labels. A click on the download button reads the device again, passes the gates for boot
 * loader and converter, and enters _download(), where the file is chosen, parsed, checked against
 * the print code and sent. The print code picks the file kind both in the dialog and in the check;
 * the run-time values carry the online and boot loader state between the steps.
 */
#include "TFormVersionInfo.h"

#include "CBusyCursor.h"

#include "TDlgFirmwareForm.h"
#include "sFWInfo.h"

#include "CAdvData.h"
#include "CCustomData.h"
#include "CqvnDeviceOperations.h"
#include "NSDataConst.h"
#include "NSRecordFile.h"

#include "CUserFileFolder.h"
#include "CUserLevel.h"

#include "CIniFile.h"
#include "NClock.h"
#include "NCodePage1252.h"
#include "NMessageBox.h"
#include "NNumberParse.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <utility>

namespace
{
Q_LOGGING_CATEGORY(lcVersionInfo, "qvn.diag.version")

constexpr int LANGUAGE_BYTE = 0xFF;
constexpr int LOW_BYTE = 0xFF;
constexpr int WORD = 0xFFFF;

// Texts of "VersionInfo".
constexpr const char *SECTION_MAIN = "Main";
constexpr const char *SECTION_SOFTWARE = "Software";
constexpr const char *SECTION_HARDWARE = "Hardware";
constexpr const char *SECTION_MESSAGE = "Message";
constexpr unsigned TEXT_TITLE = 0;
constexpr unsigned TEXT_BOX_TITLE = 0;
// Comes right after the five row names, which take texts 1 to 5 of the section, so a further
// software row would shift it.
constexpr unsigned TEXT_DOWNLOAD = 6;

// The open dialog by the kind of file.
constexpr const char *S19_SUFFIX = "s19";
constexpr const char *S3_SUFFIX = "s3";
constexpr const char *FILTER_TEXT = "Firmware file";

// The header (S0) record of an ".s19" file, as the reader gives its bytes.
constexpr int S0_NAME_OFFSET = 2;           // bytes of the header record, after its address
// The name fills bytes 2 to 17 and the codes begin right behind it at 18; a change of this length
// has to move S0_CODES_OFFSET too.
constexpr int S0_NAME_LENGTH = 16;
constexpr int S0_CODES_OFFSET = 18;         // the print codes as digits, up to the checksum

// The [Info] keys of an ".s3" file and their defaults.
constexpr const char *KEY_PCB_CODE = "PCBCODE";
constexpr const char *KEY_PCB_NUMBER = "PCBNUMBER";
constexpr const char *KEY_VERSION = "FIRMWAREVERSION";
constexpr const char *KEY_NAME = "FIRMWARENAME";
constexpr const char *KEY_STATUS = "FIRMWARESTATUS";
constexpr const char *KEY_DATE = "FIRMWAREDATE";
// A file without the key yields the single code 0. _checkFirmware() takes the ".s3" path from
// print code 16 up, so such a file is refused there.
constexpr const char *DEFAULT_PCB_CODE = "0";
constexpr const char *DEFAULT_PCB_NUMBER = "00000000";
constexpr const char *DEFAULT_NAME = "Nobody";
constexpr const char *DEFAULT_STATUS = "Beta";
constexpr const char *DEFAULT_DATE = "01.01.2005";
constexpr const char *SOFTWARE_PREFIX = "Software : ";

constexpr int PANEL_MARGIN = 12;
constexpr int BOX_SPACING = 12;
constexpr int ROW_SPACING = 6;
constexpr int COLUMN_SPACING = 10;
constexpr int TITLE_HEIGHT = 20;
constexpr int TITLE_INDENT = 4;
constexpr int VALUE_MIN_WIDTH = 120;
constexpr int BUTTON_MIN_WIDTH = 140;

QLabel *makeLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLabel *makeValue(QWidget *parent, const char *name)
{
    QLabel *label = makeLabel(parent, name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(VALUE_MIN_WIDTH);
    return label;
}

/// A line without its line end.
QByteArray withoutLineEnd(QByteArray line)
{
    // The file is opened without text mode, so "\r\n" can arrive whole; both characters go, in
    // whichever order they stand.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

/// The print codes of "PCBCODE", taken from its end up to the first empty part.
QList<int> printCodesOf(QString text)
{
    // "16;17;18" gives 18, 17, 16. An empty part ends the walk: "16;;18" gives just 18, and a
    // trailing separator gives an empty list, which matches no print code.
    QList<int> codes;
    for (;;) {
        const qsizetype separator = text.lastIndexOf(u';');
        const QString part = separator < 0 ? text : text.mid(separator + 1);
        if (part.isEmpty())
            break;
        codes.append(NNumberParse::readInteger(part, 0));
        text = separator < 0 ? QString() : text.left(separator);
    }
    return codes;
}
} // namespace

TFormVersionInfo::TFormVersionInfo(QWidget *owner, CqvnDeviceOperations *device,
                                   CCustomData *data)
    : TBaseDiagParam(owner)
    , m_device(device)
    , m_data(data)
{
    setObjectName(QStringLiteral("FormVersionInfo"));
    CUserLevel::setTag(this, FORM_TAG);
    // The controls come first: _initTexte(), reached through changeFormTextFile(), writes to the
    // labels without a null test, and setBackPanel() needs the panel built here.
    _buildControls();
    // Inside the constructor this call reaches this class's own override. Its result is dropped:
    // when the texts cannot be loaded, the page still exists, with empty captions.
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
    setBackPanel(BackPanel);
}

TFormVersionInfo::~TFormVersionInfo() = default;

void TFormVersionInfo::_buildControls()
{
    auto *background = new QVBoxLayout(PanelBackGround);
    BackPanel = new QFrame(PanelBackGround);
    BackPanel->setObjectName(QStringLiteral("BackPanel"));
    CUserLevel::setTag(BackPanel, BACK_PANEL_TAG);
    background->addWidget(BackPanel);

    auto *back = new QHBoxLayout(BackPanel);
    back->setContentsMargins(PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN);
    back->setSpacing(BOX_SPACING);

    // One box: a title over rows of a name and its value.
    const auto makeBox = [this, back](QLabel *&title, const char *titleName) {
        auto *box = new QVBoxLayout;
        box->setSpacing(ROW_SPACING);
        title = makeLabel(BackPanel, titleName);
        title->setFixedHeight(TITLE_HEIGHT);
        title->setIndent(TITLE_INDENT);
        setSectionTitle(title);
        box->addWidget(title);
        auto *rows = new QGridLayout;
        rows->setHorizontalSpacing(COLUMN_SPACING);
        rows->setVerticalSpacing(ROW_SPACING);
        rows->setColumnStretch(1, 1);
        box->addLayout(rows);
        back->addLayout(box, 1);
        return std::pair{box, rows};
    };
    const auto addRow = [this](QGridLayout *rows, QLabel *&name, const char *nameName,
                               QLabel *&value, const char *valueName) {
        // rowCount() is already 1 for an empty grid, so the first pair goes into row 1 and each
        // later pair into the row below.
        const int row = rows->rowCount();
        name = makeLabel(BackPanel, nameName);
        value = makeValue(BackPanel, valueName);
        rows->addWidget(name, row, 0);
        rows->addWidget(value, row, 1);
    };

    auto [software, softwareRows] = makeBox(PanelSWTitle, "PanelSWTitle");
    addRow(softwareRows, LSWVersion, "LSWVersion", LSWVersionV, "LSWVersionV");
    addRow(softwareRows, LSWDate, "LSWDate", LSWDateV, "LSWDateV");
    addRow(softwareRows, LSWName, "LSWName", LSWNameV, "LSWNameV");
    addRow(softwareRows, LSWType, "LSWType", LSWTypeV, "LSWTypeV");
    addRow(softwareRows, LSWIdent, "LSWIdent", LSWIdentV, "LSWIdentV");
    BtnDownload = new QPushButton(BackPanel);
    BtnDownload->setObjectName(QStringLiteral("BtnDownload"));
    BtnDownload->setMinimumWidth(BUTTON_MIN_WIDTH);
    CUserLevel::setTag(BtnDownload, DOWNLOAD_TAG);
    software->addSpacing(ROW_SPACING);
    software->addWidget(BtnDownload, 0, Qt::AlignRight);
    software->addStretch(1);
    connect(BtnDownload, &QPushButton::clicked, this, &TFormVersionInfo::BtnDownloadClick);

    auto [hardware, hardwareRows] = makeBox(PanelHWTitle, "PanelHWTitle");
    addRow(hardwareRows, LHWCpu, "LHWCpu", LHWCpuV, "LHWCpuV");
    addRow(hardwareRows, LHWPrintCode, "LHWPrintCode", LHWPrintCodeV, "LHWPrintCodeV");
    addRow(hardwareRows, LHWPowerCode, "LHWPowerCode", LHWPowerCodeV, "LHWPowerCodeV");
    addRow(hardwareRows, LHWDeviceType, "LHWDeviceType", LHWDeviceTypeV, "LHWDeviceTypeV");
    addRow(hardwareRows, LHWSerial, "LHWSerial", LHWSerialV, "LHWSerialV");
    addRow(hardwareRows, LHWDeliverDate, "LHWDeliverDate", LHWDeliverDateV, "LHWDeliverDateV");
    addRow(hardwareRows, LHWVersion, "LHWVersion", LHWVersionV, "LHWVersionV");
    addRow(hardwareRows, LHWEprom, "LHWEprom", LHWEpromV, "LHWEpromV");
    // The power code row is built and filled like the others but stays hidden. Its label keeps its
    // place in the name list of _initTexte(), so the captions after it keep their text numbers.
    LHWPowerCode->hide();
    LHWPowerCodeV->hide();
    hardware->addStretch(1);
}

int TFormVersionInfo::changeFormTextFile(EGLanguage language)
{
    if (getFormTextFile(QString::fromLatin1(TEXT_FILE), language) != 0)
        return 1;
    _initTexte();
    _setHelpContext();
    // The font follows the low byte of the language in the run-time data, not the parameter;
    // without a data model the language of the options stands in.
    const EGLanguage shown = m_data
        ? EGLanguage(m_data->getRntData(E_RNT_LANGUAGE).getInt() & LANGUAGE_BYTE)
        : LANGUAGE_OF_OPTIONS;
    setFontCharset(this, shown);
    return 0;
}

void TFormVersionInfo::_initTexte()
{
    const QString main = QString::fromLatin1(SECTION_MAIN);
    const QString software = QString::fromLatin1(SECTION_SOFTWARE);
    const QString hardware = QString::fromLatin1(SECTION_HARDWARE);
    PanelFormTitle->setText(getFormText(main, TEXT_TITLE));
    PanelSWTitle->setText(getFormText(software, TEXT_BOX_TITLE));
    const QList<QLabel *> softwareNames = {LSWVersion, LSWDate, LSWName, LSWType, LSWIdent};
    // The position in the list gives the text number: LSWVersion at 0 takes text 1, LSWIdent at 4
    // takes text 5. Reordering the list would swap captions.
    for (qsizetype i = 0; i < softwareNames.size(); ++i)
        softwareNames[i]->setText(getFormText(software, unsigned(i + 1)));
    BtnDownload->setText(getFormText(software, TEXT_DOWNLOAD));
    PanelHWTitle->setText(getFormText(hardware, TEXT_BOX_TITLE));
    const QList<QLabel *> hardwareNames = {LHWCpu,    LHWPrintCode,   LHWPowerCode,
                                           LHWDeviceType, LHWSerial, LHWDeliverDate,
                                           LHWVersion, LHWEprom};
    for (qsizetype i = 0; i < hardwareNames.size(); ++i)
        hardwareNames[i]->setText(getFormText(hardware, unsigned(i + 1)));
}

void TFormVersionInfo::_setHelpContext()
{
    setHelpContext(BtnDownload, HELP_DOWNLOAD);
}

void TFormVersionInfo::setDialogRunner(FDialogRunner runner)
{
    m_runDialog = std::move(runner);
}

int TFormVersionInfo::runDialog(QDialog &dialog)
{
    return m_runDialog ? m_runDialog(dialog) : dialog.exec();
}

void TFormVersionInfo::showEvent(QShowEvent *event)
{
    // The labels are filled before the base class handles the event, and each show reads the
    // device again.
    FormShow();
    TBaseDiagParam::showEvent(event);
}

int TFormVersionInfo::_printCode() const
{
    // Looked up anew at each call, so a device read in between can change the answer. A stored
    // 0x0110 gives 16, the first code of the ".s3" kind.
    return connectedDevice(m_device).value(E_WDU_PRINTCODE).getInt() & LOW_BYTE;
}

int TFormVersionInfo::_rntValue(ERunTimeData id) const
{
    // Without a data model the answer is 0, which the callers take as not online, no boot loader
    // and no converter.
    return m_data ? m_data->getRntData(id).getInt() : 0;
}

void TFormVersionInfo::_showOffline(QLabel *label) const
{
    label->setText(QString::fromLatin1(OFFLINE_TEXT));
}

void TFormVersionInfo::FormShow()
{
    if (!m_data)
        return;
    // Set inside the batch right after the read, so that state and values belong to the same
    // exchange. If the batch body does not run, it stays false and the page shows the offline
    // texts.
    bool online = false;
    int deviceNumber = 1;
    (void)runDeviceBatch(m_device, [&online, &deviceNumber](CqvnDeviceOperations &device) {
        (void)device.getWduInfos();
        online = device.isDevOnline() == CqvnDeviceOperations::DEV_ONLINE;
        if (online)
            deviceNumber = device.getDeviceNumber();
        return 0;
    });
    const sDeviceIdentity connected = connectedDevice(m_device);
    const auto text = [&connected](CWduData id) { return connected.value(id).getText(); };
    const auto lowByte = [&connected](CWduData id) {
        return QString::number(connected.value(id).getInt() & LOW_BYTE);
    };
    if (online) {
        // 0x0203 is shown as "2.3": 515 >> 8 is 2 and the low byte is 3. The second part is not
        // padded, so 0x020A gives "2.10". The mask keeps a negative value from reaching the text
        // with its sign.
        const int version = connected.value(E_WDU_SW_VERSION).getInt() & WORD;
        LSWVersionV->setText(QStringLiteral("%1.%2").arg(version >> 8).arg(version & LOW_BYTE));
        LSWDateV->setText(text(E_WDU_SW_DATE));
        LSWNameV->setText(text(E_WDU_SW_NAME));
        LSWTypeV->setText(text(E_WDU_SW_TYPE));
        LSWIdentV->setText(text(E_WDU_SW_IDENT));
    } else {
        for (QLabel *label : {LSWVersionV, LSWDateV, LSWNameV, LSWTypeV, LSWIdentV})
            _showOffline(label);
    }

    if (online) {
        // With a device number other than 0 the method ends here: the software values are already
        // new, the hardware labels are not touched.
        if (deviceNumber != 0)
            return;                             // the hardware values stay as they were
        LHWCpuV->setText(lowByte(E_WDU_CPU_VERSION));
        LHWPrintCodeV->setText(lowByte(E_WDU_PRINTCODE));
        LHWPowerCodeV->setText(lowByte(E_WDU_POWERCODE));
        LHWDeviceTypeV->setText(text(E_WDU_DEVICE_TYPE));
        LHWSerialV->setText(text(E_WDU_DEVICE_NUM));
        LHWDeliverDateV->setText(text(E_WDU_DEVICE_DATE));
        LHWVersionV->setText(text(E_WDU_DEVICE_HWV));
        LHWEpromV->setText(text(E_WDU_DEVICE_EPROM));
        return;
    }
    // Reached only when offline. With the boot loader running, CPU version and print code can
    // still be shown; the remaining hardware labels go to the offline text in both cases.
    if (_rntValue(E_RNT_BOOT_LOADER) == 1) {
        // the boot loader answers the device-information request
        LHWCpuV->setText(lowByte(E_WDU_CPU_VERSION));
        LHWPrintCodeV->setText(lowByte(E_WDU_PRINTCODE));
    } else {
        _showOffline(LHWCpuV);
        _showOffline(LHWPrintCodeV);
    }
    for (QLabel *label : {LHWPowerCodeV, LHWDeviceTypeV, LHWSerialV, LHWDeliverDateV,
                          LHWVersionV, LHWEpromV})
        _showOffline(label);
}

void TFormVersionInfo::BtnDownloadClick()
{
    const CBusyCursor busy;                     // dialogs and boxes included
    if (!m_data)
        return;
    // offline, only a running boot loader is read and loaded; both reads in one batch
    const bool offline = _rntValue(E_RNT_ONLINE) != 1;
    (void)runDeviceBatch(m_device, [this, offline](CqvnDeviceOperations &device) {
        // Offline, the boot loader request comes before the test of E_RNT_BOOT_LOADER, which would
        // otherwise judge an older state. Online, the batch goes straight to the device
        // information.
        if (offline) {
            (void)device.isInBootloader();
            if (_rntValue(E_RNT_BOOT_LOADER) != 1)
                return 1;
        }
        return device.getWduInfos();
    });
    // The batch result is dropped, so the same condition is tested again here to leave the method.
    // Without this, an offline device would get as far as the file dialog.
    if (offline && _rntValue(E_RNT_BOOT_LOADER) != 1)
        return;
    if (_rntValue(E_RNT_CONVERTER_ENABLED) == 1) {
        showStdMessageError(getFormText(QString::fromLatin1(SECTION_MESSAGE),
                                        MESSAGE_CONVERTER_ON));
        return;
    }
    _download();
    // Runs after a cancelled or refused download too, so the labels are read afresh in those cases
    // as well.
    FormShow();
}

void TFormVersionInfo::_download()
{
    const CUserFileFolder folder(EUserFile::Firmware);
    // Print code 15 still asks for "*.s19", 16 for "*.s3". The code rests on the device
    // information that BtnDownloadClick() has requested just before.
    const bool s19 = _printCode() < S3_PRINT_CODE;
    const QString suffix = QString::fromLatin1(s19 ? S19_SUFFIX : S3_SUFFIX);
    const QString pattern = QStringLiteral("*.") + suffix;
    QFileDialog OpenDialog(this);
    OpenDialog.setObjectName(QStringLiteral("OpenDialog"));
    OpenDialog.setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog.setFileMode(QFileDialog::ExistingFile);
    OpenDialog.setDefaultSuffix(suffix);
    OpenDialog.setNameFilter(QString::fromLatin1(FILTER_TEXT) + QStringLiteral(" (")
                             + pattern + u')');
    OpenDialog.setDirectory(folder.startFolder());
    OpenDialog.selectFile(pattern);
    if (runDialog(OpenDialog) != QDialog::Accepted || OpenDialog.selectedFiles().isEmpty())
        return;
    const QString file = OpenDialog.selectedFiles().constFirst();

    const QString messages = QString::fromLatin1(SECTION_MESSAGE);
    // The whole file is parsed before this method addresses the device or asks the user to
    // confirm, so a damaged file ends in a message with nothing sent.
    if (_checkFile(file) != 0) {
        showStdMessageError(getFormText(messages, MESSAGE_WRONG_FILE));
        return;
    }
    if (_rntValue(E_RNT_BOOT_LOADER) == 0) {
        (void)runDeviceOperation(m_device, [](CqvnDeviceOperations &device) {
            return device.getDeviceNumber();
        });
    }
    if (_checkFirmware(file) != 0)
        return;                                 // the checks have said why, or the user No
    // The lambda holds file by reference, so the operation has to be finished when the call
    // returns; its result is used at once below.
    const int result = runDeviceOperation(m_device, [&file](CqvnDeviceOperations &device) {
        return device.downLoadFirmware(file);
    });
    if (result == 1)
        showStdMessageError(getFormText(messages, MESSAGE_DOWNLOAD_FAILED));
    folder.remember(file);
    // Blocks for 2000 ms and has to stay last: the FormShow() that follows in BtnDownloadClick()
    // would otherwise address the device during its restart.
    NClock::sleepFor(DOWNLOAD_WAIT);            // the new firmware starts
}

int TFormVersionInfo::_checkFile(const QString &file)
{
    QString reason;
    if (NSRecordFile::readDataRecords(file, nullptr, &reason))
        return 0;
    // The detailed reason goes to the log alone; the user gets the general wrong-file message from
    // _download().
    qCInfo(lcVersionInfo) << "firmware file refused:" << reason;
    return 1;
}

int TFormVersionInfo::_checkFirmware(const QString &file)
{
    // The kind follows from the print code, not from the file name: with print code 7 a file named
    // "*.s3" is still checked as ".s19".
    return _printCode() < S3_PRINT_CODE ? _checkS19Firmware(file) : _checkS3Firmware(file);
}

int TFormVersionInfo::_checkS19Firmware(const QString &file)
{
    QFile text(file);
    if (!text.open(QIODevice::ReadOnly) || text.atEnd())
        return 1;
    NSRecordFile::sRecord header;
    // The first line has to be the S0 record; a file that begins with a record of another type is
    // refused.
    if (!NSRecordFile::parseLine(withoutLineEnd(text.readLine()), &header) || header.type != 0)
        return 1;
    bool accepted = false;
    // Each byte is compared on its own: with "137" from byte 18 on, a device with print code 7
    // matches at the third. A record that ends before byte 18 holds no codes and is refused.
    for (const char code : header.addressAndData.mid(S0_CODES_OFFSET)) {
        const int value = code >= '0' && code <= '9' ? code - '0' : 0;
        if (value == _printCode()) {
            accepted = true;
            break;
        }
    }
    const QString messages = QString::fromLatin1(SECTION_MESSAGE);
    if (!accepted) {
        showStdMessageError(getFormText(messages, MESSAGE_WRONG_DEVICE));
        return 1;
    }
    QByteArray name = header.addressAndData.mid(S0_NAME_OFFSET, S0_NAME_LENGTH);
    // A name shorter than its 16 bytes ends at the first zero byte: "ABC" followed by zeros is
    // shown as "ABC".
    const qsizetype end = name.indexOf('\0');
    if (end >= 0)
        name.truncate(end);
    const QString question = QString::fromLatin1(SOFTWARE_PREFIX) + NCodePage1252::decode(name)
                             + u'\n' + getFormText(messages, MESSAGE_QUESTION);
    // Yes alone gives 0; another way of closing the box counts as a refusal and stops the
    // download.
    return NMessageBox::show(QString(), question, EMsgButtons::YesNo, EMsgIcon::Question)
                   == EMsgResult::Yes
               ? 0
               : 1;
}

int TFormVersionInfo::_checkS3Firmware(const QString &file)
{
    if (!QFileInfo::exists(file))
        return 1;
    NSTypeDef::sFWInfo info;
    if (_getS3FileInfo(info, file) != 0)
        return 1;
    // The codes here are whole numbers, so "16;17" accepts a device with print code 17. Testing
    // before the dialog spares the user a question about a file for another device.
    if (!info.printCodes.contains(_printCode())) {
        showStdMessageError(getFormText(QString::fromLatin1(SECTION_MESSAGE),
                                        MESSAGE_WRONG_DEVICE));
        return 1;
    }
    TDlgFirmwareForm dialog(this, &info);
    return runDialog(dialog) == TDlgFirmwareForm::RESULT_YES ? 0 : 1;
}

int TFormVersionInfo::_getS3FileInfo(NSTypeDef::sFWInfo &info, const QString &file)
{
    QFile readable(file);
    // Tests that the file can be read at all, because the reads below fall back to defaults and
    // their results would not tell an unreadable file from one without keys.
    if (!readable.open(QIODevice::ReadOnly))
        return 1;
    readable.close();
    const CIniFile ini(file);
    const QString section = QString::fromLatin1(INFO_SECTION);
    const auto read = [&ini, &section](const char *key, const char *defaultValue) {
        return ini.readString(section, QString::fromLatin1(key),
                              QString::fromLatin1(defaultValue));
    };
    info = NSTypeDef::sFWInfo();
    info.printCodes = printCodesOf(read(KEY_PCB_CODE, DEFAULT_PCB_CODE));
    info.pcbNumber = read(KEY_PCB_NUMBER, DEFAULT_PCB_NUMBER);
    // Text that gives no number becomes version 0.0 and does not make the read fail.
    info.version = NNumberParse::toDouble(read(KEY_VERSION, "")).value_or(0.0);
    info.name = read(KEY_NAME, DEFAULT_NAME);
    info.status = read(KEY_STATUS, DEFAULT_STATUS);
    info.date = read(KEY_DATE, DEFAULT_DATE);
    return 0;
}
