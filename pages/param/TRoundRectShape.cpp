/*
 * Draws an antialiased rounded rectangle over its whole area; setColors swaps both colours and
 * schedules a repaint, which paintEvent carries out from the stored pair.
 */
#include "TRoundRectShape.h"

#include <QPainter>
#include <QPen>

namespace
{
constexpr qreal CORNER_RADIUS = 8.0;
constexpr qreal PEN_WIDTH = 1.0;
} // namespace

TRoundRectShape::TRoundRectShape(QWidget *parent)
    : QWidget(parent)
{
}

void TRoundRectShape::setColors(const QColor &brush, const QColor &pen)
{
    m_brushColor = brush;
    m_penColor = pen;
    update();
}

void TRoundRectShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_penColor, PEN_WIDTH));
    painter.setBrush(m_brushColor);
    // A pen 1.0 wide reaches 0.5 to either side of its path, hence the half.
    const qreal inset = PEN_WIDTH / 2;          // the outline stays inside the widget
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                            CORNER_RADIUS, CORNER_RADIUS);
}
