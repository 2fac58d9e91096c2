#pragma once

#include "TBaseFormMotorPar0.h"
#include "qvnparamforms_export.h"

#include "NSMD_UNI.h"

#include <QString>
#include <QStringList>

class CEditValue;
class QComboBox;
class QLabel;
class QToolButton;
class TKQIntEdit;
class TKQRealEdit;
enum class IE_Error : quint8;
enum class RE_Error : quint8;

// The thirteen motor rows that every device protocol carries, as universal motor data of the
// current motor set: rated speed, acceleration and deceleration (each with the calculator),
// rated and maximum current, I²t time, poles, encoder, rated slip, the two speed tolerances,
// modulation frequency and the temperature sensor. Limits follow the rated speed and the
// catalogue entry of the device's article.
//
// A variant page on it overrides changeFormTextFile (running this one first) and
// getParamExtendedExpList (running this one for the common rows); its show handler calls
// fillForm, refills its own rows and then calls setTableLimits. It fills CbEncoder with its
// own list (or keeps the design list), may hide rows (setRowShown) and may change limits
// after setTableLimits.
class QVNPARAMFORMS_EXPORT TBaseFormMotorPar1 : public TBaseFormMotorPar0
{
    Q_OBJECT

public:
    /// The rows of the common table, in table order; also their grid rows.
    enum ERow : int {
        ROW_RATED_SPEED,
        ROW_ACC,
        ROW_DEC,
        ROW_RATED_CURRENT,
        ROW_MAX_CURRENT,
        ROW_I2T,
        ROW_POLES,
        ROW_ENCODER,
        ROW_SLIP,
        ROW_SPEED_OK,
        ROW_SPEED_ZERO,
        ROW_MOD_FREQUENCY,
        ROW_TEMPERATURE_SENSOR,
        ROWS
    };

    static constexpr int RATED_SPEED_MAX = 320000;
    /// The development device's bounds: what its signed 16-bit words carry.
    static constexpr int DEV_LIMIT = 32767;
    static constexpr int ENCODER_LIST_MAX = 10;
    static constexpr int ENCODER_BUTTON_TAG = 2245;
    static constexpr int BUTTON_SIZE = 20;
    /// The conversion error of a list entry that is not a number.
    static constexpr const char *NOT_AN_INTEGER = "'%1' is not a valid integer value.";

    TBaseFormMotorPar1(QWidget *owner, CCustomData *data);
    ~TBaseFormMotorPar1() override;

    /// Runs the base's; then this table's texts, lists and help numbers: 0, or 1 when the
    /// text file cannot be loaded.
    int changeFormTextFile(EGLanguage language) override;
    /// Shows the designation and the common rows of the current motor set; the modified
    /// marker stays as it was.
    void fillForm() override;
    /// The lines of the shown rows, after a refill through the show handler; 1 for a null
    /// list.
    int getParamExtendedExpList(QStringList *list) override;
    /// Acceleration, deceleration, currents, I²t, tolerances and sensor bounds from the rated
    /// speed and the catalogue entry of the article.
    virtual void setTableLimits();
    /// Cuts an encoder list of more than ten items by its last two.
    virtual void correctEncoderList();
    /// Puts the zero-speed line of the encoder behind the encoder row of this motor: in the
    /// section under the motor's own title line, before the next title.
    virtual void insertEncoderTexte(QStringList *list);

    void EditRatedSpeedValueChanged(TKQIntEdit *sender, int value, IE_Error error);
    void EditAccValueChanged(TKQIntEdit *sender, int value, IE_Error error);
    void EditDecValueChanged(TKQIntEdit *sender, int value, IE_Error error);
    void EditRatedCurrValueChanged(TKQRealEdit *sender, double value, RE_Error error);
    void EditMaxCurrValueChanged(TKQRealEdit *sender, double value, RE_Error error);
    void EditI2tValueChanged(TKQRealEdit *sender, double value, RE_Error error);
    void EditRatedSlipValueChanged(TKQRealEdit *sender, double value, RE_Error error);
    void EditRpmOKValueChanged(TKQIntEdit *sender, int value, IE_Error error);
    void EditRpmNullValueChanged(TKQIntEdit *sender, int value, IE_Error error);
    void EditNtcPtcValueChanged(TKQIntEdit *sender, int value, IE_Error error);
    void ComboPolpClick();
    void CbEncoderClick();
    void ComboModfrqClick();
    void BtnAccWizardClick();
    void BtnDecWizardClick();
    /// The encoder dialog for the current set (it stores a confirmed word itself), then the
    /// list shows the stored word again, bit 15 aside.
    virtual void BtnEncoderClick();

protected:
    /// Shows or hides every control of a row; the export skips hidden rows.
    void setRowShown(ERow row, bool shown);
    /// For the variants that edit the encoder in its dialog: the list only shows the encoder,
    /// and the dialog's button (BtnEncoder) stands at its right. listDesignWidth: the list's
    /// width at 96 pixels per inch; 0: the cell's width, the button's aside.
    void addEncoderButton(int listDesignWidth = 0);
    /// Selects the entry of the stored encoder word; ignoreZeroSpeed: bit 15 set or not.
    void selectEncoder(bool ignoreZeroSpeed);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QLabel *LabelRetedSpeed = nullptr;
    TKQIntEdit *EditRatedSpeed = nullptr;
    QLabel *LabelURatedSpeed = nullptr;
    QLabel *LabelAcc = nullptr;
    TKQIntEdit *EditAcc = nullptr;
    QToolButton *BtnAccWizard = nullptr;
    QLabel *LabelUAcc = nullptr;
    QLabel *LabelDec = nullptr;
    TKQIntEdit *EditDec = nullptr;
    QToolButton *BtnDecWizard = nullptr;
    QLabel *LabelUDec = nullptr;
    QLabel *LabelRatedCurr = nullptr;
    TKQRealEdit *EditRatedCurr = nullptr;
    QLabel *LabelURatedCurr = nullptr;
    QLabel *LabelMaxCurr = nullptr;
    TKQRealEdit *EditMaxCurr = nullptr;
    QLabel *LabelUMaxCurr = nullptr;
    QLabel *LabelI2T = nullptr;
    TKQRealEdit *EditI2t = nullptr;
    QLabel *LabelUI2T = nullptr;
    QLabel *LabelPols = nullptr;
    QComboBox *ComboPolp = nullptr;
    QLabel *LabelUPols = nullptr;
    QLabel *LabelEncoder = nullptr;
    QComboBox *CbEncoder = nullptr;
    QLabel *LabelUEncoder = nullptr;
    QLabel *LabelSlip = nullptr;
    TKQRealEdit *EditRatedSlip = nullptr;
    QLabel *LabelUSlip = nullptr;
    QLabel *LabelRpmOK = nullptr;
    QLabel *LabelRpmOKS = nullptr;
    TKQIntEdit *EditRpmOK = nullptr;
    QLabel *LabelURpmOK = nullptr;
    QLabel *LabelRpm0 = nullptr;
    QLabel *LabelRpm0S = nullptr;
    TKQIntEdit *EditRpmNull = nullptr;
    QLabel *LabelURpm0 = nullptr;
    QLabel *LabelModFrq = nullptr;
    QComboBox *ComboModfrq = nullptr;
    QLabel *LabelUModFrq = nullptr;
    QLabel *LabelNtcPtc = nullptr;
    TKQIntEdit *EditNtcPtc = nullptr;
    QLabel *LabelUNtcPtc = nullptr;
    QToolButton *BtnEncoder = nullptr;      // child of the grid; only with addEncoderButton

private:
    struct sRow
    {
        QLabel *label = nullptr;
        QWidget *value = nullptr;           // the edit or list the row's datum is in
        QWidget *cell = nullptr;            // what stands in the value column
        QLabel *unit = nullptr;
    };

    void _buildRows();
    void _connectControls();
    void _setDesignRanges();
    void _fillLists();
    void _setRowTexts();
    void _setHelpContexts();
    /// Writes the datum of the current motor set and marks the data set.
    void _commit(NSMD_UNI::EMotorData datum, const CEditValue &value);
    void _setAccLimits(int lower, int upper);
    /// Keeps a stored acceleration or deceleration within the bounds, shown in its edit.
    void _clampStored(NSMD_UNI::EMotorData datum, TKQIntEdit *edit, int lower, int upper);
    void _runCalculator(NSMD_UNI::EMotorData datum, TKQIntEdit *edit, const QLabel *label);
    int _uniInt(NSMD_UNI::EMotorData datum) const;
    QString _exportLine(ERow row) const;
    /// The encoder list's width and the button beside it.
    void _fitEncoderList();
    void _placeEncoderButton();

    sRow m_rows[ROWS];
    int m_encoderListWidth = 0;             // at 96 pixels per inch; 0: the cell's
};
