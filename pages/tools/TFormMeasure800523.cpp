/*
 * Fills the measurement page with five curves and three trial edits, and prints the motor
 * settings. The constructor builds the edits and the graphs and then loads the texts; after that
 * the overrides pass timer ticks, motor changes and print requests to inherited helpers, adding
 * this page's row numbers and maximum-current datum. The magnetising and gain rows are decoded
 * here, from motor data 33 and 17.
 */
#include "TFormMeasure800523.h"

#include "CCustomData.h"

#include <iterator>

namespace
{
constexpr CMotorData MAXIMUM_CURRENT = CMotorData(4);
constexpr CMotorData HOLDING_CURRENT_ROW = CMotorData(16);
constexpr CMotorData GAIN_ROW = CMotorData(17);
constexpr CMotorData BITS_ROW = CMotorData(33);
// Bits 3 and 4 of motor datum 33 pick the magnetising text: a datum of 0x10 gives (16 >> 3) & 3 =
// 2, whatever the other bits hold.
constexpr int MAGNETISING_SHIFT = 3;
constexpr int MAGNETISING_MASK = 3;
constexpr int GAIN_TEXTS[] = {2, 0, 3, 1};
constexpr int SHOWN_CURVES = 3;

const QString MAIN = QStringLiteral("Main");
const QString MAGNETISING = QStringLiteral("MagnConstant");
const QString GAIN = QStringLiteral("GainCurrCtrl");
constexpr unsigned MAIN_CURRENT_ROW = 24;
constexpr unsigned MAIN_MAGNETISING_ROW = 25;
constexpr unsigned MAIN_GAIN_ROW = 26;
constexpr unsigned UNIT_CURRENT_ROW = 2;
constexpr unsigned MEASURE_TITLES[] = {7, 8, 9, 10, 11};
} // namespace

TFormMeasure800523::TFormMeasure800523(QWidget *owner, CqvnDeviceOperations *device,
                                       CCustomData *data)
    : TBaseFormMeasureTool(owner, device, data)
{
    buildTrialValues(TRIAL_VALUES);
    buildVariantGraphs(MEASURE_TITLES, GRAPHS, SHOWN_CURVES);
    (void)hideGraph(3);
    (void)hideGraph(4);
    setMaxVoltage(wduValue(E_WDU_VOLTAGE_BASE));
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
}

TFormMeasure800523::~TFormMeasure800523() = default;

void TFormMeasure800523::FormShow()
{
    showActiveMotor();
}

void TFormMeasure800523::changedMotor(int motor)
{
    loadTrialValues(motor);
}

void TFormMeasure800523::TimerUpdateTimer()
{
    pollFiveCurves(MAXIMUM_CURRENT);
}

void TFormMeasure800523::TimerDataTimer()
{
    recordFiveCurves();
}

// Data 0, 1, 2 and 3 give texts 2, 0, 3 and 1. A datum outside 0 to 3 gives text 0, the same as
// datum 1, so the table is not read past its ends.
int TFormMeasure800523::gainTextIndex(int datum)
{
    return datum >= 0 && datum < int(std::size(GAIN_TEXTS)) ? GAIN_TEXTS[datum] : 0;
}

int TFormMeasure800523::setParamToPrinter(CPrinterDevice *printer, CPageRect *page, int &y)
{
    QList<PrintRow> rows = trialPrintRows();
    const int bits = int(recordedMotorDatum(BITS_ROW));
    rows << motorDatumRow(MAIN_CURRENT_ROW, HOLDING_CURRENT_ROW, UNIT_CURRENT_ROW)
         << PrintRow(getFormText(MAIN, MAIN_MAGNETISING_ROW),
                     getFormText(MAGNETISING,
                                 unsigned((bits >> MAGNETISING_SHIFT) & MAGNETISING_MASK)))
         << PrintRow(getFormText(MAIN, MAIN_GAIN_ROW),
                     getFormText(GAIN, unsigned(gainTextIndex(int(recordedMotorDatum(GAIN_ROW))))));
    return printParamRows(printer, page, y, rows);
}

int TFormMeasure800523::_getParmPrintList(QStringList *list)
{
    return appendParmLines(list, trialPrintRows());
}
