/*
 * Checks how CPageRect turns millimetres measured from the sheet edge into pixels of the printable
 * area. Most tests build the page from a fake printer; others pass metrics directly or use no
 * printer at all. A pixel position is mm * dpi / 25.4, rounded, less the unprintable offset, and
 * -1 marks a position that cannot be given. Borders go through the same conversion, so their
 * expected values follow from it.
 */
#include "CPageRect.h"

#include "CFakePrinterDevice.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The fake's sheet: 600 dpi, the printable area 100 pixels in from the left and top edges.
std::unique_ptr<CPageRect> fakePage()
{
    // The printer is gone when the function returns, so the tests use the page without its device.
    const CFakePrinterDevice printer;
    return CPageRect::fromPrinter(printer);
}
} // namespace

TEST(CPageRect, SheetSizeComesFromDevicePixelsAndResolution)
{
    const auto page = fakePage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getPageWidth(), 210);
    EXPECT_EQ(page->getPageHeight(), 297);
}

// In the expected values -1 means no position, whereas other negative numbers such as -100 are
// real positions left of or above the printable area.
struct sPixelCase
{
    const char *name;
    int mm;
    int horizontal;
    int vertical;
};

class CPageRectPixel : public testing::TestWithParam<sPixelCase>
{
};

TEST_P(CPageRectPixel, MillimetresFromTheSheetEdgeBecomeCanvasPixels)
{
    const sPixelCase &c = GetParam();
    const auto page = fakePage();
    EXPECT_EQ(page->getHPixel(c.mm), c.horizontal);
    EXPECT_EQ(page->getVPixel(c.mm), c.vertical);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, CPageRectPixel,
    testing::Values(
        // 25 mm: 590.55 pixels rounds to 591, less the offset of 100
        sPixelCase{.name = "border", .mm = 25, .horizontal = 491, .vertical = 491},
        // inside the unprintable margin: negative, not a failure
        sPixelCase{.name = "sheetEdge", .mm = 0, .horizontal = -100, .vertical = -100},
        sPixelCase{.name = "negative", .mm = -1, .horizontal = -1, .vertical = -1},
        // 205 mm: 4843 - 100 = 4743 lies inside the 4761 printable pixels
        sPixelCase{.name = "nearRightEdge", .mm = 205, .horizontal = 4743, .vertical = 4743},
        // 210 mm: 4961 - 100 = 4861 lies beyond the printable width but not the height
        sPixelCase{.name = "beyondWidth", .mm = 210, .horizontal = -1, .vertical = 4861},
        sPixelCase{.name = "beyondHeight", .mm = 297, .horizontal = -1, .vertical = -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CPageRect, DefaultBordersAreTwentyFiveMillimetresOnEverySide)
{
    const auto page = fakePage();
    EXPECT_EQ(page->getLeft(), 491);
    EXPECT_EQ(page->getTop(), 491);
    // 210 - 25 = 185 mm is 4370 pixels from the sheet edge, less 100 gives 4270. The bottom
    // follows in the same way from 297 - 25 = 272 mm.
    EXPECT_EQ(page->getRight(), 4270);       // 185 mm
    EXPECT_EQ(page->getBottom(), 6325);      // 272 mm
    EXPECT_EQ(page->getWidth(), 4270 - 491);
    EXPECT_EQ(page->getHeight(), 6325 - 491);
}

TEST(CPageRect, NewPageWidthResetsOnlyTheBordersAcrossIt)
{
    const auto page = fakePage();
    // Borders of 10 differ from the default 25, so a reset can be told from a border that was
    // kept.
    page->setBorder(10, 10, 10, 10);
    const int top = page->getTop();
    const int bottom = page->getBottom();
    EXPECT_EQ(page->setPageWidth(200), 200);
    EXPECT_EQ(page->getLeft(), page->getHPixel(25));
    // The right border is measured from the new width: 200 - 25 = 175 mm.
    EXPECT_EQ(page->getRight(), page->getHPixel(175));
    EXPECT_EQ(page->getTop(), top);
    EXPECT_EQ(page->getBottom(), bottom);
    EXPECT_EQ(top, page->getVPixel(10));
}

TEST(CPageRect, BorderBeyondThePrintableAreaIsMinusOneAndStillCounts)
{
    const auto page = fakePage();
    page->setRightBorder(0);                 // 210 mm lies beyond the printable width
    EXPECT_EQ(page->getRight(), -1);
    // The -1 enters the subtraction like an ordinary position: -1 - 491 = -492. A negative width
    // is therefore possible.
    EXPECT_EQ(page->getWidth(), -1 - page->getLeft());
}

TEST(CPageRect, WithoutPrinterTheSheetIsA4AndNoConversionWorks)
{
    const CPageRect page;
    EXPECT_EQ(page.getPageWidth(), 210);
    EXPECT_EQ(page.getPageHeight(), 297);
    EXPECT_EQ(page.getHPixel(25), -1);
    EXPECT_EQ(page.getVPixel(0), -1);
    EXPECT_EQ(page.getVDistance(10), -1);
    EXPECT_EQ(page.getLeft(), -1);
    EXPECT_EQ(page.getBottom(), -1);
}

TEST(CPageRect, PrinterThatCannotTellItsValuesGivesNoPage)
{
    CFakePrinterDevice printer;
    printer.unreadableMetrics = true;
    EXPECT_EQ(CPageRect::fromPrinter(printer), nullptr);
    // Made readable again so that the zero resolution alone is the reason for the second refusal.
    printer.unreadableMetrics = false;
    printer.values.dpiX = 0;
    EXPECT_EQ(CPageRect::fromPrinter(printer), nullptr);
}

TEST(CPageRect, SheetSizeRoundsHalvesToTheEvenMillimetre)
{
    // At 254 dpi a millimetre is exactly ten pixels, so both sizes fall on a true half: 212.5 goes
    // down to 212 and 213.5 up to 214. Rounding halves upward would give 213 for the width.
    sPrinterMetrics printer{254, 254, 2125, 2135, 0, 0, 2125, 2135};    // 212.5 x 213.5 mm
    const CPageRect page(printer);
    EXPECT_EQ(page.getPageWidth(), 212);
    EXPECT_EQ(page.getPageHeight(), 214);
}

TEST(CPageRect, VerticalDistanceIgnoresTheUnprintableMargin)
{
    const auto page = fakePage();
    EXPECT_EQ(page->getVDistance(60), 1417);                     // 1417.32 pixels
    // The offset of 100 cancels out in the difference: 1317 - (-100) = 1417.
    EXPECT_EQ(page->getVDistance(60), page->getVPixel(60) - page->getVPixel(0));
    EXPECT_EQ(page->getVDistance(-1), -1);
}
