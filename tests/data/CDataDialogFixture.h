#pragma once

#include "CInstallationFixture.h"

#include "CCustomData.h"

#include "CMessageBoxRecorder.h"

#include <QLineEdit>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A temporary installation with the fixture catalogue and the shipped dialog texts, a data
// set on it and a message-box recorder, for the data library's dialogs.
class CDataDialogFixture : public CInstallationFixture
{
protected:
    static constexpr int ON = 127;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CInstallationFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QStringLiteral("Dialogs")));
        m_data = std::make_unique<CCustomData>(m_level);
    }
    void TearDown() override
    {
        m_data.reset();
        CInstallationFixture::TearDown();
    }

    void removeDialogTexts() const { removeTextFiles(QStringLiteral("Dialogs")); }

    void protect(const QString &password, int protection) const
    {
        m_data->setData(E_WDU_PASSWORD, CEditValue(password));
        m_data->setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(protection));
    }
    int wdu(CWduData id) const { return m_data->getData(id).getInt(); }
    QString password() const { return m_data->getData(E_WDU_PASSWORD).getText(); }

    static void type(QLineEdit *edit, const QString &text) { QTest::keyClicks(edit, text); }
    static void pressEnter(QLineEdit *edit) { QTest::keyClick(edit, Qt::Key_Return); }

    CMessageBoxRecorder m_boxes;        // installed for the test's lifetime
    EUserLevel m_level = 0;
    std::unique_ptr<CCustomData> m_data;
};
