/*
 * Sets up a measurement page with three graphs on the shared measuring base. The constructor
 * builds the trial edits, then the graphs, then loads the texts; after that one timer method
 * records samples and another polls, draws and sets the axes. For E_DEVICE_80_70 the curve value
 * is hidden on show and left out of the printed graphs.
 */
#include "TFormMeasure0431.h"


#include "CCustomData.h"
#include "NSDataConst.h"

#include <QPicture>


namespace
{
// Leaves 10 per cent of headroom above full scale.
constexpr double PERCENT_AXIS = 110.0;
constexpr CMotorData MAXIMUM_CURRENT = CMotorData(5);
constexpr int HIDDEN_CURVE = 1;          // the curve value, which type 70 does not give
constexpr unsigned MEASURE_TITLES[] = {7, 8, 9};
} // namespace

TFormMeasure0431::TFormMeasure0431(QWidget *owner, CqvnDeviceOperations *device,
                                   CCustomData *data)
    : TBaseFormMeasureTool(owner, device, data)
{
    buildTrialValues(TRIAL_VALUES);
    buildVariantGraphs(MEASURE_TITLES);
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
}

TFormMeasure0431::~TFormMeasure0431() = default;

void TFormMeasure0431::FormShow()
{
    // Both branches are needed: the code is read at each show, so a graph hidden earlier must be
    // able to return.
    if (wduValue(E_WDU_LOGIC_CODE) == NSDataConst::E_DEVICE_80_70)
        (void)hideGraph(HIDDEN_CURVE);
    else
        (void)showGraph(HIDDEN_CURVE);
    showActiveMotor();
}

void TFormMeasure0431::changedMotor(int motor)
{
    loadTrialValues(motor);
}

void TFormMeasure0431::TimerUpdateTimer()
{
    if (pollAndDraw(GRAPHS) != 0)
        return;
    (void)setLimitsLeftAxis(1, 0.0, PERCENT_AXIS);
    (void)setLimitsLeftAxis(2, 0.0, selectedMotorDatum(MAXIMUM_CURRENT));
}

void TFormMeasure0431::TimerDataTimer()
{
    // The order follows the graph indexes: the curve value belongs to graph 1 and the current to
    // graph 2, as the axis limits above assume.
    recordSample({rntNumber(E_RNT_CURVE_VALUE), rntNumber(E_RNT_CURRENT)});
}

int TFormMeasure0431::setParamToPrinter(CPrinterDevice *printer, CPageRect *page, int &y)
{
    return printParamRows(printer, page, y, trialPrintRows());
}

int TFormMeasure0431::_getParmPrintList(QStringList *list)
{
    return appendParmLines(list, trialPrintRows());
}

int TFormMeasure0431::_getGraphPrintList(QList<QPicture> *list)
{
    const bool withoutCurveValue = wduValue(E_WDU_LOGIC_CODE) == NSDataConst::E_DEVICE_80_70;
    // Here -1 matches no graph index, so no graph is left out.
    return graphPictureList(list, withoutCurveValue ? HIDDEN_CURVE : -1);
}
