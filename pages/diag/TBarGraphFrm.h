#pragma once

#include "qvndiagforms_export.h"

#include <QFrame>
#include <QString>

class QLabel;
class QProgressBar;

// One measured value as a labelled bar: its name, its unit, the bar and the number. A value
// beyond the bar's maximum fills the bar and reads "Error".
class QVNDIAGFORMS_EXPORT TBarGraphFrm : public QFrame
{
    Q_OBJECT

public:
    static constexpr int FORM_WIDTH = 456;
    static constexpr int FORM_HEIGHT = 75;
    static constexpr int BAR_MAXIMUM = 100;
    static constexpr int BAR_POSITION = 50;         ///< as designed
    static constexpr int SMALL_BARS = 20;
    static constexpr const char *ERROR_TEXT = "Error";

    explicit TBarGraphFrm(QWidget *owner);
    ~TBarGraphFrm() override;

    void setValueName(const QString &name);
    void setValueUnit(const QString &unit);
    /// The magnitude as a whole number.
    void setValue(int value);
    /// The magnitude with one decimal; the bar shows its whole part.
    void setValue(double value);

private:
    void _buildControls();
    void _showError();

    QFrame *LMDFormShape1 = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QLabel *LabelName = nullptr;
    QLabel *LabelUnit = nullptr;
    QLabel *LabelValue = nullptr;
};
