#pragma once

#include "../QvnTestFiles.h"

#include "NExecutable.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A temporary installation with empty KQ_Ini and KQ_Txt directories: the program pretends to
// run from its KQ_Exe directory for the test's lifetime.
class CInstallationFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_directory.isValid());
        m_base = m_directory.path() + u'/';
        ASSERT_TRUE(QDir().mkpath(iniPath()));
        ASSERT_TRUE(QDir().mkpath(txtPath()));
        NExecutable::setFilePathOverride(m_base + QStringLiteral("KQ_Exe/quorivanth"));
    }
    void TearDown() override { NExecutable::setFilePathOverride(QString()); }

    QString iniPath() const { return m_base + QStringLiteral("KQ_Ini/"); }
    QString txtPath() const { return m_base + QStringLiteral("KQ_Txt/"); }
    QString optionFile() const { return iniPath() + QStringLiteral("quorivanthOpt.ini"); }

    /// The option file as the installation ships it.
    void installShippedOptionFile() const
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(QVN_RESOURCE_DIR "/Ini/quorivanthOpt.ini"),
                                optionFile()));
        QFile(optionFile()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }

    QTemporaryDir m_directory;
    QString m_base;                 // the temporary installation, with '/'
};
