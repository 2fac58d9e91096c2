/*
 * Tries the folders in turn and creates only the data folder, never the documents folder.
 */
#include "NUserFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace
{
QString withSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}
} // namespace

QString NUserFolder::path()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt may name a documents folder that does not exist, hence the test on disk.
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return withSlash(documents);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty() || !QDir().mkpath(data))
        return withSlash(QDir::homePath());
    return withSlash(data);
}
