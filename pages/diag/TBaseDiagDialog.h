#pragma once

#include "TBaseDialogFrame.h"
#include "qvndiagforms_export.h"

// The modal dialogs of the diagnosis pages: the dialog frame, no narrower than MIN_WIDTH and
// without an error box.
class QVNDIAGFORMS_EXPORT TBaseDiagDialog : public TBaseDialogFrame
{
    Q_OBJECT

public:
    static constexpr int MIN_WIDTH = 390;

    explicit TBaseDiagDialog(QWidget *owner);
    ~TBaseDiagDialog() override;
};
