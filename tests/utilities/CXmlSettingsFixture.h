#pragma once

#include "CRegistry.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringConverter>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A temporary folder that holds the registry file and the XML store's files, read and written
// as raw bytes.
class CXmlSettingsFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        CRegistry::setBaseDirectory(m_dir.path());
    }
    void TearDown() override { CRegistry::setBaseDirectory(QString()); }

    static QByteArray readBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    /// The file of just these bytes, with no file put aside beside it from before.
    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile::remove(path + QStringLiteral(".bak"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    /// The text of the bytes in the encoding their start shows, UTF-8 where it shows none.
    static QString decoded(const QByteArray &bytes)
    {
        QStringDecoder decoder(
            QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
        return decoder(bytes);
    }

    QTemporaryDir m_dir;
};
