#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <csignal>

#include <sys/resource.h>

// A folder on a disk that fills up for one test, with no root needed: while full, a write that
// takes a file past the room left fails, as on a full disk, with FULL_ERROR in place of ENOSPC.
// The room is the process's file-size limit (RLIMIT_FSIZE, its signal SIGXFSZ ignored
// meanwhile), so it holds for every file the process writes, the folder's and any other, until
// free() or the end of the object; a write that was cut shows as on a full disk too.
class CFullFileSystem
{
public:
    /// What a write that does not fit fails with.
    static constexpr int FULL_ERROR = EFBIG;

    explicit CFullFileSystem(const QString &folder)
        : m_folder(folder)
    {
        m_made = QDir().mkpath(folder);
    }
    ~CFullFileSystem() { free(); }
    CFullFileSystem(const CFullFileSystem &) = delete;
    CFullFileSystem &operator=(const CFullFileSystem &) = delete;

    /// Whether the folder is there.
    bool isMade() const { return m_made; }
    QString path(const QString &name) const { return m_folder + u'/' + name; }

    /// No byte left: the next write that grows a file fails.
    bool fill() { return leaveRoom(0); }
    /// Room for a file of that many bytes and no more.
    bool leaveRoom(qint64 bytes)
    {
        if (!m_full) {
            if (getrlimit(RLIMIT_FSIZE, &m_room) != 0)
                return false;
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            if (sigaction(SIGXFSZ, &ignore, &m_signal) != 0)
                return false;
            m_full = true;
        }
        rlimit room = m_room;
        room.rlim_cur = rlim_t(bytes);
        return setrlimit(RLIMIT_FSIZE, &room) == 0;
    }
    /// As much room as before.
    void free()
    {
        if (!m_full)
            return;
        // the room first: with the signal back, a write past the limit would end the process
        (void)setrlimit(RLIMIT_FSIZE, &m_room);
        (void)sigaction(SIGXFSZ, &m_signal, nullptr);
        m_full = false;
    }
    /// Every name in the folder, sorted.
    QStringList fileNames() const
    {
        return QDir(m_folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

private:
    QString m_folder;
    bool m_made = false;
    bool m_full = false;
    rlimit m_room{};                // the limit before the disk filled
    struct sigaction m_signal {};   // SIGXFSZ's action before
};
