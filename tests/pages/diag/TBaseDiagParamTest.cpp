/*
 * Puts TBaseDiagParam through the shared PageFrameCopy typed tests, which read the page type and
 * its expected traits from sDiagPage. A further test renders the page with shipped texts and
 * sample values.
 */
#include "TBaseDiagParam.h"

#include "../common/TPageFrameCopyTests.h"

namespace
{
struct sDiagPage
{
    using Page = TBaseDiagParam;
    static constexpr EKeyHandler KEY_HANDLER = EKeyHandler::OnKeyPress;
    static constexpr bool DOUBLE_BUFFERING = false;
    static constexpr bool FONT_CHARSET = true;
};
} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Diag, PageFrameCopy, sDiagPage);

namespace
{
using TBaseDiagParamTest = CPageFormFixture;

// Renders a page in Japanese for a look; runs only when QVN_SHOT_DIR names a folder.
TEST_F(TBaseDiagParamTest, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    ASSERT_NO_FATAL_FAILURE(installShippedTexts(QStringLiteral("qvnTreeForm")));
    // Texts and language are set before the page is built, so nothing it reads while being built
    // comes from another language.
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(".jpn"));
    TProbeFramePage<TBaseDiagParam> page;
    ASSERT_EQ(page.getFormTextFile(QStringLiteral("qvnTreeForm")), 0);
    page.m_plain->setText(page.getStdMsgText(QStringLiteral("Edit"), 0));
    page.m_edit->setText(QStringLiteral("12,5"));
    page.resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
    page.show();
    auto *title = page.findChild<QLabel *>(QStringLiteral("PanelFormTitle"));
    // The title is found by its object name; a null result must end the test before setText below.
    ASSERT_NE(title, nullptr);
    title->setText(page.getFormText(QStringLiteral("Tree"), 1));
    EXPECT_TRUE(shoot(page, QStringLiteral("diag_page_jpn")));
}
} // namespace
