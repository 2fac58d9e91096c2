/*
 * Finds the running program's path: a mutex-guarded override first, then Qt, then the /proc link.
 */
#include "NExecutable.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <mutex>

namespace
{
std::mutex g_overrideLock;
QString g_override;
} // namespace

namespace NExecutable
{
QString filePath()
{
    {
        const std::scoped_lock lock(g_overrideLock);
        if (!g_override.isEmpty())
            return g_override;
    }
    // applicationFilePath() needs an application object, so calls made before one exists read the
    // link.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

void setFilePathOverride(const QString &path)
{
    const std::scoped_lock lock(g_overrideLock);
    g_override = path;
}
} // namespace NExecutable
