/*
 * Paints a horizontal bar that shows where a value lies between a minimum and a maximum,
 * optionally with the percentage in the middle. The setters keep minimum <= progress <= maximum
 * and request a repaint; paintEvent derives the bar's width from these three values alone.
 */
#include "CGauge.h"

#include <QPainter>

#include <algorithm>

namespace
{
constexpr int HINT_WIDTH = 200;
constexpr int HINT_HEIGHT = 18;
constexpr qint64 FULL_PERCENT = 100;
} // namespace

CGauge::CGauge(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

bool CGauge::SetMinValue(int value)
{
    // Refusing a crossed range keeps the bounds valid for std::clamp. To move from 0..100 to
    // 200..300, raise the maximum first.
    if (value > m_maxValue)
        return false;
    m_minValue = value;
    // Clips the progress into the new range. SetProgress repaints only on a changed value, hence
    // the separate update().
    SetProgress(m_progress);
    update();
    return true;
}

bool CGauge::SetMaxValue(int value)
{
    if (value < m_minValue)
        return false;
    m_maxValue = value;
    SetProgress(m_progress);
    update();
    return true;
}

void CGauge::SetProgress(int value)
{
    const int clipped = std::clamp(value, m_minValue, m_maxValue);
    if (clipped == m_progress)
        return;
    m_progress = clipped;
    update();
}

int CGauge::PercentDone() const
{
    // 64-bit arithmetic keeps the difference and the product from overflowing. The division
    // truncates: 2 of 0..3 gives 66.
    const qint64 range = qint64(m_maxValue) - m_minValue;
    if (range <= 0)
        return 0;
    return int((qint64(m_progress) - m_minValue) * FULL_PERCENT / range);
}

void CGauge::SetShowText(bool show)
{
    m_showText = show;
    update();
}

void CGauge::SetForeColor(const QColor &colour)
{
    m_foreColor = colour;
    update();
}

void CGauge::SetBackColor(const QColor &colour)
{
    m_backColor = colour;
    update();
}

QSize CGauge::sizeHint() const
{
    return {HINT_WIDTH, HINT_HEIGHT};
}

void CGauge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(rect(), m_backColor);
    const qint64 range = qint64(m_maxValue) - m_minValue;
    // Two pixels are left for the frame: at width 202, half the range fills 100.
    const int filled = range > 0
        ? int((qint64(m_progress) - m_minValue) * (width() - 2) / range)
        : 0;
    const QRect bar(1, 1, filled, height() - 2);
    painter.fillRect(bar, m_foreColor);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(frame);
    if (!m_showText)
        return;
    const QString text = QString::number(PercentDone()) + QLatin1Char('%');
    // The text reads in the back colour over the bar and in the bar's colour beside it.
    painter.setPen(m_foreColor);
    painter.drawText(rect(), Qt::AlignCenter, text);
    // Without the clip the second pass would recolour the whole text, not just the part over the
    // bar.
    painter.setClipRect(bar);
    painter.setPen(m_backColor);
    painter.drawText(rect(), Qt::AlignCenter, text);
}
