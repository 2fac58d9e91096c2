#pragma once

#include "TBaseParamDialog.h"
#include "qvnparamforms_export.h"

#include "EGLanguage.h"

#include <QString>

class CCustomData;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;

// The encoder of one motor set in two steps: connected, zero-speed detection only and the
// wiring first, then the wiring picture and the impulses per revolution. Writes the encoder
// word only with the closing OK. Used by the motor pages of this library only; exported for
// the tests.
class QVNPARAMFORMS_EXPORT TDlgEncoderForm : public TBaseParamDialog
{
    Q_OBJECT

public:
    /// Bit 15 of the encoder word: the encoder serves only for zero-speed detection.
    static constexpr int ZERO_SPEED_ONLY = 0x8000;
    /// Added to the impulses for a two-wire encoder.
    static constexpr int TWO_WIRES = 100;
    /// Items of RgEncoderType.
    static constexpr int ITEM_TWO_WIRES = 0;
    static constexpr int ITEM_THREE_WIRES = 1;

    TDlgEncoderForm(QWidget *owner, CCustomData *data, int motor);
    ~TDlgEncoderForm() override;

    /// Loads "Dialogs" in the language and sets the texts: 0 loaded, 1 not.
    int changeFormTextFile(EGLanguage language) override;

    void BtnOkClick();
    void BtnBackClick();
    void CbEncoderAvClick();
    void RgEncoderTypeChange();
    void CbInpulseChange();

    /// The zero-speed box as read from the encoder word, for the motor export.
    [[nodiscard]] bool isZeroSpeedOnly() const;
    [[nodiscard]] QString zeroSpeedCaption() const;
    /// The item of RgEncoderType that is checked.
    [[nodiscard]] int encoderTypeIndex() const;

private:
    void _buildControls();
    QWidget *_buildTypeStep();
    QWidget *_buildImpulseStep();
    void _loadData();
    void _setEncoderType(int item);
    void _showOkCaption();
    [[nodiscard]] int _encoderWord() const;
    [[nodiscard]] bool _onFirstStep() const;

    CCustomData *m_data = nullptr;      // borrowed: the page's data set
    int m_motor = 0;
    bool m_okCloses = true;             ///< false while OK leads to the second step

    QStackedWidget *PageControl = nullptr;
    QWidget *TabSheet1 = nullptr;
    QCheckBox *CbEncoderAv = nullptr;
    QCheckBox *CbEncoderN0 = nullptr;
    QGroupBox *RgEncoderType = nullptr;
    QRadioButton *RbTwoWires = nullptr;
    QRadioButton *RbThreeWires = nullptr;
    QWidget *TabSheet2 = nullptr;
    QLabel *LMDLImage = nullptr;
    QLabel *LabelGND = nullptr;
    QLabel *Label5V = nullptr;
    QLabel *LabelX43 = nullptr;
    QLabel *LabelX48 = nullptr;
    QLabel *LabelX410 = nullptr;
    QLabel *LabelImpulse = nullptr;
    QComboBox *CbInpulse = nullptr;
    QPushButton *BtnBack = nullptr;
};
