/*
 * Asks for a code in a modal box and reports whether it matched, did not match or was never
 * confirmed. The static check builds the dialog on the stack, sets its texts, runs it through the
 * given runner or exec, and hands what was typed to NProductionData. Only the three-way result is
 * returned; the dialog and its child widgets end with the call.
 */
#include "TSecurityCodeDialog.h"

#include "NProductionData.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace
{
constexpr int HASH_CHARACTER = 35;          // '#'
constexpr int MIN_WIDTH = 260;
} // namespace

TSecurityCodeDialog::TSecurityCodeDialog(QWidget *owner)
    : QDialog(owner ? owner->window() : nullptr)   // centred on the main window
{
    setObjectName(QStringLiteral("PassDlg"));
    setWindowTitle(QString::fromLatin1(CAPTION));
    setMinimumWidth(MIN_WIDTH);
    auto *form = new QVBoxLayout(this);
    LabelPrompt = new QLabel(QString::fromLatin1(PROMPT), this);
    LabelPrompt->setObjectName(QStringLiteral("LabelPrompt"));
    form->addWidget(LabelPrompt);
    EditCode = new QLineEdit(this);
    EditCode->setObjectName(QStringLiteral("EditCode"));
    EditCode->setMaxLength(MAX_CODE_LENGTH);
    EditCode->setEchoMode(QLineEdit::Password);
    // The style property takes a character's number, not the character, so 35 is put in for %1 to
    // show '#'. It changes the mask only; the Password echo mode set above is what hides the text.
    EditCode->setStyleSheet(
        QStringLiteral("QLineEdit { lineedit-password-character: %1; }").arg(HASH_CHARACTER));
    LabelPrompt->setBuddy(EditCode);
    form->addWidget(EditCode);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    form->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TSecurityCodeDialog::~TSecurityCodeDialog() = default;

TSecurityCodeDialog::EResult TSecurityCodeDialog::check(QWidget *owner,
                                                        const FDialogRunner &runner)
{
    return check(owner, QString::fromLatin1(CAPTION), QString::fromLatin1(PROMPT), runner);
}

TSecurityCodeDialog::EResult TSecurityCodeDialog::check(QWidget *owner, const QString &caption,
                                                        const QString &prompt,
                                                        const FDialogRunner &runner)
{
    TSecurityCodeDialog dialog(owner);
    dialog.setWindowTitle(caption);
    dialog.LabelPrompt->setText(prompt);
    const int answer = runner ? runner(dialog) : dialog.exec();
    // Cancel, the escape key and closing the window all end here, before the code is looked at, so
    // Cancelled says nothing about what was typed.
    if (answer != QDialog::Accepted)
        return EResult::Cancelled;
    const bool granted = NProductionData::isSecurityCode(dialog.EditCode->text());
    dialog.EditCode->clear();
    return granted ? EResult::Granted : EResult::Denied;
}
