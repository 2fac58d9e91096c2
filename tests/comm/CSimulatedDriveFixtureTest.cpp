/*
 * Reads a detected drive's values, changes one speed in the data set, sends everything back and
 * checks that the drive holds the new speed and agrees with the data set over the whole parameter
 * block.
 */
#include "CSimulatedDriveFixture.h"

#include <gtest/gtest.h>

namespace
{
constexpr int LAST_SPEED = E_WDU_SPEED_1 + 7;      ///< the last id of the protocol-2 block
constexpr int CHANGED_SPEED_RPM = 1230;

TEST_F(CSimulatedDriveFixture, AValueChangedInTheDataSetArrivesInTheDrive)
{
    ASSERT_NO_FATAL_FAILURE(startDetected(NDevSimTest::stateOf(QStringLiteral("047.80.3105A"))));
    ASSERT_EQ(readAll(), 0);
    // Without this check the test could pass although nothing was sent.
    ASSERT_NE(simulatorValue(E_WDU_SPEED_1), CHANGED_SPEED_RPM);
    ASSERT_EQ(data().setData(E_WDU_SPEED_1, CEditValue(CHANGED_SPEED_RPM)), 0);

    ASSERT_EQ(sendAll(), 0);

    EXPECT_EQ(simulatorValue(E_WDU_SPEED_1), CHANGED_SPEED_RPM);
    for (int id = E_WDU_PARAM_BLOCK_FIRST; id <= LAST_SPEED; ++id) {
        EXPECT_DOUBLE_EQ(simulatorValue(id), data().getData(CWduData(id)).getNumber())
            << "device parameter " << id;
    }
}
} // namespace
