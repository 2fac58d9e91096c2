#pragma once

#include "qvntoolforms_export.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>

#include <memory>
#include <vector>

class QMenu;
class QPicture;
class QRect;
class QWidget;
class TBaseChartFrm;
struct sGraph;

// The chart frames of one measurement page, stacked in its graph pane; every operation by
// graph index gives 1 for an index outside the list. The visible plots start at one x, set
// once the event loop runs again for all the changes made till then.
class QVNTOOLFORMS_EXPORT CGraph
{
public:
    CGraph();
    explicit CGraph(QWidget *pane);
    ~CGraph();
    CGraph(const CGraph &) = delete;
    CGraph &operator=(const CGraph &) = delete;

    int setGraphCnt(int count);
    int setGraphCnt(int count, QWidget *parent);
    int getGraphCnt() const;

    int showGraph(int graph);
    int hideGraph(int graph);
    int setGraphTitle(int graph, const QString &title);
    int clearGraph(int graph);
    int addf64XY(int graph, double x, double y);
    /// addf64XY for each point in order, drawn once.
    int addf64XYList(int graph, const QList<QPointF> &points);
    int setLimitsLeftAxis(int graph, double minimum, double maximum);
    int setLimitsBottomAxis(int graph, double minimum, double maximum);
    /// The graph in print look drawn into area, as a vector picture, for an image imageWidth
    /// pixels wide across area (0: one pixel per unit of area).
    int getMetaFile(int graph, const QRect &area, QPicture &picture, int imageWidth = 0);
    int setMenuToGraph(int graph, QMenu *menu);
    int showValuesOnCursor(bool on);
    void setMeasureActive(bool on);
    void resizeGraphs();

    /// The frame of a graph, nullptr for a bad index.
    TBaseChartFrm *frame(int graph) const;
    /// The name of a graph, empty for a bad index.
    QString graphName(int graph) const;
    /// How often the plots of the visible frames were set to start at one x.
    int alignPasses() const { return m_alignPasses; }

private:
    sGraph *_entry(int graph) const;
    QWidget *_pane() const;
    void _stack();
    /// Asks for _alignPlots once the event loop runs again, once for all that asked till then.
    void _requestAlign();
    /// Starts the plots of the visible frames at one x.
    void _alignPlots();

    std::vector<std::unique_ptr<sGraph>> m_list;
    QWidget *m_pane = nullptr;         // borrowed: the page owns its graph pane
    QObject m_deferred;                // receives the alignment asked for; one due goes with it
    bool m_alignPending = false;
    int m_alignPasses = 0;
};
