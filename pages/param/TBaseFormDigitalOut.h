#pragma once

#include "TBaseFormParam.h"
#include "qvnparamforms_export.h"

#include <QStringList>

#include <array>

class CCustomData;
class QFrame;
class QLabel;
class QWidget;

// The four digital outputs on a picture of the output terminals. The standard page shows
// fixed functions, the advanced page lets each output's function be chosen.
class QVNPARAMFORMS_EXPORT TBaseFormDigitalOut : public TBaseFormParam
{
    Q_OBJECT

public:
    static constexpr int OUTPUTS = 4;
    static constexpr const char *TEXT_FILE = "ParamDigital";

    TBaseFormDigitalOut(QWidget *owner, CCustomData *data);
    ~TBaseFormDigitalOut() override;

    /// The title and the output labels ("Output" and the number): 0 done, 1 no text file.
    int changeFormTextFile(EGLanguage language) override;
    int getParamExportList(QStringList *list) override = 0;

protected:
    static constexpr int FORM_TAG = 2400;

    CCustomData *m_data = nullptr;              // borrowed: the main window owns it

    QFrame *BackPanel = nullptr;
    QLabel *ImageWDU = nullptr;
    QWidget *OutputArea = nullptr;              ///< where a page lays out its output rows
    std::array<QLabel *, OUTPUTS> LabelOut{};   ///< LabelOut1 to LabelOut4

private:
    void _buildControls();
};
