/*
 * Gives the dialog frame its minimum size when it is constructed.
 */
#include "TBaseDiagDialog.h"

TBaseDiagDialog::TBaseDiagDialog(QWidget *owner)
    : TBaseDialogFrame(owner)
{
    setMinimumSize(MIN_WIDTH, MIN_HEIGHT);
}

TBaseDiagDialog::~TBaseDiagDialog() = default;
