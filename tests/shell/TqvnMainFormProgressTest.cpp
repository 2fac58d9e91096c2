#include "CMainFormFixture.h"

#include "TStatusPanelBar.h"

#include "NClock.h"

#include <QEvent>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

namespace
{
using namespace std::chrono_literals;

const QString DOWNLOAD_RUNS = QStringLiteral("Loading the firmware into the converter ...");
const QString DOWNLOAD_ENDED = QStringLiteral("The firmware download has ended.");
constexpr int STATUS_DOWNLOAD_START = 42;
constexpr int STATUS_DOWNLOAD_END = 43;
constexpr int PERCENT = 100;

// The percentages the meter shows, one for each time it is painted.
class CMeterPaints : public QObject
{
public:
    explicit CMeterPaints(QProgressBar &meter) : m_meter(meter) { meter.installEventFilter(this); }
    ~CMeterPaints() override { m_meter.removeEventFilter(this); }

    QList<int> percentages;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_meter && event->type() == QEvent::Paint && m_meter.maximum() > 0)
            percentages.append(PERCENT * m_meter.value() / m_meter.maximum());
        return false;
    }

private:
    QProgressBar &m_meter;
};

struct sPaceCase
{
    const char *name;
    int steps;
    std::chrono::milliseconds apart;    ///< between two steps, on the program's clock
    QList<int> shown;                   ///< the percentages painted while the steps run
};

void PrintTo(const sPaceCase &c, std::ostream *out)
{
    *out << c.name;
}

// The main window, shown, as a firmware download reports to it on the program's clock.
class TqvnMainFormProgress : public CMainFormFixture, public testing::WithParamInterface<sPaceCase>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CMainFormFixture::SetUp());
        makeForm();
        if (auto *timer = form().findChild<QTimer *>(QStringLiteral("TimerStartScreen")))
            timer->stop();
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
        QCoreApplication::processEvents();
    }

    CManualClock m_clock;               // installed for the test's lifetime
};

TEST_P(TqvnMainFormProgress, DownloadPaintsTheMeterAtMostEveryFiftyMillisecondsAndAtTheEnd)
{
    const sPaceCase &c = GetParam();
    QProgressBar &meter = *form().progressMeter();
    form().statusText(STATUS_DOWNLOAD_START, E_STATE_SUCCESS, false);
    form().progressInit(c.steps, true);
    ASSERT_EQ(form().statusLine().text, DOWNLOAD_RUNS);

    QList<int> shown;
    {
        CMeterPaints paints(meter);
        for (int step = 0; step < c.steps; ++step) {
            m_clock.advance(c.apart);
            form().progressStep(1);
        }
        shown = paints.percentages;
    }
    EXPECT_EQ(meter.value(), c.steps);      // every step counted, painted or not
    form().progressInit(PERCENT, false);
    form().statusText(STATUS_DOWNLOAD_END, E_STATE_SUCCESS, true);

    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(form().statusLine().text, DOWNLOAD_ENDED);
    EXPECT_FALSE(form().deviceOperationRuns());
    ASSERT_TRUE(shoot(form(), QStringLiteral("download_%1").arg(QString::fromLatin1(c.name))));
}

INSTANTIATE_TEST_SUITE_P(
    Paces, TqvnMainFormProgress,
    testing::Values(
        // a download's records come faster than the interval: the last one alone paints
        sPaceCase{"manyWithinOneInterval", 4096, 0ms, {100}},
        sPaceCase{"tenMillisecondsApart", 20, 10ms, {25, 50, 75, 100}},
        sPaceCase{"slowerThanTheInterval", 4, 60ms, {25, 50, 75, 100}},
        // the last step paints even when it follows a painted one at once
        sPaceCase{"justAfterAPaint", 6, 10ms, {83, 100}}),
    [](const auto &info) { return std::string(info.param.name); });
} // namespace
