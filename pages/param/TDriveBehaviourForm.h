#pragma once

#include "TBaseFormParam.h"
#include "qvnparamforms_export.h"

#include <QString>
#include <QStringList>

class CCustomData;
class QFrame;
class QLabel;
class QShowEvent;
class TKQComboBox;

// The drive behaviour page: the drive's reaction to the controller-off command, bit 1 of
// the configuration word.
class QVNPARAMFORMS_EXPORT TDriveBehaviourForm : public TBaseFormParam
{
    Q_OBJECT

public:
    static constexpr const char *TEXT_FILE = "ParamDriveBehavior";
    static constexpr int HELP_CONTROLLER_OFF = 12301;
    /// The bit of the configuration word this page owns.
    static constexpr int CONTROLLER_OFF_BIT = 1;
    /// Shown in the list when no item carries the stored bit's value.
    static constexpr const char *UNKNOWN_TEXT = "Unknown";

    TDriveBehaviourForm(QWidget *owner, CCustomData *data);
    ~TDriveBehaviourForm() override;

    /// Loads "ParamDriveBehavior" in the language: captions, the list and the help number;
    /// 1 when it fails (texts kept).
    int changeFormTextFile(EGLanguage language) override;
    /// Title and the controller-off row, no closing line; 1 for a null list.
    int getParamExportList(QStringList *list) override;

    /// Selects the item of the stored bit's value, or shows UNKNOWN_TEXT.
    void FormShow();
    /// Stores the chosen item's value in bit 1 of the configuration word and marks the set.
    void CBControllerOffChange();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _buildControls();
    void _fillList();

    CCustomData *m_data = nullptr;          // borrowed: the main window owns it

    QFrame *BackPanelTop = nullptr;
    QLabel *PanelSubTitle1 = nullptr;
    QLabel *LabelControllerOff = nullptr;
    TKQComboBox *CBControllerOff = nullptr;
};
