/*
 * Exercises CqvnOption against a real option file in a temporary installation. Values go in
 * through its setters and come back through its getters, often from a second instance, while
 * CIniFile reads the file directly to check what is on disk. The first group compares a missing,
 * an empty and the shipped option file; later groups start from a copy of the shipped file and
 * cover single settings, recent-file histories, window placement and string lists. A status of 1
 * marks a call that failed, was refused or found nothing to read.
 */
#include "CqvnOption.h"

#include "CInstallationFixture.h"

#include "CIniFile.h"

#include <QFileInfo>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>

namespace
{
// Given to a form before a placement is read, so a form that still has these bounds afterwards was
// neither moved nor resized.
const QRect DESIGNED_BOUNDS(30, 40, 320, 240);
} // namespace

// ---------------------------------------------------------------------------------------------
// Defaults: a fresh installation without the option file, an empty one and the shipped one
// read alike.

enum class EOptionFile { Missing, Empty, Shipped };

struct sDefaultsCase
{
    const char *name;
    EOptionFile file;
    friend void PrintTo(const sDefaultsCase &c, std::ostream *out) { *out << c.name; }
};

class CqvnOptionDefaults : public CInstallationFixture,
                           public testing::WithParamInterface<sDefaultsCase>
{
protected:
    void SetUp() override
    {
        // Creates the folder for the option file and has to come first. The Missing case needs no
        // further step, as the base class writes no option file.
        CInstallationFixture::SetUp();
        if (GetParam().file == EOptionFile::Empty)
            writeFile(optionFile(), QByteArray());
        else if (GetParam().file == EOptionFile::Shipped)
            installShippedOptionFile();
    }
};

TEST_P(CqvnOptionDefaults, EverySettingReadsItsSpecifiedDefault)
{
    const CqvnOption option;
    EXPECT_EQ(option.getOptLanguageID(), LANGUAGE_ENGLISH);
    EXPECT_EQ(option.getOptLanguageStr(), ".eng");
    EXPECT_EQ(option.getOptComPort(), "COM1");
    EXPECT_TRUE(option.getOptStart());
    EXPECT_TRUE(option.optInfo());
    EXPECT_TRUE(option.getOptHint());
    // The fallback passed here equals the shipped value, so the result is 0 whether or not the key
    // exists.
    EXPECT_EQ(option.getIniI32("Comm", "Cbr", 0), 0);
    EXPECT_EQ(option.getOptUnlockCode(), "0000");
    // the code lives in the shipped file only: without it no code is accepted
    EXPECT_EQ(option.getOptProductionDataCode(),
              GetParam().file == EOptionFile::Shipped ? "5826" : "");
    EXPECT_EQ(option.getHelpFile(true),
              m_base + "KQ_Hlp/quorivanthHelp_eng.chm::/CSHelp_eng.txt");
    EXPECT_EQ(option.getHistoryFileByIndex(NOptionIni::E_WDU_FILE, 0).isEmpty(),
              GetParam().file == EOptionFile::Missing)
        << "a missing entry of an existing file reads \"Error\"";
}

// With nothing stored, getFormDimensions returns 1 and must leave the form's geometry and state as
// they were.
TEST_P(CqvnOptionDefaults, NoPlacementLeavesTheWindowAtItsDesignedBounds)
{
    const CqvnOption option;
    QWidget form;
    form.setGeometry(DESIGNED_BOUNDS);
    EXPECT_EQ(option.getFormDimensions(&form), 1);
    EXPECT_EQ(form.geometry(), DESIGNED_BOUNDS);
    EXPECT_EQ(form.windowState(), Qt::WindowNoState);
}

TEST_P(CqvnOptionDefaults, HistoriesStartEmpty)
{
    const CqvnOption option;
    for (const NOptionIni::EFileType type : {NOptionIni::E_MOTOR_FILE, NOptionIni::E_WDU_FILE}) {
        QStringList list;
        // The status is dropped on purpose: it is 1 while the option file is missing and 0 once a
        // file exists, but the list has to be empty either way.
        static_cast<void>(option.getHistoryList(type, &list));
        EXPECT_TRUE(list.isEmpty()) << type;
    }
}

INSTANTIATE_TEST_SUITE_P(OptionFiles, CqvnOptionDefaults,
                         testing::Values(sDefaultsCase{"missing", EOptionFile::Missing},
                                         sDefaultsCase{"empty", EOptionFile::Empty},
                                         sDefaultsCase{"shipped", EOptionFile::Shipped}),
                         [](const auto &info) { return std::string(info.param.name); });

struct sShippedKey
{
    const char *section;
    const char *key;
    const char *value;
};

class CqvnOptionFile : public CInstallationFixture
{
};

// Reads the resource file itself through CIniFile, so no default built into CqvnOption can hide a
// missing key. Checking valueExists first separates an absent key from one with an empty value.
TEST_F(CqvnOptionFile, ShippedFileHoldsEveryDefaultUnderItsKey)
{
    const sShippedKey keys[] = {
        {"Options", "LangID", "1"},       {"Options", "LangExt", ".eng"},
        {"Options", "Startoption", "1"},  {"Options", "Information", "1"},
        {"Options", "Hint", "1"},         {"Options", "ProductionDataCode", "5826"},
        {"Comm", "ComPort", "COM1"},      {"Comm", "Cbr", "0"},
        {"Comm", "UnlockCode", "0000"},
    };
    const CIniFile shipped(QStringLiteral(QVN_RESOURCE_DIR "/Ini/quorivanthOpt.ini"));
    for (const sShippedKey &entry : keys) {
        EXPECT_TRUE(shipped.valueExists(entry.section, entry.key)) << entry.key;
        EXPECT_EQ(shipped.readString(entry.section, entry.key, QString()), entry.value)
            << entry.key;
    }
    EXPECT_TRUE(shipped.readSection("MotorFiles").isEmpty());
    EXPECT_TRUE(shipped.readSection("WduFiles").isEmpty());
    EXPECT_FALSE(shipped.valueExists("Options", "MainForm")) << "no placement before a start";
}

// Adding a file to the history reports success here but writes nothing, so it must not bring an
// option file into being. Reading then returns 1 and leaves the caller's list alone, and a single
// entry reads as an empty string, not as "Error" as it does when the file exists.
TEST_F(CqvnOptionFile, HistoryIsNotStartedWhileTheOptionFileIsMissing)
{
    CqvnOption option;
    EXPECT_EQ(option.setFileToHistory(NOptionIni::E_WDU_FILE, "/data/a.qvn"), 0);
    EXPECT_FALSE(QFileInfo::exists(optionFile()));
    QStringList list{"untouched"};
    EXPECT_EQ(option.getHistoryList(NOptionIni::E_WDU_FILE, &list), 1);
    EXPECT_EQ(list, QStringList{"untouched"});
    EXPECT_EQ(option.getHistoryFileByIndex(NOptionIni::E_WDU_FILE, 0), QString());
}

TEST_F(CqvnOptionFile, FirstWriteCreatesTheFileForEveryInstance)
{
    // The reader was constructed without a file and must still see the values that another object
    // writes later, so it cannot hold on to what it found at construction.
    const CqvnOption reader;                          // made before the file exists
    CqvnOption writer;
    EXPECT_EQ(writer.setOptComPort("COM3"), 0);
    EXPECT_TRUE(QFileInfo::exists(optionFile()));
    EXPECT_EQ(reader.getOptComPort(), "COM3");
    // The history is accepted now because the COM port setting has created the file.
    EXPECT_EQ(writer.setFileToHistory(NOptionIni::E_WDU_FILE, "/data/a.qvn"), 0);
    EXPECT_EQ(reader.getHistoryFileByIndex(NOptionIni::E_WDU_FILE, 0), "/data/a.qvn");
}

TEST_F(CqvnOptionFile, WriteIntoMissingDirectoryReportsFailure)
{
    ASSERT_TRUE(QDir(iniPath()).removeRecursively());
    CqvnOption option;
    EXPECT_EQ(option.setOptComPort("COM2"), 1);
    EXPECT_EQ(option.setIniI32("Comm", "Cbr", 57600), 1);
    EXPECT_EQ(option.setOptLanguage(LANGUAGE_GERMAN), 1);
    // The refused COM2 must not survive in memory either: reading gives the default again.
    EXPECT_EQ(option.getOptComPort(), "COM1");
}

// ---------------------------------------------------------------------------------------------
// Settings on the shipped file.

class CqvnOptionTest : public CInstallationFixture
{
protected:
    void SetUp() override
    {
        CInstallationFixture::SetUp();
        // The tests change this copy, which the fixture makes writable, and never the resource
        // file.
        installShippedOptionFile();
    }
    // Goes around CqvnOption to the text on disk, so a setter and a getter that share the same
    // mistake cannot confirm each other.
    QString stored(const char *section, const char *key) const
    {
        return CIniFile(optionFile()).readString(section, key, "<missing>");
    }
};

struct sLanguageCase
{
    EGLanguage language;
    const char *extension;
    const char *helpFile;
};

// The number and the extension are stored separately. LANGUAGE_FRENCH, for example, keeps its own
// LangID but gets .eng, so the language cannot be derived from the extension. The help file
// follows a coarser rule: only German has its own, and Japanese and Chinese use the English help
// although they have their own text extension.
TEST_F(CqvnOptionTest, LanguageWritesItsNumberAndExtension)
{
    const sLanguageCase cases[] = {
        {LANGUAGE_GERMAN, ".ger", "quorivanthHelp_de.chm::/CSHelp_de.txt"},
        {LANGUAGE_ENGLISH, ".eng", "quorivanthHelp_eng.chm::/CSHelp_eng.txt"},
        {LANGUAGE_OTHER, ".eng", "quorivanthHelp_eng.chm::/CSHelp_eng.txt"},
        {LANGUAGE_JAPANESE, ".jpn", "quorivanthHelp_eng.chm::/CSHelp_eng.txt"},
        {LANGUAGE_FRENCH, ".eng", "quorivanthHelp_eng.chm::/CSHelp_eng.txt"},
        {LANGUAGE_SPANISH, ".eng", "quorivanthHelp_eng.chm::/CSHelp_eng.txt"},
        {LANGUAGE_CHINESE, ".chs", "quorivanthHelp_eng.chm::/CSHelp_eng.txt"},
    };
    CqvnOption option;
    for (const sLanguageCase &c : cases) {
        ASSERT_EQ(option.setOptLanguage(c.language), 0);
        EXPECT_EQ(option.getOptLanguageID(), c.language);
        EXPECT_EQ(option.getOptLanguageStr(), c.extension) << c.language;
        EXPECT_EQ(stored("Options", "LangID"), QString::number(c.language));
        EXPECT_EQ(stored("Options", "LangExt"), c.extension);
        EXPECT_EQ(option.getHelpFile(true), m_base + "KQ_Hlp/" + c.helpFile);
    }
    // Without the topic, the name ends at the .chm file; the part after the double colon is added
    // only for true. The language is still Chinese from the last case, hence the English help.
    EXPECT_EQ(option.getHelpFile(false), m_base + "KQ_Hlp/quorivanthHelp_eng.chm");
}

TEST_F(CqvnOptionTest, ComPortReplacesItsKeyAndKeepsTheOtherLinkSettings)
{
    CqvnOption option;
    EXPECT_EQ(option.setOptComPort("COM129"), 0);
    EXPECT_EQ(CqvnOption().getOptComPort(), "COM129");
    // Compares the keys in file order, which shows that the new port replaced its line in place
    // and did not add a second key or drop a neighbour.
    EXPECT_EQ(CIniFile(optionFile()).readSection("Comm"),
              (QStringList{"ComPort", "Cbr", "UnlockCode"}));
    EXPECT_EQ(option.getOptUnlockCode(), "0000");
    // The fallback -1 differs from the stored 0, so a result of 0 proves that the key was really
    // read from the file.
    EXPECT_EQ(option.getIniI32("Comm", "Cbr", -1), 0);
}

TEST_F(CqvnOptionTest, SecurityCodesComeFromTheFile)
{
    CqvnOption option;
    EXPECT_EQ(option.setOptUnlockCode("K7x2"), 0);
    EXPECT_EQ(option.setOptProductionDataCode("9130"), 0);
    EXPECT_EQ(stored("Comm", "UnlockCode"), "K7x2");
    EXPECT_EQ(stored("Options", "ProductionDataCode"), "9130");
    // A separate instance reads the new codes, so they cannot come from the object that wrote
    // them.
    const CqvnOption other;
    EXPECT_EQ(other.getOptUnlockCode(), "K7x2");
    EXPECT_EQ(other.getOptProductionDataCode(), "9130");
}

TEST_F(CqvnOptionTest, SwitchesReadTrueUnlessStoredAsZero)
{
    CqvnOption option;
    option.setOptInfo(false);
    EXPECT_EQ(option.setOptStart(false), 0);
    EXPECT_EQ(option.setOptHint(false), 0);
    EXPECT_FALSE(option.optInfo());
    EXPECT_FALSE(option.getOptStart());
    EXPECT_FALSE(option.getOptHint());
    EXPECT_EQ(stored("Options", "Startoption"), "0");
    // Any stored number other than zero switches the option on. A test for exactly 1 would fail
    // with 5, and a test for values above zero would fail with -1.
    for (const char *text : {"1", "5", "-1", "$10"}) {
        ASSERT_EQ(option.setIniStr("Options", "Startoption", text), 0);
        EXPECT_TRUE(option.getOptStart()) << text;
    }
}

// A text that is no number gives the caller's fallback, here 220, and does not end up as 0. Once
// 260 is stored, the same call returns 260. The last line shows the fallback for a key that is
// absent.
TEST_F(CqvnOptionTest, IntegerThatIsNoNumberGivesTheDefault)
{
    CqvnOption option;
    ASSERT_EQ(option.setIniStr("Options", "NavWidth", "wide"), 0);
    EXPECT_EQ(option.getIniI32("Options", "NavWidth", 220), 220);
    ASSERT_EQ(option.setIniI32("Options", "NavWidth", 260), 0);
    EXPECT_EQ(option.getIniI32("Options", "NavWidth", 220), 260);
    EXPECT_EQ(option.getIniStr("Firmware", "FirmPath", "/fw/"), "/fw/");
}

// Both threads change the same file but different keys. If a write took over an older state of the
// file, it would bring back an old value of the other thread's key. Each thread writes rising
// numbers, so such a loss at the end would show as a value below the last one.
TEST_F(CqvnOptionTest, ThreadsWritingOtherKeysNeverUndoEachOther)
{
    constexpr int WRITES = 40;
    std::thread supervisor([] {
        CqvnOption option;
        for (int i = 1; i <= WRITES; ++i)
            static_cast<void>(option.setIniI32("Comm", "Cbr", 9600 + i));
    });
    CqvnOption option;
    for (int i = 1; i <= WRITES; ++i)
        static_cast<void>(option.setOptComPort("COM" + QString::number(i)));
    // The final values count only when both threads are done: with 40 writes these are COM40 and
    // 9640. The unlock code and the language, which neither thread writes, show that no write
    // dropped the remaining keys.
    supervisor.join();
    EXPECT_EQ(option.getOptComPort(), "COM" + QString::number(WRITES));
    EXPECT_EQ(option.getIniI32("Comm", "Cbr", 0), 9600 + WRITES);
    EXPECT_EQ(option.getOptUnlockCode(), "0000");
    EXPECT_EQ(option.getOptLanguageStr(), ".eng");
}

// ---------------------------------------------------------------------------------------------
// Recent-file histories.

struct sHistoryCase
{
    const char *name;
    NOptionIni::EFileType type;
    const char *section;
    // The number of entries the history keeps, which sets how many files the tests write.
    int length;
    friend void PrintTo(const sHistoryCase &c, std::ostream *out) { *out << c.name; }
};

class CqvnOptionHistory : public CqvnOptionTest, public testing::WithParamInterface<sHistoryCase>
{
protected:
    // Numbers the files so that the expected order can be worked out from the index.
    static QString file(int number) { return QStringLiteral("/data/File%1.qvn").arg(number); }
    QStringList history(const CqvnOption &option) const
    {
        QStringList list;
        EXPECT_EQ(option.getHistoryList(GetParam().type, &list), 0);
        return list;
    }
};

// Writes one file more than fits. With length 2, File0, File1 and File2 go in, the list reads
// File2, File1, and File0 has dropped out. The section on disk must shrink with it, and the index
// just past the end gives "Error".
TEST_P(CqvnOptionHistory, KeepsNewestFirstUpToItsLength)
{
    const sHistoryCase &c = GetParam();
    CqvnOption option;
    QStringList expected;
    for (int i = 0; i <= c.length; ++i) {
        EXPECT_EQ(option.setFileToHistory(c.type, file(i)), 0);
        expected.prepend(file(i));
    }
    expected.removeLast();
    EXPECT_EQ(history(option), expected);
    EXPECT_EQ(CIniFile(optionFile()).readSection(c.section).size(), c.length);
    EXPECT_EQ(option.getHistoryFileByIndex(c.type, 0), file(c.length));
    EXPECT_EQ(option.getHistoryFileByIndex(c.type, c.length - 1), file(1));
    EXPECT_EQ(option.getHistoryFileByIndex(c.type, c.length), "Error");
}

// With length 4 the list is File3, File2, File1, File0. Opening File0 again makes it File0, File3,
// File2, File1: the entry moves to the front, the others keep their order and nothing is lost or
// doubled.
TEST_P(CqvnOptionHistory, ReopenedFileMovesUp)
{
    const sHistoryCase &c = GetParam();
    CqvnOption option;
    for (int i = 0; i < c.length; ++i)
        EXPECT_EQ(option.setFileToHistory(c.type, file(i)), 0);
    EXPECT_EQ(option.setFileToHistory(c.type, file(0)), 0);
    const QStringList list = history(option);
    ASSERT_EQ(list.size(), c.length);
    EXPECT_EQ(list.first(), file(0));
    EXPECT_EQ(list.last(), file(1));
}

// Names that differ in letter case are two files on this system.
TEST_P(CqvnOptionHistory, NameInOtherLetterCaseIsAnotherFile)
{
    const sHistoryCase &c = GetParam();
    CqvnOption option;
    for (int i = 0; i < c.length; ++i)
        EXPECT_EQ(option.setFileToHistory(c.type, file(i)), 0);
    // The newest name comes back in upper case and is taken as a new entry. With length 4 the list
    // becomes FILE3, File3, File2, File1, so the oldest, File0, is pushed out; a comparison that
    // ignored case would have kept it.
    EXPECT_EQ(option.setFileToHistory(c.type, file(c.length - 1).toUpper()), 0);
    const QStringList list = history(option);
    ASSERT_EQ(list.size(), c.length);
    EXPECT_EQ(list.first(), file(c.length - 1).toUpper());
    EXPECT_EQ(list.at(1), file(c.length - 1));
    EXPECT_EQ(list.last(), file(1));
}

TEST_P(CqvnOptionHistory, LeavesTheOtherHistoryAlone)
{
    const sHistoryCase &c = GetParam();
    const NOptionIni::EFileType other = c.type == NOptionIni::E_MOTOR_FILE
                                            ? NOptionIni::E_WDU_FILE
                                            : NOptionIni::E_MOTOR_FILE;
    CqvnOption option;
    EXPECT_EQ(option.setFileToHistory(c.type, file(7)), 0);
    QStringList list;
    EXPECT_EQ(option.getHistoryList(other, &list), 0);
    EXPECT_TRUE(list.isEmpty());
    // The newest entry is stored under File0, in the section that belongs to this type only.
    EXPECT_EQ(stored(c.section, "File0"), file(7));
}

INSTANTIATE_TEST_SUITE_P(
    Types, CqvnOptionHistory,
    testing::Values(sHistoryCase{"motorFiles", NOptionIni::E_MOTOR_FILE, "MotorFiles", 4},
                    sHistoryCase{"dataFiles", NOptionIni::E_WDU_FILE, "WduFiles", 2}),
    [](const auto &info) { return std::string(info.param.name); });

// The value 3 is cast to the enum to stand for a type that CqvnOption does not know. The refusal
// has to leave both the caller's list and the bytes of the option file unchanged, and a null list
// is refused for a known type as well. The single entry reads as an empty string here, not as
// "Error".
TEST_F(CqvnOptionTest, UnknownHistoryTypeIsRefusedWithoutTouchingAnything)
{
    const auto unknown = static_cast<NOptionIni::EFileType>(3);
    CqvnOption option;
    const QByteArray before = readFile(optionFile());
    EXPECT_EQ(option.setFileToHistory(unknown, "/data/x.qvn"), 1);
    QStringList list{"untouched"};
    EXPECT_EQ(option.getHistoryList(unknown, &list), 1);
    EXPECT_EQ(list, QStringList{"untouched"});
    EXPECT_EQ(option.getHistoryList(NOptionIni::E_WDU_FILE, nullptr), 1);
    EXPECT_EQ(option.getHistoryFileByIndex(unknown, 0), QString());
    EXPECT_EQ(readFile(optionFile()), before);
}

// ---------------------------------------------------------------------------------------------
// Window placement.

class CqvnOptionPlacement : public CqvnOptionTest
{
protected:
    // Stores a raw placement in the form x;y;width;height;state;, where state 2 means maximized
    // and 0 normal, so a test can start from values that setFormDimensions would not write itself.
    void storePlacement(const char *value)
    {
        ASSERT_EQ(CqvnOption().setIniStr("Options", "MainForm", value), 0);
    }
    // The size limit for restored windows depends on the screen of the machine running the test,
    // so it is asked for and not written as a number.
    QRect workArea() const { return m_form.screen()->availableGeometry(); }

    QWidget m_form;
};

TEST_F(CqvnOptionPlacement, NormalWindowStoresItsBounds)
{
    m_form.setGeometry(DESIGNED_BOUNDS);
    EXPECT_EQ(CqvnOption().setFormDimensions(&m_form), 0);
    // The expected text takes x() and y() from the form, because a window system may place it
    // differently from the requested geometry. The size is fixed at 320 by 240, followed by state
    // 0.
    EXPECT_EQ(stored("Options", "MainForm"),
              QStringLiteral("%1;%2;320;240;0;").arg(m_form.x()).arg(m_form.y()));
    QWidget restored;
    EXPECT_EQ(CqvnOption().getFormDimensions(&restored), 0);
    EXPECT_EQ(restored.pos(), m_form.pos());
    EXPECT_EQ(restored.size(), m_form.size());
}

// No placement has been stored yet, so there is no normal size to keep and both size fields become
// 0. StoredZeroSizeKeepsTheDesignedSize shows how such zeros are read back.
TEST_F(CqvnOptionPlacement, MaximizedWindowWithoutEarlierPlacementStoresNoSize)
{
    m_form.setWindowState(Qt::WindowMaximized);
    EXPECT_EQ(CqvnOption().setFormDimensions(&m_form), 0);
    EXPECT_TRUE(stored("Options", "MainForm").endsWith(";0;0;2;"))
        << stored("Options", "MainForm").toStdString();
    QWidget restored;
    EXPECT_EQ(CqvnOption().getFormDimensions(&restored), 0);
    EXPECT_TRUE(restored.windowState() & Qt::WindowMaximized);
}

// The size of a minimized window is of no use, so 640 by 480 is carried over from the entry stored
// before, while the position is the current one. The old state 2 is replaced by 0, so the window
// comes back neither minimized nor maximized.
TEST_F(CqvnOptionPlacement, MinimizedWindowKeepsTheLastNormalSizeAndComesBackNormal)
{
    storePlacement("1;2;640;480;2;");
    m_form.move(15, 25);
    m_form.setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(CqvnOption().setFormDimensions(&m_form), 0);
    EXPECT_EQ(stored("Options", "MainForm"),
              QStringLiteral("%1;%2;640;480;0;").arg(m_form.x()).arg(m_form.y()));
    QWidget restored;
    EXPECT_EQ(CqvnOption().getFormDimensions(&restored), 0);
    EXPECT_EQ(restored.windowState(), Qt::WindowNoState);
    EXPECT_EQ(restored.size(), QSize(640, 480));
}

struct sRestoreCase
{
    const char *stored;
    QPoint position;
    QSize size;          ///< (-1, -1): the work area's size
};

TEST_F(CqvnOptionPlacement, StoredValuesRestoreAsWritten)
{
    const sRestoreCase cases[] = {
        {"10;10;500;300;0", QPoint(10, 10), QSize(500, 300)},   // no last semicolon
        {"-20;7;300;200;0;", QPoint(-20, 7), QSize(300, 200)},  // no range check on position
        {"x;12;300;y;0;", QPoint(10, 12), QSize(300, 10)},      // no integer reads as 10
        {"0;0;90000;90000;0;", QPoint(0, 0), QSize(-1, -1)},    // cut to the work area
    };
    for (const sRestoreCase &c : cases) {
        storePlacement(c.stored);
        // A new widget for each case, so no bounds left over from the case before can make a
        // comparison succeed.
        QWidget restored;
        EXPECT_EQ(CqvnOption().getFormDimensions(&restored), 0) << c.stored;
        EXPECT_EQ(restored.windowState(), Qt::WindowNoState) << c.stored;
        EXPECT_EQ(restored.pos(), c.position) << c.stored;
        // The marker is replaced here because the work area is known only at run time. For a
        // stored size of 90000 by 90000 the window is cut to that area.
        const QSize size = c.size == QSize(-1, -1) ? workArea().size() : c.size;
        EXPECT_EQ(restored.size(), size) << c.stored;
    }
}

TEST_F(CqvnOptionPlacement, MaximizedStateIsJudgedByItsLowestByte)
{
    // 258 is 256 + 2, so its lowest byte is 2 just as in the plain entry, and both must maximize
    // the window. Comparing the whole number with 2 would miss the second case.
    for (const char *value : {"1;2;3;4;2;", "1;2;3;4;258;"}) {
        storePlacement(value);
        QWidget restored;
        restored.setGeometry(DESIGNED_BOUNDS);
        EXPECT_EQ(CqvnOption().getFormDimensions(&restored), 0);
        EXPECT_TRUE(restored.windowState() & Qt::WindowMaximized) << value;
    }
}

// A stored size of 0 by 0 means that no size is known: the position 5, 6 is applied, but the form
// keeps the size it was designed with.
TEST_F(CqvnOptionPlacement, StoredZeroSizeKeepsTheDesignedSize)
{
    storePlacement("5;6;0;0;0;");
    m_form.setGeometry(DESIGNED_BOUNDS);
    EXPECT_EQ(CqvnOption().getFormDimensions(&m_form), 0);
    EXPECT_EQ(m_form.pos(), QPoint(5, 6));
    EXPECT_EQ(m_form.size(), DESIGNED_BOUNDS.size());
}

// A placement is stored first, so the last check can show that the refused call did not overwrite
// it.
TEST_F(CqvnOptionPlacement, NullFormIsRefused)
{
    storePlacement("1;2;3;4;0;");
    CqvnOption option;
    EXPECT_EQ(option.setFormDimensions(nullptr), 1);
    EXPECT_EQ(option.getFormDimensions(nullptr), 1);
    EXPECT_EQ(stored("Options", "MainForm"), "1;2;3;4;0;");
}

// ---------------------------------------------------------------------------------------------
// String lists.

TEST_F(CqvnOptionTest, StringListIsFirstInFirstOutWithoutDuplicates)
{
    // The limit of 3 is passed with each call and is reached by these three values, so the next
    // new value has to push one out.
    CqvnOption option;
    for (const char *value : {"alpha", "beta", "gamma"})
        EXPECT_EQ(option.setStrToList("Lists", value, 3), 0);
    const QByteArray full = readFile(optionFile());
    // Only the letter case differs from the stored beta, so this counts as a duplicate. Histories,
    // in contrast, treat names that differ in case as separate files.
    EXPECT_EQ(option.setStrToList("Lists", "BETA", 3), 0);
    EXPECT_EQ(readFile(optionFile()), full) << "a value present in any case is not written";
    EXPECT_EQ(option.setStrToList("Lists", "delta", 3), 0);
    QStringList list;
    EXPECT_EQ(option.getStrList("Lists", &list), 0);
    // The oldest value, alpha, has gone and delta stands at the end, the reverse of the histories,
    // where the newest comes first. The keys are numbered from Item_0 again after the removal.
    EXPECT_EQ(list, (QStringList{"beta", "gamma", "delta"}));
    EXPECT_EQ(CIniFile(optionFile()).readSection("Lists"),
              (QStringList{"Item_0", "Item_1", "Item_2"}));
    EXPECT_EQ(option.getStrFromList("Lists", 2), "delta");
    // An index past the end gives an empty string here, while the histories answer with "Error".
    EXPECT_EQ(option.getStrFromList("Lists", 3), QString());
    EXPECT_EQ(option.getStrList("Lists", nullptr), 1);
}

// Even with a limit of 0 the value just added is kept, so the list then holds one entry.
TEST_F(CqvnOptionTest, StringListWithoutRoomStillTakesTheNewValue)
{
    CqvnOption option;
    EXPECT_EQ(option.setStrToList("Lists", "only", 0), 0);
    EXPECT_EQ(option.getStrFromList("Lists", 0), "only");
}
