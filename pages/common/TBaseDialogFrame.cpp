#include "TBaseDialogFrame.h"

#include "CMainFormMessages.h"

#include <QPushButton>

TBaseDialogFrame::TBaseDialogFrame(QWidget *owner)
    : TBaseDataDialog(owner)
{
    setMinimumSize(0, MIN_HEIGHT);              // the data dialogs keep one size; these do not
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(DESIGN_WIDTH, MIN_HEIGHT);
    connect(BtnHelp, &QPushButton::clicked, this, &TBaseDialogFrame::BtnHelpClick);
}

TBaseDialogFrame::~TBaseDialogFrame() = default;

void TBaseDialogFrame::BtnHelpClick()
{
    CMainFormMessages::help(CMainFormMessages::HELP_CONTEXT, 0);
}
