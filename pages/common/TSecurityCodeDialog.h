#pragma once

#include "qvnpageparts_export.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;

// The security prompt before the production data is written: at most MAX_CODE_LENGTH
// characters, each shown as '#'. What is typed is checked against the production-data code
// and never shown or kept.
class QVNPAGEPARTS_EXPORT TSecurityCodeDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int MAX_CODE_LENGTH = 16;
    static constexpr const char *CAPTION = "Security check";
    static constexpr const char *PROMPT = "Enter security code:";

    enum class EResult { Cancelled, Denied, Granted };
    /// Runs a modal dialog, as exec() does; tests answer it instead.
    using FDialogRunner = std::function<int(QDialog &dialog)>;

    explicit TSecurityCodeDialog(QWidget *owner);
    ~TSecurityCodeDialog() override;

    /// Asks for the code (through runner when given, else exec) and checks it.
    [[nodiscard]] static EResult check(QWidget *owner, const FDialogRunner &runner = {});
    /// The same with the caption and prompt of the owner's language.
    [[nodiscard]] static EResult check(QWidget *owner, const QString &caption,
                                       const QString &prompt, const FDialogRunner &runner = {});

    QLabel *LabelPrompt = nullptr;
    QLineEdit *EditCode = nullptr;
};
