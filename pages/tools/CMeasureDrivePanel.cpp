/*
 * Turns clicks and keys on the page's drive controls into commands for the device, and paints the
 * buttons after the state the host reports. An automatic recording is tied to the drive: the start
 * click begins it afresh, and the stop click or a drive reported as standing ends it.
 * m_startMemory bridges the time between the start click and the report that the drive runs. Speed
 * steps also rescale the graphs.
 */
#include "CMeasureDrivePanel.h"

#include "CMeasureRecording.h"

#include "CCustomData.h"
#include "NSDataConst.h"

#include "NFormServices.h"

#include "TKQIntEdit.h"

#include <QByteArray>
#include <QLabel>
#include <QPushButton>

#include <iterator>

namespace
{
constexpr int SPEED_COMMAND_DIVISOR = 10;
constexpr int LOW_BYTE = 0xFF;

const QColor LIME(0, 255, 0);
const QColor OLIVE(128, 128, 0);

using NFormServices::paintButton;
using NFormServices::paintButtonFace;
} // namespace

CMeasureDrivePanel::CMeasureDrivePanel(const sControls &controls, CMeasureRecording &recording,
                                       CCustomData *data, sHost host)
    : m_controls(controls)
    , m_recording(recording)
    , m_data(data)
    , m_host(std::move(host))
{
    // while pressed yellow with black text, released olive with white text
    for (QPushButton *button : {m_controls.reset, m_controls.calibrate, m_controls.direction}) {
        QObject::connect(button, &QPushButton::pressed, button,
                         [button]() { paintButton(button, Qt::yellow, Qt::black); });
        QObject::connect(button, &QPushButton::released, button,
                         [button]() { paintButton(button, OLIVE, Qt::white); });
    }
}

void CMeasureDrivePanel::showOffline()
{
    for (QPushButton *button : {m_controls.start, m_controls.stop, m_controls.converter,
                                m_controls.direction})
        paintButtonFace(button);
}

void CMeasureDrivePanel::showDriveState()
{
    if (m_host.rntValue(E_RNT_CONVERTER_ENABLED) != 0) {
        paintButton(m_controls.converter, Qt::blue, Qt::white);
    } else {
        paintButtonFace(m_controls.converter);
        // Cleared before the drive is looked at below, so that a converter gone off lets an
        // automatic recording end in this same call.
        m_startMemory = false;
    }

    if (m_host.rntValue(E_RNT_DRIVE_RUNNING) == 1) {
        paintButton(m_controls.start, LIME, Qt::white);
        paintButtonFace(m_controls.stop);
    } else {
        // After a start click the drive may not be reported as running yet; m_startMemory keeps
        // the recording from being stopped in that time.
        if (!m_startMemory && m_recording.isAutomatic())
            m_recording.stopDataTimer();
        paintButtonFace(m_controls.start);
        paintButton(m_controls.stop, Qt::red, Qt::white);
    }
}

void CMeasureDrivePanel::enableBySource()
{
    // Only the low byte counts: 0x0100 gives false, 0x0101 true.
    const auto fromSource = [this](CWduData id) { return (m_host.wduValue(id) & LOW_BYTE) != 0; };
    m_controls.start->setEnabled(fromSource(E_WDU_ADV_SOURCE_START));
    m_controls.stop->setEnabled(fromSource(E_WDU_ADV_SOURCE_START));
    m_controls.converter->setEnabled(fromSource(E_WDU_ADV_SOURCE_ENABLE));
    m_controls.direction->setEnabled(fromSource(E_WDU_ADV_SOURCE_DIRECTION));
}

void CMeasureDrivePanel::clickIfAllowed(EButton which)
{
    QPushButton *const buttons[] = {m_controls.start, m_controls.stop, m_controls.converter,
                                    m_controls.reset, m_controls.calibrate, m_controls.direction};
    QPushButton *button = buttons[int(which)];
    // isVisible() is also false while a parent is hidden, so nothing is clicked on a page not
    // shown. click() emits pressed and released too, so the handlers that paint the button run as
    // with the mouse.
    if (button->isVisible() && button->isEnabled())
        button->click();
}

void CMeasureDrivePanel::BtnCtrlStartOffClick()
{
    if (m_host.rntValue(E_RNT_CONVERTER_ENABLED) == 0
        || m_host.rntValue(E_RNT_DRIVE_RUNNING) != 0)
        return;
    // The recording is begun afresh before the start command goes out, so that it takes in the
    // start of the run.
    if (m_recording.isAutomatic()) {
        m_recording.stopDataTimer();
        m_recording.initMeasure();
        m_recording.startDataTimer();
    }
    m_startMemory = true;
    if (m_host.rntValue(E_RNT_DRIVE_RUNNING) == 0)
        (void)m_host.sendCommand(CMD_START, {});
    // The reference goes out as two bytes, the high one first. An edit value of 15000 gives 1500,
    // which is 0x05DC, sent as 05 DC; the division drops the last digit, so 15009 sends the same.
    const int reference = m_controls.speed->GetValue() / SPEED_COMMAND_DIVISOR;
    QByteArray speed;
    speed.append(char((reference >> 8) & LOW_BYTE)).append(char(reference & LOW_BYTE));
    (void)m_host.sendCommand(CMD_SPEED_REFERENCE, speed);
}

void CMeasureDrivePanel::BtnCtrlStopOnClick()
{
    if (m_recording.isAutomatic())
        m_recording.stopDataTimer();
    m_startMemory = false;
    (void)m_host.sendCommand(CMD_STOP, {});
}

// Toggles by the reported state, so a second click before that state changes repeats the same
// command.
void CMeasureDrivePanel::BtnCtrlConvOnClick()
{
    (void)m_host.sendCommand(m_host.rntValue(E_RNT_CONVERTER_ENABLED) == 0 ? CMD_CONVERTER_ON
                                                                           : CMD_CONVERTER_OFF,
                             {});
}

void CMeasureDrivePanel::BtnCtrlResetClick()
{
    (void)m_host.sendCommand(CMD_RESET, {});
}

void CMeasureDrivePanel::BtnCtrlDirectionClick()
{
    if (m_host.rntValue(E_RNT_DRIVE_RUNNING) != 0 || !m_data)
        return;
    // Only reached with the drive standing. A value of 0 becomes 1 with the arrow to the right,
    // any other becomes 0 with the arrow to the left.
    const bool toRight = m_host.rntValue(E_RNT_DIRECTION) == 0;
    setDirectionImage(toRight ? DIRECTION_RIGHT : DIRECTION_LEFT);
    (void)m_data->setRntData(E_RNT_DIRECTION, CEditValue(toRight ? 1 : 0));
}

bool CMeasureDrivePanel::EditSetSpeedKeyDown(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
        // Made of single steps, so near the limit the key still goes as far as whole steps fit.
        for (int step = 0; step < SPEED_PAGE_STEPS; ++step)
            UpDownSpeedUpClick();
        return true;
    case Qt::Key_PageDown:
        for (int step = 0; step < SPEED_PAGE_STEPS; ++step)
            UpDownSpeedDownClick();
        return true;
    case Qt::Key_Up:
        UpDownSpeedUpClick();
        return true;
    case Qt::Key_Down:
        UpDownSpeedDownClick();
        return true;
    default:
        return false;
    }
}

void CMeasureDrivePanel::EditSetSpeedValueChanged()
{
    m_recording.setGraphScale(m_host.rntValue(E_RNT_MOTOR_SET));
}

void CMeasureDrivePanel::UpDownSpeedUpClick()
{
    const int value = m_controls.speed->GetValue();
    if (value + SPEED_STEP > m_controls.speed->MaxRange())
        return;
    m_controls.speed->SetValue(value + SPEED_STEP);
    m_recording.setGraphScale(m_host.rntValue(E_RNT_MOTOR_SET));
}

void CMeasureDrivePanel::UpDownSpeedDownClick()
{
    const int value = m_controls.speed->GetValue();
    // A value of exactly SPEED_STEP still goes down to 0; below that the step is dropped whole, so
    // no step leads to a negative value.
    if (value < SPEED_STEP)
        return;
    m_controls.speed->SetValue(value - SPEED_STEP);
    m_recording.setGraphScale(m_host.rntValue(E_RNT_MOTOR_SET));
}

void CMeasureDrivePanel::setDirectionImage(int index)
{
    static const char *const ARROWS[] = {"\u25C0", "\u25B6", "\u25C6"};
    // A bad index leaves both the kept index and the arrow as they were.
    if (index < 0 || index >= int(std::size(ARROWS)))
        return;
    m_directionImage = index;
    m_controls.directionImage->setText(QString::fromUtf8(ARROWS[index]));
}
