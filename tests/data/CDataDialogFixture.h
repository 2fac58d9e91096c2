#pragma once

#include "../QvnTestFiles.h"

#include "CCustomData.h"

#include "CMessageBoxRecorder.h"
#include "NExecutable.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// A temporary installation with the fixture catalogue and the shipped dialog texts, a data
// set on it and a message-box recorder, for the data library's dialogs.
class CDataDialogFixture : public testing::Test
{
protected:
    static constexpr int ON = 127;

    void SetUp() override
    {
        ASSERT_TRUE(m_directory.isValid());
        m_base = m_directory.path() + u'/';
        ASSERT_TRUE(QDir().mkpath(m_base + QStringLiteral("KQ_Ini")));
        ASSERT_TRUE(QDir().mkpath(txtPath()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QVN_FIXTURE_DIR "/catalogue/Device.xml"),
                                m_base + QStringLiteral("KQ_Ini/Device.xml")));
        ASSERT_NO_FATAL_FAILURE(copyShippedTexts(QStringLiteral("Dialogs"), txtPath()));
        NExecutable::setFilePathOverride(m_base + QStringLiteral("KQ_Exe/quorivanth"));
        m_data = std::make_unique<CCustomData>(m_level);
    }
    void TearDown() override
    {
        m_data.reset();
        NExecutable::setFilePathOverride(QString());
    }

    QString txtPath() const { return m_base + QStringLiteral("KQ_Txt/"); }

    /// The language extension the option file names, as ".ger".
    void setOptionLanguage(const char *extension) const
    {
        QFile file(m_base + QStringLiteral("KQ_Ini/quorivanthOpt.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("[Options]\nLangExt=") + extension + '\n');
    }
    void removeDialogTexts() const
    {
        for (const QString &name : QDir(txtPath()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::remove(txtPath() + name));
    }

    void protect(const QString &password, int protection) const
    {
        m_data->setData(E_WDU_PASSWORD, CEditValue(password));
        m_data->setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(protection));
    }
    int wdu(CWduData id) const { return m_data->getData(id).getInt(); }
    QString password() const { return m_data->getData(E_WDU_PASSWORD).getText(); }

    template <typename T>
    static T *child(const QWidget &dialog, const char *name)
    {
        T *widget = dialog.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static void type(QLineEdit *edit, const QString &text) { QTest::keyClicks(edit, text); }
    static void pressEnter(QLineEdit *edit) { QTest::keyClick(edit, Qt::Key_Return); }

    CMessageBoxRecorder m_boxes;        // installed for the test's lifetime
    QTemporaryDir m_directory;
    QString m_base;                     // the temporary installation, with '/'
    EUserLevel m_level = 0;
    std::unique_ptr<CCustomData> m_data;
};
