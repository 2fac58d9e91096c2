/*
 * Checks that the page table agrees with the shipped trees and with itself. The first test walks
 * the four loaded trees and looks up the row of each node; the second goes over the table alone
 * and finds slots or ranks that occur twice and partners that do not match.
 */
#include "CNavigationFixture.h"

#include "NPageTable.h"

#include <set>

namespace
{
/// The node ids of a node, its subtree and its following siblings.
void collectIds(const CKQNode *node, QList<int> &ids)
{
    // The loop handles siblings and recursion only children, so the call depth follows the depth
    // of the tree; a null node adds nothing.
    for (; node; node = node->getNextSibling()) {
        ids << node->nodeID();
        collectIds(node->getFirstChild(), ids);
    }
}
} // namespace

using NPageTableTest = CNavigationFixture;

TEST_F(NPageTableTest, EveryNodeOfTheShippedTreesFindsItsRowInItsTree)
{
    TqvnTreeStdForm &form = makeForm(11);
    const std::pair<CCustomTree *, EPageTree> trees[] = {
        {form.parameterTree(), EPageTree::Parameters},
        {form.diagnoseTree(), EPageTree::Diagnosis},
        {form.toolsTree(), EPageTree::Tools},
        {form.devTree(), EPageTree::Developer}};
    int nodes = 0;
    for (const auto &[tree, expected] : trees) {
        QList<int> ids;
        collectIds(tree->rootNode(), ids);
        ASSERT_FALSE(ids.isEmpty());
        nodes += int(ids.size());
        for (const int id : ids) {
            const sPageRow *row = NPageTable::rowOf(id);
            ASSERT_NE(row, nullptr) << id;
            EXPECT_EQ(row->tree, expected) << id;
        }
    }
    EXPECT_EQ(nodes, 5 + 5 + 7 + 8 + 2 * PAGE_MOTOR_SETS + 1);     // the motor sets grafted
}

TEST(NPageTable, EverySlotHasOneRowAndEveryOrderRanksEachSlotOnce)
{
    std::set<EPageSlot> seen;
    for (const sPageRow &row : NPageTable::ROWS) {
        if (row.slot != EPageSlot::None) {
            EXPECT_TRUE(seen.insert(row.slot).second) << row.id;
        }
        // A partnership must be mutual: if one row names the slot of another, that row must name
        // it back.
        if (const sPageRow *partner = NPageTable::rowOf(row.madeWith)) {
            EXPECT_EQ(partner->madeWith, row.slot) << row.id;
        }
    }
    // The number of distinct slots is compared with the numeric value of Measure, which fits when
    // the slots run from 1 to Measure without gaps.
    EXPECT_EQ(int(seen.size()), int(EPageSlot::Measure));
    for (const auto rank : {&sPageRow::makeRank, &sPageRow::textRank, &sPageRow::freeRank,
                            &sPageRow::variantFreeRank}) {
        std::set<int> ranks;
        for (const sPageRow &row : NPageTable::ROWS) {
            // Only positive ranks must be unique; a rank of 0 may repeat.
            if (row.*rank > 0) {
                EXPECT_TRUE(ranks.insert(row.*rank).second) << row.id;
            }
        }
    }
    EXPECT_EQ(NPageTable::slotsBy(&sPageRow::freeRank).size(), qsizetype(seen.size()));
}
