#pragma once

#include "TBaseDataDialog.h"
#include "qvnparamforms_export.h"

#include <QString>

// The modal dialogs of the parameter pages: the data dialogs' frame (header with title and
// picture, client area, Help, Cancel and OK, status bar, a text file of their own and the
// comma-to-point key handler), resizable by the dialog, with an error box and a Help button
// that opens the help.
class QVNPARAMFORMS_EXPORT TBaseParamDialog : public TBaseDataDialog
{
    Q_OBJECT

public:
    static constexpr int DESIGN_WIDTH = 382;

    explicit TBaseParamDialog(QWidget *owner);
    ~TBaseParamDialog() override;

    /// Nothing for an empty text; otherwise an error box with the application title.
    virtual void showStdMessageError(const QString &text);

    /// Asks the application's help system for the help file at context 0.
    void BtnHelpClick();
};
