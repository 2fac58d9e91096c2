#include "TBaseChartFrm.h"

#include "CTextFile.h"

#include <QChart>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QMouseEvent>
#include <QPicture>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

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
        QMouseEvent move(QEvent::MouseMove, QPointF(position),
                         QPointF(m_frame.viewport()->mapToGlobal(position)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_frame.viewport(), &move);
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

TEST_F(ChartFrameFixture, NewFrameKeepsItsDesignTitleAfterPrinting)
{
    QPicture picture;
    m_frame.renderPrintLook(QRect(0, 0, 300, 100), picture);
    EXPECT_EQ(m_frame.leftAxisTitle(), QStringLiteral("Title"));
}

} // namespace
