/*
 * Finds files whose names may differ in case from what is on disk. resolve() walks the path and
 * asks findInDirectory() for each named component; a directory is listed only after the exact name
 * failed, and that listing is counted under a lock.
 */
#include "NFileLookup.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <mutex>

namespace
{
std::mutex g_listingLock;
QHash<QString, int> g_listings;        // by absolute path

QString listingKey(const QString &directory)
{
    // Absolute and cleaned, so "." and the full path of the same directory share one counter.
    return QDir::cleanPath(QDir(directory).absolutePath());
}

void countListing(const QString &directory)
{
    const QString key = listingKey(directory);
    const std::scoped_lock lock(g_listingLock);
    ++g_listings[key];
}
} // namespace

namespace NFileLookup
{
QString normalizeSeparators(const QString &path)
{
    QString result = path;
    result.replace(u'\\', u'/');
    return result;
}

QString findInDirectory(const QString &directory, const QString &name)
{
    if (name.isEmpty())
        return QString();
    const QDir dir(directory.isEmpty() ? QStringLiteral(".") : directory);
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    countListing(dir.path());
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        // If several entries differ only in case, the first in listing order wins.
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return QString();
}

int listingCount(const QString &directory)
{
    const QString key = listingKey(directory);
    const std::scoped_lock lock(g_listingLock);
    return g_listings.value(key);
}

QString resolve(const QString &path)
{
    const QString normalized = normalizeSeparators(path);
    if (normalized.isEmpty() || QFileInfo::exists(normalized))
        return normalized;
    const bool absolute = normalized.startsWith(u'/');
    const QStringList parts = normalized.split(u'/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    for (const QString &part : parts) {
        if (part == u"." || part == u"..") {
            current = current.isEmpty() ? part : QDir(current).filePath(part);
            continue;
        }
        const QString found = findInDirectory(current, part);
        // One component without a match gives up the whole walk; a half-corrected path is not
        // returned.
        if (found.isEmpty())
            return normalized;
        // Takes off the "./" that searching the current directory adds: "Data\Log.TXT" finds
        // "./data", goes on as "data" and ends as "data/log.txt".
        current = (current.isEmpty() && found.startsWith(u"./")) ? found.mid(2) : found;
    }
    return current;
}
} // namespace NFileLookup
