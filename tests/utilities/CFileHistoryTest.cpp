/*
 * Checks the list of recently used files that CFileHistory keeps in an INI section, in the
 * registry or in an XML data file. The INI tests write a small option file, call setLatestFile()
 * and compare the section or the raw bytes afterwards. The registry and XML tests share one
 * parameterised fixture, which seeds numbered entries and reads them back by position. INI entries
 * are numbered from File0, the other two forms from File1. Names are compared with regard to
 * letter case in the three forms, and the tests work in temporary directories.
 */
#include "CFileHistory.h"

#include "CGlobalDataFile.h"
#include "CRegistry.h"

#include "CIniFile.h"

#include "../platform/CFileSizeLimit.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
const QString SECTION = QStringLiteral("RecentFiles");
const QString APP = QStringLiteral("HistoryApp");
const QString SUB = QStringLiteral("Recent");
const QString XML_PATH = QStringLiteral("History\\Data");

class IniHistoryFixture : public testing::Test
{
protected:
    // A failed assertion here keeps the test body from running, so no test goes on without a
    // usable directory.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_iniPath = m_dir.filePath(QStringLiteral("options.ini"));
    }

    // The file with a leading section, the history and a trailing section.
    void writeIni(const QByteArray &history)
    {
        // The file object is local, so it is closed and its data flushed before the history under
        // test reads the path.
        QFile file(m_iniPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Options]\nLangID=1\n[" + SECTION.toLatin1() + "]\n" + history
                   + "[Other]\nKey=1\n");
    }

    // Reads through a CIniFile of its own, so the answer does not depend on the CFileHistory
    // object being tested.
    QStringList stored() const { return CIniFile(m_iniPath).readSectionValues(SECTION); }
    QByteArray fileBytes() const
    {
        // A file that cannot be opened gives the same empty array as an empty file.
        QFile file(m_iniPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    QString m_iniPath;
};

// history holds the raw lines placed below the section header; expected holds the complete
// key=value lines, so numbering and order are compared too.
struct sIniCase
{
    const char *name;
    const char *history;
    unsigned maximum;
    const char *latest;
    QStringList expected;
};

class IniHistorySetLatest : public IniHistoryFixture,
                            public testing::WithParamInterface<sIniCase> {};

TEST_P(IniHistorySetLatest, WritesNewestFirstWithinTheLimit)
{
    const sIniCase &c = GetParam();
    writeIni(c.history);
    CFileHistory history(SECTION, c.maximum, m_iniPath);
    EXPECT_EQ(history.setLatestFile(QString::fromLatin1(c.latest)), 0);
    EXPECT_EQ(stored(), c.expected);
    // The section behind the history must survive the rewrite. The default is empty, so a lost key
    // cannot pass as "1".
    EXPECT_EQ(CIniFile(m_iniPath).readString(QStringLiteral("Other"), QStringLiteral("Key"),
                                             QString()),
              QStringLiteral("1"));
}

// An overlong history is not cut down to the maximum: with a limit of 2 and a, b, c, d stored, a
// new e pushes out d alone and leaves four entries, and moving c up loses none. 258 is 0x102,
// whose low byte is 2, so c and a remain and b goes. Keys are rewritten by place in the file, so
// Zed and File7 become File1 and File2 behind the new File0.
INSTANTIATE_TEST_SUITE_P(Table, IniHistorySetLatest, testing::Values(
    sIniCase{"otherLetterCaseIsAnotherFile", "File0=a.qvn\nFile1=b.qvn\n", 3, "B.QVN",
             {"File0=B.QVN", "File1=a.qvn", "File2=b.qvn"}},
    sIniCase{"otherLetterCaseOfTheNewestIsAnotherFile", "File0=/d/Motor.qvn\n", 4,
             "/d/motor.qvn", {"File0=/d/motor.qvn", "File1=/d/Motor.qvn"}},
    sIniCase{"existingMovesUp", "File0=a.qvn\nFile1=b.qvn\n", 2, "b.qvn",
             {"File0=b.qvn", "File1=a.qvn"}},
    sIniCase{"newOneDropsTheOldest", "File0=a.qvn\nFile1=b.qvn\n", 2, "c.qvn",
             {"File0=c.qvn", "File1=a.qvn"}},
    sIniCase{"newestStaysWhereItIs", "File0=a.qvn\nFile1=b.qvn\n", 2, "a.qvn",
             {"File0=a.qvn", "File1=b.qvn"}},
    sIniCase{"overlongHistoryLosesOnlyTheLastEntry",
             "File0=a\nFile1=b\nFile2=c\nFile3=d\n", 2, "e",
             {"File0=e", "File1=a", "File2=b", "File3=c"}},
    sIniCase{"overlongHistoryKeepsAllOnAMove",
             "File0=a\nFile1=b\nFile2=c\nFile3=d\n", 2, "c",
             {"File0=c", "File1=a", "File2=b", "File3=d"}},
    sIniCase{"keysAreRenumberedInFileOrder", "Zed=a\nFile7=b\n", 4, "c",
             {"File0=c", "File1=a", "File2=b"}},
    sIniCase{"firstEntryStartsTheSection", "", 4, "a", {"File0=a"}},
    sIniCase{"onlyTheLowByteOfTheMaximumCounts", "File0=a\nFile1=b\n", 258, "c",
             {"File0=c", "File1=a"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The history is one write of the option file: when that fails, it stays as it was.
TEST_F(IniHistoryFixture, HistoryThatCannotBeWrittenStaysAndTheFailureIsReported)
{
    writeIni("File0=d.qvn\nFile1=c.qvn\n");
    const QByteArray old = fileBytes();
    CFileHistory history(SECTION, 2u, m_iniPath);
    {
        // The limit object lives in the inner block, so the comparison below runs after it is
        // gone.
        const CFileSizeLimit full(rlim_t(old.size()));     // the new history is one byte longer
        ASSERT_TRUE(full.isActive());
        EXPECT_EQ(history.setLatestFile(QStringLiteral("e.qvn")), 1);
    }
    EXPECT_EQ(fileBytes(), old);
}

TEST_F(IniHistoryFixture, FileNameWithALineEndIsRefusedAndWritesNoLine)
{
    writeIni("File0=d.qvn\n");
    const QByteArray old = fileBytes();
    // Written as they stand, the first name would add a second [Options] section with its own
    // LangID and the second an extra File5 entry. The third shows that a lone carriage return at
    // the end is refused as well.
    for (const char *name : {"x\n[Options]\nLangID=9", "x\r\nFile5=y", "x\r"}) {
        CFileHistory history(SECTION, 2u, m_iniPath);
        EXPECT_EQ(history.setLatestFile(QString::fromLatin1(name)), 1) << name;
        EXPECT_EQ(fileBytes(), old) << name;
    }
}

TEST_F(IniHistoryFixture, ListAndEntriesReadInFileOrder)
{
    // The keys are out of order on purpose: the list follows the lines of the file and gives b, a,
    // while index 0 is looked up by its key File0 and gives a.
    writeIni("File1=b.qvn\nFile0=a.qvn\n");
    const CFileHistory history(SECTION, 4u, m_iniPath);
    QStringList list{QStringLiteral("old")};
    ASSERT_TRUE(history.getHistoryList(&list));
    EXPECT_EQ(list, (QStringList{QStringLiteral("b.qvn"), QStringLiteral("a.qvn")}));
    QString file;
    ASSERT_TRUE(history.getFileByIndex(0, file));
    EXPECT_EQ(file, QStringLiteral("a.qvn"));
    // With the file present, a missing index returns false but still overwrites the string with
    // "Error"; when the file itself is missing, the string is left alone.
    EXPECT_FALSE(history.getFileByIndex(5, file));
    EXPECT_EQ(file, QStringLiteral("Error"));
}

TEST_F(IniHistoryFixture, MissingFileIsNeverStarted)
{
    CFileHistory history(SECTION, 4u, m_iniPath);
    // 0 is returned although nothing is stored, so callers cannot take it as proof that an entry
    // was written.
    EXPECT_EQ(history.setLatestFile(QStringLiteral("a.qvn")), 0);
    EXPECT_FALSE(QFile::exists(m_iniPath));
    QStringList list{QStringLiteral("old")};
    EXPECT_FALSE(history.getHistoryList(&list));
    EXPECT_EQ(list, QStringList{QStringLiteral("old")});
    QString file = QStringLiteral("kept");
    EXPECT_FALSE(history.getFileByIndex(0, file));
    EXPECT_EQ(file, QStringLiteral("kept"));
    EXPECT_FALSE(CFileHistory(SECTION, 4u, QString()).getHistoryList(&list));
}

// The registry and XML forms share their steps: positions 1 (newest) to maximum.
enum class EForm { Registry, Xml };

// Runs each test once per form. Tests go through seed(), history() and entries(), which hide the
// difference between the two stores.
class NumberedHistory : public testing::TestWithParam<EForm>
{
protected:
    static constexpr quint8 MAXIMUM = 4;

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The base directory is static state of CRegistry. It has to be set before a test touches
        // the registry and reset in TearDown(), or later tests would keep using a directory that
        // has been removed.
        CRegistry::setBaseDirectory(m_dir.filePath(QStringLiteral("config")));
        m_store = std::make_unique<CGlobalDataFile>(m_dir.filePath(QStringLiteral("g.xml")));
    }
    void TearDown() override { CRegistry::setBaseDirectory(QString()); }

    // Gives a new object on each call, so a value written by one is read back by another through
    // the store. The XML form gets a plain pointer; m_store keeps ownership and must outlive the
    // returned object.
    std::unique_ptr<CFileHistory> history() const
    {
        if (GetParam() == EForm::Registry)
            return std::make_unique<CFileHistory>(APP, SUB, MAXIMUM, CRegistry::CURRENT_USER);
        return std::make_unique<CFileHistory>(XML_PATH, MAXIMUM, m_store.get());
    }

    // Position 1 is the newest entry, so files go in newest first. A failed assertion leaves this
    // helper but not the calling test.
    void seed(const QStringList &files)
    {
        for (int i = 0; i < files.size(); ++i) {
            const QString name = QStringLiteral("File%1").arg(i + 1);
            if (GetParam() == EForm::Registry)
                ASSERT_TRUE(CRegistry(CRegistry::CURRENT_USER).setString(APP, SUB, name,
                                                                        files[i]));
            else
                ASSERT_TRUE(m_store->setString(XML_PATH, name, files[i], true));
        }
    }

    // Positions without an entry become "-", so the list has MAXIMUM elements and gaps can be
    // compared as well.
    QStringList entries() const
    {
        QStringList files;
        const auto current = history();
        for (quint8 index = 1; index <= MAXIMUM; ++index) {
            QString file;
            files << (current->getFileByIndex(index, file) ? file : QStringLiteral("-"));
        }
        return files;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CGlobalDataFile> m_store;
};

TEST_P(NumberedHistory, NewFileGoesFirstAndTheOldestIsDropped)
{
    seed({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    EXPECT_EQ(history()->setLatestFile(QStringLiteral("e")), 0);
    EXPECT_EQ(entries(), (QStringList{"e", "a", "b", "c"}));
}

TEST_P(NumberedHistory, FoundFileMovesUpAndTheRestStay)
{
    // c stands at position 3, so a and b move down by one and d keeps position 4. Setting c again
    // finds it in front already and changes nothing.
    seed({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    EXPECT_EQ(history()->setLatestFile(QStringLiteral("c")), 0);
    EXPECT_EQ(entries(), (QStringList{"c", "a", "b", "d"}));
    EXPECT_EQ(history()->setLatestFile(QStringLiteral("c")), 0);
    EXPECT_EQ(entries(), (QStringList{"c", "a", "b", "d"}));
}

TEST_P(NumberedHistory, LetterCaseMakesANewEntry)
{
    seed({QStringLiteral("a.qvn"), QStringLiteral("b.qvn")});
    EXPECT_EQ(history()->setLatestFile(QStringLiteral("A.QVN")), 0);
    EXPECT_EQ(entries(), (QStringList{"A.QVN", "a.qvn", "b.qvn", "-"}));
}

TEST_P(NumberedHistory, HistoryStartsEmptyAndOffersNoList)
{
    EXPECT_EQ(entries(), (QStringList{"-", "-", "-", "-"}));
    EXPECT_EQ(history()->setLatestFile(QStringLiteral("a")), 0);
    EXPECT_EQ(history()->setLatestFile(QStringLiteral("b")), 0);
    EXPECT_EQ(entries(), (QStringList{"b", "a", "-", "-"}));
    QStringList list{QStringLiteral("old")};
    // Two entries are stored by now, yet these forms still refuse the list and leave the caller's
    // one untouched; entries have to be read by index.
    EXPECT_FALSE(history()->getHistoryList(&list));
    EXPECT_EQ(list, QStringList{QStringLiteral("old")});
}

INSTANTIATE_TEST_SUITE_P(Forms, NumberedHistory, testing::Values(EForm::Registry, EForm::Xml),
                         [](const auto &info) {
                             return std::string(info.param == EForm::Registry ? "Registry"
                                                                              : "Xml");
                         });

TEST(XmlHistory, EveryWriteSavesTheStore)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("g.xml"));
    {
        // The first store is gone before the second opens the same path, so the name has to travel
        // through the file.
        CGlobalDataFile store(path);
        EXPECT_EQ(CFileHistory(XML_PATH, 2, &store).setLatestFile(QStringLiteral("a")), 0);
    }
    CGlobalDataFile reread(path);
    QString file;
    ASSERT_TRUE(CFileHistory(XML_PATH, 2, &reread).getFileByIndex(1, file));
    EXPECT_EQ(file, QStringLiteral("a"));
}
} // namespace
