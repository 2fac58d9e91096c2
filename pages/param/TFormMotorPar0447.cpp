/*
 * Hands the base class a page built from constant tables and overrides one step, which fits the
 * offered modulation frequencies to the article number held in the data.
 */
#include "TFormMotorPar0447.h"

#include "NSMotorRows80.h"

#include "CArticleNum.h"
#include "CCustomData.h"
#include "NSDataConst.h"

namespace
{
constexpr const char *SECTION_MOD_FREQUENCIES = "ModulFrequenz";
// The variant that keeps every frequency, and the voltage class and variants without 60.
constexpr const char *VARIANT_ALL = "DC";
constexpr const char *LETTER_WITHOUT_60 = "Y";
constexpr int FIRST_VARIANT_WITHOUT_60 = 10;
constexpr const char *FREQUENCY_60 = "60";

constexpr auto ROWS_0447 = NSMotorRows80::flagWordRows(
    true, "MagnConstant_447", NSMotorRows80::synchronousRow(TFormMotorPar0447::FLAGS_DATUM));

constexpr TBaseFormMotorPar80::sPageDesign PAGE_0447 = NSMotorRows80::flagWordPage(
    "FormMotorPar0447", ROWS_0447, 462, TBaseFormMotorPar80::ESlipRow::BrakeCurrent,
    NSMotorRows80::UNIT_IMAX);
} // namespace

TFormMotorPar0447::TFormMotorPar0447(QWidget *owner, CCustomData *data)
    : TBaseFormMotorPar80(owner, data, PAGE_0447)
{
}

TFormMotorPar0447::~TFormMotorPar0447() = default;

void TFormMotorPar0447::setVoltDependency()
{
    // The list is loaded before the checks, since the removal below works on it; without data it
    // stays complete.
    loadModFrequencies(QString::fromLatin1(SECTION_MOD_FREQUENCIES));
    if (!m_data)
        return;
    const CArticleNum article(m_data->getData(E_WDUGL_CODE_ART_NUMBER).getText());
    if (article.getVariant().compare(QLatin1String(VARIANT_ALL), Qt::CaseInsensitive) == 0)
        return;
    const int variant = article.getVariant().toInt();       // 0 when not a number
    // Both conditions must hold: letter "Y" with variant 10 loses 60, while "Y" with 9 keeps it.
    // Text that is not a number counts as 0 and keeps it too.
    if (variant >= FIRST_VARIANT_WITHOUT_60 && article.getLetter() == QLatin1String(LETTER_WITHOUT_60))
        removeModFrequency(QString::fromLatin1(FREQUENCY_60));
}
