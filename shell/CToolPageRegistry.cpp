#include "CToolPageRegistry.h"

#include "CPageFactory.h"

void CToolPageRegistry::registerPages(CPageFactory &)
{
}
