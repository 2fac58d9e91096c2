/*
 * Turns a copy count and a collation choice into nested loops over passes, pages and repeats, and
 * calls back once for each sheet.
 */
#include "CPrintCopies.h"

#include "CPrinterDevice.h"

#include <QtGlobal>

#include <algorithm>

CPrintCopies::CPrintCopies(int passes, int repeats)
    : m_passes(passes)
    , m_repeats(repeats)
{
}

CPrintCopies CPrintCopies::fromDialog(int copies, bool collate)
{
    // Three copies of pages 1 to 2 come out as 1 2 1 2 1 2 collated, and as 1 1 1 2 2 2
    // uncollated.
    return collate ? CPrintCopies(copies, 1) : CPrintCopies(1, copies);
}

CPrintCopies CPrintCopies::of(const CPrinterDevice &printer)
{
    return fromDialog(std::max(1, printer.copyCount()), printer.collateCopies());
}

int CPrintCopies::forEachSheet(int fromPage, int toPage, const FSheet &sheet) const
{
    int sheets = 0;
    for (int pass = 0; pass < m_passes; ++pass) {
        // 64 bits, so that a range up to the largest page number ends
        for (qint64 page = fromPage; page <= toPage; ++page) {
            for (int repeat = 0; repeat < m_repeats; ++repeat) {
                sheet(static_cast<int>(page), repeat, sheets > 0);
                ++sheets;
            }
        }
    }
    return sheets;
}
