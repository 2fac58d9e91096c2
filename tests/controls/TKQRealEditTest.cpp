/*
 * Checks how a real edit parses, rounds, range checks and shows a number. Typed text is rounded to
 * the set number of decimals first, then compared with the limits, and on success shown again in
 * canonical form; a refused text gives way to the held value. The fixture types into a focused
 * edit and collects the OnValueChanged reports, while the format and rounding tests use an edit
 * without a window. The held value, the shown text and the limits are checked separately, because
 * a change of digits or format affects them differently.
 */
#include "TKQRealEdit.h"

#include "CFocusWindow.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct sReport
{
    double value = 0.0;
    RE_Error error = RE_Error::NoError;
};

// A focused real edit with two decimals between 0.00 and 60.00, holding 5.00.
class TKQRealEditFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        m_edit = m_window.place(new TKQRealEdit);
        // The digits come first because limits and value are rounded to them.
        m_edit->SetDigits(2);
        m_edit->SetMinRange(QStringLiteral("0"));
        m_edit->SetMaxRange(QStringLiteral("60"));
        m_edit->SetValue(5.0);
        // Connected after SetValue, so the tests count only the reports they cause themselves.
        QObject::connect(m_edit, &TKQRealEdit::OnValueChanged,
                         [this](TKQRealEdit *, double value, RE_Error error) {
                             m_reports.push_back({value, error});
                         });
        CFocusWindow::focus(m_edit);
    }

    void typeAndEnter(const QString &text)
    {
        m_edit->selectAll();
        // keyClicks sends nothing for an empty text, so the selection has to be deleted with a key
        // of its own. In the other cases the first typed character replaces it.
        if (text.isEmpty())
            QTest::keyClick(m_edit, Qt::Key_Backspace);
        QTest::keyClicks(m_edit, text);
        QTest::keyClick(m_edit, Qt::Key_Return);
    }

    std::vector<sReport> m_reports;  // outlives the window, whose teardown may commit
    CFocusWindow m_window;
    TKQRealEdit *m_edit = nullptr;
};

struct sTypedCase
{
    const char *name;
    const char *typed;
    double value;          ///< reported and held afterwards
    RE_Error error;
    const char *shown;
};

void PrintTo(const sTypedCase &c, std::ostream *out)
{
    *out << c.name;
}

// The fixture is already a testing::Test, so only the parameter interface is added. TestWithParam
// would bring in a second testing::Test base.
class TKQRealEditTyped : public TKQRealEditFixture, public testing::WithParamInterface<sTypedCase>
{
};

TEST_P(TKQRealEditTyped, CommitRoundsChecksAndShowsCanonicalText)
{
    const sTypedCase &c = GetParam();
    typeAndEnter(QString::fromLatin1(c.typed));
    // An assertion, because the lines below index the first report.
    ASSERT_EQ(m_reports.size(), 1u);
    // Compared exactly: a rounded value has to be the very double that the decimal literal gives.
    EXPECT_EQ(m_reports[0].value, c.value);
    EXPECT_EQ(m_reports[0].error, c.error);
    EXPECT_EQ(m_edit->text(), QString::fromLatin1(c.shown));
}

// Rounding precedes the range check, so "60.004" becomes 60.00 and passes while "60.01" is
// refused. Likewise "-0.004" becomes zero, shown without a minus sign, and "-0.01" is below the
// minimum. A refused text reports the held 5.0 together with its code. "1e300" is a readable
// number and so counts as too large, whereas "inf" is not accepted as a number at all.
INSTANTIATE_TEST_SUITE_P(Texts, TKQRealEditTyped, testing::Values(
    sTypedCase{"roundsHalfUp", "12.345", 12.35, RE_Error::NoError, "12.35"},
    sTypedCase{"roundsBeforeRangeCheck", "60.004", 60.0, RE_Error::NoError, "60.00"},
    sTypedCase{"upperLimitIsValid", "60", 60.0, RE_Error::NoError, "60.00"},
    sTypedCase{"lowerLimitIsValid", "0", 0.0, RE_Error::NoError, "0.00"},
    sTypedCase{"aboveMaximum", "60.01", 5.0, RE_Error::AboveMaximum, "5.00"},
    sTypedCase{"belowMinimum", "-0.01", 5.0, RE_Error::BelowMinimum, "5.00"},
    sTypedCase{"tinyNegativeRoundsToZero", "-0.004", 0.0, RE_Error::NoError, "0.00"},
    sTypedCase{"empty", "", 5.0, RE_Error::Empty, "5.00"},
    sTypedCase{"letters", "abc", 5.0, RE_Error::NotANumber, "5.00"},
    sTypedCase{"commaIsNotADecimalSeparator", "1,5", 5.0, RE_Error::NotANumber, "5.00"},
    sTypedCase{"twoPoints", "1.2.3", 5.0, RE_Error::NotANumber, "5.00"},
    sTypedCase{"hexadecimal", "0x10", 5.0, RE_Error::NotANumber, "5.00"},
    sTypedCase{"infinity", "inf", 5.0, RE_Error::NotANumber, "5.00"},
    sTypedCase{"exponent", "1.5e1", 15.0, RE_Error::NoError, "15.00"},
    sTypedCase{"hugeNumberIsAboveMaximum", "1e300", 5.0, RE_Error::AboveMaximum, "5.00"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TKQRealEditFixture, WithoutRangeCheckAnyNumberIsTaken)
{
    m_edit->SetCheckRange(false);
    typeAndEnter(QStringLiteral("-1234.5"));
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_EQ(m_reports[0].value, -1234.5);
    EXPECT_EQ(m_reports[0].error, RE_Error::NoError);
}

TEST_F(TKQRealEditFixture, OwnerTurningCommaIntoPointMakesTheCommaTextValid)
{
    // The handler gets the character by reference before it is inserted, so what it writes there
    // is what appears in the text. The edit itself does not translate a comma.
    QObject::connect(m_edit, &TKQBaseEdit::OnKeyPress, [](QObject *, QChar &key) {
        if (key == u',')
            key = u'.';
    });
    typeAndEnter(QStringLiteral("1,5"));
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_EQ(m_reports[0].value, 1.5);
    EXPECT_EQ(m_edit->text(), QStringLiteral("1.50"));
}

TEST_F(TKQRealEditFixture, EditTypesTheCommaAsItIs)
{
    QTest::keyClicks(m_edit, ",");
    EXPECT_TRUE(m_edit->text().endsWith(u','));
}

TEST_F(TKQRealEditFixture, GetValueReadsTheTypedTextBeforeTheCommit)
{
    m_edit->selectAll();
    // GetValue parses the current text, so it already sees 7.13 while the commit is still to come.
    QTest::keyClicks(m_edit, "7.125");
    double value = -1.0;
    EXPECT_EQ(m_edit->GetValue(value), RE_Error::NoError);
    EXPECT_EQ(value, 7.13);
    EXPECT_EQ(m_edit->GetValue(), 7.13);

    // Goes behind the digits and makes the text "7.125x".
    QTest::keyClicks(m_edit, "x");
    value = -1.0;
    EXPECT_EQ(m_edit->GetValue(value), RE_Error::NotANumber);
    EXPECT_EQ(value, -1.0);                           // untouched on an error
    EXPECT_EQ(m_edit->GetValue(), 0.0);
    EXPECT_EQ(m_edit->getInputError(), RE_Error::NotANumber);
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(TKQRealEditFixture, SetTextToValueCommitsWithoutEventUnlessAsked)
{
    m_edit->setText(QStringLiteral("9.999"));
    EXPECT_EQ(m_edit->setTextToValue(false), 0);
    EXPECT_EQ(m_edit->text(), QStringLiteral("10.00"));
    EXPECT_TRUE(m_reports.empty());

    m_edit->setText(QStringLiteral("70"));
    EXPECT_EQ(m_edit->setTextToValue(true), 1);
    EXPECT_EQ(m_edit->text(), QStringLiteral("10.00"));
    ASSERT_EQ(m_reports.size(), 1u);
    // Enter would have reported the held 10.0 here.
    EXPECT_EQ(m_reports[0].value, 0.0);               // a refused text reports 0.0
    EXPECT_EQ(m_reports[0].error, RE_Error::AboveMaximum);
}

// The lower limit is rounded up and the upper one down, so both are values the edit can show and
// neither lies outside the requested range. Rounding 59.999 to the nearest step would give 60.00,
// which is more than was asked for.
TEST_F(TKQRealEditFixture, LimitsAreRoundedInward)
{
    m_edit->SetMinRange(QStringLiteral("0.004"));
    m_edit->SetMaxRange(QStringLiteral("59.999"));
    EXPECT_EQ(m_edit->lowerLimit(), 0.01);
    EXPECT_EQ(m_edit->upperLimit(), 59.99);
    EXPECT_EQ(m_edit->MinRange(), QStringLiteral("0.01"));
    EXPECT_EQ(m_edit->MaxRange(), QStringLiteral("59.99"));
}

TEST_F(TKQRealEditFixture, LimitThatIsAStepStaysDespiteBinaryRepresentation)
{
    // 0.07 * 100 and 0.29 * 100 are not whole numbers in binary floating point
    m_edit->SetMinRange(QStringLiteral("0.07"));
    m_edit->SetMaxRange(QStringLiteral("0.29"));
    EXPECT_EQ(m_edit->MinRange(), QStringLiteral("0.07"));
    EXPECT_EQ(m_edit->MaxRange(), QStringLiteral("0.29"));
    typeAndEnter(QStringLiteral("0.07"));
    typeAndEnter(QStringLiteral("0.29"));
    ASSERT_EQ(m_reports.size(), 2u);
    EXPECT_EQ(m_reports[0].error, RE_Error::NoError);
    EXPECT_EQ(m_reports[1].error, RE_Error::NoError);
}

TEST_F(TKQRealEditFixture, LimitTextThatDoesNotParseChangesNothing)
{
    m_edit->SetMinRange(QStringLiteral("low"));
    m_edit->SetMaxRange(QString());
    EXPECT_EQ(m_edit->MinRange(), QStringLiteral("0.00"));
    EXPECT_EQ(m_edit->MaxRange(), QStringLiteral("60.00"));
}

// The edit keeps 1.26 while it shows "1.3". GetValue reads the text and so gives 1.3, but the
// return to two digits shows 1.26 again. The upper limit also comes back unchanged.
TEST_F(TKQRealEditFixture, FewerDigitsShowTheHeldValueRoundedButKeepIt)
{
    m_edit->SetValue(1.26);
    m_edit->SetDigits(1);
    EXPECT_EQ(m_edit->text(), QStringLiteral("1.3"));
    EXPECT_EQ(m_edit->GetValue(), 1.3);               // parses the text
    m_edit->SetDigits(2);
    EXPECT_EQ(m_edit->text(), QStringLiteral("1.26"));
    EXPECT_EQ(m_edit->MaxRange(), QStringLiteral("60.00"));
}

TEST_F(TKQRealEditFixture, DigitsOutsideZeroToThirteenAreIgnored)
{
    // The nearest value on each side of the valid range; the fixture's two digits must survive
    // both.
    for (const int digits : {-1, TKQRealEdit::MAX_DIGITS + 1}) {
        m_edit->SetDigits(digits);
        EXPECT_EQ(m_edit->Digits(), 2);
    }
    m_edit->SetDigits(TKQRealEdit::MAX_DIGITS);
    EXPECT_EQ(m_edit->Digits(), TKQRealEdit::MAX_DIGITS);
}

TEST_F(TKQRealEditFixture, SetValueWithRangeLimitsClampsOnlyWhileCheckingTheRange)
{
    m_edit->SetValueWithRangeLimits(75.0);
    EXPECT_EQ(m_edit->text(), QStringLiteral("60.00"));
    m_edit->SetValueWithRangeLimits(-3.0);
    EXPECT_EQ(m_edit->text(), QStringLiteral("0.00"));
    m_edit->SetCheckRange(false);
    m_edit->SetValueWithRangeLimits(75.0);
    EXPECT_EQ(m_edit->text(), QStringLiteral("75.00"));
    // Setting a value from code sends no report, not even when it is clamped.
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(TKQRealEditFixture, GermanLocaleChangesNeitherTheTextNorTheParse)
{
    // A QLocale built without arguments copies the current default, so it can be put back later.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    m_edit->SetValue(1.5);
    const QString shown = m_edit->text();
    double value = 0.0;
    const RE_Error error = m_edit->GetValue(value);
    m_edit->setText(QStringLiteral("1,50"));
    const RE_Error commaError = m_edit->getInputError();
    // Put back before the checks, which is why the results are kept in locals. The default applies
    // to the whole process and would otherwise reach later tests.
    QLocale::setDefault(previous);
    EXPECT_EQ(shown, QStringLiteral("1.50"));
    EXPECT_EQ(error, RE_Error::NoError);
    EXPECT_EQ(value, 1.5);
    EXPECT_EQ(commaError, RE_Error::NotANumber);
}

TEST_F(TKQRealEditFixture, RealEditSetFocusSelectsTheWholeText)
{
    // The fixture has already focused the edit, so without leaving first the focus check would
    // pass whatever the call does.
    m_window.leave();
    m_edit->RealEditSetFocus();
    EXPECT_TRUE(m_edit->hasFocus());
    EXPECT_EQ(m_edit->selectedText(), m_edit->text());
}

struct sFormatCase
{
    const char *name;
    double value;
    int digits;
    bool exponential;
    const char *shown;
};

void PrintTo(const sFormatCase &c, std::ostream *out)
{
    *out << c.name;
}

class TKQRealEditFormat : public testing::TestWithParam<sFormatCase>
{
};

// The range check is off because many of the values lie far outside the default limits. Digits and
// format are set before the value, so SetValue itself has to round and show it with them.
TEST_P(TKQRealEditFormat, SetValueRoundsAndShowsInDisplayFormat)
{
    const sFormatCase &c = GetParam();
    TKQRealEdit edit;
    edit.SetCheckRange(false);
    edit.SetDigits(c.digits);
    edit.SetExponential(c.exponential);
    edit.SetValue(c.value);
    EXPECT_EQ(edit.text(), QString::fromLatin1(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Values, TKQRealEditFormat, testing::Values(
    sFormatCase{.name = "zero", .value = 0.0, .digits = 2, .exponential = false, .shown = "0.00"},
    sFormatCase{.name = "negativeZero", .value = -0.0, .digits = 1, .exponential = false,
                .shown = "0.0"},
    sFormatCase{.name = "noDecimals", .value = 41.5, .digits = 0, .exponential = false,
                .shown = "42"},
    sFormatCase{.name = "halfAwayFromZero", .value = -2.5, .digits = 0, .exponential = false,
                .shown = "-3"},
    sFormatCase{.name = "decimalHalfDespiteBinary", .value = 1.005, .digits = 2,
                .exponential = false, .shown = "1.01"},
    sFormatCase{.name = "sumOfTenths", .value = 0.1 + 0.2, .digits = 2, .exponential = false,
                .shown = "0.30"},
    sFormatCase{.name = "carryIntoNewDigit", .value = 999.999, .digits = 2, .exponential = false,
                .shown = "1000.00"},
    sFormatCase{.name = "manyDecimals", .value = 0.1, .digits = 13, .exponential = false,
                .shown = "0.1000000000000"},
    sFormatCase{.name = "fifteenSignificant", .value = 123456789.123456789, .digits = 13,
                .exponential = false, .shown = "123456789.1234570000000"},
    sFormatCase{.name = "beyond32BitSteps", .value = 3000000000.125, .digits = 3,
                .exponential = false, .shown = "3000000000.125"},
    sFormatCase{.name = "beyond32BitNegative", .value = -98765432.1234, .digits = 4,
                .exponential = false, .shown = "-98765432.1234"},
    sFormatCase{.name = "tooManyIntegerDigits", .value = 1.0e20, .digits = 0, .exponential = false,
                .shown = "1E20"},
    sFormatCase{.name = "exponential", .value = 1234.5, .digits = 2, .exponential = true,
                .shown = "1.23E+03"},
    sFormatCase{.name = "exponentialNoDigits", .value = 1234.5, .digits = 0, .exponential = true,
                .shown = "1E+3"},
    sFormatCase{.name = "exponentialSmall", .value = -0.125, .digits = 3, .exponential = true,
                .shown = "-1.250E-001"},
    sFormatCase{.name = "exponentialPadsAtMostFour", .value = 1.5e10, .digits = 6,
                .exponential = true, .shown = "1.500000E+0010"},
    sFormatCase{.name = "exponentialZero", .value = 0.0, .digits = 2, .exponential = true,
                .shown = "0.00E+00"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TKQRealEdit, RoundingNeverOverflows)
{
    TKQRealEdit edit;
    edit.SetDigits(TKQRealEdit::MAX_DIGITS);
    const double max = std::numeric_limits<double>::max();
    for (const ERoundType mode : {ERoundType::Nearest, ERoundType::Down, ERoundType::Up}) {
        // Scaling the largest double by ten to the thirteenth would give infinity, so the value
        // has to come back unchanged in each mode.
        EXPECT_EQ(edit.roundValue(max, mode), max);
        EXPECT_EQ(edit.roundValue(-max, mode), -max);
        EXPECT_EQ(edit.roundValue(3.0e9, mode), 3.0e9);
    }
    edit.SetDigits(3);
    // Counted in thousandths this is 2147483647.5, and the nearest step, 2147483648, is one more
    // than a signed 32-bit integer can hold.
    EXPECT_EQ(edit.roundValue(2147483.6475, ERoundType::Nearest), 2147483.648);
    // Down means towards minus infinity, not towards zero, so the negative value moves away from
    // zero.
    EXPECT_EQ(edit.roundValue(-2147484.0004, ERoundType::Down), -2147484.001);
    EXPECT_EQ(edit.roundValue(2147484.0004, ERoundType::Up), 2147484.001);
}

TEST(TKQRealEdit, ExponentialSwitchShowsTheHeldValueAgain)
{
    TKQRealEdit edit;
    edit.SetMaxRange(QStringLiteral("1e6"));
    edit.SetDigits(2);
    edit.SetValue(1234.5);
    edit.SetExponential(true);
    EXPECT_EQ(edit.text(), QStringLiteral("1.23E+03"));
    // The plain form comes from the held 1234.5. Reading it back from "1.23E+03" would give
    // 1230.00.
    edit.SetExponential(false);
    EXPECT_EQ(edit.text(), QStringLiteral("1234.50"));
}

TEST(TKQRealEdit, PropertiesSetWhileLoadingDoNotDependOnTheirOrder)
{
    TKQRealEdit edit;
    edit.beginLoading();
    edit.SetMinRange(QStringLiteral("0.004"));
    edit.SetMaxRange(QStringLiteral("59.999"));
    edit.setText(QStringLiteral("12.345"));
    edit.SetDigits(2);
    EXPECT_EQ(edit.MinRange(), QStringLiteral("0.0"));       // nothing taken before Loaded
    edit.Loaded();
    EXPECT_EQ(edit.MinRange(), QStringLiteral("0.01"));
    EXPECT_EQ(edit.MaxRange(), QStringLiteral("59.99"));
    EXPECT_EQ(edit.text(), QStringLiteral("12.35"));
    EXPECT_EQ(edit.GetValue(), 12.35);
}

TEST(TKQRealEdit, LoadedWithoutLimitTextsKeepsTheDefaultRange)
{
    TKQRealEdit edit;
    edit.beginLoading();
    edit.SetDigits(1);
    // No limit text was given, so Loaded must leave 0 to 100 in place and show it with the new
    // digits.
    edit.Loaded();
    EXPECT_EQ(edit.MinRange(), QStringLiteral("0.0"));
    EXPECT_EQ(edit.MaxRange(), QStringLiteral("100.0"));
    EXPECT_EQ(edit.text(), QStringLiteral("0.0"));
}
} // namespace
