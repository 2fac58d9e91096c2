/*
 * Tests that the decimator reduces a long recording to a bounded number of points without changing
 * how the curve looks. The tests feed it samples, set a view of an x range and a column count, and
 * compare what it shows with an envelope worked out here independently or with a second decimator
 * filled another way. Samples that arrive in pieces, a changed view and times that are not finite
 * have to give the same picture as a plain fill.
 */
#include "CChartDecimator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace
{
constexpr int COLUMNS = 400;

// A noisy wave over 0 .. 60 with a few samples beyond either end and some that step back in x,
// as a recording clock read now and then does.
QList<QPointF> recording(int count)
{
    QList<QPointF> points;
    for (int i = 0; i < count; ++i) {
        // Runs from -0.5 to just under 60.5. Taking 0.004 off every tenth sample reverses the
        // order only when the step 61 / count is smaller: with 90000 samples it is about 0.0007,
        // with 200 it is 0.305 and x keeps rising.
        const double x = -0.5 + 61.0 * i / count - (i % 10 == 9 ? 0.004 : 0.0);
        // The slow wave shapes the curve; the fast one makes neighbours differ, so a column with
        // several samples has a distinct low and high.
        points.append({x, 50.0 + 40.0 * std::sin(i * 0.01) + 9.0 * std::sin(i * 1.7)});
    }
    return points;
}

struct sEnvelope
{
    double low, high;
};

/// Per pixel column of 0 .. 60 the lowest and highest y among the points.
std::map<int, sEnvelope> envelope(const QList<QPointF> &points)
{
    // Columns without a sample get no entry, so the size tells how many are occupied.
    std::map<int, sEnvelope> columns;
    for (const QPointF &p : points) {
        if (p.x() < 0.0 || p.x() > 60.0)
            continue;
        // A column is 60 / 400 = 0.15 wide, so x = 30 falls into column 200. The right edge, x =
        // 60, would give 400 and is counted in the last column, 399.
        const int column = std::min(COLUMNS - 1, int(std::floor(p.x() / 60.0 * COLUMNS)));
        // The first point of a column sets both ends; for later ones try_emplace leaves the entry
        // alone and the two lines below widen it.
        auto [it, fresh] = columns.try_emplace(column, sEnvelope{p.y(), p.y()});
        it->second.low = std::min(it->second.low, p.y());
        it->second.high = std::max(it->second.high, p.y());
    }
    return columns;
}

class CChartDecimatorLength : public testing::TestWithParam<int>
{
};

TEST_P(CChartDecimatorLength, ShowsTheEnvelopeOfEveryColumnWithABoundedCount)
{
    const QList<QPointF> all = recording(GetParam());
    CChartDecimator decimator;
    decimator.setView(0.0, 60.0, COLUMNS);
    decimator.append(all);
    const QList<QPointF> shown = decimator.shown();
    // A low and a high for each column plus one neighbour beyond either edge: at most 802 points,
    // whatever the length of the recording.
    EXPECT_LE(shown.size(), 2 * COLUMNS + 2);
    EXPECT_EQ(decimator.samples(), all);
    const auto expected = envelope(all);
    const auto drawn = envelope(shown);
    // Equal sizes, together with at() finding each expected column, mean that no column is missing
    // or added. Exact comparison works as the shown points are samples, not averages.
    ASSERT_EQ(drawn.size(), expected.size());
    for (const auto &[column, range] : expected) {
        EXPECT_EQ(drawn.at(column).low, range.low) << column;
        EXPECT_EQ(drawn.at(column).high, range.high) << column;
    }
    // the line runs on to the edges from the nearest samples beyond them
    QPointF before(-1e9, 0.0);
    QPointF after(1e9, 0.0);
    for (const QPointF &p : all) {
        // Where several samples share the nearest x, >= keeps the last one on the left, while <
        // keeps the first one on the right.
        if (p.x() < 0.0 && p.x() >= before.x())
            before = p;
        if (p.x() > 60.0 && p.x() < after.x())
            after = p;
    }
    EXPECT_EQ(shown.first(), before);
    EXPECT_EQ(shown.last(), after);
}

// Less than one sample per column, about 12, and about 220.
INSTANTIATE_TEST_SUITE_P(Samples, CChartDecimatorLength, testing::Values(200, 5000, 90000));

TEST(CChartDecimatorTest, SamplesArrivingAPollAtATimeShowAsAllAtOnce)
{
    const QList<QPointF> all = recording(20000);
    CChartDecimator whole;
    whole.setView(0.0, 60.0, COLUMNS);
    whole.append(all);

    CChartDecimator polled;
    polled.setView(0.0, 60.0, COLUMNS);
    // 800 portions of 25. Reading the result between them makes the decimator continue from a
    // state already shown, instead of grouping everything at the end.
    for (qsizetype first = 0; first < all.size(); first += 25) {
        polled.append(all.mid(first, 25));
        if (polled.changed())
            (void)polled.shown();
    }
    // The last shown() in the loop must have reset the mark, as nothing was appended since.
    EXPECT_FALSE(polled.changed());
    EXPECT_EQ(polled.shown(), whole.shown());
}

TEST(CChartDecimatorTest, ANewViewRegroupsEverySample)
{
    const QList<QPointF> all = recording(20000);
    CChartDecimator decimator;
    decimator.setView(0.0, 60.0, COLUMNS);
    decimator.append(all);
    (void)decimator.shown();

    // Half the range in fewer columns: samples grouped before now belong elsewhere, so the result
    // must equal that of a decimator which knew only this view.
    decimator.setView(0.0, 30.0, 50);
    EXPECT_TRUE(decimator.changed());
    EXPECT_LE(decimator.shown().size(), 2 * 50 + 2);
    CChartDecimator fresh;
    fresh.setView(0.0, 30.0, 50);
    fresh.append(all);
    EXPECT_EQ(decimator.shown(), fresh.shown());

    decimator.clear();
    EXPECT_TRUE(decimator.shown().isEmpty());
    EXPECT_TRUE(decimator.samples().isEmpty());
}

struct sNonFiniteCase
{
    const char *name;
    double x;
};

void PrintTo(const sNonFiniteCase &test, std::ostream *out)
{
    *out << test.name;
}

class CChartDecimatorNonFinite : public testing::TestWithParam<sNonFiniteCase>
{
};

TEST_P(CChartDecimatorNonFinite, ATimeOffTheAxisGetsNoColumnAndNoPlaceBesideTheRange)
{
    // inside the range only, so that nothing lies beside it but what the odd samples would put
    QList<QPointF> finite;
    for (int i = 0; i < 3000; ++i)
        finite.append({60.0 * i / 3000, 50.0 + 40.0 * std::sin(i * 0.01)});
    // The inserted y values of 1e6 and -1e6 lie far outside the curve's 10 to 90, so a sample
    // wrongly given a column would become its high or low. The last one, with an ordinary y, tests
    // the end of the list.
    QList<QPointF> all = finite;
    // lowest, highest and in between, first in a column and later in it
    for (const qsizetype at : {0, 1, 1500, 2999})
        all.insert(at, {GetParam().x, at == 1 ? -1e6 : 1e6});
    all.append({GetParam().x, 50.0});

    CChartDecimator decimator;
    decimator.setView(0.0, 60.0, COLUMNS);
    decimator.append(all);
    CChartDecimator expected;
    expected.setView(0.0, 60.0, COLUMNS);
    expected.append(finite);
    EXPECT_EQ(decimator.shown(), expected.shown());
    // Only the count is compared, because a NaN is not equal to itself.
    EXPECT_EQ(decimator.samples().size(), all.size());     // kept, but not shown

    // Now finite samples lie beyond both edges, so an infinite time must not take the place of the
    // nearest neighbour either.
    decimator.setView(10.0, 20.0, COLUMNS / 4);             // regrouped from every sample
    expected.setView(10.0, 20.0, COLUMNS / 4);
    EXPECT_EQ(decimator.shown(), expected.shown());
}

INSTANTIATE_TEST_SUITE_P(Times, CChartDecimatorNonFinite, testing::Values(
    sNonFiniteCase{"NaN", std::numeric_limits<double>::quiet_NaN()},
    sNonFiniteCase{"PlusInfinity", std::numeric_limits<double>::infinity()},
    sNonFiniteCase{"MinusInfinity", -std::numeric_limits<double>::infinity()}),
    [](const testing::TestParamInfo<sNonFiniteCase> &info) { return info.param.name; });

} // namespace
