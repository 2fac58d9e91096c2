/*
 * Tests CManageDataFile from the outside: it opens and saves .qvn data files, .mqv motor files and
 * the legacy .wdu and .mot files, then checks the returned code, the data set and the message
 * boxes. The fixture owns one data set, and its helpers run each call through a short-lived
 * manager on that set, so results are read back from m_data and from m_boxes. Hand-built plain
 * files, altered bytes and missing paths drive the failures. The central rules are that a refused
 * file leaves the data set as it was, that one call shows at most one box, and that the modified
 * marker follows the outcome.
 */
#include "CManageDataFile.h"

#include "CBaseDataFile.h"
#include "CDataFileFixture.h"

#include "CTextFile.h"

#include "NSystem.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <random>
#include <string>

using namespace NSDataConst;

namespace
{
// The exact value a motor file open leaves in E_WDU_MODIFIED. Tests compare against it, so another
// nonzero marker would fail them too.
constexpr int MODIFIED = 127;

// The helpers pass m_data.get() at the time of the call, so a test may replace m_data between two
// calls and the next call works on the new data set.
class CManageDataFileTest : public CDataFileFixture
{
protected:
    void SetUp() override
    {
        CDataFileFixture::SetUp();
        // Device 80.50 is the starting point of every test here. Motor files of generation "80"
        // fit it, while those of "82" count as another generation.
        m_data = dataSet(QStringLiteral("047.80.5015A"), E_DEVICE_80_50);
    }

    // The manager lives for this one call only, so nothing it holds can carry over into the next
    // open or save.
    int open(const QString &path)
    {
        CManageDataFile manager(m_data.get());
        return manager.openqvnDataFile(path);
    }
    int save(const QString &path)
    {
        CManageDataFile manager(m_data.get());
        return manager.saveqvnDataFile(path);
    }
    // The set index counts from 0, while the texts shown to the user count from 1.
    int openMotor(const QString &path, int set)
    {
        CManageDataFile manager(m_data.get());
        return manager.openqvnMotorFile(path, set);
    }
    int saveMotor(const QString &path, int set)
    {
        CManageDataFile manager(m_data.get());
        return manager.saveqvnMotorFile(path, set);
    }
    int marker() const { return m_data->getData(E_WDU_MODIFIED).getInt(); }
    void setMarker(int value) { m_data->setData(E_WDU_MODIFIED, CEditValue(value)); }
    // Sets the password and the protection flag together. Tests that need an unwritable password
    // call this first and then overwrite the password, since the reverse order would put "secret"
    // back.
    void protect()
    {
        m_data->setData(E_WDU_PASSWORD, CEditValue(QStringLiteral("secret")));
        m_data->setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(ON));
    }
    /// A full data file of the current data set, filled first.
    QString savedFullFile(const QString &name)
    {
        // Callers refill the data set with another seed afterwards (9 against 5 here), so any
        // value taken over from the file would show as a difference.
        fill(*m_data, 5);
        const QString path = filePath(name);
        EXPECT_EQ(save(path), 0);
        // Drops whatever the save reported, so that the caller's box counts start at zero.
        m_boxes.clear();
        return path;
    }

    // Managers get a raw pointer to this object, so a manager must not be used after m_data has
    // been replaced.
    std::unique_ptr<CCustomData> m_data;
};

// One failing call with the code and the box text it must give. The action is stored and run later
// in the loop, after the data set has been renewed, so no case sees the changes of an earlier one.
struct sErrorCase
{
    const char *name;
    std::function<int()> action;
    int result;
    QString boxText;
};

TEST_F(CManageDataFileTest, EveryFailureShowsTheBoxOfItsCode)
{
    // Only the header version differs from a loadable file, so the three version cases can fail
    // for no other reason. "1.1" is newer, "0.9" is older, and "one" is no number and therefore a
    // format error rather than a version error.
    const auto versioned = [](const char *version) {
        return CPlainDataFile::dataFile().header("version", "STRING", version);
    };
    const sErrorCase cases[] = {
        {"missingFile", [this] { return open(filePath("none.qvn")); }, E_FILE_CANNOT_OPEN,
         "text 3"},
        {"otherExtension",
         [this] { return open(writePlain("data.xml", CPlainDataFile::dataFile())); },
         E_FILE_WRONG_TYPE, "text 7"},
        {"newerVersion", [&] { return open(writePlain("newer.qvn", versioned("1.1"))); },
         E_FILE_NEWER_VERSION, "text 8"},
        {"olderVersion", [&] { return open(writePlain("older.qvn", versioned("0.9"))); },
         E_FILE_OLDER_VERSION, "text 9"},
        {"versionNoNumber", [&] { return open(writePlain("version.qvn", versioned("one"))); },
         E_FILE_FORMAT_ERROR, "text 2"},
        {"notXml",
         [this] {
             // The text is scrambled like a real file, so the failure comes from the XML reading
             // and not from the unscrambling.
             const QString path = filePath("text.qvn");
             writeFile(path, NTestScramble::scrambled(QStringLiteral("no xml")));
             return open(path);
         },
         1, "text 2"},
        {"nestedTooDeep",
         [this] {
             // The 40 opening tags are matched by 40 closing tags and go in before the last end
             // tag of data, so the document stays well formed and only its depth is at fault.
             QString text = CPlainDataFile::dataFile().text();
             text.insert(text.lastIndexOf(QStringLiteral("</data>")),
                         QStringLiteral("<e>").repeated(40) + QStringLiteral("</e>").repeated(40));
             const QString path = filePath("deep.qvn");
             writeFile(path, NTestScramble::scrambled(text));
             return open(path);
         },
         E_FILE_FORMAT_ERROR, "text 2"},
        {"legacyFarTooLarge",
         [this] {
             const QString path = filePath("huge.wdu");
             QFile huge(path);
             EXPECT_TRUE(huge.open(QIODevice::WriteOnly));
             // Resizing gives the file its length without writing content. One byte above
             // MAX_FILE_BYTES is the smallest size that must be refused.
             EXPECT_TRUE(huge.resize(CBaseDataFile::MAX_FILE_BYTES + 1));
             huge.close();
             return open(path);
         },
         E_FILE_FORMAT_ERROR, "text 2"},
        {"motorOfOtherGeneration",
         [this] {
             // The motor items are filled in so that the generation is the only thing to report.
             // Without them the missing values would be a second reason for a box.
             const CPlainDataFile other =
                 CPlainDataFile::motorFile("82").motorItems("data/motor/motor");
             return openMotor(writePlain("other.mqv", other), 1);
         },
         E_FILE_OTHER_GENERATION, "text 10"},
        {"missingMotorFile", [this] { return openMotor(filePath("none.mqv"), 0); },
         E_FILE_CANNOT_OPEN, "text 3"},
        {"motorSetOutOfRange",
         [this] { return openMotor(writePlain("set.mqv", CPlainDataFile::motorFile("80")), 8); },
         1, "text 2"},
        {"legacyWithoutVersionLine",
         [this] {
             // Both legacy cases use the same path. That is harmless because each one writes the
             // file anew before opening it.
             const QString path = filePath("old.wdu");
             writeFile(path, "no version line\n");
             return open(path);
         },
         E_FILE_VERSION_LINE_MISSING, "text 4"},
        {"legacyWithoutSections",
         [this] {
             const QString path = filePath("old.wdu");
             // The version line is accepted here, which takes the reading one step further than
             // the case above, to the search for the sections.
             writeFile(path, "[KR50-CONFIG-DATA-VERSION-V1.0]\n");
             return open(path);
         },
         E_FILE_SECTION_MISSING, "text 3"},
        // a file that cannot be written says why
        {"legacyIntoMissingDirectory", [this] { return save(m_base + "missing/old.wdu"); },
         E_FILE_CANNOT_CREATE, "text 5\n\n" + NSystem::errorText(ENOENT)},
        {"saveIntoMissingDirectory", [this] { return save(m_base + "missing/data.qvn"); }, 1,
         "text 6\n\n" + NSystem::errorText(ENOENT)},
        {"saveWithoutVersionInformation",
         [this] {
             // The override is global to the program and outlasts this action, so the loop sets
             // the path back before the next case.
             NExecutable::setFilePathOverride(m_base + "KQ_Exe/missing");
             return save(filePath("data.qvn"));
         },
         1, "text 6"},
        {"saveMotorAsLegacy", [this] { return saveMotor(filePath("motor.mot"), 0); },
         E_FILE_WRONG_TYPE, "text 7"},
        {"savePasswordThatXmlCannotHold",
         [this] {
             protect();
             // The hex escape also takes in the c that follows it, so the string is "se", U+001C,
             // "ret". XML 1.0 does not allow that control character, not even as a character
             // reference.
             m_data->setData(E_WDU_PASSWORD, CEditValue(QStringLiteral("se\x01cret")));
             return save(filePath("password.qvn"));
         },
         1, "text 15"},
        {"saveLegacyWhileProtected",
         [this] {
             // A protected data set is refused for the legacy format by its file type, before any
             // question of whether the path can be written.
             protect();
             return save(filePath("protected.wdu"));
         },
         E_FILE_WRONG_TYPE, "text 7"},
        {"saveLegacyOfProtocol2",
         [this] {
             // Changing the logic code alone is enough to have the legacy format refused, although
             // the data set was built for device 80.50.
             m_data->setData(E_WDU_LOGIC_CODE, CEditValue(int(E_DEVICE_82_10)));
             return save(filePath("protocol2.wdu"));
         },
         E_FILE_WRONG_TYPE, "text 7"},
    };
    // Remembered before any case runs, because one of them points the program path at a file that
    // does not exist.
    const QString program = NExecutable::filePath();
    for (const sErrorCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new data set for each case, since several actions change the password, the protection
        // or the logic code and a later save would otherwise fail for the wrong reason.
        m_data = dataSet(QStringLiteral("047.80.5015A"), E_DEVICE_80_50);
        NExecutable::setFilePathOverride(program);
        m_boxes.clear();
        EXPECT_EQ(c.action(), c.result);
        // Exactly one box: zero would hide the failure from the user, and two would mean that two
        // layers reported the same error.
        ASSERT_EQ(m_boxes.count(), 1);
        EXPECT_EQ(m_boxes.last().caption, "caption");
        // Where the system gives a reason, it follows the text after an empty line, as in "text
        // 5", two line breaks and the message for ENOENT.
        EXPECT_EQ(m_boxes.last().text, c.boxText);
        EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
    }
    NExecutable::setFilePathOverride(program);
}

TEST_F(CManageDataFileTest, EveryCodeShowsItsTextAndOthersShowNone)
{
    struct sCodeText
    {
        int code;
        bool saving;
        int text;                       ///< -1: no box
    };
    // Code 1 is the one listed with both directions: it gives text 2 on opening and text 6 on
    // saving. The codes with -1 include 0 for success and values such as 130 and 139 that have no
    // text, which must stay silent instead of showing a wrong message.
    const sCodeText codes[] = {
        {.code = 0, .saving = false, .text = -1},
        {.code = 1, .saving = false, .text = 2},
        {.code = 1, .saving = true, .text = 6},
        {.code = 2, .saving = false, .text = -1},
        {.code = 4, .saving = true, .text = -1},
        {.code = 128, .saving = false, .text = 4},
        {.code = 129, .saving = false, .text = 7},
        {.code = 130, .saving = false, .text = -1},
        {.code = 131, .saving = false, .text = 3},
        {.code = 132, .saving = true, .text = 5},
        {.code = 133, .saving = false, .text = 3},
        {.code = 134, .saving = false, .text = 2},
        {.code = 135, .saving = true, .text = 6},
        {.code = 136, .saving = false, .text = 8},
        {.code = 137, .saving = false, .text = 9},
        {.code = 138, .saving = false, .text = 10},
        {.code = 139, .saving = false, .text = -1},
    };
    CManageDataFile manager(m_data.get());
    for (const sCodeText &c : codes) {
        SCOPED_TRACE(c.code);
        m_boxes.clear();
        manager._showMessage(c.code, c.saving);
        // Checks the chosen index and the box shown separately, so a failure tells whether the
        // mapping or the display is wrong.
        EXPECT_EQ(CManageDataFile::messageIndex(c.code, c.saving), c.text);
        if (c.text < 0) {
            EXPECT_EQ(m_boxes.count(), 0);
        } else {
            ASSERT_EQ(m_boxes.count(), 1);
            EXPECT_EQ(m_boxes.last().text, QStringLiteral("text %1").arg(c.text));
        }
    }
}

TEST_F(CManageDataFileTest, BoxWithoutTextFileShowsThePlaceholder)
{
    // Without the text file the error must still reach the user, so the box appears with a
    // placeholder starting with "<#" in place of the text.
    ASSERT_TRUE(QFile::remove(m_base + QStringLiteral("KQ_Txt/Main.eng")));
    EXPECT_EQ(open(filePath(QStringLiteral("none.qvn"))), E_FILE_CANNOT_OPEN);
    ASSERT_EQ(m_boxes.count(), 1);
    EXPECT_TRUE(m_boxes.last().text.startsWith(QStringLiteral("<#")))
        << m_boxes.last().text.toStdString();
}

TEST_F(CManageDataFileTest, ShippedTextsHoldEveryBoxText)
{
    for (const char *extension : {".ENG", ".GER", ".JPN", ".CHS"}) {
        CTextFile texts;
        // The assertion ends the test at the first language that does not load, since the checks
        // below would say nothing about an empty text table.
        ASSERT_EQ(texts.loadFile(QStringLiteral(QVN_RESOURCE_DIR "/Txt/Main")
                                 + QString::fromLatin1(extension)),
                  CTextFile::LOAD_OK)
            << extension;
        EXPECT_GE(texts.getTextCount(QStringLiteral("MsgBox")), MSG_TEXTS) << extension;
        // Index 0 is the caption and the messages follow it. Both checks are needed because an
        // entry can be found and still be empty. Whoever raises MSG_TEXTS must add the text to all
        // four language files.
        for (int index = 0; index < MSG_TEXTS; ++index) {
            bool found = false;
            EXPECT_FALSE(texts.getText(QStringLiteral("MsgBox"), index, found).isEmpty());
            EXPECT_TRUE(found) << extension << " text " << index;
        }
    }
}

TEST_F(CManageDataFileTest, ExtensionIsMatchedWithoutCaseOnTheFileNameOnly)
{
    const CPlainDataFile plain = CPlainDataFile::dataFile();
    EXPECT_EQ(open(writePlain(QStringLiteral("UPPER.QVN"), plain)), 0);
    EXPECT_EQ(openMotor(writePlain(QStringLiteral("Motor.MqV"),
                                   CPlainDataFile::motorFile(QStringLiteral("80"))),
                        0),
              0);
    // The dot stands in the directory name only. The file "data" does not exist either, yet the
    // result is the wrong type, which shows that the type is checked before the file is opened.
    ASSERT_TRUE(QDir().mkpath(filePath(QStringLiteral("folder.qvn"))));
    EXPECT_EQ(open(filePath(QStringLiteral("folder.qvn/data"))), E_FILE_WRONG_TYPE);
    // Only the last dot of the file name counts, so "c.tar.qvn" gives ".qvn", and the dot in
    // "/a.b/c" is ignored because it stands before the last slash.
    EXPECT_EQ(CManageDataFile::extensionOf(QStringLiteral("/a.b/c.tar.qvn")), ".qvn");
    EXPECT_EQ(CManageDataFile::extensionOf(QStringLiteral("/a.b/c")), "");
}

TEST_F(CManageDataFileTest, SaveAndOpenOfADataFileClearTheModifiedMarker)
{
    setMarker(MODIFIED);
    const QString path = filePath(QStringLiteral("data.qvn"));
    ASSERT_EQ(save(path), 0);
    EXPECT_EQ(marker(), 0);
    // Set again because the save has just cleared it. Otherwise the check after the open would
    // pass even if the open did nothing to the marker.
    setMarker(MODIFIED);
    ASSERT_EQ(open(path), 0);
    EXPECT_EQ(marker(), 0);
    EXPECT_EQ(m_boxes.count(), 0);
}

// A file without a readable article number leaves no parts of the data set's former article,
// and the data set is the same after a save and a reopen over another device's data set.
TEST_F(CManageDataFileTest, FileWithoutReadableArticleNumberKeepsNoFormerArticleParts)
{
    const QString path = QStringLiteral("data/basicdevice");
    const QString name = QStringLiteral("e_wdugl_code_art_number");
    // An absent item and an item whose content "x" is no number must lead to the same data set.
    const struct
    {
        const char *name;
        CPlainDataFile file;
    } cases[] = {
        {"missing", CPlainDataFile::dataFile().remove(path, name)},
        {"unreadable", CPlainDataFile::dataFile().item(path, name, QStringLiteral("UINT32"),
                                                       QStringLiteral("x"))},
    };
    // Collects the whole id range from the logic code to the voltage base, so it relies on these
    // ids being consecutive.
    const auto articleParts = [this]() {
        std::vector<CEditValue> parts;
        for (int id = E_WDU_LOGIC_CODE; id <= E_WDU_VOLTAGE_BASE; ++id)
            parts.push_back(m_data->getData(CWduData(id)));
        return parts;
    };
    // The expected parts are two zeros for the logic code and the article, then the values of a
    // newly built data set. The two vectors match in length only while exactly two ids come before
    // E_WDU_ART_GROUP, so an id inserted there needs a change here.
    const auto newDataSetParts = [this]() {
        const CCustomData fresh(m_level);
        std::vector<CEditValue> parts{CEditValue(0), CEditValue(0)};    // logic code, article
        for (int id = E_WDU_ART_GROUP; id <= E_WDU_VOLTAGE_BASE; ++id)
            parts.push_back(fresh.getData(CWduData(id)));
        return parts;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from another article than the default one, so parts left over from it would be
        // noticed.
        m_data = dataSet(QStringLiteral("047.80.3122A"), E_DEVICE_80_31);
        ASSERT_EQ(open(writePlain(QStringLiteral("without.qvn"), c.file)), 0);
        EXPECT_EQ(articleParts(), newDataSetParts());
        const QString saved = filePath(QStringLiteral("saved.qvn"));
        ASSERT_EQ(save(saved), 0);
        // The reopen goes over a third article, 80.71. Values missing from the saved file would
        // then show up as parts of this device.
        m_data = dataSet(QStringLiteral("047.80.7123X"), E_DEVICE_80_71);
        ASSERT_EQ(open(saved), 0);
        EXPECT_EQ(articleParts(), newDataSetParts());
    }
}

TEST_F(CManageDataFileTest, FailedSaveOrOpenLeavesTheModifiedMarker)
{
    // Both starting values are needed: with 0 a wrongly set marker is found, and with 127 a
    // wrongly cleared one.
    for (const int before : {0, MODIFIED}) {
        setMarker(before);
        EXPECT_EQ(save(m_base + QStringLiteral("missing/data.qvn")), 1);
        EXPECT_EQ(marker(), before);
        // The same missing directory gives 1 for .qvn and E_FILE_CANNOT_CREATE for .wdu, so
        // callers cannot test for a single code when a save fails.
        EXPECT_EQ(save(m_base + QStringLiteral("missing/data.wdu")), E_FILE_CANNOT_CREATE);
        EXPECT_EQ(marker(), before);
        EXPECT_EQ(open(filePath(QStringLiteral("none.qvn"))), E_FILE_CANNOT_OPEN);
        EXPECT_EQ(marker(), before);
        EXPECT_EQ(openMotor(filePath(QStringLiteral("none.mqv")), 0), E_FILE_CANNOT_OPEN);
        EXPECT_EQ(marker(), before);
    }
}

TEST_F(CManageDataFileTest, MotorFileOpenMarksModifiedAndMotorFileSaveLeavesTheMarker)
{
    const QString path = filePath(QStringLiteral("motor.mqv"));
    for (const int before : {0, MODIFIED}) {
        setMarker(before);
        ASSERT_EQ(saveMotor(path, 3), 0);
        EXPECT_EQ(marker(), before);
    }
    // Set to 0 so that the marker found after the open can only come from the open itself. The
    // loaded motor data is a change that no data file holds yet.
    setMarker(0);
    ASSERT_EQ(openMotor(path, 6), 0);
    EXPECT_EQ(marker(), MODIFIED);
}

TEST_F(CManageDataFileTest, MotorFileOfAnotherGenerationIsLoadedAndReported)
{
    const QString path = writePlain(
        QStringLiteral("other.mqv"),
        CPlainDataFile::motorFile(QStringLiteral("82"))
            .motorItems(QStringLiteral("data/motor/motor"))
            .item("data/motor/motor", "md_par_000", "UINT32", "0x000005dc"));
    // A nonzero result that is no refusal: the values are taken over all the same, so a caller
    // must not read every nonzero code as "nothing changed".
    EXPECT_EQ(openMotor(path, 4), E_FILE_OTHER_GENERATION);
    // 0x000005dc is 5 * 256 + 13 * 16 + 12 = 1500.
    EXPECT_EQ(m_data->getData(CMotorData(0), 4), CEditValue(1500));
    EXPECT_EQ(marker(), MODIFIED);
    EXPECT_EQ(m_boxes.texts(), QStringList{"text 10"});
}

TEST_F(CManageDataFileTest, FailedOpenLeavesTheWholeDataSetAsItWas)
{
    fill(*m_data, 7);
    protect();
    setMarker(MODIFIED);
    const std::vector<CEditValue> before = stateOf(*m_data);
    // Besides the newer version the file holds a different password, article and motor value. Each
    // of them would change the data set if it were applied before the version is judged.
    const QString newer = writePlain(
        QStringLiteral("newer.qvn"),
        CPlainDataFile::dataFile()
            .header("version", "STRING", "2.0")
            .header("key", "STRING", "other")
            .item("data/basicdevice", "e_wdugl_code_art_number", "STRING", "047.82.1015")
            .item("data/motor/motor00", "md_par_000", "UINT32", "0x00000001"));
    EXPECT_EQ(open(newer), E_FILE_NEWER_VERSION);
    EXPECT_EQ(stateOf(*m_data), before);
    // "on" is no number for a UINT32 header item, so the whole file is refused. The parameter
    // beside it is valid and must not be taken over.
    const QString unreadable = writePlain(
        QStringLiteral("unreadable.qvn"),
        CPlainDataFile::dataFile()
            .header("protect_wr", "UINT32", "on")
            .item("data/wdu", "wdu_par_010", "UINT32", "0x0000000a"));
    EXPECT_EQ(open(unreadable), E_FILE_FORMAT_ERROR);
    EXPECT_EQ(stateOf(*m_data), before);
    const QString legacy = filePath(QStringLiteral("old.wdu"));
    // Has a version line and the start of one section, so the legacy reader gets into the file
    // before it finds that sections are missing.
    writeFile(legacy, "[KR50-CONFIG-DATA-VERSION-V1.0]\n[BEGIN_WDUINFODATA]\n");
    EXPECT_EQ(open(legacy), E_FILE_SECTION_MISSING);
    EXPECT_EQ(stateOf(*m_data), before);
}

TEST_F(CManageDataFileTest, ProtectedValuesDoNotSurviveAnOpenOfAFileThatLacksThem)
{
    fill(*m_data, 7);
    protect();
    const QString path = writePlain(
        QStringLiteral("plain.qvn"),
        CPlainDataFile::dataFile().remove("header", "key").remove("header", "knowhowprotect"));
    ASSERT_EQ(open(path), 0);
    // A password absent from the file becomes the number 0 and not an empty text, as with every
    // value that was reset.
    EXPECT_EQ(m_data->getData(E_WDU_PASSWORD), CEditValue(0));
    EXPECT_EQ(m_data->getData(E_WDU_KNOWHOW_PROTECTION), CEditValue(0));
    EXPECT_EQ(m_data->getData(E_WDU_PROTECTION_ACTIVE), CEditValue(0));
    for (int set = 0; set < MOTOR_SETS; ++set) {
        for (int id = 0; id < MOTOR_DATA_COUNT; ++id)
            EXPECT_EQ(m_data->getData(CMotorData(id), set), CEditValue(0)) << set << " " << id;
    }
}

TEST_F(CManageDataFileTest, UnprotectedMotorValuesMissingInTheFileDoNotSurviveEither)
{
    fill(*m_data, 7);
    // Proves that the fill really put a value here. Without this the zero after the open could
    // have been there all along.
    ASSERT_NE(m_data->getData(CMotorData(20), 5), CEditValue(0));
    const QString path = writePlain(QStringLiteral("plain.qvn"), CPlainDataFile::dataFile());
    ASSERT_EQ(open(path), 0);
    EXPECT_EQ(m_data->getData(CMotorData(20), 5), CEditValue(0));
}

// An unreadable value does not fail the load: the result is 0, the value becomes zero and one box
// with text 11 tells the user. This differs from an unreadable header item, which refuses the
// whole file.
TEST_F(CManageDataFileTest, ValuesThatCouldNotBeReadAreZeroAndToldOnceAfterTheLoad)
{
    const struct
    {
        const char *name;
        std::function<int()> open;
        std::function<CEditValue()> unreadable;
    } cases[] = {
        {"dataFile",
         [this] {
             // Two unreadable values in one file must still give a single box. "1,5" has a comma
             // where a REAL64 needs a point, and 40000 is above 32767, the largest INT16.
             return open(writePlain(
                 "values.qvn",
                 CPlainDataFile::dataFile()
                     .item("data/motor/motor02", "md_par_004", "REAL64", "1,5")
                     .item("data/wdu", "wdu_par_010", "INT16", "40000")));
         },
         [this] { return m_data->getData(CMotorData(4), 2); }},
        {"motorFile",
         [this] {
             return openMotor(writePlain("values.mqv",
                                         CPlainDataFile::motorFile("80").item(
                                             "data/motor/motor", "md_par_004", "REAL64", "x")),
                              5);
         },
         [this] { return m_data->getData(CMotorData(4), 5); }},
        {"legacyDataFile",
         [this] {
             // A complete legacy file is taken as the basis so that the broken motor values are
             // the only thing to report.
             QFile fixture(QStringLiteral(QVN_FIXTURE_DIR "/legacy/Predecessor.wdu"));
             EXPECT_TRUE(fixture.open(QIODevice::ReadOnly));
             QByteArray bytes = fixture.readAll();
             bytes.replace("E_MOT_INOM=", "E_MOT_INOM=x");       // in every motor set
             const QString path = filePath("values.wdu");
             writeFile(path, bytes);
             return open(path);
         },
         [this] { return m_data->getData(CMotorData(4), 1); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_data = dataSet(QStringLiteral("047.80.5015A"), E_DEVICE_80_50);
        // Sets 2 and 5 are the ones the first two cases read back. With 9.5 in them beforehand, a
        // zero shows that the load overwrote the old value and did not just skip the item.
        m_data->setData(CMotorData(4), CEditValue(9.5), 2);
        m_data->setData(CMotorData(4), CEditValue(9.5), 5);
        m_boxes.clear();
        EXPECT_EQ(c.open(), 0);
        EXPECT_EQ(c.unreadable().getNumber(), 0.0);
        ASSERT_EQ(m_boxes.count(), 1);
        EXPECT_EQ(m_boxes.last().text, "text 11");
        EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
    }
}

struct sMissingMotorItemCase
{
    const char *name;
    bool motorFile;                     ///< a motor file into set 5, else a data file
    int id;
};

class MissingMotorItem : public CManageDataFileTest,
                         public testing::WithParamInterface<sMissingMotorItemCase>
{
};

// Removes a single motor item from an otherwise complete file and expects the same outcome as for
// an unreadable one: result 0, value zero, one box.
TEST_P(MissingMotorItem, ReadsAsZeroAndIsToldOnceAfterTheLoadLikeAnUnreadableOne)
{
    const sMissingMotorItemCase &c = GetParam();
    constexpr int SET = 5;
    const auto missing = CMotorData(c.id);
    // Guards against a load that resets the whole set: this neighbouring item must arrive with the
    // value from the file.
    const auto witness = CMotorData(1);     // an item the file holds
    m_data->setData(missing, CEditValue(8.02), SET);
    // The data file names the section after the set, so "motor05" is where set 5 is stored. A
    // motor file has one unnumbered section, and the set comes from the caller.
    const QString section = c.motorFile ? QStringLiteral("data/motor/motor")
                                        : QStringLiteral("data/motor/motor05");
    // All motor sets are filled for the data file, since any other missing item would cause the
    // box too and hide a fault in the removed one.
    CPlainDataFile plain = c.motorFile ? CPlainDataFile::motorFile(QStringLiteral("80"))
                                       : CPlainDataFile::dataFile().allMotorSets();
    if (c.motorFile)
        plain.motorItems(section);
    plain.remove(section, CPlainDataFile::motorItemName(c.id));
    const QString path =
        writePlain(QString::fromLatin1(c.motorFile ? "missing.mqv" : "missing.qvn"), plain);
    m_boxes.clear();
    EXPECT_EQ(c.motorFile ? openMotor(path, SET) : open(path), 0);
    EXPECT_EQ(m_data->getData(missing, SET), CEditValue(0));
    EXPECT_EQ(m_data->getData(witness, SET),
              CEditValue(CPlainDataFile::motorItemValue(witness)));
    ASSERT_EQ(m_boxes.count(), 1);
    EXPECT_EQ(m_boxes.last().text, "text 11");
    EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
}

// Covers items 0, 4 and 20 for both kinds of file. Item 20 is the motor name, so a missing text is
// covered as well as missing numbers. The last argument makes the names part of the test names, so
// they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Files, MissingMotorItem, testing::Values(
    sMissingMotorItemCase{"motorFileSpeed", true, 0},
    sMissingMotorItemCase{"motorFileCurrent", true, 4},
    sMissingMotorItemCase{"motorFileName", true, 20},
    sMissingMotorItemCase{"dataFileSpeed", false, 0},
    sMissingMotorItemCase{"dataFileCurrent", false, 4},
    sMissingMotorItemCase{"dataFileName", false, 20}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CManageDataFileTest, TextsSavedChangedAreNamedToTheUserAfterTheSave)
{
    // Builds the text file anew with the caption at index 0, so the line for index n reads "text
    // n" until it is replaced below.
    QByteArray texts = "[MsgBox]\n\"caption\"\n";
    for (int index = 1; index < MSG_TEXTS; ++index)
        texts += "\"text " + QByteArray::number(index) + "\"\n";
    // The quotes are part of the search, so only the complete entry is replaced. Text 12 is the
    // heading, 13 the line for a motor set and 14 the line for the device name.
    texts.replace("\"text 12\"", "\"changed:\"");
    texts.replace("\"text 13\"", "\"set %1\"");
    texts.replace("\"text 14\"", "\"device\"");
    writeFile(m_base + QStringLiteral("KQ_Txt/Main.eng"), texts);
    // Each name troubles only one format: the bracket matters in the legacy file, the control
    // character in the XML file. The legacy save must therefore name the motor and the .qvn save
    // the device.
    m_data->setData(CMotorData(20), CEditValue(QStringLiteral("Pump [2]")), 2);
    m_data->setData(E_WDU_SW_NAME, CEditValue(QStringLiteral("drive\x02")));
    // The motor name was put into set index 2, which the user sees as set 3. Only the opening
    // bracket is replaced, so "[2]" becomes "(2]".
    const QString motor =
        QStringLiteral(u"set 3: \u201CPump [2]\u201D \u2192 \u201CPump (2]\u201D");
    // The old name shows the control character as a visible sign, U+2400 + 2 = U+2402, while the
    // file gets a question mark in its place.
    const QString device =
        QStringLiteral(u"device: \u201Cdrive\u2402\u201D \u2192 \u201Cdrive?\u201D");
    const struct
    {
        const char *name;
        std::function<int()> save;
        QStringList lines;
    } cases[] = {
        {"legacy", [this] { return save(filePath("texts.wdu")); }, {"changed:", motor}},
        {"dataFile", [this] { return save(filePath("texts.qvn")); }, {"changed:", device}},
        {"motorFile", [this] { return saveMotor(filePath("texts.mqv"), 2); }, {}},
        {"motorFileOfAChangedName",
         [this] {
             // This name stays in the data set, so the case has to come last: an earlier place
             // would add a line for set 2 to the .qvn save.
             m_data->setData(CMotorData(20), CEditValue(QStringLiteral("a\x01")), 1);
             return saveMotor(filePath("texts.mqv"), 1);
         },
         {"changed:", QStringLiteral(u"set 2: \u201Ca\u2401\u201D \u2192 \u201Ca?\u201D")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        EXPECT_EQ(c.save(), 0);
        // A motor file holds one set only, so the device name with its control character must not
        // be reported when set 2 is saved.
        if (c.lines.isEmpty()) {
            EXPECT_EQ(m_boxes.count(), 0);
            continue;
        }
        ASSERT_EQ(m_boxes.count(), 1);
        EXPECT_EQ(m_boxes.last().caption, "caption");
        EXPECT_EQ(m_boxes.last().text, c.lines.join(u'\n'));
        // The save succeeded, so this is an information and not an error like the boxes of failed
        // calls.
        EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Information);
    }
}

TEST_F(CManageDataFileTest, LegacyDataFileWrittenByTheProgramLoadsWithItsMotorData)
{
    m_data->setData(CMotorData(0), CEditValue(1450), 2);
    m_data->setData(CMotorData(4), CEditValue(2.5), 2);
    m_data->setData(CMotorData(20), CEditValue(QStringLiteral(u"Lüfter")), 2);
    setMarker(MODIFIED);
    const QString path = filePath(QStringLiteral("written.wdu"));
    ASSERT_EQ(save(path), 0);
    EXPECT_EQ(marker(), 0);
    // Loads into a second data set, so the values compared below can only have come through the
    // file.
    const auto loaded = dataSet(QStringLiteral("047.80.5015A"), E_DEVICE_80_50);
    CManageDataFile manager(loaded.get());
    ASSERT_EQ(manager.openqvnDataFile(path), 0);
    EXPECT_EQ(loaded->getData(CMotorData(0), 2), CEditValue(1450));
    EXPECT_EQ(loaded->getData(CMotorData(4), 2), CEditValue(2.5));
    EXPECT_EQ(loaded->getData(CMotorData(20), 2), CEditValue(QStringLiteral(u"Lüfter")));
    // Covers both the save and the open: the umlaut in the name was neither reported as changed
    // nor as unreadable.
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_F(CManageDataFileTest, LegacyMotorFileIsReadIntoTheChosenSet)
{
    const QString path = filePath(QStringLiteral("fan.mot"));
    writeFile(path, "[KR50-MOTOR-DATA-VERSION-V1.0]\r\n[BEGIN_MOTORDATA]\r\nE_MOT_NAME=Fan\r\n"
                    "E_MOT_NMAX=1500\r\n[END_MOTORDATA]\r\n");
    // The file names only two motor items and is still accepted with 0. Its NMAX goes to item 0
    // and its NAME to item 20 of the chosen set.
    ASSERT_EQ(openMotor(path, 4), 0);
    EXPECT_EQ(m_data->getData(CMotorData(0), 4), CEditValue(1500));
    EXPECT_EQ(m_data->getData(CMotorData(20), 4), CEditValue(QStringLiteral("Fan")));
    EXPECT_EQ(marker(), MODIFIED);
}

TEST_F(CManageDataFileTest, SaveReplacesTheFileWholeAndLeavesNoOtherFile)
{
    const QString path = filePath(QStringLiteral("data.qvn"));
    writeFile(path, "old bytes");
    ASSERT_EQ(save(path), 0);
    EXPECT_NE(readFile(path), QByteArray("old bytes"));
    // Hidden files are listed too, so a temporary file left behind by the save would be found.
    EXPECT_EQ(QDir(filePath(QString())).entryList(QDir::Files | QDir::Hidden),
              QStringList{"data.qvn"});

    // Kept for the second half: a save that fails must leave the earlier file byte for byte as it
    // was, along with the marker and the directory.
    const QByteArray saved = readFile(path);
    protect();
    m_data->setData(E_WDU_PASSWORD, CEditValue(QStringLiteral("bad\x01")));
    setMarker(MODIFIED);
    EXPECT_EQ(save(path), 1);
    EXPECT_EQ(readFile(path), saved);
    EXPECT_EQ(marker(), MODIFIED);
    EXPECT_EQ(QDir(filePath(QString())).entryList(QDir::Files | QDir::Hidden),
              QStringList{"data.qvn"});
}

TEST_F(CManageDataFileTest, ViewerTextHidesThePasswordAndTouchesNothing)
{
    protect();
    m_data->setData(E_WDU_PROTECTION_ACTIVE, CEditValue(0));
    const QString path = filePath(QStringLiteral("data.qvn"));
    ASSERT_EQ(save(path), 0);
    setMarker(MODIFIED);
    const std::vector<CEditValue> before = stateOf(*m_data);
    // The viewer call gets a manager for the data set but writes its result to the list only,
    // which is why the state is compared before and after.
    CManageDataFile manager(m_data.get());
    QStringList lines;
    ASSERT_EQ(manager.getqvnDataFileStr(path, &lines), 0);
    const QString text = lines.join(u'\n');
    EXPECT_FALSE(text.contains(QStringLiteral("secret")));
    // Eight asterisks stand for the six characters of "secret", so the text does not give away the
    // length either.
    EXPECT_TRUE(text.contains(QStringLiteral("<key Type=\"STRING\">********</key>")))
        << text.toStdString();
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("<?xml")));
    EXPECT_EQ(stateOf(*m_data), before);

    const QString motor = filePath(QStringLiteral("motor.mqv"));
    ASSERT_EQ(saveMotor(motor, 0), 0);
    EXPECT_EQ(manager.getqvnDataFileStr(motor, &lines), 0);
    EXPECT_EQ(manager.getqvnDataFileStr(filePath(QStringLiteral("data.xml")), &lines), 1);
    // A directory with a matching extension passes the type check and then fails to open, unlike
    // data.xml, which gives 1.
    const QString folder = filePath(QStringLiteral("folder.qvn"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(manager.getqvnDataFileStr(folder, &lines), E_FILE_CANNOT_OPEN);
    // The viewer reports failures through its result alone. Neither of the two failing calls may
    // show a box.
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_F(CManageDataFileTest, FileTruncatedAtEveryTenthByteFailsAndChangesNothing)
{
    const QString path = savedFullFile(QStringLiteral("full.qvn"));
    const QByteArray bytes = readFile(path);
    // The file stores two bytes per character, so character positions in this text are doubled to
    // get byte positions. If the last ">" is character 4999, the document ends at byte 10000 and
    // the last cut tried is 9990.
    const QString text = NTestScramble::unscrambled(bytes);
    // a cut behind the root's end tag leaves the document whole
    const qsizetype wholeDocument = 2 * (text.lastIndexOf(u'>') + 1);
    fill(*m_data, 9);
    setMarker(MODIFIED);
    const std::vector<CEditValue> before = stateOf(*m_data);
    const QString cut = filePath(QStringLiteral("cut.qvn"));
    // Starts with the empty file. A step of ten bytes is five whole characters, so no cut splits a
    // character and the failures come from the incomplete document.
    for (qsizetype length = 0; length < wholeDocument; length += 10) {
        writeFile(cut, bytes.left(length));
        m_boxes.clear();
        ASSERT_NE(open(cut), 0) << "cut at " << length;
        ASSERT_EQ(stateOf(*m_data), before) << "cut at " << length;
        ASSERT_EQ(m_boxes.count(), 1) << "cut at " << length;
    }
}

TEST_F(CManageDataFileTest, FileWithFlippedBytesNeverLoadsHalfAndMarkupFlipsFail)
{
    const QString path = savedFullFile(QStringLiteral("full.qvn"));
    const QByteArray bytes = readFile(path);
    const QString text = NTestScramble::unscrambled(bytes);
    fill(*m_data, 9);
    const std::vector<CEditValue> before = stateOf(*m_data);
    const QString flipped = filePath(QStringLiteral("flipped.qvn"));
    // The fixed seed makes the same flips come up on every run with the same standard library, so
    // a reported file number can be repeated.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<qsizetype> position(0, bytes.size() - 1);
    // Starts at 1 because XOR with 0 would leave the byte as it is.
    std::uniform_int_distribution<int> pattern(1, 255);
    for (int file = 0; file < 300; ++file) {
        QByteArray changed = bytes;
        // Gives one to four flips per file: file 6 has 6 % 4 = 2 and so flips 0, 1 and 2.
        for (int flip = 0; flip <= file % 4; ++flip) {
            const qsizetype at = position(random);
            changed[at] = char(changed[at] ^ pattern(random));
        }
        writeFile(flipped, changed);
        // Both outcomes are allowed for a random flip. What is ruled out is a refusal that has
        // already changed some values.
        if (open(flipped) != 0) {
            ASSERT_EQ(stateOf(*m_data), before) << "file " << file;
        } else {
            // a change the format cannot detect, such as one digit of a value
            m_data = dataSet(QStringLiteral("047.80.5015A"), E_DEVICE_80_50);
            // The load replaced the data set, so it is rebuilt to match the saved state again. The
            // assertion after it checks that the rebuild is exact, since all later files are
            // compared with that state.
            fill(*m_data, 9);
            ASSERT_EQ(stateOf(*m_data), before);
        }
    }

    // A flip inside markup or in a number leaves a file that must be refused.
    struct sMarkupFlip
    {
        const char *name;
        const char *anchor;             ///< the flipped character is the first one of it
    };
    // Each anchor is looked up in the unscrambled text and its first occurrence is used. It must
    // occur in a full data file, so a changed element name or version has to be changed here too.
    const sMarkupFlip flips[] = {
        {"itemName", "md_par_017"},       {"typeAttribute", "UINT32\">0x"},
        {"hexDigit", "0x0"},              {"sectionName", "wdu>"},
        {"fileType", "wdu</filetype"},    {"version", "1.0</version"},
        {"rootName", "quorivanthdata"},   {"endTag", "</md_par_034"},
    };
    for (const sMarkupFlip &f : flips) {
        SCOPED_TRACE(f.name);
        const qsizetype character = text.indexOf(QString::fromLatin1(f.anchor));
        ASSERT_GE(character, 0);
        // Both bytes of the character are tried in turn, each on a new copy of the intact file.
        for (const int high : {0, 1}) {
            QByteArray changed = bytes;
            // Character 10, for instance, has its bytes at 20 and 21. The flip is made in the
            // scrambled bytes, as damage to a stored file would be.
            changed[2 * character + high] = char(changed[2 * character + high] ^ 0x5A);
            writeFile(flipped, changed);
            m_boxes.clear();
            EXPECT_NE(open(flipped), 0) << "high byte " << high;
            EXPECT_EQ(stateOf(*m_data), before);
            EXPECT_EQ(m_boxes.count(), 1);
        }
    }
}
} // namespace
