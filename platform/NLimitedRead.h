#pragma once

#include "platform_export.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Whole-file reads of files that must stay below a size: the buffer is as large as the file,
// not as the limit.
namespace NLimitedRead
{
enum class EResult
{
    Read,           ///< bytes holds the whole file
    CannotOpen,
    TooLarge,       ///< the file holds more than the limit, also when it grew while read
    CannotRead,
};

/// Reads the whole file at path when it holds at most limit bytes. Reads on past the size the
/// file had when it was opened, so a file that grows while read is read whole or found too
/// large. On failure, errorText gets the system's reason (or the size) and bytes is empty.
[[nodiscard]] PLATFORM_EXPORT EResult readWhole(const QString &path, qint64 limit,
                                                QByteArray &bytes, QString *errorText = nullptr);
} // namespace NLimitedRead
