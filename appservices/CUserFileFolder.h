#pragma once

#include "qvnutilities_export.h"

#include <QString>

/// The kinds of the user's files whose dialogs start in a folder of their own.
enum class EUserFile
{
    DataFile,       ///< parameter data files: [Options] FilePath
    MotorFile,      ///< motor files: [Options] MotorPath
    ErrorList,      ///< saved error lists: [Options] ErrorListPath
    Firmware,       ///< firmware files: [Firmware] FirmPath
    Report,         ///< HTML reports: always the user's folder, nothing remembered
};

// Where a dialog for one of the user's files starts: the folder last used for that kind of
// file, else the user's folder. Never the installation, which may be a build tree that is
// deleted with everything in it.
class QVNUTILITIES_EXPORT CUserFileFolder
{
public:
    explicit CUserFileFolder(EUserFile kind);

    /// The kind's last folder while it exists, else userFolder(); with a trailing '/'.
    [[nodiscard]] QString startFolder() const;
    /// Keeps the folder of a chosen file as the kind's last folder.
    void remember(const QString &file) const;

    /// The user's documents folder, else the program's XDG data folder (made when missing),
    /// else the home folder; with a trailing '/'.
    [[nodiscard]] static QString userFolder();
    /// The folder of a file, absolute, with a trailing '/'.
    [[nodiscard]] static QString folderOf(const QString &file);

private:
    EUserFile m_kind;
};
