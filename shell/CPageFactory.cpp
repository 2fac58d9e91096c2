/*
 * Looks up and runs the makers that build navigation pages. The registries fill two maps once: one
 * keyed by page, one by page and logic code. Lookup by type goes through _maker, which hasMaker
 * and the first make share, so both agree on what exists.
 */
#include "CPageFactory.h"

#include "CDevPageRegistry.h"
#include "CDiagPageRegistry.h"
#include "CParamPageRegistry.h"
#include "CToolPageRegistry.h"

// The local static is filled on the first call and is const afterwards.
const CPageFactory &CPageFactory::programPages()
{
    // a node whose slot has no class shows an empty page area
    static const CPageFactory pages = [] {
        CPageFactory registered;
        CParamPageRegistry::registerPages(registered);
        CDiagPageRegistry::registerPages(registered);
        CToolPageRegistry::registerPages(registered);
        CDevPageRegistry::registerPages(registered);
        return registered;
    }();
    return pages;
}

void CPageFactory::setMaker(EPage page, FMaker maker)
{
    m_makers[page] = std::move(maker);
}

// An empty maker is stored as well: _maker finds it before the common one, so the type gets no
// page.
void CPageFactory::setVariantMaker(EPage page, int logicCode, FMaker maker)
{
    m_variantMakers[{page, logicCode}] = std::move(maker);
}

bool CPageFactory::hasMaker(EPage page, int logicCode) const
{
    const FMaker *maker = _maker(page, logicCode);
    return maker && *maker;
}

std::unique_ptr<CNavPage> CPageFactory::make(EPage page, int logicCode, QWidget *owner,
                                             CCustomData *data,
                                             CqvnCommBaseThread *thread) const
{
    const FMaker *maker = _maker(page, logicCode);
    if (!maker || !*maker)
        return nullptr;
    return (*maker)(owner, data, thread);
}

// Skips the variant map, so a page registered only through setVariantMaker gives null here.
std::unique_ptr<CNavPage> CPageFactory::make(EPage page, QWidget *owner, CCustomData *data,
                                             CqvnCommBaseThread *thread) const
{
    const auto found = m_makers.find(page);
    if (found == m_makers.end() || !found->second)
        return nullptr;
    return found->second(owner, data, thread);
}

// The result points into the maps and may point to an empty maker; callers test both before
// calling it.
const CPageFactory::FMaker *CPageFactory::_maker(EPage page, int logicCode) const
{
    if (const auto variant = m_variantMakers.find({page, logicCode});
        variant != m_variantMakers.end())
        return &variant->second;
    if (const auto common = m_makers.find(page); common != m_makers.end())
        return &common->second;
    return nullptr;
}
