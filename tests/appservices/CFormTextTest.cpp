/*
 * Checks how CFormText finds and loads the text file of a window: the language gives an extension,
 * the extension gives a file in the text folder, and the first text of its [Form] section shows
 * which file was loaded. The fixture writes one file per language into a temporary installation.
 * Tests that load several times reuse the same m_file, so the replacement of earlier texts is
 * covered too. Where no language is passed, the option file decides, and the tests change it
 * through CqvnOption while counting file reads and folder listings.
 */
#include "CFormText.h"

#include "CInstallationFixture.h"
#include "CqvnOption.h"

#include "CTextFile.h"

#include "NFileLookup.h"
#include "NSafeFile.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
struct sWindowFile
{
    const char *extension;
    const char *title;
};

// A window's file in each language, each with its own title text.
const sWindowFile WINDOW_FILES[] = {
    {".GER", "Einstellungen"},
    {".ENG", "Settings"},
    {".JPN", "設定"},
    {".CHS", "设置"},
};

const char *const WINDOW = "DlgSettings";
} // namespace

class CFormTextTest : public CInstallationFixture
{
protected:
    void SetUp() override
    {
        // The base class sets the paths and creates the text folder, so it has to run before the
        // window files are written.
        CInstallationFixture::SetUp();
        for (const sWindowFile &file : WINDOW_FILES)
            writeWindowFile(QString::fromLatin1(WINDOW) + file.extension, file.title);
    }
    // Text 0 of the section is the title, text 1 holds an escape: the doubled backslash puts a
    // backslash and the letter n into the file, which loading has to turn into a line feed.
    void writeWindowFile(const QString &fileName, const QString &title) const
    {
        writeFile(txtPath() + fileName,
                  "[Form]\r\n\"" + title.toUtf8() + "\"\r\n\"Line\\none\"\r\n");
    }
    // A null file gives a visible placeholder, so a failed load ends in a failed comparison and
    // not in a crash.
    static QString title(const std::unique_ptr<CTextFile> &file)
    {
        return file ? file->getText("Form", 0) : QStringLiteral("<null>");
    }
    // Writes LangExt directly instead of going through setOptLanguage, so a test can store other
    // spellings such as .Ger or an extension without a matching file.
    void storeLanguageExtension(const char *extension) const
    {
        ASSERT_EQ(CqvnOption().setIniStr("Options", "LangExt", extension), 0);
    }

    const CFormText m_formText{};
    std::unique_ptr<CTextFile> m_file;
};

struct sLanguageCase
{
    EGLanguage language;
    const char *title;
};

// LANGUAGE_OTHER, LANGUAGE_FRENCH and LANGUAGE_SPANISH have no extension of their own here and
// must end up with the English title.
TEST_F(CFormTextTest, EachLanguageLoadsItsOwnFile)
{
    const sLanguageCase cases[] = {
        {LANGUAGE_GERMAN, "Einstellungen"}, {LANGUAGE_ENGLISH, "Settings"},
        {LANGUAGE_OTHER, "Settings"},       {LANGUAGE_JAPANESE, "設定"},
        {LANGUAGE_FRENCH, "Settings"},      {LANGUAGE_SPANISH, "Settings"},
        {LANGUAGE_CHINESE, "设置"},
    };
    for (const sLanguageCase &c : cases) {
        EXPECT_EQ(m_formText.getFormTextFile(m_file, WINDOW, c.language), 0) << c.language;
        EXPECT_EQ(title(m_file), QString::fromUtf8(c.title)) << c.language;
    }
    EXPECT_EQ(m_file->getText("Form", 1), "Line\none") << "escapes are decoded";
}

// German is passed explicitly first. After the stored language changes, both the call without a
// language and the one with LANGUAGE_OF_OPTIONS must follow the option file and replace the German
// texts in the same m_file.
TEST_F(CFormTextTest, LanguageChangeReplacesTheTextsOfTheWindow)
{
    ASSERT_EQ(m_formText.getFormTextFile(m_file, WINDOW, LANGUAGE_GERMAN), 0);
    EXPECT_EQ(title(m_file), "Einstellungen");
    ASSERT_EQ(CqvnOption().setOptLanguage(LANGUAGE_CHINESE), 0);
    EXPECT_EQ(m_formText.getFormTextFile(m_file, QString::fromLatin1(WINDOW)), 0);
    EXPECT_EQ(title(m_file), QString::fromUtf8("设置"));
    EXPECT_EQ(m_formText.getFormTextFile(m_file, WINDOW, LANGUAGE_OF_OPTIONS), 0);
    EXPECT_EQ(title(m_file), QString::fromUtf8("设置"));
}

// The fixture creates no option file, so the extension comes from the built-in default. It is
// lower case while the file on disk ends in .ENG, so the lookup has to bridge the difference.
TEST_F(CFormTextTest, WithoutOptionFileTheEnglishFileIsTaken)
{
    EXPECT_EQ(CFormText::languageExtension(LANGUAGE_OF_OPTIONS), ".eng");
    EXPECT_EQ(m_formText.getFormTextFile(m_file, WINDOW), 0)
        << "\".eng\" finds the file named \".ENG\"";
    EXPECT_EQ(title(m_file), "Settings");
}

TEST_F(CFormTextTest, StoredExtensionIsUsedAsWritten)
{
    storeLanguageExtension(".jpn");
    EXPECT_EQ(CFormText::languageExtension(LANGUAGE_OF_OPTIONS), ".jpn");
    EXPECT_EQ(m_formText.getFormTextFile(m_file, WINDOW), 0);
    EXPECT_EQ(title(m_file), QString::fromUtf8("設定"));
    // No DlgSettings file with this extension exists, and a stored extension does not fall back to
    // English: the call returns 1.
    storeLanguageExtension(".fra");
    EXPECT_EQ(m_formText.getFormTextFile(m_file, WINDOW), 1) << "no French file";
}

TEST_F(CFormTextTest, MissingWindowFileGivesAnEmptyFileWithFailureTexts)
{
    // Loading a good file first proves that the failed call replaces the German texts rather than
    // leaving them in m_file.
    ASSERT_EQ(m_formText.getFormTextFile(m_file, WINDOW, LANGUAGE_GERMAN), 0);
    EXPECT_EQ(m_formText.getFormTextFile(m_file, "DlgNowhere", LANGUAGE_GERMAN), 1);
    ASSERT_NE(m_file, nullptr);
    EXPECT_EQ(m_file->getText("Form", 0), CTextFile::TEXT_NO_FILE);
    EXPECT_EQ(m_file->getTextCount("Form"), 0);
}

TEST_F(CFormTextTest, FileThatCannotBeReadLeavesNoTextFile)
{
    ASSERT_EQ(m_formText.getFormTextFile(m_file, WINDOW, LANGUAGE_GERMAN), 0);
    // A directory of that name passes a check for existence but cannot be read as a file. Unlike a
    // missing file, which yields an empty CTextFile, this case must leave m_file null.
    ASSERT_TRUE(QDir().mkpath(txtPath() + "DlgBroken.ENG"));      // exists, but no file
    EXPECT_EQ(m_formText.getFormTextFile(m_file, "DlgBroken", LANGUAGE_ENGLISH), 1);
    EXPECT_EQ(m_file, nullptr);
}

// The result 0 only says that the file was read. Asking for a text gives TEXT_NO_FILE just as for
// a missing file, so the return value is what tells the two cases apart.
TEST_F(CFormTextTest, FileWithoutSectionsStillCountsAsLoaded)
{
    writeFile(txtPath() + "DlgPlain.ENG", "\"text before any section\"\n");
    EXPECT_EQ(m_formText.getFormTextFile(m_file, "DlgPlain", LANGUAGE_ENGLISH), 0);
    ASSERT_NE(m_file, nullptr);
    EXPECT_EQ(m_file->getText("Form", 0), CTextFile::TEXT_NO_FILE);
}

TEST_F(CFormTextTest, OptionFileIsReadAgainOnlyAfterTheProgramWroteIt)
{
    storeLanguageExtension(".jpn");
    // The start value is captured when the lambda is created, after the extension was stored, so
    // the reads counted are only those of the loads that follow.
    const auto readsOfOptionFile = [this, start = NSafeFile::readCount(optionFile())]() {
        return NSafeFile::readCount(optionFile()) - start;
    };
    for (int window = 0; window < 5; ++window) {
        ASSERT_EQ(m_formText.getFormTextFile(m_file, WINDOW), 0);
        EXPECT_EQ(title(m_file), QString::fromUtf8("設定"));
    }
    EXPECT_EQ(readsOfOptionFile(), 1u) << "five windows, one read";

    ASSERT_EQ(CqvnOption().setOptLanguage(LANGUAGE_CHINESE), 0);
    // Taken after the write, so reads made by setOptLanguage itself do not count against the three
    // loads below.
    const quint64 afterLanguageChange = readsOfOptionFile();
    for (int window = 0; window < 3; ++window) {
        ASSERT_EQ(m_formText.getFormTextFile(m_file, WINDOW), 0);
        EXPECT_EQ(title(m_file), QString::fromUtf8("设置"));
    }
    EXPECT_EQ(readsOfOptionFile(), afterLanguageChange) << "the language change is known";

    storeLanguageExtension(".ger");
    // The baseline again follows the write. Of the two loads below, the first has to read the new
    // extension and the second has to do without a read, which makes exactly one more.
    const quint64 afterWrite = readsOfOptionFile();
    ASSERT_EQ(m_formText.getFormTextFile(m_file, WINDOW), 0);
    EXPECT_EQ(title(m_file), "Einstellungen");
    ASSERT_EQ(m_formText.getFormTextFile(m_file, WINDOW), 0);
    EXPECT_EQ(readsOfOptionFile(), afterWrite + 1) << "read again once after a write";
}

TEST_F(CFormTextTest, ShippedFileIsFoundWithoutListingTheTextFolder)
{
    const struct
    {
        const char *stored;
        const char *title;
    } cases[] = {{".eng", "Settings"}, {".ENG", "Settings"}, {".Ger", "Einstellungen"},
                 {".jpn", "設定"}, {".chs", "设置"}};
    for (const auto &c : cases) {
        storeLanguageExtension(c.stored);
        // Counted after the extension is stored and just before the load. The fixture's files end
        // in upper case, so even .Ger has to reach DlgSettings.GER without a folder listing.
        const int listings = NFileLookup::listingCount(txtPath());
        EXPECT_EQ(m_formText.getFormTextFile(m_file, WINDOW), 0) << c.stored;
        EXPECT_EQ(title(m_file), QString::fromUtf8(c.title)) << c.stored;
        EXPECT_EQ(NFileLookup::listingCount(txtPath()), listings) << c.stored;
    }
}

// The counterpart of the test above: here the names on disk are in lower or mixed case, and only
// finding the file matters, not the number of listings.
TEST_F(CFormTextTest, FileNamedInAnotherCaseIsStillFound)
{
    writeWindowFile("DlgLower.eng", "lower");
    writeWindowFile("DlgMixed.Ger", "mixed");
    storeLanguageExtension(".fra");
    writeWindowFile("DlgFrench.FRA", "French");
    EXPECT_EQ(m_formText.getFormTextFile(m_file, "DlgFrench"), 0);
    EXPECT_EQ(title(m_file), "French");
    EXPECT_EQ(m_formText.getFormTextFile(m_file, "DlgLower", LANGUAGE_ENGLISH), 0);
    EXPECT_EQ(title(m_file), "lower");
    EXPECT_EQ(m_formText.getFormTextFile(m_file, "DlgMixed", LANGUAGE_GERMAN), 0);
    EXPECT_EQ(title(m_file), "mixed");
}
