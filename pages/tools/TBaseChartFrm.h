#pragma once

#include "qvntoolforms_export.h"

#include "CChartDecimator.h"

#include <QChartView>
#include <QList>
#include <QPointF>
#include <QPoint>
#include <QString>
#include <QStringList>

class QCategoryAxis;
class QGraphicsTextItem;
class QLineSeries;
class QPicture;
class QShowEvent;

// One line chart of a measurement page: a red curve on value axes labelled "0.###", with an
// optional overlay of the curve's values under the mouse ("0.0"). The chart keeps every sample;
// the screen and the print look show at most two per pixel column of their plot, the lowest and
// the highest.
class QVNTOOLFORMS_EXPORT TBaseChartFrm : public QChartView
{
    Q_OBJECT

public:
    static constexpr int DESIGN_WIDTH = 428;
    static constexpr int DESIGN_HEIGHT = 126;

    explicit TBaseChartFrm(QWidget *owner);
    ~TBaseChartFrm() override;

    void setTitle(const QString &title);
    QString title() const { return m_title; }
    /// true when the axes were relabelled.
    bool addPoint(double x, double y);
    /// The points in order, as addPoint each, with one redraw.
    bool addPoints(const QList<QPointF> &points);
    /// true when the range changed, and with it the labels.
    bool setLimitsLeftAxis(double minimum, double maximum);
    bool setLimitsBottomAxis(double minimum, double maximum);
    void clear();
    /// The samples recorded; the curve on the screen shows fewer when there are many.
    int pointCount() const;

    void setMeasureActive(bool on) { m_measureActive = on; }
    bool measureActive() const { return m_measureActive; }
    void setShowCursorValues(bool on);
    bool showCursorValues() const { return m_showCursorValues; }
    void setPopupMenu(QMenu *menu) { m_popupMenu = menu; }
    QMenu *popupMenu() const { return m_popupMenu; }

    /// The chart in print look (white, title on top, no bevels) drawn into area, for an image
    /// imageWidth pixels wide across area (0: one pixel per unit of area); the screen look is
    /// restored afterwards.
    void renderPrintLook(const QRect &area, QPicture &picture, int imageWidth = 0);

    /// The tick labels of the axes, lowest first.
    QStringList leftAxisLabels() const;
    QStringList bottomAxisLabels() const;
    /// The title beside the left axis, its lines joined by blanks; empty when none shows.
    QString leftAxisTitle() const;
    /// Where the plot starts, from the view's left, with only the room its title and left
    /// labels need.
    int neededPlotLeft();
    /// Starts the plot at left, or where it needs if that is further right, so that stacked
    /// charts line up; 0 for no such wish.
    void setPlotLeft(int left);
    /// The overlay's x and y texts at the last mouse position; empty when no overlay shows.
    QStringList cursorValueTexts() const;
    QPoint lastMousePos() const { return m_lastMouse; }
    /// Paint events of the chart's viewport so far.
    int paintCount() const { return m_paintCount; }
    /// How often the chart was laid out for a new left margin so far.
    int marginLayouts() const { return m_marginLayouts; }

    /// The value as the axes label it.
    static QString axisLabel(double value);

signals:
    /// After a resize, which may relabel the axes.
    void resized();

protected:
    void drawForeground(QPainter *painter, const QRectF &rect) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void _setScreenLook();
    void _setPrintLook();
    bool _cursorInPlotArea() const;
    /// The shown points for the bottom range and the plot's pixel columns.
    void _showSamples();
    /// The bottom range in that many columns.
    void _setView(CChartDecimator &decimator, int columns) const;
    struct sRange
    {
        double minimum = 0.0;
        double maximum = 1.0;
    };
    int _parts(Qt::Orientation orientation) const;
    void _relabel();
    void _applyAxisLabels(QCategoryAxis *axis, sRange range, int parts);
    /// The right margin: room for half the last bottom label, centred on the plot's end.
    void _fitLastBottomLabel();
    /// true when an axis was relabelled.
    bool _autoScale(double x, double y);
    /// The left axis's title, upright and wrapped where the plot is too short for one line,
    /// with room for it kept in the chart's left margin.
    void _placeLeftAxisTitle();
    void _centreLeftAxisTitle();
    /// The left margin: the title's room, or more where the plot is to start further right;
    /// laid out when the chart shows.
    void _applyLeftMargin();
    /// Between the left margin and the plot: the left axis's labels, as last laid out.
    double _leftLabelsRoom() const;

    QChart *Chart = nullptr;           // owned by the view
    QLineSeries *Series1 = nullptr;    // owned by the chart
    QCategoryAxis *m_leftAxis = nullptr;
    QCategoryAxis *m_bottomAxis = nullptr;
    QGraphicsTextItem *m_leftAxisTitleItem = nullptr;   // owned by the chart
    QMenu *m_popupMenu = nullptr;      // borrowed: the page owns its menu

    QString m_title;
    QString m_leftAxisTitle;
    int m_titleRoom = 0;           // of the left margin, for the title beside the axis
    int m_plotLeft = 0;            // wished for by the stack of charts
    int m_rightMargin = 0;         // of the chart, set by _fitLastBottomLabel from the start
    bool m_marginDue = false;      // asked for while the chart was not shown
    bool m_measureActive = false;
    bool m_showCursorValues = false;
    bool m_leftAutomatic = true;
    bool m_bottomAutomatic = true;
    sRange m_leftRange;
    sRange m_bottomRange;
    bool m_hasPoints = false;
    double m_xMinimum = 0.0;       // extents of the points, for the automatic axes
    double m_xMaximum = 0.0;
    double m_yMinimum = 0.0;
    double m_yMaximum = 0.0;
    CChartDecimator m_decimator;
    bool m_printing = false;       // the series holds the print look's points
    QPoint m_lastMouse{-1, -1};
    int m_paintCount = 0;
    int m_marginLayouts = 0;
};
