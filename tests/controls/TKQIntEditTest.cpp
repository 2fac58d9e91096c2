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
    int value = -7;
    EXPECT_EQ(edit.GetValue(value), c.error);
    EXPECT_EQ(value, c.error == IE_Error::NoError ? c.value : -7);
    EXPECT_EQ(edit.getInputError(), c.error);
    EXPECT_EQ(edit.GetValue(), c.error == IE_Error::NoError ? c.value : 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, TKQIntEditParse, testing::Values(
    sIntCase{"plain", "12", true, IE_Error::NoError, 12},
    sIntCase{"leadingBlank", " 12", true, IE_Error::NoError, 12},
    sIntCase{"sign", "+7", true, IE_Error::NoError, 7},
    sIntCase{"limitsAreValid", "100", true, IE_Error::NoError, 100},
    sIntCase{"trailingBlank", "12 ", true, IE_Error::NotAnInteger, 0},
    sIntCase{"hexadecimal", "0x10", true, IE_Error::NotAnInteger, 0},
    sIntCase{"decimalPoint", "1.5", true, IE_Error::NotAnInteger, 0},
    sIntCase{"blanksOnly", "  ", true, IE_Error::NotAnInteger, 0},
    sIntCase{"signOnly", "-", true, IE_Error::NotAnInteger, 0},
    sIntCase{"empty", "", true, IE_Error::Empty, 0},
    sIntCase{"belowMinimum", "-1", true, IE_Error::BelowMinimum, 0},
    sIntCase{"aboveMaximum", "101", true, IE_Error::AboveMaximum, 0},
    sIntCase{"saturatesThenAboveMaximum", "99999999999", true, IE_Error::AboveMaximum, 0},
    sIntCase{"saturatesHigh", "99999999999", false, IE_Error::NoError, INT32_MAXIMUM},
    sIntCase{"saturatesLow", "-99999999999", false, IE_Error::NoError, INT32_MINIMUM},
    sIntCase{"noRangeCheck", "-5", false, IE_Error::NoError, -5}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TKQIntEdit, LimitThatWouldCrossTheOtherIsIgnored)
{
    TKQIntEdit edit;
    edit.SetMinRange(200);                  // the upper limit is still 100
    edit.SetMaxRange(300);
    EXPECT_EQ(edit.MinRange(), 0);
    EXPECT_EQ(edit.MaxRange(), 300);
    edit.SetMaxRange(-1);
    EXPECT_EQ(edit.MaxRange(), 300);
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
    edit->IntEditSetFocus();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("64"));
}
} // namespace
