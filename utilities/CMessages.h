#pragma once

#include "FctResult.h"
#include "torvibase_export.h"

#include <QString>

// The standard message boxes, their answers as FctResult. The forms without arguments show
// the object's caption and text.
class TORVIBASE_EXPORT CMessages
{
public:
    QString caption;
    QString text;

    /// OK button, error icon; FCT_OK.
    static FctResult showStdError(const QString &title, const QString &message);
    /// OK button, information icon; FCT_OK.
    static FctResult showStdInfo(const QString &title, const QString &message);
    /// FCT_YES, FCT_NO, or FCT_FAILED when closed without a choice.
    [[nodiscard]] static FctResult showStdYesNo(const QString &title, const QString &message);
    /// FCT_OK, FCT_CANCEL, or FCT_FAILED when closed without a choice.
    [[nodiscard]] static FctResult showStdOkCancel(const QString &title, const QString &message);

    FctResult showStdError() const;
    FctResult showStdInfo() const;
    [[nodiscard]] FctResult showStdYesNo() const;
    [[nodiscard]] FctResult showStdOkCancel() const;

    /// The system's text for an error number in a plain box with an OK button.
    static void showLastError(unsigned errorCode, void *window, const QString &title);
};
