#pragma once

#include "CInstallationFixture.h"
#include "CMainFormRecorder.h"

#include "CMessageBoxRecorder.h"

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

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

    CMessageBoxRecorder m_boxes;        // installed for the test's lifetime
    CMainFormRecorder m_mainForm;       // registered for the test's lifetime
};
