/*
 * Checks the text NEditBound::passed gives for the limit an input has passed, once for real edits
 * and once for integer edits. Each case sets the limits on a fresh edit and hands over the error
 * code directly, so no value is typed or validated. The error picks the lower or the upper limit,
 * and for a real edit the digits set on it decide how that limit is written.
 */
#include "NEditBound.h"

#include "TKQIntEdit.h"
#include "TKQRealEdit.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The bound of a real edit as it shows it: rounded inward to its digits.
struct sRealCase
{
    const char *name;
    int digits;
    const char *minimum;
    const char *maximum;
    RE_Error error;
    const char *bound;
};

class NEditBoundReal : public testing::TestWithParam<sRealCase>
{
};

// The limits go in as text and the expected bound is compared as text, so trailing zeros count: a
// limit of "2" with two digits must come back as "2.00".
TEST_P(NEditBoundReal, IsTheLimitPassedAsTheEditShowsIt)
{
    const sRealCase &c = GetParam();
    TKQRealEdit edit;
    edit.SetDigits(c.digits);
    edit.SetMinRange(QString::fromLatin1(c.minimum));
    edit.SetMaxRange(QString::fromLatin1(c.maximum));
    EXPECT_EQ(NEditBound::passed(edit, c.error), QString::fromLatin1(c.bound));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NEditBoundReal,
    testing::Values(
        sRealCase{"belowTwoDigits", 2, "2", "10", RE_Error::BelowMinimum, "2.00"},
        sRealCase{"aboveTwoDigits", 2, "2", "10", RE_Error::AboveMaximum, "10.00"},
        sRealCase{"aboveOneDigit", 1, "0", "50", RE_Error::AboveMaximum, "50.0"},
        sRealCase{"noDigits", 0, "-10000", "10000", RE_Error::BelowMinimum, "-10000"},
        sRealCase{"lowerRoundedUp", 2, "0.761", "3.8", RE_Error::BelowMinimum, "0.77"},
        sRealCase{"upperRoundedDown", 2, "0", "7.609", RE_Error::AboveMaximum, "7.60"},
        sRealCase{"zeroToZero", 2, "0", "0", RE_Error::AboveMaximum, "0.00"},
        sRealCase{"empty", 2, "2", "10", RE_Error::Empty, ""},
        sRealCase{"notANumber", 2, "2", "10", RE_Error::NotANumber, ""},
        sRealCase{"noError", 2, "2", "10", RE_Error::NoError, ""}),
    [](const auto &info) { return std::string(info.param.name); });

struct sIntCase
{
    const char *name;
    int minimum;
    int maximum;
    IE_Error error;
    const char *bound;
};

class NEditBoundInt : public testing::TestWithParam<sIntCase>
{
};

TEST_P(NEditBoundInt, IsTheLimitPassed)
{
    const sIntCase &c = GetParam();
    TKQIntEdit edit;
    edit.SetMaxRange(c.maximum);
    edit.SetMinRange(c.minimum);
    EXPECT_EQ(NEditBound::passed(edit, c.error), QString::fromLatin1(c.bound));
}

// "zeroToZero" makes sure a limit of 0 is reported as a real bound and not taken for a missing
// one.
INSTANTIATE_TEST_SUITE_P(
    Cases, NEditBoundInt,
    testing::Values(sIntCase{"below", -10000, 10000, IE_Error::BelowMinimum, "-10000"},
                    sIntCase{"above", 0, 320000, IE_Error::AboveMaximum, "320000"},
                    sIntCase{"zeroToZero", 0, 0, IE_Error::AboveMaximum, "0"},
                    sIntCase{"empty", 0, 100, IE_Error::Empty, ""},
                    sIntCase{"noError", 0, 100, IE_Error::NoError, ""}),
    [](const auto &info) { return std::string(info.param.name); });
} // namespace
