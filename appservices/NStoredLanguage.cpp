/*
 * Caches the option file's language extension in one mutex-guarded record, keyed by the file's
 * path and its write count. A match answers from memory; a miss reads the file outside the lock
 * and stores what it found. remember() fills the same record without reading.
 */
#include "NStoredLanguage.h"

#include "NOptionIni.h"

#include "CPath.h"

#include "CIniFile.h"
#include "NSafeFile.h"

#include <mutex>

namespace
{
struct sStoredLanguage
{
    QString optionFile;             ///< empty: nothing read yet
    quint64 writes = 0;             ///< the file's write count when it was read
    QString extension;
};

std::mutex g_lock;
sStoredLanguage g_stored;

QString optionFile()
{
    return CPath().getKQIniPath() + NOptionIni::FILE_NAME;
}

void store(const QString &file, quint64 writes, const QString &extension)
{
    const std::scoped_lock lock(g_lock);
    g_stored = {file, writes, extension};
}
} // namespace

QString NStoredLanguage::extension()
{
    const QString file = optionFile();
    // Taken before the file is read: a write counted during the read leaves an older count in the
    // record, so the next call reads again.
    const quint64 writes = NSafeFile::writeCount(file);
    {
        const std::scoped_lock lock(g_lock);
        if (g_stored.optionFile == file && g_stored.writes == writes)
            return g_stored.extension;
    }
    const QString extension = CIniFile(file).readString(
        NOptionIni::SEC_OPTIONS, NOptionIni::KEY_LANG_EXT, NOptionIni::DEFAULT_LANG_EXT);
    store(file, writes, extension);
    return extension;
}

void NStoredLanguage::remember(const QString &extension)
{
    const QString file = optionFile();
    store(file, NSafeFile::writeCount(file), extension);
}
