#pragma once

#include "platform_export.h"

#include <QString>

namespace NSystem
{
/// The operating system's text for an error number (errno).
PLATFORM_EXPORT QString errorText(int errorCode);
/// A short beep where a display is present; nothing otherwise.
PLATFORM_EXPORT void beep();
} // namespace NSystem
