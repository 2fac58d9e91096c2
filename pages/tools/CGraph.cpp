/*
 * Keeps a list of chart frames stacked top to bottom in a pane and passes calls on to the frame
 * with the given index. Whatever may move the plots, such as new labels, a title, a resize or a
 * show or hide, ends in _requestAlign, which queues a single _alignPlots for when the event loop
 * runs again. _stack sets positions only; resizeGraphs shares out the heights, so it has to follow
 * a show or hide if the visible graphs are to fill the pane.
 */
#include "CGraph.h"

#include "TBaseChartFrm.h"
#include "sGraph.h"

#include <QMenu>
#include <QMetaObject>
#include <QPicture>
#include <QRect>
#include <QWidget>

#include <algorithm>

CGraph::CGraph() = default;

CGraph::CGraph(QWidget *pane)
    : m_pane(pane)
{
}

// Empties the list while m_deferred still exists, because a frame's resized signal leads back into
// _requestAlign. Left to the members' own destruction, m_deferred would go before the list.
CGraph::~CGraph()
{
    while (!m_list.empty())
        m_list.pop_back();                        // last first, each with its frame
}

int CGraph::setGraphCnt(int count)
{
    if (!m_pane)
        return 1;
    return setGraphCnt(count, m_pane);
}

int CGraph::setGraphCnt(int count, QWidget *parent)
{
    if (!parent)
        return 1;
    // Names, menus and other settings go with the old frames, so they have to be set again after
    // this call.
    while (!m_list.empty())
        m_list.pop_back();
    for (int i = 0; i < count; ++i) {
        auto entry = std::make_unique<sGraph>();
        entry->frame = new TBaseChartFrm(parent);
        entry->frame->setGeometry(0, 0, parent->width(), TBaseChartFrm::DESIGN_HEIGHT);
        entry->frame->show();
        // a frame shown with its page learns its size late, and with it its labels
        QObject::connect(entry->frame, &TBaseChartFrm::resized, entry->frame,
                         [this]() { _requestAlign(); });
        entry->index = i;
        entry->name = QStringLiteral("Graph ") + QString::number(i);
        m_list.push_back(std::move(entry));
    }
    _stack();
    return 0;
}

int CGraph::getGraphCnt() const
{
    return int(m_list.size());
}

int CGraph::showGraph(int graph)
{
    TBaseChartFrm *chart = frame(graph);
    if (!chart)
        return 1;
    chart->show();
    _stack();
    return 0;
}

int CGraph::hideGraph(int graph)
{
    TBaseChartFrm *chart = frame(graph);
    if (!chart)
        return 1;
    chart->hide();
    _stack();
    return 0;
}

int CGraph::setGraphTitle(int graph, const QString &title)
{
    sGraph *entry = _entry(graph);
    if (!entry)
        return 1;
    entry->name = title;
    entry->frame->setTitle(title);
    _requestAlign();
    return 0;
}

int CGraph::clearGraph(int graph)
{
    TBaseChartFrm *chart = frame(graph);
    if (!chart)
        return 1;
    chart->clear();
    return 0;
}

int CGraph::addf64XY(int graph, double x, double y)
{
    TBaseChartFrm *chart = frame(graph);
    if (!chart)
        return 1;
    if (chart->addPoint(x, y))
        _requestAlign();
    return 0;
}

int CGraph::addf64XYList(int graph, const QList<QPointF> &points)
{
    TBaseChartFrm *chart = frame(graph);
    if (!chart)
        return 1;
    // only new labels may move the plots
    if (chart->addPoints(points))
        _requestAlign();
    return 0;
}

int CGraph::setLimitsLeftAxis(int graph, double minimum, double maximum)
{
    TBaseChartFrm *chart = frame(graph);
    if (!chart)
        return 1;
    if (chart->setLimitsLeftAxis(minimum, maximum))
        _requestAlign();
    return 0;
}

int CGraph::setLimitsBottomAxis(int graph, double minimum, double maximum)
{
    TBaseChartFrm *chart = frame(graph);
    if (!chart)
        return 1;
    if (!chart->setLimitsBottomAxis(minimum, maximum))
        return 0;
    _requestAlign();
    chart->viewport()->update();
    return 0;
}

int CGraph::getMetaFile(int graph, const QRect &area, QPicture &picture, int imageWidth)
{
    TBaseChartFrm *chart = frame(graph);
    if (!chart)
        return 1;
    chart->renderPrintLook(area, picture, imageWidth);
    return 0;
}

int CGraph::setMenuToGraph(int graph, QMenu *menu)
{
    TBaseChartFrm *chart = frame(graph);
    if (!chart)
        return 1;
    chart->setPopupMenu(menu);
    return 0;
}

int CGraph::showValuesOnCursor(bool on)
{
    for (const auto &entry : m_list) {
        if (entry->frame)
            entry->frame->setShowCursorValues(on);
    }
    return 0;
}

void CGraph::setMeasureActive(bool on)
{
    for (const auto &entry : m_list) {
        if (entry->frame)
            entry->frame->setMeasureActive(on);
    }
}

void CGraph::resizeGraphs()
{
    QWidget *pane = _pane();
    if (!pane)
        return;
    // isHidden() tells whether the frame itself is hidden, so frames on a page not yet on screen
    // still count. A pane 600 high with 4 such frames gives each 150; a remainder of the division
    // stays free at the bottom.
    const int visible = int(std::count_if(m_list.begin(), m_list.end(), [](const auto &entry) {
        return entry->frame && !entry->frame->isHidden();
    }));
    const int height = visible > 0 ? pane->height() / visible : pane->height();
    for (const auto &entry : m_list) {
        if (entry->frame)
            entry->frame->resize(pane->width(), height);
    }
    _stack();
}

TBaseChartFrm *CGraph::frame(int graph) const
{
    const sGraph *entry = _entry(graph);
    return entry ? entry->frame.data() : nullptr;
}

QString CGraph::graphName(int graph) const
{
    const sGraph *entry = _entry(graph);
    return entry ? entry->name : QString();
}

sGraph *CGraph::_entry(int graph) const
{
    // The sign is tested before the cast to size_t. An entry without a frame counts as a bad
    // index, so callers may use the frame untested.
    if (graph < 0 || graph >= int(m_list.size()) || !m_list[size_t(graph)]->frame)
        return nullptr;
    return m_list[size_t(graph)].get();
}

QWidget *CGraph::_pane() const
{
    // Without a pane of its own, as after the default constructor, the parent given to setGraphCnt
    // is found through a frame.
    if (m_pane)
        return m_pane;
    for (const auto &entry : m_list) {
        if (entry->frame)
            return entry->frame->parentWidget();
    }
    return nullptr;
}

void CGraph::_stack()
{
    // The frames align to the top: the visible ones one below the other in list order.
    int top = 0;
    for (const auto &entry : m_list) {
        if (!entry->frame)
            continue;
        // A hidden frame is moved too but takes no room: with heights of 200 and the second of
        // three hidden, the tops are 0, 200 and 200.
        entry->frame->move(0, top);
        if (!entry->frame->isHidden())
            top += entry->frame->height();
    }
    _requestAlign();
}

void CGraph::_requestAlign()
{
    if (m_alignPending)
        return;
    m_alignPending = true;
    QMetaObject::invokeMethod(
        &m_deferred,
        [this]() {
            // Cleared first, so that a request made while the plots are being aligned queues
            // another pass instead of being lost.
            m_alignPending = false;
            _alignPlots();
        },
        Qt::QueuedConnection);
}

void CGraph::_alignPlots()
{
    ++m_alignPasses;
    // The titles and labels differ in width: every visible plot starts where the widest needs.
    int left = 0;
    // The maximum has to be known before the first plot is set: needs of 40, 55 and 48 put all
    // three at 55. Hidden frames are left out; showGraph asks for a new pass.
    for (const auto &entry : m_list) {
        if (entry->frame && !entry->frame->isHidden())
            left = std::max(left, entry->frame->neededPlotLeft());
    }
    for (const auto &entry : m_list) {
        if (entry->frame && !entry->frame->isHidden())
            entry->frame->setPlotLeft(left);
    }
}
