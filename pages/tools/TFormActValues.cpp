/*
 * Builds the actual-values page, a display above a panel with three drive buttons, and keeps the
 * buttons in step with the data model. The display's update timer also triggers a repaint of the
 * panel, which reads the runtime data, colours and enables the buttons and stores whether the
 * drive was shown running. The start click combines that stored flag with a fresh reading of the
 * converter. A click sends a command and repaints nothing itself; the colours follow when a later
 * update reads the changed state.
 */
#include "TFormActValues.h"

#include "CActValuesDisplay.h"
#include "CPageRefresh.h"
#include "NFormServices.h"

#include "CCustomData.h"
#include "CqvnDeviceOperations.h"

#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// Compared for equality, so any other value, 2 for example, is treated as offline.
constexpr int ONLINE = 1;
constexpr int LOW_BYTE = 0xFF;
constexpr int LANGUAGE_BYTE = 0xFF;

// An index into section "Main". The FRAME_ values below index the section named by FRAME_SECTION,
// so the two zeros select different texts.
constexpr unsigned TEXT_TITLE = 0;
constexpr unsigned FRAME_TITLE = 0;
constexpr unsigned FRAME_START = 1;
constexpr unsigned FRAME_STOP = 2;
constexpr unsigned FRAME_CONVERTER = 3;

// Design sizes at 96 pixels per inch.
constexpr int DISPLAY_HEIGHT = 332;
constexpr int STATE_MESSAGE_WIDTH = 65;
constexpr int PANEL_HEIGHT = 86;
constexpr int BUTTON_WIDTH = 70;
constexpr int BUTTON_HEIGHT = 55;
constexpr int BUTTON_FONT_PIXELS = 13;
constexpr int IMAGE_SIZE = 55;
constexpr int MARGIN = 6;
constexpr int SPACING = 6;

const QColor LIME(0, 255, 0);

using NFormServices::paintButton;
using NFormServices::paintButtonFace;
} // namespace

TFormActValues::TFormActValues(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data)
    : TBaseFormTool(owner)
    , m_data(data)
    , m_device(device)
{
    setObjectName(QStringLiteral("FormActValues"));
    // Must run before the texts are loaded and the frame calls below are made: they work through
    // control pointers that are null until the controls are built.
    _buildControls();
    (void)changeFormTextFile(LANGUAGE_OF_OPTIONS);
    setBackPanel(BackPanel->BackActValues);
    setBackPanel(BackPanelCtrl);
    setSectionTitle(PanelCtrlTitle);
}

TFormActValues::~TFormActValues() = default;

void TFormActValues::_buildControls()
{
    // The display receives the error lookup as a callback, so it can turn a code into text without
    // being handed the device.
    BackPanel = new CActValuesDisplay(PanelBackGround, m_data,
                                      [this](unsigned code) { return _errorText(code); });
    setDpiCorrection(BackPanel, 0, DISPLAY_HEIGHT);
    BackPanel->LabelStateMessage->setMinimumWidth(STATE_MESSAGE_WIDTH);
    // The display refreshes itself first: its timer's own slot was connected before this one.
    connect(BackPanel->TimerUpdate, &QTimer::timeout, this, [this]() {
        if (BackPanel->TimerUpdate->isOpen())
            _showDriveControls();
    });
    _buildControlPanel();

    auto *area = new QVBoxLayout(PanelBackGround);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(SPACING);
    area->addWidget(BackPanel);
    area->addWidget(BackPanelCtrl);
    // The stretch absorbs spare height, which keeps the display and the panel together at the top.
    area->addStretch(1);
}

void TFormActValues::_buildControlPanel()
{
    BackPanelCtrl = new QFrame(PanelBackGround);
    BackPanelCtrl->setObjectName(QStringLiteral("BackPanelCtrl"));
    setDpiCorrection(BackPanelCtrl, 0, PANEL_HEIGHT);
    auto *panel = new QVBoxLayout(BackPanelCtrl);
    panel->setContentsMargins(1, 1, 1, 1);
    panel->setSpacing(0);
    PanelCtrlTitle = new QLabel(BackPanelCtrl);
    PanelCtrlTitle->setObjectName(QStringLiteral("PanelCtrlTitle"));
    PanelCtrlTitle->setFixedHeight(TITLE_HEIGHT);
    PanelCtrlTitle->setIndent(MARGIN);
    panel->addWidget(PanelCtrlTitle);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(MARGIN, 0, MARGIN, 0);
    row->setSpacing(SPACING);
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(BUTTON_FONT_PIXELS);
    font.setBold(true);
    // Each button joins the row as it is made, so the order of the three calls below is the order
    // on screen. The font is captured by reference, which holds because the lambda is used only
    // inside this method.
    const auto makeButton = [this, &font, row](const char *name) {
        auto *button = new QPushButton(BackPanelCtrl);
        button->setObjectName(QString::fromLatin1(name));
        // wider where a caption needs it, so that no language is cut off
        setDpiCorrection(button, 0, BUTTON_HEIGHT);
        button->setMinimumWidth(NFormServices::dpiCorrected(BUTTON_WIDTH, PixelsPerInch()));
        button->setFont(font);
        button->setCursor(Qt::PointingHandCursor);
        row->addWidget(button);
        return button;
    };
    BtnCtrlStart = makeButton("BtnCtrlStart");
    BtnCtrlStop = makeButton("BtnCtrlStop");
    BtnCtrlConv = makeButton("BtnCtrlConv");
    // The stretch takes the spare width and pushes the image to the far end of the row.
    row->addStretch(1);
    LMDLImage = new QLabel(BackPanelCtrl);
    LMDLImage->setObjectName(QStringLiteral("LMDLImage"));
    setDpiCorrection(LMDLImage, IMAGE_SIZE, IMAGE_SIZE);
    row->addWidget(LMDLImage);
    panel->addLayout(row, 1);

    connect(BtnCtrlStart, &QPushButton::clicked, this, &TFormActValues::BtnCtrlStartClick);
    connect(BtnCtrlStop, &QPushButton::clicked, this, &TFormActValues::BtnCtrlStopClick);
    connect(BtnCtrlConv, &QPushButton::clicked, this, &TFormActValues::BtnCtrlConvClick);
}

int TFormActValues::changeFormTextFile(EGLanguage language)
{
    // A non-zero result ends the change before any caption is set, so the page keeps its previous
    // texts.
    if (getFormTextFile(QString::fromLatin1(CActValuesDisplay::TEXT_FILE), language) != 0)
        return 1;
    PanelFormTitle->setText(getFormText(QStringLiteral("Main"), TEXT_TITLE));
    BackPanel->setTexts(
        [this](const QString &section, unsigned index) { return getFormText(section, index); });
    const QString frame = QString::fromLatin1(FRAME_SECTION);
    PanelCtrlTitle->setText(getFormText(frame, FRAME_TITLE));
    BtnCtrlStart->setText(getFormText(frame, FRAME_START));
    BtnCtrlStop->setText(getFormText(frame, FRAME_STOP));
    BtnCtrlConv->setText(getFormText(frame, FRAME_CONVERTER));
    setHelpContext(BtnCtrlStart, HELP_START);
    setHelpContext(BtnCtrlStop, HELP_STOP);
    setHelpContext(BtnCtrlConv, HELP_CONVERTER);
    // The character set comes from the stored language, not from the argument. Only the low byte
    // counts: 0x0102 gives 2, and without a data model the value is 0.
    setFontCharset(this, EGLanguage(_rntValue(E_RNT_LANGUAGE) & LANGUAGE_BYTE));
    return 0;
}

void TFormActValues::showControls()
{
    BackPanelCtrl->setVisible(true);
}

void TFormActValues::hideControls()
{
    // Only the visibility changes. Updates that run meanwhile still paint the panel, so it needs
    // no refresh when it is shown again.
    BackPanelCtrl->setVisible(false);
}

void TFormActValues::TimerUpdateTimer()
{
    // A direct call skips the isOpen test that the timer connection makes before it repaints the
    // panel.
    BackPanel->TimerUpdateTimer();
    _showDriveControls();
}

void TFormActValues::TimerPlotTimer()
{
    BackPanel->TimerPlotTimer();
}

// Works in stages: offline ends early with plain buttons, otherwise the colours follow the drive's
// state and the enabled states follow the control sources. The last two are independent, so a
// button can be coloured as active and still be disabled.
void TFormActValues::_showDriveControls()
{
    if (!m_data)
        return;
    if (_rntValue(E_RNT_ONLINE) != ONLINE) {
        // the buttons keep their enabled state
        for (QPushButton *button : {BtnCtrlStart, BtnCtrlStop, BtnCtrlConv})
            paintButtonFace(button);
        // Cleared so that a running state from before the connection was lost does not block a
        // later start click; the converter test there still applies.
        m_driveShownRunning = false;
        return;
    }
    if (_rntValue(E_RNT_CONVERTER_ENABLED) != 0)
        paintButton(BtnCtrlConv, Qt::blue, Qt::white);
    else
        paintButtonFace(BtnCtrlConv);
    // Any non-zero value counts as running. The result is kept for BtnCtrlStartClick, which judges
    // by what the user was shown.
    m_driveShownRunning = _rntValue(E_RNT_DRIVE_RUNNING) != 0;
    if (m_driveShownRunning) {
        paintButton(BtnCtrlStart, LIME, Qt::white);
        paintButtonFace(BtnCtrlStop);
    } else {
        paintButtonFace(BtnCtrlStart);
        paintButton(BtnCtrlStop, Qt::red, Qt::white);
    }
    // Only the low byte of the source decides: 0x0100 gives false, 0x0101 gives true.
    const auto fromPc = [this](CWduData source) {
        return (m_data->getData(source).getInt() & LOW_BYTE) != 0;
    };
    // Start and Stop share one source and are therefore enabled or disabled together; the
    // converter button has its own.
    BtnCtrlStart->setEnabled(fromPc(E_WDU_ADV_SOURCE_START));
    BtnCtrlStop->setEnabled(fromPc(E_WDU_ADV_SOURCE_START));
    BtnCtrlConv->setEnabled(fromPc(E_WDU_ADV_SOURCE_ENABLE));
}

void TFormActValues::BtnCtrlStartClick()
{
    // The converter is read at the moment of the click, the running state dates from the last
    // update. If either test fails, the click does nothing.
    if (_rntValue(E_RNT_CONVERTER_ENABLED) != 0 && !m_driveShownRunning)
        (void)sendDeviceCommand(m_device, CMD_START);
}

void TFormActValues::BtnCtrlStopClick()
{
    (void)sendDeviceCommand(m_device, CMD_STOP);
}

// Decides from the value at the moment of the click, which can be newer than the colour on the
// button.
void TFormActValues::BtnCtrlConvClick()
{
    (void)sendDeviceCommand(m_device, _rntValue(E_RNT_CONVERTER_ENABLED) != 0
                                          ? CMD_CONVERTER_OFF
                                          : CMD_CONVERTER_ON);
}

// Reads as 0 without a data model, so a start click then sends nothing and a converter click asks
// for on.
int TFormActValues::_rntValue(ERunTimeData id) const
{
    return m_data ? m_data->getRntData(id).getInt() : 0;
}

QString TFormActValues::_errorText(unsigned code)
{
    return deviceErrorText(m_device, code);
}
