/*
 * Checks that requested pictures are shared: asking twice for one picture gives the same cache
 * key, while different pictures have different keys. The parameterized test does this for a theme
 * name with a style fallback, a style picture and two drawn ones; the last test compares pictures
 * with each other.
 */
#include "NShellPictures.h"

#include <QIcon>
#include <QStyle>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace
{
struct sPictureCase
{
    const char *name;
    // A function and not a ready icon, so that the pictures are requested inside the test body and
    // not while the test parameters are set up.
    std::function<QIcon()> make;
};

void PrintTo(const sPictureCase &c, std::ostream *out)
{
    *out << c.name;
}

// A name no icon theme has, so the style's picture stands in.
const char *const NO_THEME_ICON = "qvn-no-such-icon";

class NShellPicturesMadeOnce : public testing::TestWithParam<sPictureCase>
{
};

TEST_P(NShellPicturesMadeOnce, SecondRequestSharesTheFirstPicture)
{
    const QIcon first = GetParam().make();
    const QIcon second = GetParam().make();
    // Null icons share the cache key 0, so two failed requests would pass the comparison below
    // without this check.
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(second.cacheKey(), first.cacheKey()) << "made, and decoded, once";
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, NShellPicturesMadeOnce,
    testing::Values(
        sPictureCase{"styleFallback",
                     [] { return NShellPictures::actionIcon(NO_THEME_ICON, QStyle::SP_FileIcon); }},
        sPictureCase{"style", [] { return NShellPictures::styleIcon(QStyle::SP_DirIcon); }},
        sPictureCase{"drawnCut",
                     [] { return NShellPictures::editIcon(NShellPictures::EEditPicture::Cut); }},
        sPictureCase{"drawnPaste",
                     [] { return NShellPictures::editIcon(NShellPictures::EEditPicture::Paste); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NShellPictures, DifferentPicturesStayApart)
{
    // Same theme name, different fallback: a cache keyed by the theme name alone would mix these
    // two up.
    EXPECT_NE(NShellPictures::actionIcon(NO_THEME_ICON, QStyle::SP_FileIcon).cacheKey(),
              NShellPictures::actionIcon(NO_THEME_ICON, QStyle::SP_TrashIcon).cacheKey());
    EXPECT_EQ(NShellPictures::actionIcon(NO_THEME_ICON, QStyle::SP_FileIcon).cacheKey(),
              NShellPictures::styleIcon(QStyle::SP_FileIcon).cacheKey())
        << "a tool-bar picture and a tree picture of the style are one";
    EXPECT_NE(NShellPictures::editIcon(NShellPictures::EEditPicture::Cut).cacheKey(),
              NShellPictures::editIcon(NShellPictures::EEditPicture::Copy).cacheKey());
    EXPECT_TRUE(NShellPictures::actionIcon(NO_THEME_ICON).isNull());
}
} // namespace
