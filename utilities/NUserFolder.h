#pragma once

#include "torvibase_export.h"

#include <QString>

// Where the user's own files go when nothing else is known: a folder that exists.
namespace NUserFolder
{
/// The user's documents folder, else the program's XDG data folder (made when missing), else
/// the home folder; with a trailing '/'.
[[nodiscard]] TORVIBASE_EXPORT QString path();
} // namespace NUserFolder
