#pragma once

class CPageFactory;

// The classes of the parameter pages (pages/param) in their slots of the page factory, one line
// each: setMaker for every device type, setVariantMaker for one type.
class CParamPageRegistry
{
public:
    static void registerPages(CPageFactory &pages);
};
