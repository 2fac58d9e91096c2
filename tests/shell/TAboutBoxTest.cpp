#include "TAboutBox.h"

#include "NVersion.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace
{
template <typename T>
T *child(const QWidget &form, const char *name)
{
    T *widget = form.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

TEST(TAboutBox, EditionFollowsTheUserLevel)
{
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

TEST(TAboutBox, OkClosesTheBoxAccepted)
{
    TAboutBox box(nullptr, 9);
    box.open();
    QTest::mouseClick(child<QPushButton>(box, "OKButton"), Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}
} // namespace
