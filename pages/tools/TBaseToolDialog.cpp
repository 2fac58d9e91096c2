/*
 * Gives the tool dialogs their minimum size at construction.
 */
#include "TBaseToolDialog.h"

TBaseToolDialog::TBaseToolDialog(QWidget *owner)
    : TBaseDialogFrame(owner)
{
    setMinimumSize(MIN_WIDTH, MIN_HEIGHT);
}

TBaseToolDialog::~TBaseToolDialog() = default;
