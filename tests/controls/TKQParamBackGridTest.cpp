/*
 * Checks the geometry rules and the painting of a table background. The setter cases each start
 * from a new default grid, apply one or two setters and read back one property, to show which
 * values are taken and which are ignored. The painting tests render the grid with grab(), which
 * needs no visible window, and then look at the row height or at single pixels.
 */
#include "TKQParamBackGrid.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace
{
struct sSetterCase
{
    const char *name;
    // May call several setters, since some limits depend on the order of the calls.
    std::function<void(TKQParamBackGrid &)> set;
    std::function<int(const TKQParamBackGrid &)> read;
    int expected;
};

void PrintTo(const sSetterCase &c, std::ostream *out)
{
    *out << c.name;
}

class TKQParamBackGridSetter : public testing::TestWithParam<sSetterCase>
{
};

TEST_P(TKQParamBackGridSetter, TakesOnlyValuesThatKeepTheTableWhole)
{
    TKQParamBackGrid grid;                          // 200 x 100, 3 columns, 4 rows of 25
    GetParam().set(grid);
    EXPECT_EQ(GetParam().read(grid), GetParam().expected);
}

const auto columns = [](const TKQParamBackGrid &g) { return g.Columns(); };
const auto rows = [](const TKQParamBackGrid &g) { return g.Rows(); };
const auto height = [](const TKQParamBackGrid &g) { return g.height(); };
const auto rowHeight = [](const TKQParamBackGrid &g) { return g.GetRowHeight(); };
const auto first = [](const TKQParamBackGrid &g) { return g.FirstColumnWidth(); };
const auto last = [](const TKQParamBackGrid &g) { return g.LastColumnWidth(); };

// The height is rows times row height plus 2, so 26 rows of 21 give 548. A column must be narrower
// than the space open to it: the first may take 199 of 200, and after a first column of 150 only
// 50 are left, so a last column of 50 is refused. That bound is checked only when the last column
// is set. A width of 100 set earlier stays, although 150 and 100 together exceed the grid.
INSTANTIATE_TEST_SUITE_P(Setters, TKQParamBackGridSetter, testing::Values(
    sSetterCase{"twoColumnsIgnored", [](auto &g) { g.SetColumns(2); }, columns, 3},
    sSetterCase{"fiveColumnsTaken", [](auto &g) { g.SetColumns(5); }, columns, 5},
    sSetterCase{"oneRowIgnored", [](auto &g) { g.SetRows(1); }, rows, 4},
    sSetterCase{"rowsSetTheHeight", [](auto &g) { g.SetRows(6); }, height, 6 * 25 + 2},
    sSetterCase{"rowHeightNineIgnored", [](auto &g) { g.SetRowHeight(9); }, rowHeight, 25},
    sSetterCase{"rowHeightSetsTheHeight",
                [](auto &g) { g.SetRows(26); g.SetRowHeight(21); }, height, 548},
    sSetterCase{"firstColumnAsWideAsTheGridIgnored",
                [](auto &g) { g.SetFirstColumnWidth(200); }, first, 60},
    sSetterCase{"firstColumnNegativeIgnored",
                [](auto &g) { g.SetFirstColumnWidth(-1); }, first, 60},
    sSetterCase{"firstColumnJustNarrowerTaken",
                [](auto &g) { g.SetFirstColumnWidth(199); }, first, 199},
    sSetterCase{"lastColumnBoundByWhatFirstLeaves",
                [](auto &g) { g.SetFirstColumnWidth(150); g.SetLastColumnWidth(50); }, last, 60},
    sSetterCase{"lastColumnBoundTakenWhenSet",
                [](auto &g) { g.SetLastColumnWidth(100); g.SetFirstColumnWidth(150); }, last,
                100}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TKQParamBackGrid, PaintTakesTheRowHeightFromTheActualHeight)
{
    TKQParamBackGrid grid;
    grid.resize(200, 90);
    // Only the painting matters here: it works out the row height again from the widget's height,
    // so 88 / 4 gives 22.
    [[maybe_unused]] const QPixmap painted = grid.grab();
    EXPECT_EQ(grid.GetRowHeight(), (90 - 2) / 4);
}

// The colour in the middle of a cell, for the default geometry (inner column 60 to 140).
QColor cellColor(const QImage &image, int x, int row)
{
    // Row 3 is sampled at y = 87, well away from the lines between the rows.
    return image.pixelColor(x, row * 25 + 12);
}

TEST(TKQParamBackGrid, HeadlineRowExistsOnlyWithFixedRow)
{
    const QColor headline(200, 0, 0);
    const QColor label(0, 0, 200);
    TKQParamBackGrid grid;
    grid.SetHeadlineColor(headline);
    grid.SetGridColor(label);

    QImage image = grid.grab().toImage();
    // x = 30, 100 and 170 lie in the first, inner and last column.
    EXPECT_EQ(cellColor(image, 100, 0), headline);
    EXPECT_EQ(cellColor(image, 30, 0), headline);
    EXPECT_EQ(cellColor(image, 30, 1), label);
    EXPECT_EQ(cellColor(image, 170, 3), label);
    EXPECT_EQ(cellColor(image, 100, 1), QColor(Qt::white));

    grid.SetFixedRow(false);
    image = grid.grab().toImage();
    // Without a fixed row, row 0 is coloured like the rows below it.
    EXPECT_EQ(cellColor(image, 100, 0), QColor(Qt::white));
    EXPECT_EQ(cellColor(image, 30, 0), label);
}

TEST(TKQParamBackGrid, SqueezedGridStillPaints)
{
    TKQParamBackGrid grid;
    grid.SetColumns(12);
    // Of the height of 3 only 1 remains for 4 rows, so the integer division gives a row height of
    // 0, which painting has to cope with.
    grid.resize(20, 3);                    // narrower than the label and unit columns
    [[maybe_unused]] const QPixmap painted = grid.grab();
    EXPECT_EQ(grid.GetRowHeight(), 0);
}
} // namespace
