#include "CDriveMainFormFixture.h"

#include "TFormActValues.h"
#include "TFormSpeed.h"
#include "TFormToolControl.h"

#include "EPageIDs.h"

#include "TKQIntEdit.h"

#include "CDevSimDevice.h"

#include <QComboBox>
#include <QPushButton>

using namespace NMainFormTest;

namespace
{
constexpr int ENABLE_SOURCE = 88;
constexpr int START_STOP_SOURCE = 89;
constexpr int SPEED_SOURCE = 91;

// The tool pages of the running program on a simulated drive of each type: the drive is
// switched on, started and stopped from the actual-values page, run at a typed speed from the
// speed page, and given other control sources on the control-source page.
class TqvnMainFormToolPagesTest : public CDriveParamFixture
{
protected:
    template <typename TPage>
    TPage *choose(int id)
    {
        (void)form().navigation()->toolsTree()->setActiveNode(0, id, 0);
        QCoreApplication::processEvents();
        auto *page = form().navigation()->pageArea()->findChild<TPage *>();
        EXPECT_TRUE(page && page->isVisible()) << id;
        return page && page->isVisible() ? page : nullptr;
    }
    bool running() const
    {
        return (m_drive.state().statusWord & CDevSimDevice::STATUS_RUNNING) != 0;
    }
    bool converterOn() const
    {
        return (m_drive.state().statusWord & CDevSimDevice::STATUS_CONVERTER_ON) != 0;
    }
    /// The program's view of the drive has caught up with the simulator.
    bool shown(bool converter, bool drive)
    {
        return data().getRntData(E_RNT_CONVERTER_ENABLED).getInt() == int(converter)
               && data().getRntData(E_RNT_DRIVE_RUNNING).getInt() == int(drive);
    }
    /// Lets the page's 100 ms update see the drive's state.
    static void settle() { (void)waitUntil([]() { return false; }, 300ms); }
};
} // namespace

TEST_P(TqvnMainFormToolPagesTest, CommandTheDriveAndApplyControlSources)
{
    ASSERT_NO_FATAL_FAILURE(readFromTheDrive());
    // the converter, start and stop and the speed reference commanded from this program
    for (const int id : {ENABLE_SOURCE, START_STOP_SOURCE, SPEED_SOURCE})
        ASSERT_EQ(data().setData(CWduData(id), CEditValue(1)), 0);
    ASSERT_NO_FATAL_FAILURE(send());

    // actual values: converter on, start, stop, converter off
    auto *values = choose<TFormActValues>(PAGE_TOOL_ACT_VALUES);
    ASSERT_NE(values, nullptr);
    EXPECT_TRUE(values->BackPanelCtrl->isVisible());
    values->BtnCtrlConv->click();
    ASSERT_TRUE(waitUntil([this]() { return converterOn() && shown(true, false); }));
    settle();
    values->BtnCtrlStart->click();
    ASSERT_TRUE(waitUntil([this]() { return running() && shown(true, true); }));
    values->BtnCtrlStop->click();
    ASSERT_TRUE(waitUntil([this]() { return !running() && shown(true, false); }));
    settle();

    // speed: a typed reference, then start; the drive runs at it
    auto *speed = choose<TFormSpeed>(PAGE_SPEED);
    ASSERT_NE(speed, nullptr);
    // within the set's speeds (a series-81 set 0 holds none, so there only 0)
    const int reference = std::min(1234, speed->EditRefSpeed->MaxRange());
    enter(speed->EditRefSpeed, QString::number(reference));
    settle();
    speed->BtnCtrlStart->click();
    ASSERT_TRUE(waitUntil([this]() { return running(); }));
    EXPECT_EQ(m_drive.state().speedReference, reference / 10 * 10) << "sent in steps of 10 rpm";
    speed->BtnCtrlStop->click();
    ASSERT_TRUE(waitUntil([this]() { return !running() && shown(true, false); }));
    settle();
    speed->BtnCtrlConv->click();
    ASSERT_TRUE(waitUntil([this]() { return !converterOn() && shown(false, false); }));

    // control sources: start and stop from outside; shown again, the page reads it back
    auto *control = choose<TFormToolControl>(PAGE_TOOL_CONTROL);
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->CBStart->currentIndex(), 1);
    control->CBStart->setCurrentIndex(0);
    emit control->CBStart->activated(0);
    ASSERT_TRUE(control->BtnApply->isEnabled());
    control->BtnApply->click();
    EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(data().getData(CWduData(START_STOP_SOURCE)).getInt() & 0xFF, 0);
    (void)choose<TFormSpeed>(PAGE_SPEED);
    control = choose<TFormToolControl>(PAGE_TOOL_CONTROL);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->CBStart->currentIndex(), 0)
        << "the drive holds the new source: " << m_drive.state().parameterBlock.toHex().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Devices, TqvnMainFormToolPagesTest, testing::ValuesIn(DRIVES),
                         driveCaseName);
