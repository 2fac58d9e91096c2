/*
 * Checks how the splash window gets its picture and size and how its progress bar moves. Tests
 * that want a picture file put it into the fixture's image directory before building the window,
 * because the size and picture are compared right after construction. The progress tests install a
 * manual clock first and then read the pauses from NClock.
 */
#include "TFormSplash.h"

#include "CPaintCount.h"

#include "CShellFixture.h"

#include "NClock.h"

#include <QEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <chrono>

namespace
{
using namespace std::chrono_literals;

TEST(TFormSplashSize, FollowsThePictureBetweenTheMinimumAndOneAndAHalfTimesIt)
{
    // Width and height are limited separately: {1000, 100} is cut to 529 and raised to 265. The
    // upper limits are the minimum times 1.5 without the fraction, 353 to 529.5 and 265 to 397.5.
    const struct
    {
        QSize picture;
        QSize window;
    } cases[] = {{{100, 80}, {353, 265}},  {{353, 265}, {353, 265}}, {{400, 300}, {400, 300}},
                 {{529, 397}, {529, 397}}, {{800, 600}, {529, 397}}, {{1000, 100}, {529, 265}}};
    for (const auto &c : cases)
        EXPECT_EQ(TFormSplash::windowSizeFor(c.picture), c.window) << c.picture.width();
}

using TFormSplashTest = CShellFixture;

TEST_F(TFormSplashTest, PictureFromTheImageDirectorySizesTheWindow)
{
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(imagePath() + "Splash.bmp"));
    TFormSplash splash(nullptr);
    EXPECT_EQ(splash.size(), QSize(400, 300));
    const QPixmap shown = child<QLabel>(splash, "SplashImg")->pixmap();
    EXPECT_EQ(shown.toImage().pixelColor(10, 10), QColor(Qt::red));
}

TEST_F(TFormSplashTest, MissingOrUnreadablePictureKeepsTheDrawnOne)
{
    // The order matters: the first pass needs the file to be absent, and the second one writes it.
    for (const bool unreadable : {false, true}) {
        if (unreadable)
            writeFile(imagePath() + "Splash.bmp", "not a picture");
        // The counter is static and runs on from window to window, so only the difference counts.
        const int drawnBefore = TFormSplash::designPicturesDrawn();
        TFormSplash splash(nullptr);
        EXPECT_EQ(splash.size(), QSize(TFormSplash::MIN_WIDTH, TFormSplash::MIN_HEIGHT));
        EXPECT_FALSE(child<QLabel>(splash, "SplashImg")->pixmap().isNull());
        EXPECT_EQ(TFormSplash::designPicturesDrawn() - drawnBefore, 1) << unreadable;
    }
}

// The drawn picture stands in for the file's: with a readable file it is never drawn.
TEST_F(TFormSplashTest, ReadablePictureLeavesTheStandInUndrawn)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(QVN_RESOURCE_DIR "/Img/Splash.bmp"),
                            imagePath() + "Splash.bmp"));
    const int drawnBefore = TFormSplash::designPicturesDrawn();
    TFormSplash splash(nullptr);
    EXPECT_EQ(TFormSplash::designPicturesDrawn(), drawnBefore);
}

TEST_F(TFormSplashTest, ShippedPictureIsReadable)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(QVN_RESOURCE_DIR "/Img/Splash.bmp"),
                            imagePath() + "Splash.bmp"));
    TFormSplash splash(nullptr);
    const QPixmap shown = child<QLabel>(splash, "SplashImg")->pixmap();
    EXPECT_EQ(shown.size(), QSize(TFormSplash::MIN_WIDTH, TFormSplash::MIN_HEIGHT));
    EXPECT_NE(shown.toImage().pixelColor(0, 0), QColor(Qt::black));
}

TEST_F(TFormSplashTest, EachStepAdvancesTheBarAndPausesATenthOfASecond)
{
    CManualClock clock;
    TFormSplash splash(nullptr);
    splash.setProgressMaximum(140);
    splash.show();
    const auto start = NClock::tickCount();
    for (int step = 0; step < 7; ++step)
        splash.stepProgress(20);
    EXPECT_EQ(child<QProgressBar>(splash, "ProgressBar")->value(), 140);
    // Seven steps of 100 ms each.
    EXPECT_EQ(NClock::tickCount() - start, 700ms);
    // An eighth step would reach 160, but the bar stays at its maximum of 140.
    splash.stepProgress(20);
    EXPECT_EQ(child<QProgressBar>(splash, "ProgressBar")->value(), 140);
}

// Each step paints the bar once, at once, and a step that leaves it full paints nothing.
TEST_F(TFormSplashTest, EachStepPaintsTheBarOnceBeforeItsPause)
{
    CManualClock clock;
    TFormSplash splash(nullptr);
    splash.setProgressMaximum(140);
    splash.show();
    // Painted before the counter is attached, so the first drawing of the window is not counted as
    // a step.
    splash.repaint();
    auto *bar = child<QProgressBar>(splash, "ProgressBar");
    const CPaintCount paints(*bar);
    for (int step = 1; step <= 7; ++step) {
        splash.stepProgress(20);
        // Checked after each step, not just at the end: a paint that came late would leave the
        // count one behind.
        EXPECT_EQ(paints.count(), step);
    }
    splash.stepProgress(20);
    EXPECT_EQ(paints.count(), 7);
}
} // namespace
