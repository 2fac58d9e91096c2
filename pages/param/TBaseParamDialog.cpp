#include "TBaseParamDialog.h"

#include "CMainFormMessages.h"
#include "NFormServices.h"

#include <QPushButton>

TBaseParamDialog::TBaseParamDialog(QWidget *owner)
    : TBaseDataDialog(owner)
{
    setMinimumSize(0, MIN_HEIGHT);              // the data dialogs keep one size; these do not
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(DESIGN_WIDTH, MIN_HEIGHT);
    connect(BtnHelp, &QPushButton::clicked, this, &TBaseParamDialog::BtnHelpClick);
}

TBaseParamDialog::~TBaseParamDialog() = default;

void TBaseParamDialog::showStdMessageError(const QString &text)
{
    NFormServices::showStdMessageError(text);
}

void TBaseParamDialog::BtnHelpClick()
{
    CMainFormMessages::help(CMainFormMessages::HELP_CONTEXT, 0);
}
