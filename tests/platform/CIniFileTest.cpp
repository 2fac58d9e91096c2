/*
 * Checks reading and writing of INI files byte by byte, mostly by preparing a file, acting on it
 * through CIniFile and comparing the raw content afterwards. The tests cover three concerns: the
 * matching rules for sections and keys, edits that leave the rest of the file as it was, and
 * failures that must report an error and keep the old file. Each test works in its own temporary
 * directory, which disappears with the fixture. The test for a full disk uses CFileSizeLimit to
 * make a write fail without filling anything.
 */
#include "CIniFile.h"

#include "CFileSizeLimit.h"

#include "NSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace
{
class IniFixture : public testing::Test
{
protected:
    QString path(const QString &name = QStringLiteral("test.ini")) const
    {
        return m_dir.filePath(name);
    }
    void writeFile(const QByteArray &bytes, const QString &name = QStringLiteral("test.ini"))
    {
        // The file is closed when the function returns, so the bytes are on disk before a CIniFile
        // reads them.
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray fileBytes(const QString &name = QStringLiteral("test.ini")) const
    {
        QFile file(path(name));
        // A missing file and an empty one both give an empty array; a test that needs the
        // difference has to look at the directory.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

TEST_F(IniFixture, ReadsWithTheClassLibrarysMatchingRules)
{
    writeFile("; comment=1\n"
              "[Comm]\n"
              "Port = COM3 \n"
              "port=COM9\n"
              "Quoted=\"  spaced  \"\n"
              "Single='x'\n"
              ";Hidden=1\n"
              "NoEquals\n"
              "[comm]\n"
              "Second=1\n");
    const CIniFile ini(path());
    EXPECT_EQ(ini.readString("COMM", "PORT", "-"), "COM3");          // case-insensitive, first wins
    EXPECT_EQ(ini.readString("Comm", "Quoted", "-"), "  spaced  ");  // one pair of quotes goes
    EXPECT_EQ(ini.readString("Comm", "Single", "-"), "x");
    EXPECT_EQ(ini.readString("Comm", "Hidden", "-"), "-");
    EXPECT_EQ(ini.readString("Comm", "NoEquals", "-"), "-");
    EXPECT_EQ(ini.readString("Comm", "Second", "-"), "-");           // only the first section
    EXPECT_EQ(ini.readString("Other", "Port", "-"), "-");
    // Listing differs from lookup: both spellings of the key appear although only the first can be
    // read by name. The comment and the line without an equals sign are left out.
    EXPECT_EQ(ini.readSection("Comm"), (QStringList{"Port", "port", "Quoted", "Single"}));
    EXPECT_EQ(ini.readSections(), (QStringList{"Comm", "comm"}));
    EXPECT_TRUE(ini.valueExists("comm", "single"));
    EXPECT_FALSE(ini.sectionExists("Missing"));
}

TEST_F(IniFixture, ReadsIntegersLikeTheClassLibrary)
{
    struct sCase { const char *text; qint32 expected; };
    // The default -5 marks a text that is no valid number. $1F is hexadecimal, 1 * 16 + 15 = 31.
    // 2147483648 is one above the largest 32-bit value and gives the default instead of wrapping
    // round.
    const sCase cases[] = {
        {"42", 42}, {" -17 ", -17}, {"$1F", 31}, {"0x10", 16}, {"0XfF", 255},
        {"2147483647", 2147483647}, {"-2147483648", qint32(-2147483647 - 1)},
        {"2147483648", -5}, {"12a", -5}, {"", -5}, {"1.5", -5}, {"$", -5},
    };
    QByteArray content = "[N]\n";
    for (int i = 0; i < int(std::size(cases)); ++i)
        content += "K" + QByteArray::number(i) + "=" + cases[i].text + "\n";
    writeFile(content);
    const CIniFile ini(path());
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(ini.readInteger("N", "K" + QString::number(i), -5), cases[i].expected)
            << cases[i].text;
    // K0 holds 42, so any number other than 0, and not just 1, has to count as true.
    EXPECT_TRUE(ini.readBool("N", "K0", false));
    EXPECT_FALSE(ini.readBool("Missing", "K", false));
}

TEST_F(IniFixture, FirstWriteCreatesTheFile)
{
    CIniFile ini(path());
    ASSERT_TRUE(ini.writeInteger("Comm", "Baud", 19200));
    EXPECT_EQ(fileBytes(), "[Comm]\nBaud=19200\n");
}

TEST_F(IniFixture, WriteReplacesInPlaceAndAppendsAtTheEndOfTheSection)
{
    writeFile("[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
    CIniFile ini(path());
    // Section and key match in any case, and the file keeps its own spelling: the line becomes
    // x=10, not X=10.
    ASSERT_TRUE(ini.writeString("a", "X", "10"));
    ASSERT_TRUE(ini.writeString("A", "new", "n"));
    ASSERT_TRUE(ini.writeBool("C", "flag", true));
    // The new key goes after y=2 and before the blank line that ends the section. The added
    // section gets a blank line in front, and new lines take the CRLF that the file already uses.
    EXPECT_EQ(fileBytes(), "[A]\r\nx=10\r\ny=2\r\nnew=n\r\n\r\n[B]\r\nz=3\r\n\r\n[C]\r\nflag=1\r\n");
}

TEST_F(IniFixture, TwoObjectsOnOneFileKeepEachOthersWrites)
{
    // Both objects exist before the file does. Writing from content remembered at construction
    // would drop the other object's key, so each write has to start from the file as it is now.
    CIniFile first(path());
    CIniFile second(path());
    ASSERT_TRUE(first.writeString("S", "one", "1"));
    ASSERT_TRUE(second.writeString("S", "two", "2"));
    ASSERT_TRUE(first.writeString("S", "three", "3"));
    EXPECT_EQ(second.readString("S", "one", ""), "1");
    EXPECT_EQ(first.readString("S", "two", ""), "2");
    EXPECT_EQ(second.readString("S", "three", ""), "3");
}

TEST_F(IniFixture, ConcurrentWritersFromThreadsLoseNothing)
{
    constexpr int THREADS = 4;
    constexpr int KEYS = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        // Each thread uses its own object and its own section but the same file. Reading, changing
        // and writing must form one step across objects, or two threads could start from the same
        // content and one key would be lost.
        threads.emplace_back([this, t]() {
            CIniFile ini(path());
            for (int k = 0; k < KEYS; ++k)
                EXPECT_TRUE(ini.writeInteger(QString("T%1").arg(t), QString("K%1").arg(k), k));
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    const CIniFile ini(path());
    for (int t = 0; t < THREADS; ++t)
        EXPECT_EQ(ini.readSection(QString("T%1").arg(t)).size(), KEYS);
}

TEST_F(IniFixture, FailedWriteReportsAndLeavesNoFile)
{
    // A plain file stands where the path needs a directory, so the INI file cannot be created.
    writeFile("not a directory", "plain");
    CIniFile ini(path("plain/sub.ini"));
    QString error;
    EXPECT_FALSE(ini.writeString("S", "k", "v", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(fileBytes("plain"), "not a directory");
}

TEST_F(IniFixture, EraseSectionAndDeleteKey)
{
    writeFile("[A]\nx=1\ny=2\n[B]\nz=3\n");
    CIniFile ini(path());
    ASSERT_TRUE(ini.deleteKey("A", "x"));
    // Matches [B] despite the other case and removes the heading together with its keys.
    ASSERT_TRUE(ini.eraseSection("b"));
    EXPECT_EQ(fileBytes(), "[A]\ny=2\n");
}

struct sLineEndCase
{
    const char *name;
    QString section;
    QString key;
    QString value;
};

void PrintTo(const sLineEndCase &c, std::ostream *out)
{
    *out << c.name;
}

class IniLineEnd : public IniFixture, public testing::WithParamInterface<sLineEndCase> {};

TEST_P(IniLineEnd, IsRefusedAndWritesNoLine)
{
    const sLineEndCase &c = GetParam();
    const QByteArray old = "[Options]\nLangID=1\n";
    writeFile(old);
    CIniFile ini(path());
    QString error;
    EXPECT_FALSE(ini.writeString(c.section, c.key, c.value, &error));
    EXPECT_EQ(error, NSystem::errorText(EINVAL));
    // Cleared so that the next check cannot pass on the text left by the first call.
    error.clear();
    // The first entry is valid and only the second is refused. The unchanged file shows that the
    // entries are checked before anything is written.
    EXPECT_FALSE(ini.replaceSection(c.section, {{"File0", "a"}, {c.key, c.value}}, &error));
    EXPECT_EQ(error, NSystem::errorText(EINVAL));
    EXPECT_EQ(fileBytes(), old);
}

// Written as it stands, the first value would end its own line and add the lines [Options] and
// LangID=9 to the file. A line end in the key or the section name would do the same.
INSTANTIATE_TEST_SUITE_P(Table, IniLineEnd, testing::Values(
    sLineEndCase{"lineFeedInValue", "Files", "File1", "x\n[Options]\nLangID=9"},
    sLineEndCase{"carriageReturnInValue", "Files", "File1", "x\rLangID=9"},
    sLineEndCase{"bothAtTheEndOfValue", "Files", "File1", "x\r\n"},
    sLineEndCase{"lineFeedInKey", "Files", "File1\nLangID", "9"},
    sLineEndCase{"lineFeedInSection", "Files]\n[Options", "LangID", "9"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(IniFixture, ReplaceSectionLeavesTheFileAsEraseAndWritesWould)
{
    // file0 names the same key as File0, so writing one by one leaves File0=again. The replacement
    // in one step must treat repeated keys likewise.
    const QList<sIniEntry> entries{{"File0", "new"}, {"File1", "a"}, {"file0", "again"}};
    // The section stands in the middle, occurs twice in different case, is missing, or the file is
    // empty. Erasing a section that is not there counts as success.
    const QByteArray files[] = {
        "[Options]\nLangID=1\n[Files]\nFile0=a\nOld=b\n\n[Other]\nKey=1\n",
        "[Options]\r\nLangID=1\r\n[files]\r\nFile0=a\r\n[FILES]\r\nSecond=1\r\n",
        "[Options]\nLangID=1\n",
        "",
    };
    for (const QByteArray &file : files) {
        writeFile(file, "steps.ini");
        CIniFile steps(path("steps.ini"));
        ASSERT_TRUE(steps.eraseSection("Files"));
        for (const sIniEntry &entry : entries)
            ASSERT_TRUE(steps.writeString("Files", entry.key, entry.value));
        writeFile(file, "whole.ini");
        CIniFile whole(path("whole.ini"));
        ASSERT_TRUE(whole.replaceSection("Files", entries));
        EXPECT_EQ(fileBytes("whole.ini"), fileBytes("steps.ini")) << file.constData();
    }
}

TEST_F(IniFixture, ReplaceAndEraseTakeEverySectionOfTheName)
{
    const struct
    {
        const char *name;
        QByteArray file;
        // The replaced section moves behind the others and takes the spelling given in the call.
        QStringList sections;           ///< after the replace
    } cases[] = {
        {"laterOneInOtherCase", "[History]\nFile0=a\n[Options]\nLangID=1\n[history]\nFile7=old\n",
         {"Options", "History"}},
        {"threeOfThem",
         "[HISTORY]\nFile7=old\n[History]\nFile0=a\n\n[Options]\nLangID=1\n[ history ]\nFile8=x\n",
         {"Options", "History"}},
        {"sideBySide", "[History]\r\nFile0=a\r\n[history]\r\nFile7=old\r\n", {"History"}},
    };
    const QList<sIniEntry> entries{{"File0", "new"}, {"File1", "b"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(writeFile(c.file));
        CIniFile ini(path());
        ASSERT_TRUE(ini.replaceSection("History", entries));
        EXPECT_EQ(ini.readSectionValues("history"), (QStringList{"File0=new", "File1=b"}));
        // File7 stood in another section of the same name. It would come to light here if only the
        // first one had been replaced.
        EXPECT_EQ(ini.readString("History", "File7", "none"), "none");
        EXPECT_EQ(ini.readSections(), c.sections);

        ASSERT_TRUE(ini.eraseSection("HISTORY"));
        EXPECT_FALSE(ini.sectionExists("History"));
        QStringList others = c.sections;
        others.removeAll("History");
        EXPECT_EQ(ini.readSections(), others);
    }
}

TEST_F(IniFixture, ReplaceSectionThatDoesNotFitKeepsTheFileAndTellsWhy)
{
    const QByteArray old = "[Options]\nLangID=1\n[Files]\nFile0=b\nFile1=a\n[Other]\nKey=1\n";
    writeFile(old);
    CIniFile ini(path());
    QString error;
    {
        // The new entries are as long as the old ones, but the section moves to the end with a
        // blank line before it, so the new content no longer fits into the old size. The limit
        // holds for the whole process and therefore ends with this block.
        const CFileSizeLimit full(rlim_t(old.size()));
        ASSERT_TRUE(full.isActive());
        EXPECT_FALSE(ini.replaceSection("Files", {{"File0", "c"}, {"File1", "b"}}, &error));
    }
    EXPECT_EQ(error, NSystem::errorText(EFBIG));
    EXPECT_EQ(fileBytes(), old);
    // The directory holds nothing but the old file, so a failed write leaves no temporary file
    // behind.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"test.ini"});
}

TEST_F(IniFixture, FileInWindows1252StaysReadable)
{
    // The bytes FC and 80 are ü and € in Windows-1252 but not valid UTF-8, so the reader must fall
    // back to that code page for such a file.
    writeFile("[Motor]\nName=M\xFC\x80\n");
    const CIniFile ini(path());
    EXPECT_EQ(ini.readString("Motor", "Name", ""), QString::fromUtf8("M\xC3\xBC\xE2\x82\xAC"));
}
} // namespace
