/*
 * Builds a page with a column of action buttons on the left and two tab sheets on the right. The
 * actions are created before the controls, because the buttons are made from them; a button and a
 * shortcut trigger the same QAction, which runs the slot connected to it. Two slots switch the tab
 * sheet, and the stop and converter slots send a command to the device. The converter slot also
 * reads the data set to pick its command.
 */
#include "TBaseValuesFrm.h"

#include "CCustomData.h"
#include "CqvnDeviceOperations.h"
#include "E2180Command.h"

#include <QAction>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace
{
constexpr int BAR_MARGIN = 6;
constexpr int SECTION_SPACING = 10;
constexpr int HEADER_FONT_PIXELS = 12;

QToolButton *newActionButton(QWidget *parent, QAction *action, const QString &name = QString())
{
    auto *button = new QToolButton(parent);
    if (!name.isEmpty())
        button->setObjectName(name);
    // The default action supplies the button's text, enabled state and click, so a change to the
    // action shows on the button too.
    button->setDefaultAction(action);
    button->setAutoRaise(true);                 // flat, as speed buttons are
    return button;
}
} // namespace

TBaseValuesFrm::TBaseValuesFrm(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data)
    : TBaseDiagParam(owner)
    , m_device(device)
    , m_data(data)
{
    // Must run before _buildControls, which passes the action pointers to newActionButton; they
    // are null until then.
    _buildActions();
    _buildControls();
    resize(FORM_WIDTH, FORM_HEIGHT);
}

TBaseValuesFrm::~TBaseValuesFrm() = default;

QAction *TBaseValuesFrm::_newAction(const char *name, const char *category,
                                    const QString &caption, const QKeySequence &shortcut)
{
    auto *action = new QAction(caption, ActionManager);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty(CATEGORY_PROPERTY, QString::fromLatin1(category));
    action->setShortcut(shortcut);
    // The shortcut works only while the page or one of its children has the focus, so other pages
    // can use the same keys.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The action's parent is a plain QObject, so the action must be added to the page itself: a
    // shortcut needs a widget to be tied to.
    addAction(action);
    return action;
}

void TBaseValuesFrm::_buildActions()
{
    // Has to exist before the first _newAction, which makes it the action's parent. As a child of
    // the page it takes the actions with it when the page is destroyed.
    ActionManager = new QObject(this);
    ActionManager->setObjectName(QStringLiteral("ActionManager"));

    ActionMVSelect = _newAction("ActionMVSelect", "Measured values", QStringLiteral("Selection"));
    ActionMVBarView = _newAction("ActionMVBarView", "Measured values", QStringLiteral("Bar view"));
    ActionOpen = _newAction("ActionOpen", "File", QStringLiteral("Open..."),
                            QKeySequence(Qt::CTRL | Qt::Key_O));
    ActionSave = _newAction("ActionSave", "File", QStringLiteral("Save"));
    ActionSaveAs = _newAction("ActionSaveAs", "File", QStringLiteral("Save as..."));
    AcMoveRight = _newAction("AcMoveRight", "Selection", QStringLiteral("Add"));
    AcMoveLeft = _newAction("AcMoveLeft", "Selection", QStringLiteral("Del"));
    AcMoveUp = _newAction("AcMoveUp", "Selection", QStringLiteral("Up"));
    AcMoveDown = _newAction("AcMoveDown", "Selection", QStringLiteral("Down"));
    AcCtrlStart = _newAction("AcCtrlStart", "Control", QStringLiteral("Start"),
                             QKeySequence(Qt::Key_F6));
    AcCtrlStop = _newAction("AcCtrlStop", "Control", QStringLiteral("Stop"),
                            QKeySequence(Qt::Key_F7));
    AcCtrlConv = _newAction("AcCtrlConv", "Control", QStringLiteral("Converter"),
                            QKeySequence(Qt::Key_F8));

    connect(ActionMVSelect, &QAction::triggered, this, &TBaseValuesFrm::ActionMVSelectExecute);
    connect(ActionMVBarView, &QAction::triggered, this, &TBaseValuesFrm::ActionMVBarViewExecute);
    // the file actions accept at once: there is nothing to open or save
    connect(ActionOpen, &QAction::triggered, this, &TBaseValuesFrm::ActionOpenAccept);
    connect(ActionSave, &QAction::triggered, this, &TBaseValuesFrm::ActionSaveExecute);
    connect(ActionSaveAs, &QAction::triggered, this, &TBaseValuesFrm::ActionSaveAsAccept);
    connect(AcCtrlStop, &QAction::triggered, this, &TBaseValuesFrm::AcCtrlStopExecute);
    connect(AcCtrlConv, &QAction::triggered, this, &TBaseValuesFrm::AcCtrlConvExecute);

    TimerData = new QTimer(this);
    TimerData->setObjectName(QStringLiteral("TimerData"));
    TimerData->setTimerType(Qt::PreciseTimer);
}

void TBaseValuesFrm::_buildControls()
{
    // The splitter takes the place of the inherited background panel in the page's layout.
    PanelBackGround->hide();
    SplitterPanel = new QSplitter(Qt::Horizontal, this);
    SplitterPanel->setObjectName(QStringLiteral("SplitterPanel"));
    SplitterPanel->setHandleWidth(SPLITTER_WIDTH);
    SplitterPanel->setChildrenCollapsible(false);
    layout()->addWidget(SplitterPanel);

    // The bar goes in first and the tabs second; the stretch factors below refer to them as 0 and
    // 1.
    LMDExplorerBar1 = _buildExplorerBar();
    SplitterPanel->addWidget(LMDExplorerBar1);

    PageControl = new QTabWidget(SplitterPanel);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setDocumentMode(true);         // flat tab buttons
    TabSelection = _buildSelectionSheet();
    PageControl->addTab(TabSelection, QStringLiteral("Selection"));
    TabBarView = new QWidget(PageControl);
    TabBarView->setObjectName(QStringLiteral("TabBarView"));
    PageControl->addTab(TabBarView, QStringLiteral("BarView"));
    // Connected after the sheets are added, because adding the first tab already emits
    // currentChanged.
    connect(PageControl, &QTabWidget::currentChanged, this, &TBaseValuesFrm::PageControlChange);
    SplitterPanel->addWidget(PageControl);

    // Extra width goes to the tabs, while the bar keeps its width when the page grows.
    SplitterPanel->setStretchFactor(0, 0);
    SplitterPanel->setStretchFactor(1, 1);
    // Starting widths: 160 for the bar and 625 - 160 - 6 = 459 for the tabs, the 6 being the
    // handle.
    SplitterPanel->setSizes({SPLITTER_POSITION, FORM_WIDTH - SPLITTER_POSITION - SPLITTER_WIDTH});
}

QWidget *TBaseValuesFrm::_buildExplorerBar()
{
    auto *bar = new QFrame(SplitterPanel);
    bar->setObjectName(QStringLiteral("LMDExplorerBar1"));
    bar->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    bar->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(BAR_MARGIN, BAR_MARGIN, BAR_MARGIN, BAR_MARGIN);
    QFont headerFont(QStringLiteral("Tahoma"));
    // The style hint steers the choice to another sans-serif font where Tahoma is not installed.
    headerFont.setStyleHint(QFont::SansSerif);
    headerFont.setPixelSize(HEADER_FONT_PIXELS);
    headerFont.setBold(true);

    // Adds a header, one button for each action in the given order, and a gap. It captures locals
    // by reference, so it must not outlive this function.
    const auto addSection = [&](const QString &title, std::initializer_list<QAction *> actions) {
        auto *header = new QLabel(title, bar);
        header->setFont(headerFont);
        column->addWidget(header);
        for (QAction *action : actions)
            column->addWidget(newActionButton(bar, action));
        column->addSpacing(SECTION_SPACING);
    };
    addSection(QStringLiteral("Measured values"), {ActionMVSelect, ActionMVBarView});
    addSection(QStringLiteral("Setting"), {ActionOpen, ActionSave, ActionSaveAs});
    addSection(QStringLiteral("Controls"), {AcCtrlStop, AcCtrlConv});
    // Takes up the remaining height, so the sections stay together at the top.
    column->addStretch(1);
    return bar;
}

QWidget *TBaseValuesFrm::_buildSelectionSheet()
{
    auto *sheet = new QWidget(PageControl);
    sheet->setObjectName(QStringLiteral("TabSelection"));
    // Three columns: the available list, the move buttons and the selected list. Row 0 has the
    // captions, row 1 the lists, and row 2 the order buttons under the selected list.
    auto *grid = new QGridLayout(sheet);

    grid->addWidget(new QLabel(QStringLiteral("Available masueed data"), sheet), 0, 0);
    MemoAvailable = new QPlainTextEdit(sheet);
    MemoAvailable->setObjectName(QStringLiteral("MemoAvailable"));
    MemoAvailable->setReadOnly(true);
    grid->addWidget(MemoAvailable, 1, 0);

    auto *moves = new QVBoxLayout;
    // Equal stretches above and below centre the two buttons beside the lists.
    moves->addStretch(1);
    BtnRight = newActionButton(sheet, AcMoveRight, QStringLiteral("BtnRight"));
    moves->addWidget(BtnRight);
    BtnLeft = newActionButton(sheet, AcMoveLeft, QStringLiteral("BtnLeft"));
    moves->addWidget(BtnLeft);
    moves->addStretch(1);
    grid->addLayout(moves, 1, 1);

    grid->addWidget(new QLabel(QStringLiteral("Selected measured data"), sheet), 0, 2);
    MemoSelected = new QPlainTextEdit(sheet);
    MemoSelected->setObjectName(QStringLiteral("MemoSelected"));
    MemoSelected->setReadOnly(true);
    grid->addWidget(MemoSelected, 1, 2);

    auto *order = new QHBoxLayout;
    BtnUp = newActionButton(sheet, AcMoveUp, QStringLiteral("BtnUp"));
    order->addWidget(BtnUp);
    BtnDown = newActionButton(sheet, AcMoveDown, QStringLiteral("BtnDown"));
    order->addWidget(BtnDown);
    order->addStretch(1);
    grid->addLayout(order, 2, 2);
    return sheet;
}

void TBaseValuesFrm::ActionMVSelectExecute()
{
    PageControl->setCurrentWidget(TabSelection);
}

void TBaseValuesFrm::ActionMVBarViewExecute()
{
    PageControl->setCurrentWidget(TabBarView);
}

void TBaseValuesFrm::AcCtrlStopExecute()
{
    (void)sendDeviceCommand(m_device, CMD_STOP);
}

void TBaseValuesFrm::AcCtrlConvExecute()
{
    // The command follows the state held in the data set, not the last command sent: a value of 1
    // sends CMD_CONVERTER_OFF, while 0 or a missing data set sends CMD_CONVERTER_ON.
    const bool enabled =
        m_data && m_data->getRntData(E_RNT_CONVERTER_ENABLED).getInt() != 0;
    (void)sendDeviceCommand(m_device, enabled ? CMD_CONVERTER_OFF : CMD_CONVERTER_ON);
}

void TBaseValuesFrm::ActionOpenAccept()
{
}

void TBaseValuesFrm::ActionSaveExecute()
{
}

void TBaseValuesFrm::ActionSaveAsAccept()
{
}

void TBaseValuesFrm::CBMeasuredDataChange(QObject *, int)
{
}

void TBaseValuesFrm::PageControlChange()
{
}
