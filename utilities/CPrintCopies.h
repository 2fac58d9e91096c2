#pragma once

#include "torvibase_export.h"

#include <functional>

class CPrinterDevice;

// The copies of a print job as a sequence of sheets: collated, every pass prints each page
// once; uncollated, a single pass prints each page as often as there are copies.
class TORVIBASE_EXPORT CPrintCopies
{
public:
    /// One sheet in print order: its page number, which repeat of that page it is, and
    /// whether a sheet came before it in the job (so it begins on a new one).
    using FSheet = std::function<void(int page, int repeat, bool laterSheet)>;

    CPrintCopies(int passes, int repeats);
    /// The copy count and collation as a print dialog gives them.
    static CPrintCopies fromDialog(int copies, bool collate);
    /// The choices held by the printer; at least one copy.
    static CPrintCopies of(const CPrinterDevice &printer);

    int passes() const { return m_passes; }
    int repeats() const { return m_repeats; }

    /// sheet() for every pass, page number from fromPage to toPage and repeat; the number of
    /// sheets, 0 when toPage lies below fromPage.
    int forEachSheet(int fromPage, int toPage, const FSheet &sheet) const;

private:
    int m_passes = 1;
    int m_repeats = 1;
};
