/*
 * Fills the parameter page slots of the factory it is given. A type's own entry wins over the
 * common one at lookup, whatever the order of registration, because the factory keeps the two in
 * separate maps. E_DEVICE_80_50, for instance, gets TFormMotorPar0431 for MotorParam, the common
 * TDigitalInStdFrm and TDigitalOutStdFrm, and no class for MotorOrSpeed.
 */
#include "CParamPageRegistry.h"

#include "CPageFactory.h"

#include "TBaseFormMotorPar0.h"
#include "TDigitalInAdvFrm.h"
#include "TDigitalInStdFrm.h"
#include "TDigitalOutAdvFrm.h"
#include "TDigitalOutStdFrm.h"
#include "TDriveBehaviourForm.h"
#include "TFormAnalogInput.h"
#include "TFormBasicDevice.h"
#include "TFormMotorOpenSave.h"
#include "TFormMotorPar0431.h"
#include "TFormMotorPar0432.h"
#include "TFormMotorPar0447.h"
#include "TFormMotorPar0518.h"
#include "TFormMotorPar0523.h"
#include "TFormMotorPar817300.h"
#include "TFormMotorPar826400.h"
#include "TFormMotorParDev.h"
#include "TMotOrSpeedSelFrm.h"
#include "TSpeedParamFrm.h"

#include "NSDataConst.h"

namespace
{
using namespace NSDataConst;

/// The device types whose inputs and outputs have selectable functions.
constexpr EDeviceType SELECTABLE_IO_TYPES[] = {E_DEVICE_80_31, E_DEVICE_80_71, E_DEVICE_80_99,
                                               E_DEVICE_81_10, E_DEVICE_82_10};
/// The device types that choose between eight motors and one motor with eight speeds.
constexpr EDeviceType SPEED_TABLE_TYPES[] = {E_DEVICE_80_31, E_DEVICE_80_71, E_DEVICE_80_99,
                                             E_DEVICE_81_10, E_DEVICE_82_10};
} // namespace

void CParamPageRegistry::registerPages(CPageFactory &pages)
{
    using enum EPageSlot;
    pages.setMaker(BasicDevice, CPageFactory::withData<TFormBasicDevice>());
    pages.setMaker(AnalogInput, CPageFactory::withData<TFormAnalogInput>());
    pages.setMaker(DigitalIn, CPageFactory::ownerOnly<TDigitalInStdFrm>());
    pages.setMaker(DigitalOut, CPageFactory::withData<TDigitalOutStdFrm>());
    pages.setMaker(MotorFile, CPageFactory::withData<TFormMotorOpenSave>());
    pages.setMaker(DriveBehaviour, CPageFactory::withData<TDriveBehaviourForm>());
    // These two slots get no common maker, so for a type outside the list hasMaker is false and
    // make returns null. Both are registered in one loop to keep them available for the same
    // types; the page table names each as madeWith of the other.
    for (const EDeviceType type : SPEED_TABLE_TYPES) {
        pages.setVariantMaker(MotorOrSpeed, type, CPageFactory::withData<TMotOrSpeedSelFrm>());
        pages.setVariantMaker(SpeedTable, type, CPageFactory::withData<TSpeedParamFrm>());
    }
    // Serves the types that have no variant line below; a new type without one gets this page too.
    pages.setMaker(MotorParam, CPageFactory::withData<TBaseFormMotorPar0>());
    pages.setVariantMaker(MotorParam, E_DEVICE_80_50, CPageFactory::withData<TFormMotorPar0431>());
    pages.setVariantMaker(MotorParam, E_DEVICE_80_30, CPageFactory::withData<TFormMotorPar0432>());
    pages.setVariantMaker(MotorParam, E_DEVICE_80_70, CPageFactory::withData<TFormMotorPar0447>());
    pages.setVariantMaker(MotorParam, E_DEVICE_80_31, CPageFactory::withData<TFormMotorPar0518>());
    pages.setVariantMaker(MotorParam, E_DEVICE_80_71, CPageFactory::withData<TFormMotorPar0523>());
    pages.setVariantMaker(MotorParam, E_DEVICE_81_10,
                          CPageFactory::withData<TFormMotorPar817300>());
    pages.setVariantMaker(MotorParam, E_DEVICE_80_99, CPageFactory::withData<TFormMotorParDev>());
    pages.setVariantMaker(MotorParam, E_DEVICE_82_10,
                          CPageFactory::withData<TFormMotorPar826400>());
    // Replaces the standard input and output pages for the listed types only. The list is separate
    // from SPEED_TABLE_TYPES, though both now hold the same five types, so a new type has to be
    // considered for each.
    for (const EDeviceType type : SELECTABLE_IO_TYPES) {
        pages.setVariantMaker(DigitalIn, type, CPageFactory::withData<TDigitalInAdvFrm>());
        pages.setVariantMaker(DigitalOut, type, CPageFactory::withData<TDigitalOutAdvFrm>());
    }
}
