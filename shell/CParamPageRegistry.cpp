#include "CParamPageRegistry.h"

#include "CPageFactory.h"

#include "TBaseFormMotorPar0.h"
#include "TDigitalInAdvFrm.h"
#include "TDigitalInStdFrm.h"
#include "TDigitalOutAdvFrm.h"
#include "TDigitalOutStdFrm.h"
#include "TFormAnalogInput.h"
#include "TFormBasicDevice.h"
#include "TFormMotorPar817300.h"

#include "NSDataConst.h"

namespace
{
using namespace NSDataConst;

/// The device types whose inputs and outputs have selectable functions.
constexpr EDeviceType SELECTABLE_IO_TYPES[] = {E_DEVICE_80_31, E_DEVICE_80_71, E_DEVICE_80_99,
                                               E_DEVICE_81_10, E_DEVICE_82_10};
} // namespace

void CParamPageRegistry::registerPages(CPageFactory &pages)
{
    using enum EPageSlot;
    pages.setMaker(BasicDevice, CPageFactory::withData<TFormBasicDevice>());
    pages.setMaker(AnalogInput, CPageFactory::withData<TFormAnalogInput>());
    pages.setMaker(DigitalIn, CPageFactory::ownerOnly<TDigitalInStdFrm>());
    pages.setMaker(DigitalOut, CPageFactory::withData<TDigitalOutStdFrm>());
    pages.setMaker(MotorParam, CPageFactory::withData<TBaseFormMotorPar0>());
    pages.setVariantMaker(MotorParam, E_DEVICE_81_10,
                          CPageFactory::withData<TFormMotorPar817300>());
    for (const EDeviceType type : SELECTABLE_IO_TYPES) {
        pages.setVariantMaker(DigitalIn, type, CPageFactory::withData<TDigitalInAdvFrm>());
        pages.setVariantMaker(DigitalOut, type, CPageFactory::withData<TDigitalOutAdvFrm>());
    }
}
