#pragma once

#include "torvibase_export.h"

#include <QString>
#include <QStringList>

// The installation directories: all lie below the parent of the directory that holds the
// running program. Every path returned ends with '/'.
class TORVIBASE_EXPORT CPath
{
public:
    CPath() = default;
    virtual ~CPath();

    QString getInstallPath() const;
    QString getKQExePath() const;
    QString getKQIniPath() const;
    QString getKQTxtPath() const;
    QString getKQMotPath() const;
    QString getKQHlpPath() const;
    QString getKQParPath() const;
    QString getKQDataPath() const;
    QString getKQImagePath() const;
    QString getKQProjectPath() const;
    static QString getKQSysPath();

    /// True when the name holds a '/' or a '\'.
    bool doesFilenameContainPath(const QString &name) const;
    /// Every '\' turned into '/', the delimiter of this system.
    QString toNativePathDelimiter(const QString &path) const;
    /// Appends directory + name of each file whose extension (dot included) occurs anywhere in
    /// extensions. Symbolic links to directories are never descended into.
    static void findFiles(const QString &directory, const QString &extensions, bool recursive,
                          QStringList *list);

private:
    static QString _getBasePath();
};
