/*
 * Replays a QPicture onto a paint device that draws nothing and collects the points of the lines
 * in one pen colour, so that a test can examine a plotted curve. QPainter reports pen and
 * transform changes to the engine, which remembers them; the drawing calls then pass their points
 * through one filter that checks the pen, maps to device coordinates and drops repeats.
 */
#pragma once

#include <QColor>
#include <QLine>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPicture>
#include <QPointF>
#include <QTransform>

// A paint device that keeps the points of the lines drawn on it with a pen of one colour, in
// device coordinates; where a line goes on from the last point, that point is kept once.
class CCurveRecorder : public QPaintDevice
{
public:
    explicit CCurveRecorder(const QColor &colour)
        : m_engine(colour)
    {
    }

    /// The points of the curve in that colour that the picture draws.
    static QList<QPointF> curvePoints(const QPicture &picture, const QColor &colour)
    {
        // A new recorder for each call, since begin() does not clear the points of an earlier
        // replay.
        CCurveRecorder recorder(colour);
        QPainter painter(&recorder);
        painter.drawPicture(0, 0, picture);
        // Ends the replay before the points are copied out; the engine goes away with the
        // recorder.
        painter.end();
        return recorder.m_engine.points;
    }

    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return DEVICE_SIZE;
        case PdmWidthMM:
        case PdmHeightMM:
            // Pixels to millimetres in whole numbers, with 25.4 mm per inch written as 254 / 10:
            // 100000 pixels at 96 dpi give 26458.
            return DEVICE_SIZE * 254 / (10 * DOTS_PER_INCH);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return DOTS_PER_INCH;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 1 << 24;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt's fixed-point form of the ratio 1, in agreement with the case above.
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    static constexpr int DEVICE_SIZE = 100000;
    static constexpr int DOTS_PER_INCH = 96;

    class CEngine : public QPaintEngine
    {
    public:
        // With all features declared, QPainter does not emulate the transform but hands over
        // untransformed points, which is why _take maps them.
        explicit CEngine(const QColor &colour)
            : QPaintEngine(AllFeatures)
            , m_colour(colour)
        {
        }

        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState &state) override
        {
            // Only the parts marked dirty are taken over; the others keep their last value.
            if (state.state() & DirtyPen)
                m_pen = state.pen();
            if (state.state() & DirtyTransform)
                m_transform = state.transform();
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawLines(const QLineF *lines, int count) override
        {
            // Both ends are offered. For lines A-B and B-C the second B is dropped, which leaves
            // A, B, C.
            for (int i = 0; i < count; ++i) {
                _take(lines[i].p1());
                _take(lines[i].p2());
            }
        }
        void drawLines(const QLine *lines, int count) override
        {
            for (int i = 0; i < count; ++i) {
                const QLineF line(lines[i]);
                drawLines(&line, 1);
            }
        }
        // Polylines arrive here too. The mode is ignored, so the closing edge of a polygon adds no
        // point.
        void drawPolygon(const QPointF *polygon, int count, PolygonDrawMode) override
        {
            for (int i = 0; i < count; ++i)
                _take(polygon[i]);
        }
        void drawPolygon(const QPoint *polygon, int count, PolygonDrawMode) override
        {
            for (int i = 0; i < count; ++i)
                _take(QPointF(polygon[i]));
        }
        void drawPath(const QPainterPath &path) override
        {
            // Takes the path's elements as they are, without flattening: a curved segment would
            // give its control points.
            for (int i = 0; i < path.elementCount(); ++i)
                _take(path.elementAt(i));
        }

        QList<QPointF> points;

    private:
        void _take(const QPointF &point)
        {
            // A pen without a style still has a colour, so the style is checked as well. The
            // colour must match exactly, including alpha.
            if (m_pen.style() == Qt::NoPen || m_pen.color() != m_colour)
                return;
            const QPointF mapped = m_transform.map(point);
            // Only a repeat of the point just before is dropped; a curve that returns to an
            // earlier point records it again.
            if (points.isEmpty() || points.last() != mapped)
                points.append(mapped);
        }

        QColor m_colour;
        QPen m_pen;
        QTransform m_transform;
    };

    // Mutable because paintEngine() is const in Qt but has to return an engine that can be
    // changed.
    mutable CEngine m_engine;
};
