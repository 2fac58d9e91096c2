#pragma once

#include "TBaseFormParam.h"
#include "qvnparamforms_export.h"

class CCustomData;
class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QRadioButton;
class QShowEvent;
class TRoundRectShape;

// The choice between eight motor sets and one motor set with a table of eight speeds: bit 0
// of the configuration word. The navigation follows the word on every show and change.
class QVNPARAMFORMS_EXPORT TMotOrSpeedSelFrm : public TBaseFormParam
{
    Q_OBJECT

public:
    static constexpr const char *TEXT_FILE = "ParamMotor";
    /// Item of RGMotSpeedSel.
    static constexpr int ITEM_EIGHT_MOTORS = 0;
    static constexpr int ITEM_EIGHT_SPEEDS = 1;

    TMotOrSpeedSelFrm(QWidget *owner, CCustomData *data);
    ~TMotOrSpeedSelFrm() override;

    /// Loads "ParamMotor" in the language, sets the texts and releases the file; 1 when it fails.
    int changeFormTextFile(EGLanguage language) override;

    /// Shows the stored choice, updates the navigation and locks the choice under protection.
    void FormShow();
    /// Stores the chosen item in bit 0, marks the data set and updates the navigation.
    void RGMotSpeedSelClick();

    /// The selected item, -1 for none.
    int itemIndex() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _buildControls();
    void _select(int item);

    CCustomData *m_data = nullptr;          // borrowed: the main window owns it

    QFrame *BackPanel = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;
    TRoundRectShape *Shape1 = nullptr;
    QLabel *Image3 = nullptr;
    QLabel *LabelInfo = nullptr;
    QGroupBox *RGMotSpeedSel = nullptr;
    QButtonGroup *m_items = nullptr;        // the two items of RGMotSpeedSel
};
