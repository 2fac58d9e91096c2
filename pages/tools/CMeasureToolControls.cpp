/*
 * Builds the widget tree of the measurement page and keeps a pointer to each control in a public
 * member. setupControls is the entry point: it creates the tab widget first, because both tab
 * builders use it as parent, then the drive buttons, the actions and the menu. Qt parents own the
 * objects, so the member pointers are only borrowed. Apart from the two tab captions no text is
 * set directly here, and no signal is connected.
 */
#include "CMeasureToolControls.h"

#include "TBasePageFrame.h"
#include "TCSpinButton.h"

#include "CUserLevel.h"

#include "TKQIntEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
constexpr int TAG_PAGE_CONTROL = 4210;
constexpr int TAG_MOTOR_LIST = 23011;
constexpr int TAG_STATE_MESSAGE_2 = 4113;
constexpr int TAG_STATUS_LAMP_2 = 4114;
constexpr int TAG_PARAMETERS = 4230;
constexpr int LAMP_WIDTH = 80;
constexpr int LAMP_HEIGHT = 20;
constexpr int SPLITTER_HANDLE_WIDTH = 14;   // room for the bar's button and its grip
constexpr int PANE_BUTTON_HEIGHT = 48;
constexpr int EDIT_TIME_MINIMUM_S = 1;
constexpr int EDIT_TIME_DEFAULT_S = 10;
constexpr int EDIT_TIME_MAXIMUM_S = 3600;

const QColor SILVER(192, 192, 192);

// Hands back the pointer with its own type, so that creating, naming and storing a widget fit in
// one expression. The widget must not be null.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton *makeButton(QWidget *parent, const char *name)
{
    return named(new QPushButton(parent), name);
}

QLabel *makeLabel(QWidget *parent, const char *name)
{
    return named(new QLabel(parent), name);
}

QFrame *makePanel(QWidget *parent, const char *name)
{
    auto *panel = named(new QFrame(parent), name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return panel;
}

// The size is fixed so that a changing text cannot shift the layout around the lamp. It starts
// silver with white text.
QLabel *makeLamp(QWidget *parent, const char *name)
{
    QLabel *lamp = makeLabel(parent, name);
    lamp->setFixedSize(LAMP_WIDTH, LAMP_HEIGHT);
    lamp->setAlignment(Qt::AlignCenter);
    lamp->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    CMeasureToolControls::fill(lamp, SILVER, Qt::white);
    return lamp;
}
} // namespace

// Call it once, with a background that has no layout yet: Qt does not replace an existing layout,
// and a second call would overwrite the member pointers with a second set of widgets.
void CMeasureToolControls::setupControls(TBasePageFrame &page, QWidget *background)
{
    auto *column = new QVBoxLayout(background);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    PageCtrlCurve = named(new QTabWidget(background), "PageCtrlCurve");
    CUserLevel::setTag(PageCtrlCurve, TAG_PAGE_CONTROL);
    // Stretch 1 gives the tabs all spare height, while the drive buttons below keep their natural
    // height.
    column->addWidget(PageCtrlCurve, 1);
    _buildProfileTab(page);
    _buildCurveTab();
    _buildBottomPanel(background);
    column->addWidget(PanelBackCtrl);
    _buildActions(page);
}

// Sets both background roles and both text roles, because a label paints with the Window colours
// and a button with the Button colours. Without the auto fill a label would not paint its
// background. Other palette roles keep their values.
void CMeasureToolControls::fill(QWidget *widget, const QColor &background, const QColor &text)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Button, background);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void CMeasureToolControls::_buildProfileTab(TBasePageFrame &page)
{
    TabSheetProfile = named(new QWidget(PageCtrlCurve), "TabSheetProfile");
    PageCtrlCurve->addTab(TabSheetProfile, QStringLiteral("Profile"));
    auto *tab = new QVBoxLayout(TabSheetProfile);
    tab->setContentsMargins(0, 0, 0, 0);
    BGProfile = named(new QFrame(TabSheetProfile), "BGProfile");
    tab->addWidget(BGProfile);
    auto *column = new QVBoxLayout(BGProfile);

    BackPanelInfo1 = makePanel(BGProfile, "BackPanelInfo1");
    auto *info = new QGridLayout(BackPanelInfo1);
    PanelStatusTitle = makeLabel(BackPanelInfo1, "PanelStatusTitle");
    page.setSectionTitle(PanelStatusTitle);
    // The grid has a caption in column 0, a value in column 1 and the lamp in column 2. Only row 3
    // has a lamp, so the title spans all three columns and the converter and motor values span the
    // last two.
    info->addWidget(PanelStatusTitle, 0, 0, 1, 3);
    LInfoConverter = makeLabel(BackPanelInfo1, "LInfoConverter");
    LabelInfoConv = makeLabel(BackPanelInfo1, "LabelInfoConv");
    info->addWidget(LInfoConverter, 1, 0);
    info->addWidget(LabelInfoConv, 1, 1, 1, 2);
    LInfoMotor = makeLabel(BackPanelInfo1, "LInfoMotor");
    CbActMotor = named(new QComboBox(BackPanelInfo1), "CbActMotor");
    CUserLevel::setTag(CbActMotor, TAG_MOTOR_LIST);
    info->addWidget(LInfoMotor, 2, 0);
    info->addWidget(CbActMotor, 2, 1, 1, 2);
    LInfoMsg = makeLabel(BackPanelInfo1, "LInfoMsg");
    LabelStateMsg1 = makeLabel(BackPanelInfo1, "LabelStateMsg1");
    LabelInfoStatus = makeLamp(BackPanelInfo1, "LabelInfoStatus");
    info->addWidget(LInfoMsg, 3, 0);
    info->addWidget(LabelStateMsg1, 3, 1);
    info->addWidget(LabelInfoStatus, 3, 2);
    // The value column takes the spare width, which keeps the lamp at the right edge.
    info->setColumnStretch(1, 1);
    column->addWidget(BackPanelInfo1);

    PanelParam = makePanel(BGProfile, "PanelParam");
    CUserLevel::setTag(PanelParam, TAG_PARAMETERS);
    // This must stay a QGridLayout with rows 0 and 1 in use: CMeasureTrialValues looks up the
    // panel's grid and adds its edits from row 2 on, in the same columns 0 to 3.
    auto *parameters = new QGridLayout(PanelParam);
    PanelParamTitle = makeLabel(PanelParam, "PanelParamTitle");
    page.setSectionTitle(PanelParamTitle);
    parameters->addWidget(PanelParamTitle, 0, 0, 1, 4);
    EditSetSpeedL = makeLabel(PanelParam, "EditSetSpeedL");
    EditSetSpeed = named(new TKQIntEdit(PanelParam), "EditSetSpeed");
    EditSetSpeed->SetValue(0);
    UpDownSpeed = named(new TCSpinButton(PanelParam), "UpDownSpeed");
    // Ties the spin button to the edit it belongs to.
    UpDownSpeed->SetFocusControl(EditSetSpeed);
    LabelUnitSpeed = makeLabel(PanelParam, "LabelUnitSpeed");
    parameters->addWidget(EditSetSpeedL, 1, 0);
    parameters->addWidget(EditSetSpeed, 1, 1);
    parameters->addWidget(UpDownSpeed, 1, 2);
    parameters->addWidget(LabelUnitSpeed, 1, 3);
    // Column 4 holds no widget; it soaks up the spare width, so the four columns before it stay
    // together on the left.
    parameters->setColumnStretch(4, 1);
    column->addWidget(PanelParam);
    auto *buttons = new QHBoxLayout;
    BtnSend = makeButton(BGProfile, "BtnSend");
    BtnSave = makeButton(BGProfile, "BtnSave");
    // Nothing has been edited yet. CMeasureTrialValues switches the two later: an edit turns Send
    // on, and a successful send turns Save on.
    BtnSend->setEnabled(false);
    BtnSave->setEnabled(false);
    buttons->addStretch(1);
    buttons->addWidget(BtnSend);
    buttons->addWidget(BtnSave);
    column->addLayout(buttons);
    column->addStretch(1);
}

void CMeasureToolControls::_buildCurveTab()
{
    TabSheetCurve = named(new QWidget(PageCtrlCurve), "TabSheetCurve");
    PageCtrlCurve->addTab(TabSheetCurve, QStringLiteral("Curves"));
    auto *tab = new QVBoxLayout(TabSheetCurve);
    tab->setContentsMargins(0, 0, 0, 0);
    BGControl = named(new QFrame(TabSheetCurve), "BGControl");
    tab->addWidget(BGControl);
    auto *area = new QVBoxLayout(BGControl);
    area->setContentsMargins(0, 0, 0, 0);
    SplitterPanel = named(new QSplitter(Qt::Horizontal, BGControl), "SplitterPanel");
    area->addWidget(SplitterPanel);

    PaneCtrl = named(new QFrame(SplitterPanel), "PaneCtrl");
    PaneCtrl->setMinimumWidth(0);
    auto *control = new QVBoxLayout(PaneCtrl);
    PanelCtrlTitle = makeLabel(PaneCtrl, "PanelCtrlTitle");
    control->addWidget(PanelCtrlTitle);
    CBAutomatic = named(new QCheckBox(PaneCtrl), "CBAutomatic");
    CBAutomatic->setChecked(true);
    control->addWidget(CBAutomatic);
    GBCtrl = named(new QGroupBox(PaneCtrl), "GBCtrl");
    auto *manual = new QVBoxLayout(GBCtrl);
    EditTime = named(new QSpinBox(GBCtrl), "EditTime");
    // The range comes before the value because QSpinBox clamps a value to its current range. The
    // minimum of 1 rules out a recording time of zero seconds.
    EditTime->setRange(EDIT_TIME_MINIMUM_S, EDIT_TIME_MAXIMUM_S);
    EditTime->setValue(EDIT_TIME_DEFAULT_S);
    BtnStart = makeButton(GBCtrl, "BtnStart");
    BtnStop = makeButton(GBCtrl, "BtnStop");
    manual->addWidget(EditTime);
    manual->addWidget(BtnStart);
    manual->addWidget(BtnStop);
    // The manual controls start hidden to match CBAutomatic, which starts checked.
    GBCtrl->hide();
    control->addWidget(GBCtrl);
    GBCurves = named(new QGroupBox(PaneCtrl), "GBCurves");
    auto *curves = new QVBoxLayout(GBCurves);
    // The arrays hold the addresses of the members, so the loop can fill them. Both arrays need
    // the same order and a length equal to the loop's bound: box 2, for instance, creates
    // CheckCurve3 under that name.
    QCheckBox **boxes[] = {&CheckCurve1, &CheckCurve2, &CheckCurve3, &CheckCurve4,
                           &CheckCurve5};
    const char *names[] = {"CheckCurve1", "CheckCurve2", "CheckCurve3", "CheckCurve4",
                           "CheckCurve5"};
    for (int box = 0; box < 5; ++box) {
        *boxes[box] = named(new QCheckBox(GBCurves), names[box]);
        curves->addWidget(*boxes[box]);
    }
    // A hidden group takes no room in the column until it is shown.
    GBCurves->hide();
    control->addWidget(GBCurves);
    control->addStretch(1);
    BackPanelInfo2 = makePanel(PaneCtrl, "BackPanelInfo2");
    auto *info = new QVBoxLayout(BackPanelInfo2);
    LInfoMsg2 = makeLabel(BackPanelInfo2, "LInfoMsg2");
    LabelStateMsg2 = makeLabel(BackPanelInfo2, "LabelStateMsg2");
    CUserLevel::setTag(LabelStateMsg2, TAG_STATE_MESSAGE_2);
    // Wrapping keeps a long message from forcing the narrow pane wider.
    LabelStateMsg2->setWordWrap(true);
    LabelInfoStatus2 = makeLamp(BackPanelInfo2, "LabelInfoStatus2");
    CUserLevel::setTag(LabelInfoStatus2, TAG_STATUS_LAMP_2);
    info->addWidget(LInfoMsg2);
    info->addWidget(LabelStateMsg2);
    info->addWidget(LabelInfoStatus2);
    control->addWidget(BackPanelInfo2);

    PaneGraph = named(new QFrame(SplitterPanel), "PaneGraph");
    // The order matters: the control pane becomes index 0 and the graph index 1, and the calls
    // below address them by these numbers.
    SplitterPanel->addWidget(PaneCtrl);
    SplitterPanel->addWidget(PaneGraph);
    SplitterPanel->setCollapsible(0, true);
    // On resizing, the graph takes the change in width and the control pane keeps its own.
    SplitterPanel->setStretchFactor(1, 1);
    SplitterPanel->setSizes({SPLITTER_POSITION, SplitterPanel->width()});
    SplitterPanel->setHandleWidth(SPLITTER_HANDLE_WIDTH);
    // Handle 1 is the bar between the two panes, so it can be fetched only after both were added.
    // QSplitter keeps handle 0 hidden.
    QSplitterHandle *bar = SplitterPanel->handle(1);
    auto *barColumn = new QVBoxLayout(bar);
    barColumn->setContentsMargins(0, 0, 0, 0);
    BtnPaneCtrl = named(new QToolButton(bar), "BtnPaneCtrl");
    BtnPaneCtrl->setAutoRaise(false);
    // The button is as wide as the bar, so both follow the same constant. The stretch below it
    // leaves the rest of the bar free for dragging.
    BtnPaneCtrl->setFixedSize(SPLITTER_HANDLE_WIDTH, PANE_BUTTON_HEIGHT);
    // Without its own cursor the button would inherit the bar's resize cursor.
    BtnPaneCtrl->setCursor(Qt::ArrowCursor);
    barColumn->addWidget(BtnPaneCtrl);
    barColumn->addStretch(1);
}

void CMeasureToolControls::_buildBottomPanel(QWidget *background)
{
    PanelBackCtrl = named(new QFrame(background), "PanelBackCtrl");
    auto *row = new QHBoxLayout(PanelBackCtrl);
    BtnCtrlStartOn = makeButton(PanelBackCtrl, "BtnCtrlStartOn");
    BtnCtrlStopOn = makeButton(PanelBackCtrl, "BtnCtrlStopOn");
    BtnCtrlConvOn = makeButton(PanelBackCtrl, "BtnCtrlConvOn");
    BtnCtrlReset = makeButton(PanelBackCtrl, "BtnCtrlReset");
    BtnCtrlDirection = makeButton(PanelBackCtrl, "BtnCtrlDirection");
    BtnCtrlCalibrate = makeButton(PanelBackCtrl, "BtnCtrlCalibrate");
    BtnCtrlCalibrate->hide();
    LMDLImage = makeLabel(PanelBackCtrl, "LMDLImage");
    LMDLImage->setAlignment(Qt::AlignCenter);
    // This list sets the order from left to right, which differs from the order of creation. The
    // casts give the braced list a single element type, as labels and push buttons would not
    // deduce to one.
    for (QWidget *widget : {static_cast<QWidget *>(LMDLImage), static_cast<QWidget *>(BtnCtrlConvOn),
                            static_cast<QWidget *>(BtnCtrlStartOn),
                            static_cast<QWidget *>(BtnCtrlStopOn),
                            static_cast<QWidget *>(BtnCtrlReset),
                            static_cast<QWidget *>(BtnCtrlDirection),
                            static_cast<QWidget *>(BtnCtrlCalibrate)})
        row->addWidget(widget);
}

// The actions are children of the page, not of the menu, since QMenu takes no ownership of an
// action added to it.
void CMeasureToolControls::_buildActions(QWidget &page)
{
    ACCursorValues = named(new QAction(&page), "ACCursorValues");
    ACCursorValues->setCheckable(true);
    AcPrintDlg = named(new QAction(&page), "AcPrintDlg");
    AcPrintAdvDlg = named(new QAction(&page), "AcPrintAdvDlg");
    PopupMenu = named(new QMenu(&page), "PopupMenu");
    PopupMenu->addAction(ACCursorValues);
    PopupMenu->addAction(AcPrintDlg);
    PopupMenu->addAction(AcPrintAdvDlg);
}
