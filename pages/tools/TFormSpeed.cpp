/*
 * Operates a drive from one page: it shows speed, load and status from the run-time data and sends
 * start, stop, converter, reset, motor and speed commands. FormShow starts the periodic
 * TimerUpdateTimer and FormHide stops it. Clicks go out as device commands, and lamps and button
 * colours change with a later refresh. The faces of the converter and start buttons also serve as
 * the memory of the last refresh, so painting and logic depend on each other. The slider and the
 * reference edit hold one value; code moves the slider with its signals blocked.
 */
#include "TFormSpeed.h"

#include "NFormServices.h"

#include "CBusyCursor.h"
#include "CPageRefresh.h"

#include "CCustomData.h"
#include "CqvnDeviceOperations.h"
#include "NSDataConst.h"
#include "NSMD_UNI.h"

#include "CMainFormMessages.h"
#include "CUserLevel.h"

#include "TKQIntEdit.h"

#include "CGauge.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr int TAG_FORM = 4100;
constexpr int TAG_TIMER_UPDATE = 4101;
constexpr int TAG_MOTOR_LIST = 23011;
constexpr int TAG_LOAD_PANEL = 4120;
constexpr int TAG_LOAD_BAR = 4121;
constexpr int TAG_LOAD_LAMP = 4122;
constexpr int TAG_SPEED_PANEL = 4130;
constexpr int TAG_SPEED_BAR = 4131;
constexpr int TAG_ACTUAL_SPEED = 4132;
constexpr int TAG_TRACK_BAR = 4133;
constexpr int TAG_REFERENCE = 4134;
constexpr int TAG_ZERO_SPEED_LAMP = 4135;
constexpr int TAG_SPEED_REACHED_LAMP = 4136;

constexpr int HELP_INFO_PANEL = 12101;
constexpr int HELP_CONVERTER = 12102;
constexpr int HELP_MOTOR = 12103;
constexpr int HELP_MESSAGE = 12104;
constexpr int HELP_STATUS_LAMP = 12105;
constexpr int HELP_LOAD = 12111;
constexpr int HELP_LOAD_LAMP = 12112;
constexpr int HELP_ZERO_SPEED_LAMP = 12121;
constexpr int HELP_ACTUAL_SPEED = 12122;
constexpr int HELP_REFERENCE = 12123;
constexpr int HELP_SPEED_REACHED_LAMP = 12131;
constexpr int HELP_START = 12132;
constexpr int HELP_STOP = 12133;
constexpr int HELP_CONVERTER_BUTTON = 12134;
constexpr int HELP_RESET = 12135;
constexpr int HELP_DIRECTION = 12136;

// The design's limits, until a motor set gives its own.
constexpr int TRACK_BAR_MAXIMUM = 42000;
constexpr int TRACK_BAR_PAGE_SIZE = 1000;
constexpr int TRACK_BAR_TICKS = 10000;
constexpr int REFERENCE_MAXIMUM = 10000;
constexpr int PAGE_SIZE_DIVISOR = 20;
constexpr int SPEED_COMMAND_DIVISOR = 10;
// Turns currents into whole hundredths for the integer load bar. The bar's maximum and its
// progress need the same factor, or the filled share would be wrong.
constexpr int PERCENT = 100;
constexpr int LOW_BYTE = 0xFF;
constexpr int ONE_MOTOR_WITH_SPEED_TABLE = 0x01;
// Compared with the device's source settings. At 1 the page sends its own reference and motor
// choice; at other values the shown reference follows the device, and 0 also disables the matching
// controls.
constexpr int FROM_THIS_PROGRAM = 1;

constexpr ERunTimeData RNT_ZERO_SPEED = ERunTimeData(26);
constexpr ERunTimeData RNT_SPEED_REACHED = ERunTimeData(29);

constexpr unsigned MAIN_TITLE = 0;
constexpr unsigned MAIN_STATUS = 2;
constexpr unsigned MAIN_CONVERTER = 3;
constexpr unsigned MAIN_MOTOR = 4;
constexpr unsigned MAIN_MESSAGE = 5;
constexpr unsigned MAIN_LAMP_OK = 6;
constexpr unsigned MAIN_LAMP_ERROR = 7;
constexpr unsigned MAIN_LOAD = 8;
constexpr unsigned MAIN_ACTUAL = 9;
constexpr unsigned MAIN_OVERLOAD = 10;
constexpr unsigned MAIN_SPEED = 11;
constexpr unsigned MAIN_ZERO_SPEED = 13;
constexpr unsigned MAIN_REFERENCE = 14;
constexpr unsigned MAIN_SPEED_REACHED = 15;
constexpr unsigned MAIN_CONTROL = 16;
constexpr unsigned MAIN_START = 17;
constexpr unsigned MAIN_STOP = 18;
constexpr unsigned MAIN_CONVERTER_BUTTON = 19;
constexpr unsigned MAIN_RESET = 20;
constexpr unsigned MAIN_DIRECTION = 21;
constexpr unsigned UNIT_SPEED = 14;
constexpr unsigned MESSAGE_BELOW_BOUND = 5;         ///< the next one: above the maximum

const QString MAIN = QStringLiteral("Main");
const QString UNIT = QStringLiteral("Unit");
const QString MESSAGE = QStringLiteral("Message");
const QString OFFLINE = QStringLiteral("Offline");

constexpr int LAMP_WIDTH = 90;
constexpr int LAMP_HEIGHT = 20;
constexpr int GAUGE_HEIGHT = 20;
constexpr int EDIT_WIDTH = 70;
constexpr int LABEL_WIDTH = 110;
constexpr int PICTURE_SIZE = 40;

const QColor SILVER(192, 192, 192);
const QColor LIME(0, 255, 0);

// Lamps and buttons carry their state in their colours; the page reads the buttons' back.
void paint(QWidget *widget, const QColor &background, const QColor &text)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
    // A label does not fill its background by default, so without this the lamp colour would not
    // show.
    widget->setAutoFillBackground(true);
}

using NFormServices::paintButton;

// The face of a button that shows no state. The tests on the converter and start buttons work only
// as long as paintStandard leaves exactly this colour on them.
QColor standardFace()
{
    return QApplication::palette().color(QPalette::Button);
}

void paintStandard(QPushButton *button)
{
    NFormServices::paintButtonFace(button);
}

// The comparison is exact, so a colour used to paint a button and the colour tested for here must
// be changed together. LIME on the start button, for instance, is what EditRefSpeedValueChanged
// reads as running.
bool hasFace(const QPushButton *button, const QColor &colour)
{
    return button->palette().color(QPalette::Button) == colour;
}

void paintLamp(QLabel *lamp, bool on, const QColor &onColour, const QColor &onText)
{
    if (on)
        paint(lamp, onColour, onText);
    else
        paint(lamp, SILVER, Qt::white);
}

// Hands the widget back with its own type, so that creating, naming and assigning a control fit in
// one expression.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel *makeLamp(QWidget *parent, const char *name)
{
    QLabel *lamp = named(new QLabel(parent), name);
    lamp->setFixedSize(LAMP_WIDTH, LAMP_HEIGHT);
    lamp->setAlignment(Qt::AlignCenter);
    lamp->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A new lamp starts in the same grey that paintLamp uses for off.
    paint(lamp, SILVER, Qt::white);
    return lamp;
}

CGauge *makeGauge(QWidget *parent, const char *name)
{
    CGauge *gauge = named(new CGauge(parent), name);
    gauge->setFixedHeight(GAUGE_HEIGHT);
    gauge->SetForeColor(QColor(0, 0, 160));
    return gauge;
}

/// A motor in the control group: a circle with its letter.
QPixmap motorPicture()
{
    QPixmap picture(PICTURE_SIZE, PICTURE_SIZE);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 128), 2));
    painter.setBrush(Qt::white);
    // The circle keeps 2 pixels clear on each side, 36 of 40 across, so that the 2-pixel pen is
    // not cut off at the edge.
    painter.drawEllipse(QRectF(2, 2, PICTURE_SIZE - 4, PICTURE_SIZE - 4));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(PICTURE_SIZE / 2);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("M"));
    return picture;
}
} // namespace

TFormSpeed::TFormSpeed(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data)
    : TBaseFormTool(owner)
    , m_device(device)
    , m_data(data)
{
    setObjectName(QStringLiteral("FormSpeed"));
    CUserLevel::setTag(this, TAG_FORM);
    // The controls come first, because the text and help functions and the setBackPanel calls
    // below use them without a null test.
    _buildControls();
    (void)changeFormTextFile(LANGUAGE_OF_OPTIONS);
    // Hiding the button also keeps F11 from clicking it, since _allowShortCut asks for a visible
    // button.
    BtnCtrlDirection->hide();
    setBackPanel(BackPanelInfo);
    setBackPanel(PanelLoad);
    setBackPanel(PanelSpeed);
    setBackPanel(BackPanelCtrl);
    // The function keys have to work whichever control has the focus, so the page filters the
    // events of the whole application.
    if (qApp)
        qApp->installEventFilter(this);
}

TFormSpeed::~TFormSpeed()
{
    // The refresh calls back into this page, so it is stopped before the page is taken apart.
    TimerUpdate->stop();
}

// If the text file cannot be loaded, the old texts stay and 1 is returned. The character set
// follows the language in the run-time data, not the argument.
int TFormSpeed::changeFormTextFile(EGLanguage language)
{
    if (getFormTextFile(QString::fromLatin1(TEXT_FILE), language) != 0)
        return 1;
    setFontCharset(this, EGLanguage(_rntValue(E_RNT_LANGUAGE)));
    _initTexte();
    _setHelpContext();
    return 0;
}

void TFormSpeed::_initTexte()
{
    const auto main = [this](unsigned index) { return getFormText(MAIN, index); };
    PanelFormTitle->setText(main(MAIN_TITLE));
    PanelStatusTitle->setText(main(MAIN_STATUS));
    LInfoConverter->setText(main(MAIN_CONVERTER));
    LInfoMotor->setText(main(MAIN_MOTOR));
    LInfoMsg->setText(main(MAIN_MESSAGE));
    // Only a starting text: each online refresh sets the lamp to the OK or the error text.
    LabelInfoStatus->setText(main(MAIN_LAMP_OK));
    PanelLoadTitle->setText(main(MAIN_LOAD));
    LLoadActual->setText(main(MAIN_ACTUAL));
    LabelLoadStatus->setText(main(MAIN_OVERLOAD));
    LabelActual->setText(getFormText(UNIT, UNIT_SPEED));
    LabelSet->setText(getFormText(UNIT, UNIT_SPEED));
    PanelSpeedTitle->setText(main(MAIN_SPEED));
    stSpeedActual->setText(main(MAIN_ACTUAL));
    LabelSpeedStatusN0->setText(main(MAIN_ZERO_SPEED));
    stSpeedRef->setText(main(MAIN_REFERENCE));
    LabelSpeedStatusNOK->setText(main(MAIN_SPEED_REACHED));
    PanelCtrlTitle->setText(main(MAIN_CONTROL));
    BtnCtrlStart->setText(main(MAIN_START));
    BtnCtrlStop->setText(main(MAIN_STOP));
    BtnCtrlConv->setText(main(MAIN_CONVERTER_BUTTON));
    BtnCtrlReset->setText(main(MAIN_RESET));
    BtnCtrlDirection->setText(main(MAIN_DIRECTION));
}

// Controls that describe the same thing share one help number, so the label, the bar and the edit
// of the actual speed all lead to the same topic.
void TFormSpeed::_setHelpContext()
{
    setHelpContext(BackPanelInfo, HELP_INFO_PANEL);
    for (QWidget *control : {static_cast<QWidget *>(LInfoConverter),
                             static_cast<QWidget *>(LabelInfoConv)})
        setHelpContext(control, HELP_CONVERTER);
    setHelpContext(LInfoMotor, HELP_MOTOR);
    setHelpContext(CbActMotor, HELP_MOTOR);
    setHelpContext(LInfoMsg, HELP_MESSAGE);
    setHelpContext(LabelStateMsg, HELP_MESSAGE);
    setHelpContext(LabelInfoStatus, HELP_STATUS_LAMP);
    setHelpContext(LLoadActual, HELP_LOAD);
    setHelpContext(CgLoad, HELP_LOAD);
    setHelpContext(LabelLoadStatus, HELP_LOAD_LAMP);
    setHelpContext(LabelSpeedStatusN0, HELP_ZERO_SPEED_LAMP);
    for (QWidget *control : {static_cast<QWidget *>(stSpeedActual),
                             static_cast<QWidget *>(CgSpeed),
                             static_cast<QWidget *>(EditActSpeed)})
        setHelpContext(control, HELP_ACTUAL_SPEED);
    for (QWidget *control : {static_cast<QWidget *>(stSpeedRef),
                             static_cast<QWidget *>(TrackBar),
                             static_cast<QWidget *>(EditRefSpeed)})
        setHelpContext(control, HELP_REFERENCE);
    setHelpContext(LabelSpeedStatusNOK, HELP_SPEED_REACHED_LAMP);
    setHelpContext(BtnCtrlStart, HELP_START);
    setHelpContext(BtnCtrlStop, HELP_STOP);
    setHelpContext(BtnCtrlConv, HELP_CONVERTER_BUTTON);
    setHelpContext(BtnCtrlReset, HELP_RESET);
    setHelpContext(BtnCtrlDirection, HELP_DIRECTION);
}

// Prepares the page before the refresh starts: the list is filled, the active motor selected and
// the limits set. The load bar's maximum is set twice, and the second value, from the rated
// current, is the one that stays.
void TFormSpeed::FormShow()
{
    setMotorList();
    // Selecting by code does not emit activated, so this sends no motor command to the device. The
    // index is read back below because it is -1 when nothing is selected.
    CbActMotor->setCurrentIndex(_rntValue(E_RNT_MOTOR_SET));
    const int set = CbActMotor->currentIndex();
    setMotorDependencies(set);
    if (set >= 0) {
        // after a show the load bar goes by the rated current, after a change by the maximum
        _setSpeedMaximum(int(_motorDatum(NSMD_UNI::NMAX, set)));
        (void)CgLoad->SetMaxValue(int(std::trunc(_motorDatum(NSMD_UNI::INOM, set) * PERCENT)));
    }
    TimerUpdate->start();
}

void TFormSpeed::FormHide()
{
    TimerUpdate->stop();
}

void TFormSpeed::setMotorList()
{
    CbActMotor->clear();
    // Bit 0 of the configuration word decides: with 0x05 the list gets one motor set, with 0x04 it
    // gets all MOTOR_SETS. The names are empty without a data model, but the number of entries
    // stays right.
    const bool singleSet = (_wduValue(E_WDU_CONFIG_WORD) & ONE_MOTOR_WITH_SPEED_TABLE) != 0;
    const int sets = singleSet ? 1 : NSDataConst::MOTOR_SETS;
    for (int set = 0; set < sets; ++set)
        CbActMotor->addItem(m_data ? m_data->getUniData(NSMD_UNI::NAME, set).getText()
                                   : QString());
}

// Applies the limits of a motor set. A set outside the list, such as -1 for no selection, changes
// nothing.
void TFormSpeed::setMotorDependencies(int set)
{
    if (set < 0 || set >= NSDataConst::MOTOR_SETS)
        return;
    _setSpeedMaximum(int(_motorDatum(NSMD_UNI::NMAX, set)));
    (void)CgLoad->SetMaxValue(int(std::trunc(_motorDatum(NSMD_UNI::IMAX, set) * PERCENT)));
    // This comes after the new maximum, which may have pulled the slider down: with the slider at
    // 5000 and a new maximum of 3000, both slider and edit end at 3000.
    EditRefSpeed->SetValue(TrackBar->value());
}

// Slider, speed bar and reference edit get the same maximum, so that a value valid in one is valid
// in the others. The page step is a twentieth of it, for example 300 at 6000.
void TFormSpeed::_setSpeedMaximum(int maximum)
{
    _setTrackBarMaximum(maximum);
    TrackBar->setPageStep(maximum / PAGE_SIZE_DIVISOR);
    (void)CgSpeed->SetMaxValue(maximum);
    EditRefSpeed->SetMaxRange(maximum);
}

// The two range errors insert the bound that was broken into their text. For other errors the
// error's own number is the index of the text.
void TFormSpeed::showIntErrorMessage(IE_Error error)
{
    switch (error) {
    case IE_Error::NoError:
        return;
    case IE_Error::BelowMinimum:
        showStdMessageError(getFormText(MESSAGE, MESSAGE_BELOW_BOUND)
                                .arg(QString::number(EditRefSpeed->MinRange())));
        return;
    case IE_Error::AboveMaximum:
        showStdMessageError(getFormText(MESSAGE, MESSAGE_BELOW_BOUND + 1)
                                .arg(QString::number(EditRefSpeed->MaxRange())));
        return;
    default:
        showStdMessageError(getFormText(MESSAGE, unsigned(error)));
    }
}

// The device takes the reference in tens, high byte first: 12345 becomes 1234, which is 0x04D2,
// and is sent as 0x04, 0xD2. The last digit is lost, and two bytes hold references up to 655359.
QByteArray TFormSpeed::speedReferenceData(int rpm)
{
    const int reference = rpm / SPEED_COMMAND_DIVISOR;
    QByteArray data;
    data.append(char((reference >> 8) & LOW_BYTE)).append(char(reference & LOW_BYTE));
    return data;
}

void TFormSpeed::_setActSpeedValToDev()
{
    (void)sendDeviceCommand(m_device, CMD_SPEED_REFERENCE,
                            speedReferenceData(EditRefSpeed->GetValue()));
}

// The click function of a button works on a hidden button too, so visibility has to be tested here
// for the shortcuts.
bool TFormSpeed::_allowShortCut(const QPushButton *button) const
{
    return button->isVisible() && button->isEnabled();
}

// One refresh: values and lamps first, then the button colours, then the values the device
// decides, and last which controls may be used. The converter test must run before its button is
// repainted, because it reads the old colour.
void TFormSpeed::TimerUpdateTimer()
{
    if (_rntValue(E_RNT_ONLINE) != 1) {
        _showOffline();
        return;
    }
    // Reverses the disabling done by _showOffline. Controls that were disabled one by one stay so
    // until the end of this function decides on them.
    for (QWidget *group : {BackPanelInfo, PanelSpeed, BackPanelCtrl})
        group->setEnabled(true);
    LabelInfoConv->setText(connectedDevice(m_device).value(E_WDU_DEVICE_TYPE).getText());
    LabelStateMsg->setText(_errorText(unsigned(_rntValue(E_RNT_ERROR_NUMBER))));

    const bool error = _rntValue(E_RNT_ERROR_PENDING) == 1;
    if (error)
        paint(LabelInfoStatus, Qt::red, Qt::white);
    else
        paint(LabelInfoStatus, LIME, Qt::black);
    LabelInfoStatus->setText(getFormText(MAIN, error ? MAIN_LAMP_ERROR : MAIN_LAMP_OK));

    // The bar has no sign, so the size of the current is shown in hundredths: -1.25 gives 125,
    // which is half of a bar whose maximum is 2.5 amounting to 250.
    CgLoad->SetProgress(std::abs(int(std::trunc(_rntNumber(E_RNT_CURRENT_MEAN) * PERCENT))));
    paintLamp(LabelLoadStatus, _rntValue(E_RNT_LOAD_LAMP) == 1, Qt::red, Qt::white);

    // Bar and edit show the size of the speed without its direction: -1500 appears as 1500.
    const int speed = std::abs(_rntValue(E_RNT_SPEED));
    CgSpeed->SetProgress(speed);
    EditActSpeed->SetValue(speed);
    paintLamp(LabelSpeedStatusN0, _rntValue(RNT_ZERO_SPEED) == 1, LIME, Qt::black);
    paintLamp(LabelSpeedStatusNOK, _rntValue(RNT_SPEED_REACHED) == 1, LIME, Qt::black);

    const int referenceSource = _wduValue(E_WDU_ADV_SOURCE_SPEED_REFERENCE);
    const int deviceReference = _rntValue(E_RNT_SPEED_REFERENCE);
    // A standard face here means that the last refresh saw the converter off or the device
    // offline. The reference is then sent once, and the blue face keeps later refreshes from
    // sending it again. When the converter goes off, the standard face prepares the next
    // switch-on.
    if (_rntValue(E_RNT_CONVERTER_ENABLED) != 0) {
        // the converter has just come on: the device takes this page's reference
        if (hasFace(BtnCtrlConv, standardFace())) {
            if (referenceSource == FROM_THIS_PROGRAM
                && deviceReference != EditRefSpeed->GetValue())
                _setActSpeedValToDev();
            paintButton(BtnCtrlConv, Qt::blue, Qt::white);
        }
    } else {
        paintStandard(BtnCtrlConv);
    }

    // The start button's colour is also read by BtnCtrlStartClick and EditRefSpeedValueChanged, so
    // both act on the running state of the last refresh.
    if (_rntValue(E_RNT_DRIVE_RUNNING) != 0) {
        paintButton(BtnCtrlStart, LIME, Qt::white);
        paintStandard(BtnCtrlStop);
    } else {
        paintStandard(BtnCtrlStart);
        paintButton(BtnCtrlStop, Qt::red, Qt::white);
    }

    // Another source sets the reference, so slider and edit follow the device. The slider is moved
    // without its signal, as TrackBarChange would treat the move as user input.
    if (referenceSource != FROM_THIS_PROGRAM) {
        _setTrackBarPosition(deviceReference);
        EditRefSpeed->SetValue(deviceReference);
    }

    // With the motor chosen elsewhere, the list follows the device, and the limits are reloaded
    // only when the motor has changed. This path takes the load bar's maximum from
    // setMotorDependencies, not from FormShow.
    const int activeMotor = _rntValue(E_RNT_MOTOR_SET);
    if (_wduValue(E_WDU_ADV_SOURCE_MOTOR_SELECT) == 0
        && activeMotor != CbActMotor->currentIndex()) {
        CbActMotor->setCurrentIndex(activeMotor);
        setMotorDependencies(CbActMotor->currentIndex());
    }

    // A source of 0 disables the matching controls; any other value leaves them usable.
    const int startSource = _wduValue(E_WDU_ADV_SOURCE_START);
    BtnCtrlStart->setEnabled(startSource != 0);
    BtnCtrlStop->setEnabled(startSource != 0);
    BtnCtrlConv->setEnabled(_wduValue(E_WDU_ADV_SOURCE_ENABLE) != 0);
    BtnCtrlDirection->setEnabled(_wduValue(E_WDU_ADV_SOURCE_DIRECTION) != 0);
    TrackBar->setEnabled(referenceSource != 0);
    EditRefSpeed->setEnabled(referenceSource != 0);
    CbActMotor->setEnabled(_wduValue(E_WDU_ADV_SOURCE_MOTOR_SELECT) != 0);
}

// Shows that there is no connection and locks the three groups. The standard faces also clear the
// remembered state, so if the converter is on when the connection returns, the first refresh
// treats it as just switched on.
void TFormSpeed::_showOffline()
{
    LabelStateMsg->setText(OFFLINE);
    for (QLabel *lamp : {LabelInfoStatus, LabelSpeedStatusN0, LabelSpeedStatusNOK})
        paint(lamp, SILVER, Qt::white);
    LabelInfoStatus->setText(getFormText(MAIN, MAIN_LAMP_ERROR));
    for (QPushButton *button : {BtnCtrlConv, BtnCtrlStart, BtnCtrlStop, BtnCtrlDirection})
        paintStandard(button);
    for (QWidget *group : {BackPanelInfo, PanelSpeed, BackPanelCtrl})
        group->setEnabled(false);
}

// The edit is set first, because _setActSpeedValToDev takes the number from the edit and not from
// an argument. The slider value then goes the same way as a typed one.
void TFormSpeed::TrackBarChange()
{
    EditRefSpeed->SetValue(TrackBar->value());
    EditRefSpeedValueChanged(EditRefSpeed, TrackBar->value(), IE_Error::NoError);
}

// Handles a new reference from the edit or the slider. A rejected value is reported and neither
// sent nor passed to the slider.
void TFormSpeed::EditRefSpeedValueChanged(TKQIntEdit *, int value, IE_Error error)
{
    if (error != IE_Error::NoError) {
        showIntErrorMessage(error);
        return;
    }
    const bool running = hasFace(BtnCtrlStart, LIME);
    // The reference is sent at once while the converter is on and the drive runs, or when the
    // start source is 0. In other cases it waits in the edit until BtnCtrlStartClick sends it, or
    // until a refresh sees the converter come on.
    if (_rntValue(E_RNT_CONVERTER_ENABLED) != 0
        && (running || _wduValue(E_WDU_ADV_SOURCE_START) == 0))
        _setActSpeedValToDev();
    // Moves the slider without its signal; otherwise the slider would call this function again.
    _setTrackBarPosition(value);
}

// Start needs the converter on and a start button that does not show a running drive. The
// reference follows the start command, so that a value changed while the drive stood still reaches
// the device.
void TFormSpeed::BtnCtrlStartClick()
{
    if (_rntValue(E_RNT_CONVERTER_ENABLED) == 0 || !hasFace(BtnCtrlStart, standardFace()))
        return;
    (void)sendDeviceCommand(m_device, CMD_START);
    _setActSpeedValToDev();
}

void TFormSpeed::BtnCtrlStopClick()
{
    (void)sendDeviceCommand(m_device, CMD_STOP);
}

// The run-time value at the moment of the click decides between on and off, not the button's
// colour, which may be one refresh old.
void TFormSpeed::BtnCtrlConvClick()
{
    (void)sendDeviceCommand(m_device, _rntValue(E_RNT_CONVERTER_ENABLED) != 0
                                          ? CMD_CONVERTER_OFF
                                          : CMD_CONVERTER_ON);
}

void TFormSpeed::BtnCtrlResetClick()
{
    (void)sendDeviceCommand(m_device, CMD_RESET);
}

void TFormSpeed::BtnCtrlDirectionClick()
{
}

// Runs when the user picks a motor. A refused choice is explained in the status line and the list
// goes back to the active motor.
void TFormSpeed::CbActMotorClick()
{
    const int activeMotor = _rntValue(E_RNT_MOTOR_SET);
    const int refusal = motorChoiceRefusal(_rntValue(E_RNT_CONVERTER_ENABLED) != 0,
                                           _wduValue(E_WDU_ADV_SOURCE_MOTOR_SELECT));
    if (refusal != 0) {
        sendMessage(CMainFormMessages::WM_STATUS_TEXT, refusal,
                    CMainFormMessages::statusLParam(E_STATE_ERROR, true));
        CbActMotor->setCurrentIndex(activeMotor);
        return;
    }
    // Shows the busy cursor until the function returns, which covers the command and the reload of
    // the limits.
    const CBusyCursor busy;
    const int motor = CbActMotor->currentIndex();
    // The command carries the set's index as a single byte, and is left out when that set is
    // already active or this program is not the source. The limits are reloaded in either case.
    if (motor != activeMotor && _wduValue(E_WDU_ADV_SOURCE_MOTOR_SELECT) == FROM_THIS_PROGRAM)
        (void)sendDeviceCommand(m_device, CMD_SELECT_MOTOR, QByteArray(1, char(motor)));
    setMotorDependencies(motor);
}

// Sends F6 to F9 and F11 through the buttons' own click handlers, so the conditions tested there
// hold for keys as well. Other keys, and keys pressed while the page is hidden, are left for the
// rest of the program.
void TFormSpeed::ApplicationEventsShortCut(int key, bool &handled)
{
    if (handled || !isVisible())
        return;
    QPushButton *button = nullptr;
    switch (key) {
    case Qt::Key_F6: button = BtnCtrlStart; break;
    case Qt::Key_F7: button = BtnCtrlStop; break;
    case Qt::Key_F8: button = BtnCtrlConv; break;
    case Qt::Key_F9: button = BtnCtrlReset; break;
    case Qt::Key_F11: button = BtnCtrlDirection; break;
    default: return;
    }
    if (_allowShortCut(button))
        button->click();
    // A key of this page counts as handled even if its button is hidden or disabled, so it does
    // not trigger something else.
    handled = true;
}

void TFormSpeed::showEvent(QShowEvent *event)
{
    TBaseFormTool::showEvent(event);
    FormShow();
}

void TFormSpeed::hideEvent(QHideEvent *event)
{
    // The refresh stops before the base handles the hiding, the reverse of the order in showEvent.
    FormHide();
    TBaseFormTool::hideEvent(event);
}

// Returning true ends the delivery of the key press, so the focused control does not see a
// function key that the page has used.
bool TFormSpeed::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        bool handled = false;
        ApplicationEventsShortCut(static_cast<QKeyEvent *>(event)->key(), handled);
        if (handled)
            return true;
    }
    return TBaseFormTool::eventFilter(watched, event);
}

// Blocking the signal keeps a move made by code from reaching TrackBarChange and being sent to the
// device as a new reference.
void TFormSpeed::_setTrackBarPosition(int position)
{
    const QSignalBlocker quiet(TrackBar);
    TrackBar->setValue(position);
}

// A smaller maximum makes the slider lower its value and report it. The signal is blocked, so the
// caller has to bring the edit in line, as setMotorDependencies does.
void TFormSpeed::_setTrackBarMaximum(int maximum)
{
    const QSignalBlocker quiet(TrackBar);
    TrackBar->setMaximum(maximum);
}

QString TFormSpeed::_errorText(unsigned code)
{
    return deviceErrorText(m_device, code);
}

// Without a data model this gives 0, so TimerUpdateTimer finds the device not online and shows the
// page as offline.
int TFormSpeed::_rntValue(int id) const
{
    return m_data ? m_data->getRntData(ERunTimeData(id)).getInt() : 0;
}

double TFormSpeed::_rntNumber(int id) const
{
    return m_data ? m_data->getRntData(ERunTimeData(id)).getNumber() : 0.0;
}

int TFormSpeed::_wduValue(int id) const
{
    return m_data ? m_data->getData(CWduData(id)).getInt() : 0;
}

// Without a data model the datum is 0.0, which setMotorDependencies passes on as a maximum of 0.
double TFormSpeed::_motorDatum(int id, int set) const
{
    return m_data ? m_data->getUniData(NSMD_UNI::EMotorData(id), set).getNumber() : 0.0;
}

// Each panel is built before it is added to the layout, since the build functions are what set the
// panel pointers.
void TFormSpeed::_buildControls()
{
    auto *page = new QVBoxLayout(PanelBackGround);
    _buildInfoPanel();
    page->addWidget(BackPanelInfo);
    auto *middle = new QHBoxLayout;
    _buildLoadPanel();
    _buildSpeedPanel();
    middle->addWidget(PanelLoad);
    middle->addWidget(PanelSpeed, 1);
    page->addLayout(middle);
    _buildControlPanel();
    page->addWidget(BackPanelCtrl);
    page->addStretch(1);

    // Created after all panels, because its callback uses their controls, and stopped at once:
    // FormShow starts it when the page is shown.
    TimerUpdate = new CPageRefresh(this, m_data, std::chrono::milliseconds(UPDATE_INTERVAL_MS),
                                   [this](const CCustomData &) { TimerUpdateTimer(); });
    TimerUpdate->setObjectName(QStringLiteral("TimerUpdate"));
    TimerUpdate->stop();
    CUserLevel::setTag(TimerUpdate, TAG_TIMER_UPDATE);
}

// Returns the frame and sets the caller's title pointer through the reference. The title is not
// placed here; the caller adds it to the layout it makes for the group.
QFrame *TFormSpeed::_makeGroup(const char *name, QLabel *&title, const char *titleName)
{
    auto *group = named(new QFrame(PanelBackGround), name);
    title = named(new QLabel(group), titleName);
    setSectionTitle(title);
    title->setFixedHeight(TITLE_HEIGHT);
    return group;
}

void TFormSpeed::_buildInfoPanel()
{
    BackPanelInfo = _makeGroup("BackPanelInfo", PanelStatusTitle, "PanelStatusTitle");
    auto *grid = new QGridLayout(BackPanelInfo);
    grid->addWidget(PanelStatusTitle, 0, 0, 1, 3);
    LInfoConverter = named(new QLabel(BackPanelInfo), "LInfoConverter");
    LabelInfoConv = named(new QLabel(BackPanelInfo), "LabelInfoConv");
    LInfoMotor = named(new QLabel(BackPanelInfo), "LInfoMotor");
    CbActMotor = named(new QComboBox(BackPanelInfo), "CbActMotor");
    CUserLevel::setTag(CbActMotor, TAG_MOTOR_LIST);
    // The activated signal comes from user choices only, so filling the list or following the
    // device does not run CbActMotorClick.
    connect(CbActMotor, &QComboBox::activated, this, &TFormSpeed::CbActMotorClick);
    LInfoMsg = named(new QLabel(BackPanelInfo), "LInfoMsg");
    LabelStateMsg = named(new QLabel(BackPanelInfo), "LabelStateMsg");
    LabelInfoStatus = makeLamp(BackPanelInfo, "LabelInfoStatus");
    for (QLabel *label : {LInfoConverter, LInfoMotor, LInfoMsg})
        label->setMinimumWidth(LABEL_WIDTH);
    grid->addWidget(LInfoConverter, 1, 0);
    grid->addWidget(LabelInfoConv, 1, 1, 1, 2);
    grid->addWidget(LInfoMotor, 2, 0);
    grid->addWidget(CbActMotor, 2, 1, 1, 2);
    grid->addWidget(LInfoMsg, 3, 0);
    grid->addWidget(LabelStateMsg, 3, 1);
    grid->addWidget(LabelInfoStatus, 3, 2);
    grid->setColumnStretch(1, 1);
}

void TFormSpeed::_buildLoadPanel()
{
    PanelLoad = _makeGroup("PanelLoad", PanelLoadTitle, "PanelLoadTitle");
    CUserLevel::setTag(PanelLoad, TAG_LOAD_PANEL);
    auto *column = new QVBoxLayout(PanelLoad);
    column->addWidget(PanelLoadTitle);
    LLoadActual = named(new QLabel(PanelLoad), "LLoadActual");
    column->addWidget(LLoadActual);
    CgLoad = makeGauge(PanelLoad, "CgLoad");
    CgLoad->SetShowText(true);
    CUserLevel::setTag(CgLoad, TAG_LOAD_BAR);
    column->addWidget(CgLoad);
    LabelLoadStatus = makeLamp(PanelLoad, "LabelLoadStatus");
    CUserLevel::setTag(LabelLoadStatus, TAG_LOAD_LAMP);
    column->addWidget(LabelLoadStatus, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void TFormSpeed::_buildSpeedPanel()
{
    PanelSpeed = _makeGroup("PanelSpeed", PanelSpeedTitle, "PanelSpeedTitle");
    CUserLevel::setTag(PanelSpeed, TAG_SPEED_PANEL);
    auto *grid = new QGridLayout(PanelSpeed);
    grid->addWidget(PanelSpeedTitle, 0, 0, 1, 5);

    stSpeedActual = named(new QLabel(PanelSpeed), "stSpeedActual");
    CgSpeed = makeGauge(PanelSpeed, "CgSpeed");
    CgSpeed->SetShowText(false);
    (void)CgSpeed->SetMaxValue(TRACK_BAR_MAXIMUM);
    CUserLevel::setTag(CgSpeed, TAG_SPEED_BAR);
    EditActSpeed = named(new TKQIntEdit(PanelSpeed), "EditActSpeed");
    EditActSpeed->setReadOnly(true);
    // This edit only displays, so a measured speed beyond the limits must not be treated as an
    // input error.
    EditActSpeed->SetCheckRange(false);
    EditActSpeed->setFixedWidth(EDIT_WIDTH);
    EditActSpeed->setAlignment(Qt::AlignRight);
    CUserLevel::setTag(EditActSpeed, TAG_ACTUAL_SPEED);
    LabelActual = named(new QLabel(PanelSpeed), "LabelActual");
    LabelSpeedStatusN0 = makeLamp(PanelSpeed, "LabelSpeedStatusN0");
    CUserLevel::setTag(LabelSpeedStatusN0, TAG_ZERO_SPEED_LAMP);
    grid->addWidget(stSpeedActual, 1, 0);
    grid->addWidget(CgSpeed, 1, 1);
    grid->addWidget(EditActSpeed, 1, 2);
    grid->addWidget(LabelActual, 1, 3);
    grid->addWidget(LabelSpeedStatusN0, 1, 4);

    stSpeedRef = named(new QLabel(PanelSpeed), "stSpeedRef");
    TrackBar = named(new QSlider(Qt::Horizontal, PanelSpeed), "TrackBar");
    // The range is set before the signal is connected, so building the page does not reach
    // TrackBarChange.
    TrackBar->setRange(0, TRACK_BAR_MAXIMUM);
    TrackBar->setPageStep(TRACK_BAR_PAGE_SIZE);
    TrackBar->setTickInterval(TRACK_BAR_TICKS);
    TrackBar->setTickPosition(QSlider::TicksBelow);
    TrackBar->setEnabled(false);                // until the first update
    CUserLevel::setTag(TrackBar, TAG_TRACK_BAR);
    connect(TrackBar, &QSlider::valueChanged, this, &TFormSpeed::TrackBarChange);
    EditRefSpeed = named(new TKQIntEdit(PanelSpeed), "EditRefSpeed");
    EditRefSpeed->SetMinRange(0);
    EditRefSpeed->SetMaxRange(REFERENCE_MAXIMUM);
    // Also set before the connection below, so that the starting value is not handled as a new
    // reference.
    EditRefSpeed->SetValue(0);
    EditRefSpeed->setFixedWidth(EDIT_WIDTH);
    EditRefSpeed->setAlignment(Qt::AlignRight);
    CUserLevel::setTag(EditRefSpeed, TAG_REFERENCE);
    connect(EditRefSpeed, &TKQIntEdit::OnValueChanged, this,
            &TFormSpeed::EditRefSpeedValueChanged);
    LabelSet = named(new QLabel(PanelSpeed), "LabelSet");
    LabelSpeedStatusNOK = makeLamp(PanelSpeed, "LabelSpeedStatusNOK");
    CUserLevel::setTag(LabelSpeedStatusNOK, TAG_SPEED_REACHED_LAMP);
    grid->addWidget(stSpeedRef, 2, 0);
    grid->addWidget(TrackBar, 2, 1);
    grid->addWidget(EditRefSpeed, 2, 2);
    grid->addWidget(LabelSet, 2, 3);
    grid->addWidget(LabelSpeedStatusNOK, 2, 4);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
}

void TFormSpeed::_buildControlPanel()
{
    BackPanelCtrl = _makeGroup("BackPanelCtrl", PanelCtrlTitle, "PanelCtrlTitle");
    auto *column = new QVBoxLayout(BackPanelCtrl);
    column->addWidget(PanelCtrlTitle);
    auto *row = new QHBoxLayout;
    column->addLayout(row);
    ImageCtrl = named(new QLabel(BackPanelCtrl), "ImageCtrl");
    ImageCtrl->setPixmap(motorPicture());
    row->addWidget(ImageCtrl);
    // One entry per button. The first field is a reference to the page's own pointer, so the loop
    // below fills the members themselves; the last is the handler to connect.
    const struct
    {
        QPushButton *&button;
        const char *name;
        QStyle::StandardPixmap glyph;
        void (TFormSpeed::*click)();
    } buttons[] = {
        {BtnCtrlStart, "BtnCtrlStart", QStyle::SP_MediaPlay, &TFormSpeed::BtnCtrlStartClick},
        {BtnCtrlStop, "BtnCtrlStop", QStyle::SP_MediaStop, &TFormSpeed::BtnCtrlStopClick},
        {BtnCtrlConv, "BtnCtrlConv", QStyle::SP_DialogApplyButton,
         &TFormSpeed::BtnCtrlConvClick},
        {BtnCtrlReset, "BtnCtrlReset", QStyle::SP_BrowserReload, &TFormSpeed::BtnCtrlResetClick},
        {BtnCtrlDirection, "BtnCtrlDirection", QStyle::SP_ArrowRight,
         &TFormSpeed::BtnCtrlDirectionClick},
    };
    // The buttons appear from left to right in the order of the table.
    for (const auto &made : buttons) {
        made.button = named(new QPushButton(BackPanelCtrl), made.name);
        made.button->setIcon(style()->standardIcon(made.glyph));
        connect(made.button, &QPushButton::clicked, this, made.click);
        row->addWidget(made.button);
    }
    row->addStretch(1);
}
