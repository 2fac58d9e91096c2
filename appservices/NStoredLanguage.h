#pragma once

#include "qvnutilities_export.h"

#include <QString>

// The language extension the option file stores ([Options] LangExt), kept after the first
// read: the file is read again only when it is another option file (another installation) or
// when this process has written it since, so loading a window's texts costs no read of it.
namespace NStoredLanguage
{
/// As stored; ".eng" without it.
QVNUTILITIES_EXPORT QString extension();
/// The extension the option file was just written with.
QVNUTILITIES_EXPORT void remember(const QString &extension);
} // namespace NStoredLanguage
