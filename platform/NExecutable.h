#pragma once

#include "platform_export.h"

#include <QString>

// The running program's executable, which the installation directories derive from.
namespace NExecutable
{
/// Absolute path of the executable, or the override a test set.
PLATFORM_EXPORT QString filePath();
/// Tests pretend the program lies elsewhere; an empty path removes the override.
PLATFORM_EXPORT void setFilePathOverride(const QString &path);
} // namespace NExecutable
