#pragma once

#include "CNavPage.h"
#include "NPageTable.h"

#include "CqvnCommBaseThread.h"

#include <functional>
#include <map>
#include <memory>

class CCustomData;
class QWidget;

// Which page class the navigation makes for a page, by device type (logic code): a class for
// every type, and a class, or none, for single types that differ. A page without any class
// shows an empty page area.
class CPageFactory
{
public:
    /// The pages the navigation holds, one each (the page table).
    using EPage = EPageSlot;

    /// Makes a page with the page area as owner; each class takes of data and thread what
    /// its constructor needs. Null, or an exception, when it cannot.
    using FMaker = std::function<std::unique_ptr<CNavPage>(
        QWidget *owner, CCustomData *data, CqvnCommBaseThread *thread)>;

    /// The page classes of the program.
    static const CPageFactory &programPages();

    /// Makers of the page constructors: TPage(owner), TPage(owner, data), and of a page that
    /// talks to the device through the polling thread's operations, TPage(owner, device, data).
    template <typename TPage>
    static FMaker ownerOnly();
    template <typename TPage>
    static FMaker withData();
    template <typename TPage>
    static FMaker withDevice();

    /// The class for every device type without a class of its own.
    void setMaker(EPage page, FMaker maker);
    /// The class for one device type; an empty maker: no page for that type.
    void setVariantMaker(EPage page, int logicCode, FMaker maker);
    bool hasMaker(EPage page, int logicCode) const;

    /// The page for that device type; null when there is no class for it.
    [[nodiscard]] std::unique_ptr<CNavPage> make(EPage page, int logicCode, QWidget *owner,
                                                 CCustomData *data,
                                                 CqvnCommBaseThread *thread) const;
    /// The page of the class for every device type.
    [[nodiscard]] std::unique_ptr<CNavPage> make(EPage page, QWidget *owner, CCustomData *data,
                                                 CqvnCommBaseThread *thread) const;

private:
    const FMaker *_maker(EPage page, int logicCode) const;

    std::map<EPage, FMaker> m_makers;
    std::map<std::pair<EPage, int>, FMaker> m_variantMakers;
};

template <typename TPage>
CPageFactory::FMaker CPageFactory::ownerOnly()
{
    return [](QWidget *owner, CCustomData *, CqvnCommBaseThread *) {
        return CNavPage::of(new TPage(owner));
    };
}

template <typename TPage>
CPageFactory::FMaker CPageFactory::withData()
{
    return [](QWidget *owner, CCustomData *data, CqvnCommBaseThread *) {
        return CNavPage::of(new TPage(owner, data));
    };
}

template <typename TPage>
CPageFactory::FMaker CPageFactory::withDevice()
{
    return [](QWidget *owner, CCustomData *data, CqvnCommBaseThread *thread) {
        CqvnDeviceOperations *device = thread;
        return CNavPage::of(new TPage(owner, device, data));
    };
}
