#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

// A small tmpfs mounted for one test and always unmounted with it; fill() takes every free
// byte, so the next write meets a full disk. Mounting needs root: where it cannot be done,
// isMounted() is false and skipReason() says why.
class CFullFileSystem
{
public:
    static constexpr const char *FILLER_NAME = "filler";

    CFullFileSystem(const QString &mountPoint, qint64 sizeBytes)
        : m_mountPoint(mountPoint)
    {
        if (geteuid() != 0) {
            m_skipReason = QStringLiteral("a full file system needs root to mount a tmpfs");
            return;
        }
        if (!QDir().mkpath(mountPoint)) {
            m_skipReason = QStringLiteral("cannot make the mount point ") + mountPoint;
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(sizeBytes) + ",mode=0755";
        if (mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs",
                  MS_NOSUID | MS_NODEV | MS_NOEXEC, options.constData()) != 0) {
            m_skipReason = QStringLiteral("cannot mount a tmpfs: ")
                           + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        m_mounted = true;
    }
    ~CFullFileSystem()
    {
        const QByteArray mountPoint = QFile::encodeName(m_mountPoint);
        // a file a failed test left open keeps it busy: then it goes once that is closed
        if (m_mounted && umount(mountPoint.constData()) != 0)
            (void)umount2(mountPoint.constData(), MNT_DETACH);
    }
    CFullFileSystem(const CFullFileSystem &) = delete;
    CFullFileSystem &operator=(const CFullFileSystem &) = delete;

    bool isMounted() const { return m_mounted; }
    QString skipReason() const { return m_skipReason; }
    QString path(const QString &name) const { return m_mountPoint + u'/' + name; }

    /// Writes a filler file until the file system is full; true when no block is left.
    bool fill() const
    {
        const int fd = open(QFile::encodeName(path(QString::fromLatin1(FILLER_NAME))).constData(),
                            O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const QByteArray block(FILL_BLOCK, 'f');
        while (write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        const bool full = errno == ENOSPC;
        (void)close(fd);
        struct statvfs state {};
        return full && statvfs(QFile::encodeName(m_mountPoint).constData(), &state) == 0
               && state.f_bavail == 0;
    }
    /// Every name in the file system, the filler's included, sorted.
    QStringList fileNames() const
    {
        return QDir(m_mountPoint)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

private:
    static constexpr int FILL_BLOCK = 4096;

    QString m_mountPoint;
    QString m_skipReason;
    bool m_mounted = false;
};
