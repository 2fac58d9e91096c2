#pragma once

#include "../QvnTestFiles.h"

#include "NExecutable.h"
#include "NSafeFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A temporary installation with empty KQ_Ini and KQ_Txt directories: from create() on, the
// program pretends to run from its KQ_Exe directory, until leave() or the object's end.
// Fixtures derive from CInstallationFixture; one that must order its set-up otherwise holds
// this as a member.
class CTestInstallation
{
public:
    CTestInstallation() = default;
    ~CTestInstallation() { leave(); }
    CTestInstallation(const CTestInstallation &) = delete;
    CTestInstallation &operator=(const CTestInstallation &) = delete;

    void create()
    {
        ASSERT_TRUE(m_directory.isValid());
        m_base = m_directory.path() + u'/';
        ASSERT_NO_FATAL_FAILURE(makeDirectory("KQ_Ini"));
        ASSERT_NO_FATAL_FAILURE(makeDirectory("KQ_Txt"));
        NExecutable::setFilePathOverride(programFile());
    }
    /// The program runs from where it was built again.
    static void leave() { NExecutable::setFilePathOverride(QString()); }

    QString base() const { return m_base; }
    QString iniPath() const { return m_base + QStringLiteral("KQ_Ini/"); }
    QString txtPath() const { return m_base + QStringLiteral("KQ_Txt/"); }
    QString optionFile() const { return iniPath() + QStringLiteral("quorivanthOpt.ini"); }
    QString programFile() const { return m_base + QStringLiteral("KQ_Exe/quorivanth"); }

    void makeDirectory(const char *name) const
    {
        ASSERT_TRUE(QDir().mkpath(m_base + QString::fromLatin1(name))) << name;
    }
    /// The fixture catalogue as KQ_Ini/Device.xml.
    void installCatalogue() const
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(QVN_FIXTURE_DIR "/catalogue/Device.xml"),
                                iniPath() + QStringLiteral("Device.xml")));
    }
    /// The shipped text files of a window, in every language.
    void installShippedTexts(const QString &window) const
    {
        ASSERT_NO_FATAL_FAILURE(copyShippedTexts(window, txtPath()));
    }
    /// The option file as the installation ships it.
    void installShippedOptionFile() const
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(QVN_RESOURCE_DIR "/Ini/quorivanthOpt.ini"),
                                optionFile()));
        QFile(optionFile()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    /// A file in place of the program, in KQ_Exe; data files take its version.
    void installProgram(const QByteArray &bytes = {}) const
    {
        ASSERT_NO_FATAL_FAILURE(makeDirectory("KQ_Exe"));
        ASSERT_NO_FATAL_FAILURE(writeFile(programFile(), bytes));
    }

    /// The whole option file, written as the program writes it, so the program's copies of
    /// what it holds (see NSafeFile::writeCount) know it changed.
    void writeOptionFile(const QByteArray &text) const
    {
        ASSERT_TRUE(NSafeFile::writeWhole(optionFile(), text));
    }
    /// An option file that names only the language extension, as ".ger".
    void setOptionLanguage(const char *extension) const
    {
        writeOptionFile(QByteArray("[Options]\nLangExt=") + extension + '\n');
    }
    /// The window's text files in every language.
    void removeTextFiles(const QString &window) const
    {
        for (const QString &name : QDir(txtPath()).entryList({window + ".*"}, QDir::Files))
            ASSERT_TRUE(QFile::remove(txtPath() + name));
    }

protected:
    QTemporaryDir m_directory;
    QString m_base;                 // the temporary installation, with '/'
};
