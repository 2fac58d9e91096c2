/*
 * Checks that a simulator state survives being saved to a JSON file and loaded again, and that
 * unusable files are refused with a reason. States start from stateOf() for an article or from
 * unusualState() and are mostly compared as a whole, so a difference shows without a check for
 * each field. The file tests work in a temporary directory made for each of them. One test takes
 * its state from a running simulator instead, and another saves to a file system that it fills up.
 */
#include "CDevSimFixture.h"

#include "../CFullFileSystem.h"

#include "NDevSimStateFile.h"
#include "NDevSimText.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace NDevSimTest;

namespace
{
// Every field away from its default, so a field the file forgets shows.
sDevSimState unusualState()
{
    sDevSimState state = stateOf(QStringLiteral("047.80.7105A"));
    state.printCode = 99;
    state.cpuVersion = 7;
    state.softwareVersion = -2;
    state.softwareYear = 2024;
    state.softwareMonth = 2;
    state.softwareDay = 29;
    state.softwareName = QStringLiteral("Q");
    state.softwareType = QStringLiteral("zz");
    // Letters outside ASCII here, and the quotes and the line break further down, come back intact
    // only if the file encodes and escapes them properly.
    state.softwareIdent = QStringLiteral("ÄÖ€");
    state.serialNumber = QStringLiteral("SN 1");
    state.productionDate = QStringLiteral("01.02.2003");
    state.hardwareVersion = QStringLiteral("HW \"quoted\"");
    state.epromId = QStringLiteral("E9");
    state.hardwareConfig = QStringLiteral("line\nbreak");
    state.parameterBlock[59] = char(0xFE);
    // Byte 85 is the last of the 86 in a motor set, set 7 the last of eight, and error 9 below the
    // last of ten, so a loop that stops one short shows.
    state.motorSets[7][85] = char(0x01);
    state.activeMotorSet = 6;
    state.passwordFlags = 3;
    state.password = QStringLiteral("pw");
    // The two ends of the signed 16-bit range; the refused files below try 40000, which lies
    // beyond it.
    state.errors[9] = {-32768, 32767, -1};
    // All 32 bits are set, which a signed 32-bit number could not hold as a positive value.
    state.statusWord = 0xFFFFFFFF;
    state.speedReference = 655350;
    state.pendingError = -5;
    state.actual = {-100, 65535, 1, 2, 12340, {1, 2, 3, 4, 5, 65535}, 7};
    state.locked = true;
    state.bootLoader = true;
    state.firmwarePrepared = true;
    // Two records of different length, 4 and 3 bytes, so neither their borders nor their order can
    // get lost unnoticed.
    state.firmwareRecords = {hex("0010AABB"), hex("0020CC")};
    state.measurementData = QByteArray(11, char(0x11));
    state.debugData = QByteArray(11, char(0x22));
    return state;
}

class NDevSimStateFileFixture : public testing::Test
{
protected:
    QString path(const char *name) const { return m_directory.filePath(QLatin1String(name)); }

    // Writes the content as it stands. The file is closed, and so flushed, when out goes out of
    // scope, so a load after this call sees all of it.
    void write(const QString &file, const QByteArray &content)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }

    QTemporaryDir m_directory;
};
} // namespace

TEST_F(NDevSimStateFileFixture, RoundTripKeepsEveryField)
{
    const sDevSimState saved = unusualState();
    QString error;
    ASSERT_TRUE(NDevSimStateFile::save(path("state.json"), saved, &error)) << error.toStdString();
    // Starts from another article, whose parameter block is 9 bytes long, so a field that load()
    // leaves alone cannot match by chance.
    sDevSimState loaded = stateOf(QStringLiteral("047.80.5023"));
    ASSERT_TRUE(NDevSimStateFile::load(path("state.json"), &loaded, &error))
        << error.toStdString();
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(QDir(m_directory.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("state.json")}) << "no temporary file is left";
}

TEST_F(NDevSimStateFileFixture, DeviceRunStartsAtTheDefaultRate)
{
    sDevSimState saved = unusualState();
    // The rate is not carried over by the file: a state saved at 115200 comes back at 19200.
    saved.baudRate = 115200;
    ASSERT_TRUE(NDevSimStateFile::save(path("state.json"), saved));
    sDevSimState loaded;
    ASSERT_TRUE(NDevSimStateFile::load(path("state.json"), &loaded));
    EXPECT_EQ(loaded.baudRate, 19200);
}

TEST_F(CDevSimFixture, StateFileHoldsWhatTheProgramWrote)
{
    startSimulator(stateOf(QStringLiteral("047.80.3105A")));
    QByteArray motor(86, '\0');
    // The 4 matches the index looked up in motorSets at the end.
    motor[1] = char(4);
    // Offset 70 plus 16 bytes is 86, so the name fills the tail and the block keeps its length.
    motor.replace(70, 16, NDevSimText::field(QStringLiteral("SPINDLE 4"), 16));
    motor[2] = char(0x04);
    motor[3] = char(0xD2);
    ASSERT_TRUE(command(38, motor));
    // Sends the password padded to 8 characters; it has to come back from the file as "key",
    // without the padding.
    ASSERT_TRUE(command(42, hex("0100") + NDevSimText::field(QStringLiteral("key"), 8)
                                + "    "));
    QTemporaryDir directory;
    const QString file = directory.filePath(QStringLiteral("after.json"));
    ASSERT_TRUE(NDevSimStateFile::save(file, sim().state()));

    sDevSimState loaded;
    ASSERT_TRUE(NDevSimStateFile::load(file, &loaded));
    EXPECT_EQ(loaded.motorSets[4], motor);
    EXPECT_EQ(loaded.password, QLatin1String("key"));
    EXPECT_EQ(loaded.passwordFlags, 1);
}

TEST_F(NDevSimStateFileFixture, PartialFileChangesOnlyItsFields)
{
    const sDevSimState base = stateOf(QStringLiteral("047.80.3105A"));
    sDevSimState state = base;
    ASSERT_TRUE(NDevSimStateFile::fromJson(
        R"({"format": "devsim state", "version": 1, "password": "abc",
            "statusWord": "0x00000104"})", &state));
    // Only the two fields named in the file may differ from the base; the others keep what the
    // caller's state held before.
    sDevSimState expected = base;
    expected.password = QStringLiteral("abc");
    // The file gives the status word as hexadecimal text; the same value as a plain number, 260,
    // is among the refused files.
    expected.statusWord = 0x104;
    EXPECT_EQ(state, expected);
}

TEST_F(NDevSimStateFileFixture, FileOfAnotherArticleStartsFromItsDefaults)
{
    // A file that names another article must not mix with the state it is loaded into: the result
    // is that article's default state, with its own block of 9 bytes instead of the old one.
    sDevSimState state = stateOf(QStringLiteral("047.80.3105A"));
    ASSERT_TRUE(NDevSimStateFile::fromJson(
        R"({"format": "devsim state", "version": 1, "article": "047.80.5023"})", &state));
    EXPECT_EQ(state, stateOf(QStringLiteral("047.80.5023")));
    EXPECT_EQ(state.parameterBlock.size(), 9);
}

namespace
{
// One refused file. The name becomes part of the test's name, so it has to be unique and made of
// letters and digits.
struct sBadFileCase
{
    const char *name;
    QByteArray json;
    const char *mentions;       ///< the error message names this
};

// Takes the parameter through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class NDevSimBadStateFile : public NDevSimStateFileFixture,
                            public testing::WithParamInterface<sBadFileCase>
{
};

// Builds a file with a valid head and one further field, so that only this field can be the reason
// for a refusal. The value is inserted as raw JSON, so texts bring their own quotes: "password"
// with 5 gives a number, with "\"x\"" a text.
QByteArray withField(const char *key, const char *value)
{
    return QByteArray(R"({"format": "devsim state", "version": 1, ")") + key + "\": " + value
           + "}";
}
} // namespace

TEST_P(NDevSimBadStateFile, IsRefusedWithItsReasonAndLeavesTheState)
{
    const sBadFileCase &c = GetParam();
    const QString file = path("bad.json");
    write(file, c.json);
    // A copy kept for comparison: a refused file must not leave the state half changed.
    const sDevSimState before = stateOf(QStringLiteral("047.80.3105A"));
    sDevSimState state = before;
    QString error;
    EXPECT_FALSE(NDevSimStateFile::load(file, &state, &error));
    EXPECT_TRUE(error.contains(file)) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String(c.mentions))) << error.toStdString();
    EXPECT_EQ(state, before);
}

// Several cases are right except for one thing. The eight motor sets have the right number but
// only one byte each, and the ten errors are complete but end with 40000, above 32767. The
// password has nine characters where the field takes eight. For the article the message must name
// the value, ABC, and not just the key. The function at the end names each test after its case
// instead of its index.
INSTANTIATE_TEST_SUITE_P(Files, NDevSimBadStateFile, testing::Values(
    sBadFileCase{"notJson", "{\"format\": ", "no JSON"},
    sBadFileCase{"array", "[1, 2]", "no object"},
    sBadFileCase{"otherFormat", R"({"format": "x", "version": 1})", "format"},
    sBadFileCase{"newerVersion", R"({"format": "devsim state", "version": 2})", "version"},
    sBadFileCase{"unknownKey", withField("pasword", "\"x\""), "pasword"},
    sBadFileCase{"shortMotorSet", withField("motorSets", R"(["00", "00", "00", "00", "00", "00",
        "00", "00"])"), "motorSets"},
    sBadFileCase{"sevenMotorSets", withField("motorSets", R"(["00", "00", "00", "00", "00",
        "00", "00"])"), "motorSets"},
    sBadFileCase{"badHex", withField("parameterBlock", "\"0G\""), "parameterBlock"},
    sBadFileCase{"oddHex", withField("debugData", "\"123\""), "debugData"},
    sBadFileCase{"wrongBlockLength", withField("parameterBlock", "\"00 01\""),
                 "parameterBlock"},
    sBadFileCase{"protocolTypeTooBig", withField("protocolType", "300"),
                 "protocolType"},
    sBadFileCase{"fraction", withField("cpuVersion", "1.5"), "cpuVersion"},
    sBadFileCase{"textAsNumber", withField("password", "5"), "password"},
    sBadFileCase{"passwordTooLong", withField("password", "\"123456789\""),
                 "password"},
    sBadFileCase{"statusWordNumber", withField("statusWord", "260"), "statusWord"},
    sBadFileCase{"errorsTooFew", withField("errors", "[[1, 2, 3]]"), "errors"},
    sBadFileCase{"errorOutOfRange", withField("errors", R"([[1,2,3],[1,2,3],[1,2,3],[1,2,3],
        [1,2,3],[1,2,3],[1,2,3],[1,2,3],[1,2,3],[40000,0,0]])"), "errors"},
    sBadFileCase{"actualValueUnknown", withField("actualValues", R"({"torque": 1})"),
                 "torque"},
    sBadFileCase{"activeSet8", withField("activeMotorSet", "8"), "activeMotorSet"},
    sBadFileCase{"noArticle", withField("article", "\"ABC\""), "ABC"},
    sBadFileCase{"flagAsNumber", withField("locked", "1"), "locked"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(NDevSimStateFileFixture, MissingFileIsNamed)
{
    sDevSimState state;
    QString error;
    EXPECT_FALSE(NDevSimStateFile::load(path("absent.json"), &state, &error));
    EXPECT_TRUE(error.contains(path("absent.json"))) << error.toStdString();
}

TEST_F(NDevSimStateFileFixture, UnwritablePlaceIsReported)
{
    QString error;
    // save() does not create missing directories, so it fails and names the full path.
    EXPECT_FALSE(NDevSimStateFile::save(path("no/such/dir/state.json"), unusualState(), &error));
    EXPECT_TRUE(error.contains(path("no/such/dir/state.json"))) << error.toStdString();
}

TEST_F(NDevSimStateFileFixture, SaveOnAFullDiskFailsAndKeepsTheOldFile)
{
    CFullFileSystem disk(path("full"));
    ASSERT_TRUE(disk.isMade());
    const QString file = disk.path(QStringLiteral("state.json"));
    ASSERT_TRUE(NDevSimStateFile::save(file, stateOf(QStringLiteral("047.80.5023"))));
    // Opens the file anew on each call, so it sees what the disk holds at that moment; a file that
    // cannot be opened gives an empty array.
    const auto contents = [&file] {
        QFile saved(file);
        return saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray();
    };
    const QByteArray old = contents();
    ASSERT_TRUE(disk.fill());
    // With no space left the save must fail without touching the old file, and the directory
    // listing below shows that no half-written file stays beside it.
    EXPECT_FALSE(NDevSimStateFile::save(file, unusualState()));
    EXPECT_EQ(contents(), old);
    EXPECT_EQ(disk.fileNames(), QStringList{"state.json"});
}
