/*
 * Checks the page that stands in for measurement on device types without it: a title, one visible
 * line of text and a hidden background panel. A table gives the expected title and line in four
 * languages. One test builds a new page for each language, the other switches the language of a
 * single page and then takes its text files away.
 */
#include "TFormMeasureNone.h"

#include "../common/CPageFormFixture.h"

#include <QFrame>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The measurement node's page of the device types without measurement.
class TFormMeasureNoneTest : public CPageFormFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QString::fromLatin1(TFormMeasureNone::TEXT_FILE)));
    }
    static std::unique_ptr<TFormMeasureNone> shownPage()
    {
        auto page = std::make_unique<TFormMeasureNone>(nullptr);
        page->resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
        page->show();
        return page;
    }
};

struct sLanguageCase
{
    const char *extension;
    EGLanguage language;
    const char *title;
    const char *line;
};

// The order matters to the language change test, which ends its loop on the last row and then
// expects that row's texts to remain.
const sLanguageCase LANGUAGES[] = {
    {".ger", LANGUAGE_GERMAN, "Messung", "Für diesen Gerätetyp zeigt diese Seite nichts an."},
    {".eng", LANGUAGE_ENGLISH, "Measurement", "This page has nothing to show for this device type."},
    {".jpn", LANGUAGE_JAPANESE, "測定",
     "このデバイスタイプでは、このページに表示する内容はありません。"},
    {".chs", LANGUAGE_CHINESE, "测量", "对于此设备类型，本页面没有可显示的内容。"},
};

TEST_F(TFormMeasureNoneTest, ShowsTheMeasurementTitleAndOneLineThatThereIsNothingToShow)
{
    for (const sLanguageCase &c : LANGUAGES) {
        SCOPED_TRACE(c.extension);
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(c.extension));
        auto page = shownPage();
        EXPECT_EQ(child<QLabel>(*page, "PanelFormTitle")->text(), QString::fromUtf8(c.title));
        const auto *line = child<QLabel>(*page, "LabelNothingToShow");
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->text(), QString::fromUtf8(c.line));
        EXPECT_FALSE(child<QFrame>(*page, "PanelBackGround")->isVisible());
        expectNoPlaceholder(shownTexts(*page), c.extension);
        // Pictures are taken for two of the languages; extension + 1 skips the dot, so .ger gives
        // measure_none_ger.
        if (c.language == LANGUAGE_GERMAN || c.language == LANGUAGE_JAPANESE) {
            EXPECT_TRUE(shoot(*page, QStringLiteral("measure_none_%1").arg(c.extension + 1)));
        }
    }
}

TEST_F(TFormMeasureNoneTest, LanguageChangeReachesTitleAndLine)
{
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(".eng"));
    auto page = shownPage();
    for (const sLanguageCase &c : LANGUAGES) {
        EXPECT_EQ(page->changeFormTextFile(c.language), 0) << c.extension;
        EXPECT_EQ(page->windowTitle(), QString::fromUtf8(c.title)) << c.extension;
        EXPECT_EQ(child<QLabel>(*page, "LabelNothingToShow")->text(), QString::fromUtf8(c.line))
            << c.extension;
    }
    // With the files gone the change reports 1, and the page keeps the Chinese texts of the loop's
    // last round instead of going blank or half German.
    ASSERT_NO_FATAL_FAILURE(removeTextFiles(QString::fromLatin1(TFormMeasureNone::TEXT_FILE)));
    EXPECT_EQ(page->changeFormTextFile(LANGUAGE_GERMAN), 1);
    EXPECT_EQ(page->windowTitle(), QStringLiteral("测量")) << "texts kept";
    EXPECT_EQ(child<QLabel>(*page, "LabelNothingToShow")->text(),
              QString::fromUtf8(LANGUAGES[3].line));
}
} // namespace
