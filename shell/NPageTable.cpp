/*
 * Searches the constant page table by id, by slot or by rank column.
 */
#include "NPageTable.h"

#include <algorithm>

const sPageRow *NPageTable::rowOf(int id)
{
    for (const sPageRow &row : ROWS) {
        if (indexOf(row, id))
            return &row;
    }
    return nullptr;
}

const sPageRow *NPageTable::rowOf(EPageSlot slot)
{
    if (slot == EPageSlot::None)
        return nullptr;
    const auto found = std::find_if(std::begin(ROWS), std::end(ROWS),
                                    [slot](const sPageRow &row) { return row.slot == slot; });
    return found == std::end(ROWS) ? nullptr : &*found;
}

// For the row at 22110 with eight ids, 22130 gives offset 20 and position 2; 22111 is no multiple
// of ten, and 22190 would be position 8, so both give none.
std::optional<int> NPageTable::indexOf(const sPageRow &row, int id)
{
    const int offset = id - row.id;
    if (offset < 0 || offset % PAGE_MOTOR_STEP != 0 || offset / PAGE_MOTOR_STEP >= row.idCount)
        return std::nullopt;
    return offset / PAGE_MOTOR_STEP;
}

QList<EPageSlot> NPageTable::slotsBy(int sPageRow::*rank)
{
    QList<const sPageRow *> ranked;
    for (const sPageRow &row : ROWS) {
        if (row.*rank > 0)
            ranked << &row;
    }
    // The sort is not stable: ranks must differ within a column for a fixed order.
    std::sort(ranked.begin(), ranked.end(),
              [rank](const sPageRow *a, const sPageRow *b) { return a->*rank < b->*rank; });
    QList<EPageSlot> ordered;
    for (const sPageRow *row : ranked)
        ordered << row->slot;
    return ordered;
}
