#pragma once

#include "TBaseFormParam.h"
#include "qvnparamforms_export.h"

#include <array>

class CCustomData;
class QFrame;
class QLabel;
class QShowEvent;
class TKQIntEdit;
enum class IE_Error : quint8;

// The table of eight speeds of the one-motor mode, each bounded by the rated speed of motor
// set 0.
class QVNPARAMFORMS_EXPORT TSpeedParamFrm : public TBaseFormParam
{
    Q_OBJECT

public:
    static constexpr const char *TEXT_FILE = "ParamMotor";
    static constexpr int SPEED_COUNT = 8;

    TSpeedParamFrm(QWidget *owner, CCustomData *data);
    ~TSpeedParamFrm() override;

    /// Loads "ParamMotor" in the language, sets the texts and releases the file; 1 when it fails.
    int changeFormTextFile(EGLanguage language) override;
    /// Title, the eight speeds and the closing line, read anew from the data set; 1 for a
    /// null list.
    int getParamExportList(QStringList *list) override;

    /// Bounds the edits by the rated speed of motor set 0 and shows the stored speeds.
    void FormShow();
    /// Speed n (1 to 8) committed: stored and marked, or the edit error shown.
    void speedValueChanged(int n, int value, IE_Error error);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _buildControls();

    CCustomData *m_data = nullptr;          // borrowed: the main window owns it

    QFrame *BackPanel = nullptr;
    std::array<QLabel *, SPEED_COUNT> m_names{};        // LSpeed1N to LSpeed8N
    std::array<TKQIntEdit *, SPEED_COUNT> m_edits{};    // Editi32Speed1 to Editi32Speed8
    std::array<QLabel *, SPEED_COUNT> m_units{};        // LSpeed1U to LSpeed8U
};
