/*
 * Fills the motor page's table with thirteen rows of edits, lists and labels and moves their
 * values between the screen and the current motor set. ROW_DESIGN and m_rows are both indexed by
 * the row number and drive building, texts, help and export. fillForm reads the data set into the
 * controls; each change handler writes back through _commit, and a new rated speed also narrows
 * the stored accelerations. setTableLimits derives the ranges from the stored speed and the
 * device, so it belongs after fillForm. The report is taken from what the controls show, which is
 * why the export first runs the show handler.
 */
#include "TBaseFormMotorPar1.h"

#include "CUnmarkedRefill.h"
#include "TDlgCalcAccForm.h"
#include "TDlgEncoderForm.h"

#include "TKQIntEdit.h"
#include "TKQParamBackGrid.h"
#include "TKQRealEdit.h"

#include "CCustomData.h"
#include "NSMD_UNI.h"
#include "NSTypeDef.h"

#include "CEditValue.h"
#include "CUserLevel.h"

#include "NFormServices.h"
#include "NReportList.h"

#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace
{
// Texts of "ParamMotor".
constexpr const char *SECTION_MAIN = "Main";
constexpr const char *SECTION_MOTOR_DATA = "MotorData";
constexpr const char *SECTION_UNIT = "Unit";
constexpr const char *SECTION_MOD_FREQUENCY = "ModulFrequenz";
constexpr const char *SECTION_MESSAGE = "Message";
// Number of a text in the section "Main"; the word in front of the motor number in the report's
// title line.
constexpr unsigned TEXT_MOTOR = 1;
// The same text number as the encoder row has in ROW_DESIGN. insertEncoderTexte finds the report
// row by this text, so the two must change together.
constexpr unsigned TEXT_ENCODER = 12;
// This text and the next are appended to the labels of the two current rows; they do not replace
// the unit cells.
constexpr unsigned UNIT_RATED_CURRENT = 26;
constexpr unsigned UNIT_MAX_CURRENT = 27;
constexpr unsigned MESSAGE_ZERO_SPEED_ON = 14;
constexpr unsigned MESSAGE_ZERO_SPEED_OFF = 15;

// Turns a rated speed per minute into turns per second, which is the upper acceleration limit:
// 3000 gives 50, 1450 gives 24.17 and is cut to 24.
constexpr double PER_MINUTE = 1.0 / 60.0;
// Multiplied with the speed per second to get the lower acceleration limit: 3000 per minute gives
// 50 / 16000, cut to 0. The limit leaves 0 only from 960000 per minute upwards.
constexpr double LOWER_ACC_DIVISOR = 1.0 / 16000.0;
// Lower bound of the rated current: a continuous current of 10 A allows 2 A to 10 A.
constexpr double RATED_CURRENT_SHARE = 0.2;         // of the device's continuous current
constexpr const char *I2T_MAX = "20";
constexpr const char *I2T_MIN = "2";
constexpr int SPEED_OK_MAX = 20;
constexpr int SPEED_ZERO_MAX = 1000;
constexpr int SENSOR_LIMIT = 10000;

// The DESIGN_ values apply from construction until setTableLimits replaces them; the slip bounds
// are not touched there and stay in force.
constexpr int DESIGN_ACC_MAX = 1000;
constexpr int DESIGN_TOLERANCE_MAX = 180;
constexpr int DESIGN_SENSOR_MIN = -10000;
constexpr int DESIGN_SENSOR_MAX = 180;
constexpr int CURRENT_DIGITS = 2;
constexpr const char *DESIGN_CURRENT_MAX = "1000.00";
constexpr const char *DESIGN_I2T_MAX = "60.00";
constexpr int SLIP_DIGITS = 1;
constexpr const char *DESIGN_SLIP_MIN = "-50.0";
constexpr const char *DESIGN_SLIP_MAX = "50.0";

constexpr const char *REAL_PATTERN = "0.00";
// Written into the report line of the temperature sensor in place of the unit label, so it does
// not change with the language.
constexpr const char *SENSOR_UNIT = " Ohm";
constexpr const char *SIGN = "\u00b1";
// fillForm looks a stored number up by its text and ComboPolpClick converts the text back, so the
// entries must be plain decimal numbers.
constexpr const char *POLE_NUMBERS[] = {"2", "4", "6", "8"};
constexpr const char *WIDEST_VALUE = "0000000.00";  // sizes the value cells
constexpr int CELL_SPACING = 2;
constexpr int CELL_INSET = 2;                       // as the table's cells
constexpr int ENCODER_HELP = 10310;

// The design list of the encoder; the variants load their own.
constexpr const char *DESIGN_ENCODERS[] = {
    "Sinus/Cosinus Geber   64 Z\u00e4hne", "Sinus/Cosinus Geber 128 Z\u00e4hne",
    "2 Draht   6 Fach Hallsensorgeber",     "3 Draht   6 Fach Hallsensorgeber",
    "2 Draht 12 Fach Hallsensorgeber",      "3 Draht 12 Fach Hallsensorgeber",
    "2 Draht 24 Fach Hallsensorgeber",      "3 Draht 24 Fach Hallsensorgeber",
};

// Per row: the controls' names, user-level tags, help number, label and unit texts.
struct sRowDesign
{
    // The first seven fields and the help number are fixed per control; the last four fill the
    // label and unit cells.
    const char *label;
    int labelTag;
    const char *value;
    int valueTag;
    int help;
    const char *unit;
    int unitTag;
    // Number in the section "MotorData".
    unsigned labelText;
    // Number in the section "Unit"; several rows share one, such as 17 for both accelerations.
    unsigned unitText;
    // Shown, like designLabel, until a text file has been loaded; if loading fails it stays.
    const char *designUnit;
    const char *designLabel;
};

// The position in this table is the row number, and m_rows uses the same one. A row moved here
// without the matching enumerator would give its controls the texts, tags and help of another row.
constexpr sRowDesign ROW_DESIGN[TBaseFormMotorPar1::ROWS] = {
    {"LabelRetedSpeed", 2221, "EditRatedSpeed", 2222, 10302, "LabelURatedSpeed", 2223, 5, 14,
     "RPM", "Rated speed"},
    {"LabelAcc", 2224, "EditAcc", 2225, 10303, "LabelUAcc", 2227, 6, 17, "Rev/s\u00b2",
     "Acceleration"},
    {"LabelDec", 2228, "EditDec", 2229, 10305, "LabelUDec", 2231, 7, 17, "Rev/s\u00b2",
     "Deceleration"},
    {"LabelRatedCurr", 2232, "EditRatedCurr", 2233, 10306, "LabelURatedCurr", 2234, 8, 1, "A",
     "Rated current"},
    {"LabelMaxCurr", 2235, "EditMaxCurr", 2236, 10307, "LabelUMaxCurr", 2237, 9, 1, "A",
     "Maximum current"},
    {"LabelI2T", 2238, "EditI2t", 2239, 10308, "LabelUI2T", 2240, 10, 8, "s", "I\u00b2t time"},
    {"LabelPols", 2241, "ComboPolp", 2242, 10309, "LabelUPols", 2243, 11, 19, "",
     "Number of poles"},
    {"LabelEncoder", 2244, "CbEncoder", 2245, 10310, "LabelUEncoder", 2246, 12, 19, "",
     "Encoder"},
    {"LabelSlip", 2247, "EditRatedSlip", 2248, 10312, "LabelUSlip", 2249, 13, 20, "Hz",
     "Rated slip"},
    {"LabelRpmOK", 2250, "EditRpmOK", 2252, 10313, "LabelURpmOK", 2253, 14, 22, "%",
     "Speed OK"},
    {"LabelRpm0", 2254, "EditRpmNull", 2256, 10314, "LabelURpm0", 2257, 15, 14, "RPM",
     "Speed zero"},
    {"LabelModFrq", 2258, "ComboModfrq", 2259, 10315, "LabelUModFrq", 2260, 16, 21, "kHz",
     "Modulation frequency"},
    {"LabelNtcPtc", 2261, "EditNtcPtc", 2262, 10316, "LabelUNtcPtc", 2263, 17, 13, "Ohm",
     "NTC/PTC/KTY"},
};

// The tags of the buttons and sign labels fill the gaps in ROW_DESIGN: 2226 lies between EditAcc
// (2225) and LabelUAcc (2227). Together with the table they run from 2221 to 2263 without a
// duplicate.
constexpr int ACC_WIZARD_TAG = 2226;
constexpr int DEC_WIZARD_TAG = 2230;
constexpr int WIZARD_HELP = 10304;
constexpr int RPM_OK_SIGN_TAG = 2251;
constexpr int RPM_ZERO_SIGN_TAG = 2255;

// The label has no parent yet; it gets one when setTableRow puts it on the grid or makeCell adds
// it to a cell.
QLabel *makeLabel(const char *name, int tag, const QString &text)
{
    auto *label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    CUserLevel::setTag(label, tag);
    label->setText(text);
    return label;
}

// Creates the edit or list of a row with its name and tag; range, digits and entries are left to
// the caller. It has no parent until it is placed.
template <typename T>
T *makeValue(const sRowDesign &design)
{
    auto *value = new T;
    value->setObjectName(QString::fromLatin1(design.value));
    CUserLevel::setTag(value, design.valueTag);
    return value;
}

QToolButton *makeWizardButton(const char *name, int tag)
{
    auto *button = new QToolButton;
    button->setObjectName(QString::fromLatin1(name));
    CUserLevel::setTag(button, tag);
    button->setText(QStringLiteral("..."));
    return button;
}

// The edit with what stands beside it (sign label before, calculator button after), as one
// cell of the value column.
QWidget *makeCell(QWidget *edit, QLabel *sign, QToolButton *button)
{
    // Adding the widgets to this layout makes them children of the cell, so the cell alone has to
    // be placed on the grid.
    auto *cell = new QWidget;
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(CELL_SPACING);
    if (sign)
        row->addWidget(sign);
    // The stretch factor gives the edit all the spare width; the sign and the button keep their
    // own size.
    row->addWidget(edit, 1);
    if (button)
        row->addWidget(button);
    return cell;
}

// Cuts towards zero, so a limit is never rounded up beyond the computed value: 24.9 becomes 24.
int truncated(double value)
{
    return int(std::trunc(value));
}

// What an edit shows, also when it lies outside the edit's range (a stored value the limits
// of this device would refuse).
int shownInt(const TKQIntEdit *edit)
{
    // Empty text or text that is not a whole number gives 0.
    return edit->text().trimmed().toInt();
}

double shownReal(const TKQRealEdit *edit)
{
    return edit->text().trimmed().toDouble();
}

// The real edits take their bounds as text. Fifteen significant digits drop the binary rounding
// error: 0.2 * 3 is 0.6000000000000001 as a double and becomes "0.6".
QString boundText(double value)
{
    return QString::number(value, 'g', 15);
}

/// A heading line of a report list: a new section begins there.
bool isTitleLine(const QString &line)
{
    const QString value = NReportList::lineValue(line);
    return value == NReportList::TITLE_0 || value == NReportList::TITLE_1
           || value == NReportList::TITLE_2 || value == NReportList::TITLE_3;
}
} // namespace

// The order matters: the rows must exist before changeFormTextFile writes their texts, and the
// handlers are connected after the design ranges and lists are set, so nothing raised by those
// steps reaches the data set. During construction the call to changeFormTextFile runs this class's
// version, not the override of a derived page, which has to load its own texts itself.
TBaseFormMotorPar1::TBaseFormMotorPar1(QWidget *owner, CCustomData *data)
    : TBaseFormMotorPar0(owner, data)
{
    setObjectName(QStringLiteral("BaseFormMotorPar1"));
    _buildRows();
    _setDesignRanges();
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
    _connectControls();
    EditRatedSpeed->SetMaxRange(RATED_SPEED_MAX);
}

TBaseFormMotorPar1::~TBaseFormMotorPar1() = default;

// Creates the controls row by row from ROW_DESIGN, collects them in m_rows and then hands them to
// the grid. Everything else that loops over the rows relies on m_rows being complete.
void TBaseFormMotorPar1::_buildRows()
{
    const auto labelOf = [](ERow row) {
        return makeLabel(ROW_DESIGN[row].label, ROW_DESIGN[row].labelTag,
                         QString::fromUtf8(ROW_DESIGN[row].designLabel));
    };
    const auto unitOf = [](ERow row) {
        return makeLabel(ROW_DESIGN[row].unit, ROW_DESIGN[row].unitTag,
                         QString::fromUtf8(ROW_DESIGN[row].designUnit));
    };
    const auto intEdit = [](ERow row) { return makeValue<TKQIntEdit>(ROW_DESIGN[row]); };
    const auto realEdit = [](ERow row, int digits) {
        auto *edit = makeValue<TKQRealEdit>(ROW_DESIGN[row]);
        edit->SetDigits(digits);
        return edit;
    };
    const auto list = [](ERow row) { return makeValue<QComboBox>(ROW_DESIGN[row]); };

    LabelRetedSpeed = labelOf(ROW_RATED_SPEED);
    EditRatedSpeed = intEdit(ROW_RATED_SPEED);
    LabelURatedSpeed = unitOf(ROW_RATED_SPEED);
    LabelAcc = labelOf(ROW_ACC);
    EditAcc = intEdit(ROW_ACC);
    BtnAccWizard = makeWizardButton("BtnAccWizard", ACC_WIZARD_TAG);
    LabelUAcc = unitOf(ROW_ACC);
    LabelDec = labelOf(ROW_DEC);
    EditDec = intEdit(ROW_DEC);
    BtnDecWizard = makeWizardButton("BtnDecWizard", DEC_WIZARD_TAG);
    LabelUDec = unitOf(ROW_DEC);
    LabelRatedCurr = labelOf(ROW_RATED_CURRENT);
    EditRatedCurr = realEdit(ROW_RATED_CURRENT, CURRENT_DIGITS);
    LabelURatedCurr = unitOf(ROW_RATED_CURRENT);
    LabelMaxCurr = labelOf(ROW_MAX_CURRENT);
    EditMaxCurr = realEdit(ROW_MAX_CURRENT, CURRENT_DIGITS);
    LabelUMaxCurr = unitOf(ROW_MAX_CURRENT);
    LabelI2T = labelOf(ROW_I2T);
    EditI2t = realEdit(ROW_I2T, CURRENT_DIGITS);
    LabelUI2T = unitOf(ROW_I2T);
    LabelPols = labelOf(ROW_POLES);
    ComboPolp = list(ROW_POLES);
    LabelUPols = unitOf(ROW_POLES);
    LabelEncoder = labelOf(ROW_ENCODER);
    CbEncoder = list(ROW_ENCODER);
    // Only a start content; correctEncoderList and the index lookups work on whatever entries the
    // list holds later.
    for (const char *encoder : DESIGN_ENCODERS)
        CbEncoder->addItem(QString::fromUtf8(encoder));
    LabelUEncoder = unitOf(ROW_ENCODER);
    LabelSlip = labelOf(ROW_SLIP);
    EditRatedSlip = realEdit(ROW_SLIP, SLIP_DIGITS);
    LabelUSlip = unitOf(ROW_SLIP);
    LabelRpmOK = labelOf(ROW_SPEED_OK);
    LabelRpmOKS = makeLabel("LabelRpmOKS", RPM_OK_SIGN_TAG, QString::fromUtf8(SIGN));
    EditRpmOK = intEdit(ROW_SPEED_OK);
    LabelURpmOK = unitOf(ROW_SPEED_OK);
    LabelRpm0 = labelOf(ROW_SPEED_ZERO);
    LabelRpm0S = makeLabel("LabelRpm0S", RPM_ZERO_SIGN_TAG, QString::fromUtf8(SIGN));
    EditRpmNull = intEdit(ROW_SPEED_ZERO);
    LabelURpm0 = unitOf(ROW_SPEED_ZERO);
    LabelModFrq = labelOf(ROW_MOD_FREQUENCY);
    ComboModfrq = list(ROW_MOD_FREQUENCY);
    LabelUModFrq = unitOf(ROW_MOD_FREQUENCY);
    LabelNtcPtc = labelOf(ROW_TEMPERATURE_SENSOR);
    EditNtcPtc = intEdit(ROW_TEMPERATURE_SENSOR);
    LabelUNtcPtc = unitOf(ROW_TEMPERATURE_SENSOR);

    // The order is label, value, cell, unit. Value is the control that holds the datum, and cell
    // is what the grid places. They are the same widget unless a sign or a button stands beside
    // the edit, as in the acceleration rows.
    m_rows[ROW_RATED_SPEED] = {LabelRetedSpeed, EditRatedSpeed, EditRatedSpeed, LabelURatedSpeed};
    m_rows[ROW_ACC] = {LabelAcc, EditAcc, makeCell(EditAcc, nullptr, BtnAccWizard), LabelUAcc};
    m_rows[ROW_DEC] = {LabelDec, EditDec, makeCell(EditDec, nullptr, BtnDecWizard), LabelUDec};
    m_rows[ROW_RATED_CURRENT] = {LabelRatedCurr, EditRatedCurr, EditRatedCurr, LabelURatedCurr};
    m_rows[ROW_MAX_CURRENT] = {LabelMaxCurr, EditMaxCurr, EditMaxCurr, LabelUMaxCurr};
    m_rows[ROW_I2T] = {LabelI2T, EditI2t, EditI2t, LabelUI2T};
    m_rows[ROW_POLES] = {LabelPols, ComboPolp, ComboPolp, LabelUPols};
    m_rows[ROW_ENCODER] = {LabelEncoder, CbEncoder, CbEncoder, LabelUEncoder};
    m_rows[ROW_SLIP] = {LabelSlip, EditRatedSlip, EditRatedSlip, LabelUSlip};
    m_rows[ROW_SPEED_OK] = {LabelRpmOK, EditRpmOK, makeCell(EditRpmOK, LabelRpmOKS, nullptr),
                            LabelURpmOK};
    m_rows[ROW_SPEED_ZERO] = {LabelRpm0, EditRpmNull,
                              makeCell(EditRpmNull, LabelRpm0S, nullptr), LabelURpm0};
    m_rows[ROW_MOD_FREQUENCY] = {LabelModFrq, ComboModfrq, ComboModfrq, LabelUModFrq};
    m_rows[ROW_TEMPERATURE_SENSOR] = {LabelNtcPtc, EditNtcPtc, EditNtcPtc, LabelUNtcPtc};

    // the value cells keep one width; the encoder list may use the whole column
    const int cellWidth =
        QFontMetrics(font()).horizontalAdvance(QString::fromLatin1(WIDEST_VALUE)) * 3 / 2;
    for (int row = 0; row < ROWS; ++row) {
        if (row != ROW_ENCODER)
            m_rows[row].cell->setMaximumWidth(cellWidth);
        // Must come after the maximum width is set, because the grid places a cell narrower than
        // the column only if its maximum width says so.
        setTableRow(row, m_rows[row].label, m_rows[row].cell, m_rows[row].unit);
    }
}

// Gives the edits a usable range before a data set or device is known. The rated speed is not
// among them; the constructor sets its maximum.
void TBaseFormMotorPar1::_setDesignRanges()
{
    for (TKQIntEdit *edit : {EditAcc, EditDec})
        edit->SetMaxRange(DESIGN_ACC_MAX);
    for (TKQRealEdit *edit : {EditRatedCurr, EditMaxCurr})
        edit->SetMaxRange(QString::fromLatin1(DESIGN_CURRENT_MAX));
    EditI2t->SetMaxRange(QString::fromLatin1(DESIGN_I2T_MAX));
    EditRatedSlip->SetMinRange(QString::fromLatin1(DESIGN_SLIP_MIN));
    EditRatedSlip->SetMaxRange(QString::fromLatin1(DESIGN_SLIP_MAX));
    for (TKQIntEdit *edit : {EditRpmOK, EditRpmNull})
        edit->SetMaxRange(DESIGN_TOLERANCE_MAX);
    EditNtcPtc->SetMinRange(DESIGN_SENSOR_MIN);
    EditNtcPtc->SetMaxRange(DESIGN_SENSOR_MAX);
}

// Each value edit reports through OnValueChanged with an error code, which the handler must check
// before it stores anything.
void TBaseFormMotorPar1::_connectControls()
{
    connect(EditRatedSpeed, &TKQIntEdit::OnValueChanged, this,
            &TBaseFormMotorPar1::EditRatedSpeedValueChanged);
    connect(EditAcc, &TKQIntEdit::OnValueChanged, this,
            &TBaseFormMotorPar1::EditAccValueChanged);
    connect(EditDec, &TKQIntEdit::OnValueChanged, this,
            &TBaseFormMotorPar1::EditDecValueChanged);
    connect(EditRatedCurr, &TKQRealEdit::OnValueChanged, this,
            &TBaseFormMotorPar1::EditRatedCurrValueChanged);
    connect(EditMaxCurr, &TKQRealEdit::OnValueChanged, this,
            &TBaseFormMotorPar1::EditMaxCurrValueChanged);
    connect(EditI2t, &TKQRealEdit::OnValueChanged, this,
            &TBaseFormMotorPar1::EditI2tValueChanged);
    connect(EditRatedSlip, &TKQRealEdit::OnValueChanged, this,
            &TBaseFormMotorPar1::EditRatedSlipValueChanged);
    connect(EditRpmOK, &TKQIntEdit::OnValueChanged, this,
            &TBaseFormMotorPar1::EditRpmOKValueChanged);
    connect(EditRpmNull, &TKQIntEdit::OnValueChanged, this,
            &TBaseFormMotorPar1::EditRpmNullValueChanged);
    connect(EditNtcPtc, &TKQIntEdit::OnValueChanged, this,
            &TBaseFormMotorPar1::EditNtcPtcValueChanged);
    // Only the four real edits share the base page's key handler; the whole-number edits are not
    // connected to it.
    for (TKQRealEdit *edit : {EditRatedCurr, EditMaxCurr, EditI2t, EditRatedSlip})
        connect(edit, &TKQRealEdit::OnKeyPress, this, &TBaseFormParam::OnEditKeyPress);
    // activated: chosen by the user, never raised by a selection from code
    connect(ComboPolp, &QComboBox::activated, this, &TBaseFormMotorPar1::ComboPolpClick);
    connect(CbEncoder, &QComboBox::activated, this, &TBaseFormMotorPar1::CbEncoderClick);
    connect(ComboModfrq, &QComboBox::activated, this, &TBaseFormMotorPar1::ComboModfrqClick);
    connect(BtnAccWizard, &QToolButton::clicked, this, &TBaseFormMotorPar1::BtnAccWizardClick);
    connect(BtnDecWizard, &QToolButton::clicked, this, &TBaseFormMotorPar1::BtnDecWizardClick);
}

// The base loads the text file, so it has to run first; if it fails, the rows, lists and help
// numbers stay as they were and 1 is passed on. The fonts are set last, following the shown
// language and not the argument.
int TBaseFormMotorPar1::changeFormTextFile(EGLanguage language)
{
    if (TBaseFormMotorPar0::changeFormTextFile(language) != 0)
        return 1;
    _setRowTexts();
    _fillLists();
    _setHelpContexts();
    setFontCharset(this, shownLanguage());
    return 0;
}

void TBaseFormMotorPar1::_setRowTexts()
{
    const QString table = QString::fromLatin1(SECTION_MOTOR_DATA);
    const QString unit = QString::fromLatin1(SECTION_UNIT);
    for (const sRow &row : m_rows) {
        // The difference of the addresses is the row number. This works only while the loop
        // variable is a reference into m_rows; a copy would have an unrelated address.
        const auto &design = ROW_DESIGN[&row - m_rows];
        row.label->setText(getFormText(table, design.labelText));
        row.unit->setText(getFormText(unit, design.unitText));
    }
    // Appended after the loop has set the plain label anew, so a second change of language does
    // not pile up the suffix.
    LabelRatedCurr->setText(LabelRatedCurr->text() + getFormText(unit, UNIT_RATED_CURRENT));
    LabelMaxCurr->setText(LabelMaxCurr->text() + getFormText(unit, UNIT_MAX_CURRENT));
}

void TBaseFormMotorPar1::_fillLists()
{
    // a new language keeps the choices shown
    const int pole = ComboPolp->currentIndex();
    ComboPolp->clear();
    for (const char *poles : POLE_NUMBERS)
        ComboPolp->addItem(QString::fromLatin1(poles));
    ComboPolp->setCurrentIndex(pole);
    const int frequency = ComboModfrq->currentIndex();
    ComboModfrq->clear();
    ComboModfrq->addItems(getFormSectionTexts(QString::fromLatin1(SECTION_MOD_FREQUENCY)));
    // The entries come from the text file and may be fewer than before: index 3 in a list of three
    // becomes -1, nothing selected. The choice is kept by position, not by value, until the next
    // fillForm.
    ComboModfrq->setCurrentIndex(frequency < ComboModfrq->count() ? frequency : -1);
}

void TBaseFormMotorPar1::_setHelpContexts()
{
    // The number goes to the value control itself and not to the cell around it, whose buttons
    // have a number of their own.
    for (const sRow &row : m_rows)
        setHelpContext(row.value, ROW_DESIGN[&row - m_rows].help);
    setHelpContext(BtnAccWizard, WIZARD_HELP);
    setHelpContext(BtnDecWizard, WIZARD_HELP);
}

// Hides or shows one table row. Value and cell are both switched, although hiding the cell would
// already remove the edit from the screen: the export asks the value for its own hidden flag,
// which Qt does not set when only the parent is hidden. A row number outside the table is ignored.
void TBaseFormMotorPar1::setRowShown(ERow row, bool shown)
{
    if (row < 0 || row >= ROWS)
        return;
    const sRow &controls = m_rows[row];
    for (QWidget *control : {static_cast<QWidget *>(controls.label), controls.value, controls.cell,
                             static_cast<QWidget *>(controls.unit)})
        control->setVisible(shown);
}

// Reads a datum of the current motor set as a whole number; without a data set it gives 0, so
// callers can compute limits without checking first.
int TBaseFormMotorPar1::_uniInt(NSMD_UNI::EMotorData datum) const
{
    return m_data ? m_data->getUniData(datum, getMotorNum()).getInt() : 0;
}

// Loads the current motor set into the controls, the designation first through the base. It sets
// no limits; the show handler calls setTableLimits afterwards.
void TBaseFormMotorPar1::fillForm()
{
    TBaseFormMotorPar0::fillForm();
    if (!m_data)
        return;
    const int motor = getMotorNum();
    // Declared before the first assignment so that its lifetime covers all of them up to the end
    // of the method.
    const CUnmarkedRefill refill(m_data);
    const auto number = [&](NSMD_UNI::EMotorData datum) { return m_data->getUniData(datum, motor).getNumber(); };
    EditRatedSpeed->SetValue(_uniInt(NSMD_UNI::NMAX));
    EditAcc->SetValue(_uniInt(NSMD_UNI::ACCL));
    EditDec->SetValue(_uniInt(NSMD_UNI::DECL));
    EditRatedCurr->SetValue(number(NSMD_UNI::INOM));
    EditMaxCurr->SetValue(number(NSMD_UNI::IMAX));
    EditI2t->SetValue(number(NSMD_UNI::I2TT));
    // A stored number that is not in the list gives index -1 and an empty selection. The data
    // keeps its value, because a selection from code does not raise activated: 10 poles stay
    // stored although the list ends at 8.
    ComboPolp->setCurrentIndex(ComboPolp->findText(QString::number(_uniInt(NSMD_UNI::POLP))));
    selectEncoder(false);
    EditRatedSlip->SetValue(number(NSMD_UNI::SLIP));
    EditRpmOK->SetValue(_uniInt(NSMD_UNI::NOK));
    EditRpmNull->SetValue(_uniInt(NSMD_UNI::NNULL));
    // The same lookup by text as for the poles, so a frequency absent from the loaded list shows
    // nothing and stays stored.
    ComboModfrq->setCurrentIndex(
        ComboModfrq->findText(QString::number(_uniInt(NSMD_UNI::MODFRQ))));
    EditNtcPtc->SetValue(_uniInt(NSMD_UNI::NTCPTC));
}

// Selects the list entry that belongs to the stored encoder word. The word also carries the
// zero-speed flag; with ignoreZeroSpeed that bit is cleared in the local copy before the lookup,
// and the stored word is unchanged.
void TBaseFormMotorPar1::selectEncoder(bool ignoreZeroSpeed)
{
    if (!m_data)
        return;
    int word = _uniInt(NSMD_UNI::SENSOR);
    if (ignoreZeroSpeed)
        word &= ~TDlgEncoderForm::ZERO_SPEED_ONLY;
    CbEncoder->setCurrentIndex(m_data->getMotorEncIndex(word));
}

// Adds a button that opens the encoder dialog and locks the list, which from then on only displays
// the choice. The width is in design pixels; 0 or less lets the list fill its cell up to the
// button. Only the first call counts: a later one returns without taking a new width.
void TBaseFormMotorPar1::addEncoderButton(int listDesignWidth)
{
    if (BtnEncoder)
        return;
    m_encoderListWidth = listDesignWidth;
    CbEncoder->setEnabled(false);
    // The button is a child of the grid and not part of the row's cell, so it does not move with
    // the row by itself; the event filter has to keep it beside the list.
    BtnEncoder = new QToolButton(BackGrid);
    BtnEncoder->setObjectName(QStringLiteral("BtnEncoder"));
    CUserLevel::setTag(BtnEncoder, ENCODER_BUTTON_TAG);
    setHelpContext(BtnEncoder, ENCODER_HELP);
    BtnEncoder->setText(QStringLiteral("..."));
    BtnEncoder->setFixedSize(BUTTON_SIZE, BUTTON_SIZE);
    // A child created after its parent has been shown stays hidden until it is shown explicitly.
    BtnEncoder->show();
    connect(BtnEncoder, &QToolButton::clicked, this, &TBaseFormMotorPar1::BtnEncoderClick);
    CbEncoder->installEventFilter(this);            // the button follows the list
    _fitEncoderList();
}

// The dialog's result is ignored: in either case the list is selected again from the data set,
// with the zero-speed flag masked out. The inner block destroys the dialog before that happens.
void TBaseFormMotorPar1::BtnEncoderClick()
{
    if (!m_data)
        return;
    {
        TDlgEncoderForm dialog(this, m_data, getMotorNum());
        (void)runDialog(dialog);
    }
    selectEncoder(true);
}

// Computes the space between the name and unit columns that remains for the list beside the
// button. With a grid 500 wide and columns of 195 and 110 the cell runs from 197 to 388; of these
// 191 pixels, the button's size and a gap of 2 are taken off. A grid too narrow for that gives 0
// instead of a negative width.
void TBaseFormMotorPar1::_fitEncoderList()
{
    const int left = BackGrid->FirstColumnWidth() + CELL_INSET;
    const int right = BackGrid->width() - BackGrid->LastColumnWidth() - CELL_INSET;
    const int cell = std::max(right - left - BUTTON_SIZE - CELL_SPACING, 0);
    const int width =
        m_encoderListWidth > 0
            ? std::min(NFormServices::dpiCorrected(m_encoderListWidth, PixelsPerInch()), cell)
            : cell;
    // The maximum comes first, because an older, smaller maximum would cut the following resize
    // short when the grid grows.
    CbEncoder->setMaximumWidth(width);
    CbEncoder->resize(width, CbEncoder->height());
    _placeEncoderButton();
}

void TBaseFormMotorPar1::_placeEncoderButton()
{
    const QRect list = CbEncoder->geometry();
    // QRect::right() is the last pixel inside the list, hence the 1: a list at 197 with width 150
    // ends at 346, and the button starts at 349. Vertically it is centred on the list.
    BtnEncoder->move(list.right() + 1 + CELL_SPACING,
                     list.top() + (list.height() - BUTTON_SIZE) / 2);
}

// Until addEncoderButton has run, events go straight to the base. Afterwards a resize of the grid
// refits the list and a move or resize of the list shifts the button. The latter changes only the
// button, so it raises no further event here.
bool TBaseFormMotorPar1::eventFilter(QObject *watched, QEvent *event)
{
    if (BtnEncoder) {
        // the list's width first, so that the table places it at that width
        if (watched == BackGrid && event->type() == QEvent::Resize)
            _fitEncoderList();
        else if (watched == CbEncoder
                 && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            _placeEncoderButton();
    }
    return TBaseFormMotorPar0::eventFilter(watched, event);
}

// Sets the ranges for the current motor and device. It reads the stored rated speed, not the one
// in the edit, and must run again after a change of motor set or device. A development device gets
// wide limits for accelerations and tolerances, but the same current, time and sensor limits as
// others.
void TBaseFormMotorPar1::setTableLimits()
{
    const bool development = isDevClass();
    const double perMinute = double(_uniInt(NSMD_UNI::NMAX)) * PER_MINUTE;
    // 3000 per minute allows accelerations from 0 to 50; a development device allows 0 to
    // DEV_LIMIT.
    const int accUpper = development ? DEV_LIMIT : truncated(perMinute);
    const int accLower = development ? 0 : truncated(perMinute * LOWER_ACC_DIVISOR);
    for (TKQIntEdit *edit : {EditAcc, EditDec}) {
        edit->SetMaxRange(accUpper);
        edit->SetMinRange(accLower);
    }

    NSTypeDef::sDevData device;                 // zero when the article is not listed
    // Any result other than 0 counts as not found and resets the record, so both bounds of the
    // rated current and the maximum of the peak current become 0.
    if (m_data && m_data->getDeviceData(m_data->getData(E_WDUGL_CODE_ART_NUMBER).getText(),
                                        device) != 0)
        device = NSTypeDef::sDevData();
    EditRatedCurr->SetMaxRange(boundText(device.currentS1));
    EditRatedCurr->SetMinRange(boundText(RATED_CURRENT_SHARE * device.currentS1));
    EditMaxCurr->SetMaxRange(boundText(device.currentPeak));

    // Narrows the design maximum of 60 to the range from 2 to 20.
    EditI2t->SetMaxRange(QString::fromLatin1(I2T_MAX));
    EditI2t->SetMinRange(QString::fromLatin1(I2T_MIN));
    EditRpmOK->SetMaxRange(development ? DEV_LIMIT : SPEED_OK_MAX);
    EditRpmNull->SetMaxRange(development ? DEV_LIMIT : SPEED_ZERO_MAX);
    EditRpmNull->SetMinRange(0);
    EditNtcPtc->SetMaxRange(SENSOR_LIMIT);
    EditNtcPtc->SetMinRange(-SENSOR_LIMIT);
}

// Shortens a list longer than ENCODER_LIST_MAX by its last two entries, always two, however far it
// is over. A list within the maximum is left alone, so a repeated call does nothing once that
// length is reached.
void TBaseFormMotorPar1::correctEncoderList()
{
    if (CbEncoder->count() <= ENCODER_LIST_MAX)
        return;
    for (int removed = 0; removed < 2; ++removed)
        CbEncoder->removeItem(CbEncoder->count() - 1);
}

// The common way into the data set for the edits, the lists and the calculator; it writes to the
// motor set that is current at the moment of the call. _clampStored is the exception and leaves
// the marking to this method.
void TBaseFormMotorPar1::_commit(NSMD_UNI::EMotorData datum, const CEditValue &value)
{
    if (!m_data)
        return;
    (void)m_data->setUniData(datum, value, getMotorNum());
    markModified(m_data);                   // also when the protocol keeps no such datum
}

// Stores the speed and then pulls both accelerations along, as their limits depend on it. Going
// from 3000 to 1500 lowers the upper limit from 50 to 25, and a stored acceleration of 40 becomes
// 25. An invalid entry is reported and changes neither speed nor limits.
void TBaseFormMotorPar1::EditRatedSpeedValueChanged(TKQIntEdit *sender, int value, IE_Error error)
{
    if (error != IE_Error::NoError) {
        showEditError(sender, error);
        return;
    }
    if (!m_data)
        return;
    _commit(NSMD_UNI::NMAX, CEditValue(value));
    const bool development = isDevClass();
    const double perMinute = double(value) * PER_MINUTE;
    _setAccLimits(development ? 0 : truncated(perMinute * LOWER_ACC_DIVISOR),
                  development ? DEV_LIMIT : truncated(perMinute));
}

// Corrects the stored values and the edits first and sets the ranges afterwards, so the edits
// already show a value inside the new range when it takes effect.
void TBaseFormMotorPar1::_setAccLimits(int lower, int upper)
{
    _clampStored(NSMD_UNI::ACCL, EditAcc, lower, upper);
    _clampStored(NSMD_UNI::DECL, EditDec, lower, upper);
    for (TKQIntEdit *edit : {EditAcc, EditDec})
        edit->SetMinRange(lower);
    for (TKQIntEdit *edit : {EditAcc, EditDec})
        edit->SetMaxRange(upper);
}

// Moves a stored value to the nearer limit and shows it; a value already inside is neither written
// nor redrawn. Needs a data set, which the rated speed handler has checked, and does not mark it
// modified, since _commit has done so for the speed just before.
void TBaseFormMotorPar1::_clampStored(NSMD_UNI::EMotorData datum, TKQIntEdit *edit, int lower, int upper)
{
    const int stored = _uniInt(datum);
    const int kept = stored < lower ? lower : (stored > upper ? upper : stored);
    if (kept == stored)
        return;
    (void)m_data->setUniData(datum, CEditValue(kept), getMotorNum());
    edit->SetValue(kept);
}

// The pattern of the remaining edit handlers: an error is shown at the sender and nothing is
// stored, so the data set keeps the last valid value.
void TBaseFormMotorPar1::EditAccValueChanged(TKQIntEdit *sender, int value, IE_Error error)
{
    if (error != IE_Error::NoError)
        showEditError(sender, error);
    else
        _commit(NSMD_UNI::ACCL, CEditValue(value));
}

void TBaseFormMotorPar1::EditDecValueChanged(TKQIntEdit *sender, int value, IE_Error error)
{
    if (error != IE_Error::NoError)
        showEditError(sender, error);
    else
        _commit(NSMD_UNI::DECL, CEditValue(value));
}

// As for the accelerations, but the datum is stored as a real number; the same goes for peak
// current, I²t time and slip.
void TBaseFormMotorPar1::EditRatedCurrValueChanged(TKQRealEdit *sender, double value, RE_Error error)
{
    if (error != RE_Error::NoError)
        showEditError(sender, error);
    else
        _commit(NSMD_UNI::INOM, CEditValue(value));
}

void TBaseFormMotorPar1::EditMaxCurrValueChanged(TKQRealEdit *sender, double value, RE_Error error)
{
    if (error != RE_Error::NoError)
        showEditError(sender, error);
    else
        _commit(NSMD_UNI::IMAX, CEditValue(value));
}

void TBaseFormMotorPar1::EditI2tValueChanged(TKQRealEdit *sender, double value, RE_Error error)
{
    if (error != RE_Error::NoError)
        showEditError(sender, error);
    else
        _commit(NSMD_UNI::I2TT, CEditValue(value));
}

void TBaseFormMotorPar1::EditRatedSlipValueChanged(TKQRealEdit *sender, double value, RE_Error error)
{
    if (error != RE_Error::NoError)
        showEditError(sender, error);
    else
        _commit(NSMD_UNI::SLIP, CEditValue(value));
}

// Only the number is stored; the plus-minus sign is a label beside the edit and comes back in the
// export.
void TBaseFormMotorPar1::EditRpmOKValueChanged(TKQIntEdit *sender, int value, IE_Error error)
{
    if (error != IE_Error::NoError)
        showEditError(sender, error);
    else
        _commit(NSMD_UNI::NOK, CEditValue(value));
}

void TBaseFormMotorPar1::EditRpmNullValueChanged(TKQIntEdit *sender, int value, IE_Error error)
{
    if (error != IE_Error::NoError)
        showEditError(sender, error);
    else
        _commit(NSMD_UNI::NNULL, CEditValue(value));
}

void TBaseFormMotorPar1::EditNtcPtcValueChanged(TKQIntEdit *sender, int value, IE_Error error)
{
    if (error != IE_Error::NoError)
        showEditError(sender, error);
    else
        _commit(NSMD_UNI::NTCPTC, CEditValue(value));
}

// Stores the number shown and not the index: the entry "6" at index 2 is stored as 6. The entries
// are constants, so the conversion needs no check.
void TBaseFormMotorPar1::ComboPolpClick()
{
    if (ComboPolp->currentIndex() >= 0)
        _commit(NSMD_UNI::POLP, CEditValue(ComboPolp->currentText().toInt()));
}

// The opposite direction of selectEncoder: here the index is what counts, and the data set
// translates it into the encoder word to be stored.
void TBaseFormMotorPar1::CbEncoderClick()
{
    if (m_data && CbEncoder->currentIndex() >= 0)
        _commit(NSMD_UNI::SENSOR, CEditValue(m_data->getMotorEncValue(CbEncoder->currentIndex())));
}

// Unlike the pole list, the entries come from the text file, so the conversion is checked: " 8 "
// is stored as 8, while an entry with letters brings a message and leaves the stored frequency as
// it was.
void TBaseFormMotorPar1::ComboModfrqClick()
{
    if (ComboModfrq->currentIndex() < 0)
        return;
    bool isNumber = false;
    const int frequency = ComboModfrq->currentText().trimmed().toInt(&isNumber);
    if (!isNumber) {
        showStdMessageError(QString::fromLatin1(NOT_AN_INTEGER).arg(ComboModfrq->currentText()));
        return;
    }
    _commit(NSMD_UNI::MODFRQ, CEditValue(frequency));
}

void TBaseFormMotorPar1::BtnAccWizardClick()
{
    _runCalculator(NSMD_UNI::ACCL, EditAcc, LabelAcc);
}

void TBaseFormMotorPar1::BtnDecWizardClick()
{
    _runCalculator(NSMD_UNI::DECL, EditDec, LabelDec);
}

// Lets the dialog compute an acceleration from the stored rated speed, bounded by the edit's
// present maximum. The dialog gets a pointer to the local variable, which must outlive it; on
// cancel the variable is dropped, and edit and data stay unchanged.
void TBaseFormMotorPar1::_runCalculator(NSMD_UNI::EMotorData datum, TKQIntEdit *edit, const QLabel *label)
{
    // Starts from the text shown, so a stored value outside the edit's range is taken over as it
    // is displayed.
    int acceleration = shownInt(edit);
    TDlgCalcAccForm dialog(parentWidget(), &acceleration, label->text(), edit->MaxRange(),
                           _uniInt(NSMD_UNI::NMAX));
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    edit->SetValue(acceleration);
    _commit(datum, CEditValue(acceleration));     // an accepted result is an edit as any other
}

// Appends one line per row that has not been hidden; a null list gives 1.
int TBaseFormMotorPar1::getParamExtendedExpList(QStringList *list)
{
    if (!list)
        return 1;
    // Refills the table for the current motor set, which may have been changed by setMotorNum
    // without a refill. Without a handler the lines would show whatever the controls held before.
    callOnShow();
    for (int row = 0; row < ROWS; ++row) {
        // isHidden asks only for the row's own flag. isVisible would be false for every row while
        // the page is not on the screen, and the report would be empty.
        if (!m_rows[row].value->isHidden())
            *list << _exportLine(ERow(row));
    }
    return 0;
}

// Builds the report line from the texts shown, not from the data set. The casts rely on the
// control types _buildRows gives each row; a row with another kind of control must move to the
// matching case.
QString TBaseFormMotorPar1::_exportLine(ERow row) const
{
    const sRow &controls = m_rows[row];
    const QString real = QString::fromLatin1(REAL_PATTERN);
    QString value;
    switch (row) {
    case ROW_RATED_SPEED:
    case ROW_ACC:
    case ROW_DEC:
        value = QString::number(shownInt(static_cast<TKQIntEdit *>(controls.value)));
        break;
    case ROW_RATED_CURRENT:
    case ROW_MAX_CURRENT:
    case ROW_I2T:
    case ROW_SLIP:
        value = formatFloat(real, shownReal(static_cast<TKQRealEdit *>(controls.value)));
        break;
    case ROW_POLES:
    case ROW_ENCODER:
    case ROW_MOD_FREQUENCY:
        value = static_cast<QComboBox *>(controls.value)->currentText();
        break;
    case ROW_SPEED_OK:
        // The sign label goes in front, and the whole number passes through the same pattern as
        // the real values.
        value = LabelRpmOKS->text() + formatFloat(real, shownInt(EditRpmOK));
        break;
    case ROW_SPEED_ZERO:
        value = LabelRpm0S->text() + formatFloat(real, shownInt(EditRpmNull));
        break;
    case ROW_TEMPERATURE_SENSOR:
        // Returns directly, because this line ends with the fixed unit and not with the text of
        // the unit label.
        return controls.label->text() + QString::fromLatin1(REPORT_VALUE_SEPARATOR)
               + QString::number(shownInt(EditNtcPtc)) + QString::fromLatin1(SENSOR_UNIT);
    // Not a row, only the number of them; the export loop stops before it.
    case ROWS:
        break;
    }
    return exportValueLine(controls.label->text(), value, controls.unit->text());
}

// Adds the zero-speed setting of the current motor to a finished report list. The line goes right
// behind the motor's encoder row, or behind its title if there is no such row: with the title at
// 10 and the encoder at 18 it is inserted at 19, otherwise at 11. A null list, no data set or no
// title for this motor leaves the list unchanged.
void TBaseFormMotorPar1::insertEncoderTexte(QStringList *list)
{
    if (!list || !m_data)
        return;
    // indexOf compares whole lines, so this must be built exactly as the title in the report.
    // Motor sets count from 0 inside and from 1 in the text: set 0 is motor 1.
    const QString titleLine = exportTitleLine(
        getFormText(QString::fromLatin1(SECTION_MAIN), TEXT_MOTOR) + u' '
        + QString::number(getMotorNum() + 1));
    const QString encoder = getFormText(QString::fromLatin1(SECTION_MOTOR_DATA), TEXT_ENCODER);
    const qsizetype title = list->indexOf(titleLine);
    if (title < 0)
        return;                 // never behind the encoder row of another motor
    qsizetype point = title + 1;
    // Stops at the next heading, so the search stays within this motor's section.
    for (qsizetype line = point; line < list->size() && !isTitleLine(list->at(line)); ++line) {
        // the label, not the value: a motor name may hold the word too
        if (NReportList::shownText(NReportList::lineName(list->at(line))).contains(encoder)) {
            point = line + 1;
            break;
        }
    }
    // Never run as a dialog; it only supplies the caption and the state of the zero-speed flag for
    // this motor set.
    const TDlgEncoderForm dialog(this, m_data, getMotorNum());
    const QString message = QString::fromLatin1(SECTION_MESSAGE);
    // The insertion point is at most the list's size, which QList accepts as appending at the end.
    list->insert(point, dialog.zeroSpeedCaption() + QString::fromLatin1(REPORT_VALUE_SEPARATOR)
                            + getFormText(message, dialog.isZeroSpeedOnly()
                                                       ? MESSAGE_ZERO_SPEED_ON
                                                       : MESSAGE_ZERO_SPEED_OFF));
}
