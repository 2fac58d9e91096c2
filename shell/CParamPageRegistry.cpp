#include "CParamPageRegistry.h"

#include "CPageFactory.h"

void CParamPageRegistry::registerPages(CPageFactory &)
{
}
