#pragma once

#include "../../QvnTestFiles.h"

#include "CMainFormRecorder.h"

#include "CMessageBoxRecorder.h"
#include "NExecutable.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

// A temporary installation with the shipped standard messages and dialog texts, a
// message-box recorder and a recorder in place of the main form.
class CPageFormFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_directory.isValid());
        m_base = m_directory.path() + u'/';
        ASSERT_TRUE(QDir().mkpath(m_base + QStringLiteral("KQ_Ini")));
        ASSERT_TRUE(QDir().mkpath(txtPath()));
        for (const char *window : {"qvnStdMessages", "Dialogs"})
            ASSERT_NO_FATAL_FAILURE(copyShippedTexts(QString::fromLatin1(window), txtPath()));
        NExecutable::setFilePathOverride(m_base + QStringLiteral("KQ_Exe/quorivanth"));
    }
    void TearDown() override { NExecutable::setFilePathOverride(QString()); }

    QString txtPath() const { return m_base + QStringLiteral("KQ_Txt/"); }

    /// The language extension the option file names, as ".ger".
    void setOptionLanguage(const char *extension) const
    {
        QFile file(m_base + QStringLiteral("KQ_Ini/quorivanthOpt.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("[Options]\nLangExt=") + extension + '\n');
    }
    void removeTextFiles(const QString &window) const
    {
        for (const QString &name : QDir(txtPath()).entryList({window + ".*"}, QDir::Files))
            ASSERT_TRUE(QFile::remove(txtPath() + name));
    }
    /// A text file that exists but cannot be read, in the option file's default language.
    void makeUnreadable(const QString &window) const
    {
        removeTextFiles(window);
        ASSERT_TRUE(QDir().mkpath(txtPath() + window + ".eng"));
    }

    template <typename T>
    static T *child(const QWidget &form, const char *name)
    {
        T *widget = form.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    CMessageBoxRecorder m_boxes;        // installed for the test's lifetime
    CMainFormRecorder m_mainForm;       // registered for the test's lifetime
    QTemporaryDir m_directory;
    QString m_base;                     // the temporary installation, with '/'
};
