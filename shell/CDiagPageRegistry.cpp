#include "CDiagPageRegistry.h"

#include "CPageFactory.h"

void CDiagPageRegistry::registerPages(CPageFactory &)
{
}
