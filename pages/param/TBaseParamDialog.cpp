/*
 * Turns the error code of a numeric edit into a message box. Both edit types are reduced to an
 * integer code and a bound text, then share one path that picks the message from the dialog's own
 * texts and falls back to the plain message when no bound can be named.
 */
#include "TBaseParamDialog.h"

#include "NEditBound.h"

#include "TKQIntEdit.h"
#include "TKQRealEdit.h"

#include "NFormServices.h"

#include <QLabel>
#include <QPushButton>

#include <iterator>

namespace
{
constexpr unsigned EDIT_ERROR_MESSAGES[] = {10, 11, 12, 3};
constexpr int EDIT_ERROR_BELOW = 3;
constexpr unsigned MESSAGE_BELOW_BOUND = 22;        ///< the next one: above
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
    // Guards the table access below: code 1 reads entry 0, code 4 entry 3, and 0 shows nothing.
    if (code < 1 || code > int(std::size(EDIT_ERROR_MESSAGES)))
        return;
    showStdMessageError(getFormText(QStringLiteral("Message"), EDIT_ERROR_MESSAGES[code - 1]));
}

void TBaseParamDialog::showEditErrorBox(int code, const QString &bound)
{
    if (code < EDIT_ERROR_BELOW || code > int(std::size(EDIT_ERROR_MESSAGES)) || bound.isEmpty()) {
        showEditErrorBox(code);
        return;
    }
    // Code 3 gives text 22 + 0, code 4 text 22 + 1 = 23.
    showStdMessageError(getFormText(QStringLiteral("Message"),
                                    MESSAGE_BELOW_BOUND + unsigned(code - EDIT_ERROR_BELOW))
                            .arg(bound));
}

void TBaseParamDialog::showEditError(const TKQRealEdit &edit, RE_Error error)
{
    // The cast requires the enumerators to keep the numeric order of the message table.
    showEditErrorBox(int(error), NEditBound::passed(edit, error));
}

void TBaseParamDialog::showEditError(const TKQIntEdit &edit, IE_Error error)
{
    showEditErrorBox(int(error), NEditBound::passed(edit, error));
}

QLabel *TBaseParamDialog::_createLabel(QWidget *parent, const char *name,
                                       const QString &caption)
{
    auto *control = new QLabel(caption, parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

