/*
 * Defines a motor page as constant tables and adds what tables cannot express: the synchronous
 * flag decides which of two controls can be edited and which one is reported. The constructor
 * looks up the controls made from the row table, and the overrides then rely on those pointers.
 * Filling the page and storing the flag both lead to one function that sets the enabled states;
 * the encoder click updates only slip compensation.
 */
#include "TFormMotorPar0523.h"

#include "NSMotorRows80.h"

#include "TKQIntEdit.h"

#include "CArticleNum.h"
#include "CCustomData.h"
#include "NSDataConst.h"

#include <QCheckBox>
#include <QComboBox>

namespace
{
using EKind = TBaseFormMotorPar80::EKind;
using ECoding = TBaseFormMotorPar80::ECoding;
using sRowDesign = TBaseFormMotorPar80::sRowDesign;

using NSMotorRows80::SECTION_ROWS;
using NSMotorRows80::UNIT_PERCENT;
constexpr const char *SECTION_MD0523 = "MD0523";
constexpr const char *SECTION_MOTOR_DATA = "MotorData";
constexpr const char *SECTION_MOD_FREQUENCIES = "ModulFrequenz_523";
constexpr int ENCODER_HELP = 10310;

// The voltage class without 100 and the variants without 60 in the modulation frequencies.
constexpr const char *LETTER_WITHOUT_100 = "Y";
constexpr const char *FREQUENCY_100 = "100";
constexpr const char *FREQUENCY_60 = "60";
// Lies within the range 10 to 14 below, so a variant that is not a number loses 60 as well.
constexpr int VARIANT_NOT_A_NUMBER = 10;
constexpr int FIRST_VARIANT_WITHOUT_60 = 10;
constexpr int LAST_VARIANT_WITHOUT_60 = 14;

constexpr auto MAGNETIZING = NSMotorRows80::magnetizingRows(13, true);

// The entries must stand in the order of EOwnRow, because controls and report lines are looked up
// by those numbers. A missing entry would still compile and leave an empty row at the end.
constexpr sRowDesign ROWS_0523[TFormMotorPar0523::OWN_ROWS] = {
    MAGNETIZING[0],
    MAGNETIZING[1],
    MAGNETIZING[2],
    MAGNETIZING[3],
    {.kind = EKind::List, .label = "LabelMagnTimeConstN", .value = "CbMagnTimeConst",
     .unit = "LabelMagnTimeConstU", .labelTag = 2269, .valueTag = 2269, .unitTag = 2269,
     .help = 10322, .designLabel = "Magnetizing time constant", .textSection = SECTION_ROWS,
     .text = 4, .datum = 18, .listSection = "MagnConstant_447", .coding = ECoding::Index},
    {.kind = EKind::List, .label = "LabelPICurrentCtrlN", .value = "CbPICurrentCtrl",
     .unit = "LabelPICurrentCtrlU", .labelTag = 2269, .valueTag = 2269, .unitTag = 2269,
     .help = 10323, .designLabel = "PI current controller", .textSection = SECTION_ROWS,
     .text = 5, .datum = 17, .listSection = "GainCurrCtrl", .coding = ECoding::Index,
     .offset = 1},
    NSMotorRows80::synchronousRow(TFormMotorPar0523::FLAGS_DATUM),
    {.kind = EKind::Integer, .label = "LabelTipControlN", .value = "EditTipControl",
     .unit = "LabelTipControlU", .labelTag = 2261, .valueTag = 2262, .unitTag = 2267,
     .designLabel = "Tip control", .textSection = SECTION_MD0523, .text = 0,
     .unitText = UNIT_PERCENT, .datum = 19, .min = "0", .max = "100"},
    {.kind = EKind::Check, .label = "LabelSlipCompN", .value = "CbSlipComp",
     .unit = "LabelSlipCompU", .labelTag = 2261, .unitTag = 2263,
     .designLabel = "Slip compensation", .textSection = SECTION_MOTOR_DATA, .text = 18,
     .datum = TFormMotorPar0523::FLAGS_DATUM,
     .bit = TFormMotorPar0523::SLIP_COMPENSATION_BIT},
};

constexpr TBaseFormMotorPar80::sPageDesign PAGE_0523 = {
    .name = "FormMotorPar0523",
    .rows = ROWS_0523,
    .gridRows = TFormMotorPar0523::GRID_ROWS,
    .tableMaxHeight = TFormMotorPar0523::TABLE_MAX_HEIGHT,
    .slipRow = TBaseFormMotorPar80::ESlipRow::BrakeCurrent,
    .encoderSection = "EncoderAsync",
    .encoderHelp = ENCODER_HELP,
    .encoderWithoutZeroSpeed = true,
};
} // namespace

TFormMotorPar0523::TFormMotorPar0523(QWidget *owner, CCustomData *data)
    : TBaseFormMotorPar80(owner, data, PAGE_0523)
{
    // The base constructor has already received the page design, so its controls can be looked up
    // here. The methods below use these pointers without a null check.
    CbSynchron = ownCheck(ROW_SYNCHRON);
    CbSlipComp = ownCheck(ROW_SLIP_COMP);
    EditTipControl = ownControl(ROW_TIP_CONTROL);
    EditRatedSpeed->SetMaxRange(RATED_SPEED_MAX);

    addEncoderButton(ENCODER_WIDTH);
}

TFormMotorPar0523::~TFormMotorPar0523() = default;

void TFormMotorPar0523::setVoltDependency()
{
    loadModFrequencies(QString::fromLatin1(SECTION_MOD_FREQUENCIES));
    if (!m_data)
        return;
    const CArticleNum article(m_data->getData(E_WDUGL_CODE_ART_NUMBER).getText());
    // The two removals are independent: letter "Y" with variant 12 loses both 100 and 60.
    if (article.getLetter() == QLatin1String(LETTER_WITHOUT_100))
        removeModFrequency(QString::fromLatin1(FREQUENCY_100));
    // The flag tells a real "0" from text, as toInt gives 0 for both: "0" keeps 60, text is
    // replaced by 10.
    bool isNumber = false;
    int variant = article.getVariant().toInt(&isNumber);
    if (!isNumber)
        variant = VARIANT_NOT_A_NUMBER;
    // Both ends belong to the range: 10 and 14 lose 60, 9 and 15 keep it.
    if (variant >= FIRST_VARIANT_WITHOUT_60 && variant <= LAST_VARIANT_WITHOUT_60)
        removeModFrequency(QString::fromLatin1(FREQUENCY_60));
}

void TFormMotorPar0523::ownRowsFilled()
{
    // Takes the motor type from the box, so the enabled states match the values just filled in.
    _fillSyncAsyncData(CbSynchron->isChecked());
}

void TFormMotorPar0523::flagStored(int row, bool checked)
{
    // Other flags, slip compensation among them, do not affect which controls can be used.
    if (row == ROW_SYNCHRON)
        _fillSyncAsyncData(checked);
}

void TFormMotorPar0523::_fillSyncAsyncData(bool synchronous)
{
    EditTipControl->setEnabled(synchronous);
    // An encoder counts as chosen from index 1 on; index 0 and -1 (no selection) both disable the
    // box, and a synchronous motor disables it whatever the encoder.
    CbSlipComp->setEnabled(!synchronous && CbEncoder->currentIndex() > 0);
}

void TFormMotorPar0523::BtnEncoderClick()
{
    // The base call comes first, because the index read below must already show the encoder chosen
    // in the dialog.
    TBaseFormMotorPar80::BtnEncoderClick();
    if (!CbSynchron->isChecked())
        CbSlipComp->setEnabled(CbEncoder->currentIndex() > 0);
}

void TFormMotorPar0523::exportOwnRows(QStringList &list)
{
    // The report order is not the table order: the PI current controller comes before the time
    // constant here.
    for (int row : {ROW_LOAD_MAGN, ROW_START_CURR_L, ROW_NO_LOAD_MAGN, ROW_HOLD_CURR,
                    ROW_PI_CURRENT_CTRL, ROW_MAGN_TIME_CONST})
        list << exportRow(row);
    insertEncoderTexte(&list);
    list << exportRow(ROW_SYNCHRON);
    // One of the two rows is reported, by motor type; slip compensation appears for an
    // asynchronous motor even while its box is disabled for want of an encoder.
    list << exportRow(CbSynchron->isChecked() ? ROW_TIP_CONTROL : ROW_SLIP_COMP);
}
