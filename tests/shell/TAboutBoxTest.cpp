/*
 * Checks the About box: the edition shown for a user level, the version and date formats, the
 * build's own values, the translated labels and closing by OK. Widgets are found by object name
 * and their texts compared with fixed strings or the box's static text functions. For a translated
 * box, the option file and the text file must be in place before the box is constructed.
 */
#include "TAboutBox.h"

#include "CShellFixture.h"

#include "NVersion.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace
{
// A wrong name or type records a failure and returns null, so the name given must exist in the
// box.
template <typename T>
T *child(const QWidget &form, const char *name)
{
    T *widget = form.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

TEST(TAboutBox, EditionFollowsTheUserLevel)
{
    // Levels 8 to 11 have an edition, 10 and 11 the same one; 7 and 12 test the borders, 0 and 255
    // values further outside.
    const struct
    {
        EUserLevel level;
        const char *edition;
    } cases[] = {{8, "Velmo"},     {9, "Quarnel"},  {10, "Ostrevan"}, {11, "Ostrevan"},
                 {12, "Unknown"},  {7, "Unknown"},  {0, "Unknown"},   {255, "Unknown"}};
    for (const auto &c : cases) {
        EXPECT_EQ(TAboutBox::editionOf(c.level), c.edition) << int(c.level);
        TAboutBox box(nullptr, c.level);
        EXPECT_EQ(child<QLabel>(box, "LVNameVersion")->text(), c.edition) << int(c.level);
    }
}

TEST(TAboutBox, VersionShowsMajorMinorAndBuildDateIsDayMonthYear)
{
    EXPECT_EQ(TAboutBox::versionText(2, 3, 7), "2.3  (Build 7)");
    EXPECT_EQ(TAboutBox::versionText(10, 0, 1234), "10.0  (Build 1234)");
    // Day and month are padded to two digits: 5 and 3 become 05 and 03.
    EXPECT_EQ(TAboutBox::dateText(5, 3, 2026), "05.03.2026");
    EXPECT_EQ(TAboutBox::dateText(31, 12, 2099), "31.12.2099");
}

TEST(TAboutBox, ShowsTheProgramAndThisBuild)
{
    TAboutBox box(nullptr, 9);
    EXPECT_EQ(box.windowTitle(), "Info");
    EXPECT_EQ(child<QLabel>(box, "LVName")->text(), "quorivanth");
    EXPECT_EQ(child<QLabel>(box, "LVVersion")->text(),
              TAboutBox::versionText(NVersion::MAJOR, NVersion::MINOR, NVersion::BUILD));
    EXPECT_EQ(child<QLabel>(box, "LVDate")->text(),
              TAboutBox::dateText(NVersion::BUILD_DAY, NVersion::BUILD_MONTH,
                                  NVersion::BUILD_YEAR));
    EXPECT_EQ(box.size(), QSize(TAboutBox::CLIENT_WIDTH, TAboutBox::CLIENT_HEIGHT));
}

struct sAboutLanguage
{
    const char *extension;
    const char *caption;
    const char *version;
    const char *date;
    const char *ok;
};

// WithParamInterface and not TestWithParam, since the shell fixture already brings testing::Test
// and a second copy of that base would be ambiguous.
class TAboutBoxLanguage : public CShellFixture, public testing::WithParamInterface<sAboutLanguage>
{
};

TEST_P(TAboutBoxLanguage, CaptionAndLabelsFollowTheOptionLanguage)
{
    const sAboutLanguage &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(copyShippedTexts(QString::fromLatin1(TAboutBox::TEXT_FILE),
                                             txtPath()));
    writeOptions(QByteArray("LangExt=") + c.extension + '\n');
    TAboutBox box(nullptr, 9);
    EXPECT_EQ(box.windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(child<QLabel>(box, "LabelVersion")->text(), QString::fromUtf8(c.version));
    EXPECT_EQ(child<QLabel>(box, "LabelDate")->text(), QString::fromUtf8(c.date));
    EXPECT_EQ(child<QPushButton>(box, "OKButton")->text(), QString::fromUtf8(c.ok));
    EXPECT_EQ(child<QLabel>(box, "LVName")->text(), "quorivanth");
}

// The name function skips the dot, so .GER gives GER, because test names may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Languages, TAboutBoxLanguage,
    testing::Values(sAboutLanguage{".GER", "Info", "Version:", "Datum:", "OK"},
                    sAboutLanguage{".ENG", "Info", "Version:", "Date:", "OK"},
                    sAboutLanguage{".JPN", "バージョン情報", "バージョン:", "日付:", "OK"},
                    sAboutLanguage{".CHS", "关于", "版本:", "日期:", "确定"}),
    [](const auto &info) { return std::string(info.param.extension + 1); });

using TAboutBoxTexts = CShellFixture;

TEST_F(TAboutBoxTexts, WithoutItsTextFileTheBoxKeepsItsDesignedTexts)
{
    TAboutBox box(nullptr, 9);
    EXPECT_EQ(box.windowTitle(), "Info");
    EXPECT_EQ(child<QLabel>(box, "LabelDate")->text(), "Date:");
}

TEST(TAboutBox, OkClosesTheBoxAccepted)
{
    TAboutBox box(nullptr, 9);
    // open() returns at once, whereas exec() would wait in its own event loop and the click below
    // would not be reached.
    box.open();
    QTest::mouseClick(child<QPushButton>(box, "OKButton"), Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}
} // namespace
