/*
 * Describes a motor page wholly through constant tables: the row table feeds the page design, and
 * the constructor hands that to the base class, adding no behaviour.
 */
#include "TFormMotorPar0431.h"

#include "NSMotorRows80.h"

namespace
{
// The bit given here is a mask, 0x40, not a bit number: it stands for bit 6.
constexpr auto ROWS_0431 = NSMotorRows80::flagWordRows(
    false, "MagnConstant",
    {.kind = TBaseFormMotorPar80::EKind::Check, .label = "LabelSoftStartN",
     .value = "CbSoftStart", .unit = "LabelSoftStartU", .labelTag = 2268, .unitTag = 2267,
     .help = 10329, .designLabel = "Soft-Start", .textSection = NSMotorRows80::SECTION_ROWS,
     .text = 6, .datum = TFormMotorPar0431::FLAGS_DATUM,
     .bit = TFormMotorPar0431::SOFT_START_BIT, .shown = false});

constexpr TBaseFormMotorPar80::sPageDesign PAGE_0431 = NSMotorRows80::flagWordPage(
    "FormMotorPar0431", ROWS_0431, 463, TBaseFormMotorPar80::ESlipRow::Hidden,
    TBaseFormMotorPar80::NO_TEXT);
} // namespace

TFormMotorPar0431::TFormMotorPar0431(QWidget *owner, CCustomData *data)
    : TBaseFormMotorPar80(owner, data, PAGE_0431)
{
}

TFormMotorPar0431::~TFormMotorPar0431() = default;
