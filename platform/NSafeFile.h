#pragma once

#include "platform_export.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Whole-file writes: the bytes go to a temporary file in the same directory, which is then
// renamed over the target, so a failed write leaves the old file as it was.
namespace NSafeFile
{
/// A write's temporary file is "<target's file name>.qvntmp.<6 letters or digits>", the name
/// cut before a character where the whole would pass NAME_MAX; the writer holds an exclusive
/// flock on it until it is renamed or removed.
inline constexpr char TEMPORARY_INFIX[] = ".qvntmp.";
inline constexpr int TEMPORARY_SUFFIX_LENGTH = 6;

enum class EWriteOutcome
{
    Failed,                             ///< nothing replaced: an existing file is as it was
    Written,                            ///< the new file is in place and on the disk
    NotSynced,                          ///< the new file is in place, but its folder could not
                                        ///< be synced: a power loss may bring back the old one
};

/// What a whole write came to; true when the new file is in place.
struct sWriteResult
{
    EWriteOutcome outcome = EWriteOutcome::Failed;
    explicit operator bool() const { return outcome != EWriteOutcome::Failed; }
};

/// Writes the whole file, or fails with the system's reason and leaves the old file. A write
/// whose folder sync fails after the rename is NotSynced, with a warning logged that names
/// the reason. A symbolic link is written through to its target; an existing file keeps its
/// permissions. Temporary files of this target that a killed write left behind are removed
/// first.
[[nodiscard]] PLATFORM_EXPORT sWriteResult writeWhole(const QString &path,
                                                      const QByteArray &bytes,
                                                      QString *errorText = nullptr);
/// Reads the whole file; false (with the reason) when it cannot be opened or read.
[[nodiscard]] PLATFORM_EXPORT bool readWhole(const QString &path, QByteArray &bytes,
                                             QString *errorText = nullptr);
/// How many whole writes (failed ones included) and reads of the file this process has made:
/// what a copy of a file's contents kept in memory is checked against.
[[nodiscard]] PLATFORM_EXPORT quint64 writeCount(const QString &path);
[[nodiscard]] PLATFORM_EXPORT quint64 readCount(const QString &path);
/// Whether fileName (without directory) names a temporary file of a write to targetName.
[[nodiscard]] PLATFORM_EXPORT bool isTemporaryOf(const QString &fileName,
                                                 const QString &targetName);
/// For tests: the folder sync of every following write fails with errorCode; 0 ends that.
PLATFORM_EXPORT void injectDirectorySyncError(int errorCode);
} // namespace NSafeFile
