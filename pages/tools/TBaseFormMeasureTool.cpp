/*
 * Runs the measurement page by joining its controls to parts for charts, recording, drive buttons,
 * trial values, shortcuts and printing. TimerUpdate polls the run-time data and refreshes lamps,
 * messages and enabled states, while TimerData records a sample at its own interval. The parts
 * reach the page through callbacks given in _buildParts, and the controls have to exist before
 * them. Three motor sets are kept apart: the active one in the run-time data, the one chosen in
 * CbActMotor, and the recorded one that printing uses. m_motorSetShown and m_valuesMotorSet tell a
 * reload whether edited values may be replaced.
 */
#include "TBaseFormMeasureTool.h"

#include "CGraph.h"
#include "CMeasureCharts.h"
#include "CMeasureDrivePanel.h"
#include "CMeasureRecording.h"
#include "CMeasureShortcuts.h"
#include "CMeasureTrialValues.h"
#include "TCSpinButton.h"

#include "CBusyCursor.h"
#include "CPageRefresh.h"

#include "CCustomData.h"
#include "CqvnDeviceOperations.h"
#include "NSDataConst.h"
#include "NSMD_UNI.h"

#include "CMainFormMessages.h"
#include "CPageRect.h"
#include "CPrinterDevice.h"
#include "CUserLevel.h"

#include "TKQIntEdit.h"
#include "TKQRealEdit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPicture>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr int TAG_TIMER_UPDATE = 4201;
constexpr int FIVE_CURVES = 5;
constexpr ERunTimeData RUN_TIME_7 = ERunTimeData(7);

constexpr int HELP_INFO_PANEL = 12101;
constexpr int HELP_CONVERTER = 12102;
constexpr int HELP_MOTOR = 12103;
constexpr int HELP_MESSAGE = 12104;
constexpr int HELP_STATUS_LAMP = 12105;
constexpr int HELP_START = 12132;
constexpr int HELP_STOP = 12133;
constexpr int HELP_CONVERTER_ON = 12134;
constexpr int HELP_RESET = 12135;
constexpr int HELP_DIRECTION = 12136;
constexpr int HELP_CALIBRATE = 12137;

constexpr int MOTOR_SET_COUNT = NSDataConst::MOTOR_SETS;
constexpr int LOW_BYTE = 0xFF;
// A mask for bit 0 of the configuration word, which cuts the motor list to one entry in
// setMotorList.
constexpr int ONE_MOTOR_WITH_SPEED_TABLE = 0x01;
constexpr int PERCENT = 100;

constexpr int HELP_SPEED = 12203;
// Leaves a tenth of the axis's speed as headroom: 3000 gives a top of 3300.
constexpr double SPEED_AXIS_MARGIN = 1.1;
constexpr CMotorData MAXIMUM_SPEED = CMotorData(0);

// Positions of texts within their section of the form text file, so they have to match its order.
constexpr unsigned MAIN_TITLE = 0;
constexpr unsigned MAIN_PROFILE = 3;
constexpr unsigned MAIN_CURVES = 4;
constexpr unsigned MAIN_LAMP_OK = 6;
constexpr unsigned MAIN_LAMP_ERROR = 7;
constexpr unsigned MAIN_STATUS = 8;
constexpr unsigned MAIN_CONVERTER = 9;
constexpr unsigned MAIN_MOTOR = 10;
constexpr unsigned MAIN_MESSAGE = 11;
constexpr unsigned MAIN_PARAMETERS = 12;
constexpr unsigned MAIN_SPEED = 15;
constexpr unsigned CONTROL_SHOW_PANE = 11;
constexpr unsigned CONTROL_HIDE_PANE = 12;
constexpr unsigned UNIT_SPEED = 0;

const QColor SILVER(192, 192, 192);
const QColor LIME(0, 255, 0);

const QString MAIN = QStringLiteral("Main");
const QString CONTROL = QStringLiteral("Control");
const QString MEASURE = QStringLiteral("Measure");
const QString UNIT = QStringLiteral("Unit");

void copyLamp(const QLabel *from, QLabel *to)
{
    // The colours live in the palette, and a label paints its background from it only with
    // auto-fill on.
    to->setPalette(from->palette());
    to->setAutoFillBackground(true);
    to->setText(from->text());
}
} // namespace

TBaseFormMeasureTool::TBaseFormMeasureTool(QWidget *owner, CqvnDeviceOperations *device,
                                           CCustomData *data)
    : TBaseFormTool(owner)
    , m_data(data)
    , m_device(device)
{
    // The parts take pointers to the controls and keep them, so the controls are built first.
    _buildControls();
    _buildParts();
    setSectionTitle(PanelCtrlTitle);
    setBackGroundPanel(BGProfile);
    setBackGroundPanel(BGControl);
    setBackPanel(PanelBackCtrl);
    setBackPanel(BackPanelInfo1);
    setBackPanel(BackPanelInfo2);
    PageCtrlCurve->setCurrentIndex(0);
    _setDirectionImage(CMeasureDrivePanel::DIRECTION_NEUTRAL);
    BtnCtrlDirection->hide();
    // The control pane starts closed; BtnPaneCtrlClick opens it.
    SplitterPanel->setSizes({0, SplitterPanel->width()});
    // The variants are not made yet: their constructors load the file again with their texts.
    (void)_loadTexts(LANGUAGE_OF_OPTIONS, false);
    // On the application, the filter sees key presses wherever the focus is. It is installed after
    // _buildParts because eventFilter uses m_shortcuts and m_trial.
    if (qApp)
        qApp->installEventFilter(this);
}

TBaseFormMeasureTool::~TBaseFormMeasureTool()
{
    // The timers stop before the parts go, so that no tick reaches a deleted one. m_drive is
    // released before m_recording, to which it was given a reference.
    TimerUpdate->stop();
    TimerData->stop();
    m_drive.reset();
    m_charts.reset();
    _deleteValueBuffer();
    m_recording.reset();
}

int TBaseFormMeasureTool::changeFormTextFile(EGLanguage language)
{
    return _loadTexts(language, true);
}

int TBaseFormMeasureTool::_loadTexts(EGLanguage language, bool withVariant)
{
    // When the file cannot be loaded, the texts and help contexts stay as they were and the caller
    // gets 1.
    if (getFormTextFile(QString::fromLatin1(TEXT_FILE), language) != 0)
        return 1;
    _initBaseTexte();
    if (withVariant)
        _initTexte();
    _setBaseHelpContext();
    if (withVariant)
        _setHelpContext();
    // The character set follows the language in the run-time data, not the language argument.
    setFontCharset(this, EGLanguage(rntValue(E_RNT_LANGUAGE)));
    return 0;
}

// Does nothing here. It is called when the poll, the user or showActiveMotor brings up a motor
// set.
void TBaseFormMeasureTool::changedMotor(int)
{
}

void TBaseFormMeasureTool::setMaxVoltage(int voltage)
{
    m_maxVoltage = voltage;
}

int TBaseFormMeasureTool::getPercentVoltage(int voltage) const
{
    // Without a maximum the result is 1 whatever the voltage, which also avoids dividing by zero.
    // Otherwise the fraction is dropped: 230 of 400 is 57, not 57.5.
    if (m_maxVoltage <= 0)
        return 1;
    return voltage * PERCENT / m_maxVoltage;
}

void TBaseFormMeasureTool::setPrinterChooser(FPrinterChooser chooser)
{
    m_printout.setPrinterChooser(std::move(chooser));
}

int TBaseFormMeasureTool::setParamToPrinter(CPrinterDevice *, CPageRect *, int &)
{
    // Adds no parameters and leaves the position on the page unchanged.
    return 0;
}

int TBaseFormMeasureTool::drawParamOnPrinter(CPrinterDevice *canvas, CPageRect *page, int y,
                                             const QString &label, const QString &value)
{
    return CMeasurePrintout::drawParamOnPrinter(canvas, page, y, label, value);
}

int TBaseFormMeasureTool::getGraph(CPageRect *page, QPicture &picture, int graph)
{
    return CMeasurePrintout::graphPicture(m_charts->graphs(), page, picture, graph);
}

int TBaseFormMeasureTool::setGraphToPrinter(CPrinterDevice *printer, CPageRect *page,
                                            const QRect &area, int graph)
{
    return m_printout.setGraphToPrinter(printer, page, area, graph);
}

QImage TBaseFormMeasureTool::printImage(const QPicture &picture, const CPageRect &page)
{
    return CMeasurePrintout::printImage(picture, page);
}

QImage TBaseFormMeasureTool::pictureImage(const QPicture &picture, const QSize &size)
{
    return CMeasurePrintout::pictureImage(picture, size);
}

bool TBaseFormMeasureTool::_canPrint()
{
    // Two states go into the question: whether BtnSend is enabled, and whether the low byte of the
    // modified word marks the data set as changed. Higher bits of that word do not count.
    return m_printout.askBeforePrint(BtnSend->isEnabled(),
                                     (wduValue(E_WDU_MODIFIED) & LOW_BYTE)
                                         == CMeasureTrialValues::DATA_SET_MODIFIED);
}

int TBaseFormMeasureTool::_getParmPrintList(QStringList *list)
{
    return list ? 0 : 1;
}

int TBaseFormMeasureTool::_getGraphPrintList(QList<QPicture> *list)
{
    return graphPictureList(list, -1);
}

int TBaseFormMeasureTool::graphPictureList(QList<QPicture> *list, int leftOut)
{
    return m_printout.graphPictureList(list, leftOut);
}

int TBaseFormMeasureTool::setGraphTitle(int graph, const QString &title)
{
    return m_charts->setGraphTitle(graph, title);
}

int TBaseFormMeasureTool::setLimitsLeftAxis(int graph, double minimum, double maximum)
{
    return m_charts->setLimitsLeftAxis(graph, minimum, maximum);
}

int TBaseFormMeasureTool::setLimitsBottomAxis(int graph, double minimum, double maximum)
{
    return m_charts->setLimitsBottomAxis(graph, minimum, maximum);
}

int TBaseFormMeasureTool::recordedMotorSet() const
{
    // A negative number means the recording has no set, and the active one stands in. After a
    // recording on set 2, a switch to set 0 still gives 2 here.
    const int recorded = m_recording->motorSet();
    return recorded >= 0 ? recorded : rntValue(E_RNT_MOTOR_SET);
}

void TBaseFormMeasureTool::setMotorList()
{
    CbActMotor->clear();
    // Entries are added in set order, so an entry's index is its set number. Other methods use the
    // list's current index as a motor set on that ground.
    const int sets = (wduValue(E_WDU_CONFIG_WORD) & ONE_MOTOR_WITH_SPEED_TABLE) != 0
                         ? 1
                         : MOTOR_SET_COUNT;
    for (int set = 0; set < sets; ++set)
        CbActMotor->addItem(m_data ? m_data->getUniData(NSMD_UNI::NAME, set).getText()
                                   : QString());
}

void TBaseFormMeasureTool::TimerUpdateTimer()
{
    // Any value but 1 counts as offline. Both tabs and the control panel are then disabled, and
    // the drive state further down is not read.
    if (rntValue(E_RNT_ONLINE) != 1) {
        LabelStateMsg1->setText(QStringLiteral("Offline"));
        LabelStateMsg2->setText(QStringLiteral("Offline"));
        fill(LabelInfoStatus, SILVER, Qt::white);
        LabelInfoStatus->setText(getFormText(MAIN, MAIN_LAMP_ERROR));
        copyLamp(LabelInfoStatus, LabelInfoStatus2);
        m_drive->showOffline();
        PageCtrlCurve->setEnabled(false);
        PanelBackCtrl->setEnabled(false);
        return;
    }
    PageCtrlCurve->setEnabled(true);
    PanelBackCtrl->setEnabled(true);
    LabelInfoConv->setText(connectedDevice(m_device).value(E_WDU_DEVICE_TYPE).getText());
    const unsigned code = unsigned(rntValue(E_RNT_ERROR_NUMBER));
    LabelStateMsg1->setText(_errorText(code));
    LabelStateMsg2->setText(_errorText(code));

    if (rntValue(E_RNT_ERROR_PENDING) == 1) {
        fill(LabelInfoStatus, Qt::red, Qt::white);
        LabelInfoStatus->setText(getFormText(MAIN, MAIN_LAMP_ERROR));
    } else {
        fill(LabelInfoStatus, LIME, Qt::black);
        LabelInfoStatus->setText(getFormText(MAIN, MAIN_LAMP_OK));
    }
    // Copied after colour and text are settled, so that both lamps show the same state.
    copyLamp(LabelInfoStatus, LabelInfoStatus2);

    const int activeMotor = rntValue(E_RNT_MOTOR_SET);
    // With a selection source of 0 the list follows the active set. Otherwise it is left alone, so
    // that a poll does not undo the user's choice. changedMotor runs on a difference only, not at
    // each tick.
    if (wduValue(E_WDU_ADV_SOURCE_MOTOR_SELECT) == 0 && activeMotor != CbActMotor->currentIndex()) {
        CbActMotor->setCurrentIndex(activeMotor);
        changedMotor(activeMotor);
    }

    m_drive->showDriveState();
    m_recording->showSamplingState();
    // Printing has to wait until the recording has ended.
    AcPrintDlg->setEnabled(!isSampling());

    m_drive->enableBySource();
    CbActMotor->setEnabled((wduValue(E_WDU_ADV_SOURCE_MOTOR_SELECT) & LOW_BYTE) != 0);
}

void TBaseFormMeasureTool::TimerDataTimer()
{
    // An empty row, where recordFiveCurves passes its four measured values.
    recordSample({});
}

void TBaseFormMeasureTool::CbActMotorClick()
{
    const int activeMotor = rntValue(E_RNT_MOTOR_SET);
    const int refusal = motorChoiceRefusal(rntValue(E_RNT_CONVERTER_ENABLED) != 0,
                                           wduValue(E_WDU_ADV_SOURCE_MOTOR_SELECT));
    // The refusal doubles as the number of the status text. The list jumps back to the active set,
    // because the combo box has already taken over the click.
    if (refusal != 0) {
        sendMessage(CMainFormMessages::WM_STATUS_TEXT, refusal,
                    CMainFormMessages::statusLParam(E_STATE_ERROR, true));
        CbActMotor->setCurrentIndex(activeMotor);
        return;
    }
    // -1 stands for no selection. Choosing the active set again sends no command.
    const int motor = CbActMotor->currentIndex();
    if (motor < 0 || motor == activeMotor)
        return;
    const CBusyCursor busy;
    (void)sendDeviceCommand(m_device, CMD_SELECT_MOTOR, QByteArray(1, char(motor)));
    EditSetSpeed->SetMaxRange(m_data->getUniData(NSMD_UNI::NMAX, motor).getInt());
    setGraphScale(motor);
    changedMotor(motor);
}

void TBaseFormMeasureTool::ACCursorValuesExecute()
{
    // The action's check mark is the stored state; printJobRuns reads it again after a print job.
    m_charts->showValuesOnCursor(ACCursorValues->isChecked());
}

void TBaseFormMeasureTool::AppEventsShortCutShortCut(int key, bool &handled)
{
    m_shortcuts->AppEventsShortCutShortCut(key, handled);
}

void TBaseFormMeasureTool::FormHide()
{
    // Stops the poll only. TimerData is left as it is, so hiding the page does not stop its ticks.
    TimerUpdate->stop();
}

void TBaseFormMeasureTool::FormShow()
{
}

void TBaseFormMeasureTool::showEvent(QShowEvent *event)
{
    TBaseFormTool::showEvent(event);
    FormShow();
}

void TBaseFormMeasureTool::hideEvent(QHideEvent *event)
{
    // The poll stops before the base class handles the hiding.
    FormHide();
    TBaseFormTool::hideEvent(event);
}

void TBaseFormMeasureTool::buildVariantGraphs(std::span<const unsigned> titles, int boxes,
                                              int checked)
{
    m_charts->buildGraphs(titles, boxes, checked);
}

void TBaseFormMeasureTool::buildTrialValues(std::span<const sTrialValue> values)
{
    m_trial->buildRows(values, *this);
}

void TBaseFormMeasureTool::initVariantTexte()
{
    const auto main = [this](unsigned index) { return getFormText(MAIN, index); };
    const auto unit = [this](unsigned index) { return getFormText(UNIT, index); };
    // Runs after the text file is loaded, since the lookups read the texts just loaded. The trial
    // values and chart titles fetch theirs again in the same pass.
    PanelParamTitle->setText(main(MAIN_PARAMETERS));
    EditSetSpeedL->setText(main(MAIN_SPEED));
    LabelUnitSpeed->setText(unit(UNIT_SPEED));
    m_trial->initTexts();
    m_charts->retitle();
}

void TBaseFormMeasureTool::setVariantHelpContext()
{
    m_trial->setHelpContexts();
    setHelpContext(EditSetSpeed, HELP_SPEED);
}

void TBaseFormMeasureTool::reloadMotorValues(int motor, const std::function<void()> &prepare,
                                             const std::function<void()> &load)
{
    if (!m_data)
        return;
    // The speed limit and prepare are applied even when the edited values are kept below.
    EditSetSpeed->SetMaxRange(int(m_data->getData(MAXIMUM_SPEED, motor).getNumber()));
    if (prepare)
        prepare();
    // Read before load runs, since the edits' events would alter both buttons.
    const bool sendEnabled = BtnSend->isEnabled();
    const bool saveEnabled = BtnSave->isEnabled();
    m_motorSetShown = motor;
    // An enabled BtnSave keeps the edits in any case. An enabled BtnSend keeps them only while the
    // same set is shown again; on a change of set the new values replace them.
    if (!saveEnabled && !(m_reshowing && sendEnabled)) {
        if (load)
            load();
        // Set only on a load, unlike m_motorSetShown above, so the two differ while kept edits
        // still belong to an earlier set.
        m_valuesMotorSet = motor;
        // A speed of 0 is replaced by half the maximum: with a limit of 3000 the edit shows 1500.
        if (EditSetSpeed->GetValue() == 0)
            EditSetSpeed->SetValue(EditSetSpeed->MaxRange() / 2);
        // a new scale ends the recording, which only a change of the set may do
        if (!(m_reshowing && isSampling()))
            setGraphScale(rntValue(E_RNT_MOTOR_SET));
    }
    // filling the edits fired their value-changed events
    BtnSend->setEnabled(sendEnabled);
    BtnSave->setEnabled(saveEnabled);
}

void TBaseFormMeasureTool::showActiveMotor()
{
    const int motor = rntValue(E_RNT_MOTOR_SET);
    // Refilling the list loses its current entry, so the active set is chosen afterwards.
    setMotorList();
    CbActMotor->setCurrentIndex(motor);
    {
        // the data set may have changed meanwhile; the page's own state stays
        const QScopedValueRollback reshowing(m_reshowing, motor == m_motorSetShown);
        changedMotor(motor);
    }
    // Started last, so that the first tick finds list and values already in place.
    TimerUpdate->start();
}

void TBaseFormMeasureTool::loadTrialValues(int motor)
{
    // The ranges are set on each reload, the values only when reloadMotorValues allows it.
    reloadMotorValues(
        motor, [this]() { m_trial->setMotorRanges(); },
        [this, motor]() { m_trial->loadValues(motor); });
}

int TBaseFormMeasureTool::pollAndDraw(int graphs)
{
    const bool speedFromPc = wduValue(E_WDU_ADV_SOURCE_SPEED_REFERENCE) != 0;
    // Named with its class, so that this very poll runs even when a derived class has its own
    // TimerUpdateTimer that calls pollAndDraw.
    TBaseFormMeasureTool::TimerUpdateTimer();
    if (rntValue(E_RNT_ONLINE) == 1) {
        // The speed can be edited only while the drive stands still and the reference comes from
        // the page. With another source the edit mirrors the reference in the run-time data.
        EditSetSpeed->setEnabled(rntValue(E_RNT_DRIVE_RUNNING) != 1 && speedFromPc);
        if (!speedFromPc)
            EditSetSpeed->SetValue(rntValue(E_RNT_SPEED_REFERENCE));
    }
    if (drawMeasureValues(graphs) != 0)
        return 1;
    // The first graph is scaled to the set speed, or to the largest one when the reference comes
    // from elsewhere. A set speed of 1500 gives an axis from 0 to 1650.
    const double speed = speedFromPc ? EditSetSpeed->GetValue() : EditSetSpeed->MaxRange();
    (void)setLimitsLeftAxis(0, 0.0, SPEED_AXIS_MARGIN * speed);
    return 0;
}

void TBaseFormMeasureTool::pollFiveCurves(CMotorData maximumCurrent)
{
    // The axes are left alone when the drawing reported a failure. The current limit comes from
    // the set chosen in the list, not from the recorded one.
    if (pollAndDraw(FIVE_CURVES) == 0)
        m_charts->setFiveCurveAxes(selectedMotorDatum(maximumCurrent));
}

void TBaseFormMeasureTool::recordFiveCurves()
{
    // The voltage is stored as a whole percentage of the maximum voltage. Without data the row is
    // empty.
    recordSample(m_data ? ValueRow{rntNumber(E_RNT_CURVE_VALUE), rntNumber(E_RNT_CURRENT),
                                   double(getPercentVoltage(rntValue(E_RNT_VOLTAGE))),
                                   rntNumber(RUN_TIME_7)}
                        : ValueRow());
}

TBaseFormMeasureTool::PrintRow
TBaseFormMeasureTool::motorDatumRow(unsigned label, CMotorData id, unsigned unit) const
{
    // Taken from the recorded set, so that a printout matches its curves after a change of motor.
    // One decimal is kept: 12.34 prints as 12.3.
    return {getFormText(MAIN, label),
            QString::number(recordedMotorDatum(id), 'f', 1) + u' ' + getFormText(UNIT, unit)};
}

TBaseFormMeasureTool::PrintRow TBaseFormMeasureTool::motorBitRow(unsigned label, CMotorData id,
                                                                 int bit) const
{
    // The shift binds before the &. A value of 6 gives Yes for bit 1, as 6 >> 1 is 3, and No for
    // bit 0.
    const bool set = (int(recordedMotorDatum(id)) >> bit & 1) != 0;
    return {getFormText(MAIN, label), set ? QStringLiteral("Yes") : QStringLiteral("No")};
}

double TBaseFormMeasureTool::recordedMotorDatum(CMotorData id) const
{
    return m_data ? m_data->getData(id, recordedMotorSet()).getNumber() : 0.0;
}

double TBaseFormMeasureTool::selectedMotorDatum(CMotorData id) const
{
    // An empty list has the index -1, which is read as set 0.
    return m_data ? m_data->getData(id, std::max(0, CbActMotor->currentIndex())).getNumber()
                  : 0.0;
}

QList<TBaseFormMeasureTool::PrintRow> TBaseFormMeasureTool::trialPrintRows() const
{
    QList<PrintRow> rows{
        {EditSetSpeedL->text(), EditSetSpeed->text() + u' ' + LabelUnitSpeed->text()}};
    // -1 is passed while valuesShowRecordedSet() holds, otherwise the number of the recorded set.
    rows << m_trial->printRows(valuesShowRecordedSet() ? -1 : recordedMotorSet());
    return rows;
}

int TBaseFormMeasureTool::printParamRows(CPrinterDevice *printer, CPageRect *page, int &y,
                                         const QList<PrintRow> &rows)
{
    return CMeasurePrintout::printParamRows(printer, page, y, rows);
}

int TBaseFormMeasureTool::appendParmLines(QStringList *list, const QList<PrintRow> &rows)
{
    return m_printout.appendParmLines(list, rows);
}

void TBaseFormMeasureTool::changeEditValue(TKQRealEdit *edit, double delta)
{
    CMeasureTrialValues::changeEditValue(edit, delta);
}

void TBaseFormMeasureTool::AcPrintDlgExecute()
{
    // The work is handed over as a function, so _print can ask its question first and start the
    // job only on consent.
    _print([this](CPrinterDevice &printer) { return printMeasure(printer); });
}

void TBaseFormMeasureTool::AcPrintAdvDlgExecute()
{
    // the main window prints it; a file it could not write shows on the printer
    _print([this](CPrinterDevice &) {
        (void)sendMessage(CMainFormMessages::WM_PRINT_MEASURE, 0, 0);
        return 0;
    });
}

void TBaseFormMeasureTool::_print(const FPrintJob &job)
{
    if (!_canPrint())
        return;
    m_printout.runJob(this, _printTitle(), job);
}

void TBaseFormMeasureTool::printJobRuns(bool runs)
{
    // The values under the mouse are hidden during the job and come back afterwards only if the
    // action is checked.
    m_charts->showValuesOnCursor(!runs && ACCursorValues->isChecked());
}

QString TBaseFormMeasureTool::_printTitle() const
{
    return PanelFormTitle->text() + QStringLiteral(" - ") + _recordedMotorName();
}

QString TBaseFormMeasureTool::_recordedMotorName() const
{
    // The name belongs to the recorded set, which may differ from the one in the list. Without
    // data the list's text has to do.
    return m_data ? m_data->getUniData(NSMD_UNI::NAME, recordedMotorSet()).getText()
                  : CbActMotor->currentText();
}

QString TBaseFormMeasureTool::printHeading() const
{
    return _recordedMotorName();
}

QString TBaseFormMeasureTool::printTitle() const
{
    return _printTitle();
}

QString TBaseFormMeasureTool::printText(const QString &section, unsigned index) const
{
    return getFormText(section, index);
}

int TBaseFormMeasureTool::printGraphCount() const
{
    return m_charts->graphs()->getGraphCnt();
}

int TBaseFormMeasureTool::printParameters(CPrinterDevice *printer, CPageRect *page, int &y)
{
    // Goes through setParamToPrinter, which moves y as far as it prints.
    return setParamToPrinter(printer, page, y);
}

int TBaseFormMeasureTool::printGraph(CPrinterDevice *printer, CPageRect *page,
                                     const QRect &area, int graph)
{
    return setGraphToPrinter(printer, page, area, graph);
}

int TBaseFormMeasureTool::printParameterLines(QStringList *list)
{
    return _getParmPrintList(list);
}

int TBaseFormMeasureTool::printGraphPictures(QList<QPicture> *list)
{
    return _getGraphPrintList(list);
}

int TBaseFormMeasureTool::printGraphPicture(CPageRect *page, QPicture &picture, int graph)
{
    return getGraph(page, picture, graph);
}

int TBaseFormMeasureTool::rntValue(int id) const
{
    // Without data the result is 0, which TimerUpdateTimer takes for offline.
    return m_data ? m_data->getRntData(ERunTimeData(id)).getInt() : 0;
}

double TBaseFormMeasureTool::rntNumber(int id) const
{
    return m_data ? m_data->getRntData(ERunTimeData(id)).getNumber() : 0.0;
}

int TBaseFormMeasureTool::wduValue(int id) const
{
    // Without data the result is 0, the same as a motor selection or speed reference that does not
    // come from the page.
    return m_data ? m_data->getData(CWduData(id)).getInt() : 0;
}

bool TBaseFormMeasureTool::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The shortcuts have the first say, then the speed edit, then the trial values. The first to
    // handle a key ends its way, so the focused widget does not receive it.
    if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (m_shortcuts->keyPressed(key))
            return true;
        if (watched == EditSetSpeed && EditSetSpeedKeyDown(key))
            return true;
        if (m_trial->keyDown(watched, key))
            return true;
    }
    // Not swallowed: the pane still gets its own resize event after the charts have been adapted.
    if (watched == PaneGraph && type == QEvent::Resize)
        PageCtrlCurveResize();
    return TBaseFormTool::eventFilter(watched, event);
}

void TBaseFormMeasureTool::_buildControls()
{
    // Creates the widgets, so it has to run before the connections below.
    setupControls(*this, PanelBackGround);
    TimerUpdate = new CPageRefresh(this, m_data, std::chrono::milliseconds(UPDATE_INTERVAL_MS),
                                   [this](const CCustomData &) { TimerUpdateTimer(); });
    TimerUpdate->setObjectName(QStringLiteral("TimerUpdate"));
    // No polling during construction; showActiveMotor starts it once the page has its motor set.
    TimerUpdate->stop();
    CUserLevel::setTag(TimerUpdate, TAG_TIMER_UPDATE);
    TimerData = new QTimer(this);
    TimerData->setObjectName(QStringLiteral("TimerData"));
    TimerData->setInterval(DATA_INTERVAL_MS);
    connect(TimerData, &QTimer::timeout, this, &TBaseFormMeasureTool::TimerDataTimer);
    _connectControls();
}

void TBaseFormMeasureTool::_connectControls()
{
    // activated comes from the user's choice alone. setCurrentIndex in the poll therefore cannot
    // send a motor command.
    connect(CbActMotor, &QComboBox::activated, this, &TBaseFormMeasureTool::CbActMotorClick);
    EditSetSpeed->installEventFilter(this);
    connect(EditSetSpeed, &TKQIntEdit::OnValueChanged, this,
            &TBaseFormMeasureTool::EditSetSpeedValueChanged);
    connect(UpDownSpeed, &TCSpinButton::UpClick, this, &TBaseFormMeasureTool::UpDownSpeedUpClick);
    connect(UpDownSpeed, &TCSpinButton::DownClick, this,
            &TBaseFormMeasureTool::UpDownSpeedDownClick);
    connect(BtnSend, &QPushButton::clicked, this, [this]() { BtnSendClick(); });
    connect(BtnSave, &QPushButton::clicked, this, [this]() { BtnSaveClick(); });
    connect(CBAutomatic, &QCheckBox::clicked, this, &TBaseFormMeasureTool::CBAutomaticClick);
    connect(EditTime, &QSpinBox::valueChanged, this, &TBaseFormMeasureTool::EditTimeChange);
    connect(BtnStart, &QPushButton::clicked, this, &TBaseFormMeasureTool::BtnStartClick);
    connect(BtnStop, &QPushButton::clicked, this, &TBaseFormMeasureTool::BtnStopClick);
    PaneGraph->installEventFilter(this);
    connect(BtnPaneCtrl, &QToolButton::clicked, this, &TBaseFormMeasureTool::BtnPaneCtrlClick);
    // Covers dragging the handle. Setting sizes by code does not emit this signal, so
    // BtnPaneCtrlClick updates the arrow itself.
    connect(SplitterPanel, &QSplitter::splitterMoved, this,
            [this](int, int) { _showPaneCtrlState(); });
    connect(BtnCtrlStartOn, &QPushButton::clicked, this,
            &TBaseFormMeasureTool::BtnCtrlStartOffClick);
    connect(BtnCtrlStopOn, &QPushButton::clicked, this,
            &TBaseFormMeasureTool::BtnCtrlStopOnClick);
    connect(BtnCtrlConvOn, &QPushButton::clicked, this,
            &TBaseFormMeasureTool::BtnCtrlConvOnClick);
    connect(BtnCtrlReset, &QPushButton::clicked, this, &TBaseFormMeasureTool::BtnCtrlResetClick);
    connect(BtnCtrlDirection, &QPushButton::clicked, this,
            &TBaseFormMeasureTool::BtnCtrlDirectionClick);
    connect(ACCursorValues, &QAction::triggered, this,
            &TBaseFormMeasureTool::ACCursorValuesExecute);
    connect(AcPrintDlg, &QAction::triggered, this, &TBaseFormMeasureTool::AcPrintDlgExecute);
    connect(AcPrintAdvDlg, &QAction::triggered, this,
            &TBaseFormMeasureTool::AcPrintAdvDlgExecute);
}

void TBaseFormMeasureTool::_buildParts()
{
    // Built in order of dependence: the recording takes a reference to the charts, and the drive
    // panel one to the recording.
    m_charts = std::make_unique<CMeasureCharts>(
        CMeasureCharts::sControls{PaneGraph, PopupMenu, GBCurves,
                                  {CheckCurve1, CheckCurve2, CheckCurve3, CheckCurve4,
                                   CheckCurve5}},
        [this](unsigned index) { return getFormText(MEASURE, index); });
    // The callbacks are evaluated when called, so the recording sees the current speed and the
    // current tab rather than their values at construction.
    m_recording = std::make_unique<CMeasureRecording>(
        CMeasureRecording::sControls{TimerData, CBAutomatic, GBCtrl, EditTime, BtnStart, BtnStop},
        *m_charts, m_data,
        CMeasureRecording::sHost{
            [this](int id) { return rntValue(id); },
            [this]() { return EditSetSpeed->GetValue(); },
            [this]() { return PageCtrlCurve->currentWidget() == TabSheetCurve; }});
    m_drive = std::make_unique<CMeasureDrivePanel>(
        CMeasureDrivePanel::sControls{BtnCtrlStartOn, BtnCtrlStopOn, BtnCtrlConvOn, BtnCtrlReset,
                                      BtnCtrlDirection, BtnCtrlCalibrate, LMDLImage,
                                      EditSetSpeed},
        *m_recording, m_data,
        CMeasureDrivePanel::sHost{
            [this](int id) { return rntValue(id); }, [this](int id) { return wduValue(id); },
            [this](quint8 index, QByteArrayView data) {
                return sendDeviceCommand(m_device, index, data);
            }});
    // Device access stays in the page: single calls, batches, the converter state and status
    // messages each go through a callback, and m_trial is not handed the device itself.
    m_trial = std::make_unique<CMeasureTrialValues>(
        CMeasureTrialValues::sControls{PanelParam, BtnSend, BtnSave}, m_data,
        CMeasureTrialValues::sHost{
            [this](int id) { return rntValue(id); },
            [this](const QString &section, unsigned index) {
                return getFormText(section, index);
            },
            [this](const CMeasureTrialValues::FDeviceCall &call) {
                return runDeviceOperation(m_device, call);
            },
            [this](const CMeasureTrialValues::FDeviceCall &calls) {
                return runDeviceBatch(m_device, calls);
            },
            [this]() { return askConverterState(m_device); },
            [this](int index) {
                sendMessage(CMainFormMessages::WM_STATUS_TEXT, index,
                            CMainFormMessages::statusLParam(E_STATE_ERROR, true));
            }});
    // The filter also sees keys while this page is hidden, so the shortcuts are given a way to ask
    // for its visibility. A click goes to m_drive, which already exists here.
    m_shortcuts = std::make_unique<CMeasureShortcuts>(CMeasureShortcuts::sHost{
        [this]() { return isVisible(); },
        [this](CMeasureShortcuts::EButton button) { m_drive->clickIfAllowed(button); }});
}

void TBaseFormMeasureTool::BtnPaneCtrlClick()
{
    const QList<int> sizes = SplitterPanel->sizes();
    // The total is kept while the pane toggles. With sizes 0 and 900 and a pane of 240 the first
    // click gives 240 and 660, the next 0 and 900. The other side does not go below 0 in a narrow
    // window.
    const int total = sizes.value(0) + sizes.value(1);
    const int pane = sizes.value(0) > 0
                         ? 0
                         : std::max(SPLITTER_POSITION, PaneCtrl->sizeHint().width());
    SplitterPanel->setSizes({pane, std::max(0, total - pane)});
    _showPaneCtrlState();
}

void TBaseFormMeasureTool::_showPaneCtrlState()
{
    // The arrow and tool tip describe what the next click does: left and hide while the pane is
    // open, right and show while it is closed.
    const bool open = SplitterPanel->sizes().value(0) > 0;
    BtnPaneCtrl->setArrowType(open ? Qt::LeftArrow : Qt::RightArrow);
    BtnPaneCtrl->setToolTip(getFormText(CONTROL, open ? CONTROL_HIDE_PANE : CONTROL_SHOW_PANE));
}

void TBaseFormMeasureTool::_initBaseTexte()
{
    const auto main = [this](unsigned index) { return getFormText(MAIN, index); };
    const auto control = [this](unsigned index) { return getFormText(CONTROL, index); };
    PanelFormTitle->setText(main(MAIN_TITLE));
    PageCtrlCurve->setTabText(PageCtrlCurve->indexOf(TabSheetProfile), main(MAIN_PROFILE));
    PageCtrlCurve->setTabText(PageCtrlCurve->indexOf(TabSheetCurve), main(MAIN_CURVES));
    PanelStatusTitle->setText(main(MAIN_STATUS));
    LInfoConverter->setText(main(MAIN_CONVERTER));
    LInfoMotor->setText(main(MAIN_MOTOR));
    LInfoMsg->setText(main(MAIN_MESSAGE));
    LInfoMsg2->setText(main(MAIN_MESSAGE));
    // The numbers are positions in the Control section. Positions 1 and 2 serve both the drive's
    // buttons and those of the recording.
    PanelCtrlTitle->setText(control(0));
    BtnCtrlStartOn->setText(control(1));
    BtnStart->setText(control(1));
    BtnCtrlStopOn->setText(control(2));
    BtnStop->setText(control(2));
    BtnCtrlConvOn->setText(control(3));
    BtnCtrlReset->setText(control(4));
    BtnCtrlDirection->setText(control(5));
    BtnCtrlCalibrate->setText(control(6));
    CBAutomatic->setText(control(7));
    AcPrintDlg->setText(control(8));
    AcPrintAdvDlg->setText(control(9));
    ACCursorValues->setText(control(10));
    // The pane button's tool tip depends on its state, so it is renewed here when the language
    // changes.
    _showPaneCtrlState();
    // Both lamps carry the error text until a poll finds the device online and without a pending
    // error.
    LabelInfoStatus->setText(main(MAIN_LAMP_ERROR));
    LabelInfoStatus2->setText(main(MAIN_LAMP_ERROR));
}

void TBaseFormMeasureTool::_setBaseHelpContext()
{
    setHelpContext(BackPanelInfo1, HELP_INFO_PANEL);
    setHelpContext(BackPanelInfo2, HELP_INFO_PANEL);
    setHelpContext(LInfoConverter, HELP_CONVERTER);
    setHelpContext(CbActMotor, HELP_MOTOR);
    setHelpContext(LInfoMsg, HELP_MESSAGE);
    setHelpContext(LInfoMsg2, HELP_MESSAGE);
    setHelpContext(LabelInfoStatus, HELP_STATUS_LAMP);
    setHelpContext(BtnCtrlStartOn, HELP_START);
    setHelpContext(BtnCtrlStopOn, HELP_STOP);
    setHelpContext(BtnCtrlConvOn, HELP_CONVERTER_ON);
    setHelpContext(BtnCtrlReset, HELP_RESET);
    setHelpContext(BtnCtrlDirection, HELP_DIRECTION);
    setHelpContext(BtnCtrlCalibrate, HELP_CALIBRATE);
}

QString TBaseFormMeasureTool::_errorText(unsigned code)
{
    return deviceErrorText(m_device, code);
}
