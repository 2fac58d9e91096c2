/*
 * Shows message boxes in a few fixed button and icon combinations and translates the answer into
 * an FctResult. The static forms do the work; the member forms pass on the object's caption and
 * text. Boxes with one button give FCT_OK however they were closed, while the two-button ones map
 * the two expected answers and report anything else as a failure.
 */
#include "CMessages.h"

#include "NMessageBox.h"
#include "NSystem.h"

FctResult CMessages::showStdError(const QString &title, const QString &message)
{
    NMessageBox::show(title, message, EMsgButtons::Ok, EMsgIcon::Error);
    return FCT_OK;
}

FctResult CMessages::showStdInfo(const QString &title, const QString &message)
{
    NMessageBox::show(title, message, EMsgButtons::Ok, EMsgIcon::Information);
    return FCT_OK;
}

FctResult CMessages::showStdYesNo(const QString &title, const QString &message)
{
    switch (NMessageBox::show(title, message, EMsgButtons::YesNo, EMsgIcon::Information)) {
    case EMsgResult::Yes:
        return FCT_YES;
    case EMsgResult::No:
        return FCT_NO;
    default:
        return FCT_FAILED;
    }
}

FctResult CMessages::showStdOkCancel(const QString &title, const QString &message)
{
    switch (NMessageBox::show(title, message, EMsgButtons::OkCancel, EMsgIcon::Information)) {
    case EMsgResult::Ok:
        return FCT_OK;
    case EMsgResult::Cancel:
        return FCT_CANCEL;
    default:
        return FCT_FAILED;
    }
}

FctResult CMessages::showStdError() const
{
    return showStdError(caption, text);
}

FctResult CMessages::showStdInfo() const
{
    return showStdInfo(caption, text);
}

FctResult CMessages::showStdYesNo() const
{
    return showStdYesNo(caption, text);
}

FctResult CMessages::showStdOkCancel() const
{
    return showStdOkCancel(caption, text);
}

// The number comes from the caller; nothing here reads the current system error, so the caller
// must fetch it before other calls replace it.
void CMessages::showLastError(unsigned errorCode, [[maybe_unused]] void *window,
                              const QString &title)
{
    // The box is parented by the message-box hook, not by the caller's window.
    NMessageBox::show(title, NSystem::errorText(static_cast<int>(errorCode)), EMsgButtons::Ok,
                      EMsgIcon::None);
}
