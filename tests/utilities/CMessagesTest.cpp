/*
 * Checks which box each CMessages call shows and how the user's answer is turned into an
 * FctResult. A table of sBoxCase rows drives one parameterised test: the recorder is given the
 * answer, the row's call runs, and the recorded box is compared with the row. Static calls and
 * calls on a filled object share the table, so both forms must behave alike. Separate tests cover
 * an object with nothing set and the box for a system error.
 */
#include "CMessages.h"

#include "CMessageBoxRecorder.h"
#include "NSystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace
{
const QString CAPTION = QStringLiteral("Caption");
const QString TEXT = QStringLiteral("Text");
} // namespace

// One row of the table: answer goes into the recorder before the call, result is what the call
// must make of it, and buttons and icon describe the expected box.
struct sBoxCase
{
    // Becomes part of the googletest name, so it must be unique in the table and contain no spaces
    // or punctuation.
    const char *name;
    // std::function lets lambdas and plain functions stand in the same column.
    std::function<FctResult()> show;
    EMsgButtons buttons;
    EMsgIcon icon;
    EMsgResult answer;
    FctResult result;
};

class CMessagesAnswer : public testing::TestWithParam<sBoxCase>
{
};

TEST_P(CMessagesAnswer, ShowsTheStandardBoxAndMapsItsAnswer)
{
    const sBoxCase &c = GetParam();
    // The recorder must exist and know its answer before show() runs, because the result is
    // computed from that answer.
    CMessageBoxRecorder recorder;
    recorder.answer(c.answer);
    EXPECT_EQ(c.show(), c.result);
    // last() is only meaningful once a box was recorded, so the test stops here if the count is
    // wrong.
    ASSERT_EQ(recorder.count(), 1);
    const sMessageBox box = recorder.last();
    EXPECT_EQ(box.caption, CAPTION);
    EXPECT_EQ(box.text, TEXT);
    EXPECT_EQ(box.buttons, c.buttons);
    EXPECT_EQ(box.icon, c.icon);
}

namespace
{
// Fills caption and text with the same constants as the static calls, so the member rows can be
// checked by the same test body.
CMessages messagesObject()
{
    CMessages messages;
    messages.caption = CAPTION;
    messages.text = TEXT;
    return messages;
}

FctResult yesNo()
{
    return CMessages::showStdYesNo(CAPTION, TEXT);
}

FctResult okCancel()
{
    return CMessages::showStdOkCancel(CAPTION, TEXT);
}
} // namespace

// Closing a box without choosing counts differently by kind: an error box with its single Ok still
// gives FCT_OK, while YesNo and OkCancel give FCT_FAILED, which keeps a closed box distinct from
// FCT_NO and FCT_CANCEL.
INSTANTIATE_TEST_SUITE_P(
    Boxes, CMessagesAnswer,
    testing::Values(
        sBoxCase{"error", [] { return CMessages::showStdError(CAPTION, TEXT); },
                 EMsgButtons::Ok, EMsgIcon::Error, EMsgResult::Ok, FCT_OK},
        sBoxCase{"errorClosed", [] { return CMessages::showStdError(CAPTION, TEXT); },
                 EMsgButtons::Ok, EMsgIcon::Error, EMsgResult::Closed, FCT_OK},
        sBoxCase{"info", [] { return CMessages::showStdInfo(CAPTION, TEXT); },
                 EMsgButtons::Ok, EMsgIcon::Information, EMsgResult::Ok, FCT_OK},
        sBoxCase{"yes", yesNo, EMsgButtons::YesNo, EMsgIcon::Information, EMsgResult::Yes,
                 FCT_YES},
        sBoxCase{"no", yesNo, EMsgButtons::YesNo, EMsgIcon::Information, EMsgResult::No,
                 FCT_NO},
        sBoxCase{"yesNoClosed", yesNo, EMsgButtons::YesNo, EMsgIcon::Information,
                 EMsgResult::Closed, FCT_FAILED},
        sBoxCase{"ok", okCancel, EMsgButtons::OkCancel, EMsgIcon::Information, EMsgResult::Ok,
                 FCT_OK},
        sBoxCase{"cancel", okCancel, EMsgButtons::OkCancel, EMsgIcon::Information,
                 EMsgResult::Cancel, FCT_CANCEL},
        sBoxCase{"okCancelClosed", okCancel, EMsgButtons::OkCancel, EMsgIcon::Information,
                 EMsgResult::Closed, FCT_FAILED},
        sBoxCase{"memberError", [] { return messagesObject().showStdError(); },
                 EMsgButtons::Ok, EMsgIcon::Error, EMsgResult::Ok, FCT_OK},
        sBoxCase{"memberInfo", [] { return messagesObject().showStdInfo(); },
                 EMsgButtons::Ok, EMsgIcon::Information, EMsgResult::Ok, FCT_OK},
        sBoxCase{"memberNo", [] { return messagesObject().showStdYesNo(); },
                 EMsgButtons::YesNo, EMsgIcon::Information, EMsgResult::No, FCT_NO},
        sBoxCase{"memberCancel", [] { return messagesObject().showStdOkCancel(); },
                 EMsgButtons::OkCancel, EMsgIcon::Information, EMsgResult::Cancel,
                 FCT_CANCEL}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CMessages, NewObjectShowsEmptyCaptionAndText)
{
    CMessageBoxRecorder recorder;
    const CMessages messages;
    EXPECT_EQ(messages.showStdInfo(), FCT_OK);
    EXPECT_TRUE(recorder.last().caption.isEmpty());
    EXPECT_TRUE(recorder.last().text.isEmpty());
}

TEST(CMessages, LastErrorShowsTheSystemTextWithoutIcon)
{
    CMessageBoxRecorder recorder;
    CMessages::showLastError(ENOENT, nullptr, CAPTION);
    ASSERT_EQ(recorder.count(), 1);
    const sMessageBox box = recorder.last();
    EXPECT_EQ(box.caption, CAPTION);
    // The expected text is fetched from NSystem rather than written out, since system messages
    // vary by platform. The next check is needed because two empty texts would also be equal.
    EXPECT_EQ(box.text, NSystem::errorText(ENOENT));
    EXPECT_FALSE(box.text.isEmpty());
    EXPECT_EQ(box.buttons, EMsgButtons::Ok);
    EXPECT_EQ(box.icon, EMsgIcon::None);
}
