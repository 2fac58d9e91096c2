#pragma once

#include "TBaseFormTool.h"
#include "qvntoolforms_export.h"

#include <QByteArray>

class CCustomData;
class CGauge;
class CPageRefresh;
class CqvnDeviceOperations;
class QComboBox;
class QEvent;
class QFrame;
class QHideEvent;
class QLabel;
class QPushButton;
class QShowEvent;
class QSlider;
class TKQIntEdit;
enum class IE_Error : quint8;

// Drives the connected converter by hand: device type, active motor set, error message and
// status, motor load and actual speed, a speed reference on a track bar and an edit, and the
// buttons Start, Stop, Converter and Reset. It shows what the polling thread keeps in the data
// model and sends every command through the device operations.
class QVNTOOLFORMS_EXPORT TFormSpeed : public TBaseFormTool
{
    Q_OBJECT

public:
    static constexpr const char *TEXT_FILE = "ToolSpeed";
    static constexpr int UPDATE_INTERVAL_MS = 100;
    /// Status texts of a motor change refused while the converter is on or while the motor
    /// set is chosen from elsewhere.
    /// Device commands.
    static constexpr quint8 CMD_RESET = 0;
    static constexpr quint8 CMD_CONVERTER_ON = 1;
    static constexpr quint8 CMD_START = 3;
    static constexpr quint8 CMD_STOP = 5;
    static constexpr quint8 CMD_CONVERTER_OFF = 8;
    static constexpr quint8 CMD_SPEED_REFERENCE = 16;
    static constexpr quint8 CMD_SELECT_MOTOR = 27;

    TFormSpeed(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data);
    ~TFormSpeed() override;

    /// Loads "ToolSpeed" in the language: 0 done, 1 failed (texts kept).
    int changeFormTextFile(EGLanguage language) override;

    /// The motor list, the active set chosen with its limits (load bar by the rated current),
    /// the update timer on.
    void FormShow();
    void FormHide();
    /// Motor set 0 alone in single-set mode, else the names of all sets.
    void setMotorList();
    /// The limits of the set: speed bars and edit by its maximum speed, load bar by its
    /// maximum current; the edit shows the track bar's position. Nothing for no set.
    void setMotorDependencies(int set);
    /// Codes 1 and 2 of the edit show "Message" 1 and 2 in an error box, codes 3 and 4
    /// "Message" 5 and 6 with the edit's bound for "%1"; 0 shows nothing.
    void showIntErrorMessage(IE_Error error);
    /// The speed reference of the edit, rpm / 10 as a big-endian word.
    void _setActSpeedValToDev();
    /// Whether a shortcut may click the button: visible and enabled.
    bool _allowShortCut(const QPushButton *button) const;
    /// The reference sent by the edit's value: rpm / 10, big-endian.
    static QByteArray speedReferenceData(int rpm);

    // Handlers.
    void TimerUpdateTimer();
    void TrackBarChange();
    void EditRefSpeedValueChanged(TKQIntEdit *sender, int value, IE_Error error);
    void BtnCtrlStartClick();
    void BtnCtrlStopClick();
    void BtnCtrlConvClick();
    void BtnCtrlResetClick();
    void BtnCtrlDirectionClick();
    void CbActMotorClick();
    /// F6 Start, F7 Stop, F8 Converter, F9 Reset, F11 Direction while this page is shown:
    /// each clicks its button when allowed and is handled in any case. Other keys pass.
    void ApplicationEventsShortCut(int key, bool &handled);

    // Controls that carry behaviour.
    QFrame *BackPanelInfo = nullptr;
    QLabel *PanelStatusTitle = nullptr;
    QLabel *LInfoConverter = nullptr;
    QLabel *LabelInfoConv = nullptr;
    QLabel *LInfoMotor = nullptr;
    QComboBox *CbActMotor = nullptr;
    QLabel *LInfoMsg = nullptr;
    QLabel *LabelStateMsg = nullptr;
    QLabel *LabelInfoStatus = nullptr;
    QFrame *PanelLoad = nullptr;
    QLabel *PanelLoadTitle = nullptr;
    QLabel *LLoadActual = nullptr;
    CGauge *CgLoad = nullptr;
    QLabel *LabelLoadStatus = nullptr;
    QFrame *PanelSpeed = nullptr;
    QLabel *PanelSpeedTitle = nullptr;
    QLabel *stSpeedActual = nullptr;
    CGauge *CgSpeed = nullptr;
    TKQIntEdit *EditActSpeed = nullptr;
    QLabel *LabelActual = nullptr;
    QLabel *LabelSpeedStatusN0 = nullptr;
    QLabel *stSpeedRef = nullptr;
    QSlider *TrackBar = nullptr;
    TKQIntEdit *EditRefSpeed = nullptr;
    QLabel *LabelSet = nullptr;
    QLabel *LabelSpeedStatusNOK = nullptr;
    QFrame *BackPanelCtrl = nullptr;
    QLabel *PanelCtrlTitle = nullptr;
    QPushButton *BtnCtrlStart = nullptr;
    QPushButton *BtnCtrlStop = nullptr;
    QPushButton *BtnCtrlConv = nullptr;
    QPushButton *BtnCtrlReset = nullptr;
    QPushButton *BtnCtrlDirection = nullptr;
    QLabel *ImageCtrl = nullptr;
    CPageRefresh *TimerUpdate = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    /// The application's key events: the shortcuts.
    bool eventFilter(QObject *watched, QEvent *event) override;

    void _initTexte();
    void _setHelpContext();

private:
    void _buildControls();
    void _buildInfoPanel();
    void _buildLoadPanel();
    void _buildSpeedPanel();
    void _buildControlPanel();
    /// A group panel with its section title; the caller lays both out.
    QFrame *_makeGroup(const char *name, QLabel *&title, const char *titleName);
    /// Moves the track bar without its change event.
    void _setTrackBarPosition(int position);
    void _setTrackBarMaximum(int maximum);
    /// The maximum speed as the limit of track bar, speed bar and edit.
    void _setSpeedMaximum(int maximum);
    void _showOffline();
    QString _errorText(unsigned code);
    int _rntValue(int id) const;
    double _rntNumber(int id) const;
    int _wduValue(int id) const;
    double _motorDatum(int id, int set) const;

    CqvnDeviceOperations *const m_device;       // borrowed: the polling thread
    CCustomData *const m_data;                  // borrowed: the main window owns it
};
