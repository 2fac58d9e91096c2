#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <initializer_list>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// A file of mode 0000 that the calling thread cannot read while the object lives. A test run
// as root gives up, for this thread alone, the capabilities that read past a file's mode, and
// takes them back at the end. Where the file can be read all the same, isUnreadable() is false
// and skipReason() says why.
class CUnreadableFile
{
public:
    CUnreadableFile(const QString &path, const QByteArray &bytes)
        : m_path(path)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            m_skipReason = QStringLiteral("cannot write ") + path;
            return;
        }
        file.close();
        if (!file.setPermissions(QFile::Permissions())) {
            m_skipReason = QStringLiteral("cannot take the read right of ") + path;
            return;
        }
        m_capsSaved = syscall(SYS_capget, &m_header, m_saved) == 0;
        if (m_capsSaved) {
            __user_cap_data_struct reduced[CAP_WORDS];
            for (int word = 0; word < CAP_WORDS; ++word)
                reduced[word] = m_saved[word];
            for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
                reduced[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
            (void)syscall(SYS_capset, &m_header, reduced);
        }
        QFile probe(path);
        if (probe.open(QIODevice::ReadOnly))
            m_skipReason = QStringLiteral("this process reads a file of mode 0000");
    }
    ~CUnreadableFile()
    {
        if (m_capsSaved)
            (void)syscall(SYS_capset, &m_header, m_saved);
        (void)QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    }
    CUnreadableFile(const CUnreadableFile &) = delete;
    CUnreadableFile &operator=(const CUnreadableFile &) = delete;

    bool isUnreadable() const { return m_skipReason.isEmpty(); }
    QString skipReason() const { return m_skipReason; }

private:
    static constexpr int CAP_WORDS = 2;            // of _LINUX_CAPABILITY_VERSION_3

    QString m_path;
    QString m_skipReason;
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[CAP_WORDS]{};
    bool m_capsSaved = false;
};
