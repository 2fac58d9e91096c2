#pragma once

#include "CFileModesHonoured.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

// A file of mode 0000 that the calling thread cannot read while the object lives, also in a
// test run as root (CFileModesHonoured). Where the file can be read all the same,
// isUnreadable() is false and skipReason() says why.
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
        m_modes = std::make_unique<CFileModesHonoured>();
        QFile probe(path);
        if (probe.open(QIODevice::ReadOnly))
            m_skipReason = QStringLiteral("this process reads a file of mode 0000");
    }
    ~CUnreadableFile()
    {
        m_modes.reset();
        (void)QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    }
    CUnreadableFile(const CUnreadableFile &) = delete;
    CUnreadableFile &operator=(const CUnreadableFile &) = delete;

    bool isUnreadable() const { return m_skipReason.isEmpty(); }
    QString skipReason() const { return m_skipReason; }

private:
    QString m_path;
    QString m_skipReason;
    std::unique_ptr<CFileModesHonoured> m_modes;
};
