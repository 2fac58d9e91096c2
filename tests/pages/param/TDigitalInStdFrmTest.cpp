/*
 * Tests the digital input page whose functions are fixed, so it is built without a data set. Its
 * export is compared line by line in English and German, and its texts are checked for
 * placeholders in four languages. A text file that cannot be found must leave the page as it was,
 * and the device picture must appear only when its image file is there. The shipped texts have to
 * be installed before a page is built, which SetUp does for each test.
 */
#include "TDigitalInStdFrm.h"

#include "../common/CPageFormFixture.h"

#include "CUserLevel.h"

#include <QFrame>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

namespace
{
// The standard page in the shipped texts.
class TDigitalInStdFrmTest : public CPageFormFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the texts are installed with the means of the fixture.
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QStringLiteral("ParamDigital")));
    }
};

// These lines join input and function with "=", where the adjustable page writes ":=". Input 5 is
// the emergency stop.
const QStringList FIXED_EXPORT = {
    "Digital inputs=Title_1",
    "Input 1=Input function 1",
    "Input 2=Input function 2",
    "Input 3=Input function 3",
    "Input 4=Input function 4",
    "Input 5=Emergency stop",
    "Input 6=Input function 6",
    "Input 7=Input function 7",
    "Input 8=Input function 8",
    "=",
};

TEST_F(TDigitalInStdFrmTest, ExportListsTheFixedFunctionsUnderThePageTitle)
{
    TDigitalInStdFrm page(nullptr);
    // The export must add its lines behind the one already there; a null list is refused with 1.
    QStringList lines{QStringLiteral("kept")};
    ASSERT_EQ(page.getParamExportList(&lines), 0);
    EXPECT_EQ(lines, QStringList{"kept"} + FIXED_EXPORT);
    EXPECT_EQ(child<QLabel>(page, "PanelFormTitle")->text(), "Digital inputs");
    EXPECT_EQ(page.getParamExportList(nullptr), 1);
}

TEST_F(TDigitalInStdFrmTest, ExportFollowsALanguageChange)
{
    TDigitalInStdFrm page(nullptr);
    ASSERT_EQ(page.changeFormTextFile(LANGUAGE_GERMAN), 0);
    QStringList lines;
    ASSERT_EQ(page.getParamExportList(&lines), 0);
    // Checked as fatal, since the indexed reads below would go beyond a shorter list.
    ASSERT_EQ(lines.size(), FIXED_EXPORT.size());
    EXPECT_EQ(lines.at(0), "Digitaleingänge=Title_1");
    EXPECT_EQ(lines.at(1), "Eingang 1=Eingangsfunktion 1");
    EXPECT_EQ(lines.at(5), "Eingang 5=Not-Halt");
    EXPECT_EQ(lines.last(), "=");
}

TEST_F(TDigitalInStdFrmTest, MissingTextFileKeepsTheTexts)
{
    TDigitalInStdFrm page(nullptr);
    // The page has loaded its texts by now, so only the language change meets the removed file. It
    // returns 1, and the export must still be the complete English one.
    ASSERT_NO_FATAL_FAILURE(removeTextFiles(QStringLiteral("ParamDigital")));
    EXPECT_EQ(page.changeFormTextFile(LANGUAGE_GERMAN), 1);
    QStringList lines;
    ASSERT_EQ(page.getParamExportList(&lines), 0);
    EXPECT_EQ(lines, FIXED_EXPORT);
}

TEST_F(TDigitalInStdFrmTest, PageAndBackPanelCarryTheirUserLevelTags)
{
    TDigitalInStdFrm page(nullptr);
    // Both tags are expected straight after construction, as the page is never shown here.
    EXPECT_EQ(CUserLevel::tagOf(&page), TBaseFormDigitalIn::FORM_TAG);
    EXPECT_EQ(CUserLevel::tagOf(child<QFrame>(page, "BackPanel")),
              TBaseFormDigitalIn::BACK_PANEL_TAG);
}

TEST_F(TDigitalInStdFrmTest, PictureShowsOnlyWhenTheImageFileExists)
{
    {
        // The inner block ends this page's life before the image is written; a second page is then
        // built with the file in place.
        TDigitalInStdFrm page(nullptr);
        page.show();
        EXPECT_FALSE(child<QLabel>(page, "ImageWDU")->isVisible());
    }
    ASSERT_NO_FATAL_FAILURE(makeDirectory("KQ_Img"));
    // The size is compared below: a pixmap of 40 by 60 proves that this file was loaded and not
    // scaled.
    QImage picture(40, 60, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    ASSERT_TRUE(picture.save(base() + QStringLiteral("KQ_Img/digital_io_in.bmp")));
    TDigitalInStdFrm page(nullptr);
    // The page must be shown first, as isVisible would be false for a child of a hidden page even
    // with a picture.
    page.show();
    auto *image = child<QLabel>(page, "ImageWDU");
    EXPECT_TRUE(image->isVisible());
    EXPECT_EQ(image->pixmap().size(), QSize(40, 60));
}

class TDigitalInStdLanguage : public TDigitalInStdFrmTest,
                              public testing::WithParamInterface<const char *>
{
};

TEST_P(TDigitalInStdLanguage, PageHasEveryText)
{
    // Set before the page is built, so that its first texts are already in this language.
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(GetParam()));
    TDigitalInStdFrm page(nullptr);
    page.show();
    QStringList texts = labelTexts(page);
    // Adds the export lines to the label texts, so one check covers both.
    ASSERT_EQ(page.getParamExportList(&texts), 0);
    expectNoPlaceholder(texts);
}

INSTANTIATE_TEST_SUITE_P(Languages, TDigitalInStdLanguage,
                         testing::Values(".ger", ".eng", ".jpn", ".chs"),
                         [](const auto &info) { return std::string(info.param + 1); });

// Renders the page for a look; runs only when QVN_SHOT_DIR names a folder.
TEST_F(TDigitalInStdFrmTest, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    for (const char *language : {".ger", ".jpn", ".chs"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        // A new page for each language, as the option file is set before it is built.
        TDigitalInStdFrm page(nullptr);
        page.resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
        page.show();
        // Adding 1 drops the dot, so the German picture is named digital_in_std_ger.
        EXPECT_TRUE(shoot(page, QStringLiteral("digital_in_std_%1").arg(language + 1)));
    }
}
} // namespace
