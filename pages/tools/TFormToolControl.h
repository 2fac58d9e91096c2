#pragma once

#include "TBaseFormTool.h"
#include "qvntoolforms_export.h"

#include "NSDataConst.h"

#include <QList>

class CCustomData;
class CqvnDeviceOperations;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QShowEvent;

// Who commands each function of the drive (motor-set selection, converter, start and stop,
// direction, speed reference) and which motor set is active: the device's settings shown in
// lists, the chosen ones written into the data model and the device.
class QVNTOOLFORMS_EXPORT TFormToolControl : public TBaseFormTool
{
    Q_OBJECT

public:
    static constexpr const char *TEXT_FILE = "ToolControl";
    static constexpr const char *SOURCE_SECTION = "SRC_1";
    /// Source values: the drive takes the function from outside, or this program commands it.
    static constexpr int SOURCE_OUTSIDE = 0;
    static constexpr int SOURCE_PROGRAM = 1;
    /// The status text of an Apply stopped at the converter question.
    static constexpr int STATUS_CONVERTER_ON = 40;
    /// The status text of an Apply the device took.
    static constexpr int STATUS_SOURCES_APPLIED = 57;
    static constexpr quint8 CMD_SPEED_REFERENCE = 16;

    TFormToolControl(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data);
    ~TFormToolControl() override;

    int changeFormTextFile(EGLanguage language) override;

    /// Reads the device's settings and rebuilds the lists from the data model.
    void FormShow();
    /// Writes the lists' choices into the data model and the device, after the converter
    /// question; a list without a selection leaves its parameter as it is.
    void BtnApplyClick();
    /// A choice in any list: Apply on.
    void _CBoxOnClick();
    /// The motor list follows the motor-set source: enabled only while this program selects.
    void CBMotSelChange();

    QFrame *PanelBack = nullptr;
    QLabel *PanelTitle = nullptr;
    QLabel *LabelMotSel = nullptr;
    QComboBox *CBMotSel = nullptr;
    QLabel *LabelMotLst = nullptr;
    QComboBox *CBMotLst = nullptr;
    QLabel *LabelIne = nullptr;
    QComboBox *CBIne = nullptr;
    QLabel *LabelStart = nullptr;
    QComboBox *CBStart = nullptr;
    QLabel *LabelRev = nullptr;
    QComboBox *CBRev = nullptr;
    QLabel *LabelRef = nullptr;
    QComboBox *CBRef = nullptr;
    QFrame *Separator = nullptr;
    QPushButton *BtnApply = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct sSetting
    {
        CWduData id;
        QComboBox *list;
    };

    void _buildControls();
    void _initTexte();
    void _setHelpContext();
    void _fillSourceLists();
    void _fillMotorList();
    /// The lists in the order Apply writes them.
    QList<sSetting> _settings() const;

    CqvnDeviceOperations *const m_device;       // borrowed: the polling thread
    CCustomData *const m_data;                  // borrowed: the main window owns it
};
