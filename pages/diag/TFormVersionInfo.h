#pragma once

#include "TBaseDiagParam.h"
#include "qvndiagforms_export.h"

#include "NSDataConst.h"

#include <QString>

#include <chrono>
#include <functional>

class CCustomData;
class CqvnDeviceOperations;
class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QShowEvent;

namespace NSTypeDef
{
struct sFWInfo;
}

// The version page: the software and hardware data of the connected device, and the
// download of a new firmware file, checked whole and against the device's print code
// before it is sent.
class QVNDIAGFORMS_EXPORT TFormVersionInfo : public TBaseDiagParam
{
    Q_OBJECT

public:
    static constexpr const char *TEXT_FILE = "VersionInfo";
    static constexpr int FORM_TAG = 3000;
    static constexpr int BACK_PANEL_TAG = 3010;
    static constexpr int DOWNLOAD_TAG = 3011;
    static constexpr int HELP_DOWNLOAD = 11101;
    /// From this print code on the firmware comes as an ".s3" file, below as ".s19".
    static constexpr int S3_PRINT_CODE = 16;
    static constexpr std::chrono::milliseconds DOWNLOAD_WAIT{2000};
    static constexpr const char *OFFLINE_TEXT = "offline";
    static constexpr const char *INFO_SECTION = "Info";
    /// Texts of section "Message".
    static constexpr unsigned MESSAGE_WRONG_DEVICE = 1;
    static constexpr unsigned MESSAGE_QUESTION = 2;
    static constexpr unsigned MESSAGE_WRONG_FILE = 4;
    static constexpr unsigned MESSAGE_DOWNLOAD_FAILED = 7;
    static constexpr unsigned MESSAGE_CONVERTER_ON = 8;

    TFormVersionInfo(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data);
    ~TFormVersionInfo() override;

    /// Loads "VersionInfo" in the language: captions and help number; 1 when it fails.
    int changeFormTextFile(EGLanguage language) override;

    /// Reads the device information and shows the values.
    void FormShow();
    /// Checks a firmware file chosen by the user and loads it into the device.
    void BtnDownloadClick();

    /// The file as the download reads it: 0 when the download can send it whole.
    int _checkFile(const QString &file);
    /// The check of the file against the print code, by its kind; 0: send the file.
    int _checkFirmware(const QString &file);
    /// The print codes of the S0 record, then the user's answer; 0: confirmed.
    int _checkS19Firmware(const QString &file);
    /// The print codes of the [Info] section, then the firmware dialog; 0: confirmed.
    int _checkS3Firmware(const QString &file);
    /// Reads the [Info] section into the record; 0 when the file could be read.
    int _getS3FileInfo(NSTypeDef::sFWInfo &info, const QString &file);

    using FDialogRunner = std::function<int(QDialog &dialog)>;
    /// Runs the page's dialogs (the open dialog, the firmware dialog) in place of exec(); an
    /// empty runner restores exec().
    void setDialogRunner(FDialogRunner runner);

protected:
    void showEvent(QShowEvent *event) override;
    int runDialog(QDialog &dialog);

private:
    void _buildControls();
    void _initTexte();
    void _setHelpContext();
    /// The low 8 bits of the data set's print code.
    int _printCode() const;
    int _rntValue(ERunTimeData id) const;
    /// From the open dialog to the wait after the download, once the gate let it through.
    void _download();
    void _showOffline(QLabel *label) const;

    CqvnDeviceOperations *m_device = nullptr;   // borrowed: the main window owns it
    CCustomData *m_data = nullptr;              // borrowed: the main window owns it
    FDialogRunner m_runDialog;                  // empty: exec()

    QFrame *BackPanel = nullptr;
    QLabel *PanelSWTitle = nullptr;
    QLabel *LSWVersion = nullptr;
    QLabel *LSWDate = nullptr;
    QLabel *LSWName = nullptr;
    QLabel *LSWType = nullptr;
    QLabel *LSWIdent = nullptr;
    QLabel *LSWVersionV = nullptr;
    QLabel *LSWDateV = nullptr;
    QLabel *LSWNameV = nullptr;
    QLabel *LSWTypeV = nullptr;
    QLabel *LSWIdentV = nullptr;
    QPushButton *BtnDownload = nullptr;
    QLabel *PanelHWTitle = nullptr;
    QLabel *LHWCpu = nullptr;
    QLabel *LHWPrintCode = nullptr;
    QLabel *LHWPowerCode = nullptr;
    QLabel *LHWDeviceType = nullptr;
    QLabel *LHWSerial = nullptr;
    QLabel *LHWDeliverDate = nullptr;
    QLabel *LHWVersion = nullptr;
    QLabel *LHWEprom = nullptr;
    QLabel *LHWCpuV = nullptr;
    QLabel *LHWPrintCodeV = nullptr;
    QLabel *LHWPowerCodeV = nullptr;
    QLabel *LHWDeviceTypeV = nullptr;
    QLabel *LHWSerialV = nullptr;
    QLabel *LHWDeliverDateV = nullptr;
    QLabel *LHWVersionV = nullptr;
    QLabel *LHWEpromV = nullptr;
};
