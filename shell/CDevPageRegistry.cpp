/*
 * Gives the page factory a maker for each of four service slots; the template argument names the
 * form class, the CPageFactory helper the kind of maker.
 */
#include "CDevPageRegistry.h"

#include "CPageFactory.h"

#include "TConfigFileEditForm.h"
#include "TDataFileViewForm.h"
#include "TFormDebug1.h"
#include "TFormSerial.h"

void CDevPageRegistry::registerPages(CPageFactory &pages)
{
    using enum EPageSlot;
    pages.setMaker(DataFileView, CPageFactory::withData<TDataFileViewForm>());
    pages.setMaker(ConfigFileEdit, CPageFactory::ownerOnly<TConfigFileEditForm>());
    pages.setMaker(Serial, CPageFactory::withDevice<TFormSerial>());
    pages.setMaker(Debug, CPageFactory::withDevice<TFormDebug1>());
}
