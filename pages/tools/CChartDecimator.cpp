/*
 * Thins a recording to the points a line needs: samples are sorted into pixel columns as they
 * come, and each column remembers the indexes of its lowest and highest. append only updates the
 * columns and marks the leftmost change; the list of points is patched from there when shown() is
 * next called. A new view or clear() sets up all columns afresh from the samples then held.
 */
#include "CChartDecimator.h"

#include <algorithm>
#include <cmath>

CChartDecimator::CChartDecimator()
{
    _rebuildColumns();
}

void CChartDecimator::setView(double minimum, double maximum, int columns)
{
    columns = std::max(1, columns);
    if (maximum <= minimum)
        maximum = minimum + 1.0;
    if (minimum == m_minimum && maximum == m_maximum && columns == m_columnCount)
        return;
    m_minimum = minimum;
    m_maximum = maximum;
    m_columnCount = columns;
    _rebuildColumns();
}

void CChartDecimator::append(const QList<QPointF> &points)
{
    const qsizetype first = m_samples.size();
    m_samples.append(points);
    for (qsizetype index = first; index < m_samples.size(); ++index)
        _take(index);
}

void CChartDecimator::clear()
{
    m_samples.clear();
    _rebuildColumns();
}

const QList<QPointF> &CChartDecimator::shown()
{
    if (m_firstDirty == NOTHING_DIRTY)
        return m_shown;
    const qsizetype from = std::max<qsizetype>(m_firstDirty, 0);
    if (m_firstDirty == ALL_DIRTY) {
        m_shown.clear();
        if (m_before != NONE)
            m_shown.append(m_samples.at(m_before));
    } else {
        // Points left of the first changed column are still right, so the list is cut where that
        // column began. If only the right neighbour changed, from equals the column count and the
        // cut removes just that last point.
        m_shown.resize(m_shownStart[size_t(from)]);
    }
    for (qsizetype column = from; column < qsizetype(m_columns.size()); ++column) {
        m_shownStart[size_t(column)] = m_shown.size();
        const sColumn &c = m_columns[size_t(column)];
        if (c.low == NONE)
            continue;
        const qsizetype earlier = std::min(c.low, c.high);
        const qsizetype later = std::max(c.low, c.high);
        m_shown.append(m_samples.at(earlier));
        if (later != earlier)
            m_shown.append(m_samples.at(later));
    }
    m_shownStart.back() = m_shown.size();
    if (m_after != NONE)
        m_shown.append(m_samples.at(m_after));
    m_firstDirty = NOTHING_DIRTY;
    return m_shown;
}

void CChartDecimator::_take(qsizetype index)
{
    const QPointF &point = m_samples.at(index);
    const double x = point.x();
    if (!std::isfinite(x))
        return;                         // no place on the x axis
    if (x < m_minimum) {
        if (m_before == NONE || x >= m_samples.at(m_before).x()) {
            m_before = index;
            _dirty(ALL_DIRTY);
        }
        return;
    }
    if (x > m_maximum) {
        if (m_after == NONE || x < m_samples.at(m_after).x()) {
            m_after = index;
            _dirty(qsizetype(m_columns.size()));
        }
        return;
    }
    const double share = (x - m_minimum) / (m_maximum - m_minimum);
    // With a range of 0 to 10 and 5 columns, x = 3 gives 1.5 and so column 1; x = 10 gives 5,
    // which the clamp brings back to the last column, 4.
    const qsizetype column
        = std::clamp<qsizetype>(qsizetype(std::floor(share * m_columnCount)), 0,
                                m_columnCount - 1);
    sColumn &c = m_columns[size_t(column)];
    if (c.low == NONE) {
        c.low = c.high = index;
    } else if (point.y() < m_samples.at(c.low).y()) {
        c.low = index;
    } else if (point.y() > m_samples.at(c.high).y()) {
        c.high = index;
    } else {
        // Between the column's extremes or equal to one: nothing shown changes, so nothing is
        // marked.
        return;
    }
    _dirty(column);
}

void CChartDecimator::_dirty(qsizetype from)
{
    // NOTHING_DIRTY is -2 and so below every real mark; without its own test the first change
    // would never be recorded.
    if (m_firstDirty == NOTHING_DIRTY || from < m_firstDirty)
        m_firstDirty = from;
}

void CChartDecimator::_rebuildColumns()
{
    m_columns.assign(size_t(m_columnCount), sColumn());
    m_shownStart.assign(size_t(m_columnCount) + 1, 0);
    m_before = m_after = NONE;
    m_firstDirty = ALL_DIRTY;
    for (qsizetype index = 0; index < m_samples.size(); ++index)
        _take(index);
    m_firstDirty = ALL_DIRTY;
}
