/*
 * Checks the grid's limits for rows and columns, and reads single pixels from a grabbed image to
 * verify what it paints.
 */
#include "TKQBackGrid.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace
{
TEST(TKQBackGrid, RowsOrColumnsBelowOneAreIgnored)
{
    TKQBackGrid grid;
    grid.SetRows(0);
    grid.SetColumns(-2);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Columns(), 4);
    grid.SetRows(1);
    grid.SetColumns(1);
    // Grabbing paints the widget; a single cell then fills its 200 x 100 pixels.
    [[maybe_unused]] const QPixmap painted = grid.grab();
    EXPECT_EQ(grid.cellWidth(), 200);
    EXPECT_EQ(grid.cellHeight(), 100);
}

TEST(TKQBackGrid, PaintsFrameColourCellsAndThenLetsTheOwnerPaint)
{
    const QColor frame(0, 0, 200);
    const QColor owner(0, 200, 0);
    TKQBackGrid grid;                                   // 200 x 100: cells of 50 x 33
    grid.SetFrameColor(frame);
    // The owner's square covers a white cell, so finding its colour proves that it was painted
    // last.
    QObject::connect(&grid, &TKQBackGrid::OnPaint, [owner](TKQBackGrid *, QPainter *painter) {
        painter->fillRect(QRect(190, 90, 5, 5), owner);
    });
    const QImage image = grid.grab().toImage();
    EXPECT_EQ(image.pixelColor(120, 16), frame);        // headline
    EXPECT_EQ(image.pixelColor(25, 60), frame);         // first column
    // Row 1, column 2: an ordinary cell.
    EXPECT_EQ(image.pixelColor(120, 60), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(192, 92), owner);
}
} // namespace
