#pragma once

#include "TBaseFormTool.h"
#include "qvntoolforms_export.h"

#include "NSDataConst.h"

#include <QtGlobal>

class CActValuesDisplay;
class CCustomData;
class CqvnDeviceOperations;
class QFrame;
class QLabel;
class QPushButton;

// The actual-values page of the tools tree: the actual-values display with a drive-control
// panel below it, whose Start, Stop and Converter buttons command the drive. The buttons
// show the drive's state and are enabled by its control sources at each update.
class QVNTOOLFORMS_EXPORT TFormActValues : public TBaseFormTool
{
    Q_OBJECT

public:
    static constexpr const char *FRAME_SECTION = "Frame";
    static constexpr int HELP_START = 12132;
    static constexpr int HELP_STOP = 12133;
    static constexpr int HELP_CONVERTER = 12134;
    /// Device commands.
    static constexpr quint8 CMD_CONVERTER_ON = 1;
    static constexpr quint8 CMD_START = 3;
    static constexpr quint8 CMD_STOP = 5;
    static constexpr quint8 CMD_CONVERTER_OFF = 8;

    TFormActValues(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data);
    ~TFormActValues() override;

    int changeFormTextFile(EGLanguage language) override;

    CActValuesDisplay *display() const { return BackPanel; }
    /// The drive-control panel shown or hidden; the navigation shows it before the page.
    void showControls();
    void hideControls();
    /// The update the display's timer runs every 100 ms while the page is shown: the actual
    /// values, then the drive-control panel.
    void TimerUpdateTimer();
    /// One point for each graph, at the plot interval, also while the page is hidden.
    void TimerPlotTimer();
    /// Start only with the converter on and the drive shown stopped at the last update.
    void BtnCtrlStartClick();
    void BtnCtrlStopClick();
    /// Converter off while it is on, otherwise on.
    void BtnCtrlConvClick();

    CActValuesDisplay *BackPanel = nullptr;
    QFrame *BackPanelCtrl = nullptr;
    QLabel *PanelCtrlTitle = nullptr;
    QPushButton *BtnCtrlStart = nullptr;
    QPushButton *BtnCtrlStop = nullptr;
    QPushButton *BtnCtrlConv = nullptr;
    QLabel *LMDLImage = nullptr;

private:
    void _buildControls();
    void _buildControlPanel();
    /// The buttons' colours and enabled states from the data model.
    void _showDriveControls();
    int _rntValue(ERunTimeData id) const;
    QString _errorText(unsigned code);

    CCustomData *const m_data;                  // borrowed: the main window owns it
    CqvnDeviceOperations *const m_device;       // borrowed: the polling thread
    bool m_driveShownRunning = false;           // as the last update showed it
};
