#pragma once

#include "qvntoolforms_export.h"

#include <QList>
#include <QtGlobal>

#include <functional>
#include <memory>

class CCustomData;
class CMeasureCharts;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QSpinBox;
class QTimer;

// The recording of the measurement page: the sample buffer filled by the sampling timer,
// its length (by the acceleration ramp, or the manual time) and the rows it hands the
// chart set; the manual start and stop.
class QVNTOOLFORMS_EXPORT CMeasureRecording
{
public:
    using ValueRow = QList<double>;

    /// The controls it works on; the page owns them.
    struct sControls
    {
        QTimer *timer = nullptr;                ///< the sampling tick
        QCheckBox *automatic = nullptr;         ///< recording follows the drive's start
        QGroupBox *manual = nullptr;            ///< the manual time, start and stop
        QSpinBox *time = nullptr;               ///< the manual length in seconds
        QPushButton *start = nullptr;
        QPushButton *stop = nullptr;
    };
    /// What it asks of its page.
    struct sHost
    {
        std::function<int(int id)> rntValue;    ///< a run-time value as an integer
        std::function<int()> speedSetting;      ///< the speed entered on the page
        std::function<bool()> curvesShown;      ///< the graphs' tab is in front
    };

    CMeasureRecording(const sControls &controls, CMeasureCharts &charts,
                      const CCustomData *data, sHost host);
    ~CMeasureRecording();

    int measureTime() const { return m_measureTime; }
    int sampleTime() const { return m_sampleTime; }
    /// The recording, null before the first one.
    const QList<ValueRow> *valueBuffer() const { return m_valueBuffer.get(); }
    bool isAutomatic() const;
    /// The drive's active motor set when the recording began; -1 before the first.
    int motorSet() const { return m_motorSet; }

    void initMeasure();
    void startDataTimer();
    void stopDataTimer();
    bool isSampling() const;
    void setGraphScale(int motor);
    int getMeasureTime(int motor) const;
    void getDrawTimeValue(int &time);
    /// Appends the rows not handed out yet; 1 for a null list.
    int getMeasureResults(QList<ValueRow> *rows);
    int drawMeasureValues(int count);
    /// One sampling step: ends or restarts the recording at its length, else appends the
    /// row time, |speed|, then the channels (missing ones 0), and advances the sample time.
    void recordSample(const ValueRow &channels);
    void deleteValueBuffer();
    /// Start and stop show whether it samples.
    void showSamplingState();

    void CBAutomaticClick();
    void EditTimeChange();
    void BtnStartClick();
    void BtnStopClick();

private:
    const sControls m_controls;
    CMeasureCharts &m_charts;                   // the page's chart set
    const CCustomData *const m_data;            // borrowed: the main window owns it
    const sHost m_host;
    quint32 m_startTick = 0;
    quint32 m_sampleCount = 0;
    int m_measureTime = 0;
    int m_sampleTime = 0;
    int m_nextRowToDraw = 0;
    int m_motorSet = -1;
    std::unique_ptr<QList<ValueRow>> m_valueBuffer;     // null before the first recording
};
