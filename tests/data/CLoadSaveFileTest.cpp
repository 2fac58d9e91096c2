/*
 * Checks how CLoadSaveFile reads and writes the older .wdu, .mot and INI motor files, by comparing
 * a data set before and after each call. Fixtures are loaded as bytes, changed by text replacement
 * where a case needs it, written to the temporary installation and opened through a CLoadSaveFile.
 * The data set usually starts with values that differ from the fixtures', so a match shows a real
 * store and an unchanged snapshot shows that a refused file stored nothing. The write tests go the
 * other way: they compare saved bytes with hand-written files, or load the saved file back.
 * Message boxes go to a recorder, so that their number and texts can be checked too.
 */
#include "CLoadSaveFile.h"

#include "CCustomData.h"
#include "CLegacyLineReader.h"

#include "CTextFile.h"

#include "CAddressSpaceLimit.h"
#include "CInstallationFixture.h"

#include "CMessageBoxRecorder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

using namespace NSDataConst;

namespace
{
// Compiled in as a directory with a closing slash, so that a bare file name can be appended. The
// fixtures are only read from here; changed copies go to the temporary installation.
const QString LEGACY_FIXTURES = QStringLiteral(QVN_FIXTURE_DIR "/legacy/");

constexpr int NO_VERSION = CLoadSaveFile::RESULT_NO_VERSION_LINE;
constexpr int WRONG_TYPE = CLoadSaveFile::RESULT_WRONG_FILE_TYPE;
constexpr int NO_SECTION = CLoadSaveFile::RESULT_SECTION_MISSING;
constexpr int PROTECTION_ON = 127;
// The value the tests give the modified marker. A successful data file save must turn it into 0,
// while a motor file save or a failed save must leave it at this value.
constexpr int MODIFIED = 127;
constexpr int VOLTAGE_OF_CLASS_A = 230;         ///< the fixture catalogue's volt class a

// The message texts: the caption, then one text per number.
const QByteArray MSG_TEXTS = "[MsgBox]\n\"Caption\"\n\"text 1\"\n\"text 2\"\n\"text 3\"\n"
                             "\"text 4\"\n\"text 5\"\n\"text 6\"\n\"text 7\"\n\"text 8\"\n"
                             "\"text 9\"\n\"text 10\"\n\"text 11\"\n";

/// Every device parameter and motor value of a data set.
struct sSnapshot
{
    // Indexed by device id, because snapshot() appends the ids in ascending order from 0.
    QList<CEditValue> device;
    // All motor sets in one flat list: the value of an id stands at set * MOTOR_DATA_COUNT + id.
    // MotorFileFillsOnlyTheTargetSet computes this index itself, so the order in snapshot() must
    // not change.
    QList<CEditValue> motor;
    bool operator==(const sSnapshot &) const = default;
};

// Copies the values out through getData(), so the result stays the same when the data set is
// changed later. Two snapshots are equal only if each id of each set is equal, which is how the
// tests prove that a failed load stored nothing.
sSnapshot snapshot(const CAdvData &data)
{
    sSnapshot values;
    for (int id = 0; id < WDU_DATA_COUNT; ++id)
        values.device.append(data.getData(CWduData(id)));
    for (int set = 0; set < MOTOR_SETS; ++set) {
        for (int id = 0; id < MOTOR_DATA_COUNT; ++id)
            values.motor.append(data.getData(CMotorData(id), set));
    }
    return values;
}

// GoogleTest finds this by the argument's type and uses it for failure messages. Without it, a
// failed comparison would print the whole lists or raw bytes.
void PrintTo(const sSnapshot &, std::ostream *out)
{
    *out << "data-set snapshot";
}

// Uses EXPECT because the fatal ASSERT macros need a function that returns void. After a failed
// open the test goes on with an empty array, which is why callers check for the text they want to
// replace.
QByteArray fixtureBytes(const QString &name)
{
    QFile file(LEGACY_FIXTURES + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Latin-1 maps each byte to one character, so no difference between two files is lost. Only the
// line feed is split off; a carriage return stays at the end of its line and is compared as well.
QStringList linesOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes).split(u'\n');
}

CEditValue motorValue(const CAdvData &data, int id, int set)
{
    return data.getData(CMotorData(id), set);
}

CEditValue deviceValue(const CAdvData &data, int id)
{
    return data.getData(CWduData(id));
}

// Data sets in a temporary installation with the fixture catalogue; every box is recorded.
class LegacyFileTest : public CInstallationFixture
{
protected:
    // A fatal failure inside a called function only leaves that function. ASSERT_NO_FATAL_FAILURE
    // passes it on, so that no test runs without the installation, the catalogue or the message
    // texts.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CInstallationFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        ASSERT_EQ(m_texts.loadFile(write(QStringLiteral("Main.ENG"), MSG_TEXTS)),
                  CTextFile::LOAD_OK);
    }

    QString path(const QString &name) const { return m_base + name; }

    // Returns the full path, ready to be passed to an open call. The QFile is closed when the
    // function returns, so the bytes are on disk before the caller reads them. Truncating lets
    // loops use the same name again for shorter contents.
    QString write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return file.fileName();
    }

    // Reads back what a save produced, unconverted: without the Text flag carriage returns are
    // kept, which the byte comparisons with the fixtures depend on.
    QByteArray read(const QString &name) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }

    std::unique_ptr<CCustomData> dataSet() { return std::make_unique<CCustomData>(m_level); }

    /// A protocol-1 data set with values in every read field, unlike the fixtures' values.
    std::unique_ptr<CCustomData> filledDataSet()
    {
        // The article 047.80.3022B and its logic code differ from the 047.80.5023A of the
        // predecessor fixture, so a load that leaves them alone is noticed.
        auto data = dataSet();
        (void)data->setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(QStringLiteral("047.80.3022B")));
        (void)data->setData(E_WDU_LOGIC_CODE, CEditValue(int(E_DEVICE_80_30)));
        (void)data->setData(E_WDU_PASSWORD, CEditValue(QStringLiteral("secret")));
        (void)data->setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(PROTECTION_ON));
        (void)data->setData(E_WDU_MODIFIED, CEditValue(MODIFIED));
        // The integer ids that the reader fills from a data file. Id 11 becomes 911 and id 43
        // becomes 943, values that the fixtures do not hold.
        for (const int id : {11, 13, 14, 15, 33, 39, 41, 42, 43})
            (void)data->setData(CWduData(id), CEditValue(900 + id));
        // Each set gets the same numbers, -1000 minus the id. A slot the reader skips can be
        // recognised by them: id 21 stays at -1021 after a data file, id 19 at -1019 after the INI
        // file.
        for (int set = 0; set < MOTOR_SETS; ++set) {
            for (int id = 0; id < MOTOR_DATA_COUNT; ++id)
                (void)data->setData(CMotorData(id), CEditValue(-1000 - id), set);
        }
        return data;
    }

    // Takes a new CLoadSaveFile for each load. An object reports malformed reals only once, so a
    // shared one would hide the box of a later file.
    int open(const QString &filePath, CAdvData &data)
    {
        CLoadSaveFile file(&m_texts);
        return file.openConfigurationFile(filePath, &data);
    }

    EUserLevel m_level = 10;
    CTextFile m_texts;
    CMessageBoxRecorder m_boxes;
};

// Reading the predecessor's data files.

TEST_F(LegacyFileTest, PredecessorDataFileFillsTheProtocol1Ids)
{
    auto data = filledDataSet();
    ASSERT_EQ(open(LEGACY_FIXTURES + QStringLiteral("Predecessor.wdu"), *data), 0);

    // The fixture's article ends in 5023AX, of which 047.80.5023A is stored as id 22. Ids 23 to 26
    // hold its parts 47, 80, 50 and 23, id 21 the matching device code, and ids 27 and 28 the
    // voltage that the catalogue gives for class A.
    const struct
    {
        int id;
        CEditValue value;
    } device[] = {
        {0, CEditValue(QString())}, {1, CEditValue(0)}, {2, CEditValue(0)}, {3, CEditValue(0)},
        {4, CEditValue(0)}, {11, CEditValue(17)}, {13, CEditValue(3)}, {14, CEditValue(23)},
        {15, CEditValue(260)}, {20, CEditValue(0)}, {21, CEditValue(int(E_DEVICE_80_50))},
        {22, CEditValue(QStringLiteral("047.80.5023A"))}, {23, CEditValue(47)},
        {24, CEditValue(80)}, {25, CEditValue(50)}, {26, CEditValue(23)},
        {27, CEditValue(VOLTAGE_OF_CLASS_A)}, {28, CEditValue(VOLTAGE_OF_CLASS_A)},
        {33, CEditValue(27)}, {39, CEditValue(10)}, {41, CEditValue(80)}, {42, CEditValue(100)},
        {43, CEditValue(50)},
    };
    for (const auto &expected : device)
        EXPECT_EQ(deviceValue(*data, expected.id), expected.value) << "device id " << expected.id;
    // Texts of the information and device sections are not read.
    EXPECT_EQ(deviceValue(*data, 5), CEditValue(0));
    // The expected 0 is what an untouched slot gives. filledDataSet() sets neither this id nor id
    // 5, so a text stored by the reader would show up here.
    EXPECT_EQ(deviceValue(*data, 16), CEditValue(0));

    // Set 7 is left out because the fixture gives it only a name and a speed;
    // MissingMotorKeysReadAsZeroAndEmptyName covers it.
    for (int set = 0; set < 7; ++set) {
        // Ids 0 to 4 and 19 to 20 change with the set, so sections stored in the wrong set are
        // noticed: set 3 must have speed 1403, current 5.5 and the name "Motor 3". The name of set
        // 0 contains an equals sign, so the value must reach from the first one to the end of the
        // line.
        const struct
        {
            int id;
            CEditValue value;
        } motor[] = {
            {0, CEditValue(1400 + set)}, {1, CEditValue(100 + set)}, {2, CEditValue(200 + set)},
            {3, CEditValue(set)}, {4, CEditValue(2.5 + set)}, {5, CEditValue(5.25)},
            {6, CEditValue(1000.0)}, {7, CEditValue(4)}, {8, CEditValue(101)},
            {9, CEditValue(2.75)}, {10, CEditValue(10)}, {11, CEditValue(20)},
            {12, CEditValue(8)}, {13, CEditValue(1)}, {14, CEditValue(3)},
            {15, CEditValue(0.5)}, {16, CEditValue(-1.25)}, {17, CEditValue(1e-5)},
            {18, CEditValue(12.0)}, {19, CEditValue(5 + set)},
            {20, CEditValue(set == 0 ? QStringLiteral(u"Pumpe S\u00fcd = 1")
                                     : QStringLiteral("Motor %1").arg(set))},
        };
        for (const auto &expected : motor) {
            EXPECT_EQ(motorValue(*data, expected.id, set), expected.value)
                << "set " << set << " id " << expected.id;
        }
        // Id 21 is not part of the file, so the number from filledDataSet() must survive the load.
        EXPECT_EQ(motorValue(*data, 21, set), CEditValue(-1021)) << "set " << set;
    }
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_F(LegacyFileTest, MissingMotorKeysReadAsZeroAndEmptyName)
{
    auto data = filledDataSet();
    ASSERT_EQ(open(LEGACY_FIXTURES + QStringLiteral("Predecessor.wdu"), *data), 0);
    constexpr int SET = 7;                      // the fixture gives it only name and speed
    EXPECT_EQ(motorValue(*data, 20, SET), CEditValue(QStringLiteral("Motor 7")));
    EXPECT_EQ(motorValue(*data, 0, SET), CEditValue(1407));
    // Not taken from a key: the reader stores the number of the set here, even in a section that
    // holds just name and speed.
    EXPECT_EQ(motorValue(*data, 3, SET), CEditValue(SET));
    // filledDataSet() had put -1001 here. The 0 shows that an absent key overwrites the old value
    // instead of leaving it, so nothing of the former data set is mixed into the loaded one.
    EXPECT_EQ(motorValue(*data, 1, SET), CEditValue(0));
    EXPECT_EQ(motorValue(*data, 4, SET), CEditValue(0.0));
    EXPECT_EQ(motorValue(*data, 19, SET), CEditValue(0));
}

TEST_F(LegacyFileTest, OldGenerationIsSearchedFromBehindItsVersionLine)
{
    auto data = filledDataSet();
    ASSERT_EQ(open(LEGACY_FIXTURES + QStringLiteral("OldGeneration.wdu"), *data), 0);
    EXPECT_EQ(deviceValue(*data, E_WDU_CPU_VERSION), CEditValue(21));   // not the 99 before it
    // An article number without a closing letter is taken as it stands, and the device code
    // E_DEVICE_80_30 must still be found for it.
    EXPECT_EQ(deviceValue(*data, E_WDUGL_CODE_ART_NUMBER), CEditValue("047.80.3015"));
    EXPECT_EQ(deviceValue(*data, E_WDU_LOGIC_CODE), CEditValue(int(E_DEVICE_80_30)));
    EXPECT_EQ(motorValue(*data, 0, 2), CEditValue(1402));
    EXPECT_EQ(motorValue(*data, 4, 2), CEditValue(0.0));
}

TEST_F(LegacyFileTest, LineFeedAndCarriageReturnFilesReadTheSame)
{
    const QByteArray crlf = fixtureBytes(QStringLiteral("Predecessor.wdu"));
    // Guards the test itself: without carriage returns in the fixture the replacement below would
    // do nothing, and two identical files would be compared.
    ASSERT_TRUE(crlf.contains("\r\n"));
    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    auto fromCrlf = filledDataSet();
    auto fromLf = filledDataSet();
    ASSERT_EQ(open(write(QStringLiteral("crlf.wdu"), crlf), *fromCrlf), 0);
    ASSERT_EQ(open(write(QStringLiteral("lf.wdu"), lf), *fromLf), 0);
    // Both targets start from the same filled values, so a difference can only come from reading
    // the line ends.
    EXPECT_EQ(snapshot(*fromCrlf), snapshot(*fromLf));
}

// One change to a fixture and the result the reader must give for it. The name also becomes the
// last part of the test's name, so it may hold only letters, digits and underscores and must be
// unique in its suite.
struct sVariant
{
    const char *name;
    QByteArray from;          ///< replaced in the predecessor fixture
    QByteArray to;
    int result;
};

// Has to match the fixture byte for byte, with carriage returns and the closing empty line. The
// case that swaps the two sections searches for this text followed directly by DIGITAL_SECTION.
const QByteArray ANALOG_SECTION = "[BEGIN_ANALOGDATA]\r\nE_WDU_INPUTTIME=50\r\n"
                                  "E_WDU_INPUTALTERATION=100\r\nE_WDU_INPUTVMAX=10\r\n"
                                  "[END_ANALOGDATA]\r\n\r\n";
const QByteArray DIGITAL_SECTION = "[BEGIN_DIGITALDATA]\r\nE_WDU_LOADMSG=80\r\n"
                                   "[END_DIGITALDATA]\r\n\r\n";

void PrintTo(const sVariant &variant, std::ostream *out)
{
    *out << variant.name;
}

// The parameter interface is added to the ordinary fixture, so these cases get the same
// installation, texts and box recorder as the plain tests.
class LegacyDataFileVariants : public LegacyFileTest, public testing::WithParamInterface<sVariant>
{
};

TEST_P(LegacyDataFileVariants, GiveTheirResultAndTouchNothingOnFailure)
{
    const sVariant &c = GetParam();
    QByteArray bytes = fixtureBytes(QStringLiteral("Predecessor.wdu"));
    // Without this check, a change to the fixture could turn the replacement into nothing, and a
    // case that expects 0 would pass without testing its variant.
    ASSERT_TRUE(bytes.contains(c.from)) << c.from.toStdString();
    bytes.replace(c.from, c.to);
    auto data = filledDataSet();
    const sSnapshot before = snapshot(*data);
    EXPECT_EQ(open(write(QStringLiteral("variant.wdu"), bytes), *data), c.result);
    // A refused file must leave each value as it was, which requires the reader to check the whole
    // file before it stores anything. After a success one value from the fixture is enough to show
    // that the data was stored.
    if (c.result != 0)
        EXPECT_EQ(snapshot(*data), before);
    else
        EXPECT_EQ(deviceValue(*data, E_WDU_CPU_VERSION), CEditValue(17));
}

// Either the identification section or the version line is enough to accept a file; NO_VERSION
// needs both to be gone. The file type is compared without regard to case and the file version is
// ignored, but section names must match exactly. Sections are searched forwards only: with the
// digital section in front of the analog one, the reader finds the analog section, has then passed
// the digital one and gives NO_SECTION.
INSTANTIATE_TEST_SUITE_P(Files, LegacyDataFileVariants, testing::Values(
    sVariant{"fileTypeInLowerCase", "FileType=WDU", "FileType=wdu", 0},
    sVariant{"anyFileVersion", "FileVersion=1.3", "FileVersion=banana", 0},
    sVariant{"motorFileType", "FileType=WDU", "FileType=MOTOR", WRONG_TYPE},
    sVariant{"fileTypeMissing", "FileType=WDU", "Type=WDU", WRONG_TYPE},
    sVariant{"noIdentificationSectionButVersionLine", "[BREVANTIX_88]", "BREVANTIX_88", 0},
    sVariant{"identificationWithoutVersionLine", "[KR50-CONFIG-DATA-VERSION-V1.0]\r\n", "", 0},
    sVariant{"noVersionAtAll", "[BREVANTIX_88]\r\nFileType=WDU\r\nFileVersion=1.3\r\n\r\n"
             "[KR50-CONFIG-DATA-VERSION-V1.0]", "brevantix", NO_VERSION},
    sVariant{"sectionNamesAreCaseSensitive", "[BEGIN_ANALOGDATA]", "[begin_analogdata]",
             NO_SECTION},
    sVariant{"sectionMissing", "[BEGIN_DIGITALDATA]", "[BEGIN_NOTHING]", NO_SECTION},
    sVariant{"lastSectionNotClosed", "[END_REMAININGDATA]", "END_REMAININGDATA", NO_SECTION},
    sVariant{"sectionBeforeOneAlreadyRead", ANALOG_SECTION + DIGITAL_SECTION,
             DIGITAL_SECTION + ANALOG_SECTION, NO_SECTION},
    sVariant{"motorSetMissing", "[BEGIN_MOTORDATA_1]", "[BEGIN_MOTORDATA_9]", NO_SECTION}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LegacyFileTest, ArticleSuffixXIsDroppedInEitherCase)
{
    for (const char *suffix : {"X", "x"}) {
        QByteArray bytes = fixtureBytes(QStringLiteral("Predecessor.wdu"));
        // The leading equals sign ties the replacement to the start of the value. The class letter
        // changes from A to B as well, so 047.80.5023BX must be stored as 047.80.5023B.
        bytes.replace("=047.80.5023AX", QByteArray("=047.80.5023B") + suffix);
        auto data = dataSet();
        ASSERT_EQ(open(write(QStringLiteral("suffix.wdu"), bytes), *data), 0);
        EXPECT_EQ(deviceValue(*data, E_WDUGL_CODE_ART_NUMBER), CEditValue("047.80.5023B"));
    }
    QByteArray kept = fixtureBytes(QStringLiteral("Predecessor.wdu"));
    // Only an X is a suffix to drop. Another character in that place belongs to the article, so
    // the 7 is kept.
    kept.replace("=047.80.5023AX", "=047.80.5023A7");
    auto data = dataSet();
    ASSERT_EQ(open(write(QStringLiteral("suffix.wdu"), kept), *data), 0);
    EXPECT_EQ(deviceValue(*data, E_WDUGL_CODE_ART_NUMBER), CEditValue("047.80.5023A7"));
}

TEST_F(LegacyFileTest, MissingArticleNumberStoresTheEmptyArticle)
{
    QByteArray bytes = fixtureBytes(QStringLiteral("Predecessor.wdu"));
    // Renames the key, so that looking it up finds nothing while the section stays whole. The load
    // still succeeds, but the article and device code from filledDataSet() must give way to the
    // empty article and the unknown device.
    bytes.replace("E_WDU_MY_ART_NUMBER=", "E_WDU_MY_OTHER=");
    auto data = filledDataSet();
    ASSERT_EQ(open(write(QStringLiteral("noarticle.wdu"), bytes), *data), 0);
    EXPECT_EQ(deviceValue(*data, E_WDUGL_CODE_ART_NUMBER), CEditValue("0.0.0000"));
    EXPECT_EQ(deviceValue(*data, E_WDU_LOGIC_CODE), CEditValue(int(E_DEVICE_UNKNOWN)));
}

TEST_F(LegacyFileTest, MalformedRealsShowOneBoxAndReadAsZero)
{
    QByteArray bytes = fixtureBytes(QStringLiteral("Predecessor.wdu"));
    // The replacements in this line and the next hit each set that holds the value, so one load
    // meets several malformed reals and must still show a single box.
    bytes.replace("E_MOT_IMAX=5.25", "E_MOT_IMAX=5,25");
    bytes.replace("E_MOT_SLIP=2.75", "E_MOT_SLIP=fast");
    // The carriage return in the pattern ties it to the complete value 2.5, which belongs to set
    // 0. An empty value reads as zero and is not malformed.
    bytes.replace("E_MOT_INOM=2.5\r", "E_MOT_INOM=\r");
    auto data = filledDataSet();
    ASSERT_EQ(open(write(QStringLiteral("reals.wdu"), bytes), *data), 0);
    ASSERT_EQ(m_boxes.count(), 1);
    EXPECT_EQ(m_boxes.last().text, QStringLiteral("text 11"));
    EXPECT_EQ(m_boxes.last().caption, QStringLiteral("Caption"));
    EXPECT_EQ(motorValue(*data, 5, 0), CEditValue(0.0));
    EXPECT_EQ(motorValue(*data, 9, 0), CEditValue(0.0));
    EXPECT_EQ(motorValue(*data, 4, 0), CEditValue(0.0));
    EXPECT_EQ(motorValue(*data, 5, 1), CEditValue(0.0));
    // A malformed value must not affect its neighbours: the next real in the same section still
    // has its number from the file.
    EXPECT_EQ(motorValue(*data, 6, 0), CEditValue(1000.0));
}

// A bad real may only be reported once the file has been accepted. Otherwise the user would get a
// box about a value of a file that is then refused and not loaded.
TEST_F(LegacyFileTest, MalformedRealOfAFileThatIsRefusedShowsNoBox)
{
    for (const char *fileName : {"Predecessor.wdu", "Predecessor.mot"}) {
        QByteArray bytes = fixtureBytes(QString::fromLatin1(fileName));
        ASSERT_TRUE(bytes.contains("E_MOT_IMAX="));
        // Puts text in front of each current, so that 5.25 becomes "x,5.25" and can't be
        // converted.
        bytes.replace("E_MOT_IMAX=", "E_MOT_IMAX=x,");
        bytes.replace("[END_", "END_");                 // no section is closed any more
        auto data = filledDataSet();
        const sSnapshot before = snapshot(*data);
        CLoadSaveFile file(&m_texts);
        const QString path = write(QString::fromLatin1(fileName), bytes);
        // The file name's ending picks the entry point, so the same rule is checked for data files
        // and for motor files.
        const int result = QByteArray(fileName).endsWith(".mot")
                               ? file.openMotorDataFile(path, data.get(), 0)
                               : file.openConfigurationFile(path, data.get());
        EXPECT_EQ(result, NO_SECTION) << fileName;
        // The recorder is not cleared between the two rounds, so the count must still be 0 after
        // the second file.
        EXPECT_EQ(m_boxes.count(), 0) << fileName;
        EXPECT_EQ(snapshot(*data), before) << fileName;
    }
}

TEST_F(LegacyFileTest, MalformedIntegersReadAsZero)
{
    QByteArray bytes = fixtureBytes(QStringLiteral("Predecessor.wdu"));
    // "17a" is rejected as a whole instead of being read as 17, and 99999999999 does not fit into
    // a 32-bit int; both give 0 without failing the load. Blanks around a number are accepted, so
    // " -27 " is read as -27 and stored as the byte 256 - 27 = 229.
    bytes.replace("E_WDU_CPU_VERSION=17", "E_WDU_CPU_VERSION=17a");
    bytes.replace("E_WDU_SW_VERSION=260", "E_WDU_SW_VERSION=99999999999");
    bytes.replace("E_WDU_CONTROL=27", "E_WDU_CONTROL= -27 ");
    auto data = filledDataSet();
    ASSERT_EQ(open(write(QStringLiteral("integers.wdu"), bytes), *data), 0);
    EXPECT_EQ(deviceValue(*data, E_WDU_CPU_VERSION), CEditValue(0));
    EXPECT_EQ(deviceValue(*data, E_WDU_SW_VERSION), CEditValue(0));
    EXPECT_EQ(deviceValue(*data, E_WDU_PARAM_BLOCK_FIRST), CEditValue(256 - 27));   // a byte
}

TEST_F(LegacyFileTest, NegativeSingleBytesOfOlderFilesLoadAsTheBytesTheyStoodFor)
{
    QByteArray bytes = fixtureBytes(QStringLiteral("Predecessor.wdu"));
    // A byte written as a signed number gets its unsigned value back by adding 256: -56 becomes
    // 200, -2 becomes 254 and -128 becomes 128.
    bytes.replace("E_WDU_LOADMSG=80", "E_WDU_LOADMSG=-56");
    bytes.replace("E_MOT_POLP=4", "E_MOT_POLP=-2");
    bytes.replace("E_MOT_MODFRQ=8", "E_MOT_MODFRQ=-128");
    auto data = filledDataSet();
    ASSERT_EQ(open(write(QStringLiteral("signed.wdu"), bytes), *data), 0);
    EXPECT_EQ(deviceValue(*data, 41), CEditValue(200));
    EXPECT_EQ(motorValue(*data, 7, 2), CEditValue(254));
    EXPECT_EQ(motorValue(*data, 12, 2), CEditValue(128));
}

TEST_F(LegacyFileTest, PredecessorKeyWinsOverTheProgramsKey)
{
    QByteArray bytes = fixtureBytes(QStringLiteral("Predecessor.wdu"));
    // Only set 0 has the speed 1400, so only its section gets the second key. That key is placed
    // first with a different number, which shows that the predecessor's key wins by its name and
    // not by its position.
    bytes.replace("E_MOT_NMAX=1400\r\n", "E_P1V1_MOT_NMAX=7\r\nE_MOT_NMAX=1400\r\n");
    auto data = dataSet();
    ASSERT_EQ(open(write(QStringLiteral("keys.wdu"), bytes), *data), 0);
    EXPECT_EQ(motorValue(*data, 0, 0), CEditValue(1400));
}

TEST_F(LegacyFileTest, FileLargerThanAnyDataFileIsAFormatErrorAndNotRead)
{
    const QString huge = path(QStringLiteral("huge.wdu"));
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte above the limit. Resizing sets the length without writing contents, so the test
    // stays fast although the file counts as large.
    ASSERT_TRUE(file.resize(MAX_DATA_FILE_BYTES + 1));     // sparse: no time to write
    // Closed before reading, so that the readers below open a file of its final size.
    file.close();
    auto data = filledDataSet();
    const sSnapshot before = snapshot(*data);
    CLoadSaveFile reader(&m_texts);
    // Both entry points must apply the size limit and give a format error instead of searching the
    // file for a version line.
    EXPECT_EQ(reader.openConfigurationFile(huge, data.get()), CLoadSaveFile::RESULT_FORMAT_ERROR);
    EXPECT_EQ(reader.openMotorDataFile(huge, data.get(), 0), CLoadSaveFile::RESULT_FORMAT_ERROR);
    EXPECT_EQ(snapshot(*data), before);
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_F(LegacyFileTest, SmallFileTakesNoBufferOfTheLargestFilesSize)
{
    // The test is skipped where no limit can be set, because loading a small file would then prove
    // nothing about the size of the buffer.
    if (!CAddressSpaceLimit::isAvailable())
        GTEST_SKIP() << "the address space cannot be limited here";
    // In this style GoogleTest starts the test program again for the child process instead of only
    // forking, so the child runs the test from its beginning up to the EXPECT_EXIT.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto data = filledDataSet();
    const QString file = LEGACY_FIXTURES + QStringLiteral("Predecessor.wdu");
    // The limit applies only to the child process, so the other tests keep their memory. With half
    // of MAX_DATA_FILE_BYTES, a buffer for the largest file can't be had, while the small fixture
    // must still load. _Exit ends the child without running destructors or exit handlers; its code
    // is 0 only if the limit was active and the load gave 0.
    EXPECT_EXIT(
        {
            const CAddressSpaceLimit limit(MAX_DATA_FILE_BYTES / 2);
            const int result = open(file, *data);
            std::_Exit(limit.isActive() && result == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(LegacyFileTest, MissingFileGivesCannotOpen)
{
    auto data = filledDataSet();
    const sSnapshot before = snapshot(*data);
    EXPECT_EQ(open(path(QStringLiteral("missing.wdu")), *data), CLoadSaveFile::RESULT_CANNOT_OPEN);
    EXPECT_EQ(snapshot(*data), before);
    CLoadSaveFile file(&m_texts);
    // A null data set is answered with 1, here even for a path where no file exists.
    EXPECT_EQ(file.openConfigurationFile(path(QStringLiteral("x.wdu")), nullptr), 1);
}

// Corrupt files: no crash, no read out of bounds, and a failure leaves the data set as it was.

TEST_F(LegacyFileTest, TruncatedFileFailsAndKeepsTheDataSetUnlessItsEndIsWhole)
{
    const QByteArray whole = fixtureBytes(QStringLiteral("Predecessor.wdu"));
    // Offset of the bracket that opens the last closing line. A cut that is longer than this
    // offset still holds at least that bracket.
    const qsizetype lastClose = whole.lastIndexOf("[END_REMAININGDATA]");
    auto data = filledDataSet();
    const sSnapshot before = snapshot(*data);
    // Starts with the empty file and steps by 10 bytes, so the cuts fall inside keys, values,
    // section lines and line ends.
    for (qsizetype length = 0; length < whole.size(); length += 10) {
        const int result = open(write(QStringLiteral("cut.wdu"), whole.left(length)), *data);
        // From here on the last section counts as closed, and the load must succeed even though
        // the rest of its closing line may be cut off.
        if (length > lastClose) {
            EXPECT_EQ(result, 0) << "cut at " << length;
            // The successful load has changed the data set. A newly filled one equals the snapshot
            // taken before the loop, which later rounds compare with.
            data = filledDataSet();
            continue;
        }
        EXPECT_NE(result, 0) << "cut at " << length;
        EXPECT_EQ(snapshot(*data), before) << "cut at " << length;
    }
}

TEST_F(LegacyFileTest, FlippedBytesNeverCrashAndFailuresKeepTheDataSet)
{
    const QByteArray whole = fixtureBytes(QStringLiteral("Predecessor.wdu"));
    // The fixed seed makes the test repeatable: with the same standard library, a round that fails
    // has the same bytes again in the next run.
    std::mt19937 random(20240611);
    // Both bounds are included, hence the size minus one. The fixture must not be empty, or the
    // range would be invalid.
    std::uniform_int_distribution<qsizetype> position(0, whole.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    auto data = filledDataSet();
    const sSnapshot before = snapshot(*data);
    for (int round = 0; round < 200; ++round) {
        QByteArray bytes = whole;
        // Changes 1 to 8 bytes: round 0 one, round 7 eight, round 8 one again. The count depends
        // only on the round, so it stays fixed while the loop runs.
        for (int flip = 0; flip < 1 + round % 8; ++flip)
            bytes[position(random)] = char(byte(random));
        const int result = open(write(QStringLiteral("flipped.wdu"), bytes), *data);
        if (result != 0) {
            EXPECT_EQ(snapshot(*data), before) << "round " << round;
        } else {
            // A changed byte in a name or number may still give a valid file, so success is
            // allowed. The data set then has to be filled again to match the snapshot.
            data = filledDataSet();
        }
    }
}

TEST_F(LegacyFileTest, GarbageAndOverlongLinesAreRejected)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray noise(20000, '\0');
    for (char &character : noise)
        character = char(byte(random));
    // Besides noise and very long lines, some inputs begin like a real file and then break off: a
    // version line behind 199 blanks, or an unclosed section with a 900-character line. The last
    // one states its length of 35, three zero bytes, 31 characters and a line feed, because a
    // plain literal would end at the first zero.
    const QByteArray inputs[] = {
        noise,
        QByteArray(100000, 'A'),
        QByteArray(5000, '['),
        QByteArray(3000, '\n') + QByteArray(3000, '\r'),
        QByteArray("[BREVANTIX_88]") + QByteArray(1000, '=') + "\n",
        QByteArray(199, ' ') + "[KR50-CONFIG-DATA-VERSION-V1.0]\n[BEGIN_WDUINFODATA]\n",
        QByteArray("[KR50-CONFIG-DATA-VERSION-V1.0]\n[BEGIN_WDUINFODATA]\n")
            + QByteArray(900, 'k'),
        QByteArray("\0\0\0[KR50-CONFIG-DATA-VERSION-V1.0]\n", 35),
    };
    auto data = filledDataSet();
    const sSnapshot before = snapshot(*data);
    for (const QByteArray &bytes : inputs) {
        // The reason for the refusal is left open, since it depends on how far the reader gets
        // with each input. Only success is wrong.
        EXPECT_NE(open(write(QStringLiteral("garbage.wdu"), bytes), *data), 0);
        EXPECT_EQ(snapshot(*data), before);
    }
}

TEST_F(LegacyFileTest, VersionLineBehindAnOverlongLinePieceIsFound)
{
    // The version search reads 199 characters at a time: a piece of a longer line counts.
    QByteArray bytes = fixtureBytes(QStringLiteral("OldGeneration.wdu"));
    // Exactly 199 characters go in front of the version text, so the first piece takes just the
    // dashes and the second one starts at the opening bracket.
    bytes.replace("[KR50-CONFIG-DATA-VERSION-V1.0]\n",
                  QByteArray(199, '-') + "[KR50-CONFIG-DATA-VERSION-V1.0]\n");
    auto data = dataSet();
    EXPECT_EQ(open(write(QStringLiteral("long.wdu"), bytes), *data), 0);
}

// Reading motor files.

TEST_F(LegacyFileTest, MotorFileFillsOnlyTheTargetSet)
{
    auto data = filledDataSet();
    // Starts as the state before the load and is then changed in the positions that the file may
    // touch. The comparison at the end thus covers the other sets and the device values too.
    sSnapshot expected = snapshot(*data);
    CLoadSaveFile file(&m_texts);
    ASSERT_EQ(file.openMotorDataFile(LEGACY_FIXTURES + QStringLiteral("Predecessor.mot"),
                                     data.get(), 5),
              0);
    const struct
    {
        int id;
        CEditValue value;
    } motor[] = {
        {0, CEditValue(2800)}, {1, CEditValue(50)}, {2, CEditValue(60)}, {3, CEditValue(5)},
        {4, CEditValue(1.5)}, {5, CEditValue(3.0)}, {6, CEditValue(500.0)}, {7, CEditValue(2)},
        {8, CEditValue(0)}, {9, CEditValue(4.5)}, {10, CEditValue(5)}, {11, CEditValue(15)},
        {12, CEditValue(16)}, {13, CEditValue(0)}, {14, CEditValue(1)}, {15, CEditValue(0.25)},
        {16, CEditValue(0.0)}, {17, CEditValue(7.5)}, {18, CEditValue(-2.0)},
        {19, CEditValue(9)}, {20, CEditValue(QStringLiteral(u"L\u00fcfter"))},
    };
    // The positions of set 5 in the flat list: id 0 stands at 5 * MOTOR_DATA_COUNT. Id 21 is not
    // in the table, so its old value is expected to remain.
    for (const auto &entry : motor)
        expected.motor[5 * MOTOR_DATA_COUNT + entry.id] = entry.value;
    EXPECT_EQ(snapshot(*data), expected);          // the modified marker included
}

class LegacyMotorFileVariants : public LegacyFileTest,
                                public testing::WithParamInterface<sVariant>
{
};

TEST_P(LegacyMotorFileVariants, FailWithoutTouchingTheSet)
{
    const sVariant &c = GetParam();
    QByteArray bytes = fixtureBytes(QStringLiteral("Predecessor.mot"));
    ASSERT_TRUE(bytes.contains(c.from)) << c.from.toStdString();
    bytes.replace(c.from, c.to);
    auto data = filledDataSet();
    const sSnapshot before = snapshot(*data);
    CLoadSaveFile file(&m_texts);
    // Set 2 exists, so each refusal comes from the contents of the file and not from the set
    // number.
    EXPECT_EQ(file.openMotorDataFile(write(QStringLiteral("variant.mot"), bytes), data.get(), 2),
              c.result);
    EXPECT_EQ(snapshot(*data), before);
}

// A motor file needs its own version line; that of a data file is not accepted. Its section
// carries no number, so [BEGIN_MOTORDATA_2] doesn't count as the motor section.
INSTANTIATE_TEST_SUITE_P(Files, LegacyMotorFileVariants, testing::Values(
    sVariant{"noVersionLine", "[KR50-MOTOR-DATA-VERSION-V1.0]", "[KR50-MOTOR]", NO_VERSION},
    sVariant{"dataFileVersionLine", "[KR50-MOTOR-DATA-VERSION-V1.0]",
             "[KR50-CONFIG-DATA-VERSION-V1.0]", NO_VERSION},
    sVariant{"noMotorSection", "[BEGIN_MOTORDATA]", "[BEGIN_MOTORDATA_2]", NO_SECTION},
    sVariant{"sectionNotClosed", "[END_MOTORDATA]", "END", NO_SECTION}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LegacyFileTest, MotorFileRefusesASetOutsideTheDataSet)
{
    auto data = filledDataSet();
    const sSnapshot before = snapshot(*data);
    CLoadSaveFile file(&m_texts);
    const QString motorFile = LEGACY_FIXTURES + QStringLiteral("Predecessor.mot");
    // Sets are counted from 0 and the last one is 7, so 8 and -1 are the nearest numbers outside.
    // The file itself is valid here, so the 1 can only come from the set number.
    EXPECT_EQ(file.openMotorDataFile(motorFile, data.get(), 8), 1);
    EXPECT_EQ(file.openMotorDataFile(motorFile, data.get(), -1), 1);
    EXPECT_EQ(file.openMotorDataFile(path(QStringLiteral("none.mot")), data.get(), 0),
              CLoadSaveFile::RESULT_CANNOT_OPEN);
    EXPECT_EQ(snapshot(*data), before);
}

// Writing data files.

class LegacyWriteTest : public LegacyFileTest
{
protected:
    /// The data set behind the hand-written Written.wdu and Written.mot.
    std::unique_ptr<CCustomData> writableDataSet()
    {
        auto data = dataSet();
        // The lambda returns void, which ASSERT_EQ needs; the enclosing function returns a
        // pointer. A failed assertion leaves only the lambda, so the remaining values are still
        // set and the test is marked as failed.
        const auto set = [&data](int id, const CEditValue &value) {
            ASSERT_EQ(data->setData(CWduData(id), value), 0) << "device id " << id;
        };
        set(E_WDUGL_CODE_ART_NUMBER, CEditValue(QStringLiteral("047.80.5023A")));
        set(E_WDU_LOGIC_CODE, CEditValue(int(E_DEVICE_80_50)));
        set(E_WDU_CPU_VERSION, CEditValue(300));               // low 8 bits: 44
        set(E_WDU_PRINTCODE, CEditValue(-1));
        set(E_WDU_POWERCODE, CEditValue(23.9));                // a real in an integer slot
        set(E_WDU_SW_VERSION, CEditValue(260));
        set(E_WDU_SW_DATE, CEditValue(QStringLiteral("12.03.2004")));
        set(E_WDU_SW_NAME, CEditValue(QStringLiteral("KR50")));
        set(E_WDU_SW_IDENT, CEditValue(QStringLiteral(u"Ident \u00fc\u4e2d")));
        set(E_WDU_DEVICE_TYPE, CEditValue(QStringLiteral("047.80.5023A")));
        set(E_WDU_DEVICE_NUM, CEditValue(QStringLiteral("1234567890")));
        set(43, CEditValue(50));
        set(42, CEditValue(short(100)));
        set(39, CEditValue(10.0));
        set(41, CEditValue(80));
        set(33, CEditValue(27));
        set(E_WDU_MODIFIED, CEditValue(MODIFIED));
        // Several values don't have the type of their slot, such as 100.7 for an integer, the
        // integer 2 for a real and a char or short for a number. They show how the writer converts
        // them, while 1e-5 and 1e20 show how it writes very small and large reals.
        const struct
        {
            int id;
            CEditValue value;
        } motor[] = {
            {20, CEditValue(QStringLiteral(u"Pumpe S\u00fcd"))}, {0, CEditValue(1450)},
            {1, CEditValue(100.7)}, {2, CEditValue(short(120))}, {4, CEditValue(2)},
            {5, CEditValue(5.25)}, {6, CEditValue(1000.0)}, {7, CEditValue(char(4))},
            {8, CEditValue(101)}, {9, CEditValue(2.75)}, {10, CEditValue(-10)},
            {11, CEditValue(20)}, {12, CEditValue(8)}, {13, CEditValue(1)}, {14, CEditValue(3)},
            {15, CEditValue(0.5)}, {16, CEditValue(-1.25)}, {17, CEditValue(1e-5)},
            {18, CEditValue(1e20)}, {19, CEditValue(5)},
        };
        // Uses EXPECT because this function returns a value. After the loop set 1 gets a name with
        // a line break, which must not split its line in the written file.
        for (const auto &entry : motor)
            EXPECT_EQ(data->setData(CMotorData(entry.id), entry.value, 0), 0);
        (void)data->setData(CMotorData(20), CEditValue(QStringLiteral("first line\nsecond line")),
                            1);
        return data;
    }

    // Leaves out the list of changed texts, so these tests also cover a save whose caller does not
    // ask for that report.
    int save(const QString &name, CAdvData &data)
    {
        CLoadSaveFile file(&m_texts);
        return file.saveConfigurationFile(path(name), &data);
    }
};

TEST_F(LegacyWriteTest, DataFileIsWrittenExactlyAsTheFormatSays)
{
    auto data = writableDataSet();
    ASSERT_EQ(save(QStringLiteral("out.wdu"), *data), 0);
    const QByteArray expected = fixtureBytes(QStringLiteral("Written.wdu"));
    const QByteArray written = read(QStringLiteral("out.wdu"));
    // Comparing the lines first makes a failure readable, because GoogleTest then names the lines
    // that differ. The byte comparison after it is the actual requirement.
    EXPECT_EQ(linesOf(written), linesOf(expected));
    EXPECT_EQ(written, expected);
    // The save has stored the data set, so it no longer counts as modified.
    EXPECT_EQ(deviceValue(*data, E_WDU_MODIFIED), CEditValue(0));
}

TEST_F(LegacyWriteTest, MotorFileIsWrittenExactlyAsTheFormatSays)
{
    auto data = writableDataSet();
    CLoadSaveFile file(&m_texts);
    ASSERT_EQ(file.saveMotorDataFile(path(QStringLiteral("out.mot")), data.get(), 0), 0);
    const QByteArray written = read(QStringLiteral("out.mot"));
    const QByteArray expected = fixtureBytes(QStringLiteral("Written.mot"));
    EXPECT_EQ(linesOf(written), linesOf(expected));
    EXPECT_EQ(written, expected);
    // A motor file holds one set only. Saving it must leave the marker alone, since the rest of
    // the data set is still unsaved.
    EXPECT_EQ(deviceValue(*data, E_WDU_MODIFIED), CEditValue(MODIFIED));
}

TEST_F(LegacyWriteTest, ProgramWrittenDataFileLoadsBackWithItsMotorData)
{
    // Every value already in the type of its slot, so each comes back equal.
    auto source = dataSet();
    (void)source->setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(QStringLiteral("047.80.7015B")));
    (void)source->setData(E_WDU_LOGIC_CODE, CEditValue(int(E_DEVICE_80_70)));
    const int integerIds[] = {11, 13, 14, 15, 33, 39, 41, 42, 43};
    // Gives 33 for id 11 and 129 for id 43. The numbers differ from id to id and stay within a
    // byte, so slots of a single byte return them unchanged.
    for (const int id : integerIds)
        (void)source->setData(CWduData(id), CEditValue(id * 3 % 250));
    // The motor ids stored as reals. The other ids up to 19 are integers, and id 20 is the name.
    const int realIds[] = {4, 5, 6, 9, 15, 16, 17, 18};
    for (int set = 0; set < MOTOR_SETS; ++set) {
        for (int id = 0; id <= 19; ++id) {
            const bool real = std::find(std::begin(realIds), std::end(realIds), id)
                              != std::end(realIds);
            // Reals are sums of eighths, exact in binary, so they can return from their text
            // unchanged: set 1, id 4 gives 10.25 + 0.5 - 3.5 = 7.25. Integers may be negative: set
            // 0, id 10 gives -370, set 2, id 10 gives 1630.
            const CEditValue value = real ? CEditValue(set * 10.25 + id / 8.0 - 3.5)
                                          : CEditValue(set * 1000 - id * 37);
            (void)source->setData(CMotorData(id), value, set);
        }
        const QString name = QStringLiteral(u"M\u00f6tor %1").arg(set);
        (void)source->setData(CMotorData(20), CEditValue(name), set);
    }
    ASSERT_EQ(save(QStringLiteral("trip.wdu"), *source), 0);

    auto target = filledDataSet();
    ASSERT_EQ(open(path(QStringLiteral("trip.wdu")), *target), 0);
    for (const int id : integerIds)
        EXPECT_EQ(deviceValue(*target, id), deviceValue(*source, id)) << "device id " << id;
    for (const int id : {21, 22, 23, 24, 25, 26, 27, 28})
        EXPECT_EQ(deviceValue(*target, id), deviceValue(*source, id)) << "device id " << id;
    for (int set = 0; set < MOTOR_SETS; ++set) {
        for (int id = 0; id <= 20; ++id) {
            // Id 3 does not return from the file, because the reader stores the number of the set.
            // For set 2 the source holds 2000 - 111 = 1889, but 2 is expected.
            const CEditValue expected = id == 3 ? CEditValue(set) : motorValue(*source, id, set);
            EXPECT_EQ(motorValue(*target, id, set), expected) << "set " << set << " id " << id;
        }
    }
    EXPECT_EQ(m_boxes.count(), 0);
}

// One text that is put into each text field, and the form in which the file may hold it. The two
// are equal if the writer has nothing to replace.
struct sLegacyTextCase
{
    const char *name;
    QString text;
    QString written;                    ///< as the file holds it; cut to the line elsewhere
};

void PrintTo(const sLegacyTextCase &textCase, std::ostream *out)
{
    *out << textCase.name;
}

class LegacyTextRoundTrip : public LegacyWriteTest,
                            public testing::WithParamInterface<sLegacyTextCase>
{
};

// Every text field with one text: the reader gives back each as the file holds it, and every
// changed one is reported.
TEST_P(LegacyTextRoundTrip, ReaderGivesBackWhatTheWriterReports)
{
    const sLegacyTextCase &c = GetParam();
    // Listed in the order of the file. A section name stands only at the first key of its section;
    // nullptr means that the key belongs to the section read last.
    const struct
    {
        const char *section;
        const char *key;
        int id;
    } deviceTexts[] = {
        {"[BEGIN_WDUINFODATA]", "E_WDU_SW_DATE", 16}, {nullptr, "E_WDU_SW_NAME", 17},
        {nullptr, "E_WDU_SW_TYPE", 18}, {nullptr, "E_WDU_SW_IDENT", 19},
        {"[BEGIN_DEVICEDATA]", "E_WDU_DEVICE_TYPE", 5}, {nullptr, "E_WDU_DEVICE_NUM", 6},
        {nullptr, "E_WDU_DEVICE_DATE", 7}, {nullptr, "E_WDU_DEVICE_HWV", 8},
        {nullptr, "E_WDU_DEVICE_EPROM", 9},
    };
    const QString motorKey = QStringLiteral("E_P1V1_MOT_NAME");
    // The line limit covers key, equals sign and value. The 15 characters of the motor name's key
    // leave MAX_LINE_LENGTH - 16 for the text, and a shorter key leaves more, so the same long
    // text is cut at a different place for each field.
    const auto written = [&c](const QString &key) {
        return c.written.left(CLegacyLineReader::MAX_LINE_LENGTH - key.size() - 1);
    };
    auto data = writableDataSet();
    for (const auto &text : deviceTexts)
        ASSERT_EQ(data->setData(CWduData(text.id), CEditValue(c.text)), 0);
    // The speed stands in the same section as the name and differs per set. It would come back
    // wrong if a text such as "c=E_MOT_NMAX=9" were taken for a key or ended the section early.
    for (int set = 0; set < MOTOR_SETS; ++set) {
        (void)data->setData(CMotorData(20), CEditValue(c.text), set);
        (void)data->setData(CMotorData(0), CEditValue(1000 + set), set);
    }
    CLoadSaveFile writer(&m_texts);
    ChangedTexts changed;
    ASSERT_EQ(writer.saveConfigurationFile(path(QStringLiteral("texts.wdu")), data.get(),
                                           &changed),
              0);

    auto target = filledDataSet();
    ASSERT_EQ(open(path(QStringLiteral("texts.wdu")), *target), 0);
    for (int set = 0; set < MOTOR_SETS; ++set) {
        EXPECT_EQ(motorValue(*target, 20, set), CEditValue(written(motorKey))) << "set " << set;
        EXPECT_EQ(motorValue(*target, 0, set), CEditValue(1000 + set)) << "set " << set;
    }
    EXPECT_EQ(motorValue(*target, 5, 0), CEditValue(5.25));
    // the reader skips the device texts; its own section reading gives them
    CLegacyLineReader file(read(QStringLiteral("texts.wdu")));
    QStringList lines;
    for (const auto &text : deviceTexts) {
        // The reader moves forwards through the file, so the two sections must be asked for in
        // this order. The lines are cleared first, so that no key of the former section is found.
        if (text.section) {
            lines.clear();
            ASSERT_EQ(CLoadSaveFile::readSection(file, lines, QLatin1String(text.section)), 0);
        }
        const QString key = QLatin1String(text.key);
        EXPECT_EQ(CLoadSaveFile::keyValue(lines, key), written(key)) << text.key;
    }

    // The report holds the device texts first, with -1 in place of a set, then the motor names by
    // ascending set. Unchanged texts get no entry. "Pump [2]" changes everywhere and gives nine
    // device entries and one for each set.
    ChangedTexts expected;
    for (const auto &text : deviceTexts) {
        if (written(QLatin1String(text.key)) != c.text)
            expected.append({-1, c.text, written(QLatin1String(text.key))});
    }
    for (int set = 0; set < MOTOR_SETS; ++set) {
        if (written(motorKey) != c.text)
            expected.append({set, c.text, written(motorKey)});
    }
    // Has to be fatal, because the loop below uses the same index in both lists.
    ASSERT_EQ(changed.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(changed[i].motorSet, expected[i].motorSet) << i;
        EXPECT_EQ(changed[i].original, expected[i].original) << i;
        EXPECT_EQ(changed[i].written, expected[i].written) << i;
    }
    EXPECT_EQ(m_boxes.count(), 0);
}

// Written as UTF-8 bytes, so the text does not depend on the encoding of the source file. Its case
// expects each character back unchanged.
const QString WINDOWS_1252 = QString::fromUtf8(
    "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f\xc3\x84\xc3\xa9\xc2\xa0\xc2\xa1\xc2\xbf\xc3\xbf"
    "\xe2\x82\xac\xe2\x80\x9a\xc6\x92\xe2\x80\x9e\xe2\x80\xa6\xe2\x80\xa0\xe2\x80\xa1"
    "\xcb\x86\xe2\x80\xb0\xc5\xa0\xe2\x80\xb9\xc5\x92\xc5\xbd\xe2\x80\x98\xe2\x80\x99"
    "\xe2\x80\x9c\xe2\x80\x9d\xe2\x80\xa2\xe2\x80\x93\xe2\x80\x94\xcb\x9c\xe2\x84\xa2"
    "\xc5\xa1\xe2\x80\xba\xc5\x93\xc5\xbe\xc5\xb8");
// The longest text a CEditValue takes, longer than the reader's line, so the writer has to cut it
// for each key.
const QString LONG_TEXT(CEditValue::MAX_TEXT_LENGTH, u'x');

INSTANTIATE_TEST_SUITE_P(Texts, LegacyTextRoundTrip, testing::Values(
    sLegacyTextCase{"openingBracket", QStringLiteral("Pump [2]"), QStringLiteral("Pump (2]")},
    sLegacyTextCase{"sectionLine", QStringLiteral("[END_MOTORDATA_0]"),
                    QStringLiteral("(END_MOTORDATA_0]")},
    sLegacyTextCase{"closingBracketAndEquals", QStringLiteral("a]b=c=E_MOT_NMAX=9"),
                    QStringLiteral("a]b=c=E_MOT_NMAX=9")},
    sLegacyTextCase{"blanksAround", QStringLiteral("  lead and trail  "),
                    QStringLiteral("  lead and trail  ")},
    sLegacyTextCase{"blanksOnly", QStringLiteral("   "), QStringLiteral("   ")},
    sLegacyTextCase{"windows1252", WINDOWS_1252, WINDOWS_1252},
    sLegacyTextCase{"notInWindows1252", QString::fromUtf8("\xe4\xb8\xad \xc3\xbc \xf0\x9f\x98\x80"),
                    QString::fromUtf8("? \xc3\xbc ??")},
    sLegacyTextCase{"lineEndsAndZero", QStringLiteral("a\r\nb") + QChar(0) + u'c',
                    QStringLiteral("a  b c")},
    sLegacyTextCase{"longerThanTheReadersLine", LONG_TEXT, LONG_TEXT}),
    [](const auto &info) { return std::string(info.param.name); });

// A device code and a protection value that together make a data set unfit for the old format.
struct sRefusal
{
    const char *name;
    int logicCode;
    int protection;
};

void PrintTo(const sRefusal &refusal, std::ostream *out)
{
    *out << refusal.name;
}

class LegacyWriteRefusals : public LegacyWriteTest, public testing::WithParamInterface<sRefusal>
{
};

TEST_P(LegacyWriteRefusals, GiveWrongTypeAndTouchNoFile)
{
    const sRefusal &c = GetParam();
    auto data = writableDataSet();
    (void)data->setData(E_WDU_LOGIC_CODE, CEditValue(c.logicCode));
    (void)data->setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(c.protection));
    // An existing file and a new name are both tried: a refusal must neither overwrite the one nor
    // create the other. The check therefore has to come before the target file is opened for
    // writing.
    write(QStringLiteral("old.wdu"), "old contents");
    EXPECT_FALSE(CLoadSaveFile::isLegacyWritable(*data));
    CLoadSaveFile file(&m_texts);
    EXPECT_EQ(save(QStringLiteral("old.wdu"), *data), CLoadSaveFile::RESULT_WRONG_FILE_TYPE);
    EXPECT_EQ(save(QStringLiteral("new.wdu"), *data), CLoadSaveFile::RESULT_WRONG_FILE_TYPE);
    EXPECT_EQ(file.saveMotorDataFile(path(QStringLiteral("new.mot")), data.get(), 0),
              CLoadSaveFile::RESULT_WRONG_FILE_TYPE);
    EXPECT_EQ(read(QStringLiteral("old.wdu")), QByteArray("old contents"));
    // The pattern covers both new.wdu and new.mot, so an empty list shows that neither save left a
    // file behind.
    EXPECT_EQ(QDir(m_directory.path()).entryList({"new.*"}), QStringList());
    EXPECT_EQ(deviceValue(*data, E_WDU_MODIFIED), CEditValue(MODIFIED));
}

// The first case has a device that can be written and fails through the protection alone. The
// others have no protection and fail through the device alone.
INSTANTIATE_TEST_SUITE_P(DataSets, LegacyWriteRefusals, testing::Values(
    sRefusal{"knowHowProtected", E_DEVICE_80_50, PROTECTION_ON},
    sRefusal{"protocol2Device", E_DEVICE_80_71, 0},
    sRefusal{"protocol3Device", E_DEVICE_81_10, 0},
    sRefusal{"unknownDevice", E_DEVICE_UNKNOWN, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LegacyWriteTest, FailedWriteKeepsTheModifiedMarker)
{
    auto data = writableDataSet();
    // The directory does not exist, so the file can't be created. The marker may be cleared only
    // after a successful write, or the user's changes would look saved.
    EXPECT_EQ(save(QStringLiteral("no/such/dir/out.wdu"), *data),
              CLoadSaveFile::RESULT_CANNOT_CREATE);
    EXPECT_EQ(deviceValue(*data, E_WDU_MODIFIED), CEditValue(MODIFIED));
}

TEST_F(LegacyWriteTest, SaveReplacesALongerOldFileWhole)
{
    // The old contents are longer than the new ones. If they were overwritten without being cut
    // off, a tail of z characters would remain behind the new text.
    write(QStringLiteral("out.wdu"), QByteArray(20000, 'z'));
    auto data = writableDataSet();
    ASSERT_EQ(save(QStringLiteral("out.wdu"), *data), 0);
    EXPECT_EQ(read(QStringLiteral("out.wdu")), fixtureBytes(QStringLiteral("Written.wdu")));
}

// The INI-style motor file of the oldest generation.

TEST_F(LegacyFileTest, IniMotorFileFillsSetsByTheirSections)
{
    // The section number is the number of the set counted from 0, so [Motor_1] fills set 1.
    // [Motor_8] lies behind the last set and must not make the load fail.
    const QString ini = write(QStringLiteral("old.ini"),
                              "[Motor_1]\nMotor_type=9\nRated_speed_(RPM)=1450\n"
                              "Rated_current_(A)=2.5\nDecelleration_(Rev/s^2)=x\n"
                              "[Motor_8]\nRated_speed_(RPM)=1\n");
    auto data = filledDataSet();
    CLoadSaveFile file(&m_texts);
    ASSERT_EQ(file.openOldMotorDataFile(ini, data.get()), 0);
    // Here the type comes from the file, 9 instead of the set number 1. A data file load would
    // store the set number in this slot.
    EXPECT_EQ(motorValue(*data, 3, 1), CEditValue(9));
    EXPECT_EQ(motorValue(*data, 0, 1), CEditValue(1450));
    EXPECT_EQ(motorValue(*data, 4, 1), CEditValue(2.5));
    // The "x" in the file is not a number and reads as 0, which replaces the -1002 from
    // filledDataSet().
    EXPECT_EQ(motorValue(*data, 2, 1), CEditValue(0));
    EXPECT_EQ(motorValue(*data, 3, 4), CEditValue(4));      // missing section: defaults
    EXPECT_EQ(motorValue(*data, 5, 4), CEditValue(0.0));
    EXPECT_EQ(motorValue(*data, 19, 4), CEditValue(-1019)); // not in the format
}

// Error boxes.

TEST_F(LegacyFileTest, EachResultShowsItsText)
{
    // Result codes and the number of their text. Codes 131 and 133 share text 3, so the code can't
    // be told from the text alone.
    const struct
    {
        int code;
        const char *text;
    } cases[] = {
        {128, "text 4"}, {129, "text 7"}, {131, "text 3"}, {132, "text 5"}, {133, "text 3"},
        {134, "text 2"}, {135, "text 6"},
    };
    const CLoadSaveFile file(&m_texts);
    for (const auto &c : cases) {
        // The recorder collects boxes over the whole test, so it is emptied to count those of each
        // code separately.
        m_boxes.clear();
        file._showMessage(c.code);
        ASSERT_EQ(m_boxes.count(), 1) << c.code;
        EXPECT_EQ(m_boxes.last().text, QLatin1String(c.text)) << c.code;
        EXPECT_EQ(m_boxes.last().caption, QStringLiteral("Caption"));
        EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
    }
    m_boxes.clear();
    // 0 and 1 are ordinary results, 130 is a gap between the codes with a text, and 136 and -1 lie
    // outside them. None of them may open a box.
    for (const int silent : {0, 1, 130, 136, -1})
        file._showMessage(silent);
    EXPECT_EQ(m_boxes.count(), 0);

    // Without a text file the box must still appear, with a fixed text in place of the missing
    // one.
    const CLoadSaveFile withoutTexts(nullptr);
    withoutTexts._showMessage(134);
    ASSERT_EQ(m_boxes.count(), 1);
    EXPECT_EQ(m_boxes.last().text, QLatin1String(CTextFile::TEXT_NO_FILE));
}

TEST_F(LegacyFileTest, RealConversionReportsOncePerObject)
{
    CLoadSaveFile file(&m_texts);
    EXPECT_EQ(file.strTof64(QStringLiteral("1.5"), 0.0), 1.5);
    EXPECT_EQ(file.strTof64(QStringLiteral(" -2E3 "), 0.0), -2000.0);
    // Empty text gives the default passed in, here 4.0, and does not count as malformed.
    EXPECT_EQ(file.strTof64(QString(), 4.0), 4.0);
    EXPECT_EQ(m_boxes.count(), 0);
    // The decimal sign is the point whatever the locale, so a comma makes the number malformed.
    EXPECT_EQ(file.strTof64(QStringLiteral("1,5"), 0.0), 0.0);
    // Rejected although the C library's own conversion accepts it. It is the second bad value of
    // this object, so the count stays at 1.
    EXPECT_EQ(file.strTof64(QStringLiteral("nan"), 0.0), 0.0);
    EXPECT_EQ(m_boxes.count(), 1);
    // The memory of having reported belongs to the object, so a new one shows a box of its own and
    // the count rises to 2. Hexadecimal notation is malformed here too.
    CLoadSaveFile another(&m_texts);
    EXPECT_EQ(another.strTof64(QStringLiteral("0x10"), 0.0), 0.0);
    EXPECT_EQ(m_boxes.count(), 2);
}
} // namespace
