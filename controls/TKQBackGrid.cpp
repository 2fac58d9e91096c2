/*
 * Paints a grid whose first row and first column look raised, and lets others draw on top through
 * OnPaint. The setters store a value and ask for a repaint; paintEvent then divides the current
 * size by the row and column counts, stores the cell size and draws from the background up. After
 * a resize or a new count, cellWidth() and cellHeight() therefore keep their old values until the
 * next paint.
 */
#include "TKQBackGrid.h"

#include <QPainter>

namespace
{
constexpr int START_WIDTH = 200;
constexpr int START_HEIGHT = 100;
constexpr int INSET = 2;
const QColor SILVER(192, 192, 192);
} // namespace

TKQBackGrid::TKQBackGrid(QWidget *parent)
    : QWidget(parent)
{
    resize(START_WIDTH, START_HEIGHT);
    // Gives a usable cell size before the first paint: with the defaults 200 / 4 = 50 and 100 / 3
    // = 33.
    m_cellWidth = START_WIDTH / m_columns;
    m_cellHeight = START_HEIGHT / m_rows;
}

void TKQBackGrid::SetRows(int rows)
{
    if (rows < 1)
        return;
    m_rows = rows;
    update();
}

void TKQBackGrid::SetColumns(int columns)
{
    if (columns < 1)
        return;
    m_columns = columns;
    update();
}

void TKQBackGrid::SetFrameColor(const QColor &color)
{
    m_frameColor = color;
    update();
}

void TKQBackGrid::SetGridColor(const QColor &color)
{
    m_gridColor = color;
    update();
}

void TKQBackGrid::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    m_cellWidth = w / m_columns;
    m_cellHeight = h / m_rows;
    const int cw = m_cellWidth;
    const int ch = m_cellHeight;
    QPainter painter(this);

    painter.fillRect(rect(), m_gridColor);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, w - 1, h - 1);
    painter.setPen(Qt::white);
    painter.drawPolyline(QPolygon({QPoint(1, h - 2), QPoint(1, 1), QPoint(w - 2, 1)}));

    painter.setPen(Qt::black);
    painter.drawLine(cw, INSET, cw, h - 1);
    painter.drawLine(INSET, ch, w - 1, ch);
    for (int column = 2; column < m_columns; ++column)
        painter.drawLine(column * cw, INSET, column * cw, ch);
    for (int row = 2; row < m_rows; ++row)
        painter.drawLine(INSET, row * ch, cw, row * ch);
    painter.setPen(Qt::white);
    for (int column = 1; column < m_columns; ++column)
        painter.drawLine(column * cw + 1, INSET, column * cw + 1, ch);
    for (int row = 1; row < m_rows; ++row)
        painter.drawLine(INSET, row * ch + 1, cw, row * ch + 1);

    for (int row = 1; row < m_rows; ++row) {
        // The last row takes the rest of the integer division: at height 100 with 3 rows ch is 33,
        // row 1 fills y 35 to 65 and row 2 fills 68 to 98.
        const int bottom = row == m_rows - 1 ? h - 1 : (row + 1) * ch;
        painter.fillRect(QRect(QPoint(INSET, row * ch + INSET), QPoint(cw - 1, bottom - 1)),
                         m_frameColor);
    }
    for (int column = 0; column < m_columns; ++column) {
        const int right = column == m_columns - 1 ? w - 1 : (column + 1) * cw;
        painter.fillRect(QRect(QPoint(column * cw + INSET, INSET), QPoint(right - 1, ch - 1)),
                         m_frameColor);
    }

    painter.setPen(SILVER);
    for (int row = 2; row < m_rows; ++row)
        painter.drawLine(cw, row * ch, w - 1, row * ch);
    for (int column = 2; column < m_columns; ++column)
        painter.drawLine(column * cw, ch, column * cw, h - 1);

    // The painter is a local object and still active here, so a handler has to draw during the
    // signal and must not keep the pointer.
    emit OnPaint(this, &painter);
}
