/*
 * Saves data sets as data files and motor files, loads such files and compares values, element
 * names and bytes. The round-trip tests write a data set filled from one seed and load the file
 * into a second one filled from another seed, so that leftovers of the target can show up as
 * differences. Tests for damaged or incomplete input build their file from a CPlainDataFile, in
 * which they set or remove single items. On disk the text is scrambled, so a test that looks at
 * the XML unscrambles it first. The last group compares complete files with stored golden texts.
 */
#include "CCustomDataFile.h"

#include "CDataFileFixture.h"

#include "NVersion.h"

#include <QDate>
#include <QDomDocument>
#include <QLocale>

#include <gtest/gtest.h>

#include <string>

using namespace NSDataConst;

namespace
{
// QVN_FIXTURE_DIR must expand to a string literal, since it is joined with the following literal
// at compile time. Reference.xml is the readable form of Reference.qvn; a change to one needs the
// same change in the other.
const QString REFERENCE_XML = QStringLiteral(QVN_FIXTURE_DIR "/datafiles/Reference.xml");
const QString REFERENCE_QVN = QStringLiteral(QVN_FIXTURE_DIR "/datafiles/Reference.qvn");
const QString GOLDEN_DIR = QStringLiteral(QVN_FIXTURE_DIR "/datafiles/golden/");

struct sDeviceCase
{
    const char *name;
    const char *article;
    int logicCode;
};

// Tests also pick rows by position: 0, 4 and 8 stand for type80_50, type80_71 and type82_10. New
// rows therefore belong at the end. The article 047.80.7223A shares its logic code with
// 047.80.7123A, so the code alone does not identify the article.
const sDeviceCase DEVICE_TYPES[] = {
    {"type80_50", "047.80.5015A", E_DEVICE_80_50},
    {"type80_30", "047.80.3012A", E_DEVICE_80_30},
    {"type80_70", "047.80.7023A", E_DEVICE_80_70},
    {"type80_31", "047.80.3112A", E_DEVICE_80_31},
    {"type80_71", "047.80.7123A", E_DEVICE_80_71},
    {"type80_72", "047.80.7223A", E_DEVICE_80_71},
    {"development", "047.80.9923A", E_DEVICE_80_99},
    {"type81_10", "047.81.1022", E_DEVICE_81_10},
    {"type82_10", "047.82.1015", E_DEVICE_82_10},
    {"unknown", "047.83.1015", E_DEVICE_UNKNOWN},
};

// Collects the direct child elements in document order, leaving out text and comments. Comparing
// the list thus also finds swapped, doubled and surplus elements.
QStringList childNames(const QDomElement &element)
{
    QStringList names;
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names.append(e.tagName());
    return names;
}

// Counts from 0 and pads with zeros: the prefix md_par_ with 35 numbers and 3 digits gives
// md_par_000 to md_par_034. A number wider than the given digits is not shortened.
QStringList numberedNames(const char *prefix, int count, int digits)
{
    QStringList names;
    for (int number = 0; number < count; ++number) {
        names.append(QString::fromLatin1(prefix)
                     + QString::number(number).rightJustified(digits, u'0'));
    }
    return names;
}

// Walks down from the root element, whose own name is not part of the path, and takes the first
// child of each name. A missing step gives a null element whose children are null as well, so a
// wrong path ends in an empty text or list.
QDomElement path(const QDomDocument &document, const QString &elements)
{
    QDomElement node = document.documentElement();
    for (const QString &part : elements.split(u'/'))
        node = node.firstChildElement(part);
    return node;
}

class CCustomDataFileTest : public CDataFileFixture
{
protected:
    QDomDocument documentOf(const QString &path)
    {
        QDomDocument document;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(document.setContent(NTestScramble::unscrambled(readFile(path))));
        return document;
    }
    std::unique_ptr<CCustomData> filledDataSet(const sDeviceCase &device, int seed)
    {
        auto data = dataSet(QString::fromLatin1(device.article), device.logicCode);
        fill(*data, seed);
        return data;
    }
};

class DeviceTypeRoundTrip : public CCustomDataFileTest,
                            public testing::WithParamInterface<sDeviceCase>
{
};

// Apart from the first row, the target starts as another device than the file's, so article
// number, logic code and identity texts must all be replaced by the load. The expected values pass
// through asLoaded, except where the source value has to come back exactly as it is.
TEST_P(DeviceTypeRoundTrip, DataFileBringsBackEveryStoredValueWithItsType)
{
    const auto source = filledDataSet(GetParam(), 1);
    source->setData(E_WDU_PASSWORD, CEditValue(QStringLiteral("geheim")));
    source->setData(E_WDU_WRITE_PROTECTION, CEditValue(ON));
    // Each text ends with its own id, so two items exchanged in the file would be noticed.
    for (int id = E_WDU_DEVICE_TYPE; id <= E_WDU_DEVICE_HWCONF; ++id)
        source->setData(CWduData(id), CEditValue(QStringLiteral("device text %1").arg(id)));
    const QString file = filePath(QStringLiteral("roundtrip.qvn"));
    CCustomDataFile saving(source.get(), file);
    ASSERT_EQ(saving.saveConfigurationFile(file), 0);

    const auto target = filledDataSet(DEVICE_TYPES[0], 2);
    CCustomDataFile loading(target.get(), file);
    ASSERT_EQ(loading.openConfigurationFile(file), 0);
    for (int id = E_WDU_PARAM_BLOCK_FIRST; id <= E_WDU_PARAM_BLOCK_LAST; ++id)
        EXPECT_EQ(target->getData(CWduData(id)), asLoaded(source->getData(CWduData(id))))
            << "parameter " << id;
    for (int set = 0; set < MOTOR_SETS; ++set) {
        for (int id = 0; id < MOTOR_DATA_COUNT; ++id) {
            EXPECT_EQ(target->getData(CMotorData(id), set),
                      asLoaded(source->getData(CMotorData(id), set)))
                << "motor set " << set << " id " << id;
        }
    }
    EXPECT_EQ(target->getData(E_WDUGL_CODE_ART_NUMBER), source->getData(E_WDUGL_CODE_ART_NUMBER));
    for (int id = E_WDU_DEVICE_TYPE; id <= E_WDU_SW_IDENT; ++id)    // the file's device
        EXPECT_EQ(target->getData(CWduData(id)), asLoaded(source->getData(CWduData(id))))
            << "identity " << id;
    // Compared with the logic code of the test row and not with the source: for the article
    // 047.80.7223A this is E_DEVICE_80_71.
    EXPECT_EQ(target->getData(E_WDU_LOGIC_CODE), CEditValue(GetParam().logicCode));
    for (int id = E_WDU_ART_GROUP; id <= E_WDU_VOLTAGE_BASE; ++id)
        EXPECT_EQ(target->getData(CWduData(id)), source->getData(CWduData(id))) << id;
    EXPECT_EQ(target->getData(E_WDU_PASSWORD), CEditValue(QStringLiteral("geheim")));
    // Write protection was the one switched on, so its two neighbours must read 0; a mix-up
    // between the three flags in the file header would show here.
    EXPECT_EQ(target->getData(E_WDU_KNOWHOW_PROTECTION), CEditValue(0));
    EXPECT_EQ(target->getData(E_WDU_WRITE_PROTECTION), CEditValue(ON));
    EXPECT_EQ(target->getData(E_WDU_READ_PROTECTION), CEditValue(0));
}

// Set 2 is saved and loaded as set 7, which shows that the target set is chosen by the caller and
// not by the file. Everything in front of set 7 must stay as it was.
TEST_P(DeviceTypeRoundTrip, MotorFileBringsBackItsSetInAnyOtherSet)
{
    const auto source = filledDataSet(GetParam(), 3);
    const QString file = filePath(QStringLiteral("roundtrip.mqv"));
    CCustomDataFile saving(source.get(), file);
    ASSERT_EQ(saving.saveMotorFile(file, 2), 0);

    const auto target = filledDataSet(GetParam(), 4);
    const std::vector<CEditValue> before = stateOf(*target);
    CCustomDataFile loading(target.get(), file);
    ASSERT_EQ(loading.getFileHead(file, E_MOTOR_FILE), 0);
    ASSERT_EQ(loading.openMotorFile(file, 7), 0);
    for (int id = 0; id < MOTOR_DATA_COUNT; ++id) {
        EXPECT_EQ(target->getData(CMotorData(id), 7), asLoaded(source->getData(CMotorData(id), 2)))
            << "id " << id;
    }
    const std::vector<CEditValue> after = stateOf(*target);
    // Index of the first entry of set 7: 82 device parameters plus 7 sets of 35 entries make 327.
    // This relies on stateOf listing the device parameters first and then the motor sets in
    // ascending order.
    const std::size_t set7 = WDU_DATA_COUNT + 7 * MOTOR_DATA_COUNT;
    EXPECT_EQ(std::vector(after.begin(), after.begin() + set7),
              std::vector(before.begin(), before.begin() + set7));
}

// The names become part of the test names, where GoogleTest accepts letters, digits and
// underscores and wants each one to be unique.
INSTANTIATE_TEST_SUITE_P(DeviceTypes, DeviceTypeRoundTrip, testing::ValuesIn(DEVICE_TYPES),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CCustomDataFileTest, DataFileHasTheElementTreeOfTheFormat)
{
    const auto data = filledDataSet(DEVICE_TYPES[4], 1);
    const QString file = filePath(QStringLiteral("Tree.qvn"));
    // Constructed without a path: the file name comes from the save call, and the header must hold
    // that name without its directory.
    CCustomDataFile saving(data.get(), QString());
    ASSERT_EQ(saving.saveConfigurationFile(file), 0);
    const QDomDocument document = documentOf(file);
    EXPECT_EQ(document.documentElement().tagName(), "quorivanthdata");
    EXPECT_EQ(document.documentElement().attribute("Version"), "1.0");
    EXPECT_EQ(childNames(document.documentElement()), QStringList({"header", "data"}));
    EXPECT_EQ(childNames(path(document, "header")),
              QStringList({"version", "programversion", "programdate", "knowhowprotect",
                           "protect_wr", "protect_rd", "key", "filetype", "filename"}));
    EXPECT_EQ(path(document, "header/filename").text(), "Tree.qvn");
    EXPECT_EQ(childNames(path(document, "data")), QStringList({"basicdevice", "motor", "wdu"}));
    EXPECT_EQ(childNames(path(document, "data/basicdevice")),
              QStringList({"e_wdu_cpu_version", "e_wdu_protocoll", "e_wdu_printcode",
                           "e_wdu_powercode", "e_wdu_sw_version", "e_wdu_sw_date",
                           "e_wdu_sw_name", "e_wdu_sw_type", "e_wdu_sw_ident",
                           "e_wdu_device_type", "e_wdu_device_num", "e_wdu_device_date",
                           "e_wdu_device_hwv", "e_wdu_device_eprom", "e_wdu_device_hwconf",
                           "e_wdugl_code_art_number"}));
    EXPECT_EQ(childNames(path(document, "data/motor")), numberedNames("motor", MOTOR_SETS, 2));
    for (int set = 0; set < MOTOR_SETS; ++set) {
        // One digit is enough for the number, as the sets run from 0 to 7.
        EXPECT_EQ(childNames(path(document, "data/motor/motor0" + QString::number(set))),
                  numberedNames("md_par_", MOTOR_DATA_COUNT, 3));
    }
    // The 49 items are the ids 33 to 81, as 81 - 33 + 1 = 49. The number in the name counts from
    // the start of this block, so wdu_par_010 is id 43.
    EXPECT_EQ(childNames(path(document, "data/wdu")), numberedNames("wdu_par_", 49, 3));
}

// No element name carries the number of the saved set, here 5, which is why such a file can be
// loaded into any set. The header has a generation but, unlike that of a data file, no protection
// flags, key or file name.
TEST_F(CCustomDataFileTest, MotorFileHasTheElementTreeOfTheFormat)
{
    const auto data = filledDataSet(DEVICE_TYPES[8], 1);
    const QString file = filePath(QStringLiteral("Tree.mqv"));
    CCustomDataFile saving(data.get(), QString());
    ASSERT_EQ(saving.saveMotorFile(file, 5), 0);
    const QDomDocument document = documentOf(file);
    EXPECT_EQ(document.documentElement().tagName(), "quorivanthmotor");
    EXPECT_EQ(childNames(document.documentElement()), QStringList({"header", "data"}));
    EXPECT_EQ(childNames(path(document, "header")),
              QStringList({"version", "programversion", "programdate", "generation",
                           "filetype"}));
    EXPECT_EQ(childNames(path(document, "data")), QStringList({"motor"}));
    EXPECT_EQ(childNames(path(document, "data/motor")), QStringList({"motor"}));
    EXPECT_EQ(childNames(path(document, "data/motor/motor")),
              numberedNames("md_par_", MOTOR_DATA_COUNT, 3));
}

TEST_F(CCustomDataFileTest, CheckedInFileMatchesTheFormatAndLoads)
{
    QFile plain(REFERENCE_XML);
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    // Proves that both checked-in files hold the same content before the scrambled one is used for
    // the load.
    EXPECT_EQ(NTestScramble::scrambled(QString::fromUtf8(plain.readAll())),
              readFile(REFERENCE_QVN));

    const auto data = dataSet(QStringLiteral("047.82.1015"), E_DEVICE_82_10);
    // A name the file does not contain; it must give way to the one from the file, just as the
    // article 047.82.1015 does.
    data->setData(E_WDU_SW_NAME, CEditValue(QStringLiteral("device")));
    CCustomDataFile file(data.get(), REFERENCE_QVN);
    ASSERT_EQ(file.getFileHead(REFERENCE_QVN, E_DATA_FILE), 0);
    ASSERT_EQ(file.openConfigurationFile(REFERENCE_QVN), 0);
    EXPECT_EQ(data->getData(E_WDU_PASSWORD), CEditValue(QStringLiteral("motor7")));
    EXPECT_EQ(data->getData(E_WDU_WRITE_PROTECTION), CEditValue(ON));
    EXPECT_EQ(data->getData(E_WDU_KNOWHOW_PROTECTION), CEditValue(0));
    EXPECT_EQ(data->getData(E_WDUGL_CODE_ART_NUMBER), CEditValue(QStringLiteral("047.80.7123A")));
    EXPECT_EQ(data->getData(E_WDU_LOGIC_CODE), CEditValue(int(E_DEVICE_80_71)));
    EXPECT_EQ(data->getData(E_WDU_SW_NAME), CEditValue(QStringLiteral("KR5x drive")));
    EXPECT_EQ(data->getData(CMotorData(0), 0), CEditValue(3000));
    EXPECT_EQ(data->getData(CMotorData(3), 0), CEditValue(4.25));
    EXPECT_EQ(data->getData(CMotorData(7), 0), CEditValue(102));
    EXPECT_EQ(data->getData(CMotorData(34), 0), CEditValue(QStringLiteral(u"Pump & fan ä€")));
    EXPECT_EQ(data->getData(CMotorData(1), 7), CEditValue(short(-12)));
    EXPECT_EQ(data->getData(CMotorData(7), 7), CEditValue(0x8006));
    // 33 and 81 are the two ends of the device parameter block, so a shift by one in the item
    // numbers would be noticed.
    EXPECT_EQ(data->getData(CWduData(33)), CEditValue(-1));
    EXPECT_EQ(data->getData(CWduData(57)), CEditValue(-0.125));
    EXPECT_EQ(data->getData(CWduData(81)), CEditValue(QStringLiteral("end")));
    EXPECT_EQ(data->getData(CWduData(34)), CEditValue(0));     // missing: the integer 0
}

// Both motor sets name an encoder in md_par_007, and the decision is made per set: 5 in set 0 is
// taken out and reads as 0, while 0x8066 in set 1 comes through unchanged. As the data set then
// differs from the file, it must be marked as modified.
TEST_F(CCustomDataFileTest, EncoderTheDeviceTypeDoesNotOfferIsRemovedAndMarked)
{
    CPlainDataFile plain = CPlainDataFile::dataFile();
    plain.item("data/basicdevice", "e_wdugl_code_art_number", "STRING", "047.82.1015")
        .item("data/motor/motor00", "md_par_007", "UINT32", "0x00000005")
        .item("data/motor/motor01", "md_par_007", "UINT32", "0x00008066");
    const QString file = writePlain(QStringLiteral("encoder.qvn"), plain);
    const auto data = dataSet(QStringLiteral("047.82.1015"), E_DEVICE_82_10);
    for (int set = 2; set < MOTOR_SETS; ++set)
        data->setUniData(NSMD_UNI::SENSOR, CEditValue(6), set);
    CCustomDataFile loading(data.get(), file);
    ASSERT_EQ(loading.openConfigurationFile(file), 0);
    EXPECT_EQ(data->getUniData(NSMD_UNI::SENSOR, 0), CEditValue(0));
    EXPECT_EQ(data->getUniData(NSMD_UNI::SENSOR, 1), CEditValue(0x8066));
    EXPECT_EQ(data->getData(E_WDU_MODIFIED), CEditValue(ON));
}

// Reading the head alone already changes the data set. It starts as a known device, and the
// missing number must not leave the old article or its logic code in place.
TEST_F(CCustomDataFileTest, DataFileWithoutArticleNumberLeavesAnUnknownDevice)
{
    CPlainDataFile plain = CPlainDataFile::dataFile();
    plain.remove("data/basicdevice", "e_wdugl_code_art_number");
    const QString file = writePlain(QStringLiteral("noarticle.qvn"), plain);
    const auto data = dataSet(QStringLiteral("047.82.1015"), E_DEVICE_82_10);
    CCustomDataFile loading(data.get(), file);
    EXPECT_EQ(loading.getFileHead(file, E_DATA_FILE), 0);
    EXPECT_EQ(data->getData(E_WDUGL_CODE_ART_NUMBER), CEditValue(0));
    EXPECT_EQ(data->getData(E_WDU_LOGIC_CODE), CEditValue(int(E_DEVICE_UNKNOWN)));
}

TEST_F(CCustomDataFileTest, MotorSetOutsideTheEightIsRefusedWithoutChange)
{
    const auto data = filledDataSet(DEVICE_TYPES[0], 1);
    const QString file = filePath(QStringLiteral("set.mqv"));
    CCustomDataFile saving(data.get(), file);
    EXPECT_EQ(saving.saveMotorFile(file, 8), 1);
    EXPECT_FALSE(QFile::exists(file));
    // A valid file is written first, so that the refusals below are due to the set number and not
    // to a file that does not exist.
    ASSERT_EQ(saving.saveMotorFile(file, 0), 0);
    const std::vector<CEditValue> before = stateOf(*data);
    CCustomDataFile loading(data.get(), file);
    EXPECT_EQ(loading.openMotorFile(file, 8), 1);
    EXPECT_EQ(loading.getMotorParamFromMotorFile(-1), 1);
    EXPECT_EQ(stateOf(*data), before);
}

// Version 1.1 is above the 1.0 that the writer puts into its files. The motor and parameter items
// in this file are readable, so unchanged values show that the load ended before it came to the
// data sections.
TEST_F(CCustomDataFileTest, OpenStopsAtAHeaderThatFails)
{
    CPlainDataFile plain = CPlainDataFile::dataFile();
    plain.header("version", "STRING", "1.1")
        .item("data/motor/motor00", "md_par_000", "UINT32", "0x00000001")
        .item("data/wdu", "wdu_par_000", "UINT32", "0x00000001");
    const QString file = writePlain(QStringLiteral("newer.qvn"), plain);
    const auto data = filledDataSet(DEVICE_TYPES[0], 1);
    const CEditValue motor = data->getData(CMotorData(0), 0);
    const CEditValue parameter = data->getData(E_WDU_PARAM_BLOCK_FIRST);
    CCustomDataFile loading(data.get(), file);
    EXPECT_EQ(loading.openConfigurationFile(file), E_FILE_NEWER_VERSION);
    EXPECT_EQ(data->getData(CMotorData(0), 0), motor);
    EXPECT_EQ(data->getData(E_WDU_PARAM_BLOCK_FIRST), parameter);
}

struct sUnreadableCase
{
    const char *name;
    const char *path;
    const char *item;
    const char *type;
    const char *text;
    // Has to fit the item: a motor item has the id in its name, a wdu item has 33 plus that
    // number, so wdu_par_010 goes with 43.
    int id;
    int set;                            ///< -1 for a device parameter
};

class UnreadableSectionItem : public CCustomDataFileTest,
                              public testing::WithParamInterface<sUnreadableCase>
{
};

// One bad item counts once in unreadableItems and reads as the integer 0, while the load as a
// whole still returns 0. The loader must therefore be asked for its count; the return code does
// not tell of a lost value.
TEST_P(UnreadableSectionItem, ReadsAsZeroAndTheLoadGoesOn)
{
    const sUnreadableCase &c = GetParam();
    CPlainDataFile plain = CPlainDataFile::dataFile().allMotorSets();
    // Two readable items for comparison. Their numbers are above those of the bad motor and wdu
    // items, so they show that reading goes on behind the bad one; wdu_par_011 arrives as id 33 +
    // 11 = 44.
    plain.item("data/motor/motor03", "md_par_005", "REAL64", "2.5")
        .item("data/wdu", "wdu_par_011", "UINT32", "0x00000007")
        .item(c.path, c.item, c.type, c.text);
    const QString file = writePlain(QStringLiteral("unreadable.qvn"), plain);
    const auto data = filledDataSet(DEVICE_TYPES[0], 1);
    CCustomDataFile loading(data.get(), file);
    EXPECT_EQ(loading.openConfigurationFile(file), 0);
    EXPECT_EQ(loading.unreadableItems(), 1);
    const CEditValue read = c.set < 0 ? data->getData(CWduData(c.id))
                                      : data->getData(CMotorData(c.id), c.set);
    EXPECT_EQ(read, CEditValue(0));
    EXPECT_EQ(data->getData(CMotorData(5), 3), CEditValue(2.5));
    EXPECT_EQ(data->getData(CWduData(44)), CEditValue(7));
}

// 40000 is above 32767, the largest INT16; a real needs a point and not a comma; INT64 and TEXT
// are type names the reader does not accept. The article number written as STRING is read in other
// tests, so here the type name alone is at fault.
INSTANTIATE_TEST_SUITE_P(Items, UnreadableSectionItem, testing::Values(
    sUnreadableCase{.name = "int16OutOfRange", .path = "data/wdu", .item = "wdu_par_010",
                    .type = "INT16", .text = "40000", .id = 43, .set = -1},
    sUnreadableCase{.name = "realWithComma", .path = "data/motor/motor03", .item = "md_par_004",
                    .type = "REAL64", .text = "1,5", .id = 4, .set = 3},
    sUnreadableCase{.name = "unknownType", .path = "data/motor/motor03", .item = "md_par_000",
                    .type = "INT64", .text = "5", .id = 0, .set = 3},
    sUnreadableCase{.name = "articleWithoutType", .path = "data/basicdevice",
                    .item = "e_wdugl_code_art_number", .type = "TEXT", .text = "047.80.5015A",
                    .id = E_WDUGL_CODE_ART_NUMBER, .set = -1}),
    [](const auto &info) { return std::string(info.param.name); });

// The hexadecimal 0x0000000a arrives as 10, while the word after it counts as one unreadable item
// and becomes 0. Both go to set 6, the one named in the call.
TEST_F(CCustomDataFileTest, UnreadableItemOfAMotorFileReadsAsZero)
{
    const QString file = writePlain(
        QStringLiteral("unreadable.mqv"),
        CPlainDataFile::motorFile(QStringLiteral("80"))
            .motorItems(QStringLiteral("data/motor/motor"))
            .item("data/motor/motor", "md_par_000", "UINT32", "0x0000000a")
            .item("data/motor/motor", "md_par_001", "UINT32", "ten"));
    const auto data = filledDataSet(DEVICE_TYPES[0], 1);
    CCustomDataFile loading(data.get(), file);
    EXPECT_EQ(loading.openMotorFile(file, 6), 0);
    EXPECT_EQ(loading.unreadableItems(), 1);
    EXPECT_EQ(data->getData(CMotorData(0), 6), CEditValue(10));
    EXPECT_EQ(data->getData(CMotorData(1), 6), CEditValue(0));
}

TEST_F(CCustomDataFileTest, TextXmlCannotHoldIsWrittenWithQuestionMarksAndNoItemIsLeftOut)
{
    // The six characters after the letter a, among them NUL and half of a surrogate pair, are not
    // allowed in XML 1.0. Tab, line feed, carriage return and the spaces are allowed and must
    // survive, so the expected text has six question marks and is otherwise the same.
    const QString unholdable = QStringLiteral("a") + QChar(0) + QChar(1) + QChar(0x1F)
                               + QChar(0xFFFE) + QChar(0xFFFF) + QChar(0xD800)
                               + QStringLiteral("\t\n\r z ");
    const QString holdable = QStringLiteral("a??????\t\n\r z ");
    // The order matters, since changedTexts is compared by position. The first ten ids pair with
    // basicNames below, and 40 comes last because the wdu section follows the motor sets.
    const int deviceTexts[] = {16, 17, 18, 19, 5, 6, 7, 8, 9, 10, 40};     // in file order
    const auto data = filledDataSet(DEVICE_TYPES[0], 1);
    for (const int id : deviceTexts)
        ASSERT_EQ(data->setData(CWduData(id), CEditValue(unholdable + QString::number(id))), 0);
    for (int set = 0; set < MOTOR_SETS; ++set)
        data->setData(CMotorData(20), CEditValue(unholdable + QString::number(set)), set);
    const QString file = filePath(QStringLiteral("texts.qvn"));
    CCustomDataFile saving(data.get(), file);
    ASSERT_EQ(saving.saveConfigurationFile(file), 0);

    ChangedTexts expected;
    const QDomDocument document = documentOf(file);
    const QDomElement basicDevice = path(document, QStringLiteral("data/basicdevice"));
    // A text that cannot be held must cost its item nothing but the characters: the number of
    // elements stays complete here and in the motor and wdu sections.
    EXPECT_EQ(childNames(basicDevice).size(), CAdvDataFile::BASIC_DEVICE_ITEMS);
    const char *basicNames[] = {"e_wdu_sw_date", "e_wdu_sw_name", "e_wdu_sw_type",
                                "e_wdu_sw_ident", "e_wdu_device_type", "e_wdu_device_num",
                                "e_wdu_device_date", "e_wdu_device_hwv", "e_wdu_device_eprom",
                                "e_wdu_device_hwconf"};
    for (int i = 0; i < int(std::size(basicNames)); ++i) {
        const QString number = QString::number(deviceTexts[i]);
        // XML readers turn a raw carriage return into a line feed, so a match that includes it
        // shows that it was written as a character reference.
        EXPECT_EQ(basicDevice.firstChildElement(QString::fromLatin1(basicNames[i])).text(),
                  holdable + number);
        // A motorSet of -1 marks a text that belongs to no motor set.
        expected.append({-1, unholdable + number, holdable + number});
    }
    for (int set = 0; set < MOTOR_SETS; ++set) {
        const QString section = QStringLiteral("data/motor/motor0%1").arg(set);
        EXPECT_EQ(childNames(path(document, section)).size(), MOTOR_DATA_COUNT) << set;
        expected.append({set, unholdable + QString::number(set), holdable + QString::number(set)});
    }
    expected.append({-1, unholdable + QStringLiteral("40"), holdable + QStringLiteral("40")});
    EXPECT_EQ(childNames(path(document, QStringLiteral("data/wdu"))).size(),
              CAdvDataFile::WDU_ITEMS);
    // ASSERT, because the loop below indexes changedTexts with the positions of expected.
    ASSERT_EQ(saving.changedTexts().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(saving.changedTexts()[i].motorSet, expected[i].motorSet) << i;
        EXPECT_EQ(saving.changedTexts()[i].original, expected[i].original) << i;
        EXPECT_EQ(saving.changedTexts()[i].written, expected[i].written) << i;
    }

    const auto target = filledDataSet(DEVICE_TYPES[0], 2);
    CCustomDataFile loading(target.get(), file);
    ASSERT_EQ(loading.openConfigurationFile(file), 0);
    // The replacement is final for whoever loads the file: the question marks come back, not the
    // original characters.
    for (int set = 0; set < MOTOR_SETS; ++set) {
        EXPECT_EQ(target->getData(CMotorData(20), set),
                  CEditValue(holdable + QString::number(set)));
    }
    EXPECT_EQ(target->getData(CWduData(40)), CEditValue(holdable + QStringLiteral("40")));

    // Saved from the same data set as before, and one change is reported again. Saving thus
    // replaces characters in the file alone and leaves the data set with its original text.
    const QString motorFile = filePath(QStringLiteral("texts.mqv"));
    CCustomDataFile motorSaving(data.get(), motorFile);
    ASSERT_EQ(motorSaving.saveMotorFile(motorFile, 3), 0);
    ASSERT_EQ(motorSaving.changedTexts().size(), 1);
    EXPECT_EQ(motorSaving.changedTexts()[0].motorSet, 3);
}

// Two ways must give the same document: whole lists in one call each, and one setToFile call for
// each item. Both write the wdu items first and then the motor items, because the order of the
// calls decides the order of the elements. The motor items go into the wdu section too, as just
// the two texts are compared.
TEST_F(CCustomDataFileTest, SectionWrittenInOnePassIsTheDocumentOfItemByItemWrites)
{
    const auto data = filledDataSet(DEVICE_TYPES[4], 1);
    data->setData(CWduData(40), CEditValue(QStringLiteral("  ")));     // kept as CDATA
    // These calls separate the parts of a section with a backslash, unlike the path helper above
    // with its slash.
    const QString section = QStringLiteral("data\\wdu");
    WduFileList wduItems;
    MotorFileList motorItems;
    CCustomDataFile lists(data.get(), QString());
    ASSERT_EQ(lists._getWduParamList(&wduItems), 0);
    ASSERT_EQ(lists._getMotorParamList(&motorItems, 6), 0);
    // The base of the document is created before the first item is set, here and for the second
    // document.
    ASSERT_EQ(lists.createFileBase(E_DATA_FILE), 0);
    ASSERT_EQ(lists.setWDUDataToFile(section, &wduItems), 0);
    ASSERT_EQ(lists.setMDDataToFile(section, &motorItems), 0);
    CCustomDataFile single(data.get(), QString());
    ASSERT_EQ(single.createFileBase(E_DATA_FILE), 0);
    for (const sWduFileData &item : wduItems)
        ASSERT_EQ(single.setToFile(section, item.name, item.id), 0);
    for (const sMDFileData &item : motorItems)
        ASSERT_EQ(single.setToFile(section, item.name, item.id, item.set), 0);
    QString listText;
    QString singleText;
    ASSERT_EQ(lists.saveDocumentToXML(&listText), 0);
    ASSERT_EQ(single.saveDocumentToXML(&singleText), 0);
    EXPECT_EQ(listText, singleText);
}

// A null list is refused with 1 by each of these calls. The casts are needed because addToList is
// overloaded for both list types and a bare nullptr would not tell which one is meant.
TEST_F(CCustomDataFileTest, ListOperationsRefuseANullList)
{
    const auto data = dataSet(QStringLiteral("047.80.5015A"), E_DEVICE_80_50);
    CCustomDataFile file(data.get(), QString());
    EXPECT_EQ(file._getBasicDeviceList(nullptr, true), 1);
    EXPECT_EQ(file._getMotorParamList(nullptr, 0), 1);
    EXPECT_EQ(file._getWduParamList(nullptr), 1);
    EXPECT_EQ(file.addToList(static_cast<WduFileList *>(nullptr), E_WDU_PASSWORD, "x"), 1);
    EXPECT_EQ(file.addToList(static_cast<MotorFileList *>(nullptr), CMotorData(0), "x", 0), 1);
    EXPECT_EQ(file.setWDUDataToFile("data", nullptr), 1);
    EXPECT_EQ(file.getMDDataFromFile("data", nullptr), 1);
    WduFileList list;
    // The name is stored in lower case, as the element names in the file are, and is taken as
    // given: it need not fit the id beside it.
    EXPECT_EQ(file.addToList(&list, E_WDU_PASSWORD, "E_WDU_CPU_VERSION"), 0);
    EXPECT_EQ(list.front().name, "e_wdu_cpu_version");
}

// Texts at the edges of what the writer escapes, keeps as CDATA or replaces.
const QString EDGE_TEXTS[] = {
    QString(),
    QStringLiteral("  "),
    QStringLiteral(" \t\n "),
    QStringLiteral("\r"),
    QStringLiteral("line\r\nnext\ttab"),
    QStringLiteral("x]]>y > z"),
    QStringLiteral("<&>\"' &amp;"),
    QStringLiteral(u"\u00e4\u00f6\u00fc\u00df\u20ac \u65e5\u672c \U0001F600"),
    QStringLiteral("bell") + QChar(7) + QChar(0xFFFF) + QChar(0xDC00),
    QStringLiteral(" leading and trailing "),
};

constexpr int PROTECTION_ON = 127;

// All that decides the content of one golden file. A different seed, edge text or way of filling
// changes the written bytes, so the stored file must then change with it.
struct sGoldenCase
{
    const char *name;                   ///< also the golden file's name
    const char *article;
    int logicCode;
    int seed;                           ///< 0: a new data set, nothing filled
    // UTF-16 like QString, so that characters outside ASCII reach the data set without depending
    // on a narrow encoding.
    const char16_t *password;
    int knowHow;
    int writeProtection;
    int readProtection;
    bool edgeTexts;
    const char16_t *fileName;
};

class WrittenDataFile : public CCustomDataFileTest,
                        public testing::WithParamInterface<sGoldenCase>
{
protected:
    // The order of the steps counts, as each later value replaces an earlier one: first the fill,
    // then the edge texts and numbers, and at the end the protections and the password of the
    // case.
    std::unique_ptr<CCustomData> goldenDataSet(const sGoldenCase &c)
    {
        auto data = dataSet(QString::fromLatin1(c.article), c.logicCode);
        if (c.seed > 0)
            fill(*data, c.seed);
        if (c.edgeTexts) {
            constexpr int EDGE_COUNT = int(std::size(EDGE_TEXTS));
            // The fifteen ids 5 to 19 go round the ten texts by remainder: id 5 takes text 5, id
            // 10 the empty text 0 and id 19 text 9, so each text is used at least once.
            for (int id = E_WDU_DEVICE_TYPE; id <= E_WDU_SW_IDENT; ++id)
                (void)data->setData(CWduData(id), CEditValue(EDGE_TEXTS[id % EDGE_COUNT]));
            // With sets 0 to 7 the two entries take the texts 0 to 7 and 2 to 9. The second index
            // ends exactly at the last text, so more motor sets would need more texts.
            for (int set = 0; set < MOTOR_SETS; ++set) {
                (void)data->setData(CMotorData(20), CEditValue(EDGE_TEXTS[set]), set);
                (void)data->setData(CMotorData(34), CEditValue(EDGE_TEXTS[set + 2]), set);
            }
            // Numbers whose text form is delicate: very large and very small exponents, a negative
            // zero, 0.1 without an exact binary form and fifteen digits. They go to each second id
            // from 33 to 43, and the last three ids of the block then take small integer types and
            // the lowest 32-bit integer.
            const double reals[] = {1e20, 1e-5, -0.0, 0.1, 123456789012345.0, -2.5e-300};
            for (int i = 0; i < int(std::size(reals)); ++i) {
                (void)data->setData(CWduData(E_WDU_PARAM_BLOCK_FIRST + 2 * i),
                                    CEditValue(reals[i]));
            }
            (void)data->setData(CWduData(E_WDU_PARAM_BLOCK_LAST), CEditValue(int(0x80000000)));
            (void)data->setData(CWduData(E_WDU_PARAM_BLOCK_LAST - 1), CEditValue(qint8(-128)));
            (void)data->setData(CWduData(E_WDU_PARAM_BLOCK_LAST - 2), CEditValue(short(-1)));
        }
        (void)data->setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(c.knowHow));
        (void)data->setData(E_WDU_WRITE_PROTECTION, CEditValue(c.writeProtection));
        (void)data->setData(E_WDU_READ_PROTECTION, CEditValue(c.readProtection));
        (void)data->setData(E_WDU_PASSWORD, CEditValue(QString::fromUtf16(c.password)));
        return data;
    }
    /// The first line in which the texts differ, for the failure message.
    static std::string firstDifference(const QString &written, const QString &golden)
    {
        const QStringList writtenLines = written.split(u'\n');
        const QStringList goldenLines = golden.split(u'\n');
        for (qsizetype line = 0; line < std::max(writtenLines.size(), goldenLines.size());
             ++line) {
            const QString left = writtenLines.value(line, QStringLiteral("(none)"));
            const QString right = goldenLines.value(line, QStringLiteral("(none)"));
            if (left != right) {
                // Both lines go into one arg call, which fills %2 and %3 together. With separate
                // calls a percent sign and digit inside the first line could be taken for a place
                // to fill.
                return QStringLiteral("line %1 written: %2\n       golden: %3")
                    .arg(line + 1).arg(left, right).toStdString();
            }
        }
        // Reached when the lines are equal although the byte comparison failed.
        return "the same text, other bytes";
    }
    /// The golden text with the program's version and build date in place of their marks.
    static QString goldenText(const QString &name)
    {
        QFile golden(GOLDEN_DIR + name + QStringLiteral(".xml"));
        EXPECT_TRUE(golden.open(QIODevice::ReadOnly)) << name.toStdString();
        // The date is formatted with the system's locale, so its text depends on the machine and
        // cannot be stored in the golden file.
        const QDate built(int(NVersion::BUILD_YEAR), int(NVersion::BUILD_MONTH),
                          int(NVersion::BUILD_DAY));
        return QString::fromUtf8(golden.readAll())
            .replace(QStringLiteral("@PROGRAM_VERSION@"),
                     QStringLiteral("%1.%2.%3")
                         .arg(NVersion::MAJOR).arg(NVersion::MINOR).arg(NVersion::BUILD))
            .replace(QStringLiteral("@PROGRAM_DATE@"),
                     QLocale::system().toString(built, QLocale::ShortFormat));
    }
};

// The golden files were written by the document-based writer, unscrambled and with marks for
// the program's version and build date; every later writer must give the same bytes.
TEST_P(WrittenDataFile, IsByteForByteTheGoldenFile)
{
    const sGoldenCase &c = GetParam();
    const auto data = goldenDataSet(c);
    // The name of the file is part of the content, as the header repeats it; a case with another
    // fileName gives other bytes.
    const QString file = filePath(QString::fromUtf16(c.fileName));
    CCustomDataFile saving(data.get(), file);
    ASSERT_EQ(saving.saveConfigurationFile(file), 0);
    const QByteArray written = readFile(file);
    const QString expected = goldenText(QString::fromLatin1(c.name));
    // The golden text is scrambled for the comparison, so the bytes on disk are what is checked.
    // For the message the written bytes are unscrambled, which makes the first differing line
    // readable.
    EXPECT_TRUE(written == NTestScramble::scrambled(expected))
        << firstDifference(NTestScramble::unscrambled(written), expected);
}

// The cases cover an empty password, one of two spaces and one with markup characters, and the
// latter also has markup in its file name. Seed 0 leaves a new data set as it is, so the last file
// shows how the defaults are written for an unknown device.
INSTANTIATE_TEST_SUITE_P(Golden, WrittenDataFile, testing::Values(
    sGoldenCase{.name = "protocol1", .article = "047.80.5015A", .logicCode = E_DEVICE_80_50,
                .seed = 1, .password = u"", .knowHow = 0, .writeProtection = 0,
                .readProtection = 0, .edgeTexts = false, .fileName = u"Plain.qvn"},
    sGoldenCase{.name = "protocol2KnowHow", .article = "047.80.7123A",
                .logicCode = E_DEVICE_80_71, .seed = 2, .password = u"k&<>\"' \u00fc",
                .knowHow = PROTECTION_ON, .writeProtection = PROTECTION_ON,
                .readProtection = PROTECTION_ON, .edgeTexts = false,
                .fileName = u"Gesch\u00fctzt & <Co>.qvn"},
    sGoldenCase{.name = "protocol2EdgeTexts", .article = "047.82.1015",
                .logicCode = E_DEVICE_82_10, .seed = 3, .password = u"motor7", .knowHow = 0,
                .writeProtection = PROTECTION_ON, .readProtection = 0, .edgeTexts = true,
                .fileName = u"Edge.qvn"},
    sGoldenCase{.name = "protocol3", .article = "047.81.1022", .logicCode = E_DEVICE_81_10,
                .seed = 4, .password = u"  ", .knowHow = 0, .writeProtection = 0,
                .readProtection = PROTECTION_ON, .edgeTexts = true, .fileName = u"p3.qvn"},
    sGoldenCase{.name = "unknownNewDataSet", .article = "047.83.1015",
                .logicCode = E_DEVICE_UNKNOWN, .seed = 0, .password = u"", .knowHow = 0,
                .writeProtection = 0, .readProtection = 0, .edgeTexts = false,
                .fileName = u"New.qvn"}),
    [](const auto &info) { return std::string(info.param.name); });
} // namespace
