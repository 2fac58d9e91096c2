#pragma once

#include "TBaseFormDigitalOut.h"
#include "qvnparamforms_export.h"

#include <array>

class QGroupBox;
class QShowEvent;
class TKQIntEdit;
enum class IE_Error : quint8;

// Digital outputs with fixed functions and the load-message threshold of output 1 (device
// parameter 41, a byte of 0 to 255 percent).
class QVNPARAMFORMS_EXPORT TDigitalOutStdFrm : public TBaseFormDigitalOut
{
    Q_OBJECT

public:
    static constexpr const char *PICTURE = "digital_io_stdout.bmp";
    static constexpr int THRESHOLD_HELP_CONTEXT = 10701;

    TDigitalOutStdFrm(QWidget *owner, CCustomData *data);
    ~TDigitalOutStdFrm() override;

    int changeFormTextFile(EGLanguage language) override;
    /// Title, output 1, the threshold, outputs 2 to 4 and an empty row; 1 for a null list.
    int getParamExportList(QStringList *list) override;

    void FormShow();
    void EditThresholdValueChanged(TKQIntEdit *sender, int value, IE_Error error);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _buildControls();
    void _initTexte();
    void _setHelpContext();
    /// Parameter 41 as the byte it is: a value kept signed (-56) reads as 200.
    int _storedThreshold() const;

    std::array<QLabel *, OUTPUTS> LFuction{};   ///< LFuction1 to LFuction4
    QGroupBox *GBOut1 = nullptr;
    QLabel *LThresholdN = nullptr;
    TKQIntEdit *EditThreshold = nullptr;
    QLabel *LThresholdU = nullptr;
};
