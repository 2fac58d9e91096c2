/*
 * Checks that a recorder object catches message boxes while it lives, so tests need nobody to
 * click. Recorders nest by scope.
 */
#include "CMessageBoxRecorder.h"
#include "CMessages.h"
#include "NMessageBox.h"

#include <gtest/gtest.h>

namespace
{
TEST(NMessageBox, OneRecorderReceivesTheBoxesOfEveryLibrary)
{
    CMessageBoxRecorder recorder;
    // One box is raised directly and one through CMessages; both must reach the same recorder, in
    // order.
    NMessageBox::show("Platform", "from the platform", EMsgButtons::Ok, EMsgIcon::Warning);
    CMessages::showStdError("Torvibase", "from the utilities");
    ASSERT_EQ(recorder.count(), 2);
    EXPECT_EQ(recorder.boxes()[0].text, "from the platform");
    EXPECT_EQ(recorder.boxes()[1].caption, "Torvibase");
    EXPECT_EQ(recorder.boxes()[1].icon, EMsgIcon::Error);
}

TEST(NMessageBox, RecorderAnswersFromItsScriptThenWithTheDefault)
{
    CMessageBoxRecorder recorder(EMsgResult::No);
    recorder.answer(EMsgResult::Yes);
    // The scripted Yes is used up by the first box, so the second gets the constructor's No.
    EXPECT_EQ(NMessageBox::show("c", "t", EMsgButtons::YesNo, EMsgIcon::Question), EMsgResult::Yes);
    EXPECT_EQ(NMessageBox::show("c", "t", EMsgButtons::YesNo, EMsgIcon::Question), EMsgResult::No);
}

TEST(NMessageBox, NestedRecorderRestoresTheOuterOne)
{
    CMessageBoxRecorder outer;
    {
        CMessageBoxRecorder inner;
        NMessageBox::show("c", "inner", EMsgButtons::Ok, EMsgIcon::None);
        EXPECT_EQ(inner.count(), 1);
    }
    // The inner recorder is gone, so this box reaches the outer one, which must not have counted
    // the inner box.
    NMessageBox::show("c", "outer", EMsgButtons::Ok, EMsgIcon::None);
    ASSERT_EQ(outer.count(), 1);
    EXPECT_EQ(outer.last().text, "outer");
}
} // namespace
