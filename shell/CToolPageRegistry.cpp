/*
 * Fills the tool page slots, with measurement as the one slot that differs by device type. The
 * other three have a single class for all types.
 */
#include "CToolPageRegistry.h"

#include "CPageFactory.h"

#include "TFormActValues.h"
#include "TFormMeasure0431.h"
#include "TFormMeasure0432.h"
#include "TFormMeasure800518.h"
#include "TFormMeasure800523.h"
#include "TFormMeasure826400.h"
#include "TFormMeasureNone.h"
#include "TFormSpeed.h"
#include "TFormToolControl.h"

#include "NSDataConst.h"

void CToolPageRegistry::registerPages(CPageFactory &pages)
{
    using namespace NSDataConst;
    using enum EPageSlot;
    pages.setMaker(ToolActValues, CPageFactory::withDevice<TFormActValues>());
    pages.setMaker(Speed, CPageFactory::withDevice<TFormSpeed>());
    pages.setMaker(ToolControl, CPageFactory::withDevice<TFormToolControl>());
    // the types without measurement say so
    pages.setMaker(Measure, CPageFactory::ownerOnly<TFormMeasureNone>());
    // E_DEVICE_80_50 and E_DEVICE_80_70 share one class. A type without a line here, such as
    // E_DEVICE_80_99 or E_DEVICE_81_10, falls back to TFormMeasureNone, so Measure has a maker for
    // every type, unlike a slot with variants alone.
    pages.setVariantMaker(Measure, E_DEVICE_80_50, CPageFactory::withDevice<TFormMeasure0431>());
    pages.setVariantMaker(Measure, E_DEVICE_80_70, CPageFactory::withDevice<TFormMeasure0431>());
    pages.setVariantMaker(Measure, E_DEVICE_80_30, CPageFactory::withDevice<TFormMeasure0432>());
    pages.setVariantMaker(Measure, E_DEVICE_80_31,
                          CPageFactory::withDevice<TFormMeasure800518>());
    pages.setVariantMaker(Measure, E_DEVICE_80_71,
                          CPageFactory::withDevice<TFormMeasure800523>());
    pages.setVariantMaker(Measure, E_DEVICE_82_10,
                          CPageFactory::withDevice<TFormMeasure826400>());
}
