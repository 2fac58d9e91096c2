/*
 * Drives CDeviceFile through good, odd and unreadable catalogues and compares its answers with
 * fixed tables. The first group of tests opens small fixture files or writes its own into a
 * temporary directory; the second opens the shipped catalogue and checks rules that its entries
 * must meet together. Queries answer 0 or 1 and hand their data out through arguments, so the
 * tests preset these with marker values such as "old", "kept" or -9 to see what a call replaced,
 * appended to or left alone. A recorder catches the message boxes, which lets a test count them
 * and compare their text.
 */
#include "CAdvData.h"
#include "CArticleNum.h"
#include "CDeviceFile.h"

#include "CMessageBoxRecorder.h"
#include "CTestInstallation.h"
#include "NSafeFile.h"
#include "NSystem.h"
#include "NXmlDocument.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace NSDataConst;

namespace
{
const QString FIXTURE_DIR = QStringLiteral(QVN_FIXTURE_DIR "/catalogue/");
const QString SHIPPED_CATALOGUE = QStringLiteral(QVN_RESOURCE_DIR "/Ini/Device.xml");
const QString OPEN_FAILED_TEXT = QStringLiteral("Unable to open Device list.");

// Type 72 has no code of its own here, although the shipped catalogue holds such devices; they are
// met through the list of all entries instead.
constexpr EDeviceType ALL_CODES[] = {
    E_DEVICE_80_50, E_DEVICE_80_30, E_DEVICE_80_70, E_DEVICE_80_31, E_DEVICE_80_71,
    E_DEVICE_80_99, E_DEVICE_81_10, E_DEVICE_82_10,
};

class CDeviceFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_directory.isValid());
        ASSERT_NO_FATAL_FAILURE(m_installation.create());
        ASSERT_NO_FATAL_FAILURE(m_installation.installShippedTexts(QStringLiteral("Main")));
    }

    // Needs an empty recorder, because it asserts that no box was shown. A loop that provokes
    // boxes has to clear the recorder before it calls this again.
    void openFixture(const QString &name = QStringLiteral("Device.xml"))
    {
        ASSERT_EQ(m_catalogue.openFile(FIXTURE_DIR + name), 0);
        ASSERT_EQ(m_boxes.count(), 0);
    }
    // The file object closes when the function returns, so the bytes are written out before the
    // catalogue opens the path. A second call with the same name replaces the content.
    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        const QString path = m_directory.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir m_directory;
    CTestInstallation m_installation;
    // Declared before the catalogue, so it is destroyed after it and is in place for the
    // catalogue's whole life.
    CMessageBoxRecorder m_boxes;
    CDeviceFile m_catalogue;
};

const QString OTHER_ROOT = QStringLiteral("Its root element is not \"qvndevicetypes\".");
QString notWellFormedAt(int line)
{
    return QStringLiteral("Its text is not well-formed XML at line %1.").arg(line);
}

struct sBrokenCase
{
    const char *name;
    QByteArray content;             ///< null: no file; "/": a folder
    QString reason;                 ///< below the file's name in the box
};

/// A catalogue whose elements are nested one level deeper than a document may be.
QByteArray tooDeepCatalogue()
{
    // The root takes one level itself, so MAX_DEPTH elements inside it exceed the limit by one:
    // with the 32 levels named in the expected box text, 33 elements are open at once.
    QByteArray text = "<qvndevicetypes>";
    for (int level = 0; level < NXmlDocument::MAX_DEPTH; ++level)
        text += "<e>";
    // The tags are closed again so that the text is well-formed and its depth is the one reason to
    // refuse it.
    for (int level = 0; level < NXmlDocument::MAX_DEPTH; ++level)
        text += "</e>";
    return text + "</qvndevicetypes>";
}

// The box names the file and why it was refused, in the words the catalogue editor uses, and
// the store answers as an empty catalogue.
TEST_F(CDeviceFileTest, CatalogueThatCannotBeReadShowsOneBoxWithTheReasonAndAnswersAsEmpty)
{
    const sBrokenCase cases[] = {
        {"missing", QByteArray(), NSystem::errorText(ENOENT)},
        {"folder", "/", NSystem::errorText(EISDIR)},
        {"otherRoot",
         "<KqConfigData Version=\"1.0\"><device><dev_80><dev_047.80.3112A>"
         "<dclinkvoltage Type=\"STRING\">325</dclinkvoltage>"
         "</dev_047.80.3112A></dev_80></device></KqConfigData>",
         OTHER_ROOT},
        {"rootCase", "<QvnDeviceTypes Version=\"1.0\"/>", OTHER_ROOT},
        {"notXml", "qvndevicetypes", notWellFormedAt(1)},
        {"unclosed", "<qvndevicetypes Version=\"1.0\"><device>", notWellFormedAt(1)},
        {"empty", "", notWellFormedAt(1)},
        {"tooDeep", tooDeepCatalogue(),
         QStringLiteral("Its elements are nested deeper than 32 levels.")},
        {"badBytes",
         "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>\n<qvndevicetypes>\n"
         "<!-- \xE4 -->\n</qvndevicetypes>\n",
         QStringLiteral("Line 3 holds bytes that its encoding US-ASCII does not have.")},
        {"unknownEncoding",
         "<?xml version=\"1.0\" encoding=\"windows-950\"?>\n<qvndevicetypes/>\n",
         QStringLiteral("Its encoding windows-950 is not supported.")},
    };
    for (const sBrokenCase &c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        openFixture();                                  // a good catalogue is replaced
        EXPECT_TRUE(m_catalogue.isLoaded());
        QString path = m_directory.filePath(QString::fromLatin1(c.name));
        if (c.content == "/")
            ASSERT_TRUE(QDir().mkpath(path));
        else if (!c.content.isNull())
            path = writeFile(QString::fromLatin1(c.name), c.content);
        // The good catalogue opened just before must not survive a failed open. The article asked
        // for below, 047.80.3112A, is in that fixture, so finding it would mean that old entries
        // were still there.
        EXPECT_EQ(m_catalogue.openFile(path), 1);
        ASSERT_EQ(m_boxes.count(), 1);
        EXPECT_EQ(m_boxes.last().text, OPEN_FAILED_TEXT + "\n\n" + path + "\n" + c.reason);
        EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
        EXPECT_EQ(m_boxes.last().buttons, EMsgButtons::Ok);
        EXPECT_FALSE(m_catalogue.isLoaded());

        QStringList list = {"old"};
        // The device list counts an empty catalogue as a success and empties the list, whereas the
        // volt class list below answers 1.
        EXPECT_EQ(m_catalogue.getDevList(&list), 0);
        EXPECT_TRUE(list.isEmpty());
        NSTypeDef::sDevData data;
        EXPECT_EQ(m_catalogue.getDeviceData(QStringLiteral("047.80.3112A"), data), 1);
        int voltage = 7;
        EXPECT_EQ(m_catalogue.getVoltValue(QStringLiteral("a"), voltage), 1);
        EXPECT_EQ(voltage, 7);
        EXPECT_EQ(m_catalogue.getVoltIDList(&list), 1);
        // After a failed open there is still a document to print, merely one without devices. A
        // store that never opened a file answers 1 instead, as XmlTextNeedsADocument shows.
        EXPECT_EQ(m_catalogue.getXML(&list), 0);
        EXPECT_FALSE(list.join(u'\n').contains(QStringLiteral("dev_")));
    }
}

// The line of the first fault, as xmllint names it.
TEST_F(CDeviceFileTest, CatalogueThatIsNotWellFormedNamesTheLineOfItsFirstFault)
{
    const struct
    {
        const char *name;
        QByteArray content;
        int line;
    } cases[] = {
        {"tagMismatch",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qvndevicetypes>\n<device>\n"
         "<dev_80></dev_81>\n</device>\n</qvndevicetypes>\n",
         4},
        {"controlCharacter", "<qvndevicetypes>\n<device>\n<x>a\x01b</x>\n</device>\n"
                             "</qvndevicetypes>\n", 3},
        {"controlCharacterAfterCrLf", "<qvndevicetypes>\r\n<device>\r\n\x02</device>\r\n"
                                      "</qvndevicetypes>\r\n", 3},
        {"endsInsideTheRoot", "<qvndevicetypes>\n<device>\n</device>\n", 4},
        {"attributeTwice", "<qvndevicetypes>\n<device a=\"1\" a=\"2\"/>\n</qvndevicetypes>\n",
         2},
        {"undeclaredEntity", "<qvndevicetypes>\n\n<a>&foo;</a>\n</qvndevicetypes>\n", 3},
        {"utf16", QByteArray("\xFF\xFE<\0r\0>\0\n\0\n\0<\0/\0x\0>\0", 20), 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        const QString path = writeFile(QString::fromLatin1(c.name), c.content);
        EXPECT_EQ(m_catalogue.openFile(path), 1);
        ASSERT_EQ(m_boxes.count(), 1);
        EXPECT_EQ(m_boxes.last().text,
                  OPEN_FAILED_TEXT + "\n\n" + path + "\n" + notWellFormedAt(c.line));
        EXPECT_FALSE(m_catalogue.isLoaded());
    }
}

TEST_F(CDeviceFileTest, FileWrittenAsUtf16WithByteOrderMarkLoads)
{
    QFile fixture(FIXTURE_DIR + QStringLiteral("Device.xml"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(fixture.readAll());
    // The declaration has to agree with the bytes written below, so the encoding name is changed
    // along with the encoding itself.
    text.replace(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"UTF-16\""));
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QString path = writeFile(QStringLiteral("Device.xml"), encoder(text));
    ASSERT_EQ(m_catalogue.openFile(path), 0);
    EXPECT_EQ(m_catalogue.getFilename(), path);
    QStringList list;
    ASSERT_EQ(m_catalogue.getDevList(&list, E_DEVICE_82_10), 0);
    EXPECT_EQ(list, QStringList{"047.82.1015"});
}

// The catalogue is read and parsed once and taken as parsed, not written out and parsed again.
TEST_F(CDeviceFileTest, CatalogueIsReadAndParsedOnce)
{
    const QString path = FIXTURE_DIR + QStringLiteral("Device.xml");
    // Both counters may already include opens by earlier tests in the same process, so the test
    // compares differences and not totals.
    const quint64 readsBefore = NSafeFile::readCount(path);
    const quint64 parsesBefore = NXmlDocument::parseCount();
    openFixture();
    EXPECT_EQ(NSafeFile::readCount(path) - readsBefore, 1U);
    EXPECT_EQ(NXmlDocument::parseCount() - parsesBefore, 1U);
    QStringList list;
    ASSERT_EQ(m_catalogue.getDevList(&list, E_DEVICE_82_10), 0);
    EXPECT_EQ(list, QStringList{"047.82.1015"});
}

TEST_F(CDeviceFileTest, DeviceListOfAllSeriesKeepsOnlyDeviceEntriesWithoutPrefix)
{
    openFixture();
    QStringList list = {"old"};
    ASSERT_EQ(m_catalogue.getDevList(&list), 0);
    // The order is not sorted: 047.80.5012A follows 047.80.7223A. A query that sorted its result
    // would fail here.
    EXPECT_EQ(list, (QStringList{"047.80.3112A", "047.80.3122A", "047.80.3124Y",
                                 "047.80.5015A", "047.80.5022B", "047.80.7123A",
                                 "047.80.7223A", "047.80.5012A", "047.80.7105A",
                                 "047.81.1022", "047.81.2022", "047.81.1005",
                                 "047.82.1015"}));
}

struct sCodeListCase
{
    // Held as int so that the table can also carry a number that is no device type, such as 12345;
    // the call casts it.
    int code;
    QStringList entries;
};

TEST_F(CDeviceFileTest, DeviceListOfALogicCodeTakesTheEntriesOfItsPrefix)
{
    openFixture();
    // The entries keep their relative order from the full list. For 80_50 this gives 5015A, 5022B
    // and then 5012A, which stands after the type 70 devices there. 047.81.2022 is missing under
    // 81_10, since its type is 20.
    const sCodeListCase cases[] = {
        {E_DEVICE_80_31, {"047.80.3112A", "047.80.3122A", "047.80.3124Y"}},
        {E_DEVICE_80_50, {"047.80.5015A", "047.80.5022B", "047.80.5012A"}},
        {E_DEVICE_80_71, {"047.80.7123A", "047.80.7105A"}},   // type 72 is never listed by code
        {E_DEVICE_80_30, {}},
        {E_DEVICE_81_10, {"047.81.1022", "047.81.1005"}},
        {E_DEVICE_82_10, {"047.82.1015"}},
        {E_DEVICE_UNKNOWN, {}},
        {12345, {}},
    };
    for (const sCodeListCase &c : cases) {
        SCOPED_TRACE(c.code);
        QStringList list = {"old"};
        // A code without devices, known or not, is no error: the answer is 0 and the old content
        // of the list is gone.
        ASSERT_EQ(m_catalogue.getDevList(&list, EDeviceType(c.code)), 0);
        EXPECT_EQ(list, c.entries);
    }
}

TEST_F(CDeviceFileTest, NullListIsRefusedByEveryListQuery)
{
    // With a catalogue open and devices of 80_31 at 230 V in it, the null pointer is the reason
    // left for a refusal.
    openFixture();
    EXPECT_EQ(m_catalogue.getDevList(nullptr), 1);
    EXPECT_EQ(m_catalogue.getDevList(nullptr, E_DEVICE_80_31), 1);
    EXPECT_EQ(m_catalogue.getPowerList(E_DEVICE_80_31, nullptr), 1);
    EXPECT_EQ(m_catalogue.getPowerList(E_DEVICE_80_31, 230, nullptr), 1);
    EXPECT_EQ(m_catalogue.getVoltIDList(nullptr), 1);
    EXPECT_EQ(m_catalogue.getVoltValueList(nullptr), 1);
    EXPECT_EQ(m_catalogue.getXML(nullptr), 1);
}

struct sDeviceDataCase
{
    const char *article;
    int result;
    NSTypeDef::sDevData data;
};

TEST_F(CDeviceFileTest, DeviceDataOfAnArticleReadsTheEntryOfItsSeries)
{
    openFixture();
    // Marks each field with a value that no catalogue entry has, so a field that still reads -9
    // was not written.
    const NSTypeDef::sDevData untouched = {.dcLinkVoltage = -9, .power = -9.0, .currentS1 = -9.0,
                                           .currentPeak = -9.0};
    // A result of 1 does not mean that the data is unchanged. 5015A has no voltage and is refused,
    // yet its power and currents are filled in. An unknown entry of a known series sets the
    // voltage to 0 and leaves the rest, while an unknown series touches nothing. 5022B goes the
    // other way: its unreadable voltage becomes 0 with a result of 0, and the currents it lacks
    // keep their old values.
    const sDeviceDataCase cases[] = {
        {.article = "047.80.3112A", .result = 0,
         .data = {.dcLinkVoltage = 325, .power = 1.5, .currentS1 = 7.0, .currentPeak = 14.5}},
        // voltage written as INT32
        {.article = "047.80.3124Y", .result = 0,
         .data = {.dcLinkVoltage = 565, .power = 3.0, .currentS1 = 7.2, .currentPeak = 14.4}},
        // trailing blanks are dropped
        {.article = "047.82.1015 \t", .result = 0,
         .data = {.dcLinkVoltage = 565, .power = 0.75, .currentS1 = 2.3, .currentPeak = 4.6}},
        {.article = "047.81.1022", .result = 0,
         .data = {.dcLinkVoltage = 565, .power = 1.5, .currentS1 = 4.1, .currentPeak = 8.2}},
        // no voltage: unknown
        {.article = "047.80.5015A", .result = 1,
         .data = {.dcLinkVoltage = 0, .power = 0.75, .currentS1 = 4.0, .currentPeak = 8.0}},
        // voltage no number; no currents
        {.article = "047.80.5022B", .result = 0,
         .data = {.dcLinkVoltage = 0, .power = 1.5, .currentS1 = -9.0, .currentPeak = -9.0}},
        // no such entry
        {.article = "047.80.3199A", .result = 1,
         .data = {.dcLinkVoltage = 0, .power = -9.0, .currentS1 = -9.0, .currentPeak = -9.0}},
        // no such series
        {.article = "047.83.1015", .result = 1, .data = untouched},
        {.article = "047.8x.1015", .result = 1, .data = untouched},
        {.article = "", .result = 1, .data = untouched},
    };
    for (const sDeviceDataCase &c : cases) {
        SCOPED_TRACE(c.article);
        // Starts from the markers again for each case; otherwise values of the previous device
        // could pass for fields that were read.
        NSTypeDef::sDevData data = untouched;
        EXPECT_EQ(m_catalogue.getDeviceData(QString::fromLatin1(c.article), data), c.result);
        EXPECT_EQ(data.dcLinkVoltage, c.data.dcLinkVoltage);
        EXPECT_DOUBLE_EQ(data.power, c.data.power);
        EXPECT_DOUBLE_EQ(data.currentS1, c.data.currentS1);
        EXPECT_DOUBLE_EQ(data.currentPeak, c.data.currentPeak);
    }
}

TEST_F(CDeviceFileTest, VoltClassesGiveTheirLettersAndVoltages)
{
    openFixture();
    QStringList list = {"old"};
    ASSERT_EQ(m_catalogue.getVoltIDList(&list), 0);
    EXPECT_EQ(list, (QStringList{"a", "b", "q", "y"}));       // the comment is no class
    list = QStringList{"old"};
    ASSERT_EQ(m_catalogue.getVoltValueList(&list), 0);
    // The two lists do not run in step: with q left out, 400 is the third voltage but belongs to
    // y, the fourth letter.
    EXPECT_EQ(list, (QStringList{"230", "100", "400"}));      // q has no INT32 voltage

    // Case does not matter, and an empty letter stands for 400. A letter that is unknown, or known
    // but without a usable voltage like q, is refused and leaves the argument at -5.
    const struct
    {
        const char *letter;
        int result;
        int voltage;
    } letters[] = {{.letter = "", .result = 0, .voltage = 400},
                   {.letter = "A", .result = 0, .voltage = 230},
                   {.letter = "a", .result = 0, .voltage = 230},
                   {.letter = "B", .result = 0, .voltage = 100},
                   {.letter = "x", .result = 1, .voltage = -5},
                   {.letter = "q", .result = 1, .voltage = -5},
                   {.letter = "Y", .result = 0, .voltage = 400}};
    for (const auto &c : letters) {
        SCOPED_TRACE(c.letter);
        int voltage = -5;
        EXPECT_EQ(m_catalogue.getVoltValue(QString::fromLatin1(c.letter), voltage), c.result);
        EXPECT_EQ(voltage, c.voltage);
    }
}

struct sVoltIdCase
{
    int code;
    int voltage;
    int result;
    const char *letter;
};

TEST_F(CDeviceFileTest, VoltClassLetterOfAVoltageDependsOnTheSeries)
{
    openFixture();
    // In series 80 the voltage has to match a class, and the letter comes back as a capital
    // although the class list gives small ones. Series 81 and 82 have no letter: they accept any
    // voltage, even 12345, and return an empty string. A refused call keeps the old text.
    const sVoltIdCase cases[] = {
        {.code = E_DEVICE_80_31, .voltage = 230, .result = 0, .letter = "A"},
        {.code = E_DEVICE_80_50, .voltage = 400, .result = 0, .letter = "Y"},
        {.code = E_DEVICE_80_99, .voltage = 100, .result = 0, .letter = "B"},
        {.code = E_DEVICE_80_71, .voltage = 230, .result = 0, .letter = "A"},
        {.code = E_DEVICE_80_31, .voltage = 50, .result = 1, .letter = "kept"},
        {.code = E_DEVICE_80_31, .voltage = 0, .result = 1, .letter = "kept"},
        {.code = E_DEVICE_81_10, .voltage = 230, .result = 0, .letter = ""},
        {.code = E_DEVICE_82_10, .voltage = 12345, .result = 0, .letter = ""},
        {.code = E_DEVICE_UNKNOWN, .voltage = 230, .result = 1, .letter = "kept"},
        {.code = 12345, .voltage = 230, .result = 1, .letter = "kept"},
    };
    for (const sVoltIdCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " / " << c.voltage);
        QString letter = QStringLiteral("kept");
        EXPECT_EQ(m_catalogue.getVoltIDStr(EDeviceType(c.code), c.voltage, letter), c.result);
        EXPECT_EQ(letter, QString::fromLatin1(c.letter));
    }
}

TEST_F(CDeviceFileTest, PowerListsAppendInDocumentOrderWithOneOrTwoDecimals)
{
    openFixture();
    QStringList list = {"kept"};
    ASSERT_EQ(m_catalogue.getPowerList(E_DEVICE_80_31, &list), 0);
    // Unlike the device list, the power list is appended to, so "kept" stays in front. A whole
    // number still gets one decimal, "3.0", and 2.25 keeps both of its own.
    EXPECT_EQ(list, (QStringList{"kept", "1.5", "2.25", "3.0"}));

    list = QStringList{"kept"};
    ASSERT_EQ(m_catalogue.getPowerList(E_DEVICE_80_31, 230, &list), 0);
    // 3.0 drops out because its device, 047.80.3124Y, belongs to class y with 400 V.
    EXPECT_EQ(list, (QStringList{"kept", "1.5", "2.25"}));
    list.clear();
    // Series 82 has no volt class, so the 999 is not used to filter. The same voltage is refused
    // for 80_31 below, and that call leaves the list as this one filled it.
    ASSERT_EQ(m_catalogue.getPowerList(E_DEVICE_82_10, 999, &list), 0);
    EXPECT_EQ(list, QStringList{"0.75"});
    EXPECT_EQ(m_catalogue.getPowerList(E_DEVICE_80_31, 999, &list), 1);
    EXPECT_EQ(list, QStringList{"0.75"});
}

struct sDeviceStrCase
{
    int code;
    int voltage;
    double power;
    int result;
    const char *name;
};

TEST_F(CDeviceFileTest, DeviceOfTypeVoltageAndPowerIsFoundByExactPower)
{
    openFixture();
    // The voltage picks the class letter and the power then has to be equal, with no tolerance:
    // 230 V and 2.25 give 047.80.3122A, but 2.2500001 finds nothing. For 81_10 the voltage plays
    // no part, so 0 is accepted.
    const sDeviceStrCase cases[] = {
        {.code = E_DEVICE_80_31, .voltage = 230, .power = 2.25, .result = 0,
         .name = "047.80.3122A"},
        {.code = E_DEVICE_80_31, .voltage = 400, .power = 3.0, .result = 0,
         .name = "047.80.3124Y"},
        // that power has another volt class
        {.code = E_DEVICE_80_31, .voltage = 230, .power = 3.0, .result = 1, .name = "kept"},
        {.code = E_DEVICE_80_31, .voltage = 230, .power = 2.2500001, .result = 1, .name = "kept"},
        {.code = E_DEVICE_80_31, .voltage = 999, .power = 1.5, .result = 1, .name = "kept"},
        {.code = E_DEVICE_81_10, .voltage = 0, .power = 1.5, .result = 0, .name = "047.81.1022"},
        {.code = E_DEVICE_80_71, .voltage = 230, .power = 2.2, .result = 0,
         .name = "047.80.7123A"},
        {.code = E_DEVICE_UNKNOWN, .voltage = 230, .power = 1.5, .result = 1, .name = "kept"},
    };
    for (const sDeviceStrCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " / " << c.voltage << " / " << c.power);
        QString name = QStringLiteral("kept");
        EXPECT_EQ(m_catalogue.getDeviceStr(EDeviceType(c.code), c.voltage, c.power, name),
                  c.result);
        EXPECT_EQ(name, QString::fromLatin1(c.name));
    }
}

TEST_F(CDeviceFileTest, XmlTextHasTwoBlanksForEveryTab)
{
    openFixture(QStringLiteral("Tabs.xml"));
    QStringList list = {"old"};
    ASSERT_EQ(m_catalogue.getXML(&list), 0);
    const QString text = list.join(u'\n');
    EXPECT_FALSE(text.contains(u'\t'));
    EXPECT_TRUE(list.contains(QStringLiteral("  <device>")));
    EXPECT_TRUE(list.contains(QStringLiteral("    <dev_82>")));
    // Tabs inside an element's text are replaced as well, not just those that indent a line.
    EXPECT_TRUE(text.contains(QStringLiteral(">5  65</dclinkvoltage>")));
    EXPECT_TRUE(list.front().startsWith(QStringLiteral("<?xml")));
    // The last entry is the end tag itself, so the final line break of the text leaves no empty
    // entry behind.
    EXPECT_EQ(list.back(), QStringLiteral("</qvndevicetypes>"));
}

TEST_F(CDeviceFileTest, XmlTextNeedsADocument)
{
    QStringList list = {"old"};
    EXPECT_EQ(m_catalogue.getXML(&list), 1);
    EXPECT_EQ(list, QStringList{"old"});
}

// The catalogue that comes with the installation.
class CShippedCatalogueTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so the tests below can rely on an
        // open catalogue.
        ASSERT_EQ(m_catalogue.openFile(SHIPPED_CATALOGUE), 0);
        ASSERT_EQ(m_boxes.count(), 0);
    }

    CMessageBoxRecorder m_boxes;
    CDeviceFile m_catalogue;
};

TEST_F(CShippedCatalogueTest, EveryDeviceTypeHasDevicesOfEachOfItsVoltages)
{
    for (const EDeviceType code : ALL_CODES) {
        SCOPED_TRACE(int(code));
        QStringList voltages;
        // The voltages come from CAdvData and not from the catalogue, so this fails when the two
        // disagree on what a device type offers.
        ASSERT_EQ(CAdvData::getVoltageList(code, &voltages), 0);
        for (const QString &voltage : std::as_const(voltages)) {
            SCOPED_TRACE(voltage.toStdString());
            QString letter;
            ASSERT_EQ(m_catalogue.getVoltIDStr(code, voltage.toInt(), letter), 0);
            QStringList powers;
            ASSERT_EQ(m_catalogue.getPowerList(code, voltage.toInt(), &powers), 0);
            EXPECT_GE(powers.size(), 2);
        }
    }
}

TEST_F(CShippedCatalogueTest, EveryDeviceResolvesToPlausibleDataAndBackToItsEntry)
{
    QStringList entries;
    ASSERT_EQ(m_catalogue.getDevList(&entries), 0);
    ASSERT_FALSE(entries.isEmpty());
    QStringList types;
    for (const QString &entry : std::as_const(entries)) {
        SCOPED_TRACE(entry.toStdString());
        const CArticleNum article(entry);
        // The article number must give back exactly the text it was built from; the comparisons
        // further down rely on that form.
        ASSERT_EQ(article.getDotArticle(), entry);
        const EDeviceType code = CBaseData::getDeviceType(article);
        ASSERT_NE(code, E_DEVICE_UNKNOWN);
        // Series and type are joined, so 047.80.5015A adds "8050".
        types << article.getSeries() + article.getType();

        NSTypeDef::sDevData data;
        ASSERT_EQ(m_catalogue.getDeviceData(entry, data), 0);
        EXPECT_GT(data.dcLinkVoltage, 0);
        EXPECT_GT(data.power, 0.0);
        EXPECT_GT(data.currentS1, 0.0);
        EXPECT_GT(data.currentPeak, data.currentS1);

        int voltage = 0;
        ASSERT_EQ(m_catalogue.getVoltValue(article.getLetter(), voltage), 0);
        // The mains voltage of the class may not exceed the DC link voltage of the device, as with
        // 230 and 325 or 400 and 565 in the fixture.
        EXPECT_LE(voltage, data.dcLinkVoltage);
        if (article.getType() == QStringLiteral("72"))
            continue;                                   // listed under no logic code
        QString name;
        // Looks the entry up again from its own data. The power is the very number just read, so
        // the exact comparison holds. Two entries with the same type, voltage and power would fail
        // here, because one name is returned for both.
        ASSERT_EQ(m_catalogue.getDeviceStr(code, voltage, data.power, name), 0);
        EXPECT_EQ(name, entry);
    }
    // The first occurrence of each pair stays, so the expected list also fixes the order in which
    // the types first appear in the catalogue.
    types.removeDuplicates();
    EXPECT_EQ(types, (QStringList{"8050", "8030", "8070", "8031", "8071", "8072", "8099",
                                  "8110", "8210"}));
}

TEST_F(CShippedCatalogueTest, EveryVoltClassLetterHasAVoltage)
{
    QStringList letters;
    ASSERT_EQ(m_catalogue.getVoltIDList(&letters), 0);
    EXPECT_EQ(letters, (QStringList{"a", "b", "x", "y"}));
    QStringList voltages;
    ASSERT_EQ(m_catalogue.getVoltValueList(&voltages), 0);
    // A class without a usable voltage would make this list shorter than the letters, as q does in
    // the fixture.
    EXPECT_EQ(voltages.size(), letters.size());
}
} // namespace
