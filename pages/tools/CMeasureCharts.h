#pragma once

#include "qvntoolforms_export.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <span>

class CGraph;
class QCheckBox;
class QGroupBox;
class QMenu;
class QWidget;

// The measurement page's chart set: the graphs in the graph pane with their titles, menu and
// axes, and the curve choice that shows or hides them.
class QVNTOOLFORMS_EXPORT CMeasureCharts
{
public:
    static constexpr int CURVE_BOXES = 5;
    using ValueRow = QList<double>;
    /// A title of section "Measure" of the page's texts.
    using FMeasureText = std::function<QString(unsigned index)>;

    /// The controls it works on; the page owns them.
    struct sControls
    {
        QWidget *pane = nullptr;                 ///< where the graph frames are stacked
        QMenu *menu = nullptr;                   ///< every graph's context menu
        QGroupBox *curves = nullptr;             ///< the curve choice
        std::array<QCheckBox *, CURVE_BOXES> boxes{};
    };

    CMeasureCharts(const sControls &controls, FMeasureText measureText);
    ~CMeasureCharts();

    CGraph *graphs() const { return m_graphs.get(); }
    int graphCount() const { return m_graphCount; }

    // Graph operations; 1 without graph list.
    int createGraphs(int count);
    int setGraphTitle(int graph, const QString &title);
    int clearGraph(int graph);
    int showGraph(int graph);
    int hideGraph(int graph);
    int addf64XY(int graph, double x, double y);
    int setLimitsLeftAxis(int graph, double minimum, double maximum);
    int setLimitsBottomAxis(int graph, double minimum, double maximum);
    void setAllBottomAxes(double seconds);
    /// The left axes of graphs 1 to 4 of the five curves: per cent, the current, per cent.
    void setFiveCurveAxes(double maximumCurrent);
    void clearAll();
    void resizeGraphs();
    void showValuesOnCursor(bool on);
    void setMeasureActive(bool on);
    /// Each of the first count graphs takes the new rows at once (time, then one value per
    /// graph), so it is redrawn once.
    void addRows(const QList<ValueRow> &rows, int count);

    /// The graphs with their "Measure" titles; with boxes > 0 the curve choice is shown with
    /// that many check boxes, the first `checked` of them checked.
    void buildGraphs(std::span<const unsigned> titles, int boxes, int checked);
    /// The graphs' titles and their boxes' texts again, after a language change.
    void retitle();
    /// Check box 1 to 5 shows or hides its graph; the shown graphs share the pane.
    void CheckCurveClick(int box);

private:
    const sControls m_controls;
    const FMeasureText m_measureText;
    std::unique_ptr<CGraph> m_graphs;           // owned; its frames live in the pane
    int m_graphCount = 0;
    QList<unsigned> m_graphTitles;
};
