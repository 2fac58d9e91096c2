#include "NSafeFile.h"

#include "NSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcSafeFile, "qvn.platform.safefile")

namespace
{
constexpr int SYMLINK_DEPTH_MAX = 128;  // a longer chain is replaced as it stands, as QSaveFile does
constexpr int CREATE_ATTEMPTS_MAX = 100;
constexpr mode_t NEW_FILE_MODE = 0666;  // less the umask
constexpr mode_t PRIVATE_MODE = 0600;   // until the old file's permissions are copied
constexpr mode_t PERMISSION_BITS = 07777;
constexpr QByteArrayView SUFFIX_CHARACTERS =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr qsizetype TEMPORARY_PREFIX_MAX = NAME_MAX
                                           - qsizetype(sizeof(NSafeFile::TEMPORARY_INFIX) - 1)
                                           - NSafeFile::TEMPORARY_SUFFIX_LENGTH;
constexpr uchar UTF8_CONTINUATION_MASK = 0xC0;
constexpr uchar UTF8_CONTINUATION = 0x80;

std::atomic<int> injectedSyncError{0};

struct sAccessCounts
{
    quint64 writes = 0;
    quint64 reads = 0;
};

// What this process has read and written whole, by absolute path.
struct sAccessRecord
{
    std::mutex lock;
    QHash<QString, sAccessCounts> counts;
};

sAccessRecord &accessRecord()
{
    static sAccessRecord record;
    return record;
}

QString recordKey(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

sAccessCounts countsOf(const QString &path)
{
    const QString key = recordKey(path);
    sAccessRecord &record = accessRecord();
    const std::scoped_lock lock(record.lock);
    return record.counts.value(key);
}

void count(const QString &path, quint64 sAccessCounts::*counter)
{
    const QString key = recordKey(path);
    sAccessRecord &record = accessRecord();
    const std::scoped_lock lock(record.lock);
    ++(record.counts[key].*counter);
}

// Counts a write when it ends, so whoever sees the new count finds the new file in place.
class CCountedWrite
{
public:
    explicit CCountedWrite(const QString &path) : m_path(path) {}
    ~CCountedWrite() { count(m_path, &sAccessCounts::writes); }
    CCountedWrite(const CCountedWrite &) = delete;
    CCountedWrite &operator=(const CCountedWrite &) = delete;

private:
    const QString &m_path;
};

NSafeFile::sWriteResult failWith(int errorCode, QString *errorText)
{
    if (errorText)
        *errorText = NSystem::errorText(errorCode);
    return {NSafeFile::EWriteOutcome::Failed};
}

/// The start of the temporary file names of a target: its whole name, or as much of it as
/// leaves room for the rest within NAME_MAX, not cut inside a UTF-8 character.
QByteArrayView temporaryPrefix(QByteArrayView target)
{
    if (target.size() <= TEMPORARY_PREFIX_MAX)
        return target;
    qsizetype length = TEMPORARY_PREFIX_MAX;
    while (length > 0 && (uchar(target[length]) & UTF8_CONTINUATION_MASK) == UTF8_CONTINUATION)
        --length;
    return target.first(length);
}

bool isTemporaryName(QByteArrayView name, QByteArrayView target)
{
    const QByteArrayView infix(NSafeFile::TEMPORARY_INFIX);
    const QByteArrayView prefix = temporaryPrefix(target);
    const qsizetype prefixLength = prefix.size() + infix.size();
    if (target.isEmpty() || name.size() != prefixLength + NSafeFile::TEMPORARY_SUFFIX_LENGTH
        || !name.startsWith(prefix) || name.sliced(prefix.size(), infix.size()) != infix)
        return false;
    const QByteArrayView suffix = name.sliced(prefixLength);
    return std::all_of(suffix.begin(), suffix.end(),
                       [](char c) { return SUFFIX_CHARACTERS.contains(c); });
}

/// The file a write replaces: a symbolic link is written through to its target.
QString finalPath(const QString &path)
{
    QFileInfo file(path);
    for (int depth = 0; depth < SYMLINK_DEPTH_MAX && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? path : file.filePath();
}

bool isSameFile(const struct stat &one, const struct stat &other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

/// Removes a temporary file that no writer holds any more; a live writer keeps it locked.
void removeIfUnlocked(int directoryFd, const char *name)
{
    const int fd = openat(directoryFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened {};
    struct stat named {};
    // the name must still be the file locked: another sweep may have removed it meanwhile
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0
        && fstatat(directoryFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0
        && isSameFile(opened, named))
        (void)unlinkat(directoryFd, name, 0);
    (void)close(fd);
}

void removeStaleTemporaries(const QByteArray &directory, const QByteArray &targetName)
{
    DIR *listing = opendir(directory.constData());
    if (listing == nullptr)
        return;                         // creating the temporary file tells why
    while (const dirent *entry = readdir(listing)) {
        if (isTemporaryName(entry->d_name, targetName))
            removeIfUnlocked(dirfd(listing), entry->d_name);
    }
    (void)closedir(listing);
}

QByteArray randomSuffix()
{
    QByteArray suffix(NSafeFile::TEMPORARY_SUFFIX_LENGTH, Qt::Uninitialized);
    for (char &c : suffix)
        c = SUFFIX_CHARACTERS[QRandomGenerator::global()->bounded(int(SUFFIX_CHARACTERS.size()))];
    return suffix;
}

/// A sweep holds the lock only for a moment. Where the file system has no flock, no sweep can
/// lock the file either, so the write goes on without the lock.
void waitForLock(int fd)
{
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR)
        continue;
}

/// A new temporary file in the target's directory, locked; -1 with errno set when there is
/// none.
int createTemporary(const QByteArray &directory, const QByteArray &targetName, mode_t mode,
                    QByteArray &temporaryPath)
{
    const QByteArray start = directory + '/' + temporaryPrefix(targetName).toByteArray()
                             + NSafeFile::TEMPORARY_INFIX;
    for (int attempt = 0; attempt < CREATE_ATTEMPTS_MAX; ++attempt) {
        temporaryPath = start + randomSuffix();
        const int fd = open(temporaryPath.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return -1;
        waitForLock(fd);
        struct stat opened {};
        struct stat named {};
        if (fstat(fd, &opened) != 0) {
            const int error = errno;
            (void)unlink(temporaryPath.constData());
            (void)close(fd);
            errno = error;
            return -1;
        }
        if (stat(temporaryPath.constData(), &named) == 0 && isSameFile(opened, named))
            return fd;
        // a sweep removed the file between its creation and the lock
        (void)close(fd);
    }
    errno = EEXIST;
    return -1;
}

int writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return ENOSPC;              // nothing taken and no reason given
        data += written;
        left -= written;
    }
    return 0;
}

/// Makes the rename durable. A directory that cannot be opened for reading, or a file system
/// that cannot sync one, is left as it is.
int syncDirectory(const QByteArray &directory)
{
    const int fd = open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    int error = fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    if (const int injected = injectedSyncError.load(); injected != 0)
        error = injected;
    (void)close(fd);
    return error;
}

/// Removes the temporary file while it is still locked, then lets go of it.
NSafeFile::sWriteResult discard(const QByteArray &temporaryPath, int fd, int lockFd,
                                int errorCode, QString *errorText)
{
    (void)unlink(temporaryPath.constData());
    if (fd >= 0)
        (void)close(fd);
    if (lockFd >= 0)
        (void)close(lockFd);
    return failWith(errorCode, errorText);
}
} // namespace

namespace NSafeFile
{
sWriteResult writeWhole(const QString &path, const QByteArray &bytes, QString *errorText)
{
    const CCountedWrite counted(path);
    const QFileInfo target(finalPath(path));
    const QByteArray targetPath = QFile::encodeName(target.filePath());
    struct stat existing {};
    const bool exists = stat(targetPath.constData(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return failWith(errno, errorText);
    if (exists && S_ISDIR(existing.st_mode))
        return failWith(EISDIR, errorText);
    // as QSaveFile: a file the user may not change is not replaced either
    if (exists && faccessat(AT_FDCWD, targetPath.constData(), W_OK, AT_EACCESS) != 0)
        return failWith(errno, errorText);

    const QByteArray directory = QFile::encodeName(target.absolutePath());
    const QByteArray targetName = QFile::encodeName(target.fileName());
    removeStaleTemporaries(directory, targetName);
    QByteArray temporaryPath;
    const int fd = createTemporary(directory, targetName, exists ? PRIVATE_MODE : NEW_FILE_MODE,
                                   temporaryPath);
    if (fd < 0)
        return failWith(errno, errorText);

    int error = writeAll(fd, bytes);
    // copied as QSaveFile does, without a check: some file systems keep no permissions
    if (error == 0 && exists)
        (void)fchmod(fd, existing.st_mode & PERMISSION_BITS);
    if (error == 0 && fsync(fd) != 0)
        error = errno;
    // a second descriptor keeps the lock from the close until the rename
    const int lockFd = error == 0 ? fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
    if (error == 0 && lockFd < 0)
        error = errno;
    if (error != 0)
        return discard(temporaryPath, fd, -1, error, errorText);
    if (close(fd) != 0)
        return discard(temporaryPath, -1, lockFd, errno, errorText);
    if (rename(temporaryPath.constData(), targetPath.constData()) != 0)
        return discard(temporaryPath, -1, lockFd, errno, errorText);
    // the new file is in place, but without the sync a crash may bring back the old one
    error = syncDirectory(directory);
    (void)close(lockFd);
    if (error == 0)
        return {EWriteOutcome::Written};
    qCWarning(lcSafeFile).noquote() << target.filePath()
                                    << "was written, but its folder could not be synced ("
                                        + NSystem::errorText(error)
                                        + "): a power loss may bring back the old file";
    return {EWriteOutcome::NotSynced};
}

bool readWhole(const QString &path, QByteArray &bytes, QString *errorText)
{
    count(path, &sAccessCounts::reads);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    return true;
}

quint64 writeCount(const QString &path)
{
    return countsOf(path).writes;
}

quint64 readCount(const QString &path)
{
    return countsOf(path).reads;
}

bool isTemporaryOf(const QString &fileName, const QString &targetName)
{
    return isTemporaryName(QFile::encodeName(fileName), QFile::encodeName(targetName));
}

void injectDirectorySyncError(int errorCode)
{
    injectedSyncError = errorCode;
}
} // namespace NSafeFile
