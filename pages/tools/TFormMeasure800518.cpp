/*
 * Sets up a measurement page with three graphs on the shared measuring base. The constructor
 * builds the trial edits and graphs, hands over the voltage base and loads the texts; the timer
 * methods then record current and voltage percentage and redraw. Printing extends the trial rows,
 * while the parameter list uses them unchanged.
 */
#include "TFormMeasure800518.h"

namespace
{
// The voltage axis ends 10 per cent above full scale.
constexpr double PERCENT_AXIS = 110.0;
constexpr CMotorData MAXIMUM_CURRENT = CMotorData(4);
constexpr CMotorData CURRENT_ROW = CMotorData(13);
constexpr CMotorData BITS_ROW = CMotorData(33);
constexpr int CONTROL_BIT = 5;
constexpr unsigned MAIN_CURRENT_ROW = 27;
constexpr unsigned MAIN_CONTROL_ROW = 28;
constexpr unsigned UNIT_CURRENT_ROW = 1;
constexpr unsigned MEASURE_TITLES[] = {7, 9, 10};
} // namespace

TFormMeasure800518::TFormMeasure800518(QWidget *owner, CqvnDeviceOperations *device,
                                       CCustomData *data)
    : TBaseFormMeasureTool(owner, device, data)
{
    buildTrialValues(TRIAL_VALUES);
    buildVariantGraphs(MEASURE_TITLES, GRAPHS, GRAPHS);
    // Read from the data model once, when the page is built.
    setMaxVoltage(wduValue(E_WDU_VOLTAGE_BASE));
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
}

TFormMeasure800518::~TFormMeasure800518() = default;

void TFormMeasure800518::FormShow()
{
    showActiveMotor();
}

void TFormMeasure800518::changedMotor(int motor)
{
    loadTrialValues(motor);
}

void TFormMeasure800518::TimerUpdateTimer()
{
    // A non-zero result skips both axis updates for this tick.
    if (pollAndDraw(GRAPHS) != 0)
        return;
    // as its twins: the current up to the motor's maximum, the voltage in per cent
    (void)setLimitsLeftAxis(1, 0.0, selectedMotorDatum(MAXIMUM_CURRENT));
    (void)setLimitsLeftAxis(2, 0.0, PERCENT_AXIS);
}

void TFormMeasure800518::TimerDataTimer()
{
    // The order must match the axes set above: the current is graph 1, the voltage percentage
    // graph 2.
    recordSample({rntNumber(E_RNT_CURRENT), double(getPercentVoltage(rntValue(E_RNT_VOLTAGE)))});
}

int TFormMeasure800518::setParamToPrinter(CPrinterDevice *printer, CPageRect *page, int &y)
{
    QList<PrintRow> rows = trialPrintRows();
    // Appended after the trial rows, so the current and control-bit rows come last on paper.
    rows << motorDatumRow(MAIN_CURRENT_ROW, CURRENT_ROW, UNIT_CURRENT_ROW)
         << motorBitRow(MAIN_CONTROL_ROW, BITS_ROW, CONTROL_BIT);
    return printParamRows(printer, page, y, rows);
}

int TFormMeasure800518::_getParmPrintList(QStringList *list)
{
    return appendParmLines(list, trialPrintRows());
}
