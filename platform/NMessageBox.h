#pragma once

#include "platform_export.h"

#include <QString>

// The one way a library shows a message box. The default hook shows a QMessageBox on the
// GUI thread; tests install a CMessageBoxRecorder, so no test ever blocks on a modal box.
enum class EMsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class EMsgIcon { None, Error, Information, Warning, Question };
enum class EMsgResult { Ok, Cancel, Yes, No, Closed };   ///< Closed: dismissed without a choice

struct sMessageBox
{
    QString caption;
    QString text;
    EMsgButtons buttons = EMsgButtons::Ok;
    EMsgIcon icon = EMsgIcon::None;
};

class PLATFORM_EXPORT CMessageBoxHook
{
public:
    virtual ~CMessageBoxHook() = default;
    virtual EMsgResult show(const sMessageBox &box) = 0;
};

namespace NMessageBox
{
/// Shows the box through the installed hook. From a thread other than the GUI thread the
/// default hook queues the box and returns Closed at once; a box whose text is already
/// waiting or shown is dropped.
PLATFORM_EXPORT EMsgResult show(const sMessageBox &box);
PLATFORM_EXPORT EMsgResult show(const QString &caption, const QString &text,
                                EMsgButtons buttons, EMsgIcon icon);

/// Installs a hook (nullptr: the default) and returns the one it replaces. Not owned.
PLATFORM_EXPORT CMessageBoxHook *setHook(CMessageBoxHook *hook);
} // namespace NMessageBox
