#pragma once

#include "CInstallationFixture.h"
#include "CMainFormRecorder.h"

#include "CMessageBoxRecorder.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

// A temporary installation with the shipped texts of the start screen, an empty image
// directory and an option file of the test's choosing, a message-box recorder and a recorder
// in place of the main form.
class CShellFixture : public CInstallationFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CInstallationFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(makeDirectory("KQ_Img"));
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QStringLiteral("WDU_StartScreen")));
    }

    QString imagePath() const { return m_base + QStringLiteral("KQ_Img/"); }

    /// The option file's [Options] section, as "LangExt=.ger\nStartoption=0\n".
    void writeOptions(const QByteArray &lines) const { writeOptionFile("[Options]\n" + lines); }

    CMessageBoxRecorder m_boxes;        // installed for the test's lifetime
    CMainFormRecorder m_mainForm;       // registered for the test's lifetime
};
