/*
 * Records measurement samples over a set time and hands them to the charts. A start empties the
 * buffer and the charts and runs the timer, whose active state is the only record of whether
 * sampling is on. recordSample appends rows to the buffer, and drawMeasureValues passes on those
 * not yet drawn, tracked by one shared row index. Times are kept in milliseconds, while axes and
 * rows use seconds.
 */
#include "CMeasureRecording.h"

#include "CMeasureCharts.h"

#include "CCustomData.h"
#include "NSMD_UNI.h"

#include "NClock.h"
#include "NFormServices.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <cmath>
#include <cstdlib>

namespace
{
constexpr int MS_PER_S = 1000;
constexpr int SAMPLES_PER_CLOCK_READ = 10;
constexpr double SECONDS_PER_MINUTE = 60.0;

const QColor SAMPLING_ON(0, 168, 0);
const QColor SAMPLING_OFF(196, 0, 0);
} // namespace

CMeasureRecording::CMeasureRecording(const sControls &controls, CMeasureCharts &charts,
                                     const CCustomData *data, sHost host)
    : m_controls(controls)
    , m_charts(charts)
    , m_data(data)
    , m_host(std::move(host))
{
}

CMeasureRecording::~CMeasureRecording() = default;

bool CMeasureRecording::isAutomatic() const
{
    return m_controls.automatic->isChecked();
}

// Resets time, row index, sample count and buffer together, since they describe the same
// recording. The timer is left alone, so a running recording goes on from zero.
void CMeasureRecording::initMeasure()
{
    m_charts.clearAll();
    m_sampleTime = 0;
    m_nextRowToDraw = 0;
    m_sampleCount = 0;
    m_startTick = quint32(NClock::tickCount().count());
    m_motorSet = m_host.rntValue(E_RNT_MOTOR_SET);
    deleteValueBuffer();
    m_valueBuffer = std::make_unique<QList<ValueRow>>();
}

void CMeasureRecording::startDataTimer()
{
    m_controls.timer->start();
    m_charts.setMeasureActive(true);
}

void CMeasureRecording::stopDataTimer()
{
    m_controls.timer->stop();
    m_charts.setMeasureActive(false);
}

bool CMeasureRecording::isSampling() const
{
    return m_controls.timer->isActive();
}

// Ends a running recording first, as its length and axes change here.
void CMeasureRecording::setGraphScale(int motor)
{
    stopDataTimer();
    m_measureTime = getMeasureTime(motor);
    m_charts.setAllBottomAxes(m_measureTime / double(MS_PER_S));
}

// Manual mode takes the entered seconds and ignores the motor. Automatic mode takes the run-up
// time plus one second: speed 3000 and acceleration 10 give 5 s, so 6000 ms. Without data or with
// zero acceleration it is 2000 ms.
int CMeasureRecording::getMeasureTime(int motor) const
{
    if (!m_controls.automatic->isChecked())
        return m_controls.time->value() * MS_PER_S;
    const double acceleration
        = m_data ? m_data->getUniData(NSMD_UNI::ACCL, motor).getNumber() : 0.0;
    const double seconds = acceleration != 0.0
                               ? m_host.speedSetting() / acceleration / SECONDS_PER_MINUTE
                               : 1.0;
    return int(std::trunc(seconds * MS_PER_S)) + MS_PER_S;
}

void CMeasureRecording::getDrawTimeValue(int &time)
{
    ++m_sampleCount;
    // Nine samples in ten just add the timer interval; the tenth reads the clock and so removes
    // the drift of late timer ticks.
    if (m_sampleCount % SAMPLES_PER_CLOCK_READ != 0)
        time = m_sampleTime + m_controls.timer->interval();
    else
        time = int(quint32(NClock::tickCount().count()) - m_startTick);
}

int CMeasureRecording::getMeasureResults(QList<ValueRow> *rows)
{
    if (!rows || !m_valueBuffer)
        return 1;
    if (m_nextRowToDraw > m_valueBuffer->size())
        m_nextRowToDraw = 0;
    for (qsizetype row = m_nextRowToDraw; row < m_valueBuffer->size(); ++row)
        rows->append(m_valueBuffer->at(row));
    // Moves the shared index, so a row is handed out once per recording, whoever asks for it.
    m_nextRowToDraw = int(m_valueBuffer->size());
    return 0;
}

int CMeasureRecording::drawMeasureValues(int count)
{
    // Leaves before the index moves, so rows recorded while the curves are hidden are kept for a
    // later draw.
    if (!m_valueBuffer || !m_host.curvesShown() || !isSampling())
        return 1;
    QList<ValueRow> rows;
    (void)getMeasureResults(&rows);
    m_charts.addRows(rows, count);
    return 0;
}

void CMeasureRecording::recordSample(const ValueRow &channels)
{
    if (!m_valueBuffer) {
        stopDataTimer();
        return;
    }
    // At the end of the time this sample is dropped. Automatic recording stops and keeps its rows;
    // manual recording starts over with empty charts and the timer still running.
    if (m_sampleTime >= m_measureTime) {
        if (m_controls.automatic->isChecked())
            stopDataTimer();
        else
            initMeasure();
        return;
    }
    ValueRow row;
    const int graphs = m_charts.graphCount();
    row.reserve(graphs + 1);
    row << m_sampleTime * 0.001 << std::abs(double(m_host.rntValue(E_RNT_SPEED)));
    // Fits the row to the charts, one value per graph after the time: with five graphs, four
    // channels follow the speed, missing ones as 0 and surplus ones left out.
    for (int channel = 0; row.size() < graphs + 1; ++channel)
        row << (channel < channels.size() ? channels[channel] : 0.0);
    m_valueBuffer->append(row);
    getDrawTimeValue(m_sampleTime);
}

void CMeasureRecording::CBAutomaticClick()
{
    if (m_controls.automatic->isChecked()) {
        m_controls.manual->hide();
        setGraphScale(m_host.rntValue(E_RNT_MOTOR_SET));
    } else {
        m_controls.manual->show();
        EditTimeChange();
    }
}

// Does not stop the timer, so a running manual recording goes on with the new length.
void CMeasureRecording::EditTimeChange()
{
    m_charts.setAllBottomAxes(m_controls.time->value());
    m_measureTime = getMeasureTime(0);
}

void CMeasureRecording::BtnStartClick()
{
    // A second start is ignored, as initMeasure would discard the rows recorded so far.
    if (isSampling())
        return;
    initMeasure();
    startDataTimer();
}

void CMeasureRecording::BtnStopClick()
{
    if (isSampling())
        stopDataTimer();
}

void CMeasureRecording::deleteValueBuffer()
{
    m_valueBuffer.reset();
}

void CMeasureRecording::showSamplingState()
{
    if (isSampling()) {
        NFormServices::paintButton(m_controls.start, SAMPLING_ON, Qt::white);
        NFormServices::paintButtonFace(m_controls.stop);
    } else {
        NFormServices::paintButtonFace(m_controls.start);
        NFormServices::paintButton(m_controls.stop, SAMPLING_OFF, Qt::white);
    }
}
