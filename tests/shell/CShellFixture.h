#pragma once

#include "../QvnTestFiles.h"
#include "../pages/common/CMainFormRecorder.h"

#include "CMessageBoxRecorder.h"
#include "NExecutable.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

// A temporary installation with the shipped texts of the start screen, an empty image
// directory and an option file of the test's choosing, a message-box recorder and a recorder
// in place of the main form.
class CShellFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_directory.isValid());
        m_base = m_directory.path() + u'/';
        for (const char *directory : {"KQ_Ini", "KQ_Txt", "KQ_Img"})
            ASSERT_TRUE(QDir().mkpath(m_base + QString::fromLatin1(directory)));
        ASSERT_NO_FATAL_FAILURE(copyShippedTexts(QStringLiteral("WDU_StartScreen"), txtPath()));
        NExecutable::setFilePathOverride(m_base + QStringLiteral("KQ_Exe/quorivanth"));
    }
    void TearDown() override { NExecutable::setFilePathOverride(QString()); }

    QString txtPath() const { return m_base + QStringLiteral("KQ_Txt/"); }
    QString imagePath() const { return m_base + QStringLiteral("KQ_Img/"); }
    QString optionFile() const { return m_base + QStringLiteral("KQ_Ini/quorivanthOpt.ini"); }

    /// The option file's [Options] section, as "LangExt=.ger\nStartoption=0\n".
    void writeOptions(const QByteArray &lines) const
    {
        QFile file(optionFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Options]\n" + lines);
    }
    void removeTextFiles(const QString &window) const
    {
        for (const QString &name : QDir(txtPath()).entryList({window + ".*"}, QDir::Files))
            ASSERT_TRUE(QFile::remove(txtPath() + name));
    }

    /// Saves the widget's picture where the developer asked for screenshots (QVN_SHOT_DIR).
    static void shoot(QWidget &widget, const char *name)
    {
        const QString directory = qEnvironmentVariable("QVN_SHOT_DIR");
        QCoreApplication::processEvents();          // pending layouts first
        if (!directory.isEmpty())
            widget.grab().save(directory + QStringLiteral("/V2-") + QLatin1String(name)
                               + QStringLiteral(".png"));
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
