#pragma once

class CPageFactory;

// The classes of the tool pages (pages/tools) in their slots of the page factory, one line
// each: setMaker for every device type, setVariantMaker for one type.
class CToolPageRegistry
{
public:
    static void registerPages(CPageFactory &pages);
};
