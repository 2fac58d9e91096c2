#pragma once

#include "TBaseFormMotorPar80.h"

#include <array>

// Rows that several series-80 motor pages share, on their own motor-data ids.
namespace NSMotorRows80
{
using EKind = TBaseFormMotorPar80::EKind;
using ECoding = TBaseFormMotorPar80::ECoding;
using sRowDesign = TBaseFormMotorPar80::sRowDesign;

inline constexpr const char *SECTION_ROWS = "MD0431";
inline constexpr const char *SECTION_MD0447 = "MD0447";
inline constexpr const char *SECTION_MD0432 = "MD0432";
inline constexpr int UNIT_NONE = 19;            ///< "----"
inline constexpr int UNIT_PERCENT = 22;
inline constexpr int UNIT_IMAX = 27;
inline constexpr int UNIT_MH = 25;
inline constexpr int FLAG_BIT_6 = 0x40;
inline constexpr int FLAG_BIT_5 = 0x20;
inline constexpr int MAGNETIZING_ROWS = 4;

/// Load magnetizing, starting current limitation, no-load magnetizing and holding current on
/// four motor data from firstDatum; "Unit" 27 follows the percent of the two current rows or
/// of the two magnetizing rows.
constexpr std::array<sRowDesign, MAGNETIZING_ROWS> magnetizingRows(int firstDatum,
                                                                   bool imaxOnCurrents)
{
    const int onCurrents = imaxOnCurrents ? UNIT_IMAX : TBaseFormMotorPar80::NO_TEXT;
    const int onMagnetizing = imaxOnCurrents ? TBaseFormMotorPar80::NO_TEXT : UNIT_IMAX;
    return {{
        {.kind = EKind::Real, .label = "LabelLoadMagnN", .value = "EditLoadMagn",
         .unit = "LabelLoadMagnU", .labelTag = 2264, .valueTag = 2264, .unitTag = 2267,
         .help = 10317, .designLabel = "Load magnetazing", .textSection = SECTION_ROWS,
         .text = 0, .unitText = UNIT_PERCENT, .unitSuffix = onMagnetizing,
         .datum = firstDatum, .min = "0.0", .max = "100.0", .commaToPoint = true},
        {.kind = EKind::Real, .label = "LabelStartCurrLN", .value = "EditStartCurrL",
         .unit = "LabelStartCurrLU", .labelTag = 2265, .valueTag = 2265, .unitTag = 2264,
         .help = 10318, .designLabel = "Starting current limitation",
         .textSection = SECTION_ROWS, .text = 1, .unitText = UNIT_PERCENT,
         .unitSuffix = onCurrents, .datum = firstDatum + 1, .min = "0.0", .max = "100.0",
         .commaToPoint = true},
        {.kind = EKind::Real, .label = "LabelNoLoadMagnN", .value = "EditNoLoadMagn",
         .unit = "LabelNoLoadMagnU", .labelTag = 2266, .valueTag = 2266, .unitTag = 2265,
         .help = 10319, .designLabel = "No-lod mgnetatzing", .textSection = SECTION_ROWS,
         .text = 2, .unitText = UNIT_PERCENT, .unitSuffix = onMagnetizing,
         .datum = firstDatum + 2, .min = "0.0", .max = "100.0", .commaToPoint = true},
        {.kind = EKind::Real, .label = "LabelHoldCurrN", .value = "EditHoldCurr",
         .unit = "LabelHoldCurrU", .labelTag = 2267, .valueTag = 2267, .unitTag = 2266,
         .help = 10320, .designLabel = "Holding current", .textSection = SECTION_ROWS,
         .text = 3, .unitText = UNIT_PERCENT, .unitSuffix = onCurrents,
         .datum = firstDatum + 3, .min = "0.0", .max = "30.0", .commaToPoint = true},
    }};
}

/// The synchronous-motor box on bit 6 of a flag word.
constexpr sRowDesign synchronousRow(int flags)
{
    return {.kind = EKind::Check, .label = "LabelSynchronN", .value = "CbSynchron",
            .unit = "LabelSynchronU", .labelTag = 2268, .unitTag = 2267, .help = 10330,
            .designLabel = "Synchronous", .textSection = SECTION_MD0447, .text = 1,
            .datum = flags, .bit = FLAG_BIT_6};
}

/// The rows of the variants with a flag word of their own (0431, 0447): the magnetizing rows
/// on 15 to 18, then the time constant in bits 1-2 and the current-controller gain in bits
/// 3-4 of datum 19, then bit 6 of it.
constexpr std::array<sRowDesign, MAGNETIZING_ROWS + 3>
flagWordRows(bool imaxOnCurrents, const char *timeConstants, const sRowDesign &bit6)
{
    constexpr int FLAGS = 19;
    const auto magnetizing = magnetizingRows(15, imaxOnCurrents);
    return {{
        magnetizing[0], magnetizing[1], magnetizing[2], magnetizing[3],
        {.kind = EKind::List, .label = "LabelMagnTimeConstN", .value = "CbMagnTimeConst",
         .unit = "LabelMagnTimeConstU", .labelTag = 2269, .valueTag = 2269, .unitTag = 2269,
         .help = 10322, .designLabel = "Magnetizing time constant",
         .textSection = SECTION_ROWS, .text = 4, .unitText = UNIT_NONE, .datum = FLAGS,
         .listSection = timeConstants, .coding = ECoding::Field, .shift = 1,
         .codes = {1, 3, 2, 0}},
        {.kind = EKind::List, .label = "LabelGainIRegN", .value = "CbGainIReg",
         .unit = "LabelGainIRegU", .labelTag = 2268, .valueTag = 2269, .unitTag = 2267,
         .help = 10323, .designLabel = "Gain I Reg", .textSection = SECTION_ROWS, .text = 5,
         .unitText = UNIT_NONE, .datum = FLAGS, .listSection = "GainCurrCtrl",
         .coding = ECoding::Field, .shift = 3, .codes = {0, 1, 2, 3}},
        bit6,
    }};
}

/// The rows of the variants with a motor inductance (0518, 0432) on their motor data. On words
/// that count whole units the two edits take whole numbers and the list offers only its whole
/// entries.
constexpr std::array<sRowDesign, 4> inductanceRows(int brakeCurrent, int inductance, int flags,
                                                   int speedGain, bool wholeUnits)
{
    const int digits = wholeUnits ? 0 : 1;
    return {{
        {.kind = EKind::Real, .label = "LabelBreakCurrN", .value = "EditBreakCurr",
         .unit = "LabelBreakCurrU", .labelTag = 2267, .valueTag = 2267, .unitTag = 2267,
         .help = 10324, .designLabel = "Break current limitation",
         .textSection = SECTION_MD0432, .text = 0, .unitText = UNIT_PERCENT,
         .unitSuffix = UNIT_IMAX, .datum = brakeCurrent, .digits = digits, .min = "0.0",
         .max = "50.0"},
        {.kind = EKind::List, .label = "LabelInductanceN", .value = "CbInductance",
         .unit = "LabelInductanceU", .labelTag = 2268, .valueTag = 2269, .unitTag = 2268,
         .help = 10325, .designLabel = "Inductance", .textSection = SECTION_MD0432, .text = 1,
         .unitText = UNIT_MH, .datum = inductance, .listSection = "Inductivities",
         .coding = ECoding::Number, .wholeEntries = wholeUnits},
        {.kind = EKind::Check, .label = "LabelPControllerN", .value = "CbPController",
         .unit = "LabelPControllerU", .labelTag = 2268, .unitTag = 2268, .help = 10326,
         .designLabel = "P-Controller", .textSection = SECTION_MD0432, .text = 2,
         .unitText = UNIT_NONE, .datum = flags, .bit = FLAG_BIT_5},
        {.kind = EKind::Real, .label = "LabelGainSpRegN", .value = "EditGainSpReg",
         .unit = "LabelGainSpRegU", .labelTag = 2267, .valueTag = 2267, .unitTag = 2267,
         .help = 10327, .designLabel = "Gain speed controller",
         .textSection = SECTION_MD0432, .text = 3, .unitText = UNIT_NONE, .datum = speedGain,
         .digits = digits, .min = "0.0", .max = "100.0"},
    }};
}

/// The rows of an inductance variant, by its brake-current, inductance, flag-word and
/// speed-gain data and whether their words count whole units.
template <int BRAKE_CURRENT, int INDUCTANCE, int FLAGS, int SPEED_GAIN, bool WHOLE_UNITS>
inline constexpr auto INDUCTANCE_ROWS =
    inductanceRows(BRAKE_CURRENT, INDUCTANCE, FLAGS, SPEED_GAIN, WHOLE_UNITS);

/// The page design of the inductance variants.
constexpr TBaseFormMotorPar80::sPageDesign inductancePage(const char *name,
                                                          std::span<const sRowDesign> rows)
{
    return {.name = name, .rows = rows, .gridRows = 17, .tableMaxHeight = 399,
            .slipRow = TBaseFormMotorPar80::ESlipRow::Hidden, .encoderSection = "EncoderSync",
            .encoderHelp = 10311};
}

/// The page design of the flag-word variants: the asynchronous encoders, cut.
constexpr TBaseFormMotorPar80::sPageDesign
flagWordPage(const char *name, std::span<const sRowDesign> rows, int tableMaxHeight,
             TBaseFormMotorPar80::ESlipRow slipRow, int slipUnitSuffix)
{
    return {.name = name, .rows = rows, .gridRows = 20, .tableMaxHeight = tableMaxHeight,
            .slipRow = slipRow, .slipUnitSuffix = slipUnitSuffix,
            .encoderSection = "EncoderAsync", .cutEncoderList = true, .encoderHelp = 10310};
}
} // namespace NSMotorRows80
