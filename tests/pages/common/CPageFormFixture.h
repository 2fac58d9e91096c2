#pragma once

#include "CInstallationFixture.h"
#include "CMainFormRecorder.h"
#include "NSampleText.h"

#include "CMessageBoxRecorder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

// A temporary installation with the shipped standard messages and dialog texts, a
// message-box recorder and a recorder in place of the main form.
class CPageFormFixture : public CInstallationFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CInstallationFixture::SetUp());
        for (const char *window : {"qvnStdMessages", "Dialogs"})
            ASSERT_NO_FATAL_FAILURE(installShippedTexts(QString::fromLatin1(window)));
    }

    /// A text file that exists but cannot be read, in the option file's default language.
    void makeUnreadable(const QString &window) const
    {
        removeTextFiles(window);
        ASSERT_TRUE(QDir().mkpath(txtPath() + window + ".eng"));
    }

    /// Every text a person can read on the window: title, captions, hints, group titles,
    /// edit contents and list items.
    static QStringList shownTexts(const QWidget &window)
    {
        QStringList texts{window.windowTitle()};
        for (const QLabel *label : window.findChildren<QLabel *>())
            texts << label->text();
        for (const QAbstractButton *button : window.findChildren<QAbstractButton *>())
            texts << button->text() << button->toolTip();
        for (const QGroupBox *group : window.findChildren<QGroupBox *>())
            texts << group->title();
        for (const QLineEdit *edit : window.findChildren<QLineEdit *>())
            texts << edit->text();
        for (const QComboBox *box : window.findChildren<QComboBox *>()) {
            for (int item = 0; item < box->count(); ++item)
                texts << box->itemText(item);
        }
        return texts;
    }
    /// The captions of the page's labels, but for the label that shows its picture.
    static QStringList labelTexts(const QWidget &page, const char *pictureName = nullptr)
    {
        QStringList texts;
        for (const QLabel *label : page.findChildren<QLabel *>()) {
            if (!pictureName || label->objectName() != QLatin1String(pictureName))
                texts << label->text();
        }
        return texts;
    }
    /// No placeholder of a missing text and no sample text ("Main 16") left in a language
    /// file among the texts; where names the case in a failure.
    static void expectNoPlaceholder(const QStringList &texts, const char *where = "")
    {
        for (const QString &text : texts) {
            const std::string shown = text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("<#"))) << where << ": " << shown;
            EXPECT_FALSE(text.contains(QStringLiteral("-no text-"))) << where << ": " << shown;
            EXPECT_FALSE(NSampleText::isSampleText(text)) << where << ": sample text " << shown;
        }
    }
    /// Each of the texts given: none empty, none a placeholder.
    static void expectEveryTextGiven(const QStringList &texts)
    {
        for (const QString &text : texts)
            EXPECT_FALSE(text.isEmpty());
        expectNoPlaceholder(texts);
    }

    CMessageBoxRecorder m_boxes;        // installed for the test's lifetime
    CMainFormRecorder m_mainForm;       // registered for the test's lifetime
};
