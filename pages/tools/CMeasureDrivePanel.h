#pragma once

#include "qvntoolforms_export.h"

#include <QByteArrayView>
#include <QtGlobal>

#include <functional>

class CCustomData;
class CMeasureRecording;
class QLabel;
class QPushButton;
class TCSpinButton;
class TKQIntEdit;

// The drive commands of the measurement page: converter on and off, start with the entered
// speed, stop, reset and the direction, the buttons' colours by the drive's state, and the
// speed entry with its steps.
class QVNTOOLFORMS_EXPORT CMeasureDrivePanel
{
public:
    static constexpr int SPEED_STEP = 100;
    static constexpr int SPEED_PAGE_STEPS = 10;
    /// Device commands.
    static constexpr quint8 CMD_RESET = 0;
    static constexpr quint8 CMD_CONVERTER_ON = 1;
    static constexpr quint8 CMD_START = 3;
    static constexpr quint8 CMD_STOP = 5;
    static constexpr quint8 CMD_CONVERTER_OFF = 8;
    static constexpr quint8 CMD_SPEED_REFERENCE = 16;
    /// Indexes of the direction picture.
    static constexpr int DIRECTION_LEFT = 0;
    static constexpr int DIRECTION_RIGHT = 1;
    static constexpr int DIRECTION_NEUTRAL = 2;

    /// The drive buttons, as the shortcut keys name them.
    enum class EButton { Start, Stop, Converter, Reset, Calibrate, Direction };

    /// The controls it works on; the page owns them.
    struct sControls
    {
        QPushButton *start = nullptr;
        QPushButton *stop = nullptr;
        QPushButton *converter = nullptr;
        QPushButton *reset = nullptr;
        QPushButton *direction = nullptr;
        QPushButton *calibrate = nullptr;
        QLabel *directionImage = nullptr;
        TKQIntEdit *speed = nullptr;
    };
    /// What it asks of its page.
    struct sHost
    {
        std::function<int(int id)> rntValue;        ///< a run-time value as an integer
        std::function<int(int id)> wduValue;        ///< a device value as an integer
        /// A device command through the page's device-operation gate: its result.
        std::function<int(quint8 index, QByteArrayView data)> sendCommand;
    };

    CMeasureDrivePanel(const sControls &controls, CMeasureRecording &recording,
                       CCustomData *data, sHost host);

    bool getStartMem() const { return m_startMemory; }
    void setStartMem(bool on) { m_startMemory = on; }
    /// The picture index the direction image shows.
    int directionImage() const { return m_directionImage; }
    /// The direction picture's index; others are ignored.
    void setDirectionImage(int index);

    /// Every drive button in its plain face, while offline.
    void showOffline();
    /// The converter and start/stop buttons by the drive's state; a drive that stopped by
    /// itself ends an automatic recording.
    void showDriveState();
    /// Each button is enabled while its command is given by this program.
    void enableBySource();
    /// Clicks the button when it is visible and enabled.
    void clickIfAllowed(EButton button);

    void BtnCtrlStartOffClick();
    void BtnCtrlStopOnClick();
    void BtnCtrlConvOnClick();
    void BtnCtrlResetClick();
    void BtnCtrlDirectionClick();
    /// Page up and down run ten steps, cursor up and down one; true when the key was taken.
    bool EditSetSpeedKeyDown(int key);
    void EditSetSpeedValueChanged();
    void UpDownSpeedUpClick();
    void UpDownSpeedDownClick();

private:
    const sControls m_controls;
    CMeasureRecording &m_recording;             // the page's recording
    CCustomData *const m_data;                  // borrowed: the main window owns it
    const sHost m_host;
    bool m_startMemory = false;
    int m_directionImage = DIRECTION_NEUTRAL;
};
