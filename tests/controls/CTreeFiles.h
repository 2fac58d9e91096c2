/*
 * Supplies tests with files on disk; QTemporaryDir deletes the directory when the object is
 * destroyed.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Tree files written into a temporary directory for one test.
class CTreeFiles
{
public:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QString write(const QString &name, const QByteArray &content)
    {
        const QString file = path(name);
        // A name may contain subdirectories, which QFile wouldn't create by itself.
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return file;
    }

private:
    QTemporaryDir m_dir;
};
