#pragma once

#include "TBaseFormDigitalIn.h"
#include "qvnparamforms_export.h"

#include <array>

class QLabel;

// The digital input page of devices whose inputs have fixed functions: input n has function
// n, shown and exported, nothing to edit.
class QVNPARAMFORMS_EXPORT TDigitalInStdFrm : public TBaseFormDigitalIn
{
    Q_OBJECT

public:
    explicit TDigitalInStdFrm(QWidget *owner);
    ~TDigitalInStdFrm() override;

    /// The base texts and the function labels; the page keeps no text file afterwards.
    int changeFormTextFile(EGLanguage language) override;
    /// The title and one row "<input label>=<function label>" per input.
    int getParamExportList(QStringList *list) override;

private:
    void _buildControls();

    std::array<QLabel *, INPUTS> LFuction{};
};
