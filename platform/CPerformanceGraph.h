#pragma once

#include "platform_export.h"

#include <QColor>
#include <QWidget>

#include <deque>

// A running graph: each point added moves the trace one step to the left and is drawn, in its
// own colour, at the right edge over a scrolling grid. A value above the scale raises the
// scale to it (scaleChanged); values below 0 are drawn at 0.
class PLATFORM_EXPORT CPerformanceGraph : public QWidget
{
    Q_OBJECT

public:
    struct sPoint
    {
        int value = 0;
        QColor colour;
    };

    /// The most points kept; older ones have scrolled out of any graph this wide.
    static constexpr int MAX_POINTS = 4096;

    explicit CPerformanceGraph(QWidget *parent = nullptr);

    void AddPoint(int value, const QColor &colour);
    /// Redraws with the points added so far.
    void Update();
    void Clear();

    int Scale() const { return m_scale; }
    /// At least 1.
    void SetScale(int scale);
    int GridSize() const { return m_gridSize; }
    /// Pixels between grid lines, at least 1.
    void SetGridSize(int pixels);
    int StepSize() const { return m_stepSize; }
    /// Pixels the trace moves per point, at least 1.
    void SetStepSize(int pixels);
    int Gradient() const { return m_gradient; }
    /// How far the background darkens towards the bottom, 0 to 100 percent.
    void SetGradient(int percent);

    const std::deque<sPoint> &Points() const { return m_points; }

    QSize sizeHint() const override;

signals:
    void scaleChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::deque<sPoint> m_points;
    int m_scale = 100;
    int m_gridSize = 16;
    int m_stepSize = 1;
    int m_gradient = 0;
    int m_scrolled = 0;             // points added in all, for the grid's offset
};
