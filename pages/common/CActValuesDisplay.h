#pragma once

#include "qvnpageparts_export.h"

#include <QColor>
#include <QFrame>
#include <QString>

#include <functional>

class CCustomData;
class CGauge;
class CPageRefresh;
class CPerformanceGraph;
class QGridLayout;
class QLabel;
class QPushButton;
class QShowEvent;
class QSpinBox;
class QStackedWidget;
class QTimer;

// The actual values of the drive as the actual-values pages show them: six gauges with their
// numbers, the status strip with the device's error text and lamp, and four running graphs on
// a second notebook page. It only reads the data model; the error text comes through the
// page's callback. Placed by the page as its back panel below the title bar.
//
// Timers: TimerUpdate refreshes every 100 ms while the display is shown and no device
// operation runs; TimerPlot starts at the first show and runs on while the display is
// hidden, so the graphs go on filling.
class QVNPAGEPARTS_EXPORT CActValuesDisplay : public QFrame
{
    Q_OBJECT

public:
    /// A page text: section and index of the page's "ActualValues" file.
    using FText = std::function<QString(const QString &section, unsigned index)>;
    /// The device's text of an error number.
    using FErrorText = std::function<QString(unsigned code)>;
    /// A step run after each update while the device is online.
    using FUpdateStep = std::function<void(const CCustomData &data)>;

    struct sRowNames
    {
        const char *name;
        const char *gauge;
        const char *value;
        const char *unit;
    };
    struct sGaugeRow
    {
        QLabel *name = nullptr;
        CGauge *gauge = nullptr;
        QLabel *value = nullptr;
        QLabel *unit = nullptr;
    };

    static constexpr int UPDATE_INTERVAL_MS = 100;
    static constexpr int PLOT_INTERVAL_S = 30;
    static constexpr int PLOT_INTERVAL_MIN_S = 1;
    static constexpr int PLOT_INTERVAL_MAX_S = 600;
    static constexpr int STATE_MESSAGE_TAG = 4113;
    static constexpr int STATUS_LAMP_TAG = 4114;
    static constexpr const char *OFFLINE_TEXT = "-offline-";
    static constexpr const char *LAMP_ERROR = "ERROR";
    static constexpr const char *LAMP_OK = "OK";
    static constexpr const char *TEXT_FILE = "ActualValues";

    /// data is borrowed and may be null (nothing to show).
    CActValuesDisplay(QWidget *parent, const CCustomData *data, FErrorText errorText);
    ~CActValuesDisplay() override;

    /// Captions, units, graph titles and help numbers from the page's texts.
    void setTexts(const FText &text);
    /// Width of the value names' column.
    void setNameWidth(int pixels);
    /// A further gauge row below the last one, with its maximum; no help number.
    sGaugeRow addGaugeRow(const sRowNames &names, int maximum, bool showText);
    void setAfterUpdate(FUpdateStep step);
    /// The absolute value as the gauges show it; the lowest integer reads as the highest.
    static int magnitude(int value);

    /// The gauge maxima for the active motor set; a refused maximum leaves the rest unset.
    void computeMaxima();
    /// The motor set the maxima were computed for, -1 before the first time.
    int motorSet() const { return m_motorSet; }

    /// Positions, numbers and status strip from the data model.
    void TimerUpdateTimer();
    /// One point for each graph.
    void TimerPlotTimer();
    void BtnSwitchClick();
    void EditIntervalChange();

    QFrame *PanelInfo2 = nullptr;
    QLabel *LabelInfoMessage = nullptr;
    QLabel *LabelStateMessage = nullptr;
    QLabel *LabelInfoStatus = nullptr;
    QFrame *BackActValues = nullptr;        ///< the page styles it as a back panel
    QStackedWidget *NoteBook = nullptr;
    QWidget *PageActValues = nullptr;
    QWidget *PageDataPlot = nullptr;
    CGauge *CgSpeed = nullptr;
    CGauge *CgCurrent = nullptr;
    CGauge *CgVoltage = nullptr;
    CGauge *CgPower = nullptr;
    CGauge *CgI2t = nullptr;
    CGauge *CgHSTemp = nullptr;
    QLabel *LabelSpeed = nullptr;
    QLabel *LabelCurrent = nullptr;
    QLabel *LabelVoltage = nullptr;
    QLabel *LabelPower = nullptr;
    QLabel *LabelI2t = nullptr;
    QLabel *LabelTemp = nullptr;
    QLabel *LabelSpeedV = nullptr;
    QLabel *LabelCurrentV = nullptr;
    QLabel *LabelVoltageV = nullptr;
    QLabel *LabelPowerV = nullptr;
    QLabel *LabelI2tV = nullptr;
    QLabel *LabelTempV = nullptr;
    QLabel *LabelSpeedU = nullptr;
    QLabel *LabelCurrentU = nullptr;
    QLabel *LabelVoltageU = nullptr;
    QLabel *LabelPowerU = nullptr;
    QLabel *LabelI2tU = nullptr;
    QLabel *LabelTempU = nullptr;
    CPerformanceGraph *GraphSpeed = nullptr;
    CPerformanceGraph *GraphCurrent = nullptr;
    CPerformanceGraph *GraphVoltage = nullptr;
    CPerformanceGraph *GraphI2t = nullptr;
    QLabel *LabelSpeedGraph = nullptr;
    QLabel *LabelCurrGraph = nullptr;
    QLabel *LabelVoltGraph = nullptr;
    QLabel *LabelI2tGraph = nullptr;
    QLabel *LabelSpeedScale = nullptr;
    QLabel *LabelCurrScale = nullptr;
    QLabel *LabelVoltScale = nullptr;
    QLabel *LabelI2tScale = nullptr;
    QLabel *LabelInterval = nullptr;
    QSpinBox *EditInterval = nullptr;
    QLabel *LabelIntervalU = nullptr;
    QPushButton *BtnSwitch = nullptr;
    QFrame *PanelInfo = nullptr;
    QLabel *LabelInfo = nullptr;
    CPageRefresh *TimerUpdate = nullptr;
    QTimer *TimerPlot = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _buildControls();
    void _buildStatusStrip();
    void _buildGaugePage();
    void _buildPlotPage();
    void _buildNote();
    void _connectControls();
    CPerformanceGraph *_addGraph(QGridLayout *grid, int row, int column, const char *name,
                                 QLabel *&title, const char *titleName, QLabel *&scale,
                                 const char *scaleName);
    void _showOffline();
    void _showValues(const CCustomData &data);
    void _showStatus(const CCustomData &data);
    void _setLamp(bool error);
    static void _showScale(const CPerformanceGraph *graph, QLabel *scale);

    const CCustomData *const m_data;        // borrowed: the page's data model
    FErrorText m_errorText;
    FUpdateStep m_afterUpdate;
    QGridLayout *m_gaugeGrid = nullptr;     // owned by PageActValues
    int m_motorSet = -1;
};
