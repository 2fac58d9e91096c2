#pragma once

class CPageFactory;

// The classes of the service pages (pages/service) in their slots of the page factory, one line
// each: setMaker for every device type, setVariantMaker for one type.
class CDevPageRegistry
{
public:
    static void registerPages(CPageFactory &pages);
};
