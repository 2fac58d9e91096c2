#pragma once

// Whole-file helpers of the test fixtures.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Copies the shipped text files of a window, in every language, into txtDirectory (with '/').
inline void copyShippedTexts(const QString &window, const QString &txtDirectory)
{
    for (const char *extension : {".GER", ".ENG", ".JPN", ".CHS"}) {
        const QString name = window + QString::fromLatin1(extension);
        ASSERT_TRUE(QFile::copy(QStringLiteral(QVN_RESOURCE_DIR "/Txt/") + name,
                                txtDirectory + name))
            << name.toStdString();
    }
}
