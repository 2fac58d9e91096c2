/*
 * Exercises the graph widget through its public calls and its signal: points keep value and
 * colour, the scale grows with the data, the store of points is bounded, and settings have a floor
 * of one.
 */
#include "CPerformanceGraph.h"


#include <gtest/gtest.h>

namespace
{
TEST(CPerformanceGraphTest, KeepsEachPointWithItsColour)
{
    CPerformanceGraph graph;
    graph.AddPoint(10, Qt::red);
    graph.AddPoint(20, Qt::green);
    ASSERT_EQ(graph.Points().size(), 2u);
    EXPECT_EQ(graph.Points()[0].value, 10);
    EXPECT_EQ(graph.Points()[1].colour, QColor(Qt::green));
}

TEST(CPerformanceGraphTest, AValueAboveTheScaleRaisesIt)
{
    CPerformanceGraph graph;
    int changes = 0;
    QObject::connect(&graph, &CPerformanceGraph::scaleChanged, [&changes]() { ++changes; });
    graph.AddPoint(100, Qt::red);
    EXPECT_EQ(changes, 0);
    graph.AddPoint(1500, Qt::red);
    EXPECT_EQ(graph.Scale(), 1500);
    EXPECT_EQ(changes, 1);
    // Neither a negative value nor one below the raised scale changes it, so no further signal
    // comes.
    graph.AddPoint(-20, Qt::red);
    graph.AddPoint(700, Qt::red);
    EXPECT_EQ(graph.Scale(), 1500);
    EXPECT_EQ(changes, 1);
}

TEST(CPerformanceGraphTest, DropsTheOldestPointsBeyondItsLimit)
{
    CPerformanceGraph graph;
    for (int i = 0; i < CPerformanceGraph::MAX_POINTS + 5; ++i)
        graph.AddPoint(i % 50, Qt::yellow);
    EXPECT_EQ(graph.Points().size(), size_t(CPerformanceGraph::MAX_POINTS));
    // Five points over the limit push out those of i = 0 to 4, which leaves i = 5 in front, and 5
    // % 50 is 5.
    EXPECT_EQ(graph.Points().front().value, 5);
}

TEST(CPerformanceGraphTest, SettingsStayAtLeastOne)
{
    CPerformanceGraph graph;
    graph.SetGridSize(0);
    graph.SetStepSize(-3);
    graph.SetScale(0);
    EXPECT_EQ(graph.GridSize(), 1);
    EXPECT_EQ(graph.StepSize(), 1);
    EXPECT_EQ(graph.Scale(), 1);
    // grab() renders the widget, so the painting runs with grid, step and scale all at 1 and with
    // a negative point.
    graph.resize(60, 40);
    graph.AddPoint(1, Qt::red);
    graph.AddPoint(-5, Qt::red);
    EXPECT_FALSE(graph.grab().isNull());
}
} // namespace
