#pragma once

#include <QFrame>
#include <QList>
#include <QRect>

#include <functional>

class QPainter;

// A status bar of side-by-side panels that its owner draws: it paints the panel frames and
// asks the draw handler for each panel's content. The last panel takes the width the others
// leave.
class TStatusPanelBar : public QFrame
{
    Q_OBJECT

public:
    using FDrawPanel = std::function<void(QPainter &painter, int panel, const QRect &rect)>;
    using FResized = std::function<void()>;

    TStatusPanelBar(QWidget *parent, int panels);

    int panelCount() const { return int(m_widths.size()); }
    /// The width of every panel but the last; ignored for the last and for other indexes.
    void setPanelWidth(int panel, int width);
    /// The width the panel is drawn with.
    int panelWidth(int panel) const;
    /// Where the panel lies, inside the bar; empty for an index without panel.
    QRect panelRect(int panel) const;

    void setDrawPanel(FDrawPanel draw) { m_drawPanel = std::move(draw); }
    void setOnResize(FResized resized) { m_resized = std::move(resized); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<int> m_widths;
    FDrawPanel m_drawPanel;
    FResized m_resized;
};
