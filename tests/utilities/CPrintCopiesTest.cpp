#include "CPrintCopies.h"

#include "CFakePrinterDevice.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <climits>

namespace
{
/// The sheets in print order, each as "page.repeat", with "+" before one that begins anew.
QStringList sheetsOf(const CPrintCopies &copies, int fromPage, int toPage)
{
    QStringList sheets;
    const int count = copies.forEachSheet(fromPage, toPage, [&](int page, int repeat, bool later) {
        const QString sheet = QStringLiteral("%1.%2").arg(page).arg(repeat);
        sheets << (later ? QStringLiteral("+") + sheet : sheet);
    });
    EXPECT_EQ(count, sheets.size());
    return sheets;
}

struct sCopiesCase
{
    const char *name;
    int copies;
    bool collate;
    int fromPage;
    int toPage;
    QStringList sheets;
};

class CPrintCopiesOrder : public testing::TestWithParam<sCopiesCase>
{
};

} // namespace

TEST_P(CPrintCopiesOrder, SheetsFollowTheCollation)
{
    const sCopiesCase &test = GetParam();
    CFakePrinterDevice printer;
    printer.copies = test.copies;
    printer.collate = test.collate;
    EXPECT_EQ(sheetsOf(CPrintCopies::of(printer), test.fromPage, test.toPage), test.sheets);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, CPrintCopiesOrder,
    testing::Values(
        sCopiesCase{"oneCopy", 1, false, 0, 1, {"0.0", "+1.0"}},
        sCopiesCase{"collatedPassesOverAllPages", 2, true, 0, 1,
                    {"0.0", "+1.0", "+0.0", "+1.0"}},
        sCopiesCase{"uncollatedRepeatsEachPage", 2, false, 0, 1,
                    {"0.0", "+0.1", "+1.0", "+1.1"}},
        sCopiesCase{"noCopyCountPrintsOne", 0, true, 2, 2, {"2.0"}},
        sCopiesCase{"rangeBelowItsStartPrintsNothing", 3, false, 2, 1, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CPrintCopiesTest, DialogChoiceBecomesPassesAndRepeats)
{
    EXPECT_EQ(CPrintCopies::fromDialog(3, true).passes(), 3);
    EXPECT_EQ(CPrintCopies::fromDialog(3, true).repeats(), 1);
    EXPECT_EQ(CPrintCopies::fromDialog(3, false).passes(), 1);
    EXPECT_EQ(CPrintCopies::fromDialog(3, false).repeats(), 3);
}

TEST(CPrintCopiesTest, RangeUpToTheLargestPageNumberEnds)
{
    EXPECT_EQ(sheetsOf(CPrintCopies(1, 1), INT_MAX - 1, INT_MAX),
              QStringList({QString::number(INT_MAX - 1) + QStringLiteral(".0"),
                           QStringLiteral("+") + QString::number(INT_MAX) + QStringLiteral(".0")}));
}
