#pragma once

#include "TBaseFormTool.h"
#include "qvntoolforms_export.h"

#include "EGLanguage.h"

// The measurement node of a device type without measurement: the page's title and the line
// that there is nothing to show.
class QVNTOOLFORMS_EXPORT TFormMeasureNone : public TBaseFormTool
{
    Q_OBJECT

public:
    /// The measurement pages' texts: the title is text 0 of "Main".
    static constexpr const char *TEXT_FILE = "MeasureTool";

    explicit TFormMeasureNone(QWidget *owner);
    ~TFormMeasureNone() override;

    int changeFormTextFile(EGLanguage language) override;
};
