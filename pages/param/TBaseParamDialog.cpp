#include "TBaseParamDialog.h"

#include "NFormServices.h"

#include <QLabel>
#include <QPushButton>

#include <iterator>

namespace
{
constexpr unsigned EDIT_ERROR_MESSAGES[] = {10, 11, 12, 3};

const QString BUTTON = QStringLiteral("Button");
const QString HINT = QStringLiteral("Hint");
constexpr unsigned BUTTON_OK = 0;
constexpr unsigned BUTTON_CANCEL = 4;
constexpr unsigned BUTTON_HELP = 5;
constexpr unsigned HINT_OK = 0;
constexpr unsigned HINT_CANCEL = 1;
constexpr unsigned HINT_HELP = 2;
} // namespace

TBaseParamDialog::TBaseParamDialog(QWidget *owner)
    : TBaseDialogFrame(owner)
{
}

TBaseParamDialog::~TBaseParamDialog() = default;

void TBaseParamDialog::showStdMessageError(const QString &text)
{
    NFormServices::showStdMessageError(text);
}

void TBaseParamDialog::showEditErrorBox(int code)
{
    if (code < 1 || code > int(std::size(EDIT_ERROR_MESSAGES)))
        return;
    showStdMessageError(getFormText(QStringLiteral("Message"), EDIT_ERROR_MESSAGES[code - 1]));
}

QLabel *TBaseParamDialog::_createLabel(QWidget *parent, const char *name,
                                       const QString &caption)
{
    auto *control = new QLabel(caption, parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

void TBaseParamDialog::_showButtonTexts()
{
    BtnOk->setText(getFormText(BUTTON, BUTTON_OK));
    BtnCancel->setText(getFormText(BUTTON, BUTTON_CANCEL));
    BtnHelp->setText(getFormText(BUTTON, BUTTON_HELP));
    BtnOk->setToolTip(getFormText(HINT, HINT_OK));
    BtnCancel->setToolTip(getFormText(HINT, HINT_CANCEL));
    BtnHelp->setToolTip(getFormText(HINT, HINT_HELP));
}
