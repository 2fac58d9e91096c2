/*
 * Checks that device operation scopes nest: isRunning() belongs to no object and stays true when
 * an inner scope ends, until the outermost one is gone.
 */
#include "CDeviceOperationScope.h"

#include <gtest/gtest.h>

TEST(CDeviceOperationScopeTest, RunsUntilTheOutermostScopeEnds)
{
    ASSERT_FALSE(CDeviceOperationScope::isRunning());
    {
        const CDeviceOperationScope readAll;
        EXPECT_TRUE(CDeviceOperationScope::isRunning());
        {
            const CDeviceOperationScope step;
            EXPECT_TRUE(CDeviceOperationScope::isRunning());
        }
        EXPECT_TRUE(CDeviceOperationScope::isRunning());
    }
    EXPECT_FALSE(CDeviceOperationScope::isRunning());
}
