#pragma once

#include "TBaseDiagDialog.h"
#include "qvndiagforms_export.h"

class QGroupBox;
class QLabel;

namespace NSTypeDef
{
struct sFWInfo;
}

// Asks whether the firmware of an ".s3" file is to be loaded, showing its name, version,
// status and date. Yes and No close it with RESULT_YES and RESULT_NO.
class QVNDIAGFORMS_EXPORT TDlgFirmwareForm : public TBaseDiagDialog
{
    Q_OBJECT

public:
    static constexpr const char *TEXT_FILE = "VersionInfo";
    static constexpr int RESULT_YES = 6;
    static constexpr int RESULT_NO = 7;
    static constexpr int FORM_MIN_WIDTH = 254;
    static constexpr int FORM_MIN_HEIGHT = 222;
    static constexpr int IMAGE_SIZE = 32;
    static constexpr const char *VERSION_PATTERN = "0.###";

    /// info may be null: the value labels stay empty then.
    TDlgFirmwareForm(QWidget *owner, const NSTypeDef::sFWInfo *info);
    ~TDlgFirmwareForm() override;

private:
    void _buildControls();
    void _initTexte();

    QLabel *LabelQuestion = nullptr;
    QLabel *Image2 = nullptr;
    QGroupBox *GBDetails = nullptr;
    QLabel *LabelNameN = nullptr;
    QLabel *LabelVersionN = nullptr;
    QLabel *LabelStatusN = nullptr;
    QLabel *LabelDateN = nullptr;
    QLabel *LabelNameV = nullptr;
    QLabel *LabelVersionV = nullptr;
    QLabel *LabelStatusV = nullptr;
    QLabel *LabelDateV = nullptr;
};
