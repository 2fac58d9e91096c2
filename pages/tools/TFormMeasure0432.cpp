/*
 * Sets up a measurement page with two graphs on the shared measuring base. The constructor builds
 * the trial edits and graphs before it loads the texts; the timer methods then record the current
 * and redraw. Trial values are loaded again for each motor reported through changedMotor.
 */
#include "TFormMeasure0432.h"

namespace
{
constexpr CMotorData MAXIMUM_CURRENT = CMotorData(5);
constexpr CMotorData CURRENT_ROW = CMotorData(15);
constexpr CMotorData BITS_ROW = CMotorData(19);
constexpr int CONTROL_BIT = 5;
constexpr unsigned MAIN_CURRENT_ROW = 27;
constexpr unsigned MAIN_CONTROL_ROW = 28;
constexpr unsigned UNIT_CURRENT_ROW = 1;
constexpr unsigned MEASURE_TITLES[] = {7, 9};
} // namespace

TFormMeasure0432::TFormMeasure0432(QWidget *owner, CqvnDeviceOperations *device,
                                   CCustomData *data)
    : TBaseFormMeasureTool(owner, device, data)
{
    buildTrialValues(TRIAL_VALUES);
    buildVariantGraphs(MEASURE_TITLES);
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
}

TFormMeasure0432::~TFormMeasure0432() = default;

void TFormMeasure0432::FormShow()
{
    showActiveMotor();
}

void TFormMeasure0432::changedMotor(int motor)
{
    loadTrialValues(motor);
}

void TFormMeasure0432::TimerUpdateTimer()
{
    // The current axis is set after each successful poll, so it follows the maximum of whichever
    // motor is selected.
    if (pollAndDraw(GRAPHS) == 0)
        (void)setLimitsLeftAxis(1, 0.0, selectedMotorDatum(MAXIMUM_CURRENT));
}

void TFormMeasure0432::TimerDataTimer()
{
    recordSample({rntNumber(E_RNT_CURRENT)});
}

int TFormMeasure0432::setParamToPrinter(CPrinterDevice *printer, CPageRect *page, int &y)
{
    QList<PrintRow> rows = trialPrintRows();
    // These two rows are added for the printer only; _getParmPrintList uses the trial rows alone.
    rows << motorDatumRow(MAIN_CURRENT_ROW, CURRENT_ROW, UNIT_CURRENT_ROW)
         << motorBitRow(MAIN_CONTROL_ROW, BITS_ROW, CONTROL_BIT);
    return printParamRows(printer, page, y, rows);
}

int TFormMeasure0432::_getParmPrintList(QStringList *list)
{
    return appendParmLines(list, trialPrintRows());
}
