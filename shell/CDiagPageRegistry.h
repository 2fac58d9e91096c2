#pragma once

class CPageFactory;

// The classes of the diagnosis pages (pages/diag) in their slots of the page factory, one line
// each: setMaker for every device type, setVariantMaker for one type.
class CDiagPageRegistry
{
public:
    static void registerPages(CPageFactory &pages);
};
