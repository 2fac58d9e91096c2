#include "TBaseParamDialog.h"

#include "NFormServices.h"

#include <QLabel>
#include <QPushButton>

#include <iterator>

namespace
{
constexpr unsigned EDIT_ERROR_MESSAGES[] = {10, 11, 12, 3};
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

