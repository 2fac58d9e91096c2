#pragma once

#include "TBaseDialogFrame.h"
#include "qvnparamforms_export.h"

#include <QString>

// The modal dialogs of the parameter pages: the dialog frame with an error box.
class QVNPARAMFORMS_EXPORT TBaseParamDialog : public TBaseDialogFrame
{
    Q_OBJECT

public:
    explicit TBaseParamDialog(QWidget *owner);
    ~TBaseParamDialog() override;

    /// Nothing for an empty text; otherwise an error box with the application title.
    virtual void showStdMessageError(const QString &text);
};
