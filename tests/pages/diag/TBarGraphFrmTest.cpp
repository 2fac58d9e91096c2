/*
 * Checks a small bar display by setting values and reading back what its child widgets show. A bar
 * position and a label text are taken together as one pair, so each table row states the whole
 * visible result of a setValue call. The integer and real overloads have separate tables, because
 * they format and round differently.
 */
#include "TBarGraphFrm.h"

#include "CInstallationFixture.h"

#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Compared as a whole by EXPECT_EQ, which needs the operator== here and uses the stream operator
// below to print both sides on failure.
struct sShown
{
    int bar;
    QString value;
    bool operator==(const sShown &) const = default;
};

std::ostream &operator<<(std::ostream &out, const sShown &shown)
{
    return out << "bar " << shown.bar << ", \"" << shown.value.toStdString() << '"';
}

class TBarGraphFrmTest : public CInstallationFixture
{
protected:
    static sShown shownOf(const TBarGraphFrm &graph)
    {
        return {child<QProgressBar>(graph, "ProgressBar")->value(),
                child<QLabel>(graph, "LabelValue")->text()};
    }
};

TEST_F(TBarGraphFrmTest, ShowsAsDesignedUntilAValueComes)
{
    TBarGraphFrm graph(nullptr);
    EXPECT_EQ(graph.size(), QSize(TBarGraphFrm::FORM_WIDTH, TBarGraphFrm::FORM_HEIGHT));
    const auto *bar = child<QProgressBar>(graph, "ProgressBar");
    EXPECT_EQ(bar->maximum(), TBarGraphFrm::BAR_MAXIMUM);
    // These are the form's design values: the bar at 50 and the text "0 " with a blank do not
    // belong together and last until the first setValue.
    EXPECT_EQ(shownOf(graph), (sShown{50, "0 "}));
    EXPECT_EQ(child<QLabel>(graph, "LabelName")->text(), "Maesured value");
    EXPECT_EQ(child<QLabel>(graph, "LabelValue")->alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
}

struct sIntCase
{
    int value;
    sShown shown;
};

TEST_F(TBarGraphFrmTest, WholeNumberShowsItsMagnitudeOrErrorAboveTheMaximum)
{
    // The smallest int has no positive counterpart in its type, so plain negation would overflow;
    // it must end as "Error" like any magnitude above 100.
    const sIntCase cases[] = {
        {-30, {30, "30"}},
        {30, {30, "30"}},
        {0, {0, "0"}},
        {100, {100, "100"}},
        {-100, {100, "100"}},
        {101, {100, "Error"}},
        {150, {100, "Error"}},
        {std::numeric_limits<int>::min(), {100, "Error"}},
    };
    TBarGraphFrm graph(nullptr);
    for (const sIntCase &c : cases) {
        SCOPED_TRACE(c.value);
        graph.setValue(c.value);
        EXPECT_EQ(shownOf(graph), c.shown);
    }
}

struct sRealCase
{
    double value;
    sShown shown;
};

TEST_F(TBarGraphFrmTest, RealNumberShowsItsWholePartOnTheBarAndOneDecimal)
{
    // The bar cuts the fraction off while the text rounds: 99.96 gives 99 and "100.0". The limit
    // applies to the unrounded magnitude, so 100.01 is already an error. NaN compares false with
    // everything, so a plain "greater than maximum" test would let it through.
    const sRealCase cases[] = {
        {99.96, {99, "100.0"}},
        {-12.34, {12, "12.3"}},
        {0.04, {0, "0.0"}},
        {100.0, {100, "100.0"}},
        {100.5, {100, "Error"}},
        {-100.01, {100, "Error"}},
        {std::numeric_limits<double>::quiet_NaN(), {100, "Error"}},
        {std::numeric_limits<double>::infinity(), {100, "Error"}},
    };
    TBarGraphFrm graph(nullptr);
    for (const sRealCase &c : cases) {
        SCOPED_TRACE(c.value);
        graph.setValue(c.value);
        EXPECT_EQ(shownOf(graph), c.shown);
    }
}

TEST_F(TBarGraphFrmTest, NameAndUnitAreSetApart)
{
    TBarGraphFrm graph(nullptr);
    graph.setValueName(QStringLiteral("Motor current"));
    graph.setValueUnit(QStringLiteral("A"));
    EXPECT_EQ(child<QLabel>(graph, "LabelName")->text(), "Motor current");
    EXPECT_EQ(child<QLabel>(graph, "LabelUnit")->text(), "A");
    // Changing either text must leave the other alone, in both orders.
    graph.setValueUnit(QStringLiteral("V"));
    EXPECT_EQ(child<QLabel>(graph, "LabelName")->text(), "Motor current");
    graph.setValueName(QStringLiteral("Voltage"));
    EXPECT_EQ(child<QLabel>(graph, "LabelUnit")->text(), "V");
}

// Runs only when QVN_SHOT_DIR is set.
TEST_F(TBarGraphFrmTest, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    TBarGraphFrm graph(nullptr);
    graph.setValueName(QStringLiteral("Motor current"));
    graph.setValueUnit(QStringLiteral("A"));
    graph.setValue(-42.37);
    graph.show();
    EXPECT_TRUE(shoot(graph, QStringLiteral("bar_graph_value")));
    graph.setValue(150);
    EXPECT_TRUE(shoot(graph, QStringLiteral("bar_graph_error")));
}
} // namespace
