#pragma once

#include "qvntoolforms_export.h"

#include <QList>
#include <QPointF>

#include <vector>

// The points a line chart shows of a recording of any length: per pixel column of the visible
// x range the lowest and the highest sample, in the order they came, and beside the range the
// nearest sample on either side so that the line runs on to the edges. Every sample is kept.
// New samples change only their own columns, and the shown points are rebuilt from the first
// column that changed.
class QVNTOOLFORMS_EXPORT CChartDecimator
{
public:
    CChartDecimator();

    /// The visible x range and the pixel columns across it; the columns are rebuilt from all
    /// samples when either changes.
    void setView(double minimum, double maximum, int columns);
    void append(const QList<QPointF> &points);
    void clear();

    const QList<QPointF> &samples() const { return m_samples; }
    /// At most two points per column and one on either side of the range.
    const QList<QPointF> &shown();
    /// Whether shown() would differ from what it gave last.
    bool changed() const { return m_firstDirty != NOTHING_DIRTY; }
    int columns() const { return m_columnCount; }

private:
    static constexpr qsizetype NONE = -1;
    static constexpr qsizetype NOTHING_DIRTY = -2;   // above ALL_DIRTY and every column
    static constexpr qsizetype ALL_DIRTY = -1;       // the point left of the range changed
    struct sColumn
    {
        qsizetype low = NONE;           // indexes into the samples
        qsizetype high = NONE;
    };
    void _take(qsizetype index);
    void _dirty(qsizetype from);
    void _rebuildColumns();

    QList<QPointF> m_samples;
    std::vector<sColumn> m_columns;
    std::vector<qsizetype> m_shownStart;   // where each column's points begin in m_shown, and
                                           // last where the point right of the range does
    QList<QPointF> m_shown;
    qsizetype m_before = NONE;             // the nearest sample left of the range
    qsizetype m_after = NONE;              // the nearest sample right of it
    qsizetype m_firstDirty = NOTHING_DIRTY;
    double m_minimum = 0.0;
    double m_maximum = 1.0;
    int m_columnCount = 1;
};
