#pragma once

#include "platform_export.h"

#include <QByteArray>
#include <QString>

// Whole-file writes: the bytes go to a temporary file in the same directory, which is then
// renamed over the target, so a failed write leaves the old file as it was.
namespace NSafeFile
{
[[nodiscard]] PLATFORM_EXPORT bool writeWhole(const QString &path, const QByteArray &bytes,
                                              QString *errorText = nullptr);
/// Reads the whole file; false (with the reason) when it cannot be opened or read.
[[nodiscard]] PLATFORM_EXPORT bool readWhole(const QString &path, QByteArray &bytes,
                                             QString *errorText = nullptr);
} // namespace NSafeFile
