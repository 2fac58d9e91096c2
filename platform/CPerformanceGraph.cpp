/*
 * Keeps a bounded queue of coloured points and paints them as a line graph, newest at the right
 * edge, over a gradient and a grid. AddPoint only stores, so that several points can share one
 * repaint; the caller asks for it with Update. The setters keep scale, grid and step at 1 or more,
 * which the painting relies on for its divisions and loops.
 */
#include "CPerformanceGraph.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace
{
constexpr int HINT_WIDTH = 240;
constexpr int HINT_HEIGHT = 80;
constexpr int FULL_PERCENT = 100;
const QColor BACKGROUND(Qt::black);
const QColor GRADIENT_END(0, 72, 0);
const QColor GRID(0, 110, 0);
} // namespace

CPerformanceGraph::CPerformanceGraph(QWidget *parent)
    : QWidget(parent)
{
}

void CPerformanceGraph::AddPoint(int value, const QColor &colour)
{
    m_points.push_back({value, colour});
    if (m_points.size() > size_t(MAX_POINTS))
        m_points.pop_front();
    ++m_scrolled;
    if (value > m_scale) {
        m_scale = value;
        emit scaleChanged();
    }
}

void CPerformanceGraph::Update()
{
    update();
}

void CPerformanceGraph::Clear()
{
    m_points.clear();
    update();
}

void CPerformanceGraph::SetScale(int scale)
{
    // The scale is a divisor in paintEvent and must not reach 0.
    const int bounded = std::max(scale, 1);
    if (bounded == m_scale)
        return;
    m_scale = bounded;
    emit scaleChanged();
    update();
}

void CPerformanceGraph::SetGridSize(int pixels)
{
    m_gridSize = std::max(pixels, 1);
    update();
}

void CPerformanceGraph::SetStepSize(int pixels)
{
    m_stepSize = std::max(pixels, 1);
    update();
}

void CPerformanceGraph::SetGradient(int percent)
{
    m_gradient = std::clamp(percent, 0, FULL_PERCENT);
    update();
}

QSize CPerformanceGraph::sizeHint() const
{
    return {HINT_WIDTH, HINT_HEIGHT};
}

void CPerformanceGraph::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient fill(0, 0, 0, height());
    // At 0 percent the bottom is as black as the top; at 50 it has half of GRADIENT_END, a green
    // of 36.
    const double share = double(m_gradient) / FULL_PERCENT;
    fill.setColorAt(0, BACKGROUND);
    fill.setColorAt(1, QColor::fromRgbF(GRADIENT_END.redF() * share, GRADIENT_END.greenF() * share,
                                        GRADIENT_END.blueF() * share));
    painter.fillRect(rect(), fill);

    painter.setPen(GRID);
    const int gridStep = m_gridSize;
    const int offset = int((qint64(m_scrolled) * m_stepSize) % gridStep);
    for (int x = width() - 1 - (gridStep - offset) % gridStep; x >= 0; x -= gridStep)
        painter.drawLine(x, 0, x, height());
    for (int y = height() - 1; y >= 0; y -= gridStep)
        painter.drawLine(0, y, width(), y);

    const int bottom = height() - 1;
    // With bottom 80 and scale 100, the value 25 gives 80 - 20 = 60. The product is 64-bit because
    // value times height may exceed an int.
    const auto yOf = [&](int value) {
        const int shown = std::clamp(value, 0, m_scale);
        return bottom - int(qint64(shown) * bottom / m_scale);
    };
    painter.setRenderHint(QPainter::Antialiasing);
    int x = width() - 1;
    // Walks from the newest point back and stops once x passes the left edge. A segment needs two
    // points, so a single one draws nothing.
    for (size_t i = m_points.size(); i > 1 && x >= 0; --i, x -= m_stepSize) {
        const sPoint &newer = m_points[i - 1];
        const sPoint &older = m_points[i - 2];
        painter.setPen(QPen(newer.colour, 1));
        painter.drawLine(x - m_stepSize, yOf(older.value), x, yOf(newer.value));
    }
}
