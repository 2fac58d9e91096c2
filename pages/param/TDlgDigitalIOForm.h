#pragma once

#include "TBaseParamDialog.h"
#include "qvnparamforms_export.h"

#include "NSDataConst.h"

#include <QChar>
#include <QString>
#include <QStringList>

class CCustomData;
class QCheckBox;
class QLabel;
class QStackedWidget;
class QWidget;
class TKQComboBox;
class TKQIntEdit;
class TKQRealEdit;
enum class IE_Error : quint8;
enum class RE_Error : quint8;

// The settings of one load-message function of a digital output: a threshold with filter time
// (and hysteresis), a sensitivity with filter time, or a sensitivity level. Writes the data
// set only on OK; an edit whose text is outside its range leaves its parameter as stored.
class QVNPARAMFORMS_EXPORT TDlgDigitalIOForm : public TBaseParamDialog
{
    Q_OBJECT

public:
    static constexpr int CLIENT_WIDTH = 315;
    static constexpr int MIN_FORM_HEIGHT = 239;
    /// Items of the level list: "1" to "6", then "8"; the stored level is the item index.
    static constexpr int LEVEL_ITEMS = 7;

    TDlgDigitalIOForm(QWidget *owner, CCustomData *data, NSDataConst::EDigOutFunc function);
    ~TDlgDigitalIOForm() override;

    void BtnOkClick();
    void ELoadThreshKeyPress(QObject *sender, QChar &key);
    void ELoadThreshValueChanged(TKQRealEdit *sender, double value, RE_Error error);
    void EFilterTimeValueChanged(TKQIntEdit *sender, int value, IE_Error error);
    void EHysteresisValueChanged(TKQIntEdit *sender, int value, IE_Error error);
    /// Ticked: the sensitivity comes from the analog input, the edit shows 0 and is disabled.
    void CBSensitivityAnalogClick();

    /// Appends the rows of the function: 0 done, 1 for a null list or a function without
    /// settings (after its title line).
    int getParamExportList(QStringList *list) const;

private:
    void _buildControls();
    QWidget *_buildThresholdPage();
    QWidget *_buildLevelPage();
    QWidget *_buildSensitivityPage();
    void _choosePage();
    void _changeTexte();
    void _fillLevels(const QString &lowest, const QString &highest);
    void _loadData();
    void _writeConfigBit();

    CCustomData *m_data = nullptr;                  // borrowed: the page's data set
    NSDataConst::EDigOutFunc m_function = NSDataConst::E_DIG_OUT_FUNCTION_0;

    QStackedWidget *PageControl = nullptr;
    QWidget *TabSheet1 = nullptr;
    QLabel *LLoadThreshN = nullptr;
    TKQRealEdit *ELoadThresh = nullptr;
    QLabel *LLoadThreshU = nullptr;
    QLabel *LFilterTimeN = nullptr;
    TKQIntEdit *EFilterTime = nullptr;
    QLabel *LFilterTimeU = nullptr;
    QLabel *LHysteresisN = nullptr;
    TKQIntEdit *EHysteresis = nullptr;
    QLabel *LHysteresisU = nullptr;
    QWidget *TabSheet2 = nullptr;
    QLabel *LabelSensN = nullptr;
    TKQComboBox *CBoxSens = nullptr;
    QWidget *TSLoadMsgSw = nullptr;
    QCheckBox *CBSensitivityAnalog = nullptr;
    QLabel *LSensitivityN = nullptr;
    TKQRealEdit *ESensitivity = nullptr;
    QLabel *LSensitivityU = nullptr;
    QLabel *LFilterTime2N = nullptr;
    TKQIntEdit *EFilterTime2 = nullptr;
    QLabel *LFilterTime2U = nullptr;
};
