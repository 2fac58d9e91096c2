#include "TBaseParamDialog.h"

#include "NFormServices.h"

TBaseParamDialog::TBaseParamDialog(QWidget *owner)
    : TBaseDialogFrame(owner)
{
}

TBaseParamDialog::~TBaseParamDialog() = default;

void TBaseParamDialog::showStdMessageError(const QString &text)
{
    NFormServices::showStdMessageError(text);
}
