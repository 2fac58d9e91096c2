#include "CServiceTreeFixture.h"

#include "NBuildUserLevel.h"

using namespace NServiceTreeTest;

namespace
{
// The service program: the main window of a build at user level 11 against a simulated
// drive. Its service tab and each service page open with a click, as the engineer opens them.
using TqvnServiceProgramTest = CServiceTreeFixture;
} // namespace

TEST_F(TqvnServiceProgramTest, EachServicePageOpensFromTheServiceTree)
{
    ASSERT_EQ(NBuildUserLevel::level(), 11) << "built with the level-11 unit";
    EXPECT_TRUE(form().windowTitle().endsWith(QStringLiteral(" Development ( BETA )")))
        << form().windowTitle().toStdString();
    EXPECT_EQ(shownTabs().size(), 4) << shownTabs().join(u'|').toStdString();
    for (const sServicePage &page : SERVICE_PAGES) {
        ASSERT_TRUE(clickServiceNode(page.pageId)) << page.name;
        EXPECT_EQ(shownPages(), QStringList{QString::fromLatin1(page.pageClass)}) << page.name;
        EXPECT_EQ(form().navigation()->getCurrentPage(), page.pageId) << page.name;
    }
    EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();
}

// Renders each service page in German and in Japanese for a look; runs only when
// QVN_SHOT_DIR names a folder.
TEST_F(TqvnServiceProgramTest, ServicePagesForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    form().resize(1100, 720);
    for (const auto &[language, name] :
         {std::pair{"ACSettingGerman", "de"}, std::pair{"ACSettingJapanese", "ja"}}) {
        trigger(language);
        for (const sServicePage &page : SERVICE_PAGES) {
            ASSERT_TRUE(clickServiceNode(page.pageId)) << page.name;
            EXPECT_TRUE(shoot(form(), QStringLiteral("service-%1-%2")
                                          .arg(QString::fromLatin1(page.name),
                                               QString::fromLatin1(name))));
        }
    }
    EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();
}
