#include "TBaseChartFrm.h"

#include <QChart>
#include <QXYSeries>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int SAMPLES = 6000;
constexpr double SAMPLE_STEP_S = 0.01;
const QRect PRINT_AREA(0, 0, 1800, 540);
// Written once from a chart that drew every sample; QVN_WRITE_EXPECTED=1 writes it anew.
const QString PRINT_EXPECTED = QStringLiteral(QVN_FIXTURE_DIR "/charts/recording-print.png");

// A curve with more detail than the screen's pixel columns show: a slow wave and a fast one
// of about seven columns.
QList<QPointF> recording()
{
    QList<QPointF> points;
    for (int i = 0; i < SAMPLES; ++i)
        points.append({i * SAMPLE_STEP_S, 50.0 + 40.0 * std::sin(i * 0.005)
                                              + 8.0 * std::sin(i * 0.05)});
    return points;
}

QImage printed(TBaseChartFrm &frame)
{
    QPicture picture;
    frame.renderPrintLook(PRINT_AREA, picture);
    QImage image(PRINT_AREA.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPicture(0, 0, picture);
    painter.end();
    return image;
}

const QXYSeries *curve(const TBaseChartFrm &frame)
{
    return qobject_cast<const QXYSeries *>(frame.chart()->series().value(0));
}

/// Pixels whose colour differs by more than a little in any channel.
int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) > 48 || std::abs(p.green() - q.green()) > 48
                || std::abs(p.blue() - q.blue()) > 48)
                ++count;
        }
    }
    return count;
}

// A shown frame of design size with a minute of samples, fed as a page feeds it: a poll's
// worth at a time.
class ChartRecordingFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame.resize(TBaseChartFrm::DESIGN_WIDTH, TBaseChartFrm::DESIGN_HEIGHT);
        m_frame.setTitle(QStringLiteral("Speed"));
        m_frame.setLimitsLeftAxis(0.0, 100.0);
        m_frame.setLimitsBottomAxis(0.0, SAMPLES * SAMPLE_STEP_S);
        m_frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_frame));
        const QList<QPointF> all = recording();
        for (qsizetype first = 0; first < all.size(); first += 25)
            m_frame.addPoints(all.mid(first, 25));
        QCoreApplication::processEvents();
    }

    void moveMouse(QPoint position)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(position),
                         QPointF(m_frame.viewport()->mapToGlobal(position)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_frame.viewport(), &move);
    }

    TBaseChartFrm m_frame{nullptr};
};

TEST_F(ChartRecordingFixture, PrintoutDrawsEverySampleAsBefore)
{
    const QImage image = printed(m_frame);
    if (qEnvironmentVariableIntValue("QVN_WRITE_EXPECTED") == 1) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(PRINT_EXPECTED).path()));
        ASSERT_TRUE(image.save(PRINT_EXPECTED));
    }
    QImage expected(PRINT_EXPECTED);
    ASSERT_FALSE(expected.isNull()) << PRINT_EXPECTED.toStdString();
    expected = expected.convertToFormat(QImage::Format_ARGB32);
    EXPECT_LE(differingPixels(image, expected), image.width() * image.height() / 1000);
    EXPECT_EQ(m_frame.pointCount(), SAMPLES);
}

TEST_F(ChartRecordingFixture, TheScreenDrawsAtMostTwoPointsPerPixelColumnOfTheRange)
{
    for (const int width : {TBaseChartFrm::DESIGN_WIDTH, 900}) {
        m_frame.resize(width, TBaseChartFrm::DESIGN_HEIGHT);
        QCoreApplication::processEvents();
        const int columns = int(std::ceil(m_frame.chart()->plotArea().width()));
        const QList<QPointF> shown = curve(m_frame)->points();
        EXPECT_LE(shown.size(), 2 * columns + 2) << width;
        EXPECT_GE(shown.size(), columns) << width;          // a sample in every column
        const double column = SAMPLES * SAMPLE_STEP_S / columns;
        EXPECT_LT(shown.first().x(), column);              // from the first column to the last
        EXPECT_GT(shown.last().x(), SAMPLES * SAMPLE_STEP_S - 2 * column);
    }
    m_frame.setLimitsBottomAxis(0.0, 20.0);
    const QList<QPointF> shown = curve(m_frame)->points();
    EXPECT_LE(shown.size(), 2 * int(std::ceil(m_frame.chart()->plotArea().width())) + 2);
    EXPECT_GE(shown.at(shown.size() - 2).x(), 19.9);    // the last column, then one beyond
    EXPECT_LT(shown.at(shown.size() - 2).x(), 20.0 + 1e-9);
    EXPECT_GT(shown.last().x(), 20.0);
    EXPECT_EQ(m_frame.pointCount(), SAMPLES);
}

TEST_F(ChartRecordingFixture, CursorValuesAtFixedPositionsAreAsBefore)
{
    m_frame.setShowCursorValues(true);
    struct sCase
    {
        QPoint position;
        const char *x, *y;
    };
    // as a recording of these samples showed them before the screen drew fewer points
    const sCase cases[] = {{{80, 30}, "0.4", "83.7"}, {{214, 60}, "24.4", "44.4"},
                           {{400, 80}, "57.8", "18.3"}, {{300, 25}, "39.8", "90.2"},
                           {{418, 90}, nullptr, nullptr}};      // below the plot
    for (const sCase &c : cases) {
        moveMouse(c.position);
        const QStringList expected = c.x ? QStringList{c.x, c.y} : QStringList();
        EXPECT_EQ(m_frame.cursorValueTexts(), expected) << c.position.x() << ',' << c.position.y();
    }
}

} // namespace
