/*
 * Joins the page's texts, menu and curve check boxes with a CGraph built on the page's pane, and
 * feeds it rows of measured values. buildGraphs creates the graphs and keeps their title numbers,
 * from which retitle fetches the texts again, so it has to come first. Graph indexes count from 0
 * and box numbers from 1, so box 1 belongs to graph 0.
 */
#include "CMeasureCharts.h"

#include "CGraph.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QObject>
#include <QPointF>

namespace
{
constexpr double PERCENT_AXIS = 110.0;
} // namespace

CMeasureCharts::CMeasureCharts(const sControls &controls, FMeasureText measureText)
    : m_controls(controls)
    , m_measureText(std::move(measureText))
    , m_graphs(std::make_unique<CGraph>(controls.pane))
{
}

CMeasureCharts::~CMeasureCharts() = default;

int CMeasureCharts::createGraphs(int count)
{
    if (!m_graphs)
        return 1;
    const int result = m_graphs->setGraphCnt(count);
    // The frames are new after setGraphCnt, so each needs the menu again; resizeGraphs then fits
    // their heights to the pane.
    for (int graph = 0; graph < m_graphs->getGraphCnt(); ++graph)
        (void)m_graphs->setMenuToGraph(graph, m_controls.menu);
    m_graphCount = count;
    m_graphs->resizeGraphs();
    return result;
}

int CMeasureCharts::setGraphTitle(int graph, const QString &title)
{
    return m_graphs ? m_graphs->setGraphTitle(graph, title) : 1;
}

int CMeasureCharts::clearGraph(int graph)
{
    return m_graphs ? m_graphs->clearGraph(graph) : 1;
}

int CMeasureCharts::showGraph(int graph)
{
    return m_graphs ? m_graphs->showGraph(graph) : 1;
}

int CMeasureCharts::hideGraph(int graph)
{
    return m_graphs ? m_graphs->hideGraph(graph) : 1;
}

int CMeasureCharts::addf64XY(int graph, double x, double y)
{
    return m_graphs ? m_graphs->addf64XY(graph, x, y) : 0;
}

int CMeasureCharts::setLimitsLeftAxis(int graph, double minimum, double maximum)
{
    return m_graphs ? m_graphs->setLimitsLeftAxis(graph, minimum, maximum) : 1;
}

int CMeasureCharts::setLimitsBottomAxis(int graph, double minimum, double maximum)
{
    return m_graphs ? m_graphs->setLimitsBottomAxis(graph, minimum, maximum) : 1;
}

void CMeasureCharts::setAllBottomAxes(double seconds)
{
    for (int graph = 0; graph < m_graphCount; ++graph)
        (void)setLimitsBottomAxis(graph, 0.0, seconds);
}

// Leaves the left axis of graph 0 alone. With fewer than five graphs the calls for the absent ones
// return 1, which is dropped.
void CMeasureCharts::setFiveCurveAxes(double maximumCurrent)
{
    (void)setLimitsLeftAxis(1, 0.0, PERCENT_AXIS);
    (void)setLimitsLeftAxis(2, 0.0, maximumCurrent);
    (void)setLimitsLeftAxis(3, 0.0, PERCENT_AXIS);
    (void)setLimitsLeftAxis(4, 0.0, PERCENT_AXIS);
}

void CMeasureCharts::clearAll()
{
    for (int graph = 0; graph < m_graphCount; ++graph)
        (void)clearGraph(graph);
}

void CMeasureCharts::resizeGraphs()
{
    if (m_graphs)
        m_graphs->resizeGraphs();
}

void CMeasureCharts::showValuesOnCursor(bool on)
{
    if (m_graphs)
        (void)m_graphs->showValuesOnCursor(on);
}

void CMeasureCharts::setMeasureActive(bool on)
{
    if (m_graphs)
        m_graphs->setMeasureActive(on);
}

void CMeasureCharts::addRows(const QList<ValueRow> &rows, int count)
{
    if (rows.isEmpty() || !m_graphs)
        return;
    // each graph takes the new rows at once, so it is redrawn once per poll
    for (int graph = 0; graph < count; ++graph) {
        QList<QPointF> points;
        points.reserve(rows.size());
        // Column 0 is the x value, so a graph reads the column one above its index: the row {2.0,
        // 10, 20} gives (2.0, 10) to graph 0 and (2.0, 20) to graph 1. A row too short for a
        // graph, or empty, adds no point to it.
        for (const ValueRow &row : rows)
            if (graph + 1 < row.size())
                points.append({row[0], row[graph + 1]});
        (void)m_graphs->addf64XYList(graph, points);
    }
}

void CMeasureCharts::buildGraphs(std::span<const unsigned> titles, int boxes, int checked)
{
    m_graphTitles = QList<unsigned>(titles.begin(), titles.end());
    (void)createGraphs(int(titles.size()));
    for (int graph = 0; graph < int(titles.size()); ++graph)
        (void)setGraphTitle(graph, m_measureText(titles[graph]));
    if (boxes <= 0)
        return;
    m_controls.curves->show();
    for (int box = 0; box < CURVE_BOXES; ++box) {
        QCheckBox *check = m_controls.boxes[box];
        check->setVisible(box < boxes);
        check->setChecked(box < checked);
        // clicked is emitted for a click but not by setChecked, so filling the boxes above runs no
        // handler and leaves the graphs' visibility alone.
        if (box < boxes)
            QObject::connect(check, &QCheckBox::clicked, check,
                             [this, box]() { CheckCurveClick(box + 1); });
    }
}

void CMeasureCharts::retitle()
{
    for (int graph = 0; graph < m_graphTitles.size(); ++graph) {
        const QString title = m_measureText(m_graphTitles[graph]);
        (void)setGraphTitle(graph, title);
        if (graph < CURVE_BOXES)
            m_controls.boxes[graph]->setText(title);
    }
}

void CMeasureCharts::CheckCurveClick(int box)
{
    if (box < 1 || box > CURVE_BOXES)
        return;
    // The box already has its new state when clicked arrives.
    if (m_controls.boxes[box - 1]->isChecked())
        (void)showGraph(box - 1);
    else
        (void)hideGraph(box - 1);
    // showGraph and hideGraph only restack; this gives the graphs still shown equal heights, say
    // 150 each for 4 in a pane 600 high.
    resizeGraphs();
}
