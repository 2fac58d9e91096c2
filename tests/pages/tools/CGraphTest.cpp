/*
 * Checks how a CGraph divides a pane widget among stacked TBaseChartFrm frames, passes operations
 * on to them by index and lines up their plots. The tests set the number of graphs first, which
 * creates the frames, then change titles, limits or visibility, and call resizeGraphs() before
 * they read the geometry. Results that depend on the shown window or on plot alignment are read
 * after the event loop has run. Two helpers measure a shown column: one finds the left edges of
 * its plots, the other counts the layouts it took to build. The last test writes images to look at
 * instead of comparing values.
 */
#include "CGraph.h"

#include "TBaseChartFrm.h"

#include "CTextFile.h"

#include <QChart>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace
{

// With a height of 300, one, two or three visible frames share the pane without a remainder: 300,
// 150 or 100 each. A new stacking case should keep to such counts, as the tests compare whole
// pixels.
constexpr int PANE_WIDTH = 400;
constexpr int PANE_HEIGHT = 300;

class GraphListFixture : public testing::Test
{
protected:
    GraphListFixture() { m_pane.resize(PANE_WIDTH, PANE_HEIGHT); }

    QWidget m_pane;
    // Declared after m_pane because it is constructed with the pane's address; it is also
    // destroyed before the pane.
    CGraph m_graphs{&m_pane};
};

struct sStackCase
{
    const char *name;
    int count;
    std::set<int> hidden;
    // Expected height of each frame, hidden ones included: the pane's height over the visible
    // count, so 300 / (5 - 2) = 100. With none visible it is the full 300.
    int height;
};

class GraphListStacking : public GraphListFixture, public testing::WithParamInterface<sStackCase>
{
};

TEST_P(GraphListStacking, SharesThePaneAmongTheVisibleFrames)
{
    const sStackCase &c = GetParam();
    ASSERT_EQ(m_graphs.setGraphCnt(c.count), 0);
    for (const int graph : c.hidden)
        ASSERT_EQ(m_graphs.hideGraph(graph), 0);
    m_graphs.resizeGraphs();

    int top = 0;
    for (int graph = 0; graph < c.count; ++graph) {
        const TBaseChartFrm *frame = m_graphs.frame(graph);
        // Size is checked before hidden frames are skipped, since they get the same size as the
        // visible ones. Only the position is left open for them.
        EXPECT_EQ(frame->height(), c.height) << graph;
        EXPECT_EQ(frame->width(), PANE_WIDTH) << graph;
        if (c.hidden.count(graph))
            continue;
        // Only visible frames move top on, so a hidden one leaves no gap: with 1 and 3 of five
        // hidden, frames 0, 2 and 4 stand at 0, 100 and 200.
        EXPECT_EQ(frame->y(), top) << graph;
        top += c.height;
    }
}

INSTANTIATE_TEST_SUITE_P(Panes, GraphListStacking, testing::Values(
    sStackCase{"twoOfFiveHidden", 5, {1, 3}, 100},
    sStackCase{"noneVisible", 5, {0, 1, 2, 3, 4}, 300},
    sStackCase{"twoOfTwo", 2, {}, 150},
    sStackCase{"oneOfThreeShown", 3, {0, 2}, 300}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(GraphListFixture, ShownAgainFrameTakesItsPlaceInTheColumn)
{
    ASSERT_EQ(m_graphs.setGraphCnt(3), 0);
    m_graphs.hideGraph(1);
    m_graphs.resizeGraphs();
    // Two visible frames get 300 / 2 = 150 each, so frame 2 is second at 150. Once graph 1 is back
    // the share is 100, and frame 2 moves to 200.
    EXPECT_EQ(m_graphs.frame(2)->y(), 150);
    m_graphs.showGraph(1);
    m_graphs.resizeGraphs();
    EXPECT_EQ(m_graphs.frame(1)->y(), 100);
    EXPECT_EQ(m_graphs.frame(2)->y(), 200);
}

TEST_F(GraphListFixture, CountNamesTheGraphsAndReplacesTheFrames)
{
    ASSERT_EQ(m_graphs.setGraphCnt(5), 0);
    // A QPointer turns null when its object is destroyed. No event loop runs before the check
    // below, so the old frames must be deleted within setGraphCnt() itself, not by a deferred
    // delete.
    const QPointer<TBaseChartFrm> old = m_graphs.frame(0);
    ASSERT_EQ(m_graphs.setGraphCnt(3), 0);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(m_graphs.getGraphCnt(), 3);
    for (int graph = 0; graph < 3; ++graph) {
        EXPECT_EQ(m_graphs.graphName(graph), QStringLiteral("Graph %1").arg(graph));
        EXPECT_EQ(m_graphs.frame(graph)->parentWidget(), &m_pane);
        // The pane is not shown in this test, so isVisible() would be false for the frames;
        // isHidden() asks for the frame's own state alone.
        EXPECT_FALSE(m_graphs.frame(graph)->isHidden());
    }
    ASSERT_EQ(m_graphs.setGraphTitle(1, QStringLiteral("Current")), 0);
    EXPECT_EQ(m_graphs.graphName(1), QStringLiteral("Current"));
    EXPECT_EQ(m_graphs.frame(1)->leftAxisTitle(), QStringLiteral("Current"));
}

TEST_F(GraphListFixture, CountNeedsAPane)
{
    CGraph withoutPane;
    // A refused call returns 1 and leaves the count at 0. The pane may still come later, as an
    // argument of setGraphCnt().
    EXPECT_EQ(withoutPane.setGraphCnt(2), 1);
    EXPECT_EQ(withoutPane.setGraphCnt(2, nullptr), 1);
    EXPECT_EQ(withoutPane.getGraphCnt(), 0);
    EXPECT_EQ(withoutPane.setGraphCnt(2, &m_pane), 0);
    EXPECT_EQ(withoutPane.getGraphCnt(), 2);
}

TEST_F(GraphListFixture, IndexOutsideTheListGivesOneFromEveryOperation)
{
    ASSERT_EQ(m_graphs.setGraphCnt(3), 0);
    QMenu menu;
    QPicture picture;
    const QRect area(0, 0, 100, 50);
    // Wraps calls of different signatures as functions of the index alone, with valid other
    // arguments. They run in this order on graph 2, so those after hideGraph also have to succeed
    // on a hidden frame.
    const std::vector<std::pair<const char *, std::function<int(int)>>> operations = {
        {"showGraph", [&](int g) { return m_graphs.showGraph(g); }},
        {"hideGraph", [&](int g) { return m_graphs.hideGraph(g); }},
        {"setGraphTitle", [&](int g) { return m_graphs.setGraphTitle(g, QStringLiteral("t")); }},
        {"clearGraph", [&](int g) { return m_graphs.clearGraph(g); }},
        {"addf64XY", [&](int g) { return m_graphs.addf64XY(g, 1.0, 2.0); }},
        {"setLimitsLeftAxis", [&](int g) { return m_graphs.setLimitsLeftAxis(g, 0.0, 1.0); }},
        {"setLimitsBottomAxis", [&](int g) { return m_graphs.setLimitsBottomAxis(g, 0.0, 1.0); }},
        {"getMetaFile", [&](int g) { return m_graphs.getMetaFile(g, area, picture); }},
        {"setMenuToGraph", [&](int g) { return m_graphs.setMenuToGraph(g, &menu); }},
    };
    for (const auto &[name, operation] : operations) {
        // With three graphs, 3 is the first index past the end and 2 the last valid one. The 0 for
        // index 2 shows that the 1 comes from the index and not from the other arguments.
        EXPECT_EQ(operation(3), 1) << name;
        EXPECT_EQ(operation(-1), 1) << name;
        EXPECT_EQ(operation(2), 0) << name;
    }
    // The lookups have no result code: a bad index gives a null frame or an empty name.
    EXPECT_EQ(m_graphs.frame(3), nullptr);
    EXPECT_EQ(m_graphs.graphName(-1), QString());
}

TEST_F(GraphListFixture, OperationsReachTheFrameOfTheirIndex)
{
    ASSERT_EQ(m_graphs.setGraphCnt(3), 0);
    QMenu menu;
    m_graphs.addf64XY(1, 0.0, 1.0);
    m_graphs.addf64XY(1, 0.04, 2.0);
    m_graphs.setLimitsLeftAxis(1, 0.0, 2.0);
    m_graphs.setLimitsBottomAxis(1, 0.0, 0.5);
    m_graphs.setMenuToGraph(1, &menu);
    EXPECT_EQ(m_graphs.frame(1)->pointCount(), 2);
    EXPECT_EQ(m_graphs.frame(0)->pointCount(), 0);
    // The last label is the upper limit just set, so it tells whether the limits arrived at this
    // frame and on the right axis.
    EXPECT_EQ(m_graphs.frame(1)->leftAxisLabels().last(), QStringLiteral("2"));
    EXPECT_EQ(m_graphs.frame(1)->bottomAxisLabels().last(), QStringLiteral("0.5"));
    EXPECT_EQ(m_graphs.frame(1)->popupMenu(), &menu);
    EXPECT_EQ(m_graphs.frame(0)->popupMenu(), nullptr);
    m_graphs.clearGraph(1);
    EXPECT_EQ(m_graphs.frame(1)->pointCount(), 0);
}

TEST_F(GraphListFixture, FlagsReachEveryFrame)
{
    ASSERT_EQ(m_graphs.setGraphCnt(3), 0);
    EXPECT_EQ(m_graphs.showValuesOnCursor(true), 0);
    m_graphs.setMeasureActive(true);
    for (int graph = 0; graph < 3; ++graph) {
        EXPECT_TRUE(m_graphs.frame(graph)->showCursorValues());
        EXPECT_TRUE(m_graphs.frame(graph)->measureActive());
    }
    m_graphs.showValuesOnCursor(false);
    m_graphs.setMeasureActive(false);
    EXPECT_FALSE(m_graphs.frame(2)->showCursorValues());
    EXPECT_FALSE(m_graphs.frame(2)->measureActive());
}

// The left edge of each visible plot in pane coordinates, by graph.
std::map<int, double> visiblePlotLefts(const CGraph &graphs, const QWidget &pane)
{
    std::map<int, double> lefts;
    for (int graph = 0; graph < graphs.getGraphCnt(); ++graph) {
        TBaseChartFrm *frame = graphs.frame(graph);
        if (frame->isHidden())
            continue;
        // plotArea() is in the chart's own coordinates, so it is mapped to the scene first. The
        // plot's distance from the scene point at the viewport's left edge is then added to the
        // viewport's place in the pane: a viewport at 2 that starts at scene x 10, with a plot at
        // 60, gives 2 + 60 - 10 = 52.
        const QRectF plot = frame->chart()->mapRectToScene(frame->chart()->plotArea());
        const double viewLeft = frame->viewport()->mapTo(&pane, QPoint(0, 0)).x();
        lefts[graph] = viewLeft + plot.left() - frame->mapToScene(QPoint(0, 0)).x();
    }
    return lefts;
}

TEST_F(GraphListFixture, VisiblePlotsOfTheColumnStartAtOneX)
{
    m_pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_pane));
    // The steps build on each other, so their order matters: after twoHidden, graphs 1 to 3
    // remain, and the label and title steps change two of these. shownAgain brings back graph 0
    // only; graph 4 stays hidden to the end.
    const std::vector<std::pair<const char *, std::function<void()>>> steps = {
        {"titled", [] {}},
        {"twoHidden", [&] { m_graphs.hideGraph(0); m_graphs.hideGraph(4); }},
        {"wideLabels", [&] { m_graphs.setLimitsLeftAxis(2, 0.0, 65535.0); }},
        {"longTitle",
         [&] { m_graphs.setGraphTitle(1, QStringLiteral("Zwischenkreisspannung [V]")); }},
        {"shownAgain", [&] { m_graphs.showGraph(0); m_graphs.resizeGraphs(); }},
        {"widerPane",
         [&] { m_pane.resize(PANE_WIDTH + 150, PANE_HEIGHT); m_graphs.resizeGraphs(); }},
    };
    for (const char *language : {"ENG", "GER", "JPN", "CHS"}) {
        CTextFile texts;
        ASSERT_EQ(texts.loadFile(QStringLiteral(QVN_RESOURCE_DIR "/Txt/MeasureTool.")
                                 + QString::fromLatin1(language)),
                  CTextFile::LOAD_OK);
        // Undoes the widerPane step of the previous language. The new frames from setGraphCnt()
        // likewise drop its titles, limits and hidden graphs.
        m_pane.resize(PANE_WIDTH, PANE_HEIGHT);
        ASSERT_EQ(m_graphs.setGraphCnt(5), 0);
        const double maxima[] = {3000.0, 100.0, 2.5, 110.0, 1.0};
        for (int graph = 0; graph < 5; ++graph) {
            // Graphs 0 to 4 take the texts 7 to 11 of the section.
            m_graphs.setGraphTitle(graph, texts.getText(QStringLiteral("Measure"), 7 + graph));
            m_graphs.setLimitsLeftAxis(graph, 0.0, maxima[graph]);
            m_graphs.setLimitsBottomAxis(graph, 0.0, 2.0);
        }
        m_graphs.resizeGraphs();
        for (const auto &[step, change] : steps) {
            change();
            // The column aligns its plots from the event loop, so the edges are up to date only
            // after this.
            QCoreApplication::processEvents();
            const std::map<int, double> lefts = visiblePlotLefts(m_graphs, m_pane);
            // With fewer than two plots the comparison below would hold trivially.
            ASSERT_GE(lefts.size(), 2U) << language << " " << step;
            for (const auto &[graph, left] : lefts)
                EXPECT_DOUBLE_EQ(left, lefts.begin()->second)
                    << language << " " << step << ": graph " << graph;
        }
    }
}

// What building and showing a column of charts cost in layouts: the margins of the charts, and
// the alignment of their plots.
struct sColumnLayouts
{
    QList<int> marginLayouts;           ///< by chart
    int alignPasses = 0;
};

/// A column of that many charts with titles and axes, as a measurement page builds it, shown.
sColumnLayouts buildAndShowColumn(int charts)
{
    QWidget pane;
    pane.resize(PANE_WIDTH, PANE_HEIGHT);
    CGraph graphs(&pane);
    sColumnLayouts layouts;
    // The list stays empty on failure, which the caller notices by its size.
    if (graphs.setGraphCnt(charts) != 0)
        return layouts;
    const char *titles[] = {"Speed [rpm]", "Curve value [%]", "Current [A]", "Voltage [%]",
                            "Value 7 [%]"};
    const double maxima[] = {3300.0, 110.0, 7.5, 110.0, 110.0};
    for (int graph = 0; graph < charts; ++graph) {
        graphs.setGraphTitle(graph, QString::fromLatin1(titles[graph % 5]));
        graphs.setLimitsLeftAxis(graph, 0.0, maxima[graph % 5]);
        graphs.setLimitsBottomAxis(graph, 0.0, 3600.0);
    }
    graphs.resizeGraphs();
    pane.show();
    // EXPECT, as a gtest ASSERT returns without a value and so does not compile in a function that
    // returns one.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&pane));
    QCoreApplication::processEvents();
    for (int graph = 0; graph < charts; ++graph)
        layouts.marginLayouts << graphs.frame(graph)->marginLayouts();
    layouts.alignPasses = graphs.alignPasses();
    return layouts;
}

// However many charts the column holds, a chart's margin is laid out no more often than alone:
// the column aligns its plots once for all that changed before the event loop ran.
TEST(GraphListLayout, EachMarginIsLaidOutNoMoreOftenInAColumnOfFiveThanAlone)
{
    // The single chart serves as the measure, so the test fixes no number of margin layouts, only
    // that a column adds none per chart.
    const sColumnLayouts alone = buildAndShowColumn(1);
    const sColumnLayouts five = buildAndShowColumn(5);
    // Both sizes are asserted before the loop indexes the lists, which are empty if building
    // failed.
    ASSERT_EQ(alone.marginLayouts.size(), 1);
    ASSERT_EQ(five.marginLayouts.size(), 5);
    EXPECT_EQ(alone.alignPasses, 1);
    EXPECT_EQ(five.alignPasses, 1);
    for (int graph = 0; graph < 5; ++graph)
        EXPECT_LE(five.marginLayouts[graph], alone.marginLayouts[0]) << graph;
}

TEST_F(GraphListFixture, PrintLookOfAGraphIsAPictureOfTheArea)
{
    ASSERT_EQ(m_graphs.setGraphCnt(2), 0);
    QPicture picture;
    const QRect area(0, 0, 500, 180);
    ASSERT_EQ(m_graphs.getMetaFile(1, area, picture), 0);
    EXPECT_FALSE(picture.isNull());
    // Nothing may be drawn outside the area handed in, though the picture may be smaller.
    EXPECT_TRUE(area.contains(picture.boundingRect()));
}

// Renders a pane of charts and a print look for a look; runs only when QVN_SHOT_DIR names a
// folder.
TEST(GraphListShots, RenderedForALook)
{
    const QString shotDir = qEnvironmentVariable("QVN_SHOT_DIR");
    if (shotDir.isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    QWidget pane;
    pane.resize(640, 480);
    CGraph graphs(&pane);
    graphs.setGraphCnt(4);
    const QStringList titles = {"Speed [rpm]", "Current [A]", "Voltage [%]", "Torque [Nm]"};
    const double maxima[] = {1500.0, 2.5, 110.0, 0.8};
    for (int graph = 0; graph < 4; ++graph) {
        graphs.setGraphTitle(graph, titles.at(graph));
        graphs.setLimitsLeftAxis(graph, 0.0, maxima[graph]);
        graphs.setLimitsBottomAxis(graph, 0.0, 2.0);
        for (int row = 0; row <= 50; ++row) {
            // Rows 0 to 50 give 0 to 2.0 s, the whole bottom axis.
            const double t = row * 0.04;
            // A damped swing that settles at 1, with a phase of its own for each graph. As the
            // exponential is at most 1, shape stays within 0 and 2, and the curve within 0 and 0.9
            // of the axis maximum.
            const double shape = 1.0 - std::exp(-3.0 * t) * std::cos(6.0 * t + graph);
            graphs.addf64XY(graph, t, maxima[graph] * 0.45 * shape);
        }
    }
    graphs.resizeGraphs();
    graphs.showValuesOnCursor(true);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    TBaseChartFrm *frame = graphs.frame(1);
    const QPoint mouse(frame->viewport()->width() / 2, frame->viewport()->height() / 2);
    // Made by hand and sent straight to the viewport, so the cursor values appear in the image
    // wherever the real mouse is.
    QMouseEvent move(QEvent::MouseMove, QPointF(mouse), QPointF(mouse), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame->viewport(), &move);
    QCoreApplication::processEvents();
    QDir().mkpath(shotDir);
    ASSERT_TRUE(pane.grab().save(shotDir + QStringLiteral("/graph-pane.png")));

    QPicture picture;
    ASSERT_EQ(graphs.getMetaFile(0, QRect(0, 0, 480, 180), picture), 0);
    // 480 x 180 units times 2.5 make 1200 x 450 pixels; the size, the scale and the area given to
    // getMetaFile() have to change together.
    QImage sheet(1200, 450, QImage::Format_RGB32);       // stretched 2.5 times, as on paper
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.scale(2.5, 2.5);
    painter.drawPicture(0, 0, picture);
    painter.end();
    ASSERT_TRUE(sheet.save(shotDir + QStringLiteral("/graph-print-look.png")));
    QCoreApplication::processEvents();
    // Grabbed a second time so that any trace the print look leaves on the screen shows beside the
    // first image.
    ASSERT_TRUE(pane.grab().save(shotDir + QStringLiteral("/graph-pane-after-print.png")));
}

} // namespace
