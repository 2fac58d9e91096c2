/*
 * Checks how CArticleNum splits an article text into six fields, joins them again and compares two
 * numbers. Each part pairs a table of named rows with one test body that runs once per row. The
 * parse rows go through setArtStr(), assignment and, where no earlier text is given, the
 * constructor, so the ways in must agree. The join and compare rows build their objects from text
 * and therefore rely on the same splitting.
 */
#include "CArticleNum.h"

#include "FctResult.h"

#include <gtest/gtest.h>

namespace
{
struct sFields
{
    // The order counts: fieldsOf() and the tables fill this aggregate by position, so swapping two
    // members would swap the expectations without a compiler error.
    QString group, series, type, variant, letter, suffix;
};

sFields fieldsOf(const CArticleNum &number)
{
    return {number.getGroup(), number.getSeries(), number.getType(),
            number.getVariant(), number.getLetter(), number.getSuffix()};
}

void expectFields(const CArticleNum &number, const sFields &expected)
{
    const sFields actual = fieldsOf(number);
    // EXPECT rather than ASSERT lets one run report each differing field.
    EXPECT_EQ(actual.group, expected.group);
    EXPECT_EQ(actual.series, expected.series);
    EXPECT_EQ(actual.type, expected.type);
    EXPECT_EQ(actual.variant, expected.variant);
    EXPECT_EQ(actual.letter, expected.letter);
    EXPECT_EQ(actual.suffix, expected.suffix);
}

// An object that has parsed nothing holds "0" in each field. That differs from a parsed number
// without letter and suffix, where those two are empty.
const sFields DEFAULT_FIELDS{"0", "0", "0", "0", "0", "0"};

struct sParseCase
{
    const char *name;
    QString before;     ///< parsed first; empty: a new object
    QString text;
    int result;
    sFields fields;
};

class CArticleNumParse : public testing::TestWithParam<sParseCase>
{};

TEST_P(CArticleNumParse, SplitsOrKeepsTheFieldsAsDocumented)
{
    const sParseCase &c = GetParam();
    CArticleNum number(c.before);
    EXPECT_EQ(number.setArtStr(c.text), c.result);
    expectFields(number, c.fields);

    // The first object has already changed, so assignment needs its own, brought to the same
    // starting state. Assignment is judged by the fields alone.
    CArticleNum assigned(c.before);
    assigned = c.text;
    expectFields(assigned, c.fields);

    // A constructor has no earlier fields to keep, so it can be compared only for rows that start
    // from a new object.
    if (c.before.isEmpty())
        expectFields(CArticleNum(c.text), c.fields);
}

// Fields are cut by position and trimmed afterwards. In "047.80.5023Y7" the dots stand at index 3
// and 6, giving 047, 80, 50, 23, letter Y at index 11 and suffix 7 at 12. A dropped letter still
// uses its place, so Z7 leaves suffix 7. A missing second dot is noticed after the group is
// stored: 048.81.1012X1 followed by "047.80-5023" has group 047 and otherwise its old fields.
INSTANTIATE_TEST_SUITE_P(Texts, CArticleNumParse, testing::Values(
    sParseCase{"plain", "", "047.80.5023", 0, {"047", "80", "50", "23", "", ""}},
    sParseCase{"letter", "", "047.80.5023A", 0, {"047", "80", "50", "23", "A", ""}},
    sParseCase{"letterAndSuffix", "", "047.80.5023Y7", 0, {"047", "80", "50", "23", "Y", "7"}},
    sParseCase{"otherLetterDropped", "", "047.80.5023Z7", 0, {"047", "80", "50", "23", "", "7"}},
    sParseCase{"lowerCaseLetterDropped", "", "047.80.5023b", 0,
               {"047", "80", "50", "23", "", ""}},
    sParseCase{"dcVariant", "", "047.80.50DCX", 0, {"047", "80", "50", "DC", "X", ""}},
    sParseCase{"tenCharacters", "", "047.80.502", 0, {"047", "80", "50", "2", "", ""}},
    sParseCase{"restAfterSuffixIgnored", "", "047.80.5023BXYZ", 0,
               {"047", "80", "50", "23", "B", "X"}},
    sParseCase{"blankSuffixTrimmed", "", "047.80.5023B ", 0,
               {"047", "80", "50", "23", "B", ""}},
    sParseCase{"leadingBlankTrimmed", "", " 47.80.5023", 0, {"47", "80", "50", "23", "", ""}},
    sParseCase{"controlCharactersTrimmed", "", "\t47.8\n.5\r 3", 0,
               {"47", "8", "5", "3", "", ""}},
    sParseCase{"nonDigitsKept", "", "047.8x.5?23", 0, {"047", "8x", "5?", "23", "", ""}},
    sParseCase{"nineCharacters", "", "047.80.50", 1, DEFAULT_FIELDS},
    sParseCase{"empty", "", "", 1, DEFAULT_FIELDS},
    sParseCase{"noFirstDot", "", "047-80.5023", 1, DEFAULT_FIELDS},
    sParseCase{"noSecondDotKeepsNewGroup", "", "047.80-5023", 1,
               {"047", "0", "0", "0", "0", "0"}},
    sParseCase{"failureKeepsOldFields", "048.81.1012X1", "047-80.5023", 1,
               {"048", "81", "10", "12", "X", "1"}},
    sParseCase{"lateFailureKeepsOldFieldsButGroup", "048.81.1012X1", "047.80-5023", 1,
               {"047", "81", "10", "12", "X", "1"}},
    sParseCase{"shortTextKeepsOldFields", "048.81.1012X1", "047.80", 1,
               {"048", "81", "10", "12", "X", "1"}},
    sParseCase{"successReplacesLetterAndSuffix", "048.81.1012X1", "047.80.5023", 0,
               {"047", "80", "50", "23", "", ""}}),
    [](const auto &info) { return std::string(info.param.name); });

struct sJoinCase
{
    const char *name;
    QString text;       ///< empty: a new object
    QString artStr;
    QString dotArticle;
    QString noDotArticle;
};

class CArticleNumJoin : public testing::TestWithParam<sJoinCase>
{};

TEST_P(CArticleNumJoin, JoinsTheFieldsInEachForm)
{
    const sJoinCase &c = GetParam();
    const CArticleNum number(c.text);
    EXPECT_EQ(number.getArtStr(), c.artStr);
    EXPECT_EQ(QString(number), c.artStr);
    EXPECT_EQ(number.getDotArticle(), c.dotArticle);
    EXPECT_EQ(number.getNoDotArticle(), c.noDotArticle);
}

// getArtStr() gives an empty text where the joined form is shorter than ten characters:
// "47.80.502" has nine after trimming, the new object's "0.0.0000" eight. The other two forms are
// returned at that length too.
INSTANTIATE_TEST_SUITE_P(Numbers, CArticleNumJoin, testing::Values(
    sJoinCase{"newObject", "", "", "0.0.0000", "000000"},
    sJoinCase{"plain", "047.80.5023", "047.80.5023", "047.80.5023", "047805023"},
    sJoinCase{"full", "047.80.5023Y7", "047.80.5023Y7", "047.80.5023Y7", "047805023Y7"},
    sJoinCase{"tenCharacters", "047.80.502", "047.80.502", "047.80.502", "04780502"},
    sJoinCase{"trimmedBelowTen", " 47.80.502", "", "47.80.502", "4780502"}),
    [](const auto &info) { return std::string(info.param.name); });

struct sCompareCase
{
    const char *name;
    QString number;
    QString other;
    int result;
};

class CArticleNumCompare : public testing::TestWithParam<sCompareCase>
{};

TEST_P(CArticleNumCompare, ComparesAllFieldsButTheSuffix)
{
    const sCompareCase &c = GetParam();
    EXPECT_EQ(CArticleNum(c.number).compare(c.other), c.result);
}

// The fields are compared after trimming, so a leading blank and a leading tab both leave group 47
// and the numbers are equal.
INSTANTIATE_TEST_SUITE_P(Pairs, CArticleNumCompare, testing::Values(
    sCompareCase{"same", "047.80.5023A", "047.80.5023A", FCT_EQUAL},
    sCompareCase{"suffixIgnored", "047.80.5023A1", "047.80.5023A2", FCT_EQUAL},
    sCompareCase{"letterDiffers", "047.80.5023A1", "047.80.5023B1", FCT_NOT_EQUAL},
    sCompareCase{"letterMissing", "047.80.5023A", "047.80.5023", FCT_NOT_EQUAL},
    sCompareCase{"variantDiffers", "047.80.5023", "047.80.5024", FCT_NOT_EQUAL},
    sCompareCase{"typeDiffers", "047.80.5023", "047.80.7023", FCT_NOT_EQUAL},
    sCompareCase{"seriesDiffers", "047.80.1023", "047.81.1023", FCT_NOT_EQUAL},
    sCompareCase{"groupDiffers", "047.80.5023", "048.80.5023", FCT_NOT_EQUAL},
    sCompareCase{"caseSensitive", "047.80.50DC", "047.80.50dc", FCT_NOT_EQUAL},
    sCompareCase{"blanksTrimmedOnBothSides", " 47.80.5023", "\t47.80.5023", FCT_EQUAL},
    sCompareCase{"invalidOtherIsNotEqual", "047.80.5023", "047.80", FCT_NOT_EQUAL}),
    [](const auto &info) { return std::string(info.param.name); });
} // namespace
