#pragma once

#include "TBaseFormParam.h"
#include "qvnparamforms_export.h"

#include "NSDataConst.h"

#include <QString>
#include <QStringList>

class CCustomData;
class CEditValue;
class QFrame;
class QGroupBox;
class QLabel;
class QShowEvent;
class TKQIntEdit;
class TKQRealEdit;
enum class IE_Error : quint8;
enum class RE_Error : quint8;

// The analog input page: filter time, scale and maximum voltage of analog input 1, shown
// beside a picture of its terminals.
class QVNPARAMFORMS_EXPORT TFormAnalogInput : public TBaseFormParam
{
    Q_OBJECT

public:
    static constexpr const char *TEXT_FILE = "ParamAnalog";
    static constexpr const char *PICTURE_FILE = "analog_io_in.bmp";
    static constexpr int FORM_TAG = 2300;
    static constexpr int HELP_FILTER = 10401;
    static constexpr int HELP_SCALE = 10402;
    static constexpr int HELP_MAX_VOLTAGE = 10403;
    static constexpr int FILTER_MIN_MS = 1;
    static constexpr int FILTER_MAX_MS = 1000;
    static constexpr int SCALE_MIN_MV = 1;
    static constexpr int SCALE_MAX_MV = 1000;
    static constexpr double MAX_VOLTAGE_MIN = 5.0;
    static constexpr int MAX_VOLTAGE_DIGITS = 2;

    TFormAnalogInput(QWidget *owner, CCustomData *data);
    ~TFormAnalogInput() override;

    /// Loads "ParamAnalog" in the language: captions, units and help numbers; 1 when it fails.
    int changeFormTextFile(EGLanguage language) override;
    /// Title, filter time, scale and maximum voltage, then the empty row; 1 for a null list.
    int getParamExportList(QStringList *list) override;

    /// Fills the edits from the data set; a maximum voltage below the edit's minimum is
    /// corrected to it and committed.
    void FormShow();
    void EditIn1FiltValueChanged(TKQIntEdit *sender, int value, IE_Error error);
    void EditIn1AlterateValueChanged(TKQIntEdit *sender, int value, IE_Error error);
    void EditIn1VmaxValueChanged(TKQRealEdit *sender, double value, RE_Error error);

protected:
    void showEvent(QShowEvent *event) override;
    /// Writes one parameter: the data set's result, 0 when it took the value.
    virtual int _storeParameter(CWduData id, const CEditValue &value);

private:
    void _buildControls();
    void _connectEdits();
    /// Writes the value and marks the data set only when the write succeeded.
    void _commit(CWduData id, const CEditValue &value);

    CCustomData *m_data = nullptr;          // borrowed: the main window owns it

    QFrame *BackPanel = nullptr;
    QLabel *ImageWDU = nullptr;
    QLabel *LabelIn1 = nullptr;
    QLabel *LabelIn1Function = nullptr;
    QGroupBox *gbIn1 = nullptr;
    TKQIntEdit *EditIn1Filt = nullptr;
    TKQIntEdit *EditIn1Alterate = nullptr;
    TKQRealEdit *EditIn1Vmax = nullptr;
    QLabel *LabelIn1Fil = nullptr;
    QLabel *LabelIn1Alterate1 = nullptr;
    QLabel *LabelIn1Vmax = nullptr;
    QLabel *LabelIn1FilU = nullptr;
    QLabel *LabelIn1ScaleU = nullptr;
    QLabel *LabelIn1VmaxU = nullptr;
};
