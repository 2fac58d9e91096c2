#include "CDriveMainFormFixture.h"

#include "NParameterBlock.h"

#include "TDriveBehaviourForm.h"
#include "TMotOrSpeedSelFrm.h"
#include "TSpeedParamFrm.h"

#include "TKQIntEdit.h"

#include "EPageIDs.h"

#include "TKQComboBox.h"

#include <QAbstractButton>
#include <QTest>

#include <algorithm>

using namespace NMainFormTest;

namespace
{
constexpr int CONFIGURATION_WORD = 67;
constexpr int ONE_MOTOR_EIGHT_SPEEDS = 0x0001;
constexpr int CONTROLLER_OFF_BIT = 0x0002;
constexpr int FIRST_SPEED = 68;             // speed n is parameter 67 + n

// The main window on a simulated protocol-2 drive: the drive behaviour, the choice between
// eight motors and eight speeds and the speed table show what was read, and what is changed
// on them arrives in the drive's configuration word and speeds when it is sent.
class TqvnMainFormSettingsPagesTest : public CDriveParamFixture
{
protected:
    int inDrive(int id) const
    {
        const std::optional<double> value =
            NParameterBlock::valueOf(m_drive.parameterBlock(), m_protocol, id);
        EXPECT_TRUE(value.has_value()) << "parameter " << id;
        return int(value.value_or(-1));
    }
};

// The reaction to controller off, on the drive whose tree shows it: the other entry of the
// list sets or clears bit 1 of the configuration word in the drive, and no other bit.
using TqvnMainFormDriveBehaviourTest = TqvnMainFormSettingsPagesTest;

TEST_P(TqvnMainFormDriveBehaviourTest, DriveBehaviourChangesOnlyItsBitInTheDrive)
{
    ASSERT_NO_FATAL_FAILURE(readFromTheDrive());
    const int word = inDrive(CONFIGURATION_WORD);
    auto *behaviour = choose<TDriveBehaviourForm>(PAGE_DRIVE_BEHAVIOUR);
    ASSERT_NE(behaviour, nullptr);
    auto *controllerOff = behaviour->findChild<TKQComboBox *>(QStringLiteral("CBControllerOff"));
    ASSERT_NE(controllerOff, nullptr);
    ASSERT_EQ(controllerOff->count(), 2);
    const int shown = controllerOff->currentIndex();
    ASSERT_EQ(shown, (word & CONTROLLER_OFF_BIT) ? 1 : 0) << "the items carry the values 0 and 1";
    controllerOff->setFocus();
    QTest::keyClick(controllerOff, shown == 0 ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_NE(controllerOff->currentIndex(), shown);
    EXPECT_EQ(data().getData(E_WDU_MODIFIED).getInt(), 127);

    send();
    EXPECT_EQ(inDrive(CONFIGURATION_WORD), word ^ CONTROLLER_OFF_BIT);
}

// the type whose tree holds the drive-behaviour node
INSTANTIATE_TEST_SUITE_P(Devices, TqvnMainFormDriveBehaviourTest, testing::Values(DRIVES[4]),
                         driveCaseName);

// One motor with eight speeds, and a speed of the table within the rated speed of motor set 0.
TEST_P(TqvnMainFormSettingsPagesTest, SpeedTableChoiceAndSpeedArriveInTheDrive)
{
    ASSERT_NO_FATAL_FAILURE(readFromTheDrive());
    const int word = inDrive(CONFIGURATION_WORD);
    ASSERT_EQ(word & ONE_MOTOR_EIGHT_SPEEDS, 0) << "the simulated drive starts with eight motors";
    auto *choice = choose<TMotOrSpeedSelFrm>(PAGE_MOTOR_OR_SPEED);
    ASSERT_NE(choice, nullptr);
    auto *speeds = choice->findChild<QAbstractButton *>(QStringLiteral("RGMotSpeedSelItem1"));
    ASSERT_NE(speeds, nullptr);
    speeds->click();
    EXPECT_EQ(data().getData(CWduData(CONFIGURATION_WORD)).getInt(), word | ONE_MOTOR_EIGHT_SPEEDS);

    auto *table = choose<TSpeedParamFrm>(PAGE_SPEED_TABLE);
    ASSERT_NE(table, nullptr);
    auto *speed3 = table->findChild<TKQIntEdit *>(QStringLiteral("Editi32Speed3"));
    ASSERT_NE(speed3, nullptr);
    EXPECT_EQ(speed3->text().toInt(), inDrive(FIRST_SPEED + 2));
    const int newSpeed = std::min(speed3->MaxRange(), 1230);
    ASSERT_GT(newSpeed, 0) << "a rated speed for motor set 0";
    enter(speed3, QString::number(newSpeed));
    EXPECT_TRUE(m_boxes.texts().isEmpty()) << m_boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(data().getData(E_WDU_MODIFIED).getInt(), 127);

    send();
    EXPECT_EQ(inDrive(CONFIGURATION_WORD), word | ONE_MOTOR_EIGHT_SPEEDS) << "no other bit";
    EXPECT_EQ(inDrive(FIRST_SPEED + 2), newSpeed / 10 * 10) << "the drive keeps 10 rpm steps";
}

// The protocol-2 drives that choose between eight motors and eight speeds; series 81 has no
// rated speed for the table's bound.
INSTANTIATE_TEST_SUITE_P(Devices, TqvnMainFormSettingsPagesTest,
                         testing::Values(DRIVES[3], DRIVES[4], DRIVES[5], DRIVES[7]),
                         driveCaseName);
} // namespace
