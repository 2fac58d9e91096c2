/*
 * Turns the data dialogs' frame into a resizable one, connects its Help button to the
 * application's help and fills button captions and hints from the text file. The constructor does
 * not call _showButtonTexts().
 */
#include "TBaseDialogFrame.h"

#include "CMainFormMessages.h"

#include <QPushButton>

namespace
{
const QString BUTTON = QStringLiteral("Button");
const QString HINT = QStringLiteral("Hint");
// The two sections number the buttons differently: Cancel is 4 among the captions but 1 among the
// hints.
constexpr unsigned BUTTON_OK = 0;
constexpr unsigned BUTTON_CANCEL = 4;
constexpr unsigned BUTTON_HELP = 5;
constexpr unsigned HINT_OK = 0;
constexpr unsigned HINT_CANCEL = 1;
constexpr unsigned HINT_HELP = 2;
} // namespace

TBaseDialogFrame::TBaseDialogFrame(QWidget *owner)
    : TBaseDataDialog(owner)
{
    // The limits are changed before resize(), because Qt clamps a new size to the limits in force.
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

void TBaseDialogFrame::_showButtonTexts()
{
    BtnOk->setText(getFormText(BUTTON, BUTTON_OK));
    BtnCancel->setText(getFormText(BUTTON, BUTTON_CANCEL));
    BtnHelp->setText(getFormText(BUTTON, BUTTON_HELP));
    BtnOk->setToolTip(getFormText(HINT, HINT_OK));
    BtnCancel->setToolTip(getFormText(HINT, HINT_CANCEL));
    BtnHelp->setToolTip(getFormText(HINT, HINT_HELP));
}
