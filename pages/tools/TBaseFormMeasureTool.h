#pragma once

#include "CMeasureDrivePanel.h"
#include "CMeasurePrintout.h"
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
class CMeasureCharts;
class CMeasureRecording;
class CMeasureShortcuts;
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
                                             private CMeasurePrintout::ISource
{
    Q_OBJECT

public:
    static constexpr const char *TEXT_FILE = "MeasureTool";
    static constexpr int UPDATE_INTERVAL_MS = 100;
    static constexpr int DATA_INTERVAL_MS = 40;
    static constexpr int SPEED_STEP = CMeasureDrivePanel::SPEED_STEP;
    static constexpr int SPEED_PAGE_STEPS = CMeasureDrivePanel::SPEED_PAGE_STEPS;
    /// Status texts of a motor change refused while the converter is on or while the motor
    /// set is chosen from elsewhere, and of a failed restore on leaving.
    static constexpr int STATUS_RESTORE_FAILED = CMeasureTrialValues::STATUS_RESTORE_FAILED;
    /// Device commands.
    static constexpr quint8 CMD_RESET = CMeasureDrivePanel::CMD_RESET;
    static constexpr quint8 CMD_CONVERTER_ON = CMeasureDrivePanel::CMD_CONVERTER_ON;
    static constexpr quint8 CMD_START = CMeasureDrivePanel::CMD_START;
    static constexpr quint8 CMD_STOP = CMeasureDrivePanel::CMD_STOP;
    static constexpr quint8 CMD_CONVERTER_OFF = CMeasureDrivePanel::CMD_CONVERTER_OFF;
    static constexpr quint8 CMD_SPEED_REFERENCE = CMeasureDrivePanel::CMD_SPEED_REFERENCE;
    static constexpr quint8 CMD_SELECT_MOTOR = 27;
    /// Indexes of the direction picture.
    static constexpr int DIRECTION_LEFT = CMeasureDrivePanel::DIRECTION_LEFT;
    static constexpr int DIRECTION_RIGHT = CMeasureDrivePanel::DIRECTION_RIGHT;
    static constexpr int DIRECTION_NEUTRAL = CMeasureDrivePanel::DIRECTION_NEUTRAL;
    /// Printout: where parameter values are printed, in mm from the paper's left edge.
    static constexpr int PRINT_PAGE_LEFTV = CMeasurePrintout::PRINT_PAGE_LEFTV;
    /// The question before printing ("Instruction" 2).
    static constexpr int INSTRUCTION_PRINT = CMeasurePrintout::INSTRUCTION_PRINT;
    /// The modified marker of the data set (device parameter 20, low byte).
    static constexpr int DATA_SET_MODIFIED = CMeasureTrialValues::DATA_SET_MODIFIED;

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

    bool getStartMem() const;
    void setStartMem(bool on);
    int graphCount() const;
    int measureTime() const;
    int sampleTime() const;
    /// The recording, null before the first one.
    const QList<ValueRow> *valueBuffer() const;
    CGraph *graphs() const;
    /// The picture index the direction image shows.
    int directionImage() const;

    virtual void changedMotor(int motor);
    virtual void setMaxVoltage(int voltage);
    virtual int getPercentVoltage(int voltage) const;
    /// Whether the page may be left; asks when tried values wait to be stored.
    virtual bool hideQuery();
    /// The show handler; the base has none.
    virtual void FormShow();
    /// Tries the edits' values in the drive; the data model keeps the stored ones.
    virtual void BtnSendClick();
    /// Stores the tried values in the data model and makes the drive persist them.
    virtual void BtnSaveClick();
    /// The trial edits' value-changed events (edit 3 shares the first): Send on, Save off.
    void EditSetValue1ValueChanged();
    void EditSetValue2ValueChanged();
    /// Check box 1 to 5 shows or hides its graph; the shown graphs share the pane.
    void CheckCurveClick(int box);

    // Printing.
    /// Replaces the print dialog (tests); an empty chooser brings the dialog back.
    void setPrinterChooser(FPrinterChooser chooser);
    /// The printer of the print job that runs; null outside a job.
    CPrinterDevice *currentPrinter() const { return m_printout.currentPrinter(); }
    /// The direct printout: heading, parameter rows and every graph, graphs 3 and 4 on a
    /// second sheet; as many copies as the print dialog asked for.
    void printMeasure(CPrinterDevice &printer);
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
    int getHeaderPrintList(QStringList *list);
    int getParmPrintList(QStringList *list);
    /// The graphs' pictures in print look for the current printer; the caller keeps them.
    int getGraphPrintList(QList<QPicture> *list);
    static QImage pictureImage(const QPicture &picture, const QSize &size);
    static QImage printImage(const QPicture &picture, const CPageRect &page);

    // Graph operations; 1 without graph list.
    int createGraphs(int count);
    int setGraphTitle(int graph, const QString &title);
    int clearGraph(int graph);
    int showGraph(int graph);
    int hideGraph(int graph);
    int addf64XY(int graph, double x, double y);
    int setLimitsLeftAxis(int graph, double minimum, double maximum);
    int setLimitsBottomAxis(int graph, double minimum, double maximum);

    // Recording.
    void initMeasure();
    void startDataTimer();
    void stopDataTimer();
    bool isSampling() const;
    void setGraphScale(int motor);
    int getMeasureTime(int motor) const;
    void getDrawTimeValue(int &time);
    /// Appends the rows not handed out yet; 1 for a null list.
    int getMeasureResults(QList<ValueRow> *rows);
    int drawMeasureValues(int count);
    void setMotorList();

    // Handlers.
    virtual void TimerUpdateTimer();
    /// The sampling tick; the variants record their channels with recordSample.
    virtual void TimerDataTimer();
    void CbActMotorClick();
    void BtnCtrlStartOffClick();
    void BtnCtrlStopOnClick();
    void BtnCtrlConvOnClick();
    void BtnCtrlResetClick();
    void BtnCtrlDirectionClick();
    void CBAutomaticClick();
    void EditTimeChange();
    void BtnStartClick();
    void BtnStopClick();
    void PageCtrlCurveResize();
    /// Opens the recording controls beside the graphs, or folds them away again.
    void BtnPaneCtrlClick();
    /// Page up and down run ten steps, cursor up and down one; true when the key was taken.
    bool EditSetSpeedKeyDown(int key);
    void EditSetSpeedValueChanged();
    void UpDownSpeedUpClick();
    void UpDownSpeedDownClick();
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
    void OnUpClick(QObject *sender);
    void OnDownClick(QObject *sender);
    bool OnKeyDown(QObject *sender, int key);
    /// Value + delta within the edit's limits; its value-changed event fires with error 0.
    void changeEditValue(TKQRealEdit *edit, double delta);

    // Controls that carry behaviour.
    QTabWidget *PageCtrlCurve = nullptr;
    QWidget *TabSheetProfile = nullptr;
    QWidget *TabSheetCurve = nullptr;
    QFrame *BGProfile = nullptr;
    QFrame *BGControl = nullptr;
    QFrame *BackPanelInfo1 = nullptr;
    QFrame *BackPanelInfo2 = nullptr;
    QLabel *PanelStatusTitle = nullptr;
    QLabel *LInfoConverter = nullptr;
    QLabel *LabelInfoConv = nullptr;
    QLabel *LInfoMotor = nullptr;
    QComboBox *CbActMotor = nullptr;
    QLabel *LInfoMsg = nullptr;
    QLabel *LInfoMsg2 = nullptr;
    QLabel *LabelStateMsg1 = nullptr;
    QLabel *LabelStateMsg2 = nullptr;
    QLabel *LabelInfoStatus = nullptr;
    QLabel *LabelInfoStatus2 = nullptr;
    QFrame *PanelParam = nullptr;
    QLabel *PanelParamTitle = nullptr;
    QLabel *EditSetSpeedL = nullptr;
    TKQIntEdit *EditSetSpeed = nullptr;
    TCSpinButton *UpDownSpeed = nullptr;
    QLabel *LabelUnitSpeed = nullptr;
    QPushButton *BtnSend = nullptr;
    QPushButton *BtnSave = nullptr;
    QSplitter *SplitterPanel = nullptr;
    QFrame *PaneCtrl = nullptr;
    QFrame *PaneGraph = nullptr;
    QToolButton *BtnPaneCtrl = nullptr;         // on the splitter bar
    QLabel *PanelCtrlTitle = nullptr;
    QCheckBox *CBAutomatic = nullptr;
    QGroupBox *GBCtrl = nullptr;
    QSpinBox *EditTime = nullptr;
    QPushButton *BtnStart = nullptr;
    QPushButton *BtnStop = nullptr;
    QGroupBox *GBCurves = nullptr;
    QCheckBox *CheckCurve1 = nullptr;
    QCheckBox *CheckCurve2 = nullptr;
    QCheckBox *CheckCurve3 = nullptr;
    QCheckBox *CheckCurve4 = nullptr;
    QCheckBox *CheckCurve5 = nullptr;
    QFrame *PanelBackCtrl = nullptr;
    QPushButton *BtnCtrlStartOn = nullptr;
    QPushButton *BtnCtrlStopOn = nullptr;
    QPushButton *BtnCtrlConvOn = nullptr;
    QPushButton *BtnCtrlReset = nullptr;
    QPushButton *BtnCtrlDirection = nullptr;
    QPushButton *BtnCtrlCalibrate = nullptr;
    QLabel *LMDLImage = nullptr;
    CPageRefresh *TimerUpdate = nullptr;
    QTimer *TimerData = nullptr;
    QAction *ACCursorValues = nullptr;
    QAction *AcPrintDlg = nullptr;
    QAction *AcPrintAdvDlg = nullptr;
    QMenu *PopupMenu = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    // What the variants share.
    /// The graphs with their "Measure" titles; with boxes > 0 the curve choice is shown with
    /// that many check boxes, the first `checked` of them checked.
    void buildVariantGraphs(std::span<const unsigned> titles, int boxes = 0, int checked = 0);
    /// The edit rows EditSetValue1.. in the parameter panel; Send and Save try and store them.
    void buildTrialValues(std::span<const sTrialValue> values);
    TKQRealEdit *trialEdit(int value) const;
    int trialValueCount() const;
    /// The texts of the variants' parameter panel, graphs and check boxes.
    void initVariantTexte();
    /// Help numbers of Send, Save, the speed and the trial edits.
    void setVariantHelpContext();
    /// The motor change of the variants: the speed maximum; with Send and Save kept as they
    /// are, load runs only while no tried values wait, after which a speed of 0 becomes half
    /// the maximum and the recording follows the active set. load runs after prepare.
    void reloadMotorValues(int motor, const std::function<void()> &prepare,
                           const std::function<void()> &load);
    /// The variants' show handler: the motor list, the active set chosen and loaded, the
    /// status poll on.
    void showActiveMotor();
    /// reloadMotorValues with the trial edits' motor data.
    void loadTrialValues(int motor);
    /// The variants' poll: the base poll, the speed edit by its source, then the drawing with
    /// the speed axis set. 0 when it drew.
    int pollAndDraw(int graphs);
    /// The speed row, then one row per trial edit.
    QList<PrintRow> trialPrintRows() const;
    /// Rows of the direct printout from y on, y left at the last.
    int printParamRows(CPrinterDevice *printer, CPageRect *page, int &y,
                       const QList<PrintRow> &rows);
    /// Heading and one line per row for the extended printout.
    int appendParmLines(QStringList *list, const QList<PrintRow> &rows);
    /// A printout row of a motor datum of the active set: FormatFloat "0.0" and a unit.
    PrintRow motorDatumRow(unsigned label, CMotorData id, unsigned unit) const;
    /// A printout row "Yes" or "No" by a bit of a motor datum of the active set.
    PrintRow motorBitRow(unsigned label, CMotorData id, int bit) const;
    /// A motor datum of the active set.
    double activeMotorDatum(CMotorData id) const;
    /// The direction picture's index; others are ignored.
    void _setDirectionImage(int index);
    /// A motor datum of the set chosen in the motor list.
    double selectedMotorDatum(CMotorData id) const;

    virtual void _deleteValueBuffer();
    virtual void _initTexte() = 0;
    virtual void _setHelpContext() = 0;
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
    void recordSample(const ValueRow &channels);
    /// The motor set the tried values went to; the variants set it at a successful send and
    /// clear it (-1) once they are stored or restored.
    void setTrialMotorSet(int motor);
    /// The motor set to store or restore the tried values in: the one they were sent to, or
    /// the active one when none was recorded.
    int trialMotorSet() const;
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
    void _buildProfileTab();
    void _buildCurveTab();
    void _buildBottomPanel();
    void _buildActions();
    void _initBaseTexte();
    void _setBaseHelpContext();
    void _setAllBottomAxes(double seconds);
    /// The bar's button points the way the control pane would move, and says so.
    void _showPaneCtrlState();
    QString _errorText(unsigned code);
    /// Question, print dialog, and the job with the cursor values off.
    void _print(const FPrintJob &job);
    QString _printTitle() const;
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
    std::unique_ptr<CMeasureRecording> m_recording;     // owned; the sampling timer is TimerData
    std::unique_ptr<CMeasureTrialValues> m_trial;       // owned; its rows in PanelParam
    std::unique_ptr<CMeasureShortcuts> m_shortcuts;     // owned
    CMeasurePrintout m_printout{*this};         // both printouts, on this page's texts
};
