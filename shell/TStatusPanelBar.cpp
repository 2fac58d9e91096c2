/*
 * Lays panels side by side from stored widths and draws a sunken frame around each, leaving the
 * content to a handler. Painting and the width query both go through panelRect, so they agree on
 * the layout.
 */
#include "TStatusPanelBar.h"

#include <QPainter>
#include <QResizeEvent>
#include <qdrawutil.h>

#include <algorithm>

// At least one panel exists, and all widths start at 0, so at first the last panel fills the bar.
TStatusPanelBar::TStatusPanelBar(QWidget *parent, int panels)
    : QFrame(parent)
    , m_widths(std::max(panels, 1), 0)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TStatusPanelBar::setPanelWidth(int panel, int width)
{
    if (panel < 0 || panel >= panelCount() - 1)
        return;
    m_widths[panel] = std::max(width, 0);
    update();
}

int TStatusPanelBar::panelWidth(int panel) const
{
    return panelRect(panel).width();
}

QRect TStatusPanelBar::panelRect(int panel) const
{
    if (panel < 0 || panel >= panelCount())
        return {};
    int left = 0;
    for (int index = 0; index < panel; ++index)
        left += m_widths[index];
    // With widths 100 and 50 in a bar of 400, the third panel starts at 150 and is 250 wide; in a
    // bar of 120 it gets 0 and is not painted.
    const int width = panel == panelCount() - 1 ? std::max(this->width() - left, 0)
                                                : m_widths[panel];
    return QRect(left, 0, width, height());
}

void TStatusPanelBar::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    for (int panel = 0; panel < panelCount(); ++panel) {
        const QRect rect = panelRect(panel);
        if (rect.isEmpty())
            continue;
        qDrawShadePanel(&painter, rect, palette(), true, 1);
        if (m_drawPanel) {
            painter.save();
            // Keeps the handler's drawing off the one-pixel frame, though it receives the full
            // rectangle.
            painter.setClipRect(rect.adjusted(1, 1, -1, -1));
            m_drawPanel(painter, panel, rect);
            painter.restore();
        }
    }
}

void TStatusPanelBar::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (m_resized)
        m_resized();
}
