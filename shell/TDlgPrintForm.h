#pragma once

#include "TBaseFormqvn.h"

#include <array>

class CCustomData;
class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QStatusBar;

namespace NSTypeDef
{
struct sDataSelect;
}

// Asks which sections of the parameter set go into the printout and, after OK, marks them
// in the caller's selection record.
class TDlgPrintForm : public TBaseFormqvn
{
    Q_OBJECT

public:
    static constexpr const char *TEXT_FILE = "Dialogs";
    static constexpr int CLIENT_WIDTH = 414;
    static constexpr int CLIENT_HEIGHT = 298;
    static constexpr int CHECK_BOX_MIN_WIDTH = 140;

    /// Modal results.
    static constexpr int RESULT_OK = 1;
    static constexpr int RESULT_CANCEL = 2;

    /// Both borrowed; data may be null (then the eight motor boxes are shown).
    TDlgPrintForm(QWidget *owner, NSTypeDef::sDataSelect *selection, CCustomData *data);
    ~TDlgPrintForm() override;

    /// Clears the selection and asks for it in a modal dialog (through runner when given,
    /// else showModal): true when the user chose OK.
    [[nodiscard]] static bool execute(QWidget *owner, NSTypeDef::sDataSelect &selection,
                                      CCustomData *data, const FModalRunner &runner = {});

    /// Takes the texts of "Dialogs" in the option language: 0, or 1 when the file does not
    /// load (the designed captions stay).
    int changeTexte(CCustomData *data);

    void BtnOkClick();
    void BtnCancelClick();
    void BtnHelpClick();

protected:
    /// Escape cancels; Return presses the focused button, else OK.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void _buildControls();
    void _initTexte(CCustomData *data);
    void _setHelpHint();
    /// One motor set with the table of eight speeds (bit 0 of the configuration word).
    static bool _isSingleSet(const CCustomData *data);

    QLabel *LabelAssistent = nullptr;
    QLabel *ImageTitle = nullptr;
    QGroupBox *GroupBoxSelect = nullptr;
    QCheckBox *CBBasicDevice = nullptr;
    QCheckBox *CBDeviceBehavior = nullptr;
    QCheckBox *CBAnalog = nullptr;
    QCheckBox *CBDigitaIIn = nullptr;
    QCheckBox *CBDigitalOut = nullptr;
    std::array<QCheckBox *, 8> CBMotor{};
    QPushButton *BtnHelp = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;
    QStatusBar *StatusBar = nullptr;

    NSTypeDef::sDataSelect *m_selection = nullptr;  // borrowed: the shell owns it
};
