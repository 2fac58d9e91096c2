#include "CMainFormFixture.h"

#include "NFileLookup.h"

#include <gtest/gtest.h>

namespace
{
class TqvnMainFormStartTest : public CMainFormFixture
{
};

TEST_F(TqvnMainFormStartTest, StartFindsEveryShippedTextFileWithoutListingTheTextFolder)
{
    const int listings = NFileLookup::listingCount(txtPath());
    makeForm();
    EXPECT_EQ(NFileLookup::listingCount(txtPath()), listings);
}
} // namespace
