#include "TBaseChartFrm.h"

#include "CCurveRecorder.h"

#include "CTextFile.h"

#include <QChart>
#include <QCoreApplication>
#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>
#include <QTest>
#include <QXYSeries>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

struct sLabelCase
{
    double value;
    const char *text;
};

class TBaseChartFrmAxisLabel : public testing::TestWithParam<sLabelCase>
{
};

TEST_P(TBaseChartFrmAxisLabel, ShowsUpToThreeDecimalsWithoutTrailingZeros)
{
    EXPECT_EQ(TBaseChartFrm::axisLabel(GetParam().value), QString::fromLatin1(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Values, TBaseChartFrmAxisLabel, testing::Values(
    sLabelCase{0.5, "0.5"}, sLabelCase{2.0, "2"}, sLabelCase{0.1234, "0.123"},
    sLabelCase{-1.25, "-1.25"}, sLabelCase{0.0, "0"}, sLabelCase{1500.0, "1500"}));

// A shown frame with both axes on 0 to 10.
// A mouse move over the chart's viewport, as the user's mouse makes it.
void moveMouseOver(TBaseChartFrm &frame, QPoint position)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(position),
                     QPointF(frame.viewport()->mapToGlobal(position)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame.viewport(), &move);
}

class ChartFrameFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame.resize(TBaseChartFrm::DESIGN_WIDTH, 3 * TBaseChartFrm::DESIGN_HEIGHT);
        m_frame.setLimitsLeftAxis(0.0, 10.0);
        m_frame.setLimitsBottomAxis(0.0, 10.0);
        m_frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_frame));
        QCoreApplication::processEvents();
    }

    void moveMouse(QPoint position)
    {
        moveMouseOver(m_frame, position);
        QCoreApplication::processEvents();
    }

    // The viewport position of the middle of the plotting rectangle.
    QPoint plotCentre() const
    {
        const QPointF inScene = m_frame.chart()->mapToScene(m_frame.chart()->plotArea().center());
        return m_frame.mapFromScene(inScene);
    }

    TBaseChartFrm m_frame{nullptr};
};

TEST_F(ChartFrameFixture, AxesLabelTheirStepsWithoutTrailingZeros)
{
    m_frame.setLimitsLeftAxis(0.0, 2.0);
    EXPECT_EQ(m_frame.leftAxisLabels(), (QStringList{"0", "0.5", "1", "1.5", "2"}));
    EXPECT_EQ(m_frame.bottomAxisLabels(), (QStringList{"0", "2", "4", "6", "8", "10"}));
}

TEST_F(ChartFrameFixture, AxesFollowThePointsUntilLimitsAreSet)
{
    TBaseChartFrm automatic(nullptr);
    automatic.addPoint(0.0, 0.0);
    automatic.addPoint(0.2, 3.0);
    EXPECT_EQ(automatic.bottomAxisLabels().last(), QStringLiteral("0.2"));
    EXPECT_EQ(automatic.leftAxisLabels().last(), QStringLiteral("3"));
    automatic.setLimitsLeftAxis(0.0, 1.0);
    automatic.addPoint(0.4, 30.0);
    EXPECT_EQ(automatic.leftAxisLabels().last(), QStringLiteral("1"));
    EXPECT_EQ(automatic.bottomAxisLabels().last(), QStringLiteral("0.4"));
}

TEST_F(ChartFrameFixture, CursorValuesShowWithOneDecimalInsideThePlotOnly)
{
    moveMouse(plotCentre());
    EXPECT_TRUE(m_frame.cursorValueTexts().isEmpty());       // off after construction

    m_frame.setShowCursorValues(true);
    const QStringList texts = m_frame.cursorValueTexts();
    ASSERT_EQ(texts.size(), 2);
    const QRegularExpression oneDecimal(QStringLiteral("^-?\\d+\\.\\d$"));
    for (const QString &text : texts)
        EXPECT_TRUE(oneDecimal.match(text).hasMatch()) << text.toStdString();
    EXPECT_EQ(texts, (QStringList{"5.0", "5.0"}));

    moveMouse(QPoint(1, 1));
    EXPECT_TRUE(m_frame.cursorValueTexts().isEmpty());
}

TEST_F(ChartFrameFixture, MouseMovesRepaintOnlyWhileNoMeasurementRuns)
{
    m_frame.setShowCursorValues(true);
    QCoreApplication::processEvents();
    int painted = m_frame.paintCount();
    moveMouse(plotCentre());
    EXPECT_GT(m_frame.paintCount(), painted);

    m_frame.setMeasureActive(true);
    painted = m_frame.paintCount();
    moveMouse(plotCentre() + QPoint(10, 5));
    moveMouse(plotCentre() + QPoint(20, 10));
    EXPECT_EQ(m_frame.paintCount(), painted);
    EXPECT_EQ(m_frame.lastMousePos(), plotCentre() + QPoint(20, 10));  // the next drawing uses it
}

TEST_F(ChartFrameFixture, PrintLookLeavesTheScreenLookAsItWas)
{
    m_frame.setTitle(QStringLiteral("Speed"));
    QCoreApplication::processEvents();
    const auto look = [this] {
        const QChart *chart = m_frame.chart();
        return std::make_tuple(chart->backgroundBrush(), chart->title(), m_frame.leftAxisTitle(),
                               int(m_frame.frameShape()), int(m_frame.frameShadow()),
                               chart->geometry(), chart->plotArea());
    };
    const auto before = look();
    EXPECT_EQ(std::get<1>(before), QString());              // the title shows beside the axis
    EXPECT_EQ(std::get<2>(before), QStringLiteral("Speed"));

    QPicture picture;
    const QRect area(0, 0, 600, 200);
    m_frame.renderPrintLook(area, picture);
    EXPECT_FALSE(picture.isNull());
    EXPECT_TRUE(area.contains(picture.boundingRect())) << picture.boundingRect().width();
    EXPECT_TRUE(look() == before);
}

TEST(TBaseChartFrmTest, EveryCurveTitleShowsInFullBesideTheAxisOfAShortPlot)
{
    // one of five charts stacked in a graph pane of 400 pixels
    TBaseChartFrm frame(nullptr);
    frame.resize(560, 80);
    frame.setLimitsLeftAxis(0.0, 3000.0);
    frame.setLimitsBottomAxis(0.0, 10.0);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    for (const char *language : {"ENG", "GER", "JPN", "CHS"}) {
        CTextFile texts;
        ASSERT_EQ(texts.loadFile(QStringLiteral(QVN_RESOURCE_DIR "/Txt/MeasureTool.")
                                 + QString::fromLatin1(language)),
                  CTextFile::LOAD_OK);
        for (int curve = 7; curve <= 11; ++curve) {
            const QString title = texts.getText(QStringLiteral("Measure"), curve);
            frame.setTitle(title);
            QCoreApplication::processEvents();
            const QRectF plot = frame.chart()->mapRectToScene(frame.chart()->plotArea());
            const QRectF view = frame.mapToScene(frame.viewport()->rect()).boundingRect();
            const QGraphicsTextItem *shown = nullptr;
            for (const QGraphicsItem *item : frame.scene()->items()) {
                const auto *text = dynamic_cast<const QGraphicsTextItem *>(item);
                if (text && text->isVisible() && text->toPlainText().simplified() == title)
                    shown = text;
            }
            ASSERT_NE(shown, nullptr) << language << ": " << title.toStdString();
            const QRectF area = shown->sceneBoundingRect();
            EXPECT_TRUE(view.contains(area)) << language << ": " << title.toStdString();
            EXPECT_LE(area.right(), plot.left()) << language << ": " << title.toStdString();
            EXPECT_EQ(frame.leftAxisTitle(), title);
            for (const QGraphicsItem *item : frame.scene()->items()) {
                const auto *text = dynamic_cast<const QGraphicsTextItem *>(item);
                if (text && text != shown && text->isVisible() && !text->toPlainText().isEmpty()) {
                    EXPECT_FALSE(area.intersects(text->sceneBoundingRect()))
                        << title.toStdString() << " covers " << text->toPlainText().toStdString();
                }
            }
        }
    }
}

// The last bottom label sits on the plot's right end, half of it beyond: the chart keeps room
// for it, however wide it is.
TEST_F(ChartFrameFixture, LastBottomLabelShowsWholeWithinTheView)
{
    const struct
    {
        double maximum;
        const char *last;
    } ranges[] = {{2.0, "2"}, {10.0, "10"}, {4000.0, "4000"}, {-0.005, "-0.005"},
                  {2.0, "2"}};
    for (const auto &range : ranges) {
        m_frame.setLimitsBottomAxis(range.maximum < 0 ? -0.01 : 0.0, range.maximum);
        QCoreApplication::processEvents();
        ASSERT_EQ(m_frame.bottomAxisLabels().last(), QString::fromLatin1(range.last));
        const QRectF plot = m_frame.chart()->mapRectToScene(m_frame.chart()->plotArea());
        const QGraphicsTextItem *last = nullptr;
        for (const QGraphicsItem *item : m_frame.scene()->items()) {
            const auto *text = dynamic_cast<const QGraphicsTextItem *>(item);
            if (text && text->isVisible() && text->toPlainText() == QLatin1String(range.last)
                && text->sceneBoundingRect().top() >= plot.bottom())
                last = text;
        }
        QStringList shown;
        for (const QGraphicsItem *item : m_frame.scene()->items()) {
            const auto *text = dynamic_cast<const QGraphicsTextItem *>(item);
            if (text && text->isVisible())
                shown << text->toPlainText();
        }
        ASSERT_NE(last, nullptr) << range.last << ": " << shown.join(u' ').toStdString();
        const QRectF view = m_frame.mapToScene(m_frame.viewport()->rect()).boundingRect();
        EXPECT_TRUE(view.contains(last->sceneBoundingRect()))
            << range.last << " reaches " << last->sceneBoundingRect().right() << " of "
            << view.right();
        EXPECT_NEAR(last->sceneBoundingRect().center().x(), plot.right(), 1.0) << range.last;
    }
}

TEST_F(ChartFrameFixture, NewFrameKeepsItsDesignTitleAfterPrinting)
{
    QPicture picture;
    m_frame.renderPrintLook(QRect(0, 0, 300, 100), picture);
    EXPECT_EQ(m_frame.leftAxisTitle(), QStringLiteral("Title"));
}

// Long recordings.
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

    void moveMouse(QPoint position) { moveMouseOver(m_frame, position); }

    TBaseChartFrm m_frame{nullptr};
};

TEST_F(ChartRecordingFixture, PrintoutLooksAsWhenItDrewEverySample)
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
    // (the x values since the plot keeps room for its last bottom label on the right)
    const sCase cases[] = {{{80, 30}, "1.9", "77.2"}, {{214, 60}, "25.1", "45.5"},
                           {{400, 80}, "57.3", "24.3"}, {{300, 25}, "40.0", "82.5"},
                           {{418, 110}, nullptr, nullptr}};     // below the plot
    for (const sCase &c : cases) {
        moveMouse(c.position);
        const QStringList expected = c.x ? QStringList{c.x, c.y} : QStringList();
        EXPECT_EQ(m_frame.cursorValueTexts(), expected) << c.position.x() << ',' << c.position.y();
    }
}

// A recording of that many samples over the minute the bottom axis shows, noisy enough that
// every column of a print has a lowest and a highest sample of its own.
QList<QPointF> minuteOf(int samples)
{
    QList<QPointF> points;
    for (int i = 0; i < samples; ++i)
        points.append({60.0 * i / samples, 50.0 + 35.0 * std::sin(6.0 * i / samples)
                                              + 8.0 * std::sin(i * 1.7)});
    return points;
}

/// A shown frame, of design size unless given, on 0 .. 60 s and 0 .. 100, with these samples.
std::unique_ptr<TBaseChartFrm> recordedFrame(const QList<QPointF> &points,
                                             QSize size = QSize(TBaseChartFrm::DESIGN_WIDTH,
                                                                TBaseChartFrm::DESIGN_HEIGHT))
{
    auto frame = std::make_unique<TBaseChartFrm>(nullptr);
    frame->resize(size);
    frame->setTitle(QStringLiteral("Speed"));
    frame->setLimitsLeftAxis(0.0, 100.0);
    frame->setLimitsBottomAxis(0.0, 60.0);
    frame->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    frame->addPoints(points);
    QCoreApplication::processEvents();
    return frame;
}

/// The points of the curve that the print look draws.
QList<QPointF> printedCurve(TBaseChartFrm &frame, int imageWidth)
{
    QPicture picture;
    frame.renderPrintLook(PRINT_AREA, picture, imageWidth);
    return CCurveRecorder::curvePoints(picture, Qt::red);
}

struct sPrintCase
{
    int samples;
    int imageWidth;             // 0: one pixel per unit of the print area
};

void PrintTo(const sPrintCase &test, std::ostream *out)
{
    *out << test.samples << " samples, image " << test.imageWidth << " wide";
}

class TBaseChartFrmPrint : public testing::TestWithParam<sPrintCase>
{
};

TEST_P(TBaseChartFrmPrint, TheCurveHasAtMostTwoPointsPerPrintedColumnWhateverItsLength)
{
    const sPrintCase &test = GetParam();
    const auto frame = recordedFrame(minuteOf(test.samples));
    const QList<QPointF> printed = printedCurve(*frame, test.imageWidth);
    const int columns = test.imageWidth > 0 ? test.imageWidth : PRINT_AREA.width();
    EXPECT_LE(printed.size(), 2 * columns + 2);
    EXPECT_GE(printed.size(), columns);         // a column of the image is a column of the curve
    EXPECT_EQ(frame->pointCount(), test.samples);
}

INSTANTIATE_TEST_SUITE_P(Recordings, TBaseChartFrmPrint, testing::Values(
    sPrintCase{6000, 600}, sPrintCase{90000, 600}, sPrintCase{90000, 0},
    sPrintCase{90000, 3 * PRINT_AREA.width()}, sPrintCase{450000, 1200}));

TEST(TBaseChartFrmTest, ThePrintKeepsASingleExtremeSampleOfALongRecording)
{
    // flat at 50 but for one sample at 95 and one at 5
    constexpr int SAMPLES = 90000;
    QList<QPointF> points;
    for (int i = 0; i < SAMPLES; ++i)
        points.append({60.0 * i / SAMPLES, i == 31415 ? 95.0 : i == 71828 ? 5.0 : 50.0});
    const auto frame = recordedFrame(points);
    const QList<QPointF> printed = printedCurve(*frame, PRINT_AREA.width());
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_LE(printed.size(), 2 * PRINT_AREA.width() + 2);
    const auto [lowest, highest] = std::minmax_element(
        printed.begin(), printed.end(),
        [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
    const double flat = printed.first().y();
    // the flat line half way between the two spikes, which span most of the plot's height
    EXPECT_GT(highest->y() - lowest->y(), 0.5 * PRINT_AREA.height());
    EXPECT_NEAR((flat - lowest->y()) / (highest->y() - lowest->y()), 0.5, 0.02);
}

TEST(TBaseChartFrmTest, ThePrintOfAShortRecordingDrawsEverySample)
{
    for (const int samples : {2, 300, 1200}) {
        const auto frame = recordedFrame(minuteOf(samples));
        const QList<QPointF> printed = printedCurve(*frame, PRINT_AREA.width());
        EXPECT_EQ(printed.size(), samples) << samples;
        // in the order recorded
        for (qsizetype i = 1; i < printed.size(); ++i)
            EXPECT_GT(printed[i].x(), printed[i - 1].x()) << samples << ": " << i;
    }
}

// The print draws from columns of its own; the screen's curve is the screen's again after it.
TEST(TBaseChartFrmTest, AfterAPrintTheScreenDrawsEverySampleAgain)
{
    constexpr int SAMPLES_ON_SCREEN = 300;          // fewer than the plot's pixel columns
    constexpr int NARROW_PRINT = 60;                // columns of the printed image
    QList<QPointF> points = minuteOf(SAMPLES_ON_SCREEN);
    // tall enough for the axes to keep the steps of the print and with no title beside the
    // axis, so that the plot keeps its width through the print
    const auto frame = recordedFrame(
        points, QSize(TBaseChartFrm::DESIGN_WIDTH, 3 * TBaseChartFrm::DESIGN_HEIGHT));
    frame->setTitle(QString());
    QCoreApplication::processEvents();
    ASSERT_TRUE(curve(*frame)->points() == points);
    ASSERT_LT(printedCurve(*frame, NARROW_PRINT).size(), SAMPLES_ON_SCREEN);

    EXPECT_EQ(curve(*frame)->count(), SAMPLES_ON_SCREEN);
    EXPECT_TRUE(curve(*frame)->points() == points);
    // and the next sample joins them
    points.append({59.9, 50.0});
    frame->addPoint(59.9, 50.0);
    EXPECT_EQ(curve(*frame)->count(), SAMPLES_ON_SCREEN + 1);
    EXPECT_TRUE(curve(*frame)->points() == points);
    EXPECT_EQ(frame->pointCount(), SAMPLES_ON_SCREEN + 1);
}

} // namespace
