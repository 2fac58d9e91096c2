/*
 * Builds and drives a panel of live drive readings: six gauges with numbers, a status strip, and
 * four graphs on a second notebook page. Two timers pull from the borrowed data model: the fast
 * one runs TimerUpdateTimer() for gauges, numbers and strip, the slow one runs TimerPlotTimer()
 * for one point per graph. The gauge maxima belong to the active motor set; computeMaxima() sets
 * them at each show and again when an update meets another motor set. Readings with decimals are
 * scaled to whole numbers before they reach a gauge or graph, and their maxima carry the same
 * factor. Construction goes in a fixed order, since the pages need the notebook and the
 * connections need finished controls.
 */
#include "CActValuesDisplay.h"

#include "CPageRefresh.h"
#include "TBasePageFrame.h"

#include "CCustomData.h"
#include "NSDataConst.h"
#include "NSMD_UNI.h"

#include "CUserLevel.h"

#include "CGauge.h"
#include "CPerformanceGraph.h"

#include <QFont>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
// Gauge, number and graph of the current all read this id, so switching to another current value
// is done here alone.
constexpr ERunTimeData E_RNT_CURRENT_SHOWN = E_RNT_CURRENT_MEAN;
constexpr int ONLINE = 1;
constexpr int ERROR_PENDING = 1;
// Serves as the starting gauge maximum, as the percent factor for the voltage, and as the factor
// that turns current and power into hundredths. For the last use, value and maximum must both
// carry it.
constexpr int HUNDRED = 100;
constexpr double TENTH = 0.1;
// The I²t value arrives in tenths of a percent: 853 moves the gauge to 85, while the number beside
// it is formed from 85.3.
constexpr int I2T_TENTHS = 10;
constexpr int TEMPERATURE_OFFSET = 20;          // the gauge starts at 20 °C
// Counted from the offset, not from zero: the gauge is full at 20 + 55 = 75 °C.
constexpr int TEMPERATURE_MAX = 55;
constexpr int PHASES = 3;
constexpr const char *CURRENT_PATTERN = "0.00";
constexpr const char *POWER_PATTERN = "0.0";
constexpr const char *I2T_PATTERN = "0.00";

constexpr int GRAPH_GRID = 7;
constexpr int GRAPH_STEP = 1;
constexpr int GRAPH_SCALE = 100;
constexpr int GRAPH_GRADIENT = 100;
constexpr int INTERVAL_DIGITS = 3;
constexpr int MS_PER_S = 1000;

// Texts of "ActualValues".
constexpr const char *SECTION_MAIN = "Main";
constexpr const char *SECTION_UNIT = "Unit";
constexpr unsigned TEXT_CURRENT = 1;
constexpr unsigned TEXT_VOLTAGE = 2;
constexpr unsigned TEXT_POWER = 3;
constexpr unsigned TEXT_INFO_MESSAGE = 4;
constexpr unsigned TEXT_I2T = 5;
constexpr unsigned TEXT_TEMPERATURE = 6;
constexpr unsigned TEXT_SPEED = 7;
constexpr unsigned TEXT_INFO = 8;
constexpr unsigned TEXT_INTERVAL = 11;
constexpr unsigned TEXT_SWITCH = 12;
constexpr unsigned UNIT_CURRENT = 0;
constexpr unsigned UNIT_POWER = 2;
constexpr unsigned UNIT_PERCENT = 4;            // voltage and I²t
constexpr unsigned UNIT_TEMPERATURE = 5;
constexpr unsigned UNIT_SPEED = 6;
constexpr unsigned UNIT_INTERVAL = 7;

constexpr int HELP_SPEED = 11307;
constexpr int HELP_CURRENT = 11301;
constexpr int HELP_VOLTAGE = 11302;
constexpr int HELP_POWER = 11303;
constexpr int HELP_I2T = 11305;
constexpr int HELP_TEMPERATURE = 11306;

constexpr int STRIP_HEIGHT = 24;
constexpr int LAMP_WIDTH = 80;
constexpr int LAMP_HEIGHT = 20;
constexpr int LAMP_FONT_PIXELS = 15;
constexpr int VALUE_WIDTH = 76;
constexpr int UNIT_WIDTH = 36;
constexpr int GAUGE_HEIGHT = 20;
constexpr int NAME_WIDTH = 120;
constexpr int MARGIN = 8;
constexpr int SPACING = 6;
constexpr int ROW_SPACING = 14;
constexpr int NOTE_HEIGHT = 36;
const QColor NAVY(0, 0, 128);
const QColor SILVER(192, 192, 192);
const QColor LIME(0, 255, 0);
const QColor AQUA(0, 255, 255);
const QColor NOTE_YELLOW(255, 255, 204);

// Cuts off the decimals towards zero, 3.9 to 3 and -3.9 to -3. The value is clamped first because
// converting a double outside the int range is undefined; 1e12 becomes 2147483647. NaN is caught
// beforehand, since clamping would let it through.
int truncated(double value)
{
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    if (std::isnan(value))
        return 0;
    return int(std::trunc(std::clamp(value, lowest, highest)));
}

int rntInt(const CCustomData &data, ERunTimeData id)
{
    return data.getRntData(id).getInt();
}

double rntNumber(const CCustomData &data, ERunTimeData id)
{
    return data.getRntData(id).getNumber();
}

// Colours one widget through its own palette. The automatic background fill must be switched on
// too, otherwise a plain label or frame would not paint the background colour.
void fill(QWidget *widget, const QColor &background, const QColor &text)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// The fixed size keeps the columns still while the numbers change their length several times a
// second.
QLabel *makeValueLabel(QWidget *parent, const char *name)
{
    QLabel *label = makeLabel(parent, name);
    label->setFixedSize(VALUE_WIDTH, GAUGE_HEIGHT);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMargin(1);
    fill(label, Qt::white, Qt::black);
    return label;
}
} // namespace

// A null data pointer is allowed: the controls are built all the same, and computeMaxima() and
// both timer steps return early. The captions stay empty until setTexts() is called. Connecting
// comes last because it uses the pointers that _buildControls() fills.
CActValuesDisplay::CActValuesDisplay(QWidget *parent, const CCustomData *data,
                                     FErrorText errorText)
    : QFrame(parent)
    , m_data(data)
    , m_errorText(std::move(errorText))
{
    setObjectName(QStringLiteral("BackPanel"));
    _buildControls();
    _connectControls();
}

CActValuesDisplay::~CActValuesDisplay() = default;

void CActValuesDisplay::_buildControls()
{
    auto *back = new QVBoxLayout(this);
    back->setContentsMargins(0, 0, 0, 0);
    back->setSpacing(SPACING);
    _buildStatusStrip();
    back->addWidget(PanelInfo2);

    BackActValues = new QFrame(this);
    BackActValues->setObjectName(QStringLiteral("BackActValues"));
    auto *area = new QVBoxLayout(BackActValues);
    area->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    // Must exist before the two page builders run, as they use it as parent and add their page to
    // it.
    NoteBook = new QStackedWidget(BackActValues);
    NoteBook->setObjectName(QStringLiteral("NoteBook"));
    area->addWidget(NoteBook);
    _buildGaugePage();
    _buildPlotPage();
    // Sets the gauge page as the first one seen, whatever order the pages were added in.
    NoteBook->setCurrentWidget(PageActValues);
    back->addWidget(BackActValues, 1);

    auto *below = new QHBoxLayout;
    below->setSpacing(SPACING);
    BtnSwitch = new QPushButton(this);
    BtnSwitch->setObjectName(QStringLiteral("BtnSwitch"));
    _buildNote();
    below->addWidget(PanelInfo, 1);
    below->addWidget(BtnSwitch, 0, Qt::AlignVCenter);
    back->addLayout(below);

    // The refresh object gets the data model as well, but the callback ignores its argument and
    // goes through TimerUpdateTimer(), which reads the same m_data.
    TimerUpdate = new CPageRefresh(this, m_data, std::chrono::milliseconds(UPDATE_INTERVAL_MS),
                                   [this](const CCustomData &) { TimerUpdateTimer(); });
    TimerUpdate->setObjectName(QStringLiteral("TimerUpdate"));
    // Only prepared here; showEvent() starts it. The interval comes from the same constant as the
    // start value of EditInterval, 30 s or 30000 ms, because that value is set before the spin box
    // is connected and so does not reach the timer by itself.
    TimerPlot = new QTimer(this);
    TimerPlot->setObjectName(QStringLiteral("TimerPlot"));
    TimerPlot->setInterval(PLOT_INTERVAL_S * MS_PER_S);
}

void CActValuesDisplay::_buildStatusStrip()
{
    PanelInfo2 = new QFrame(this);
    PanelInfo2->setObjectName(QStringLiteral("PanelInfo2"));
    PanelInfo2->setFixedHeight(STRIP_HEIGHT + 2);
    PanelInfo2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto *strip = new QHBoxLayout(PanelInfo2);
    strip->setContentsMargins(2, 1, 2, 1);
    strip->setSpacing(SPACING);

    LabelInfoMessage = makeLabel(PanelInfo2, "LabelInfoMessage");
    LabelInfoMessage->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    LabelInfoMessage->setMargin(1);
    strip->addWidget(LabelInfoMessage);

    LabelStateMessage = makeLabel(PanelInfo2, "LabelStateMessage");
    CUserLevel::setTag(LabelStateMessage, STATE_MESSAGE_TAG);
    QFont bold = LabelStateMessage->font();
    bold.setBold(true);
    LabelStateMessage->setFont(bold);
    strip->addWidget(LabelStateMessage, 1);

    LabelInfoStatus = makeLabel(PanelInfo2, "LabelInfoStatus", QStringLiteral("STATUS"));
    CUserLevel::setTag(LabelInfoStatus, STATUS_LAMP_TAG);
    LabelInfoStatus->setFixedSize(LAMP_WIDTH, LAMP_HEIGHT);
    LabelInfoStatus->setAlignment(Qt::AlignCenter);
    LabelInfoStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QFont lampFont(QStringLiteral("Arial"));
    lampFont.setStyleHint(QFont::SansSerif);
    lampFont.setPixelSize(LAMP_FONT_PIXELS);
    LabelInfoStatus->setFont(lampFont);
    // Silver with the text STATUS is the state before the first online update; after that
    // _setLamp() switches between red and green.
    fill(LabelInfoStatus, SILVER, Qt::white);
    strip->addWidget(LabelInfoStatus);
}

void CActValuesDisplay::_buildGaugePage()
{
    PageActValues = new QWidget(NoteBook);
    PageActValues->setObjectName(QStringLiteral("PageActValues"));
    NoteBook->addWidget(PageActValues);
    auto *page = new QVBoxLayout(PageActValues);
    page->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    m_gaugeGrid = new QGridLayout;
    m_gaugeGrid->setHorizontalSpacing(SPACING);
    m_gaugeGrid->setVerticalSpacing(ROW_SPACING);
    m_gaugeGrid->setColumnMinimumWidth(0, NAME_WIDTH);
    m_gaugeGrid->setColumnStretch(1, 1);
    page->addLayout(m_gaugeGrid);
    page->addStretch(1);

    // Creates a row and stores its four widgets in the members passed by reference. The help
    // number goes to the gauge and the value, not to the name or the unit. Each row starts with a
    // maximum of 100: computeMaxima() replaces it for five gauges, while CgI2t keeps it, as its
    // reading is a percentage.
    const auto row = [this](const sRowNames &names, bool showText, int help, QLabel *&name,
                            CGauge *&gauge, QLabel *&value, QLabel *&unit) {
        const sGaugeRow made = addGaugeRow(names, HUNDRED, showText);
        name = made.name;
        gauge = made.gauge;
        value = made.value;
        unit = made.unit;
        TBasePageFrame::setHelpContext(gauge, help);
        TBasePageFrame::setHelpContext(value, help);
    };
    row({"LabelSpeed", "CgSpeed", "LabelSpeedV", "LabelSpeedU"}, false, HELP_SPEED, LabelSpeed,
        CgSpeed, LabelSpeedV, LabelSpeedU);
    row({"LabelCurrent", "CgCurrent", "LabelCurrentV", "LabelCurrentU"}, true, HELP_CURRENT,
        LabelCurrent, CgCurrent, LabelCurrentV, LabelCurrentU);
    row({"LabelVoltage", "CgVoltage", "LabelVoltageV", "LabelVoltageU"}, true, HELP_VOLTAGE,
        LabelVoltage, CgVoltage, LabelVoltageV, LabelVoltageU);
    row({"LabelPower", "CgPower", "LabelPowerV", "LabelPowerU"}, false, HELP_POWER, LabelPower,
        CgPower, LabelPowerV, LabelPowerU);
    row({"LabelI2t", "CgI2t", "LabelI2tV", "LabelI2tU"}, true, HELP_I2T, LabelI2t, CgI2t,
        LabelI2tV, LabelI2tU);
    row({"LabelTemp", "CgHSTemp", "LabelTempV", "LabelTempU"}, true, HELP_TEMPERATURE,
        LabelTemp, CgHSTemp, LabelTempV, LabelTempU);
}

// Also called by a page for rows of its own. The regular update does not know such rows, neither
// online nor offline; the page fills them itself, for instance in the step given to
// setAfterUpdate(). The strings in names are needed only during the call, since they are copied
// into object names.
CActValuesDisplay::sGaugeRow CActValuesDisplay::addGaugeRow(const sRowNames &names,
                                                            int maximum, bool showText)
{
    sGaugeRow made;
    made.name = makeLabel(PageActValues, names.name);
    made.name->setWordWrap(true);
    made.gauge = new CGauge(PageActValues);
    made.gauge->setObjectName(QString::fromLatin1(names.gauge));
    made.gauge->setFixedHeight(GAUGE_HEIGHT);
    made.gauge->SetForeColor(NAVY);
    made.gauge->SetBackColor(QGuiApplication::palette().color(QPalette::Base));
    made.gauge->SetShowText(showText);
    (void)made.gauge->SetMaxValue(maximum);
    made.value = makeValueLabel(PageActValues, names.value);
    made.unit = makeLabel(PageActValues, names.unit);
    made.unit->setMinimumWidth(UNIT_WIDTH);
    // Read once before anything is added: the first addWidget() raises the count, and a second
    // reading would put the gauge one row below its name.
    const int row = m_gaugeGrid->rowCount();
    m_gaugeGrid->addWidget(made.name, row, 0);
    m_gaugeGrid->addWidget(made.gauge, row, 1);
    m_gaugeGrid->addWidget(made.value, row, 2);
    m_gaugeGrid->addWidget(made.unit, row, 3);
    return made;
}

void CActValuesDisplay::_buildPlotPage()
{
    PageDataPlot = new QWidget(NoteBook);
    PageDataPlot->setObjectName(QStringLiteral("PageDataPlot"));
    NoteBook->addWidget(PageDataPlot);
    auto *page = new QVBoxLayout(PageDataPlot);
    page->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    page->setSpacing(SPACING);
    auto *graphs = new QGridLayout;
    graphs->setHorizontalSpacing(2 * SPACING);
    graphs->setVerticalSpacing(SPACING);
    page->addLayout(graphs, 1);
    // Each graph takes two grid rows, its heading and the drawing below, so the second pair starts
    // at row 2 and not at row 1.
    GraphSpeed = _addGraph(graphs, 0, 0, "GraphSpeed", LabelSpeedGraph, "LabelSpeedGraph",
                           LabelSpeedScale, "LabelSpeedScale");
    GraphCurrent = _addGraph(graphs, 0, 1, "GraphCurrent", LabelCurrGraph, "LabelCurrGraph",
                             LabelCurrScale, "LabelCurrScale");
    GraphVoltage = _addGraph(graphs, 2, 0, "GraphVoltage", LabelVoltGraph, "LabelVoltGraph",
                             LabelVoltScale, "LabelVoltScale");
    GraphI2t = _addGraph(graphs, 2, 1, "GraphI2t", LabelI2tGraph, "LabelI2tGraph",
                         LabelI2tScale, "LabelI2tScale");

    auto *interval = new QHBoxLayout;
    interval->setSpacing(SPACING);
    LabelInterval = makeLabel(PageDataPlot, "LabelInterval");
    EditInterval = new QSpinBox(PageDataPlot);
    EditInterval->setObjectName(QStringLiteral("EditInterval"));
    EditInterval->setRange(PLOT_INTERVAL_MIN_S, PLOT_INTERVAL_MAX_S);
    EditInterval->setValue(PLOT_INTERVAL_S);
    // Room for "0000", one digit more than the longest interval of 600 needs, plus twice the
    // height of the box for what stands beside the digits.
    EditInterval->setMinimumWidth(
        EditInterval->fontMetrics().horizontalAdvance(QString(INTERVAL_DIGITS + 1, u'0'))
        + EditInterval->sizeHint().height() * 2);
    LabelIntervalU = makeLabel(PageDataPlot, "LabelIntervalU");
    interval->addWidget(LabelInterval);
    interval->addWidget(EditInterval);
    interval->addWidget(LabelIntervalU);
    interval->addStretch(1);
    page->addLayout(interval);
}

// Builds the heading, with title and scale, in the given row and the graph in the row below. The
// two labels are handed back through the references so that setTexts() and _connectControls() can
// reach them later.
CPerformanceGraph *CActValuesDisplay::_addGraph(QGridLayout *grid, int row, int column,
                                                const char *name, QLabel *&title,
                                                const char *titleName, QLabel *&scale,
                                                const char *scaleName)
{
    auto *head = new QHBoxLayout;
    title = makeLabel(PageDataPlot, titleName);
    // The label is given the starting scale directly, because scaleChanged is connected only after
    // the graph has been set up.
    scale = makeLabel(PageDataPlot, scaleName, QString::number(GRAPH_SCALE));
    scale->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont small = scale->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    scale->setFont(small);
    head->addWidget(title, 1);
    head->addWidget(scale);
    grid->addLayout(head, row, column);
    auto *graph = new CPerformanceGraph(PageDataPlot);
    graph->setObjectName(QString::fromLatin1(name));
    graph->SetGridSize(GRAPH_GRID);
    graph->SetStepSize(GRAPH_STEP);
    graph->SetScale(GRAPH_SCALE);
    graph->SetGradient(GRAPH_GRADIENT);
    graph->setMinimumHeight(GRAPH_SCALE);
    grid->addWidget(graph, row + 1, column);
    // Only the drawing's row stretches, so extra height goes to the graphs and the headings stay
    // as low as their text.
    grid->setRowStretch(row + 1, 1);
    return graph;
}

void CActValuesDisplay::_buildNote()
{
    PanelInfo = new QFrame(this);
    PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
    PanelInfo->setMinimumHeight(NOTE_HEIGHT);
    PanelInfo->setFrameStyle(QFrame::Box | QFrame::Plain);
    fill(PanelInfo, NOTE_YELLOW, Qt::black);
    auto *note = new QHBoxLayout(PanelInfo);
    note->setContentsMargins(MARGIN, 2, MARGIN, 2);
    LabelInfo = makeLabel(PanelInfo, "LabelInfo");
    LabelInfo->setWordWrap(true);
    note->addWidget(LabelInfo);
}

// Runs once, after all controls exist. Connecting EditInterval any earlier would let its first
// setValue() call EditIntervalChange() while TimerPlot is still null.
void CActValuesDisplay::_connectControls()
{
    connect(TimerPlot, &QTimer::timeout, this, &CActValuesDisplay::TimerPlotTimer);
    connect(BtnSwitch, &QPushButton::clicked, this, &CActValuesDisplay::BtnSwitchClick);
    connect(EditInterval, &QSpinBox::valueChanged, this, &CActValuesDisplay::EditIntervalChange);
    // Ties a graph to its own scale label. With this display as the context object, the connection
    // ends together with it, so the captured pointers are not used afterwards.
    const auto scaleLabel = [this](CPerformanceGraph *graph, QLabel *scale) {
        connect(graph, &CPerformanceGraph::scaleChanged, this,
                [graph, scale]() { _showScale(graph, scale); });
    };
    scaleLabel(GraphSpeed, LabelSpeedScale);
    scaleLabel(GraphCurrent, LabelCurrScale);
    scaleLabel(GraphVoltage, LabelVoltScale);
    scaleLabel(GraphI2t, LabelI2tScale);
}

// May be called again, for instance after a change of language, as each text is simply replaced.
// Voltage and I²t share the percent unit.
void CActValuesDisplay::setTexts(const FText &text)
{
    const QString main = QString::fromLatin1(SECTION_MAIN);
    const QString unit = QString::fromLatin1(SECTION_UNIT);
    LabelSpeed->setText(text(main, TEXT_SPEED));
    LabelCurrent->setText(text(main, TEXT_CURRENT));
    LabelVoltage->setText(text(main, TEXT_VOLTAGE));
    LabelPower->setText(text(main, TEXT_POWER));
    LabelI2t->setText(text(main, TEXT_I2T));
    LabelTemp->setText(text(main, TEXT_TEMPERATURE));
    LabelSpeedU->setText(text(unit, UNIT_SPEED));
    LabelCurrentU->setText(text(unit, UNIT_CURRENT));
    LabelVoltageU->setText(text(unit, UNIT_PERCENT));
    LabelPowerU->setText(text(unit, UNIT_POWER));
    LabelI2tU->setText(text(unit, UNIT_PERCENT));
    LabelTempU->setText(text(unit, UNIT_TEMPERATURE));
    LabelInfoMessage->setText(text(main, TEXT_INFO_MESSAGE));
    LabelInfo->setText(text(main, TEXT_INFO));
    LabelInterval->setText(text(main, TEXT_INTERVAL));
    LabelIntervalU->setText(text(unit, UNIT_INTERVAL));
    BtnSwitch->setText(text(main, TEXT_SWITCH));
    // Reads the texts back from the labels, so it must run after the names and units above have
    // been set. A name "Speed" with the unit "rpm" gives "Speed [rpm]".
    const auto graphTitle = [](const QLabel *name, const QLabel *unitLabel) {
        return name->text() + QStringLiteral(" [") + unitLabel->text() + QLatin1Char(']');
    };
    LabelSpeedGraph->setText(graphTitle(LabelSpeed, LabelSpeedU));
    LabelCurrGraph->setText(graphTitle(LabelCurrent, LabelCurrentU));
    LabelVoltGraph->setText(graphTitle(LabelVoltage, LabelVoltageU));
    LabelI2tGraph->setText(graphTitle(LabelI2t, LabelI2tU));
}

void CActValuesDisplay::setNameWidth(int pixels)
{
    m_gaugeGrid->setColumnMinimumWidth(0, pixels);
}

// Replaces the former step; an empty function switches it off. The step is not called while the
// device is offline.
void CActValuesDisplay::setAfterUpdate(FUpdateStep step)
{
    m_afterUpdate = std::move(step);
}

void CActValuesDisplay::showEvent(QShowEvent *event)
{
    // Done at each show, so that ratings changed while the display was hidden take effect even if
    // the motor set is the same.
    computeMaxima();
    QFrame::showEvent(event);
    // Starting a running timer would begin its interval anew, and each return to the page would
    // delay the next graph point.
    if (!TimerPlot->isActive())
        TimerPlot->start();
}

// Takes the limits from the data set: top speed and peak current of the motor set, the base
// voltage, and a power derived from voltage and rated current. Current and power maxima are in
// hundredths, matching what _showValues() passes as progress. The calls are joined with &&, so
// their order decides which gauges keep their old maximum after a refusal.
void CActValuesDisplay::computeMaxima()
{
    if (!m_data)
        return;
    // Stored before the maxima are tried. Even if a gauge refuses its value, _showStatus() then
    // sees the set as handled and does not compute again at every update.
    m_motorSet = rntInt(*m_data, E_RNT_MOTOR_SET);
    const double voltageBase = m_data->getData(E_WDU_VOLTAGE_BASE).getNumber();
    // Enters the maximum of the power gauge, phase voltage times current times three phases, in
    // hundredths. A base voltage of 400 and a rated current of 5 give 400 / 1.732 * 5 * 3 * 100,
    // cut to 346410.
    const double ratedCurrent = m_data->getUniData(NSMD_UNI::INOM, m_motorSet).getNumber();
    // A gauge refuses a maximum below its minimum; the maxima after it keep their values.
    (void)(CgSpeed->SetMaxValue(truncated(m_data->getUniData(NSMD_UNI::NMAX, m_motorSet)
                                              .getNumber()))
           && CgCurrent->SetMaxValue(truncated(
               m_data->getUniData(NSMD_UNI::IMAX, m_motorSet).getNumber() * HUNDRED))
           && CgVoltage->SetMaxValue(truncated(voltageBase))
           && CgPower->SetMaxValue(
               truncated(voltageBase / std::sqrt(3.0) * ratedCurrent * PHASES * HUNDRED))
           && CgHSTemp->SetMaxValue(TEMPERATURE_MAX));
}

void CActValuesDisplay::TimerUpdateTimer()
{
    if (!m_data)
        return;
    // Any value other than 1 counts as offline. Error text and lamp are then left as the last
    // online update set them, and the page's own step is skipped.
    if (rntInt(*m_data, E_RNT_ONLINE) != ONLINE) {
        _showOffline();
        return;
    }
    _showValues(*m_data);
    // Follows the values because it may compute new maxima: after a change of motor set, this
    // update still shows the readings against the old maxima and the next one uses the new.
    _showStatus(*m_data);
    if (m_afterUpdate)
        m_afterUpdate(*m_data);
}

void CActValuesDisplay::_showOffline()
{
    const QString offline = QString::fromLatin1(OFFLINE_TEXT);
    for (CGauge *gauge : {CgSpeed, CgCurrent, CgVoltage, CgPower, CgI2t, CgHSTemp})
        gauge->SetProgress(0);
    for (QLabel *value :
         {LabelSpeedV, LabelCurrentV, LabelVoltageV, LabelPowerV, LabelI2tV, LabelTempV})
        value->setText(offline);
}

// Each gauge gets a whole number in the unit of its maximum, while the label beside it shows the
// reading itself, the voltage as a percentage. The scaling here and in computeMaxima() must be
// changed together.
void CActValuesDisplay::_showValues(const CCustomData &data)
{
    // The direction of rotation is dropped: -1500 moves the gauge to 1500 and is shown as 1500.
    const int speed = magnitude(rntInt(data, E_RNT_SPEED));
    CgSpeed->SetProgress(speed);
    LabelSpeedV->setText(QString::number(speed));

    const double current = rntNumber(data, E_RNT_CURRENT_SHOWN);
    // In hundredths, as the gauge takes whole numbers: a current of 2.5 becomes 250, against a
    // maximum that is also multiplied by 100.
    CgCurrent->SetProgress(truncated(current * HUNDRED));
    LabelCurrentV->setText(
        TBasePageFrame::formatFloat(QString::fromLatin1(CURRENT_PATTERN), current));

    const int voltage = rntInt(data, E_RNT_VOLTAGE);
    CgVoltage->SetProgress(voltage);
    // The number is the percentage of the base voltage, which is the gauge's maximum: 310 of 400
    // gives 77, decimals cut off. The check avoids a division by zero; with a maximum of 0 the
    // label keeps its former text. The product is formed in 64 bits so that a large reading cannot
    // overflow it.
    if (CgVoltage->MaxValue() > 0)
        LabelVoltageV->setText(QString::number(qint64(voltage) * HUNDRED / CgVoltage->MaxValue()));

    const double power = rntNumber(data, E_RNT_APPARENT_POWER);
    CgPower->SetProgress(truncated(power * HUNDRED));
    LabelPowerV->setText(TBasePageFrame::formatFloat(QString::fromLatin1(POWER_PATTERN), power));

    const int i2t = rntInt(data, E_RNT_I2T);
    CgI2t->SetProgress(i2t / I2T_TENTHS);
    LabelI2tV->setText(TBasePageFrame::formatFloat(QString::fromLatin1(I2T_PATTERN), i2t * TENTH));

    // The lower 16 bits are read as a signed number, so a temperature below zero that arrives as
    // 65531 becomes -5.
    const int temperature = qint16(rntInt(data, E_RNT_TEMPERATURE));
    // The gauge counts from 20 °C: 45 °C moves it to 25 of 55. The label shows the temperature
    // without the offset.
    CgHSTemp->SetProgress(temperature - TEMPERATURE_OFFSET);
    LabelTempV->setText(QString::number(temperature));
}

void CActValuesDisplay::_showStatus(const CCustomData &data)
{
    // Without a callback the message label stays empty. The error number is passed on as unsigned,
    // so -1 would reach the callback as 4294967295.
    if (m_errorText)
        LabelStateMessage->setText(m_errorText(unsigned(rntInt(data, E_RNT_ERROR_NUMBER))));
    // Only the value 1 turns the lamp red; any other value shows it as OK.
    _setLamp(rntInt(data, E_RNT_ERROR_PENDING) == ERROR_PENDING);
    // Compares with the set the maxima were last computed for, so they are computed again on a
    // change and not at every update.
    if (rntInt(data, E_RNT_MOTOR_SET) != m_motorSet)
        computeMaxima();
}

void CActValuesDisplay::_setLamp(bool error)
{
    if (error) {
        fill(LabelInfoStatus, Qt::red, Qt::white);
        LabelInfoStatus->setText(QString::fromLatin1(LAMP_ERROR));
    } else {
        fill(LabelInfoStatus, LIME, Qt::black);
        LabelInfoStatus->setText(QString::fromLatin1(LAMP_OK));
    }
}

// Does not ask whether the device is online: while the timer runs, each tick adds a point from
// whatever the data model holds at that moment. Speed, current and I²t are scaled as for the
// gauges, so a current of 2.5 is plotted as 250; the voltage goes in as read and not as a
// percentage.
void CActValuesDisplay::TimerPlotTimer()
{
    if (!m_data)
        return;
    GraphSpeed->AddPoint(magnitude(rntInt(*m_data, E_RNT_SPEED)), LIME);
    GraphCurrent->AddPoint(truncated(rntNumber(*m_data, E_RNT_CURRENT_SHOWN) * HUNDRED), Qt::red);
    GraphVoltage->AddPoint(rntInt(*m_data, E_RNT_VOLTAGE), AQUA);
    GraphI2t->AddPoint(rntInt(*m_data, E_RNT_I2T) / I2T_TENTHS, Qt::yellow);
    // Runs after the four points have been added, so the graphs are brought up to date together
    // for the same tick.
    for (CPerformanceGraph *graph : {GraphSpeed, GraphCurrent, GraphVoltage, GraphI2t})
        graph->Update();
}

void CActValuesDisplay::BtnSwitchClick()
{
    // Any page other than the graphs leads to the graphs, so the one button works in both
    // directions. TimerPlot is not touched, and the graphs go on filling behind the gauge page.
    NoteBook->setCurrentWidget(NoteBook->currentWidget() == PageDataPlot ? PageActValues
                                                                         : PageDataPlot);
}

void CActValuesDisplay::EditIntervalChange()
{
    // The spin box range of 1 to 600 keeps the result between 1000 and 600000 ms, so the interval
    // cannot become 0. On a running timer the new interval starts counting from now. Typing counts
    // digit by digit: entering 120 sets 1 s, 12 s and then 120 s.
    TimerPlot->setInterval(EditInterval->value() * MS_PER_S);
}

// The lowest int needs its own case because its positive counterpart, 2147483648, does not fit
// into an int and std::abs() would be undefined for it.
int CActValuesDisplay::magnitude(int value)
{
    return value == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                     : std::abs(value);
}

// Static, as it needs nothing but the two pointers held by the connection; it asks the graph for
// the scale it has now instead of relying on a signal argument.
void CActValuesDisplay::_showScale(const CPerformanceGraph *graph, QLabel *scale)
{
    scale->setText(QString::number(graph->Scale()));
}
