#pragma once

#include "TBaseDialogFrame.h"
#include "qvntoolforms_export.h"

// The modal dialogs of the tool pages: the dialog frame, no narrower than MIN_WIDTH and
// without an error box.
class QVNTOOLFORMS_EXPORT TBaseToolDialog : public TBaseDialogFrame
{
    Q_OBJECT

public:
    static constexpr int MIN_WIDTH = 390;

    explicit TBaseToolDialog(QWidget *owner);
    ~TBaseToolDialog() override;
};
