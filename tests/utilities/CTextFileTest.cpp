/*
 * Tests the reader for sectioned text files: loading by full path or by short name, looking up
 * quoted texts by section and index, and decoding backslash escapes. The fixture gives each test a
 * temporary directory for its files and for the registry data, so nothing leaks between tests.
 * Most tests write a file, load it and then query it, as a load replaces the sections that later
 * lookups use. Lookup failures are reported as fixed texts, with an optional flag to tell them
 * from real content.
 */
#include "CTextFile.h"

#include "CRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace
{
const QString NO_FILE = QString::fromLatin1(CTextFile::TEXT_NO_FILE);
const QString NO_SECTION = QString::fromLatin1(CTextFile::TEXT_NO_SECTION);
const QString EXCEEDED = QString::fromLatin1(CTextFile::TEXT_INDEX_EXCEEDED);
// Application key under which the short-name test stores its settings; the reader is constructed
// with the same key.
const QString APP = QStringLiteral("TextApp");

// A file covering the format's corner cases: texts before the first header, headers with
// blanks and trailing words, "[]", lines with one and with four quotes, a repeated name.
const QByteArray SAMPLE =
    "\"lost before the header\"\r\n"
    "[ Main ]  trailing words\r\n"
    "   \"first\"   ; a comment\r\n"
    "\"say \"hi\" now\"\n"
    "one \" quote only\n"
    "\"\"\r"
    "[]\n"
    "\"after the brackets\"\n"
    "[MAIN]\n"
    "\"never reached\"\n"
    "[Pairs]\n"
    "\"Off=0\"\n"
    "\"On = 1\"\n"
    "\"Odd=x\"\n"
    "\"Time: 10:20\"\n"
    "\"plain\"\n";

// Supplies the temporary directory and points the registry class at a folder inside it.
class TextFileFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Must run before a test touches the registry, since settings would otherwise go to the
        // normal base directory.
        CRegistry::setBaseDirectory(m_dir.filePath(QStringLiteral("config")));
    }
    // The base directory is set through a static call and outlives the fixture, whose own
    // directory is deleted afterwards.
    void TearDown() override { CRegistry::setBaseDirectory(QString()); }

    // Creates or overwrites a file and returns its full path. The file is closed on return, so its
    // bytes are on disk before the loader opens it. The check is an EXPECT because ASSERT cannot
    // be used in a function that returns a value.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    QTemporaryDir m_dir;
};

// A text runs from the first to the last quote of its line, so inner quotes stay, and a line with
// a single quote gives none. "[]" opens no section, which makes "after the brackets" the fourth
// text of Main. Names are trimmed and compared without case, and the first section of a name wins.
TEST_F(TextFileFixture, SectionsAndTextsFollowTheLineRules)
{
    CTextFile texts;
    ASSERT_EQ(texts.loadFile(write(QStringLiteral("Sample.ENG"), SAMPLE)), CTextFile::LOAD_OK);

    EXPECT_EQ(texts.getTextCount(QStringLiteral("Main")), 4);
    EXPECT_EQ(texts.getText(QStringLiteral("main"), 0), QStringLiteral("first"));
    EXPECT_EQ(texts.getText(QStringLiteral("Main"), 1), QStringLiteral("say \"hi\" now"));
    // The flag is the only way to tell an existing empty text from a failed lookup.
    bool found = false;
    EXPECT_EQ(texts.getText(QStringLiteral("Main"), 2, found), QString());
    EXPECT_TRUE(found) << "two adjacent quotes give an empty text";
    EXPECT_EQ(texts.getText(QStringLiteral("Main"), 3), QStringLiteral("after the brackets"));
    QStringList list;
    ASSERT_TRUE(texts.getSectionStrings(QStringLiteral("MAIN"), &list));
    EXPECT_FALSE(list.contains(QStringLiteral("never reached")));
    EXPECT_FALSE(list.contains(QStringLiteral("lost before the header")));
}

TEST_F(TextFileFixture, LookupFailuresGiveTheirTexts)
{
    CTextFile texts;
    // Starts as true so that the call has to clear it.
    bool found = true;
    EXPECT_EQ(texts.getText(QStringLiteral("Main"), 0, found), NO_FILE);
    EXPECT_FALSE(found);

    ASSERT_EQ(texts.loadFile(write(QStringLiteral("Sample.ENG"), SAMPLE)), CTextFile::LOAD_OK);
    EXPECT_EQ(texts.getText(QStringLiteral("Other"), 0, found), NO_SECTION);
    EXPECT_FALSE(found);
    // Main holds four texts, so index 4 is the first one beyond the end.
    EXPECT_EQ(texts.getText(QStringLiteral("Main"), 4, found), EXCEEDED);
    EXPECT_FALSE(found);
    EXPECT_EQ(texts.getText(QStringLiteral("Main"), -1), EXCEEDED);
    EXPECT_EQ(texts.getTextCount(QStringLiteral("Other")), 0);
}

// The load succeeds, yet the lookup reports no file: that text depends on whether any section was
// stored, not on the load result.
TEST_F(TextFileFixture, FileWithoutHeaderHoldsNoText)
{
    CTextFile texts;
    ASSERT_EQ(texts.loadFile(write(QStringLiteral("NoHeader.ENG"), "\"a\"\n\"b\"\n")),
              CTextFile::LOAD_OK);
    EXPECT_EQ(texts.getText(QStringLiteral("Main"), 0), NO_FILE);
}

// A failed load must not clear what is there, so the texts of the last good file remain usable.
TEST_F(TextFileFixture, MissingFileKeepsTheEarlierSections)
{
    CTextFile texts;
    ASSERT_EQ(texts.loadFile(write(QStringLiteral("Sample.ENG"), SAMPLE)), CTextFile::LOAD_OK);
    EXPECT_EQ(texts.loadFile(m_dir.filePath(QStringLiteral("Missing.ENG"))),
              CTextFile::LOAD_MISSING);
    EXPECT_EQ(texts.loadFile(QString()), CTextFile::LOAD_MISSING);
    EXPECT_EQ(texts.loadFile(m_dir.path()), CTextFile::LOAD_MISSING) << "a directory";
    EXPECT_EQ(texts.getText(QStringLiteral("Main"), 0), QStringLiteral("first"));
}

// Sections are replaced, not merged: Main is gone once the second file is loaded.
TEST_F(TextFileFixture, NewLoadReplacesAllSections)
{
    CTextFile texts;
    ASSERT_EQ(texts.loadFile(write(QStringLiteral("Sample.ENG"), SAMPLE)), CTextFile::LOAD_OK);
    ASSERT_EQ(texts.loadFile(write(QStringLiteral("Other.ENG"), "[Other]\n\"x\"\n")),
              CTextFile::LOAD_OK);
    EXPECT_EQ(texts.getText(QStringLiteral("Main"), 0), NO_SECTION);
    EXPECT_EQ(texts.getText(QStringLiteral("Other"), 0), QStringLiteral("x"));
}

TEST_F(TextFileFixture, ExtensionMatchesWithoutRegardToCase)
{
    // Where file names are case-sensitive, the name requested below does not exist as such, so the
    // loader has to look for another spelling.
    write(QStringLiteral("Main.ENG"), "[Main]\n\"upper\"\n");
    CTextFile texts;
    ASSERT_EQ(texts.loadFile(m_dir.filePath(QStringLiteral("Main.eng"))), CTextFile::LOAD_OK);
    EXPECT_EQ(texts.getText(QStringLiteral("Main"), 0), QStringLiteral("upper"));
}

TEST_F(TextFileFixture, TextIsUtf8WithWindows1252Fallback)
{
    CTextFile texts;
    // C3 BC is the UTF-8 form of the umlaut. The lone FC in the second file is invalid UTF-8, so
    // that file is read as Windows-1252, where 80 is the euro sign.
    ASSERT_EQ(texts.loadFile(write(QStringLiteral("Utf8.GER"), "[T]\n\"M\xC3\xBCller\"\n")),
              CTextFile::LOAD_OK);
    EXPECT_EQ(texts.getText(QStringLiteral("T"), 0), QStringLiteral("M\u00FCller"));
    ASSERT_EQ(texts.loadFile(write(QStringLiteral("Old.GER"), "[T]\n\"M\xFCller \x80\"\n")),
              CTextFile::LOAD_OK);
    EXPECT_EQ(texts.getText(QStringLiteral("T"), 0), QStringLiteral("M\u00FCller \u20AC"));
}

TEST_F(TextFileFixture, ZeroByteEndsTheText)
{
    CTextFile texts;
    // The explicit length is needed, as the constructor would otherwise stop at the inner zero
    // byte. 23 covers the 22 characters and the zero that closes the literal.
    const QByteArray bytes("[T]\n\"kept\"\n\0\"dropped\"\n", 23);
    ASSERT_EQ(texts.loadFile(write(QStringLiteral("Zero.ENG"), bytes)), CTextFile::LOAD_OK);
    EXPECT_EQ(texts.getTextCount(QStringLiteral("T")), 1);
}

TEST_F(TextFileFixture, DelimiterCutsBeforeTheLastOne)
{
    CTextFile texts;
    ASSERT_EQ(texts.loadFile(write(QStringLiteral("Sample.ENG"), SAMPLE)), CTextFile::LOAD_OK);
    // "Time: 10:20" has two colons, and the cut falls before the second.
    EXPECT_EQ(texts.getTextToDelimiter(QStringLiteral("Pairs"), 3, QStringLiteral(":")),
              QStringLiteral("Time: 10"));
    EXPECT_EQ(texts.getTextToDelimiter(QStringLiteral("Pairs"), 4, QStringLiteral(":")),
              QStringLiteral("plain"));
    // The text holds "=" but not ":=", so the delimiter argument is a set of characters, not one
    // string.
    EXPECT_EQ(texts.getTextToDelimiter(QStringLiteral("Pairs"), 0, QStringLiteral(":=")),
              QStringLiteral("Off"));
}

// The number behind the equals sign may have blanks around it, but the name is returned as
// written, hence "On " with its blank. "Odd=x" has no number and is skipped. An unknown section
// gives the same text as an unknown value, not the one for a missing section.
TEST_F(TextFileFixture, IdentByValueKeepsTheUntrimmedName)
{
    CTextFile texts;
    ASSERT_EQ(texts.loadFile(write(QStringLiteral("Sample.ENG"), SAMPLE)), CTextFile::LOAD_OK);
    EXPECT_EQ(texts.getIdentStringByValue(QStringLiteral("Pairs"), 0), QStringLiteral("Off"));
    EXPECT_EQ(texts.getIdentStringByValue(QStringLiteral("Pairs"), 1), QStringLiteral("On "));
    EXPECT_EQ(texts.getIdentStringByValue(QStringLiteral("Pairs"), 2), EXCEEDED);
    EXPECT_EQ(texts.getIdentStringByValue(QStringLiteral("None"), 0), EXCEEDED);
}

TEST_F(TextFileFixture, SectionStringsLeaveTheListOnFailure)
{
    CTextFile texts;
    ASSERT_EQ(texts.loadFile(write(QStringLiteral("Sample.ENG"), SAMPLE)), CTextFile::LOAD_OK);
    QStringList list{QStringLiteral("old")};
    EXPECT_FALSE(texts.getSectionStrings(QString(), &list));
    EXPECT_FALSE(texts.getSectionStrings(QStringLiteral("None"), &list));
    EXPECT_EQ(list, QStringList{QStringLiteral("old")});
    EXPECT_FALSE(texts.getSectionStrings(QStringLiteral("Main"), nullptr));
    ASSERT_TRUE(texts.getSectionStrings(QStringLiteral("Pairs"), &list));
    // Five entries, not six: a successful call replaces the old content instead of adding to it.
    EXPECT_EQ(list.size(), 5);
    EXPECT_EQ(list.front(), QStringLiteral("Off=0"));
}

struct sEscapeCase
{
    const char *name;
    // Backslashes are doubled for C++, so the first case is the four characters a, backslash, n,
    // b.
    const char16_t *written;
    const char16_t *decoded;
};

class TextFileEscapes : public testing::TestWithParam<sEscapeCase> {};

// Decoding changes the string in place and needs no loaded file.
TEST_P(TextFileEscapes, DecodeAsWritten)
{
    QString text = QString::fromUtf16(GetParam().written);
    CTextFile::doInterpretControlChars(text);
    EXPECT_EQ(text, QString::fromUtf16(GetParam().decoded));
}

// Decoding runs once from left to right and never rereads its output: an escaped backslash
// followed by n stays a backslash and an n. An escaped single quote yields a double quote, which
// allows one inside a text. Hex escapes need two characters, and a non-hex one counts as 0, so G1
// becomes 01. Incomplete or unknown escapes stay as they are.
INSTANTIATE_TEST_SUITE_P(Table, TextFileEscapes, testing::Values(
    sEscapeCase{"lineFeedInTheMiddle", u"a\\nb", u"a\nb"},
    sEscapeCase{"allSingleEscapes", u"\\'\\\\\\a\\b\\f\\r\\t\\v", u"\"\\\a\b\f\r\t\v"},
    sEscapeCase{"hexLetter", u"\\x41", u"A"},
    sEscapeCase{"hexIsWindows1252", u"\\x80\\xFc", u"\u20AC\u00FC"},
    sEscapeCase{"nonHexDigitCountsZero", u"\\xG1", u"\x01"},
    sEscapeCase{"hexWithOneDigitAtTheEndStays", u"end\\x4", u"end\\x4"},
    sEscapeCase{"trailingBackslashStays", u"end\\", u"end\\"},
    sEscapeCase{"unknownLetterStays", u"\\q", u"\\q"},
    sEscapeCase{"escapedBackslashIsNotReadAgain", u"\\\\n", u"\\n"},
    sEscapeCase{"producedBackslashStartsNoEscape", u"\\\\x41", u"\\x41"}),
    [](const auto &info) { return std::string(info.param.name); });

// Loading by full path decodes without being asked, unlike the short-name load tested next.
TEST_F(TextFileFixture, LoadFileDecodesEscapes)
{
    CTextFile texts;
    ASSERT_EQ(texts.loadFile(write(QStringLiteral("Esc.ENG"), "[E]\n\"a\\nb\\x41\"\n")),
              CTextFile::LOAD_OK);
    EXPECT_EQ(texts.getText(QStringLiteral("E"), 0), QStringLiteral("a\nbA"));
}

TEST_F(TextFileFixture, ShortNameUsesTheRegistryDirectoryAndExtension)
{
    // The closing slash belongs to the stored path; the full name expected below is this text
    // followed by name and extension.
    const QString txt = m_dir.filePath(QStringLiteral("Txt")) + u'/';
    ASSERT_TRUE(QDir().mkpath(txt));
    write(QStringLiteral("Txt/Main.ENG"), "[E]\n\"a\\nb\"\n");
    write(QStringLiteral("Txt/Main.GER"), "[E]\n\"deutsch\"\n");

    CTextFile texts(APP);
    EXPECT_FALSE(texts.loadTextFile(QStringLiteral("Main"))) << "no text directory yet";
    EXPECT_EQ(texts.getFullFileName(), QString());

    CRegistry machine(CRegistry::LOCAL_MACHINE);
    ASSERT_TRUE(machine.setPath(APP, QStringLiteral("Global"),
                                QStringLiteral("TextDefaultPath"), txt));
    // No language extension is stored yet, so .ENG is the default.
    ASSERT_TRUE(texts.loadTextFile(QStringLiteral("Main")));
    EXPECT_EQ(texts.getFullFileName(), txt + QStringLiteral("Main.ENG"));
    EXPECT_EQ(texts.getText(QStringLiteral("E"), 0), QStringLiteral("a\\nb"))
        << "the short-name load keeps escapes by default";
    // With this argument the escapes are decoded, whatever its name suggests: backslash and n
    // become one line feed.
    ASSERT_TRUE(texts.loadTextFile(QStringLiteral("Main"), CTextFile::YES_KEEP_BACKSLASH_N));
    EXPECT_EQ(texts.getText(QStringLiteral("E"), 0), QStringLiteral("a\nb"));

    // There is no Main.JPN, so the German text below can only come from the user's setting. The
    // same object sees both new values, which shows that the extension is read at load time and
    // not in the constructor.
    ASSERT_TRUE(machine.setString(APP, QStringLiteral("Global"), QStringLiteral("LanguageExt"),
                                  QStringLiteral(".JPN")));
    ASSERT_TRUE(CRegistry(CRegistry::CURRENT_USER)
                    .setString(APP, QStringLiteral("Global"), QStringLiteral("LanguageExt"),
                               QStringLiteral(".GER")));
    ASSERT_TRUE(texts.loadTextFile(QStringLiteral("Main")));
    EXPECT_EQ(texts.getText(QStringLiteral("E"), 0), QStringLiteral("deutsch"))
        << "the user's extension comes before the machine's";
}
} // namespace
