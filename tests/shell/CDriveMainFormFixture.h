#pragma once

#include "CMainFormFixture.h"

#include "TqvnTreeAdvForm.h"

#include "CCustomTree.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace NMainFormTest
{
/// A simulated drive of one device type.
struct sDriveCase
{
    const char *name;
    const char *article;        ///< in the shipped catalogue
    int logicCode;
    bool selectableIO;          ///< the advanced input and output pages
};

/// A drive of each device type.
inline const sDriveCase DRIVES[] = {
    {.name = "s80t50", .article = "047.80.5013A", .logicCode = 21800431, .selectableIO = false},
    {.name = "s80t30", .article = "047.80.3013A", .logicCode = 21800432, .selectableIO = false},
    {.name = "s80t70", .article = "047.80.7013A", .logicCode = 21800447, .selectableIO = false},
    {.name = "s80t31", .article = "047.80.3113A", .logicCode = 21800518, .selectableIO = true},
    {.name = "s80t71", .article = "047.80.7113A", .logicCode = 21800523, .selectableIO = true},
    {.name = "s80t99", .article = "047.80.9913A", .logicCode = 21817299, .selectableIO = true},
    {.name = "s81t10", .article = "047.81.1012", .logicCode = 21817300, .selectableIO = true},
    {.name = "s82t10", .article = "047.82.1012", .logicCode = 21826400, .selectableIO = true},
};

inline void PrintTo(const sDriveCase &drive, std::ostream *out)
{
    *out << drive.article;
}

inline std::string driveCaseName(const testing::TestParamInfo<sDriveCase> &info)
{
    return info.param.name;
}

/// Types the text over the edit's text and commits it with Enter, as a user does.
inline void enter(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}
} // namespace NMainFormTest

// The main window on a simulated drive of one device type: the parameter set read from it,
// pages chosen in the parameter tree, the set sent back.
class CDriveMainFormFixture : public CMainFormFixture
{
protected:
    static inline const QString READ_DONE =
        QStringLiteral("The parameters were read from the converter.");
    static inline const QString SEND_DONE =
        QStringLiteral("The parameters were sent to the converter.");

    void startDrive(const NMainFormTest::sDriveCase &drive)
    {
        m_driveCase = &drive;
        ASSERT_NO_FATAL_FAILURE(
            startDevice(NMainFormTest::stateOf(QString::fromLatin1(drive.article))));
        m_protocol = NDevSimTypes::telegramProtocol(m_drive.state().protocolType);
    }

    /// The window online, its start done, the parameter set read from the drive.
    void readFromTheDrive()
    {
        ASSERT_NE(m_driveCase, nullptr) << "no drive started";
        makeFormOnline().show();
        endStartScreen(form());
        trigger("ACLoaderGetPar");
        ASSERT_EQ(form().statusLine().text, READ_DONE);
        ASSERT_EQ(data().getData(E_WDU_LOGIC_CODE).getInt(), m_driveCase->logicCode);
        m_boxes.clear();
    }

    void send()
    {
        trigger("ACLoaderSetPar");
        EXPECT_EQ(form().statusLine().text, SEND_DONE) << m_boxes.texts().join(u'|').toStdString();
    }

    /// The page class shown after choosing the node of the parameter tree; null when none is.
    template <typename TPage>
    TPage *choose(int pageId)
    {
        (void)form().navigation()->parameterTree()->setActiveNode(0, pageId, 0);
        QCoreApplication::processEvents();
        TPage *page = form().navigation()->pageArea()->findChild<TPage *>();
        EXPECT_TRUE(page && page->isVisible()) << "page of node " << pageId;
        return page && page->isVisible() ? page : nullptr;
    }

    const NMainFormTest::sDriveCase *m_driveCase = nullptr;
    int m_protocol = 0;
};

// The same, once for each device type of the test's parameters.
class CDriveParamFixture : public CDriveMainFormFixture,
                           public testing::WithParamInterface<NMainFormTest::sDriveCase>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CDriveMainFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(startDrive(GetParam()));
    }
};
