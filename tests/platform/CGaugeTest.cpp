/*
 * Checks that the gauge keeps its position within its range, refuses a range turned upside down,
 * and draws correctly when the range is empty.
 */
#include "CGauge.h"

#include <QImage>

#include <gtest/gtest.h>

namespace
{
struct sGaugeCase
{
    const char *name;
    int maximum;
    int position;
    int shownPosition;
    int percent;
};

class CGaugePosition : public testing::TestWithParam<sGaugeCase>
{
};

TEST_P(CGaugePosition, IsClippedToTheRange)
{
    const sGaugeCase &c = GetParam();
    CGauge gauge;
    ASSERT_TRUE(gauge.SetMaxValue(c.maximum));
    gauge.SetProgress(c.position);
    EXPECT_EQ(gauge.Progress(), c.shownPosition);
    EXPECT_EQ(gauge.PercentDone(), c.percent);
}

// 230 of 400 is 57.5 percent and gives 57: the fraction is dropped. A range of 0 must give 0
// percent and not divide by zero.
INSTANTIATE_TEST_SUITE_P(Cases, CGaugePosition, testing::Values(
    sGaugeCase{"inside", 400, 230, 230, 57},
    sGaugeCase{"aboveMaximum", 100, 123, 100, 100},
    sGaugeCase{"belowMinimum", 55, -5, 0, 0},
    sGaugeCase{"zeroRange", 0, 50, 0, 0},
    sGaugeCase{"largeRange", 692820, 692820, 692820, 100}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CGaugeTest, RefusesAMaximumBelowTheMinimum)
{
    CGauge gauge;
    ASSERT_TRUE(gauge.SetMaxValue(55));
    gauge.SetProgress(30);
    // A refused limit returns false and leaves both range and position untouched.
    EXPECT_FALSE(gauge.SetMaxValue(-1));
    EXPECT_EQ(gauge.MaxValue(), 55);
    EXPECT_EQ(gauge.Progress(), 30);
    EXPECT_FALSE(gauge.SetMinValue(56));
    EXPECT_EQ(gauge.MinValue(), 0);
}

TEST(CGaugeTest, ALowerMaximumClipsThePosition)
{
    CGauge gauge;
    ASSERT_TRUE(gauge.SetMaxValue(1500));
    gauge.SetProgress(1500);
    ASSERT_TRUE(gauge.SetMaxValue(1000));
    EXPECT_EQ(gauge.Progress(), 1000);
}

TEST(CGaugeTest, DrawsAZeroRangeWithoutFault)
{
    CGauge gauge;
    ASSERT_TRUE(gauge.SetMaxValue(0));
    gauge.SetForeColor(Qt::blue);
    gauge.resize(100, 18);
    const QImage image = gauge.grab().toImage();
    // The pixel is the middle of the 100 by 18 gauge, which must not be filled here. The full bar
    // below shows that the same pixel does turn blue.
    EXPECT_NE(image.pixelColor(50, 9), QColor(Qt::blue));
    ASSERT_TRUE(gauge.SetMaxValue(10));
    // Text in the middle could cover the tested pixel.
    gauge.SetShowText(false);
    gauge.SetProgress(10);
    EXPECT_EQ(gauge.grab().toImage().pixelColor(50, 9), QColor(Qt::blue));
}
} // namespace
