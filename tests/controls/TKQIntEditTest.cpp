/*
 * Checks how an integer edit turns its text into a number, an error code and a change report. The
 * parameterised cases put texts in with setText and read the result back, without a window. The
 * commit and focus tests need real keyboard focus, so they place the edit in a CFocusWindow and
 * send key events to it. Reports from OnValueChanged are collected in a local vector and compared
 * as a whole, so a missing, extra or reordered report fails the test.
 */
#include "TKQIntEdit.h"

#include "CFocusWindow.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr int INT32_MAXIMUM = std::numeric_limits<qint32>::max();
constexpr int INT32_MINIMUM = std::numeric_limits<qint32>::min();

struct sIntCase
{
    const char *name;
    const char *text;
    bool checkRange;
    IE_Error error;
    int value;             ///< what GetValue(int&) writes on NoError
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// sIntCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const sIntCase &c, std::ostream *out)
{
    *out << c.name;
}

class TKQIntEditParse : public testing::TestWithParam<sIntCase>
{
};

TEST_P(TKQIntEditParse, TextGivesItsErrorCode)
{
    const sIntCase &c = GetParam();
    TKQIntEdit edit;                                    // range 0 to 100
    edit.SetCheckRange(c.checkRange);
    edit.setText(QString::fromLatin1(c.text));
    // No row expects -7, so a variable that still holds it proves that GetValue(int&) wrote
    // nothing on an error.
    int value = -7;
    EXPECT_EQ(edit.GetValue(value), c.error);
    EXPECT_EQ(value, c.error == IE_Error::NoError ? c.value : -7);
    EXPECT_EQ(edit.getInputError(), c.error);
    // This overload cannot hand out a code. It gives 0 for a refused text, which looks the same as
    // a valid "0".
    EXPECT_EQ(edit.GetValue(), c.error == IE_Error::NoError ? c.value : 0);
}

// Blanks are accepted before the number but not after it. A number too long for 32 bits is not a
// parse error: "99999999999" becomes 2147483647, which the range check then finds above 100, while
// without the check it is taken as it is. In rows with an error the value column is not used. The
// names become test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, TKQIntEditParse, testing::Values(
    sIntCase{.name = "plain", .text = "12", .checkRange = true, .error = IE_Error::NoError,
             .value = 12},
    sIntCase{.name = "leadingBlank", .text = " 12", .checkRange = true, .error = IE_Error::NoError,
             .value = 12},
    sIntCase{.name = "sign", .text = "+7", .checkRange = true, .error = IE_Error::NoError,
             .value = 7},
    sIntCase{.name = "limitsAreValid", .text = "100", .checkRange = true,
             .error = IE_Error::NoError, .value = 100},
    sIntCase{.name = "trailingBlank", .text = "12 ", .checkRange = true,
             .error = IE_Error::NotAnInteger, .value = 0},
    sIntCase{.name = "hexadecimal", .text = "0x10", .checkRange = true,
             .error = IE_Error::NotAnInteger, .value = 0},
    sIntCase{.name = "decimalPoint", .text = "1.5", .checkRange = true,
             .error = IE_Error::NotAnInteger, .value = 0},
    sIntCase{.name = "blanksOnly", .text = "  ", .checkRange = true,
             .error = IE_Error::NotAnInteger, .value = 0},
    sIntCase{.name = "signOnly", .text = "-", .checkRange = true, .error = IE_Error::NotAnInteger,
             .value = 0},
    sIntCase{.name = "empty", .text = "", .checkRange = true, .error = IE_Error::Empty,
             .value = 0},
    sIntCase{.name = "belowMinimum", .text = "-1", .checkRange = true,
             .error = IE_Error::BelowMinimum, .value = 0},
    sIntCase{.name = "aboveMaximum", .text = "101", .checkRange = true,
             .error = IE_Error::AboveMaximum, .value = 0},
    sIntCase{.name = "saturatesThenAboveMaximum", .text = "99999999999", .checkRange = true,
             .error = IE_Error::AboveMaximum, .value = 0},
    sIntCase{.name = "saturatesHigh", .text = "99999999999", .checkRange = false,
             .error = IE_Error::NoError, .value = INT32_MAXIMUM},
    sIntCase{.name = "saturatesLow", .text = "-99999999999", .checkRange = false,
             .error = IE_Error::NoError, .value = INT32_MINIMUM},
    sIntCase{.name = "noRangeCheck", .text = "-5", .checkRange = false, .error = IE_Error::NoError,
             .value = -5}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TKQIntEdit, LimitThatWouldCrossTheOtherIsIgnored)
{
    TKQIntEdit edit;
    edit.SetMinRange(200);                  // the upper limit is still 100
    edit.SetMaxRange(300);
    EXPECT_EQ(edit.MinRange(), 0);
    EXPECT_EQ(edit.MaxRange(), 300);
    // -1 lies below the lower limit, which is still 0 because 200 was refused, so the upper limit
    // stays at 300.
    edit.SetMaxRange(-1);
    EXPECT_EQ(edit.MaxRange(), 300);
    // Equal limits are allowed and leave a range of one value.
    edit.SetMinRange(300);
    EXPECT_EQ(edit.MinRange(), 300);
}

TEST(TKQIntEdit, CommitOfARefusedTextShowsTheHeldValueAndReportsTheCode)
{
    std::vector<std::pair<int, IE_Error>> reports;      // outlives the window
    CFocusWindow window;
    auto *edit = window.place(new TKQIntEdit);
    edit->SetValue(42);
    QObject::connect(edit, &TKQIntEdit::OnValueChanged,
                     [&reports](TKQIntEdit *, int value, IE_Error error) {
                         reports.emplace_back(value, error);
                     });
    CFocusWindow::focus(edit);
    // Typing replaces the selection; without this "500" would be added to the "42" already there.
    edit->selectAll();
    QTest::keyClicks(edit, "500");
    QTest::keyClick(edit, Qt::Key_Return);
    edit->selectAll();
    QTest::keyClicks(edit, "77");
    QTest::keyClick(edit, Qt::Key_Enter);               // the keypad's Enter commits too
    const std::vector<std::pair<int, IE_Error>> expected{{42, IE_Error::AboveMaximum},
                                                         {77, IE_Error::NoError}};
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(edit->text(), QStringLiteral("77"));
}

// Unlike the Enter key, which reports the held value for a refused text, setTextToValue(true)
// reports 0. Both put the held value back into the text. The return value is 1 for a refused text
// and 0 for a taken one, and the call with false adds no report.
TEST(TKQIntEdit, SetTextToValueReportsZeroForARefusedText)
{
    TKQIntEdit edit;
    edit.SetValue(8);
    std::vector<std::pair<int, IE_Error>> reports;
    QObject::connect(&edit, &TKQIntEdit::OnValueChanged,
                     [&reports](TKQIntEdit *, int value, IE_Error error) {
                         reports.emplace_back(value, error);
                     });
    edit.setText(QStringLiteral("x"));
    EXPECT_EQ(edit.setTextToValue(true), 1);
    EXPECT_EQ(edit.text(), QStringLiteral("8"));
    edit.setText(QStringLiteral("09"));
    EXPECT_EQ(edit.setTextToValue(false), 0);
    EXPECT_EQ(edit.text(), QStringLiteral("9"));
    const std::vector<std::pair<int, IE_Error>> expected{{0, IE_Error::NotAnInteger}};
    EXPECT_EQ(reports, expected);
}

TEST(TKQIntEdit, SetValueWithRangeLimitsClampsOnlyWhileCheckingTheRange)
{
    TKQIntEdit edit;
    edit.SetValueWithRangeLimits(250);
    EXPECT_EQ(edit.text(), QStringLiteral("100"));
    edit.SetValueWithRangeLimits(-250);
    EXPECT_EQ(edit.text(), QStringLiteral("0"));
    edit.SetCheckRange(false);
    edit.SetValueWithRangeLimits(-250);
    EXPECT_EQ(edit.text(), QStringLiteral("-250"));
}

TEST(TKQIntEdit, IntEditSetFocusSelectsTheWholeText)
{
    CFocusWindow window;
    auto *edit = window.place(new TKQIntEdit);
    edit->SetValue(64);
    // hasFocus() is true only inside an active window, hence the CFocusWindow.
    edit->IntEditSetFocus();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("64"));
}
} // namespace
