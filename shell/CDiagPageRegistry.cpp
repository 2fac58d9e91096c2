/*
 * Sets a general maker for each of four diagnosis slots, then variant makers that put another
 * actual values form in the same slot for the device types listed.
 */
#include "CDiagPageRegistry.h"

#include "CPageFactory.h"

#include "TActValues826400Frm.h"
#include "TActValuesStdFrm.h"
#include "TDigitalIOStdFrm.h"
#include "TFormErrorList.h"
#include "TFormVersionInfo.h"

#include "NSDataConst.h"

namespace
{
using namespace NSDataConst;

/// The device types that report two further measured values.
constexpr EDeviceType FURTHER_VALUE_TYPES[] = {E_DEVICE_80_99, E_DEVICE_81_10, E_DEVICE_82_10};
} // namespace

void CDiagPageRegistry::registerPages(CPageFactory &pages)
{
    using enum EPageSlot;
    pages.setMaker(ErrorList, CPageFactory::withDevice<TFormErrorList>());
    pages.setMaker(VersionInfo, CPageFactory::withDevice<TFormVersionInfo>());
    pages.setMaker(DigitalIOStatus, CPageFactory::withDevice<TDigitalIOStdFrm>());
    pages.setMaker(DiagActValues, CPageFactory::withDevice<TActValuesStdFrm>());
    // A type added to FURTHER_VALUE_TYPES gets the other form here; types not listed stay with the
    // general maker set above.
    for (const EDeviceType type : FURTHER_VALUE_TYPES)
        pages.setVariantMaker(DiagActValues, type, CPageFactory::withDevice<TActValues826400Frm>());
}
