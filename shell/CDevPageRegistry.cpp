#include "CDevPageRegistry.h"

#include "CPageFactory.h"

void CDevPageRegistry::registerPages(CPageFactory &)
{
}
