/*
 * Checks how CBaseDataFile writes and reads scrambled XML files for a data set and for a motor:
 * the bytes on disk, load results, header, typed items and the masked viewer text. Values travel
 * between the data set in m_data and the document inside the file object. For writing,
 * createFileBase() comes first, then setHeader() or setToFile(), then saveToFile(). For reading,
 * loadfromFile() comes before getHeader() or getFromFile(), while getqvnDataFileStr() loads by
 * itself. Input files are mostly built as plain text and scrambled by the test helper, so the
 * format is not checked against the class alone.
 */
#include "CBaseDataFile.h"

#include "CDataFileFixture.h"

#include "NVersion.h"

#include <QDir>
#include <QDomDocument>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

using namespace NSDataConst;

namespace
{
const QString HEADER = QStringLiteral("header");
// Section paths for CBaseDataFile use backslashes and leave out the root element. The
// CPlainDataFile builder takes the same paths with forward slashes.
const QString WDU_SECTION = QStringLiteral("data\\wdu");
const QString MOTOR_SECTION = QStringLiteral("data\\motor\\motor00");
// Ten bytes, two for each of the five characters that open an XML declaration. As a saved file
// must begin with them, no byte order mark may stand in front.
const QByteArray SCRAMBLED_DECLARATION = QByteArray::fromHex("AD567672C332DA58A574");
constexpr int ARTICLE_CODE = NSDataConst::E_DEVICE_80_50;

QString article()
{
    return QStringLiteral("047.80.5015A");
}

QDomElement itemOf(const QDomDocument &document, const QString &path, const QString &name)
{
    QDomElement node = document.documentElement();
    // The walk starts below the root. A missing step gives a null element, whose children are null
    // as well, so a wrong path ends in an empty text and not in a crash.
    for (const QString &part : path.split(u'\\'))
        node = node.firstChildElement(part);
    return node.firstChildElement(name);
}

class CBaseDataFileTest : public CDataFileFixture
{
protected:
    void SetUp() override
    {
        CDataFileFixture::SetUp();
        // GoogleTest creates a new fixture object for each test, so values set by one case cannot
        // reach the next.
        m_data = dataSet(article(), ARTICLE_CODE);
    }

    /// The saved document as the test reads it from the bytes on disk.
    QDomDocument savedDocument(CBaseDataFile &file)
    {
        // The name is fixed: ItemOfValueType loads this same file again after the call, and a
        // second call in one test overwrites the first file.
        const QString path = filePath(QStringLiteral("saved.qvn"));
        // ASSERT macros need a function that returns void, so a failure here is recorded and the
        // function carries on.
        EXPECT_EQ(file.saveToFile(path), 0);
        QDomDocument document;
        // The test helper undoes the scrambling, not CBaseDataFile::decode(), so matching mistakes
        // in encode() and decode() cannot cancel out.
        EXPECT_TRUE(document.setContent(NTestScramble::unscrambled(readFile(path))));
        return document;
    }

    std::unique_ptr<CCustomData> m_data;
};

TEST_F(CBaseDataFileTest, SavedFileStartsWithTheScrambledXmlDeclaration)
{
    CBaseDataFile file(m_data.get(), QString());
    ASSERT_EQ(file.createFileBase(E_DATA_FILE), 0);
    const QString path = filePath(QStringLiteral("empty.qvn"));
    ASSERT_EQ(file.saveToFile(path), 0);
    EXPECT_EQ(readFile(path).left(SCRAMBLED_DECLARATION.size()), SCRAMBLED_DECLARATION);

    QByteArray bytes;
    ASSERT_EQ(CBaseDataFile::encode(bytes, u"<?xml"), 0);
    EXPECT_EQ(bytes, SCRAMBLED_DECLARATION);
}

TEST_F(CBaseDataFileTest, ScrambleOfEveryCodeUnitMatchesTheFormatAndDecodesBack)
{
    QString text;
    // The loop runs through the 16-bit units from 1 to 65535, surrogates included. Zero is left
    // out because a file's text ends at the first zero.
    for (int unit = 1; unit <= 0xFFFF; ++unit)
        text.append(QChar(char16_t(unit)));
    QByteArray bytes;
    ASSERT_EQ(CBaseDataFile::encode(bytes, text), 0);
    EXPECT_EQ(bytes, NTestScramble::scrambled(text));
    // decode() works in place on its argument, so the scrambled form has to be kept for the
    // comparison below.
    const QByteArray scrambled = bytes;
    ASSERT_EQ(CBaseDataFile::decode(bytes), 0);
    // The decoded text is scrambled again and compared in that form. The size is halved because a
    // QChar takes two bytes.
    EXPECT_EQ(NTestScramble::scrambled(QString(reinterpret_cast<const QChar *>(bytes.constData()),
                                               bytes.size() / 2)),
              scrambled);
}

struct sLoadCase
{
    const char *name;
    // A function rather than finished bytes: the content is built when its own test runs, so the
    // table does not hold the very large nested file.
    std::function<QByteArray()> bytes;
    EDataFileType kind;
    int result;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one of the fixture.
class LoadOfFileBytes : public CBaseDataFileTest, public testing::WithParamInterface<sLoadCase>
{
};

TEST_P(LoadOfFileBytes, GivesTheResultOfItsContent)
{
    const sLoadCase &c = GetParam();
    const QString path = filePath(QStringLiteral("load.qvn"));
    writeFile(path, c.bytes());
    CBaseDataFile file(m_data.get(), path);
    EXPECT_EQ(file.loadfromFile(path, c.kind), c.result);
}

QByteArray validDataFile()
{
    return CPlainDataFile::dataFile().bytes();
}

/// A data file with elements nested depth levels deep (the root counted) inside its data.
QByteArray nestedDataFile(int depth)
{
    // For depth 5 this gives 2: root, data, two nested elements and the innermost one. A depth
    // below 3 still yields three levels, since repeated() returns an empty text for a count below
    // one.
    const int inner = depth - 3;        // root, data and the innermost element of its own
    QString text = CPlainDataFile::dataFile().text();
    // Inserting right before the closing tag makes the new elements children of data, so the root
    // and data count towards the depth.
    text.insert(text.lastIndexOf(QStringLiteral("</data>")),
                QStringLiteral("<e>").repeated(inner) + QStringLiteral("<e/>")
                    + QStringLiteral("</e>").repeated(inner));
    return NTestScramble::scrambled(text);
}

// A file without one whole 16-bit unit gives 1, while a single odd byte at the end is dropped and
// the rest loads. Depth has its own result: MAX_DOCUMENT_DEPTH levels load, and one more gives
// E_FILE_FORMAT_ERROR, not the 1 of broken XML. The row with 40000 levels requires that such a
// depth also ends in an ordinary result.
INSTANTIATE_TEST_SUITE_P(Files, LoadOfFileBytes, testing::Values(
    sLoadCase{"valid", validDataFile, E_DATA_FILE, 0},
    sLoadCase{"empty", [] { return QByteArray(); }, E_DATA_FILE, 1},
    sLoadCase{"oneByte", [] { return validDataFile().left(1); }, E_DATA_FILE, 1},
    sLoadCase{"oddLengthLosesItsLastByte", [] { return validDataFile() + 'x'; }, E_DATA_FILE, 0},
    sLoadCase{"textEndsAtTheFirstZero",
              [] {
                  // The tail after the zero is malformed XML, so the load can succeed only if
                  // reading stops at the zero.
                  return NTestScramble::scrambled(CPlainDataFile::dataFile().text() + QChar(0)
                                                  + QStringLiteral("<broken"));
              },
              E_DATA_FILE, 0},
    sLoadCase{"otherKind", validDataFile, EDataFileType(2), E_FILE_WRONG_TYPE},
    sLoadCase{"motorRootAsDataFile",
              [] { return CPlainDataFile::motorFile(QStringLiteral("80")).bytes(); },
              E_DATA_FILE, 1},
    sLoadCase{"dataRootAsMotorFile", validDataFile, E_MOTOR_FILE, 1},
    sLoadCase{"notXml", [] { return NTestScramble::scrambled(QStringLiteral("hello")); },
              E_DATA_FILE, 1},
    sLoadCase{"nestedAsDeepAsTheStoreAllows",
              [] { return nestedDataFile(CRegistryKiller::MAX_DOCUMENT_DEPTH); }, E_DATA_FILE, 0},
    sLoadCase{"nestedTooDeep",
              [] { return nestedDataFile(CRegistryKiller::MAX_DOCUMENT_DEPTH + 1); },
              E_DATA_FILE, E_FILE_FORMAT_ERROR},
    sLoadCase{"nestedFortyThousandLevels", [] { return nestedDataFile(40000); }, E_DATA_FILE,
              E_FILE_FORMAT_ERROR},
    sLoadCase{"documentTypeWithEntities",
              [] {
                  QString text = CPlainDataFile::dataFile().text();
                  // Searching from index 1 passes over a tag that opens the text at index 0. The
                  // document type has to stand after the XML declaration and before the root
                  // element.
                  text.insert(text.indexOf(u'<', 1),
                              QStringLiteral("<!DOCTYPE quorivanthdata [<!ENTITY m \"XYZ\">]>"));
                  return NTestScramble::scrambled(text);
              },
              E_DATA_FILE, 1},
    sLoadCase{"notScrambled",
              [] {
                  // These are the raw UTF-16 bytes of a valid text, two per character.
                  // Unscrambling turns them into something that is no XML, hence the plain 1.
                  const QString text = CPlainDataFile::dataFile().text();
                  return QByteArray(reinterpret_cast<const char *>(text.utf16()),
                                    text.size() * 2);
              },
              E_DATA_FILE, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CBaseDataFileTest, LoadOfAMissingFileCannotOpen)
{
    CBaseDataFile file(m_data.get(), QString());
    EXPECT_EQ(file.loadfromFile(filePath(QStringLiteral("none.qvn")), E_DATA_FILE),
              E_FILE_CANNOT_OPEN);
}

struct sHeaderCase
{
    const char *name;
    // Edits a copy of a valid file, so a row differs from "current" in one header item and its
    // result can be traced to that item.
    std::function<void(CPlainDataFile &)> change;
    int result;
};

class DataFileHeader : public CBaseDataFileTest, public testing::WithParamInterface<sHeaderCase>
{
};

TEST_P(DataFileHeader, TestGivesTheResultOfTheHeader)
{
    CPlainDataFile plain = CPlainDataFile::dataFile();
    GetParam().change(plain);
    const QString path = writePlain(QStringLiteral("header.qvn"), plain);
    CBaseDataFile file(m_data.get(), path);
    // The load has to succeed even with a bad header: loadfromFile() does not judge these items,
    // getHeader() does.
    ASSERT_EQ(file.loadfromFile(path, E_DATA_FILE), 0);
    EXPECT_EQ(file.getHeader(E_DATA_FILE), GetParam().result);
}

void setVersion(CPlainDataFile &plain, const char *version)
{
    plain.header(QStringLiteral("version"), QStringLiteral("STRING"),
                 QString::fromLatin1(version));
}

// Versions are compared as numbers, so "1.00" equals 1.0. "nan" needs a refusal of its own,
// because Qt can convert it to a number and a NaN is neither smaller nor greater than the current
// version. A wrong or missing file type gives the general 1, while version faults have their own
// codes.
INSTANTIATE_TEST_SUITE_P(Headers, DataFileHeader, testing::Values(
    sHeaderCase{"current", [](CPlainDataFile &) {}, 0},
    sHeaderCase{"versionWithTrailingZero", [](CPlainDataFile &p) { setVersion(p, "1.00"); }, 0},
    sHeaderCase{"newerVersion", [](CPlainDataFile &p) { setVersion(p, "1.1"); },
                E_FILE_NEWER_VERSION},
    sHeaderCase{"olderVersion", [](CPlainDataFile &p) { setVersion(p, "0.9"); },
                E_FILE_OLDER_VERSION},
    sHeaderCase{"emptyVersion", [](CPlainDataFile &p) { setVersion(p, ""); },
                E_FILE_FORMAT_ERROR},
    sHeaderCase{"versionNoNumber", [](CPlainDataFile &p) { setVersion(p, "1.0a"); },
                E_FILE_FORMAT_ERROR},
    sHeaderCase{"versionNotANumber", [](CPlainDataFile &p) { setVersion(p, "nan"); },
                E_FILE_FORMAT_ERROR},
    sHeaderCase{"versionMissing",
                [](CPlainDataFile &p) { p.remove(QStringLiteral("header"),
                                                 QStringLiteral("version")); },
                E_FILE_FORMAT_ERROR},
    sHeaderCase{"fileTypeInCapitals",
                [](CPlainDataFile &p) {
                    // Differs from the expected "wdu" in case alone, so the comparison must be
                    // case-sensitive.
                    p.header(QStringLiteral("filetype"), QStringLiteral("STRING"),
                             QStringLiteral("WDU"));
                },
                1},
    sHeaderCase{"fileTypeOfAMotorFile",
                [](CPlainDataFile &p) {
                    p.header(QStringLiteral("filetype"), QStringLiteral("STRING"),
                             QStringLiteral("motor"));
                },
                1},
    sHeaderCase{"fileTypeMissing",
                [](CPlainDataFile &p) { p.remove(QStringLiteral("header"),
                                                 QStringLiteral("filetype")); },
                1},
    sHeaderCase{"protectionUnreadable",
                [](CPlainDataFile &p) {
                    // The item has the right type but its text is no number. That is a format
                    // error, not a protection read as off.
                    p.header(QStringLiteral("knowhowprotect"), QStringLiteral("UINT32"),
                             QStringLiteral("on"));
                },
                E_FILE_FORMAT_ERROR}),
    [](const auto &info) { return std::string(info.param.name); });

struct sMotorHeaderCase
{
    const char *name;
    const char *generation;
    const char *fileType;
    int result;
};

class MotorFileHeader : public CBaseDataFileTest,
                        public testing::WithParamInterface<sMotorHeaderCase>
{
};

TEST_P(MotorFileHeader, TestComparesTheGenerationWithTheDataSet)
{
    const sMotorHeaderCase &c = GetParam();
    // The generation in the file is compared with that of the data set, which the fixture creates
    // for an 80 article. An empty generation counts as a different one.
    CPlainDataFile plain = CPlainDataFile::motorFile(QString::fromLatin1(c.generation));
    plain.header(QStringLiteral("filetype"), QStringLiteral("STRING"),
                 QString::fromLatin1(c.fileType));
    const QString path = writePlain(QStringLiteral("header.mqv"), plain);
    CBaseDataFile file(m_data.get(), path);
    ASSERT_EQ(file.loadfromFile(path, E_MOTOR_FILE), 0);
    EXPECT_EQ(file.getHeader(E_MOTOR_FILE), c.result);
}

// In the last row the generation matches, so its 1 can come only from the file type.
INSTANTIATE_TEST_SUITE_P(Headers, MotorFileHeader, testing::Values(
    sMotorHeaderCase{"sameGeneration", "80", "motor", 0},
    sMotorHeaderCase{"otherGeneration", "82", "motor", E_FILE_OTHER_GENERATION},
    sMotorHeaderCase{"noGeneration", "", "motor", E_FILE_OTHER_GENERATION},
    sMotorHeaderCase{"dataFileType", "80", "wdu", 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CBaseDataFileTest, HeaderOfAnotherKindIsTheWrongType)
{
    const QString path = writePlain(QStringLiteral("header.qvn"), CPlainDataFile::dataFile());
    CBaseDataFile file(m_data.get(), path);
    ASSERT_EQ(file.loadfromFile(path, E_DATA_FILE), 0);
    // The kind passed by the caller decides here: a correctly loaded data file does not help when
    // the kind is neither of the two known ones.
    EXPECT_EQ(file.getHeader(EDataFileType(2)), E_FILE_WRONG_TYPE);
}

TEST_F(CBaseDataFileTest, HeaderTestLoadsTheProtectionEvenWhenTheFileTypeFails)
{
    CPlainDataFile plain = CPlainDataFile::dataFile();
    // The file type in capitals makes getHeader() fail, yet the protection values must have
    // reached the data set by then. A caller that gets a non-zero result therefore cannot assume
    // an unchanged data set.
    plain.header(QStringLiteral("filetype"), QStringLiteral("STRING"), QStringLiteral("WDU"))
        .header(QStringLiteral("knowhowprotect"), QStringLiteral("UINT32"),
                QStringLiteral("0x0000007f"))
        .header(QStringLiteral("protect_wr"), QStringLiteral("UINT32"),
                QStringLiteral("0x00000000"))
        .header(QStringLiteral("protect_rd"), QStringLiteral("UINT32"),
                QStringLiteral("0x0000007f"))
        .header(QStringLiteral("key"), QStringLiteral("STRING"), QStringLiteral("abc"));
    const QString path = writePlain(QStringLiteral("header.qvn"), plain);
    CBaseDataFile file(m_data.get(), path);
    ASSERT_EQ(file.loadfromFile(path, E_DATA_FILE), 0);
    EXPECT_EQ(file.getHeader(E_DATA_FILE), 1);
    EXPECT_EQ(m_data->getData(E_WDU_KNOWHOW_PROTECTION), CEditValue(ON));
    // The file gets no item for this value here: reading knowhowprotect as on switches it on too.
    EXPECT_EQ(m_data->getData(E_WDU_PROTECTION_ACTIVE), CEditValue(ON));
    EXPECT_EQ(m_data->getData(E_WDU_WRITE_PROTECTION), CEditValue(0));
    EXPECT_EQ(m_data->getData(E_WDU_READ_PROTECTION), CEditValue(ON));
    EXPECT_EQ(m_data->getData(E_WDU_PASSWORD), CEditValue(QStringLiteral("abc")));
}

TEST_F(CBaseDataFileTest, MissingKeySetsThePasswordToTheIntegerZero)
{
    m_data->setData(E_WDU_PASSWORD, CEditValue(QStringLiteral("old")));
    CPlainDataFile plain = CPlainDataFile::dataFile();
    plain.remove(QStringLiteral("header"), QStringLiteral("key"));
    const QString path = writePlain(QStringLiteral("header.qvn"), plain);
    CBaseDataFile file(m_data.get(), path);
    ASSERT_EQ(file.loadfromFile(path, E_DATA_FILE), 0);
    EXPECT_EQ(file.getHeader(E_DATA_FILE), 0);
    // The old password does not survive, and what replaces it is the number zero, not an empty
    // text. Code that reads the password has to expect a value that is no string. The missing key
    // is no error for getHeader().
    EXPECT_EQ(m_data->getData(E_WDU_PASSWORD), CEditValue(0));
}

struct sItemCase
{
    const char *name;
    CEditValue value;
    const char *type;
    QString text;
    // What the data set holds after reading. It can differ from value, because the file does not
    // record the width of a number.
    CEditValue loaded;
};

class ItemOfValueType : public CBaseDataFileTest, public testing::WithParamInterface<sItemCase>
{
};

TEST_P(ItemOfValueType, IsWrittenByItsTypeAndComesBackAsTheStoreReadsIt)
{
    const sItemCase &c = GetParam();
    const CWduData id = CWduData(E_WDU_PARAM_BLOCK_FIRST + 1);  // 33 is a byte of protocol 1
    ASSERT_EQ(m_data->setData(id, c.value), 0);
    // The same value also goes in as a motor value of set 7, so both overloads of setToFile() and
    // getFromFile() are covered.
    ASSERT_EQ(m_data->setData(CMotorData(4), c.value, 7), 0);
    CBaseDataFile saving(m_data.get(), QString());
    ASSERT_EQ(saving.createFileBase(E_DATA_FILE), 0);
    ASSERT_EQ(saving.setToFile(WDU_SECTION, QStringLiteral("item"), id), 0);
    // Section and set number are independent: the path says where in the file the item stands, the
    // last argument which set in memory it belongs to. Here set 7 goes to motor00.
    ASSERT_EQ(saving.setToFile(MOTOR_SECTION, QStringLiteral("item"), CMotorData(4), 7), 0);
    const QDomDocument document = savedDocument(saving);
    const QDomElement item = itemOf(document, WDU_SECTION, QStringLiteral("item"));
    EXPECT_EQ(item.attribute(QStringLiteral("Type")), QString::fromLatin1(c.type));
    EXPECT_EQ(item.text(), c.text);

    // Loading goes into a second data set, so a value left over from saving cannot pass for a
    // loaded one.
    const auto loaded = dataSet(article(), ARTICLE_CODE);
    CBaseDataFile loading(loaded.get(), QString());
    // savedDocument() has written this file above; without that call there would be nothing to
    // load.
    ASSERT_EQ(loading.loadfromFile(filePath(QStringLiteral("saved.qvn")), E_DATA_FILE), 0);
    EXPECT_EQ(loading.getFromFile(WDU_SECTION, QStringLiteral("item"), id), 0);
    EXPECT_EQ(loaded->getData(id), c.loaded);
    EXPECT_EQ(loading.getFromFile(MOTOR_SECTION, QStringLiteral("item"), CMotorData(4), 7), 0);
    EXPECT_EQ(loaded->getData(CMotorData(4), 7), c.loaded);
}

// Integers are written as 32 bits, with narrow ones filled up with zeros. The byte -1 becomes
// 0x000000ff and returns as 255, the word -2 becomes 0x0000fffe and returns as 65534. A full
// integer keeps its sign: -5 is 0xfffffffb and returns as -5. Reals and texts come back unchanged,
// blanks included.
INSTANTIATE_TEST_SUITE_P(Types, ItemOfValueType, testing::Values(
    sItemCase{"byteAllOnes", CEditValue(qint8(-1)), "UINT32", "0x000000ff", CEditValue(255)},
    sItemCase{"wordNegative", CEditValue(short(-2)), "UINT32", "0x0000fffe", CEditValue(65534)},
    sItemCase{"integerNegative", CEditValue(-5), "UINT32", "0xfffffffb", CEditValue(-5)},
    sItemCase{"integerMinimum", CEditValue(std::numeric_limits<int>::min()), "UINT32",
              "0x80000000", CEditValue(std::numeric_limits<int>::min())},
    sItemCase{"real", CEditValue(2.5), "REAL64", "2.5", CEditValue(2.5)},
    sItemCase{"realTiny", CEditValue(-1.5e-300), "REAL64", "-1.5E-300", CEditValue(-1.5e-300)},
    sItemCase{"text", CEditValue(QStringLiteral(u"a<b&c \u20ac")), "STRING",
              QStringLiteral(u"a<b&c \u20ac"), CEditValue(QStringLiteral(u"a<b&c \u20ac"))},
    sItemCase{"blanks", CEditValue(QStringLiteral("   ")), "STRING", "   ",
              CEditValue(QStringLiteral("   "))},
    sItemCase{"emptyText", CEditValue(QString()), "STRING", "", CEditValue(QString())}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CBaseDataFileTest, MissingMotorItemKeepsItsValueButAMissingDeviceItemBecomesZero)
{
    m_data->setData(CMotorData(3), CEditValue(42), 2);
    m_data->setData(CWduData(40), CEditValue(42));
    const QString path = writePlain(QStringLiteral("items.qvn"), CPlainDataFile::dataFile());
    CBaseDataFile file(m_data.get(), path);
    ASSERT_EQ(file.loadfromFile(path, E_DATA_FILE), 0);
    // Both missing items return 1, but the effect differs: the motor value stays 42, while the
    // device value below is overwritten with zero.
    EXPECT_EQ(file.getFromFile(MOTOR_SECTION, QStringLiteral("md_par_003"), CMotorData(3), 2), 1);
    EXPECT_EQ(m_data->getData(CMotorData(3), 2), CEditValue(42));
    EXPECT_EQ(file.getFromFile(WDU_SECTION, QStringLiteral("wdu_par_007"), CWduData(40)), 1);
    EXPECT_EQ(m_data->getData(CWduData(40)), CEditValue(0));
}

struct sUnreadableCase
{
    const char *name;
    // Raw XML, so a row can hold an item with an unknown type, without a type or with child
    // elements.
    const char *element;                ///< written into the wdu section
};

class UnreadableItem : public CBaseDataFileTest,
                       public testing::WithParamInterface<sUnreadableCase>
{
};

TEST_P(UnreadableItem, IsToldApartFromAMissingOne)
{
    QString text = CPlainDataFile::dataFile().item(QStringLiteral("data/wdu"),
                                                   QStringLiteral("placeholder"),
                                                   QStringLiteral("STRING"), QString())
                       .text();
    // The search text must match what the builder writes, character for character. Otherwise
    // nothing is replaced and the item is simply missing, which is a different case.
    text.replace(QStringLiteral("<placeholder Type=\"STRING\"></placeholder>"),
                 QString::fromLatin1(GetParam().element));
    const QString path = filePath(QStringLiteral("unreadable.qvn"));
    writeFile(path, NTestScramble::scrambled(text));
    // A value other than zero beforehand shows that the failed read really writes the zero.
    m_data->setData(CWduData(33), CEditValue(42));
    m_data->setData(CMotorData(0), CEditValue(42), 0);
    CBaseDataFile file(m_data.get(), path);
    ASSERT_EQ(file.loadfromFile(path, E_DATA_FILE), 0);
    // A missing item gives 1; one that is present but cannot be read has this result of its own.
    // The device value becomes zero in both cases.
    EXPECT_EQ(file.getFromFile(WDU_SECTION, QStringLiteral("item"), CWduData(33)),
              CBaseDataFile::ITEM_UNREADABLE);
    EXPECT_EQ(m_data->getData(CWduData(33)), CEditValue(0));
}

INSTANTIATE_TEST_SUITE_P(Items, UnreadableItem, testing::Values(
    sUnreadableCase{"numberText", "<item Type=\"UINT32\">0x00zz</item>"},
    sUnreadableCase{"unknownType", "<item Type=\"UINT64\">0x00000001</item>"},
    sUnreadableCase{"noType", "<item>0x00000001</item>"},
    sUnreadableCase{"childElements", "<item Type=\"STRING\"><b>x</b></item>"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CBaseDataFileTest, HeaderOfAProgramWithoutVersionInformationIsRefused)
{
    // No program file exists at this path, so there is no version information to write into the
    // header. setHeader() must then fail for both kinds of file.
    NExecutable::setFilePathOverride(m_base + QStringLiteral("KQ_Exe/missing"));
    CBaseDataFile file(m_data.get(), QString());
    ASSERT_EQ(file.createFileBase(E_DATA_FILE), 0);
    EXPECT_EQ(file.setHeader(E_DATA_FILE), 1);
    EXPECT_EQ(file.setHeader(E_MOTOR_FILE), 1);
}

TEST_F(CBaseDataFileTest, HeaderWithAPasswordThatXmlCannotHoldIsRefused)
{
    // XML 1.0 does not allow the character U+0001, not even as a character reference, so this
    // password cannot be stored unchanged.
    m_data->setData(E_WDU_PASSWORD, CEditValue(QStringLiteral("pw\x01")));
    m_data->setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(ON));
    CBaseDataFile file(m_data.get(), QString());
    ASSERT_EQ(file.createFileBase(E_DATA_FILE), 0);
    EXPECT_EQ(file.setHeader(E_DATA_FILE), 1);
    // setHeader() returns the same 1 as for missing version information; this query tells the
    // caller that the password was the reason.
    EXPECT_TRUE(file.passwordRefused());
    // The password must not appear among the changed texts: it is refused as a whole and not
    // stored in an altered form.
    EXPECT_TRUE(file.changedTexts().isEmpty());
}

TEST_F(CBaseDataFileTest, BlankTextsComeBackAsTheyWereWritten)
{
    // Texts that plain XML handling loses: a parser turns a carriage return into a line feed, so
    // two of them would return as two line feeds, and QDomDocument by default drops text made of
    // white space alone.
    const QStringList texts = {QStringLiteral("\r\r"), QStringLiteral("   "),
                               QStringLiteral(" \r\n\t "), QStringLiteral("\n")};
    CBaseDataFile saving(m_data.get(), QString());
    ASSERT_EQ(saving.createFileBase(E_DATA_FILE), 0);
    for (int set = 0; set < texts.size(); ++set) {
        // Each text has its own set and its own item, name0 to name3, so a mix-up between sets
        // would show as well.
        m_data->setData(CMotorData(20), CEditValue(texts[set]), set);
        ASSERT_EQ(saving.setToFile(MOTOR_SECTION, QStringLiteral("name%1").arg(set),
                                   CMotorData(20), set),
                  0);
    }
    const QString path = filePath(QStringLiteral("blanks.qvn"));
    ASSERT_EQ(saving.saveToFile(path), 0);

    const auto target = dataSet(article(), ARTICLE_CODE);
    CBaseDataFile loading(target.get(), path);
    ASSERT_EQ(loading.loadfromFile(path, E_DATA_FILE), 0);
    for (int set = 0; set < texts.size(); ++set) {
        EXPECT_EQ(loading.getFromFile(MOTOR_SECTION, QStringLiteral("name%1").arg(set),
                                      CMotorData(20), set),
                  0);
        EXPECT_EQ(target->getData(CMotorData(20), set), CEditValue(texts[set])) << set;
    }
}

TEST_F(CBaseDataFileTest, BlankTextOfAnotherWriterIsKeptAsItStands)
{
    // These blanks stand in the file as they are, without going through setToFile(). Reading must
    // keep them even so, for motor and device items alike.
    const QString path = writePlain(
        QStringLiteral("other.qvn"),
        CPlainDataFile::dataFile()
            .item(QStringLiteral("data/motor/motor00"), QStringLiteral("md_par_020"),
                  QStringLiteral("STRING"), QStringLiteral("   "))
            .item(QStringLiteral("data/wdu"), QStringLiteral("wdu_par_007"),
                  QStringLiteral("STRING"), QStringLiteral("\n  ")));
    CBaseDataFile file(m_data.get(), path);
    ASSERT_EQ(file.loadfromFile(path, E_DATA_FILE), 0);
    EXPECT_EQ(file.getFromFile(MOTOR_SECTION, QStringLiteral("md_par_020"), CMotorData(20), 0),
              0);
    EXPECT_EQ(m_data->getData(CMotorData(20), 0), CEditValue(QStringLiteral("   ")));
    EXPECT_EQ(file.getFromFile(WDU_SECTION, QStringLiteral("wdu_par_007"), CWduData(40)), 0);
    EXPECT_EQ(m_data->getData(CWduData(40)), CEditValue(QStringLiteral("\n  ")));
}

TEST_F(CBaseDataFileTest, LoadOfAFileFarTooLargeForADataFileIsAFormatError)
{
    const QString path = filePath(QStringLiteral("huge.qvn"));
    QFile huge(path);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // 65 MiB are 68157440 bytes. The file can be opened, so the expected result is the format
    // error and not E_FILE_CANNOT_OPEN.
    ASSERT_TRUE(huge.resize(qint64(65) * 1024 * 1024));      // sparse: no time to write
    huge.close();
    CBaseDataFile file(m_data.get(), path);
    EXPECT_EQ(file.loadfromFile(path, E_DATA_FILE), E_FILE_FORMAT_ERROR);
}

TEST_F(CBaseDataFileTest, HeaderHoldsTheItemsOfItsKindInOrder)
{
    m_data->setData(E_WDU_PASSWORD, CEditValue(QStringLiteral("geheim")));
    // 0x17F does not fit into a byte; its low byte 0x7F is what the header must show, as
    // 0x0000007f.
    m_data->setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(0x17F));     // low byte only
    m_data->setData(E_WDU_WRITE_PROTECTION, CEditValue(0));
    CBaseDataFile data(m_data.get(), QString());
    ASSERT_EQ(data.createFileBase(E_DATA_FILE), 0);
    ASSERT_EQ(data.setHeader(E_DATA_FILE), 0);
    QDomDocument document = savedDocument(data);
    QStringList names;
    const QDomElement header = document.documentElement().firstChildElement(HEADER);
    // The tag names are collected in document order, so the comparison below also fails for a
    // changed order or an additional item.
    for (QDomElement e = header.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names.append(e.tagName());
    EXPECT_EQ(names, QStringList({"version", "programversion", "programdate", "knowhowprotect",
                                  "protect_wr", "protect_rd", "key", "filetype"}));
    EXPECT_EQ(header.firstChildElement("version").text(), "1.0");
    EXPECT_EQ(header.firstChildElement("programversion").text(),
              QStringLiteral("%1.%2.%3").arg(NVersion::MAJOR).arg(NVersion::MINOR)
                  .arg(NVersion::BUILD));
    // The date depends on the program file, so the test only requires that there is one.
    EXPECT_FALSE(header.firstChildElement("programdate").text().isEmpty());
    EXPECT_EQ(header.firstChildElement("knowhowprotect").text(), "0x0000007f");
    EXPECT_EQ(header.firstChildElement("protect_wr").text(), "0x00000000");
    EXPECT_EQ(header.firstChildElement("key").text(), "geheim");
    EXPECT_EQ(header.firstChildElement("filetype").text(), "wdu");
    EXPECT_EQ(document.documentElement().tagName(), "quorivanthdata");

    // A data set of another series than the fixture's: the generation 82 must come from the data
    // set and cannot be a fixed 80.
    const auto series82 = dataSet(QStringLiteral("047.82.1015"), E_DEVICE_82_10);
    CBaseDataFile motor(series82.get(), QString());
    ASSERT_EQ(motor.createFileBase(E_MOTOR_FILE), 0);
    ASSERT_EQ(motor.setHeader(E_MOTOR_FILE), 0);
    // Overwrites the file of the first half; the data file's header has been checked by now.
    document = savedDocument(motor);
    names.clear();
    const QDomElement motorHeader = document.documentElement().firstChildElement(HEADER);
    for (QDomElement e = motorHeader.firstChildElement(); !e.isNull();
         e = e.nextSiblingElement())
        names.append(e.tagName());
    // A motor file carries the generation in place of the protection items and the password.
    EXPECT_EQ(names, QStringList({"version", "programversion", "programdate", "generation",
                                  "filetype"}));
    EXPECT_EQ(motorHeader.firstChildElement("generation").text(), "82");
    EXPECT_EQ(motorHeader.firstChildElement("filetype").text(), "motor");
    EXPECT_EQ(document.documentElement().tagName(), "quorivanthmotor");
}

struct sViewerCase
{
    const char *name;
    const char *keyElement;             ///< as it stands in the file
    const char *shown;                  ///< as the viewer shows it
};

class ViewerText : public CBaseDataFileTest, public testing::WithParamInterface<sViewerCase>
{
};

TEST_P(ViewerText, IsTheFileTextWithThePasswordMasked)
{
    const sViewerCase &c = GetParam();
    // Two more places look like a password: a key element inside a comment and one below data.
    // Both must stay readable, since masking applies to key elements of the header.
    const QString plain = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"yes\"?>\r\n"
        "<quorivanthdata Version=\"1.0\">\r\n"
        "<!-- <key>not this</key> -->\r\n"
        "  <header>\r\n"
        "      <version Type=\"STRING\">1.0</version>\r\n"
        "    %1\r\n"
        "  </header>\r\n"
        "  <data><key Type=\"STRING\">kept</key></data>\r\n"
        "</quorivanthdata>\r\n");
    const QString path = filePath(QStringLiteral("viewer.qvn"));
    writeFile(path, NTestScramble::scrambled(plain.arg(QString::fromUtf8(c.keyElement))));
    // The viewer text must be a pure read: taking the state before and after shows that no header
    // value, such as the protection, reaches the data set.
    const std::vector<CEditValue> before = stateOf(*m_data);
    CBaseDataFile file(m_data.get(), path);
    QStringList lines;
    ASSERT_EQ(file.getqvnDataFileStr(path, E_DATA_FILE, &lines), 0);
    // The text is split at its line ends without empty parts, so the final line break adds no
    // empty last line.
    EXPECT_EQ(lines, plain.arg(QString::fromUtf8(c.shown)).split(QStringLiteral("\r\n"),
                                                              Qt::SkipEmptyParts));
    EXPECT_EQ(stateOf(*m_data), before);
}

// The mask has eight stars whatever the length of the password, and an empty key with a closing
// tag gets it too; a self-closing key stays as it is. The end of the key must be found by XML
// rules: neither a greater-than sign inside a quoted attribute nor a closing tag inside CDATA ends
// anything.
INSTANTIATE_TEST_SUITE_P(Keys, ViewerText, testing::Values(
    sViewerCase{"plain", "<key Type=\"STRING\">geheim</key>",
                "<key Type=\"STRING\">********</key>"},
    sViewerCase{"quotedGreaterThan", "<key Type='ST>RING'>geheim</key>",
                "<key Type='ST>RING'>********</key>"},
    sViewerCase{"entities", "<key Type=\"STRING\">a&amp;b&lt;</key>",
                "<key Type=\"STRING\">********</key>"},
    sViewerCase{"cdata", "<key Type=\"STRING\"><![CDATA[</key>]]></key>",
                "<key Type=\"STRING\">********</key>"},
    sViewerCase{"twoKeys", "<key Type=\"STRING\">one</key><key Type=\"STRING\">two</key>",
                "<key Type=\"STRING\">********</key><key Type=\"STRING\">********</key>"},
    sViewerCase{"emptyElement", "<key Type=\"STRING\"/>", "<key Type=\"STRING\"/>"},
    sViewerCase{"emptyContent", "<key Type=\"STRING\"></key>",
                "<key Type=\"STRING\">********</key>"}),
    [](const auto &info) { return std::string(info.param.name); });

// A document type could hide the password in an entity: such a file does not load at all.
TEST_F(CBaseDataFileTest, ViewerTextOfADocumentTypeIsRefusedAndShowsNoPassword)
{
    const QString plain = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
        "<!DOCTYPE quorivanthdata [<!ENTITY pw \"geheim\">]>\n"
        "<quorivanthdata Version=\"1.0\"><header><key Type=\"STRING\">&pw;geheim</key>"
        "</header></quorivanthdata>\n");
    const QString path = filePath(QStringLiteral("doctype.qvn"));
    writeFile(path, NTestScramble::scrambled(plain));
    CBaseDataFile file(m_data.get(), path);
    // A line already in the list shows that a refused file leaves the caller's list untouched.
    QStringList lines{"old"};
    EXPECT_EQ(file.getqvnDataFileStr(path, E_DATA_FILE, &lines), 1);
    EXPECT_EQ(lines, QStringList{"old"});
}

TEST_F(CBaseDataFileTest, ViewerTextOfAFileThatDoesNotLoadIsRefused)
{
    CBaseDataFile file(m_data.get(), QString());
    QStringList lines{"old"};
    // a file that cannot be opened is told apart from one that is no data file
    EXPECT_EQ(file.getqvnDataFileStr(filePath(QStringLiteral("none.qvn")), E_DATA_FILE, &lines),
              E_FILE_CANNOT_OPEN);
    // A directory under a data file's name exists but cannot be opened as a file, so it counts as
    // not openable and not as a broken file.
    const QString folder = filePath(QStringLiteral("folder.qvn"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(file.getqvnDataFileStr(folder, E_DATA_FILE, &lines), E_FILE_CANNOT_OPEN);
    const QString path = writePlain(QStringLiteral("data.qvn"), CPlainDataFile::dataFile());
    // The file itself is valid; it is refused because a motor file was asked for. The null list in
    // the next call is refused with 1 as well.
    EXPECT_EQ(file.getqvnDataFileStr(path, E_MOTOR_FILE, &lines), 1);
    EXPECT_EQ(file.getqvnDataFileStr(path, E_DATA_FILE, nullptr), 1);
    EXPECT_EQ(lines, QStringList{"old"});
}

TEST_F(CBaseDataFileTest, SaveIntoAMissingDirectoryFailsAndCreatesNothing)
{
    CBaseDataFile file(m_data.get(), QString());
    ASSERT_EQ(file.createFileBase(E_DATA_FILE), 0);
    // saveToFile() does not create the missing directory; it reports 1, and no file may be left
    // behind.
    const QString path = m_base + QStringLiteral("missing/data.qvn");
    EXPECT_EQ(file.saveToFile(path), 1);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(CBaseDataFileTest, NewDocumentOfAnotherKindIsRefused)
{
    CBaseDataFile file(m_data.get(), QString());
    // An unknown kind gives 1 here, whereas loading or testing a header with it gives
    // E_FILE_WRONG_TYPE.
    EXPECT_EQ(file.createFileBase(EDataFileType(2)), 1);
}
} // namespace
