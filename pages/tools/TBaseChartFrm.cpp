/*
 * Draws one measurement curve on two labelled category axes, and feeds the series a reduced copy
 * of the recorded samples. New points go into m_decimator, may widen the automatic ranges in
 * _autoScale, and reach Series1 through _showSamples, which first sets the decimator to the bottom
 * range and the plot's pixel columns. Labels, left title and plot share the chart's space, so
 * pending layout work is activated before a plot rectangle is measured for the margins. Printing
 * borrows the same chart, with m_printing holding back screen updates of the series meanwhile.
 */
#include "TBaseChartFrm.h"

#include "TBasePageFrame.h"

#include <QCategoryAxis>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QShowEvent>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int MARGIN_LEFT = 2;
constexpr int MARGIN_TOP = 8;
constexpr int MARGIN_RIGHT = 6;            // at least; more where the last bottom label needs it
constexpr int MARGIN_BOTTOM = 2;
constexpr int TITLE_FONT_PX = 13;
constexpr int AXIS_TITLE_FONT_PX = 11;
constexpr int AXIS_TITLE_GAP = 4;          // between the left axis's title and its labels
constexpr int SERIES_PEN_WIDTH = 2;
constexpr int AXIS_TICKS = 5;              // at most about this many labelled steps per axis
// A category axis elides labels that do not fit their step, so the steps keep this much room.
constexpr int LEFT_LABEL_ROOM = 28;
constexpr int BOTTOM_LABEL_ROOM = 60;
constexpr int LABEL_TEXT_MARGIN = 4;       // a label's text margin in the chart, and a pixel
constexpr int ESTIMATED_AXES_ROOM = 40;    // the share of the axes, margins and title
// A backstop for the label loop: niceStep rounds its step up, so a range normally gets at most one
// label more than the parts asked for.
constexpr int MAX_AXIS_LABELS = 100;
constexpr double MIN_AXIS_STEP = 0.001;    // finer steps would not differ in "0.###"
const QColor GRADIENT_END(255, 255, 128);
const char AXIS_PATTERN[] = "0.###";
const char CURSOR_PATTERN[] = "0.0";

// Overlay placement beside the mouse, in pixels.
constexpr int CURSOR_RIGHT_OFFSET = 7;
constexpr int CURSOR_LEFT_OFFSET = 55;
constexpr int CURSOR_RIGHT_ROOM = 50;
constexpr int CURSOR_TOP_ROOM = 35;
constexpr int CURSOR_DOWN_SHIFT = 30;
constexpr int CURSOR_TEXT_GAP = 5;
constexpr int CURSOR_X_LINE = 7;
constexpr int CURSOR_Y_LINE = 10;

QFont boldArial(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

// The words in lines no wider than width, a word that is wider on a line of its own.
QStringList wrapWords(const QStringList &words, const QFontMetrics &metrics, int width)
{
    QStringList lines;
    for (const QString &word : words) {
        // Greedy: a word joins the last line only while both still fit. At a width of 40, words of
        // 10 and 16 with a blank of 3 share a line.
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + u' ' + word) <= width)
            lines.last() += u' ' + word;
        else
            lines << word;
    }
    return lines;
}

// A step of 1, 2 or 5 times a power of ten that splits the range into about parts parts.
double niceStep(double range, int parts)
{
    // range and parts have to be above zero, or the logarithm is not finite. _applyAxisLabels
    // widens an empty range and _parts returns at least 1.
    const double raw = range / parts;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double residual = raw / magnitude;
    // Rounding up keeps the step at or above range / parts. A range of 110 in 3 parts gives raw
    // 36.7, magnitude 10, residual 3.67, factor 5 and a step of 50.
    const double factor = residual <= 1.0 ? 1.0 : residual <= 2.0 ? 2.0 : residual <= 5.0 ? 5.0
                                                                                        : 10.0;
    return std::max(factor * magnitude, MIN_AXIS_STEP);
}

} // namespace

TBaseChartFrm::TBaseChartFrm(QWidget *owner)
    : QChartView(owner)
{
    setObjectName(QStringLiteral("BaseChartFrm"));
    setWindowTitle(QStringLiteral("BaseChartFrm"));
    if (!owner)
        setWindowFlags(Qt::FramelessWindowHint);
    resize(DESIGN_WIDTH, DESIGN_HEIGHT);

    Chart = new QChart;
    Chart->setObjectName(QStringLiteral("Chart"));
    Chart->legend()->hide();
    Chart->setAnimationOptions(QChart::NoAnimation);
    Chart->setBackgroundRoundness(0);
    // m_rightMargin is still 0 here; _relabel below sets it through _fitLastBottomLabel.
    Chart->setMargins(QMargins(MARGIN_LEFT, MARGIN_TOP, m_rightMargin, MARGIN_BOTTOM));
    // Only the margins above: the layout's own would take a short chart's height, and the
    // bottom axis gets at most 0.4 of what is left, too little for a line of labels, which
    // the chart then cuts to "...".
    Chart->layout()->setContentsMargins(0, 0, 0, 0);
    Chart->setPlotAreaBackgroundVisible(false);          // a clear back wall
    Chart->setTitleFont(boldArial(TITLE_FONT_PX));
    Chart->setTitleBrush(Qt::black);
    const std::unique_ptr<QChart> defaultChart(chart());   // released by setChart, ours to free
    setChart(Chart);

    Series1 = new QLineSeries;
    Series1->setObjectName(QStringLiteral("Series1"));
    Series1->setPen(QPen(Qt::red, SERIES_PEN_WIDTH));
    Series1->setPointsVisible(false);
    Chart->addSeries(Series1);

    m_leftAxis = new QCategoryAxis;
    m_bottomAxis = new QCategoryAxis;
    // On value, a label stands at its category's end value instead of in the middle of the
    // category, so the end values act as ticks.
    for (QCategoryAxis *axis : {m_leftAxis, m_bottomAxis})
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // The axes have to belong to the chart before the series can attach to them.
    Chart->addAxis(m_leftAxis, Qt::AlignLeft);
    Chart->addAxis(m_bottomAxis, Qt::AlignBottom);
    Series1->attachAxis(m_leftAxis);
    Series1->attachAxis(m_bottomAxis);
    _relabel();

    // Upright beside the axis: a rotated title is cut to the height of a short plot.
    m_leftAxisTitleItem = new QGraphicsTextItem(Chart);
    m_leftAxisTitleItem->setFont(boldArial(AXIS_TITLE_FONT_PX));
    m_leftAxisTitleItem->setDefaultTextColor(Qt::black);
    // Without the document's margin the bounding rectangle is the bare text block, from which
    // _placeLeftAxisTitle derives the title's room.
    m_leftAxisTitleItem->document()->setDocumentMargin(0);
    QTextOption centred = m_leftAxisTitleItem->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    m_leftAxisTitleItem->document()->setDefaultTextOption(centred);
    // Connected once the title item exists, because _centreLeftAxisTitle uses it unchecked. A new
    // plot width also changes the number of columns, hence the fresh samples.
    connect(Chart, &QChart::plotAreaChanged, this, [this]() {
        _centreLeftAxisTitle();
        _showSamples();
    });

    m_title = QStringLiteral("TChart");
    m_leftAxisTitle = QStringLiteral("Title");
    setRenderHint(QPainter::Antialiasing);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);   // the overlay is redrawn whole
    setMouseTracking(true);
    // Mouse moves arrive at the viewport, and without tracking they would come only while a button
    // is held.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::CrossCursor);
    _setScreenLook();
}

TBaseChartFrm::~TBaseChartFrm() = default;

void TBaseChartFrm::setTitle(const QString &title)
{
    // m_title stands above the chart in print look, the same text beside the left axis on the
    // screen.
    m_title = title;
    m_leftAxisTitle = title;
    _placeLeftAxisTitle();
}

bool TBaseChartFrm::addPoint(double x, double y)
{
    return addPoints({QPointF(x, y)});
}

bool TBaseChartFrm::addPoints(const QList<QPointF> &points)
{
    m_decimator.append(points);
    bool relabelled = false;
    // _autoScale stands before the ||, so it runs for each point even after one has relabelled;
    // otherwise later points would be missing from the extents.
    for (const QPointF &point : points)
        relabelled = _autoScale(point.x(), point.y()) || relabelled;
    // Once, after the ranges are settled, since the decimator divides the bottom range into
    // columns.
    _showSamples();
    return relabelled;
}

bool TBaseChartFrm::setLimitsLeftAxis(double minimum, double maximum)
{
    // the pages set their ranges at every poll: relabel only on a change
    if (!m_leftAutomatic && m_leftRange.minimum == minimum && m_leftRange.maximum == maximum)
        return false;
    // A set range ends automatic scaling of this axis, and clear() does not bring it back. The
    // samples need no new reduction, since their columns depend on the bottom range.
    m_leftAutomatic = false;
    m_leftRange = {minimum, maximum};
    _applyAxisLabels(m_leftAxis, m_leftRange, _parts(Qt::Vertical));
    return true;
}

bool TBaseChartFrm::setLimitsBottomAxis(double minimum, double maximum)
{
    if (!m_bottomAutomatic && m_bottomRange.minimum == minimum
        && m_bottomRange.maximum == maximum)
        return false;
    m_bottomAutomatic = false;
    m_bottomRange = {minimum, maximum};
    _applyAxisLabels(m_bottomAxis, m_bottomRange, _parts(Qt::Horizontal));
    // Another bottom range sorts the samples into other columns.
    _showSamples();
    return true;
}

void TBaseChartFrm::clear()
{
    // Ranges and labels stay as they are. An automatic axis starts over with the next point,
    // because _autoScale resets the extents while m_hasPoints is false.
    m_decimator.clear();
    Series1->clear();
    m_hasPoints = false;
}

int TBaseChartFrm::pointCount() const
{
    return int(m_decimator.samples().size());
}

void TBaseChartFrm::setShowCursorValues(bool on)
{
    m_showCursorValues = on;
    viewport()->update();
}

void TBaseChartFrm::renderPrintLook(const QRect &area, QPicture &picture, int imageWidth)
{
    // Kept because the chart moves to the origin in the size of area for the drawing and has to
    // return afterwards.
    const QPointF position = Chart->pos();
    const QSizeF size = Chart->size();
    _setPrintLook();
    // From here on a layout change no longer makes _showSamples put screen points into the series.
    m_printing = true;
    Chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(area.size())));
    Chart->layout()->activate();
    _relabel();
    // the printed image's columns across the plot, each drawn from its lowest and highest sample
    const double pixelsPerUnit
        = imageWidth > 0 && area.width() > 0 ? double(imageWidth) / area.width() : 1.0;
    // A decimator of its own, fed with the full samples, leaves the screen's view in m_decimator
    // alone. An image 1200 wide across an area of 400 has 3 columns per unit, so a plot of 350
    // gets 1050.
    CChartDecimator printed;
    _setView(printed, int(std::ceil(Chart->plotArea().width() * pixelsPerUnit)));
    printed.append(m_decimator.samples());
    Series1->replace(printed.shown());

    picture = QPicture();
    QPainter painter(&picture);
    // The scene has no view decorations and no overlay: those belong to the view.
    scene()->render(&painter, QRectF(area), Chart->geometry());
    painter.end();

    // The look comes first, as it brings back the left title and its margin; geometry, layout and
    // labels for the screen size follow.
    _setScreenLook();
    Chart->setGeometry(QRectF(position, size));
    Chart->layout()->activate();
    _relabel();
    m_printing = false;
    // Put back explicitly, because the decimator may report no change while the series still holds
    // the print points.
    Series1->replace(m_decimator.shown());
    _showSamples();
}

QStringList TBaseChartFrm::leftAxisLabels() const
{
    return m_leftAxis->categoriesLabels();
}

QStringList TBaseChartFrm::bottomAxisLabels() const
{
    return m_bottomAxis->categoriesLabels();
}

QString TBaseChartFrm::leftAxisTitle() const
{
    if (!m_leftAxisTitleItem->isVisible())
        return {};
    return m_leftAxisTitleItem->toPlainText().split(u'\n').join(u' ');
}

int TBaseChartFrm::neededPlotLeft()
{
    // The plot rectangle is current only after pending layout work. A title room of 30 and labels
    // of 24.4 give 2 + 30 + 24.4, rounded up to 57.
    Chart->layout()->activate();
    return int(std::ceil(MARGIN_LEFT + m_titleRoom + _leftLabelsRoom()));
}

void TBaseChartFrm::setPlotLeft(int left)
{
    m_plotLeft = left;
    if (m_leftAxisTitleItem->isVisible())          // not in print look
        _applyLeftMargin();
}

QStringList TBaseChartFrm::cursorValueTexts() const
{
    if (!m_showCursorValues || !_cursorInPlotArea())
        return {};
    // From the viewport through the scene into the chart's coordinates: the chart may start a
    // fraction of a pixel left of the view, so the two do not simply match.
    const QPointF value = Chart->mapToValue(Chart->mapFromScene(mapToScene(m_lastMouse)),
                                            Series1);
    return {TBasePageFrame::formatFloat(QString::fromLatin1(CURSOR_PATTERN), value.x()),
            TBasePageFrame::formatFloat(QString::fromLatin1(CURSOR_PATTERN), value.y())};
}

QString TBaseChartFrm::axisLabel(double value)
{
    return TBasePageFrame::formatFloat(QString::fromLatin1(AXIS_PATTERN), value);
}

void TBaseChartFrm::drawForeground(QPainter *painter, const QRectF &rect)
{
    QChartView::drawForeground(painter, rect);
    const QStringList texts = cursorValueTexts();
    if (texts.size() != 2)
        return;
    const QPointF mouse = mapToScene(m_lastMouse);
    QFont font = painter->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // Right of the mouse, or left of it near the right edge. In a chart 428 wide, x = 300 gives
    // 307, but x = 400 lies past 378 and gives 345. Near the top the texts move down: y = 20 gives
    // 50.
    const double x0 = mouse.x() < Chart->size().width() - CURSOR_RIGHT_ROOM
                          ? mouse.x() + CURSOR_RIGHT_OFFSET
                          : mouse.x() - CURSOR_LEFT_OFFSET;
    const double y0 = mouse.y() < CURSOR_TOP_ROOM ? mouse.y() + CURSOR_DOWN_SHIFT : mouse.y();
    const int textWidth = std::max(metrics.horizontalAdvance(texts.at(0)),
                                   metrics.horizontalAdvance(texts.at(1)));
    const double right = x0 + CURSOR_TEXT_GAP + textWidth;
    // The tops of the two lines, a font height less 3 pixels apart. drawText takes a baseline, so
    // the ascent is added when drawing.
    const double xTop = metrics.height() + y0 - CURSOR_X_LINE;
    const double yTop = 2 * metrics.height() + y0 - CURSOR_Y_LINE;

    painter->save();
    painter->setFont(font);
    painter->setPen(Qt::black);
    painter->drawText(QPointF(right - metrics.horizontalAdvance(texts.at(0)),
                              xTop + metrics.ascent()), texts.at(0));
    painter->setPen(Series1->color());
    painter->drawText(QPointF(right - metrics.horizontalAdvance(texts.at(1)),
                              yTop + metrics.ascent()), texts.at(1));
    painter->restore();
}

void TBaseChartFrm::mouseMoveEvent(QMouseEvent *event)
{
    // No panning or zoom, so the view's own mouse handling is not needed.
    const QPoint position = event->position().toPoint();
    if (position == m_lastMouse)
        return;
    m_lastMouse = position;
    if (!m_measureActive)
        viewport()->update();           // while recording the overlay waits for the next drawing
}

void TBaseChartFrm::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_popupMenu) {
        QChartView::contextMenuEvent(event);
        return;
    }
    m_popupMenu->popup(event->globalPos());
    event->accept();
}

void TBaseChartFrm::resizeEvent(QResizeEvent *event)
{
    QChartView::resizeEvent(event);
    // The title's wrapping reads the plot's height, so the layout goes first. resized() comes
    // last, when the labels fit the new size.
    Chart->layout()->activate();
    _placeLeftAxisTitle();
    _relabel();
    emit resized();
}

void TBaseChartFrm::showEvent(QShowEvent *event)
{
    QChartView::showEvent(event);
    if (m_marginDue)
        _applyLeftMargin();
}

bool TBaseChartFrm::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Paint)
        ++m_paintCount;
    return QChartView::viewportEvent(event);
}

void TBaseChartFrm::_setScreenLook()
{
    // In this mode the coordinates 0 to 1 span the filled shape, so the gradient fits the chart at
    // its current size.
    QLinearGradient gradient(0.0, 0.0, 0.0, 1.0);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0.0, Qt::white);
    gradient.setColorAt(1.0, GRADIENT_END);
    Chart->setBackgroundBrush(gradient);
    Chart->setTitle(QString());                  // the title shows beside the left axis
    // Shown before it is placed, because _placeLeftAxisTitle leaves a hidden item alone.
    m_leftAxisTitleItem->show();
    _placeLeftAxisTitle();
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
}

void TBaseChartFrm::_setPrintLook()
{
    Chart->setBackgroundBrush(Qt::white);
    Chart->setTitle(m_title);
    // While hidden, the item also keeps setPlotLeft and _placeLeftAxisTitle from changing the
    // plain left margin set next.
    m_leftAxisTitleItem->hide();
    Chart->setMargins(QMargins(MARGIN_LEFT, MARGIN_TOP, m_rightMargin, MARGIN_BOTTOM));
    setFrameShape(QFrame::NoFrame);
}

bool TBaseChartFrm::_cursorInPlotArea() const
{
    return Chart->plotArea().contains(Chart->mapFromScene(mapToScene(m_lastMouse)));
}

void TBaseChartFrm::_showSamples()
{
    if (m_printing)
        return;
    const QRectF plot = Chart->plotArea();
    const double width = plot.width() > 0 ? plot.width() : double(this->width());
    // Columns count device pixels: a plot 360 wide at a ratio of 1.5 gets 540.
    _setView(m_decimator, int(std::ceil(width * devicePixelRatioF())));
    if (m_decimator.changed())
        Series1->replace(m_decimator.shown());
}

void TBaseChartFrm::_setView(CChartDecimator &decimator, int columns) const
{
    // Widened as in _applyAxisLabels, so that the columns cover the range the axis shows.
    const double minimum = m_bottomRange.minimum;
    const double maximum = m_bottomRange.maximum > minimum ? m_bottomRange.maximum
                                                           : minimum + 1.0;
    decimator.setView(minimum, maximum, columns);
}

int TBaseChartFrm::_parts(Qt::Orientation orientation) const
{
    // From the chart's size, which is set at once, unlike the plotting rectangle.
    const QSizeF size = Chart->size().isEmpty() ? QSizeF(this->size()) : Chart->size();
    // At the design size, (126 - 40) / 28 gives 3 steps upwards and (428 - 40) / 60 gives 6
    // across, cut to 5. A tiny chart still gets 1.
    if (orientation == Qt::Vertical)
        return std::clamp(int((size.height() - ESTIMATED_AXES_ROOM) / LEFT_LABEL_ROOM), 1,
                          AXIS_TICKS);
    return std::clamp(int((size.width() - ESTIMATED_AXES_ROOM) / BOTTOM_LABEL_ROOM), 1,
                      AXIS_TICKS);
}

void TBaseChartFrm::_relabel()
{
    _applyAxisLabels(m_leftAxis, m_leftRange, _parts(Qt::Vertical));
    _applyAxisLabels(m_bottomAxis, m_bottomRange, _parts(Qt::Horizontal));
}

void TBaseChartFrm::_applyAxisLabels(QCategoryAxis *axis, sRange range, int parts)
{
    const double minimum = range.minimum;
    // An empty or reversed range becomes one unit long: a first point at 5 gives an axis from 5 to
    // 6.
    const double maximum = range.maximum > range.minimum ? range.maximum : range.minimum + 1.0;
    const QStringList old = axis->categoriesLabels();
    for (const QString &label : old)
        axis->remove(label);
    const double step = niceStep(maximum - minimum, parts);
    axis->setStartValue(minimum - step);             // so that a label may sit on the minimum
    // The tolerance keeps a minimum that lies on a step, but for rounding, from losing its label.
    // From 0 to 110 in steps of 50 the labels are 0, 50 and 100.
    const double first = std::ceil(minimum / step - 1e-9);
    for (int i = 0; i < MAX_AXIS_LABELS; ++i) {
        // Multiplied rather than summed, so that rounding errors do not add up.
        const double value = (first + i) * step;
        if (value > maximum + step * 1e-9)
            break;
        axis->append(axisLabel(value), value);
    }
    // The axis ends at the range itself, not at its last label: at 110, not at 100.
    axis->setRange(minimum, maximum);
    if (axis == m_bottomAxis)
        _fitLastBottomLabel();
}

void TBaseChartFrm::_fitLastBottomLabel()
{
    const QStringList labels = m_bottomAxis->categoriesLabels();
    if (labels.isEmpty())
        return;
    // the label is centred on its value, which may be the plot's right end
    const QFontMetrics metrics(m_bottomAxis->labelsFont());
    // A label 31 wide needs 16 + 4 = 20; one 3 wide stays at the least margin of 6.
    const int right = std::max(MARGIN_RIGHT, (metrics.horizontalAdvance(labels.last()) + 1) / 2
                                                 + LABEL_TEXT_MARGIN);
    if (right == m_rightMargin)
        return;
    m_rightMargin = right;
    QMargins margins = Chart->margins();
    margins.setRight(right);
    Chart->setMargins(margins);
}

void TBaseChartFrm::_placeLeftAxisTitle()
{
    if (!m_leftAxisTitleItem || !m_leftAxisTitleItem->isVisible())
        return;
    const QFontMetrics metrics(m_leftAxisTitleItem->font());
    const QStringList words = m_leftAxisTitle.split(u' ', Qt::SkipEmptyParts);
    const QRectF plot = Chart->plotArea();
    const double room = plot.height() > 0 ? plot.height() : height() - ESTIMATED_AXES_ROOM;
    int widest = 0;
    for (const QString &word : words)
        widest = std::max(widest, metrics.horizontalAdvance(word));
    // as narrow as the widest word; one line where the plot is too short for more
    QStringList lines = wrapWords(words, metrics, widest);
    // Three lines of 14 need 42, so in a plot 30 high the title becomes a single line.
    if (lines.size() > 1 && lines.size() * metrics.lineSpacing() > room)
        lines = QStringList{words.join(u' ')};
    const QString text = lines.join(u'\n');
    if (m_leftAxisTitleItem->toPlainText() != text) {
        m_leftAxisTitleItem->setPlainText(text);
        // Dropping the old width lets the bounding rectangle show the natural one; fixing that
        // width then gives the shorter lines something to be centred in.
        m_leftAxisTitleItem->setTextWidth(-1);
        m_leftAxisTitleItem->setTextWidth(m_leftAxisTitleItem->boundingRect().width());
    }
    const QRectF block = m_leftAxisTitleItem->boundingRect();
    m_titleRoom = text.isEmpty() ? 0 : int(std::ceil(block.width())) + AXIS_TITLE_GAP;
    _applyLeftMargin();
    _centreLeftAxisTitle();
}

void TBaseChartFrm::_applyLeftMargin()
{
    if (!isVisible()) {
        m_marginDue = true;                 // a page builds and titles its charts hidden
        return;
    }
    m_marginDue = false;
    int left = MARGIN_LEFT + m_titleRoom;
    double shift = 0.0;
    if (m_plotLeft > 0) {
        // The labels' width has a fraction of a pixel: the chart reaches that far past the
        // view's left, so that the plot starts on the whole pixel m_plotLeft.
        Chart->layout()->activate();
        const double labels = _leftLabelsRoom();
        // With labels of 24.4 and a wish of 70, left is 46 and shift is -0.4, so the plot starts
        // at -0.4 + 46 + 24.4 = 70. A title that needs more than 46 pushes it further right.
        left = std::max(left, m_plotLeft - int(std::floor(labels)));
        shift = std::floor(labels) - labels;
    }
    const QRectF view(QPointF(0, 0), QSizeF(size()));
    const QRectF geometry = view.adjusted(shift, 0, 0, 0);
    if (Chart->margins().left() == left && Chart->geometry() == geometry)
        return;
    ++m_marginLayouts;
    Chart->setMargins(QMargins(left, MARGIN_TOP, m_rightMargin, MARGIN_BOTTOM));
    Chart->setGeometry(geometry);
    // The scene stays the view's rectangle although the chart may reach past its left edge.
    setSceneRect(view);
    Chart->layout()->activate();
}

double TBaseChartFrm::_leftLabelsRoom() const
{
    return Chart->plotArea().left() - Chart->margins().left();
}

void TBaseChartFrm::_centreLeftAxisTitle()
{
    const QRectF plot = Chart->plotArea();
    const double centre = plot.height() > 0 ? plot.center().y() : Chart->size().height() / 2;
    const double top = centre - m_leftAxisTitleItem->boundingRect().height() / 2;
    m_leftAxisTitleItem->setPos(MARGIN_LEFT, std::max(0.0, top));
}

bool TBaseChartFrm::_autoScale(double x, double y)
{
    const bool first = !m_hasPoints;
    // The first point sets both ends, or the extents would take in the zeros the members start
    // with.
    if (first) {
        m_xMinimum = m_xMaximum = x;
        m_yMinimum = m_yMaximum = y;
        m_hasPoints = true;
    }
    const bool xGrows = first || x < m_xMinimum || x > m_xMaximum;
    const bool yGrows = first || y < m_yMinimum || y > m_yMaximum;
    m_xMinimum = std::min(m_xMinimum, x);
    m_xMaximum = std::max(m_xMaximum, x);
    m_yMinimum = std::min(m_yMinimum, y);
    m_yMaximum = std::max(m_yMaximum, y);
    bool relabelled = false;
    // A point within the known extents leaves the labels alone.
    if (m_bottomAutomatic && xGrows) {
        m_bottomRange = {m_xMinimum, m_xMaximum};
        _applyAxisLabels(m_bottomAxis, m_bottomRange, _parts(Qt::Horizontal));
        relabelled = true;
    }
    if (m_leftAutomatic && yGrows) {
        m_leftRange = {m_yMinimum, m_yMaximum};
        _applyAxisLabels(m_leftAxis, m_leftRange, _parts(Qt::Vertical));
        relabelled = true;
    }
    return relabelled;
}
