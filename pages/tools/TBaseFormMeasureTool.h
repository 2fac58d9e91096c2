#pragma once

#include "CMeasureCharts.h"
#include "CMeasureDrivePanel.h"
#include "CMeasurePrintout.h"
#include "CMeasureRecording.h"
#include "CMeasureShortcuts.h"
#include "CMeasureToolControls.h"
#include "CMeasureTrialValues.h"
#include "TBaseFormTool.h"
#include "qvntoolforms_export.h"

#include "NSDataConst.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <span>
#include <utility>

class CCustomData;
class CGraph;
class CPageRect;
class CPageRefresh;
class CPrinterDevice;
class CqvnDeviceOperations;
class QAction;
class QCheckBox;
class QComboBox;
class QEvent;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHideEvent;
class QLabel;
class QImage;
class QMenu;
class QPicture;
class QPushButton;
class QShowEvent;
class QSpinBox;
class QSize;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolButton;
class TCSpinButton;
class TKQIntEdit;
class TKQRealEdit;

// The common part of the measurement pages: drive commands from the PC, the 100 ms status
// poll, the 40 ms recording of actual values drawn into the graph list, and the question on
// leaving while tried motor values wait to be stored. The variants add curves and parameters.
class QVNTOOLFORMS_EXPORT TBaseFormMeasureTool : public TBaseFormTool,
                                             public CMeasureToolControls,
                                             private CMeasurePrintout::ISource
{
    Q_OBJECT

public:
    static constexpr const char *TEXT_FILE = "MeasureTool";
    static constexpr int UPDATE_INTERVAL_MS = 100;
    static constexpr int DATA_INTERVAL_MS = 40;
    /// Device commands.
    static constexpr quint8 CMD_RESET = CMeasureDrivePanel::CMD_RESET;
    static constexpr quint8 CMD_CONVERTER_ON = CMeasureDrivePanel::CMD_CONVERTER_ON;
    static constexpr quint8 CMD_START = CMeasureDrivePanel::CMD_START;
    static constexpr quint8 CMD_STOP = CMeasureDrivePanel::CMD_STOP;
    static constexpr quint8 CMD_CONVERTER_OFF = CMeasureDrivePanel::CMD_CONVERTER_OFF;
    static constexpr quint8 CMD_SPEED_REFERENCE = CMeasureDrivePanel::CMD_SPEED_REFERENCE;
    static constexpr quint8 CMD_SELECT_MOTOR = 27;

    using ValueRow = QList<double>;
    using sTrialValue = CMeasureTrialValues::sTrialValue;
    using PrintRow = CMeasurePrintout::PrintRow;
    using FPrintJob = CMeasurePrintout::FPrintJob;
    using FPrinterChooser = CMeasurePrintout::FPrinterChooser;

    /// Loads the base texts; a variant's constructor ends with changeFormTextFile, which adds
    /// its own texts and help numbers.
    TBaseFormMeasureTool(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data);
    ~TBaseFormMeasureTool() override;

    int changeFormTextFile(EGLanguage language) override;

    bool getStartMem() const { return m_drive->getStartMem(); }
    void setStartMem(bool on) { m_drive->setStartMem(on); }
    int graphCount() const { return m_charts->graphCount(); }
    int measureTime() const { return m_recording->measureTime(); }
    int sampleTime() const { return m_recording->sampleTime(); }
    /// The recording, null before the first one.
    const QList<ValueRow> *valueBuffer() const { return m_recording->valueBuffer(); }
    CGraph *graphs() const { return m_charts->graphs(); }
    /// The picture index the direction image shows.
    int directionImage() const { return m_drive->directionImage(); }

    virtual void changedMotor(int motor);
    virtual void setMaxVoltage(int voltage);
    virtual int getPercentVoltage(int voltage) const;
    /// Whether the page may be left; asks when tried values wait to be stored.
    virtual bool hideQuery() { return m_trial->hideQuery(); }
    /// The show handler; the base has none. The program's show of the page only: a page
    /// shown again keeps its recording and the values typed in it (showActiveMotor).
    virtual void FormShow();
    /// Tries the edits' values in the drive; the data model keeps the stored ones.
    virtual void BtnSendClick() { m_trial->BtnSendClick(); }
    /// Stores the tried values in the data model and makes the drive persist them.
    virtual void BtnSaveClick() { m_trial->BtnSaveClick(); }
    /// The trial edits' value-changed events (edit 3 shares the first): Send on, Save off.
    void EditSetValue1ValueChanged() { m_trial->EditSetValueValueChanged(); }
    void EditSetValue2ValueChanged() { m_trial->EditSetValueValueChanged(); }
    /// Check box 1 to 5 shows or hides its graph; the shown graphs share the pane.
    void CheckCurveClick(int box) { m_charts->CheckCurveClick(box); }

    // Printing.
    /// Replaces the print dialog (tests); an empty chooser brings the dialog back.
    void setPrinterChooser(FPrinterChooser chooser);
    /// The printer of the print job that runs; null outside a job.
    CPrinterDevice *currentPrinter() const { return m_printout.currentPrinter(); }
    /// The direct printout: heading, parameter rows and every graph, graphs 3 and 4 on a
    /// second sheet; as many copies as the print dialog asked for. 0 when printed.
    int printMeasure(CPrinterDevice &printer) { return m_printout.printMeasure(printer); }
    /// The parameter rows from y on; y is left at the last row. The base prints nothing.
    virtual int setParamToPrinter(CPrinterDevice *printer, CPageRect *page, int &y);
    /// One row: the label at the left border, the value at PRINT_PAGE_LEFTV.
    virtual int drawParamOnPrinter(CPrinterDevice *canvas, CPageRect *page, int y,
                                   const QString &label, const QString &value);
    /// A graph in print look for the page; 0 when made. The picture's bounding rectangle
    /// is the frame to stretch.
    virtual int getGraph(CPageRect *page, QPicture &picture, int graph);
    /// A graph stretched into an area of the page; a graph that cannot be made leaves it blank.
    virtual int setGraphToPrinter(CPrinterDevice *printer, CPageRect *page, const QRect &area,
                                  int graph);
    /// The lists of the extended printout; 1 for a null list.
    int getHeaderPrintList(QStringList *list) { return m_printout.getHeaderPrintList(list); }
    int getParmPrintList(QStringList *list) { return m_printout.getParmPrintList(list); }
    /// The graphs' pictures in print look for the current printer; the caller keeps them.
    int getGraphPrintList(QList<QPicture> *list) { return m_printout.getGraphPrintList(list); }
    static QImage pictureImage(const QPicture &picture, const QSize &size);
    static QImage printImage(const QPicture &picture, const CPageRect &page);

    // Graph operations; 1 without graph list.
    int createGraphs(int count) { return m_charts->createGraphs(count); }
    int setGraphTitle(int graph, const QString &title);
    int clearGraph(int graph) { return m_charts->clearGraph(graph); }
    int showGraph(int graph) { return m_charts->showGraph(graph); }
    int hideGraph(int graph) { return m_charts->hideGraph(graph); }
    int addf64XY(int graph, double x, double y) { return m_charts->addf64XY(graph, x, y); }
    int setLimitsLeftAxis(int graph, double minimum, double maximum);
    int setLimitsBottomAxis(int graph, double minimum, double maximum);

    // Recording.
    void initMeasure() { m_recording->initMeasure(); }
    void startDataTimer() { m_recording->startDataTimer(); }
    void stopDataTimer() { m_recording->stopDataTimer(); }
    bool isSampling() const { return m_recording->isSampling(); }
    void setGraphScale(int motor) { m_recording->setGraphScale(motor); }
    int getMeasureTime(int motor) const { return m_recording->getMeasureTime(motor); }
    void getDrawTimeValue(int &time) { m_recording->getDrawTimeValue(time); }
    /// Appends the rows not handed out yet; 1 for a null list.
    int getMeasureResults(QList<ValueRow> *rows) { return m_recording->getMeasureResults(rows); }
    /// The motor set of the curves: the active one when the last recording began, else the
    /// active one now.
    int recordedMotorSet() const;
    int drawMeasureValues(int count) { return m_recording->drawMeasureValues(count); }
    void setMotorList();

    // Handlers.
    virtual void TimerUpdateTimer();
    /// The sampling tick; the variants record their channels with recordSample.
    virtual void TimerDataTimer();
    void CbActMotorClick();
    void BtnCtrlStartOffClick() { m_drive->BtnCtrlStartOffClick(); }
    void BtnCtrlStopOnClick() { m_drive->BtnCtrlStopOnClick(); }
    void BtnCtrlConvOnClick() { m_drive->BtnCtrlConvOnClick(); }
    void BtnCtrlResetClick() { m_drive->BtnCtrlResetClick(); }
    void BtnCtrlDirectionClick() { m_drive->BtnCtrlDirectionClick(); }
    void CBAutomaticClick() { m_recording->CBAutomaticClick(); }
    void EditTimeChange() { m_recording->EditTimeChange(); }
    void BtnStartClick() { m_recording->BtnStartClick(); }
    void BtnStopClick() { m_recording->BtnStopClick(); }
    void PageCtrlCurveResize() { m_charts->resizeGraphs(); }
    /// Opens the recording controls beside the graphs, or folds them away again.
    void BtnPaneCtrlClick();
    /// Page up and down run ten steps, cursor up and down one; true when the key was taken.
    bool EditSetSpeedKeyDown(int key) { return m_drive->EditSetSpeedKeyDown(key); }
    void EditSetSpeedValueChanged() { m_drive->EditSetSpeedValueChanged(); }
    void UpDownSpeedUpClick() { m_drive->UpDownSpeedUpClick(); }
    void UpDownSpeedDownClick() { m_drive->UpDownSpeedDownClick(); }
    void ACCursorValuesExecute();
    /// "Print...": the direct printout, after the question and the print dialog.
    void AcPrintDlgExecute();
    /// "Print (Extendet) ...": asks the main window for the extended printout.
    void AcPrintAdvDlgExecute();
    /// F6 to F11 while this page is shown: each clicks its drive button when that is visible
    /// and enabled, and is handled in any case. On any other page every key passes.
    void AppEventsShortCutShortCut(int key, bool &handled);
    void FormHide();
    /// The spin buttons and keys of the variants' real-number edits.
    void OnUpClick(QObject *sender) { m_trial->OnUpClick(sender); }
    void OnDownClick(QObject *sender) { m_trial->OnDownClick(sender); }
    bool OnKeyDown(QObject *sender, int key) { return m_trial->OnKeyDown(sender, key); }
    /// Value + delta within the edit's limits; its value-changed event fires with error 0.
    void changeEditValue(TKQRealEdit *edit, double delta);

    // Timers; the controls come from CMeasureToolControls.
    CPageRefresh *TimerUpdate = nullptr;
    QTimer *TimerData = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    // What the variants share.
    /// The graphs with their "Measure" titles; with boxes > 0 the curve choice is shown with
    /// that many check boxes, the first `checked` of them checked.
    void buildVariantGraphs(std::span<const unsigned> titles, int boxes = 0, int checked = 0);
    /// The edit rows EditSetValue1.. in the parameter panel; Send and Save try and store them.
    void buildTrialValues(std::span<const sTrialValue> values);
    TKQRealEdit *trialEdit(int value) const { return m_trial->trialEdit(value); }
    int trialValueCount() const { return m_trial->count(); }
    /// The texts of the variants' parameter panel, graphs and check boxes.
    void initVariantTexte();
    /// Help numbers of Send, Save, the speed and the trial edits.
    void setVariantHelpContext();
    /// The motor change of the variants: the speed maximum; with Send and Save kept as they
    /// are, load runs only while no tried values wait, after which a speed of 0 becomes half
    /// the maximum and the recording follows the active set. load runs after prepare.
    /// Shown again on the set it showed, the page keeps values typed and not sent as well,
    /// and a recording that runs.
    void reloadMotorValues(int motor, const std::function<void()> &prepare,
                           const std::function<void()> &load);
    /// The variants' show handler: the motor list, the active set chosen and loaded (a set
    /// that changed while the page was hidden as a motor change), the status poll on.
    void showActiveMotor();
    /// reloadMotorValues with the trial edits' motor data.
    void loadTrialValues(int motor);
    /// The variants' poll: the base poll, the speed edit by its source, then the drawing with
    /// the speed axis set. 0 when it drew.
    int pollAndDraw(int graphs);
    /// The poll and the sample of the five curves (speed, curve value, current, voltage
    /// percentage, run-time value 7) of the series-80 types 71 and 72 and the series-82 drive;
    /// the current axis up to the motor datum.
    void pollFiveCurves(CMotorData maximumCurrent);
    void recordFiveCurves();
    /// The speed row, then one row per trial edit, with the values of the recorded set.
    QList<PrintRow> trialPrintRows() const;
    /// Whether the edits show the values of the set the curves were recorded with; when not,
    /// the printouts take that set's values from the data model.
    bool valuesShowRecordedSet() const { return m_valuesMotorSet == recordedMotorSet(); }
    /// Rows of the direct printout from y on, y left at the last.
    int printParamRows(CPrinterDevice *printer, CPageRect *page, int &y,
                       const QList<PrintRow> &rows);
    /// Heading and one line per row for the extended printout.
    int appendParmLines(QStringList *list, const QList<PrintRow> &rows);
    /// A printout row of a motor datum of the recorded set: FormatFloat "0.0" and a unit.
    PrintRow motorDatumRow(unsigned label, CMotorData id, unsigned unit) const;
    /// A printout row "Yes" or "No" by a bit of a motor datum of the recorded set.
    PrintRow motorBitRow(unsigned label, CMotorData id, int bit) const;
    /// A motor datum of the set the curves were recorded with (recordedMotorSet).
    double recordedMotorDatum(CMotorData id) const;
    /// The direction picture's index; others are ignored.
    void _setDirectionImage(int index) { m_drive->setDirectionImage(index); }
    /// A motor datum of the set chosen in the motor list.
    double selectedMotorDatum(CMotorData id) const;

    virtual void _deleteValueBuffer() { m_recording->deleteValueBuffer(); }
    /// The variant's texts and help numbers; by default initVariantTexte and
    /// setVariantHelpContext.
    virtual void _initTexte() { initVariantTexte(); }
    virtual void _setHelpContext() { setVariantHelpContext(); }
    /// Asks before printing while edited values wait to be sent or the data set is modified.
    virtual bool _canPrint();
    /// The parameter lines of the extended printout; the base adds nothing.
    virtual int _getParmPrintList(QStringList *list);
    /// One picture per graph, hidden ones included.
    virtual int _getGraphPrintList(QList<QPicture> *list);
    /// One picture per graph for the current printer, but for the one left out (-1: none).
    int graphPictureList(QList<QPicture> *list, int leftOut);

    /// One sampling step: ends or restarts the recording at its length, else appends the
    /// row time, |speed|, then the channels (missing ones 0), and advances the sample time.
    void recordSample(const ValueRow &channels) { m_recording->recordSample(channels); }
    /// The motor set the tried values went to; the variants set it at a successful send and
    /// clear it (-1) once they are stored or restored.
    void setTrialMotorSet(int motor) { m_trial->setTrialMotorSet(motor); }
    /// Save of tried values: the converter question, the values into the motor set they were
    /// tried in, the data set marked modified, then the device call; Save off once it succeeds.
    void storeTrialValues(const std::function<void(int motor)> &intoModel,
                          const std::function<int(CqvnDeviceOperations &, int motor)> &store)
    {
        m_trial->storeValues(intoModel, store);
    }
    /// The motor set to store or restore the tried values in: the one they were sent to, or
    /// the active one when none was recorded.
    int trialMotorSet() const { return m_trial->trialMotorSet(); }
    /// Run-time and device values of the data model as integers.
    int rntValue(int id) const;
    int wduValue(int id) const;
    double rntNumber(int id) const;

    bool eventFilter(QObject *watched, QEvent *event) override;

    CCustomData *const m_data;                  // borrowed: the main window owns it
    CqvnDeviceOperations *const m_device;       // borrowed: the polling thread

private:
    int _loadTexts(EGLanguage language, bool withVariant);
    void _buildControls();
    /// The parts on the built controls.
    void _buildParts();
    /// The controls' signals to the page's handlers, and its key filter on the edits.
    void _connectControls();
    void _initBaseTexte();
    void _setBaseHelpContext();
    void _setAllBottomAxes(double seconds) { m_charts->setAllBottomAxes(seconds); }
    /// The bar's button points the way the control pane would move, and says so.
    void _showPaneCtrlState();
    QString _errorText(unsigned code);
    /// Question, print dialog, and the job with the cursor values off.
    void _print(const FPrintJob &job);
    QString _printTitle() const;
    /// The name of the set the curves were recorded with.
    QString _recordedMotorName() const;
    // What the printouts take from the page.
    QString printHeading() const override;
    QString printTitle() const override;
    QString printText(const QString &section, unsigned index) const override;
    int printGraphCount() const override;
    int printParameters(CPrinterDevice *printer, CPageRect *page, int &y) override;
    int printGraph(CPrinterDevice *printer, CPageRect *page, const QRect &area,
                   int graph) override;
    int printParameterLines(QStringList *list) override;
    int printGraphPictures(QList<QPicture> *list) override;
    int printGraphPicture(CPageRect *page, QPicture &picture, int graph) override;
    void printJobRuns(bool runs) override;

    std::unique_ptr<CMeasureCharts> m_charts;   // owned; its graphs live in PaneGraph
    std::unique_ptr<CMeasureDrivePanel> m_drive;        // owned; on the bottom panel's buttons
    int m_maxVoltage = 1;
    int m_motorSetShown = -1;       // the set the page last followed
    int m_valuesMotorSet = -1;      // the set whose values the edits were filled with
    bool m_reshowing = false;       // while a show finds the set the page followed
    std::unique_ptr<CMeasureRecording> m_recording;     // owned; the sampling timer is TimerData
    std::unique_ptr<CMeasureTrialValues> m_trial;       // owned; its rows in PanelParam
    std::unique_ptr<CMeasureShortcuts> m_shortcuts;     // owned
    CMeasurePrintout m_printout{*this};         // both printouts, on this page's texts
};
