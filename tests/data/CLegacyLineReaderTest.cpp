/*
 * Tests how old text files are read: CLegacyLineReader cuts raw bytes into lines, and
 * CLoadSaveFile uses it to find the version line and to collect the lines of a section, in which
 * keys are then looked up. The searches share the reader's position, which moves forward as lines
 * are read, so their order decides what is found. setPosition and rewind can move it back.
 */
#include "CLegacyLineReader.h"
#include "CLoadSaveFile.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct sLineCase
{
    const char *name;
    QByteArray bytes;
    int maxLength;
    QStringList lines;
};

QString repeated(char character, int count)
{
    return QString(count, QLatin1Char(character));
}

// Stops at the first false, which comes at the end of the bytes; empty lines are skipped inside
// the reader and do not end the loop.
QStringList readAll(CLegacyLineReader &reader, int maxLength)
{
    QStringList lines;
    QString line;
    while (reader.readLine(line, maxLength))
        lines.append(line);
    return lines;
}

class LegacyLines : public testing::TestWithParam<sLineCase>
{
};

TEST_P(LegacyLines, CutAndSplitLikeThePredecessor)
{
    const sLineCase &c = GetParam();
    CLegacyLineReader reader(c.bytes);
    EXPECT_EQ(readAll(reader, c.maxLength), c.lines);
}

const int LINE = CLegacyLineReader::MAX_LINE_LENGTH;
const int VERSION = CLegacyLineReader::MAX_VERSION_LINE_LENGTH;

// With LINE a piece takes at most 254 bytes, line feed included: 253 letters and their line feed
// fit, after 254 letters the line feed is left over and skipped as an empty line, and 300 letters
// split into 254 and 46. With VERSION the limit is 199. A lone carriage return or a zero byte
// drops the rest up to the line feed.
INSTANTIATE_TEST_SUITE_P(Inputs, LegacyLines, testing::Values(
    sLineCase{"lineFeeds", "a\nbb\n", LINE, {"a", "bb"}},
    sLineCase{"carriageReturnLineFeeds", "a\r\nbb\r\n", LINE, {"a", "bb"}},
    sLineCase{"lastLineWithoutEnd", "a\nbb", LINE, {"a", "bb"}},
    sLineCase{"emptyLinesSkipped", "\n\r\n\na\n\n", LINE, {"a"}},
    sLineCase{"loneCarriageReturnCutsTheLine", "ab\rcd\nef\n", LINE, {"ab", "ef"}},
    sLineCase{"zeroByteCutsTheLine", QByteArray("ab\0cd\nef", 8), LINE, {"ab", "ef"}},
    sLineCase{"windows1252", "S\xfc\x80\n", LINE, {QStringLiteral(u"S\u00fc\u20ac")}},
    sLineCase{"limitFitsWithItsLineFeed", QByteArray(253, 'a') + "\nb", LINE,
              {repeated('a', 253), "b"}},
    sLineCase{"lineFeedBeyondTheLimitIsSkippedAsEmptyLine", QByteArray(254, 'a') + "\nb", LINE,
              {repeated('a', 254), "b"}},
    sLineCase{"longLineGoesOnAsTheNext", QByteArray(300, 'a') + "\n", LINE,
              {repeated('a', 254), repeated('a', 46)}},
    sLineCase{"versionSearchLimit", QByteArray(200, 'v') + "\n", VERSION,
              {repeated('v', 199), "v"}},
    sLineCase{"nothing", "", LINE, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// Offsets count raw bytes: two line feeds put "ab" at 2, and "ab" with its two end bytes puts "cd"
// at 6. Position 1000, beyond the 8 bytes, reads nothing, and -5 reads from the start.
TEST(LegacyLineReader, LineStartPointsAtThePieceJustRead)
{
    CLegacyLineReader reader(QByteArray("\n\nab\r\ncd"));
    QString line;
    ASSERT_TRUE(reader.readLine(line));
    EXPECT_EQ(reader.lineStart(), 2);
    ASSERT_TRUE(reader.readLine(line));
    EXPECT_EQ(reader.lineStart(), 6);
    EXPECT_FALSE(reader.readLine(line));
    reader.setPosition(1000);
    EXPECT_FALSE(reader.readLine(line));
    reader.setPosition(-5);
    ASSERT_TRUE(reader.readLine(line));
    EXPECT_EQ(line, QStringLiteral("ab"));
}

TEST(LegacyLineReader, ClearStringCutsAtTheFirstLineEnd)
{
    const struct
    {
        QByteArray line;
        QByteArray cut;
    } cases[] = {
        {"abc\r\n", "abc"}, {"abc\n\r", "abc"}, {"a\rb\nc", "a"}, {"abc", "abc"}, {"\n", ""},
        {QByteArray("a\0b", 3), "a"},
    };
    for (const auto &c : cases) {
        // A copy, because clearString cuts in place and the cases are const.
        QByteArray line = c.line;
        CLoadSaveFile::clearString(line);
        EXPECT_EQ(line, c.cut);
    }
}

// Section search: in file order, each search starting where the last one stopped.
class LegacySections : public testing::Test
{
protected:
    // Section B has no end line of its own and is closed by [BEGIN_C]; after [BEGIN_D] no bracket
    // line follows.
    CLegacyLineReader m_reader{QByteArray("x=1\n"
                                          "[BEGIN_A]\r\n"
                                          "k=1\r\n"
                                          "\r\n"
                                          "K2=a=b\r\n"
                                          "[END_A]\r\n"
                                          "[BEGIN_B]\n"
                                          "[BEGIN_C]\n"
                                          "c=3\n"
                                          "[END_C]\n"
                                          "[BEGIN_D]\n"
                                          "d=4\n")};
    QStringList m_lines;
};

TEST_F(LegacySections, SectionHoldsTheLinesUpToTheNextBracket)
{
    ASSERT_EQ(CLoadSaveFile::readSection(m_reader, m_lines, QStringLiteral("[BEGIN_A]")), 0);
    EXPECT_EQ(m_lines, QStringList({"k=1", "K2=a=b"}));
    // Keys match whole and without regard to case, and the value starts after the first equals
    // sign. So "K" finds k=1 and not the K2 line.
    EXPECT_EQ(CLoadSaveFile::keyValue(m_lines, QStringLiteral("k2")), QStringLiteral("a=b"));
    EXPECT_EQ(CLoadSaveFile::keyValue(m_lines, QStringLiteral("K")), QStringLiteral("1"));
    EXPECT_EQ(CLoadSaveFile::keyValue(m_lines, QStringLiteral("K22")), QString());
}

// The bracket line that ends a section is not used up. If it were, [BEGIN_C], which ends the empty
// section B, would be passed before the second search starts.
TEST_F(LegacySections, ClosingLineIsReadAgainByTheNextSearch)
{
    ASSERT_EQ(CLoadSaveFile::readSection(m_reader, m_lines, QStringLiteral("[BEGIN_B]")), 0);
    EXPECT_TRUE(m_lines.isEmpty());
    ASSERT_EQ(CLoadSaveFile::readSection(m_reader, m_lines, QStringLiteral("[BEGIN_C]")), 0);
    EXPECT_EQ(m_lines, QStringList({"c=3"}));
}

TEST_F(LegacySections, SectionBehindTheSearchPositionIsNotFound)
{
    ASSERT_EQ(CLoadSaveFile::readSection(m_reader, m_lines, QStringLiteral("[BEGIN_C]")), 0);
    m_lines.clear();
    EXPECT_EQ(CLoadSaveFile::readSection(m_reader, m_lines, QStringLiteral("[BEGIN_A]")),
              CLoadSaveFile::RESULT_FORMAT_ERROR);
}

TEST_F(LegacySections, UnclosedAndMissingSectionsFail)
{
    EXPECT_EQ(CLoadSaveFile::readSection(m_reader, m_lines, QStringLiteral("[BEGIN_D]")),
              CLoadSaveFile::RESULT_FORMAT_ERROR);
    // Back to the start, so that only the lower-case spelling can make the next search fail;
    // [BEGIN_A] itself lies ahead again.
    m_reader.rewind();
    EXPECT_EQ(CLoadSaveFile::readSection(m_reader, m_lines, QStringLiteral("[begin_a]")),
              CLoadSaveFile::RESULT_FORMAT_ERROR);
}

// The search passes over the line with a leading space, and after the match the reader stands at
// the line behind it. A trailing x or lower case is no match.
TEST(LegacyVersionLine, MustEqualTheWholeLine)
{
    const QString version = QLatin1String(CLoadSaveFile::OLD_MOTOR_DATA_VERSION);
    CLegacyLineReader found(QByteArray(" [KR50-MOTOR-DATA-VERSION-V1.0]\n"
                                       "[KR50-MOTOR-DATA-VERSION-V1.0]\r\n"
                                       "next\n"));
    ASSERT_EQ(CLoadSaveFile::checkOldFileVersion(found, version), 0);
    QString line;
    ASSERT_TRUE(found.readLine(line));
    EXPECT_EQ(line, QStringLiteral("next"));

    CLegacyLineReader missing(QByteArray("[KR50-MOTOR-DATA-VERSION-V1.0]x\n"
                                         "[kr50-motor-data-version-v1.0]\n"));
    EXPECT_EQ(CLoadSaveFile::checkOldFileVersion(missing, version),
              CLoadSaveFile::RESULT_NO_VERSION_LINE);
}
} // namespace
