/*
 * Checks how many columns a text takes in a fixed-pitch font and how it is padded with blanks to a
 * given width. Wide East Asian characters take two columns and a combining mark none, so neither
 * result follows from the length of the string.
 */
#include "NDisplayWidth.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
struct sWidthCase
{
    const char *name;
    const char16_t *text;
    int columns;
    friend void PrintTo(const sWidthCase &c, std::ostream *out) { *out << c.name; }
};

class NDisplayWidthColumns : public testing::TestWithParam<sWidthCase>
{
};

TEST_P(NDisplayWidthColumns, CountsTheColumnsOfTheFixedPitchFont)
{
    const sWidthCase &c = GetParam();
    EXPECT_EQ(NDisplayWidth::columnsOf(QString::fromUtf16(c.text)), c.columns);
}

// The mixed text counts 3 for CPU, 2 for the ideographic space and 4 for two ideographs, 9 in all.
// The last case is a surrogate pair, two UTF-16 units that form one character of 2 columns.
INSTANTIATE_TEST_SUITE_P(Texts, NDisplayWidthColumns, testing::Values(
    sWidthCase{"empty", u"", 0},
    sWidthCase{"german", u"Ger\u00e4tetyp", 9},
    sWidthCase{"japanese", u"\u88c5\u7f6e\u30bf\u30a4\u30d7", 10},
    sWidthCase{"chinese", u"\u8bbe\u5907\u7c7b\u578b", 8},
    sWidthCase{"mixedWithIdeographicSpace", u"CPU\u3000\u7248\u672c", 9},
    sWidthCase{"fullWidthLatin", u"\uff21\uff22", 4},
    sWidthCase{"halfWidthKatakana", u"\uff71\uff72", 2},
    sWidthCase{"combiningAccent", u"e\u0301", 1},
    sWidthCase{"hangulSyllable", u"\ud55c", 2},
    sWidthCase{"ideographBeyondTheBasicPlane", u"\U0002000b", 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NDisplayWidth, PadsToTheColumnsAndLeavesAWiderTextAsItIs)
{
    const QString japanese = QString::fromUtf16(u"\u88c5\u7f6e\u30bf\u30a4\u30d7");
    // Five characters fill 10 columns, so 10 blanks are added and not 15.
    EXPECT_EQ(NDisplayWidth::padded(japanese, 20), japanese + QString(10, u' '));
    EXPECT_EQ(NDisplayWidth::padded(QStringLiteral("Typ"), 20),
              QStringLiteral("Typ") + QString(17, u' '));
    // Eleven ideographs take 22 columns, more than the 20 asked for, although the string has only
    // 11 characters.
    const QString wide = QString(11, QChar(0x4e00));
    EXPECT_EQ(NDisplayWidth::padded(wide, 20), wide);
}
} // namespace
