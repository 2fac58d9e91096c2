#pragma once

#include "platform_export.h"

#include <QString>

// File names read from files or typed by users: '\' and '/' both separate, and a name that
// does not exist as written is looked up without regard to case, component by component.
namespace NFileLookup
{
/// Every '\' turned into '/'.
PLATFORM_EXPORT QString normalizeSeparators(const QString &path);
/// The existing path the name means: exact first, then case-insensitive per component.
/// When nothing matches, the normalized name itself.
PLATFORM_EXPORT QString resolve(const QString &path);
/// The existing entry of that name in the directory: exact first, then case-insensitive.
/// Empty when there is none.
PLATFORM_EXPORT QString findInDirectory(const QString &directory, const QString &name);
/// How often this process has listed the directory to match a name without regard to case.
[[nodiscard]] PLATFORM_EXPORT int listingCount(const QString &directory);
} // namespace NFileLookup
