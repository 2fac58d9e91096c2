/*
 * Paints a table as the background of a widget: grid lines, then raised cells, then the outer
 * frame, each pass drawn over the one before. The size and count setters ignore values outside
 * their limits; a new row count or row height also resizes the widget. paintEvent goes the other
 * way and derives row height and inner column width from the current size. It must do so before
 * the paint methods run, because they read both fields.
 */
#include "TKQParamBackGrid.h"

#include <QPainter>
#include <QPalette>

namespace
{
constexpr int START_WIDTH = 200;
constexpr int START_HEIGHT = 100;
const QColor LINE_COLOR(192, 192, 192);

// The raised look of a cell or frame: light top-left edges, dark bottom-right edges.
void drawRaisedEdges(QPainter &painter, const QRect &cell)
{
    painter.setPen(Qt::white);
    painter.drawPolyline(QPolygon({cell.bottomLeft(), cell.topLeft(), cell.topRight()}));
    // Dark comes second and so wins the two corners that both lines share, top right and bottom
    // left.
    painter.setPen(Qt::black);
    painter.drawPolyline(QPolygon({cell.topRight(), cell.bottomRight(), cell.bottomLeft()}));
}
} // namespace

TKQParamBackGrid::TKQParamBackGrid(QWidget *parent)
    : QWidget(parent)
{
    resize(START_WIDTH, START_HEIGHT);
    m_rowHeight = START_HEIGHT / m_rows;
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::white);
    setPalette(colors);
}

void TKQParamBackGrid::SetColumns(int columns)
{
    if (columns < MIN_COLUMNS)
        return;
    m_columns = columns;
    update();
}

void TKQParamBackGrid::SetRows(int rows)
{
    if (rows < MIN_ROWS)
        return;
    m_rows = rows;
    // FRAME is added because paintEvent takes it off again: 5 rows of 25 give a height of 127, and
    // (127 - 2) / 5 is 25 once more.
    resize(width(), m_rows * m_rowHeight + FRAME);
    update();
}

void TKQParamBackGrid::SetFirstColumnWidth(int columnWidth)
{
    if (columnWidth < 0 || columnWidth >= width())
        return;
    m_firstColumnWidth = columnWidth;
    update();
}

void TKQParamBackGrid::SetLastColumnWidth(int columnWidth)
{
    if (columnWidth < 0 || columnWidth >= width() - m_firstColumnWidth)
        return;
    m_lastColumnWidth = columnWidth;
    update();
}

void TKQParamBackGrid::SetHeadlineColor(const QColor &color)
{
    m_headlineColor = color;
    update();
}

void TKQParamBackGrid::SetGridColor(const QColor &color)
{
    m_gridColor = color;
    update();
}

void TKQParamBackGrid::SetRowHeight(int rowHeight)
{
    if (rowHeight < MIN_ROW_HEIGHT)
        return;
    m_rowHeight = rowHeight;
    resize(width(), m_rowHeight * m_rows + FRAME);
    update();
}

void TKQParamBackGrid::SetFixedRow(bool fixedRow)
{
    m_fixedRow = fixedRow;
    update();
}

void TKQParamBackGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // Columns >= 3 and Rows >= 2 hold by the setters, so neither division is by zero.
    m_innerColumnWidth = (width() - m_firstColumnWidth - m_lastColumnWidth) / (m_columns - 2);
    m_rowHeight = (height() - FRAME) / m_rows;
    Paint_Lines(painter);
    const int lastColumn = m_columns - 1;
    // With a headline, row 0 is already painted across all columns, so the label and unit cells
    // begin at row 1.
    const int firstLabelRow = m_fixedRow ? 1 : 0;
    if (m_fixedRow) {
        for (int column = 0; column < m_columns; ++column)
            Paint_OneBox(painter, column, 0, m_headlineColor);
    }
    for (int row = firstLabelRow; row < m_rows; ++row) {
        Paint_OneBox(painter, 0, row, m_gridColor);
        Paint_OneBox(painter, lastColumn, row, m_gridColor);
    }
    Paint_Frame(painter);
}

void TKQParamBackGrid::Paint_Lines(QPainter &painter) const
{
    const int w = width();
    const int h = height();
    painter.setPen(LINE_COLOR);
    for (int column = 1; column < m_columns; ++column) {
        const int x = _columnBorder(column);
        painter.drawLine(x, FRAME, x, h - 1);
    }
    for (int row = 1; row < m_rows; ++row)
        painter.drawLine(FRAME, row * m_rowHeight, w - 1, row * m_rowHeight);
}

// A cell runs from one pixel past its left and top border up to the next border, covering the grid
// line there. With width 200, side columns of 60 and 3 columns, column 0 spans 1 to 60, column 1
// spans 61 to 140 and column 2 spans 141 to 199.
void TKQParamBackGrid::Paint_OneBox(QPainter &painter, int column, int row,
                                    const QColor &color) const
{
    const int w = width();
    const int h = height();
    int left = m_firstColumnWidth + (column - 1) * m_innerColumnWidth + 1;
    int right = m_firstColumnWidth + column * m_innerColumnWidth;
    if (column == 0) {
        left = 1;
        right = m_firstColumnWidth;
    } else if (column == m_columns - 1) {
        left = w - m_lastColumnWidth + 1;
        right = w - 1;
    }
    const int top = row == 0 ? 1 : row * m_rowHeight + 1;
    // The last row takes up the remainder of the division: at height 100 with 4 rows of 24 it ends
    // at 99, not 96.
    const int bottom = row == m_rows - 1 ? h - 1 : (row + 1) * m_rowHeight;
    if (right <= left || bottom <= top)
        return;                                     // squeezed to nothing
    // filled up to, but not including, the right and bottom edges; the edge lines lie on them
    painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), color);
    drawRaisedEdges(painter, QRect(QPoint(left, top), QPoint(right, bottom)));
}

// Has to come last, since the cells start at pixel 1 and would cover the white line.
void TKQParamBackGrid::Paint_Frame(QPainter &painter) const
{
    const int w = width();
    const int h = height();
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, w - 1, h - 1);
    painter.setPen(Qt::white);
    painter.drawPolyline(QPolygon({QPoint(1, h - 2), QPoint(1, 1), QPoint(w - 2, 1)}));
}

// The last border is measured from the right edge, so pixels lost in the integer division stay in
// front of it. Width 200, side columns of 60 and 5 columns give 80 / 3 = 26 and borders at 60, 86,
// 112 and 140.
int TKQParamBackGrid::_columnBorder(int column) const
{
    if (column <= 0)
        return 0;
    if (column == 1)
        return m_firstColumnWidth;
    if (column >= m_columns - 1)
        return width() - m_lastColumnWidth;
    return m_firstColumnWidth + (column - 1) * m_innerColumnWidth;
}
