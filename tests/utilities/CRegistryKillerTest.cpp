/*
 * Pins down how CRegistryKiller keeps typed values as elements of an XML document, either in
 * memory or in a file. A value is addressed by a backslash-separated path of element names plus
 * its own name, and its Type attribute decides which getter may read it. In-memory tests start
 * from createNewDocument or loadBody, go through setters and getters and look at the text from
 * xmlOf; file tests open a second store on the same path to see what really reached the disk.
 * Document calls return 0 for success and 1 for failure, while the value calls return true for
 * success. The larger rule sets are tables run through parameterized tests.
 */
#include "CRegistryKiller.h"

#include "CEditValue.h"

#include "../platform/CFileSizeLimit.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <future>
#include <limits>
#include <ostream>
#include <thread>

namespace
{
using Store = CRegistryKiller;

// Root name that the in-memory tests pass in themselves. A store opened on a file has a fixed root
// of its own, KqConfigData, so contents for file tests must use that one.
const QString ROOT = QStringLiteral("quorivanthdata");
// The first line the store puts before a document it writes, whatever declaration the loaded text
// had. A newly created file matches it in its bytes: UTF-16, little-endian, behind a byte-order
// mark.
const QString DECLARATION =
    QStringLiteral(R"(<?xml version="1.0" encoding="UTF-16" standalone="yes"?>)");

// A file that cannot be opened gives the same empty result as an empty file, so a test that has to
// tell the two apart needs QFile::exists as well.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Replaces the whole content of the file. It returns void because the ASSERT macros need that, and
// a failed ASSERT leaves just this function: the calling test is marked as failed but runs on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Uses EXPECT, not ASSERT, since it returns a value. If the store has no document the test is
// marked as failed and the caller goes on with an empty string.
QString xmlOf(Store &store)
{
    QString text;
    EXPECT_EQ(store.saveDocumentToXML(&text), 0);
    return text;
}

// Reads the text with QDom, independently of the store's getters. The false switches namespace
// processing off, so that a prefixed name stays one plain tag name.
QDomDocument parse(const QString &xml)
{
    QDomDocument document;
    EXPECT_TRUE(document.setContent(xml, false)) << qPrintable(xml);
    return document;
}

// An in-memory store holding the given XML body below the root.
void loadBody(Store &store, const QString &body)
{
    // The two-argument arg() fills both places in one pass, so a "%1" inside the body would stay
    // as it is. The body <K/> becomes <quorivanthdata Version="1.0"><K/></quorivanthdata>.
    QString xml = DECLARATION + QStringLiteral("<%1 Version=\"1.0\">%2</%1>").arg(ROOT, body);
    ASSERT_EQ(store.loadDocumentFromXML(&xml, ROOT), 0) << qPrintable(xml);
}

// Makes a table text fit for element content. The entities toHtmlEscaped writes for <, >, & and
// the double quote are ones that XML predefines too.
QString escaped(const char *text)
{
    return QString::fromUtf8(text).toHtmlEscaped();
}

/// A document of the root and elements named "e" inside each other, depth levels in all.
QString nested(const QString &root, int depth)
{
    // The root counts as a level: depth 3 gives the root with two "e" elements in it, one inside
    // the other.
    const int inner = depth - 1;
    return QStringLiteral("<%1>").arg(root) + QStringLiteral("<e>").repeated(inner)
           + QStringLiteral("</e>").repeated(inner) + QStringLiteral("</%1>").arg(root);
}

// GoogleTest builds a new fixture object for each test, so each one starts with an empty directory
// of its own. path() just composes a name and creates nothing, which lets a test begin with a
// missing file.
class CRegistryKillerFileTest : public testing::Test
{
protected:
    QString path(const QString &name = QStringLiteral("settings.xml")) const
    {
        return m_dir.filePath(name);
    }

    QTemporaryDir m_dir;
};
} // namespace

// --- writing: the declared text of each type ---------------------------------------------

struct sWriteCase
{
    const char *name;
    // Calls the one setter under test on a store with an empty document. It has to write the value
    // V below Key, since that is where the test looks, and returns the setter's result.
    std::function<bool(Store &)> write;
    const char *type;
    const char *text;
};

class CRegistryKillerWrite : public testing::TestWithParam<sWriteCase> {};

// Looks at the written element through QDom instead of a getter, so that an error made alike in
// writing and reading cannot cancel itself out.
TEST_P(CRegistryKillerWrite, WritesTypeAndTextOfTheTable)
{
    const sWriteCase &c = GetParam();
    Store store;
    QString xml;
    ASSERT_EQ(store.createNewDocument(&xml, ROOT), 0);
    ASSERT_TRUE(c.write(store));

    // firstChildElement on a null element gives a null element again, so a missing Key and a
    // missing V both end in the isNull check below.
    const QDomElement value =
        parse(xmlOf(store)).documentElement().firstChildElement("Key").firstChildElement("V");
    ASSERT_FALSE(value.isNull());
    EXPECT_EQ(value.attribute("Type"), QLatin1String(c.type));
    EXPECT_EQ(value.text(), QString::fromUtf8(c.text));
}

// Unsigned numbers are written as 0x and eight lower-case hex digits, 255 as 0x000000ff. Doubles
// are rounded to 15 significant digits: 0.1 + 0.2, which is 0.30000000000000004 as a double,
// becomes 0.3, and 123456789012345678 becomes 1.23456789012346E17, with a capital E and neither
// plus sign nor padding in the exponent. The keyList rows take path and name in one object and
// must reach the same element. The last argument is false throughout because a store in memory has
// no file to save to.
INSTANTIATE_TEST_SUITE_P(Types, CRegistryKillerWrite, testing::Values(
    sWriteCase{"int", [](Store &s) { return s.setInt("Key", "V", -5, false); }, "INT32", "-5"},
    sWriteCase{"intMin",
               [](Store &s) { return s.setInt("Key", "V", std::numeric_limits<int>::min(),
                                              false); },
               "INT32", "-2147483648"},
    sWriteCase{"word", [](Store &s) { return s.setWord("Key", "V", -32768, false); },
               "INT16", "-32768"},
    sWriteCase{"uintSmall", [](Store &s) { return s.setUInt("Key", "V", 255, false); },
               "UINT32", "0x000000ff"},
    sWriteCase{"uintMax", [](Store &s) { return s.setUInt("Key", "V", 0xFFFFFFFFu, false); },
               "UINT32", "0xffffffff"},
    sWriteCase{"boolTrue", [](Store &s) { return s.setBool("Key", "V", true, false); },
               "BOOLEAN", "TRUE"},
    sWriteCase{"boolFalse", [](Store &s) { return s.setBool("Key", "V", false, false); },
               "BOOLEAN", "FALSE"},
    sWriteCase{"doubleWhole", [](Store &s) { return s.setDouble("Key", "V", 100.0, false); },
               "REAL64", "100"},
    sWriteCase{"doubleFraction",
               [](Store &s) { return s.setDouble("Key", "V", -0.25, false); }, "REAL64",
               "-0.25"},
    sWriteCase{"doubleRoundedTo15Digits",
               [](Store &s) { return s.setDouble("Key", "V", 0.1 + 0.2, false); }, "REAL64",
               "0.3"},
    sWriteCase{"doubleLarge", [](Store &s) { return s.setDouble("Key", "V", 1e20, false); },
               "REAL64", "1E20"},
    sWriteCase{"doubleLargeDigits",
               [](Store &s) { return s.setDouble("Key", "V", 123456789012345678.0, false); },
               "REAL64", "1.23456789012346E17"},
    sWriteCase{"doubleSmall", [](Store &s) { return s.setDouble("Key", "V", 1.5e-7, false); },
               "REAL64", "1.5E-7"},
    sWriteCase{"string",
               [](Store &s) { return s.setString("Key", "V", QString::fromUtf8("Grüße €"),
                                                 false); },
               "STRING", "Grüße €"},
    sWriteCase{"keyListUInt",
               [](Store &s) { return s.setUInt(CRegKillKeyList("Key", "V"), 16, false); },
               "UINT32", "0x00000010"},
    sWriteCase{"keyListDouble",
               [](Store &s) { return s.setDouble(CRegKillKeyList("Key", "V"), 2.5, false); },
               "REAL64", "2.5"},
    sWriteCase{"keyListString",
               [](Store &s) { return s.setString(CRegKillKeyList("Key", "V"), "x", false); },
               "STRING", "x"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CRegistryKiller, DoubleTextKeepsFifteenSignificantDigits)
{
    Store store;
    QString xml;
    ASSERT_EQ(store.createNewDocument(&xml, ROOT), 0);
    // 1/3 is the tight case: stored with 15 digits it comes back about 3.3e-16 off, just inside
    // |1/3| * 1e-15. For 0.0 the tolerance is zero, so it has to return exactly, and because read
    // starts at 1.0 a getter that writes nothing is noticed there as well.
    for (const double value : {1.0 / 3.0, -2.5e-300, 6.02214076e23, 123456.789, 0.0}) {
        ASSERT_TRUE(store.setDouble("K", "V", value, false));
        double read = 1.0;
        ASSERT_TRUE(store.getDouble("K", "V", read));
        EXPECT_NEAR(read, value, std::abs(value) * 1e-15) << value;
    }
}

// --- reading: the accepted texts of each type --------------------------------------------

enum class EReader { Int, Word, UInt, Double, Bool };

// One text below one Type attribute, read by one getter. The getter is chosen apart from the type,
// so that a row can also ask for a value with the wrong getter.
struct sReadCase
{
    const char *name;
    const char *type;          ///< nullptr: no Type attribute
    const char *text;
    EReader reader;
    bool ok;
    // A double holds each 32-bit signed or unsigned number exactly, 4294967295 included, so one
    // field serves the five getters. It is ignored when ok is false.
    double expected;
};

class CRegistryKillerRead : public testing::TestWithParam<sReadCase> {};

// Builds the element, lets the switch call the getter of the row and widens its result to double,
// so that one pair of checks at the end covers the five types.
TEST_P(CRegistryKillerRead, AcceptsOnlyTheTextsOfTheTableAndKeepsOutputOnFailure)
{
    const sReadCase &c = GetParam();
    Store store;
    const QString typeAttribute =
        c.type ? QStringLiteral(" Type=\"%1\"").arg(QLatin1String(c.type)) : QString();
    loadBody(store, QStringLiteral("<K><V%1>%2</V></K>").arg(typeAttribute, escaped(c.text)));

    // No row expects 77, so finding it after a refused read proves that the getter left the
    // caller's variable alone.
    constexpr int UNTOUCHED = 77;
    bool ok = false;
    double read = UNTOUCHED;
    switch (c.reader) {
    case EReader::Int: {
        int value = UNTOUCHED;
        ok = store.getInt("K", "V", value);
        read = value;
        break;
    }
    case EReader::Word: {
        short value = UNTOUCHED;
        ok = store.getWord("K", "V", value);
        read = value;
        break;
    }
    case EReader::UInt: {
        unsigned value = UNTOUCHED;
        ok = store.getUInt("K", "V", value);
        read = value;
        break;
    }
    case EReader::Double: {
        double value = UNTOUCHED;
        ok = store.getDouble("K", "V", value);
        read = value;
        break;
    }
    case EReader::Bool: {
        // A bool cannot carry the marker 77. It starts as true instead, so a refused read that
        // stores false is caught by the check below, and the marker is then put into read by hand
        // to satisfy the common comparison.
        bool value = true;
        ok = store.getBool("K", "V", value);
        read = ok ? value : UNTOUCHED;
        if (!ok) {
            EXPECT_TRUE(value);
        }
        break;
    }
    }
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(read, c.ok ? c.expected : UNTOUCHED);
}

// The number types differ in how strict they are. INT32 takes leading blanks and a plus sign,
// refuses anything after the digits and saturates, so 99999999999 reads as 2147483647; INT16
// refuses 40000 instead of clamping it. UINT32 follows the C prefixes: 0XfF is 255, 010 is octal
// 8, and 08 fails because 8 is no octal digit. Booleans are exactly TRUE or FALSE. The type rows
// at the end show that a fitting text does not help when the Type attribute is missing, differs in
// case or belongs to another getter.
INSTANTIATE_TEST_SUITE_P(Texts, CRegistryKillerRead, testing::Values(
    sReadCase{.name = "intPlain", .type = "INT32", .text = "42", .reader = EReader::Int,
              .ok = true, .expected = 42},
    sReadCase{.name = "intBlanksAndSign", .type = "INT32", .text = "  +7", .reader = EReader::Int,
              .ok = true, .expected = 7},
    sReadCase{.name = "intTrailingBlank", .type = "INT32", .text = "42 ", .reader = EReader::Int,
              .ok = false, .expected = 0},
    sReadCase{.name = "intTrailingLetter", .type = "INT32", .text = "4x", .reader = EReader::Int,
              .ok = false, .expected = 0},
    sReadCase{.name = "intHexNotAccepted", .type = "INT32", .text = "0x10", .reader = EReader::Int,
              .ok = false, .expected = 0},
    sReadCase{.name = "intEmpty", .type = "INT32", .text = "", .reader = EReader::Int, .ok = false,
              .expected = 0},
    sReadCase{.name = "intSaturatesHigh", .type = "INT32", .text = "99999999999",
              .reader = EReader::Int, .ok = true, .expected = 2147483647},
    sReadCase{.name = "intSaturatesLow", .type = "INT32", .text = "-99999999999",
              .reader = EReader::Int, .ok = true, .expected = -2147483648.0},
    sReadCase{.name = "wordLowLimit", .type = "INT16", .text = "-32768", .reader = EReader::Word,
              .ok = true, .expected = -32768},
    sReadCase{.name = "wordHighLimit", .type = "INT16", .text = "32767", .reader = EReader::Word,
              .ok = true, .expected = 32767},
    sReadCase{.name = "wordOutOfRange", .type = "INT16", .text = "40000", .reader = EReader::Word,
              .ok = false, .expected = 0},
    sReadCase{.name = "wordJustOutOfRange", .type = "INT16", .text = "-32769",
              .reader = EReader::Word, .ok = false, .expected = 0},
    sReadCase{.name = "wordEmpty", .type = "INT16", .text = "", .reader = EReader::Word,
              .ok = false, .expected = 0},
    sReadCase{.name = "uintDecimal", .type = "UINT32", .text = "255", .reader = EReader::UInt,
              .ok = true, .expected = 255},
    sReadCase{.name = "uintHex", .type = "UINT32", .text = "0XfF", .reader = EReader::UInt,
              .ok = true, .expected = 255},
    sReadCase{.name = "uintOctal", .type = "UINT32", .text = "010", .reader = EReader::UInt,
              .ok = true, .expected = 8},
    sReadCase{.name = "uintBadOctal", .type = "UINT32", .text = "08", .reader = EReader::UInt,
              .ok = false, .expected = 0},
    sReadCase{.name = "uintMax", .type = "UINT32", .text = "0xffffffff", .reader = EReader::UInt,
              .ok = true, .expected = 4294967295.0},
    sReadCase{.name = "uintEmpty", .type = "UINT32", .text = "", .reader = EReader::UInt,
              .ok = false, .expected = 0},
    sReadCase{.name = "boolTrue", .type = "BOOLEAN", .text = "TRUE", .reader = EReader::Bool,
              .ok = true, .expected = 1},
    sReadCase{.name = "boolFalse", .type = "BOOLEAN", .text = "FALSE", .reader = EReader::Bool,
              .ok = true, .expected = 0},
    sReadCase{.name = "boolLowerCase", .type = "BOOLEAN", .text = "true", .reader = EReader::Bool,
              .ok = false, .expected = 0},
    sReadCase{.name = "boolMixedCase", .type = "BOOLEAN", .text = "False", .reader = EReader::Bool,
              .ok = false, .expected = 0},
    sReadCase{.name = "boolNumber", .type = "BOOLEAN", .text = "1", .reader = EReader::Bool,
              .ok = false, .expected = 0},
    sReadCase{.name = "doublePoint", .type = "REAL64", .text = "1.5", .reader = EReader::Double,
              .ok = true, .expected = 1.5},
    sReadCase{.name = "doubleExponent", .type = "REAL64", .text = "-2.5E3",
              .reader = EReader::Double, .ok = true, .expected = -2500},
    sReadCase{.name = "doubleComma", .type = "REAL64", .text = "1,5", .reader = EReader::Double,
              .ok = false, .expected = 0},
    sReadCase{.name = "doubleEmpty", .type = "REAL64", .text = "", .reader = EReader::Double,
              .ok = false, .expected = 0},
    sReadCase{.name = "doubleWord", .type = "REAL64", .text = "abc", .reader = EReader::Double,
              .ok = false, .expected = 0},
    sReadCase{.name = "intReadFromUInt", .type = "UINT32", .text = "5", .reader = EReader::Int,
              .ok = false, .expected = 0},
    sReadCase{.name = "uintReadFromInt", .type = "INT32", .text = "5", .reader = EReader::UInt,
              .ok = false, .expected = 0},
    sReadCase{.name = "wordReadFromInt", .type = "INT32", .text = "5", .reader = EReader::Word,
              .ok = false, .expected = 0},
    sReadCase{.name = "intReadFromString", .type = "STRING", .text = "5", .reader = EReader::Int,
              .ok = false, .expected = 0},
    sReadCase{.name = "typeNameCase", .type = "int32", .text = "5", .reader = EReader::Int,
              .ok = false, .expected = 0},
    sReadCase{.name = "noType", .type = nullptr, .text = "5", .reader = EReader::Int, .ok = false,
              .expected = 0}),
    [](const auto &info) { return std::string(info.param.name); });

// V holds the good text 5, but also an element X. Such a node counts as a key and not as a value,
// so neither the typed getter nor getValue may pick the 5 out of it.
TEST(CRegistryKiller, ValueElementWithChildElementsDoesNotRead)
{
    Store store;
    loadBody(store, R"(<K><V Type="INT32">5<X/></V></K>)");
    int value = 3;
    EXPECT_FALSE(store.getInt("K", "V", value));
    CEditValue typed(1.5);
    EXPECT_FALSE(store.getValue("K", "V", typed));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(typed, CEditValue(1.5));
}

// --- getValue -----------------------------------------------------------------------------

struct sTypedCase
{
    const char *name;
    const char *type;
    const char *text;
    bool ok;
    // Ignored when ok is false; the test then expects the value it started with.
    CEditValue expected;
};

class CRegistryKillerGetValue : public testing::TestWithParam<sTypedCase> {};

// getValue chooses the kind of result by the Type attribute, where the other getters demand the
// one type they stand for.
TEST_P(CRegistryKillerGetValue, MapsEachTypeToItsTypedValue)
{
    const sTypedCase &c = GetParam();
    Store store;
    loadBody(store, QStringLiteral(R"(<K><V Type="%1">%2</V></K>)")
                        .arg(QLatin1String(c.type), escaped(c.text)));
    const CEditValue untouched(QStringLiteral("untouched"));
    CEditValue value = untouched;
    EXPECT_EQ(store.getValue("K", "V", value), c.ok);
    EXPECT_EQ(value, c.ok ? c.expected : untouched);
}

// Some types change on the way: BOOLEAN arrives as the integer 1 or 0, and UINT32 keeps its 32
// bits but is read as signed, so 0xffffffff becomes -1. INT16 keeps its range check, which is why
// 40000 fails here too, and an unknown type name is refused even if its text is a number.
INSTANTIATE_TEST_SUITE_P(Types, CRegistryKillerGetValue, testing::Values(
    sTypedCase{"int32", "INT32", "-7", true, CEditValue(-7)},
    sTypedCase{"string", "STRING", "abc", true, CEditValue(QStringLiteral("abc"))},
    sTypedCase{"booleanTrue", "BOOLEAN", "TRUE", true, CEditValue(1)},
    sTypedCase{"booleanFalse", "BOOLEAN", "FALSE", true, CEditValue(0)},
    sTypedCase{"int16", "INT16", "-3", true, CEditValue(short(-3))},
    sTypedCase{"real64", "REAL64", "2.5", true, CEditValue(2.5)},
    sTypedCase{"uint32SameBits", "UINT32", "0xffffffff", true, CEditValue(-1)},
    sTypedCase{"unknownType", "FLOAT", "1", false, CEditValue()},
    sTypedCase{"badText", "INT16", "40000", false, CEditValue()},
    sTypedCase{"badBoolean", "BOOLEAN", "yes", false, CEditValue()}),
    [](const auto &info) { return std::string(info.param.name); });

// A long text is shortened and still counts as read. The 300 characters must stay above
// MAX_TEXT_LENGTH, because left() would otherwise return the whole text and the test would show no
// cut.
TEST(CRegistryKiller, GetValueCutsALongStringToTheTextLimit)
{
    Store store;
    const QString text(300, u'x');
    loadBody(store, QStringLiteral(R"(<K><V Type="STRING">%1</V></K>)").arg(text));
    CEditValue value;
    ASSERT_TRUE(store.getValue("K", "V", value));
    EXPECT_EQ(value.type(), CEditValue::TYPE_TEXT);
    EXPECT_EQ(value.getText(), text.left(CEditValue::MAX_TEXT_LENGTH));
}

// --- strings ------------------------------------------------------------------------------

TEST_F(CRegistryKillerFileTest, StringsSurviveSaveAndReloadUnchanged)
{
    // These texts are the ones XML tends to change. A parser turns a raw \r or \r\n into \n, so a
    // carriage return survives just as a character reference; texts of blanks can be taken for
    // indentation; and "]]>" must not stand unescaped in element content.
    const QStringList texts = {QStringLiteral("  "), QStringLiteral("\n"),
                               QStringLiteral(" a b "), QStringLiteral("x\ry\r\nz"),
                               QStringLiteral("<&>\"']]>"), QString::fromUtf8("Grüße € 😀"),
                               QString(), QStringLiteral("\r\r"), QStringLiteral("\r"),
                               QStringLiteral(" \r\n\t "), QStringLiteral("\t")};
    {
        // The setters are told not to save, so the single saveDocument call is what brings the
        // values to the file. The scope ends this store before the file is opened again.
        Store store(path());
        for (int i = 0; i < texts.size(); ++i)
            ASSERT_TRUE(store.setString("S", QStringLiteral("V%1").arg(i), texts[i], false));
        ASSERT_TRUE(store.saveDocument());
    }
    const Store reloaded(path());
    for (int i = 0; i < texts.size(); ++i) {
        // The list contains an empty text, so the variable starts with something else to show that
        // reading an empty value overwrites it.
        QString read = QStringLiteral("untouched");
        EXPECT_TRUE(reloaded.getString("S", QStringLiteral("V%1").arg(i), read));
        EXPECT_EQ(read, texts[i]) << i;
    }
}

// Takes the same kind of text through the XML string instead of a file. Writing the loaded
// document once more has to give an identical string, so repeated loading and saving does not make
// a document drift.
TEST(CRegistryKiller, BlankTextsComeBackExactlyThroughTheXmlText)
{
    const QStringList texts = {QStringLiteral("\r\r"), QStringLiteral(" \r"),
                               QStringLiteral("   "), QStringLiteral("\n\t")};
    Store writer;
    QString xml;
    ASSERT_EQ(writer.createNewDocument(&xml, ROOT), 0);
    for (int i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(writer.setString("S", QStringLiteral("V%1").arg(i), texts[i], false));
    xml = xmlOf(writer);
    Store reader;
    ASSERT_EQ(reader.loadDocumentFromXML(&xml, ROOT), 0);
    for (int i = 0; i < texts.size(); ++i) {
        QString read;
        EXPECT_TRUE(reader.getString("S", QStringLiteral("V%1").arg(i), read));
        EXPECT_EQ(read, texts[i]) << i;
    }
    EXPECT_EQ(xmlOf(reader), xml);
}

// White space means two things here. Between elements it is layout and is dropped; inside a STRING
// value it is content and stays, whether typed plainly as in A, given by references as in B or
// wrapped in CDATA as in C.
TEST(CRegistryKiller, BlankTextsOfOtherWritersAreKeptButIndentationIsNot)
{
    Store store;
    loadBody(store, QStringLiteral("\n  <S>\n    <A Type=\"STRING\">   </A>\n"
                                   "    <B Type=\"STRING\">&#13;&#10; </B>\n"
                                   "    <C Type=\"STRING\"><![CDATA[ \t ]]></C>\n"
                                   "    <D Type=\"STRING\"></D>\n  </S>\n"));
    const struct { const char *name; QString text; } expected[] = {
        {"A", QStringLiteral("   ")}, {"B", QStringLiteral("\r\n ")},
        {"C", QStringLiteral(" \t ")}, {"D", QString()},
    };
    for (const auto &e : expected) {
        QString read = QStringLiteral("untouched");
        EXPECT_TRUE(store.getString("S", e.name, read)) << e.name;
        EXPECT_EQ(read, e.text) << e.name;
    }
    QStringList entries;
    // Layout kept as text nodes would turn up in these lists as extra entries, so the exact lists
    // prove that it was dropped.
    EXPECT_TRUE(store.getEntryList("", &entries));
    EXPECT_EQ(entries, QStringList{"S"});
    EXPECT_TRUE(store.getEntryList("S", &entries));
    EXPECT_EQ(entries, (QStringList{"A", "B", "C", "D"}));
}

// The limit itself still loads and one level more does not. Too much depth and broken text both
// return 1, so the tooDeep flag is the caller's way to tell them apart.
TEST(CRegistryKiller, DocumentNestedDeeperThanTheBoundIsRefused)
{
    struct sDepthCase { int depth; int result; bool tooDeep; };
    const sDepthCase cases[] = {
        {.depth = Store::MAX_DOCUMENT_DEPTH, .result = 0, .tooDeep = false},
        {.depth = Store::MAX_DOCUMENT_DEPTH + 1, .result = 1, .tooDeep = true},
        {.depth = 40000, .result = 1, .tooDeep = true},  // took seconds in a DOM parse
    };
    for (const sDepthCase &c : cases) {
        Store store;
        QString xml = nested(ROOT, c.depth);
        // Starts as the opposite of the expected answer, so that a load which never sets the flag
        // fails in each case, the successful one included.
        bool tooDeep = !c.tooDeep;
        EXPECT_EQ(store.loadDocumentFromXML(&xml, ROOT, &tooDeep), c.result) << c.depth;
        EXPECT_EQ(tooDeep, c.tooDeep) << c.depth;
    }
    Store store;
    QString broken = QStringLiteral("<a>");
    // The flag is true beforehand: a failure for another reason has to reset it, or the caller
    // would report the wrong cause.
    bool tooDeep = true;
    EXPECT_EQ(store.loadDocumentFromXML(&broken, "a", &tooDeep), 1);
    EXPECT_FALSE(tooDeep);
}

// One text that must not load. It is tried as a string and as bytes, and badUtf16 says which of
// the two errors the byte form has to report.
struct sMalformedCase
{
    const char *name;
    QString body;                       ///< below the root, or the whole text if it names it
    bool badUtf16 = false;              ///< as bytes: a code unit that UTF-16 does not have
};

// GoogleTest finds this overload through the type's namespace and prints the case name; without
// it, it would dump the raw bytes of the struct, pointers included.
void PrintTo(const sMalformedCase &c, std::ostream *out)
{
    *out << c.name;
}

/// The text as a file holds it: UTF-16LE with a byte-order mark, code unit by code unit.
QByteArray utf16Bytes(const QString &text)
{
    // Writes the low byte first: "A", U+0041, becomes 41 00 and a lone U+D800 becomes 00 D8. A
    // regular encoder would replace such a lone surrogate, and the byte cases would then no longer
    // contain what they are meant to test.
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

class MalformedXml : public testing::TestWithParam<sMalformedCase> {};

// None of the stores' files needs a document type; names and characters are XML's.
TEST_P(MalformedXml, IsRefusedLikeAnyTextThatDoesNotParse)
{
    const sMalformedCase &c = GetParam();
    QString xml = c.body;
    // A body that mentions the root name is taken as a complete document. The document type cases
    // at top level need this, since a DOCTYPE has to stand before the root element.
    if (!xml.contains(ROOT))
        xml = QStringLiteral("<%1 Version=\"1.0\">%2</%1>").arg(ROOT, c.body);
    Store store;
    bool tooDeep = true;
    EXPECT_EQ(store.loadDocumentFromXML(&xml, ROOT, &tooDeep), 1) << qPrintable(xml);
    EXPECT_FALSE(tooDeep);
    QDomDocument document;
    EXPECT_EQ(Store::parseDocument(xml, document), Store::EParseResult::Malformed);
    // Lone surrogates are an encoding error in bytes, hence BadBytes. In a QString there is no
    // decoding step left, so the same content counts as Malformed in the check before.
    EXPECT_EQ(Store::parseDocument(utf16Bytes(xml), document),
              c.badUtf16 ? Store::EParseResult::BadBytes : Store::EParseResult::Malformed);
}

// A high surrogate is valid UTF-16 only directly before a low one, and a low one only directly
// after a high one. Concatenated in the wrong order, as in the swapped case, they stay two errors
// and do not form a pair.
const QString LONE_HIGH(QChar(0xD800));
const QString LONE_LOW(QChar(0xDC00));

// The names probe the borders of what XML allows: U+00D7 is no name character at all, while
// U+00B7, U+0300, digits and the hyphen are allowed inside a name but not at its start. The
// character cases come raw and as references, because &#1; is as forbidden as the character
// itself. Just the raw surrogates set badUtf16: &#xD800; is plain ASCII in the file, and U+FFFE is
// a proper code unit that XML happens to exclude.
INSTANTIATE_TEST_SUITE_P(Documents, MalformedXml, testing::Values(
    sMalformedCase{"doctypeInsideAnElement",
                   "<S><!DOCTYPE S [<!ENTITY m \"XYZ\">]><N Type=\"STRING\">&m;&m;</N></S>"},
    sMalformedCase{"doctypeWithInternalEntity",
                   "<!DOCTYPE quorivanthdata [<!ENTITY m \"XYZ\">]><quorivanthdata>"
                   "<N Type=\"STRING\">&m;&m;</N></quorivanthdata>"},
    sMalformedCase{"plainDoctype", "<!DOCTYPE quorivanthdata><quorivanthdata/>"},
    sMalformedCase{"attributeNameWithTimesSign", QString::fromUtf8("<S a\u00D7b=\"1\"/>")},
    sMalformedCase{"attributeNameWithExclamationMark", "<S a!b=\"1\"/>"},
    sMalformedCase{"attributeNameStartingWithDigit", "<S 1a=\"1\"/>"},
    sMalformedCase{"attributeNameStartingWithHyphen", "<S -a=\"1\"/>"},
    sMalformedCase{"attributeNameStartingWithMiddleDot", QString::fromUtf8("<S \u00B7a=\"1\"/>")},
    sMalformedCase{"elementNameWithTimesSign", QString::fromUtf8("<S\u00D7T/>")},
    sMalformedCase{"elementNameStartingWithCombiningMark", QString::fromUtf8("<\u0300S/>")},
    sMalformedCase{"elementNameWithLoneSurrogate", "<S" + LONE_HIGH + "/>", true},
    sMalformedCase{"loneHighSurrogateInText", "<N Type=\"STRING\">a" + LONE_HIGH + "</N>",
                   true},
    sMalformedCase{"loneLowSurrogateInText", "<N Type=\"STRING\">" + LONE_LOW + "a</N>", true},
    sMalformedCase{"swappedSurrogatesInText",
                   "<N Type=\"STRING\">" + LONE_LOW + LONE_HIGH + "</N>", true},
    sMalformedCase{"loneSurrogateInAttribute", "<N Type=\"STR" + LONE_HIGH + "\"/>", true},
    sMalformedCase{"loneSurrogateInComment", "<!--" + LONE_LOW + "-->", true},
    sMalformedCase{"loneSurrogateInCdata", "<N><![CDATA[" + LONE_HIGH + "]]></N>", true},
    sMalformedCase{"noncharacterInText", "<N>" + QString(QChar(0xFFFE)) + "</N>"},
    sMalformedCase{"controlCharacterInText", "<N>a" + QString(QChar(1)) + "</N>"},
    sMalformedCase{"referenceToControlCharacter", "<N>&#1;</N>"},
    sMalformedCase{"referenceToNul", "<N>&#0;</N>"},
    sMalformedCase{"referenceToSurrogate", "<N>&#xD800;</N>"},
    sMalformedCase{"referenceToNoncharacter", "<N>&#xFFFF;</N>"},
    sMalformedCase{"referenceToSurrogateInAttribute", "<N a=\"&#xDC00;\"/>"},
    sMalformedCase{"undeclaredEntity", "<N>&m;</N>"},
    sMalformedCase{"processingInstructionWithLoneSurrogate", "<?pi " + LONE_HIGH + "?>", true}),
    [](const auto &info) { return std::string(info.param.name); });

// The counterpart to the refusals above, so that the stricter checks do not shut out good
// documents. The processing instruction and the comment before the first element are passed over,
// and the prefixed element is found under its full name q:S, although the setters refuse to create
// a name with a colon.
TEST(CRegistryKiller, NamesAndCharactersThatXmlAllowsStillLoad)
{
    Store store;
    loadBody(store, QString::fromUtf8(
                        "<?pi some data?><!-- \U0001F600 --><q:S xmlns:q=\"u\" a\u00B7b-1.c=\"x\">"
                        "<Gr\u00F6\u00DFe Type=\"STRING\">&#x1F600;&#9;\u00E4</Gr\u00F6\u00DFe>"
                        "<\u65E5\u672C Type=\"STRING\">\U0001F600</\u65E5\u672C></q:S>"));
    QString read;
    EXPECT_TRUE(store.getString("q:S", QString::fromUtf8("Gr\u00F6\u00DFe"), read));
    // The reference &#x1F600; stands for one character beyond 16 bits and has to arrive as a
    // surrogate pair, and &#9; as a real tab.
    EXPECT_EQ(read, QString::fromUtf8("\U0001F600\t\u00E4"));
    EXPECT_TRUE(store.getString("q:S", QString::fromUtf8("\u65E5\u672C"), read));
    EXPECT_EQ(read, QString::fromUtf8("\U0001F600"));
}

// What the store writes is what QDom would write for the same document, comments between
// elements included; one attribute an element, since QDom writes attributes in no fixed order.
TEST(CRegistryKiller, XmlTextIsTheTextQDomWritesForTheDocument)
{
    const QString body = QStringLiteral(
        "<S><A Type=\"STRING\">x</A>"
        "<E Extra=\"q&quot;t&#9;n&#10;r&#13;&lt;&amp;]]&gt;'\"/>"
        "<C Type=\"STRING\"><![CDATA[  ]]></C><N><M><L Type=\"INT32\">5</L></M></N>"
        "<T Type=\"STRING\">a]]&gt;b]&gt;&lt;&amp;\"'\t\n&#13;\u00e4\U0001F600</T></S>");
    // Runs once without and once with a comment after the last element, since a comment between
    // elements needs a line and an indentation of its own.
    for (const QString &extra : {QString(), QStringLiteral("<!-- note -->")}) {
        Store store;
        loadBody(store, body + extra);
        ASSERT_TRUE(store.setString("W", "V", QStringLiteral("x\r\ny <&> \"']]>"), false));
        ASSERT_TRUE(store.setDouble("W", "D", -1.5e-7, false));
        ASSERT_TRUE(store.setString("W", "Blank", QStringLiteral("\t "), false));
        ASSERT_TRUE(store.setString("W", "Empty", QString(), false));
        const QString ours = xmlOf(store);
        ASSERT_TRUE(ours.startsWith(DECLARATION + u'\n'));
        // QDom parses the store's text and writes it again with two blanks for each level, which
        // makes its output the reference for escaping and layout.
        const QString qdom = parse(ours).toString(2);
        // The first line is cut from both texts, because the declaration has been checked
        // separately and is not part of this comparison.
        EXPECT_EQ(ours.mid(ours.indexOf(u'\n') + 1), qdom.mid(qdom.indexOf(u'\n') + 1))
            << qPrintable(extra);
    }
}

TEST(CRegistryKiller, HoldableTextReplacesWhatXmlCannotHold)
{
    const QString pair = QString::fromUtf8("😀");
    const struct { QString text; QString holdable; } cases[] = {
        {QStringLiteral("a\tb\nc\rd"), QStringLiteral("a\tb\nc\rd")},
        {QStringLiteral("a") + QChar(1) + QChar(0) + QChar(0x1F), QStringLiteral("a???")},
        {QString(QChar(0xFFFE)) + QChar(0xFFFF) + QChar(0xFFFD),
         QStringLiteral("??") + QChar(0xFFFD)},
        {QString(QChar(0xD800)) + pair + QChar(0xDC00), QStringLiteral("?") + pair + u'?'},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Store::xmlHoldableText(c.text), c.holdable);
        // Ties the two functions together: a text counts as XML text exactly when the replacement
        // has nothing to change.
        EXPECT_EQ(Store::isXmlText(c.text), c.text == c.holdable);
    }
}

// Digits, hyphen, dot and U+00B7 may follow but not begin a name. The colon is left out although
// XML itself allows it, and an empty name is invalid.
TEST(CRegistryKiller, XmlNameTakesWhatXmlAllowsWithoutAColon)
{
    const struct { QString name; bool valid; } cases[] = {
        {QStringLiteral("a"), true},       {QStringLiteral("_Z9"), true},
        {QStringLiteral("a-b.c_d"), true}, {QStringLiteral("md_par_034"), true},
        {QStringLiteral("9a"), false},     {QStringLiteral("-a"), false},
        {QStringLiteral(".a"), false},     {QStringLiteral("a:b"), false},
        {QStringLiteral("a b"), false},    {QStringLiteral("a/b"), false},
        {QStringLiteral("a@"), false},     {QString(), false},
        {QString::fromUtf8("\u00e4\u00df"), true},
        {QString::fromUtf8("a\u00b7"), true},
        {QString::fromUtf8("\u00b7a"), false},
        {QString::fromUtf8("a\u00d7"), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Store::isXmlName(c.name), c.valid) << qPrintable(c.name);
}

// setString refuses such a text instead of replacing characters silently. The document must stay
// equal to the one just created, so not even the key K may be left behind by the failed write. A
// caller who prefers a replacement has to use xmlHoldableText first.
TEST(CRegistryKiller, TextThatXmlCannotHoldIsRefusedAndCreatesNothing)
{
    Store store;
    QString xml;
    ASSERT_EQ(store.createNewDocument(&xml, ROOT), 0);
    for (const QString &text : {QStringLiteral("a") + QChar(1), QString(QChar(0xD800)),
                                QString(QChar(0xFFFF))}) {
        EXPECT_FALSE(store.setString("K", "V", text, false));
        EXPECT_EQ(xmlOf(store), xml);
    }
}

// A name has one value, whatever its type. Writing a string over the integer changes Type and text
// of the same element, after which the old getter fails. The reads with the wrong getter in
// between show that a type mismatch leaves the variable as it was.
TEST(CRegistryKiller, WritingAnotherTypeReplacesTheValueInPlace)
{
    Store store;
    QString xml;
    ASSERT_EQ(store.createNewDocument(&xml, ROOT), 0);
    ASSERT_TRUE(store.setInt("Global", "ProductCode", 21800431, false));
    int code = 0;
    unsigned unsignedCode = 9;
    EXPECT_TRUE(store.getInt("Global", "ProductCode", code));
    EXPECT_EQ(code, 21800431);
    EXPECT_FALSE(store.getUInt("Global", "ProductCode", unsignedCode));
    EXPECT_EQ(unsignedCode, 9u);

    ASSERT_TRUE(store.setString("Global", "ProductCode", "abc", false));
    EXPECT_FALSE(store.getInt("Global", "ProductCode", code));
    QString text;
    EXPECT_TRUE(store.getString("Global", "ProductCode", text));
    EXPECT_EQ(text, "abc");
    const QDomElement global = parse(xmlOf(store)).documentElement().firstChildElement();
    // A second element beside the old one would still read correctly in some cases, so the number
    // of children is checked as well.
    EXPECT_EQ(global.childNodes().count(), 1);
    EXPECT_EQ(global.firstChildElement().attribute("Type"), "STRING");
}

// setPath keeps the text up to and including its last slash, so /home/user/file.txt is stored as
// /home/user/ and a bare file.txt as an empty text. getPath leaves an empty text empty and does
// not turn it into a slash, which would mean the root directory.
TEST(CRegistryKiller, PathStoresTheDirectoryAndReadsWithTrailingSeparator)
{
    Store store;
    QString xml;
    ASSERT_EQ(store.createNewDocument(&xml, ROOT), 0);
    struct sPathCase { const char *written; const char *stored; const char *read; };
    const sPathCase cases[] = {
        {"/home/user/file.txt", "/home/user/", "/home/user/"},
        {"/data/", "/data/", "/data/"},
        {"file.txt", "", ""},
    };
    for (const sPathCase &c : cases) {
        ASSERT_TRUE(store.setPath("P", "Dir", c.written, false));
        QString stored;
        QString read;
        EXPECT_TRUE(store.getString("P", "Dir", stored));
        EXPECT_TRUE(store.getPath("P", "Dir", read));
        EXPECT_EQ(stored, c.stored) << c.written;
        EXPECT_EQ(read, c.read) << c.written;
    }
    // setString stores the text without cutting it, which gives getPath a directory without its
    // final slash. It must add one, and /opt/x is read as /opt/x/.
    ASSERT_TRUE(store.setString("P", "Dir", "/opt/x", false));
    QString read;
    EXPECT_TRUE(store.getPath("P", "Dir", read));
    EXPECT_EQ(read, "/opt/x/");
}

// --- paths --------------------------------------------------------------------------------

TEST(CRegistryKiller, PathWalkIgnoresTrailingSeparatorAndRefusesEmptyNames)
{
    Store store;
    QString xml;
    ASSERT_EQ(store.createNewDocument(&xml, ROOT), 0);
    ASSERT_TRUE(store.setInt("A\\B", "V", 1, false));
    // An empty path stands for the root, so Top becomes a direct child of the root element. In
    // these literals "\\" is a single backslash.
    ASSERT_TRUE(store.setInt("", "Top", 2, false));
    const QString written = xmlOf(store);

    int value = 0;
    EXPECT_TRUE(store.getInt("A\\B\\", "V", value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(store.getInt("", "Top", value));
    EXPECT_EQ(value, 2);
    EXPECT_EQ(parse(written).documentElement().firstChildElement("Top").text(), "2");

    struct sBadPath { const char *path; const char *name; };
    // Refused are an empty step, whether at the start, in the middle or as a lone separator, an
    // empty value name, and names that XML or the colon rule forbids. The last pair has a good new
    // path and a bad name: the name must be checked before the path is created, or the element New
    // would be left behind.
    const sBadPath refused[] = {
        {"\\A\\B", "V"}, {"A\\\\B", "V"}, {"\\", "V"}, {"A\\B", ""}, {"A b", "V"},
        {"A", "1st"}, {"A", "x:y"}, {"A\\B\\New", "bad name"},
    };
    for (const sBadPath &c : refused) {
        // Set anew for each pair, so that the check after the read sees a change made by this
        // read.
        value = 5;
        EXPECT_FALSE(store.getInt(c.path, c.name, value)) << c.path << " " << c.name;
        EXPECT_EQ(value, 5);
        EXPECT_FALSE(store.setInt(c.path, c.name, 3, false)) << c.path << " " << c.name;
        EXPECT_EQ(xmlOf(store), written) << "a refused write created elements";
    }
}

// Looking for a path must not build it. The document is compared with its text from before the
// reads, so a single empty Missing element would show.
TEST(CRegistryKiller, FailedReadsCreateNothing)
{
    Store store;
    QString xml;
    ASSERT_EQ(store.createNewDocument(&xml, ROOT), 0);
    int value = 4;
    QString text = "kept";
    CEditValue typed(1.5);
    EXPECT_FALSE(store.getInt("Missing\\Key", "V", value));
    EXPECT_FALSE(store.getString("", "Missing", text));
    EXPECT_FALSE(store.getValue("Missing", "V", typed));
    EXPECT_EQ(value, 4);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(typed, CEditValue(1.5));
    EXPECT_EQ(xmlOf(store), xml);
}

// With equal names the first in document order counts, at each step of the path. Writing 9
// therefore replaces the 1 and leaves the 2 beside it and the 3 under the second K untouched; they
// stay in the document but cannot be reached by path.
TEST(CRegistryKiller, FirstOfTwoSameNamedElementsIsReadAndWritten)
{
    Store store;
    loadBody(store, R"(<K><V Type="INT32">1</V><V Type="INT32">2</V></K>)"
                    R"(<K><V Type="INT32">3</V></K>)");
    int value = 0;
    ASSERT_TRUE(store.getInt("K", "V", value));
    EXPECT_EQ(value, 1);
    ASSERT_TRUE(store.setInt("K", "V", 9, false));

    const QDomElement root = parse(xmlOf(store)).documentElement();
    const QDomElement first = root.firstChildElement("K");
    EXPECT_EQ(first.firstChildElement("V").text(), "9");
    EXPECT_EQ(first.firstChildElement("V").nextSiblingElement("V").text(), "2");
    EXPECT_EQ(first.nextSiblingElement("K").firstChildElement("V").text(), "3");
}

TEST(CRegistryKiller, UnicodeNamesWork)
{
    Store store;
    QString xml;
    ASSERT_EQ(store.createNewDocument(&xml, ROOT), 0);
    // The key has two steps and mixes umlauts with the dot, hyphen, underscore and digit that a
    // name may contain after its first character.
    const QString key = QString::fromUtf8("Größe\\Wert_1.a-b");
    ASSERT_TRUE(store.setInt(key, QString::fromUtf8("Ähm"), 12, false));
    Store copy;
    // Passing through the text and a second store shows that the names survive writing and
    // parsing, not just the lookup in memory.
    QString text = xmlOf(store);
    ASSERT_EQ(copy.loadDocumentFromXML(&text, ROOT), 0);
    int value = 0;
    EXPECT_TRUE(copy.getInt(key, QString::fromUtf8("Ähm"), value));
    EXPECT_EQ(value, 12);
}

// --- entry list ---------------------------------------------------------------------------

TEST(CRegistryKiller, EntryListNamesChildNodesInDocumentOrder)
{
    Store store;
    // The root has two elements named B and a comment. Equal names are listed as often as they
    // occur, the comment appears as #comment, and X and Y are missing from the root's list because
    // the list does not go below direct children.
    loadBody(store, R"(<B/><A><X Type="INT32">1</X><Y/></A><!--note--><B/>)");
    struct sListCase { const char *path; bool ok; QStringList names; };
    const sListCase cases[] = {
        {"", true, {"B", "A", "#comment", "B"}},
        {"A", true, {"X", "Y"}},
        {"A\\", true, {"X", "Y"}},
        {"A\\Y", true, {}},
        {"A\\Missing", false, {}},
        {"\\A", false, {}},
    };
    for (const sListCase &c : cases) {
        // The old entry has to disappear even when the call fails. A\Y and A\Missing both give an
        // empty list, so just the return value tells an element without children from one that
        // does not exist.
        QStringList list = {"stale"};
        EXPECT_EQ(store.getEntryList(c.path, &list), c.ok) << c.path;
        EXPECT_EQ(list, c.names) << c.path;
    }
    EXPECT_FALSE(store.getEntryList("", nullptr));
}

// --- in-memory form -----------------------------------------------------------------------

TEST(CRegistryKiller, InMemoryStoreWithoutDocumentRefusesEverything)
{
    // A store built without a file name has no document until one is created or loaded, and until
    // then it refuses reads, writes and saves. The outputs behave differently: the entry list is
    // cleared, while the number and the XML text keep what they had.
    Store store;
    int value = 3;
    QStringList list = {"stale"};
    QString xml = "kept";
    EXPECT_TRUE(store.getFilename().isEmpty());
    EXPECT_FALSE(store.getInt("", "V", value));
    EXPECT_FALSE(store.setInt("K", "V", 1, false));
    EXPECT_FALSE(store.getEntryList("", &list));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(store.saveDocumentToXML(&xml), 1);
    EXPECT_EQ(xml, "kept");
    EXPECT_FALSE(store.saveDocument());
    EXPECT_EQ(value, 3);
}

// The text handed back by createNewDocument must be the same one a later save gives. Other tests
// rely on this when they compare xmlOf with it to show that nothing was written.
TEST(CRegistryKiller, CreatedDocumentIsRootWithVersionBehindTheDeclaration)
{
    Store store;
    QString xml;
    ASSERT_EQ(store.createNewDocument(&xml, ROOT), 0);
    EXPECT_TRUE(xml.startsWith(DECLARATION)) << qPrintable(xml);
    const QDomElement root = parse(xml).documentElement();
    EXPECT_EQ(root.tagName(), ROOT);
    EXPECT_EQ(root.attribute("Version"), "1.0");
    EXPECT_FALSE(root.hasChildNodes());
    EXPECT_EQ(xmlOf(store), xml);
}

TEST(CRegistryKiller, InMemoryDocumentTravelsAsXmlText)
{
    Store writer;
    QString xml;
    ASSERT_EQ(writer.createNewDocument(&xml, ROOT), 0);
    ASSERT_TRUE(writer.setInt("header", "Version", 3, false));
    ASSERT_TRUE(writer.setDouble("data\\wdu", "P1", 2.5, false));
    ASSERT_TRUE(writer.setString("data\\wdu", "Name", "Motor A", false));
    xml = xmlOf(writer);
    EXPECT_TRUE(xml.startsWith(DECLARATION));
    // Children of the root are indented by two blanks and their children by four, each on a line
    // of its own. A value's text follows its tag directly, since white space there would become
    // part of the value.
    EXPECT_TRUE(xml.contains(QStringLiteral("\n  <header>\n    <Version Type=\"INT32\">3")))
        << "child elements belong on their own, indented lines:\n" << qPrintable(xml);

    Store reader;
    // The writer's text is the sole link between the two stores, so what the reader finds must
    // have been in it, types included.
    ASSERT_EQ(reader.loadDocumentFromXML(&xml, ROOT), 0);
    int version = 0;
    double p1 = 0.0;
    QString name;
    EXPECT_TRUE(reader.getInt("header", "Version", version));
    EXPECT_TRUE(reader.getDouble("data\\wdu", "P1", p1));
    EXPECT_TRUE(reader.getString("data\\wdu", "Name", name));
    EXPECT_EQ(version, 3);
    EXPECT_EQ(p1, 2.5);
    EXPECT_EQ(name, "Motor A");
    EXPECT_EQ(xmlOf(reader), xml);
}

// The declaration of the loaded text, here UTF-8, is replaced and not kept beside the new one:
// exactly one may be left, because XML allows a declaration just at the very start.
TEST(CRegistryKiller, LoadedDocumentIsWrittenWithOurDeclaration)
{
    Store store;
    QString xml = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?><R><A/></R>)");
    ASSERT_EQ(store.loadDocumentFromXML(&xml, "R"), 0);
    const QString written = xmlOf(store);
    EXPECT_TRUE(written.startsWith(DECLARATION + "\n<R>")) << qPrintable(written);
    EXPECT_EQ(written.count(QStringLiteral("<?xml")), 1);
}

// The root must match the requested name exactly, including case. An empty root name is refused
// even though <a/> is well-formed, so it cannot serve as a wildcard, and a null text pointer
// returns 1 as well.
TEST(CRegistryKiller, LoadFailsForWrongRootOrBrokenText)
{
    struct sLoadCase { const char *name; const char *xml; const char *root; };
    const sLoadCase cases[] = {
        {"rootCase", "<QuorivanthData Version=\"1.0\"/>", "quorivanthdata"},
        {"otherRoot", "<quorivanthmotor Version=\"1.0\"/>", "quorivanthdata"},
        {"notXml", "quorivanthdata", "quorivanthdata"},
        {"unclosed", "<quorivanthdata><a>", "quorivanthdata"},
        {"empty", "", "quorivanthdata"},
        {"emptyRootName", "<a/>", ""},
    };
    for (const sLoadCase &c : cases) {
        Store store;
        QString xml = QString::fromUtf8(c.xml);
        EXPECT_EQ(store.loadDocumentFromXML(&xml, c.root), 1) << c.name;
    }
    Store store;
    EXPECT_EQ(store.loadDocumentFromXML(nullptr, ROOT), 1);
}

// A root name has to be a valid XML name, which the blank in "bad root" prevents. On failure the
// caller's text keeps its old content.
TEST(CRegistryKiller, CreateFailsForBadRootNameOrMissingText)
{
    Store store;
    QString xml = "kept";
    EXPECT_EQ(store.createNewDocument(&xml, "bad root"), 1);
    EXPECT_EQ(store.createNewDocument(&xml, ""), 1);
    EXPECT_EQ(xml, "kept");
    EXPECT_EQ(store.createNewDocument(nullptr, ROOT), 1);
}

TEST(CRegistryKiller, SaveRequestOnInMemoryStoreChangesNothing)
{
    Store store;
    QString xml;
    ASSERT_EQ(store.createNewDocument(&xml, ROOT), 0);
    ASSERT_TRUE(store.setInt("K", "V", 1, false));
    const QString before = xmlOf(store);
    EXPECT_FALSE(store.saveDocument());
    // The setter does two things, and false may mean that just the second failed: the value is in
    // the document although it was not saved. A caller must not take false as a sign that nothing
    // changed.
    EXPECT_FALSE(store.setInt("K", "V", 2, true)) << "a save was asked and could not be done";
    int value = 0;
    EXPECT_TRUE(store.getInt("K", "V", value));
    EXPECT_EQ(value, 2) << "the value stays set in the document";
    ASSERT_TRUE(store.setInt("K", "V", 1, false));
    // With the old value restored the text is the same as before, so the failed saves left nothing
    // else in the document.
    EXPECT_EQ(xmlOf(store), before);
}

// --- file form ----------------------------------------------------------------------------

TEST_F(CRegistryKillerFileTest, MissingFileIsCreatedAsEmptyUtf16Store)
{
    // Constructing the store is enough to create the file; no setter or save is called here.
    const Store store(path());
    EXPECT_EQ(store.getFilename(), path());
    const QByteArray bytes = readBytes(path());
    // ff fe is the byte-order mark for little-endian UTF-16, followed by "<?xml" with two bytes
    // for each character: 3c 00, 3f 00, 78 00, 6d 00, 6c 00.
    ASSERT_TRUE(bytes.startsWith(QByteArray::fromHex("fffe3c003f0078006d006c00")))
        << bytes.left(16).toHex().toStdString();
    // The decoder takes the byte order from the mark and drops it, so the text begins with the
    // declaration itself.
    const QString text = QStringDecoder(QStringConverter::Utf16)(bytes);
    EXPECT_TRUE(text.startsWith(DECLARATION)) << qPrintable(text);
    const QDomElement root = parse(text).documentElement();
    EXPECT_EQ(root.tagName(), "KqConfigData");
    EXPECT_EQ(root.attribute("Version"), "1.0");
    EXPECT_FALSE(root.hasChildNodes());
    EXPECT_FALSE(QFile::exists(path() + ".bak"));
}

TEST_F(CRegistryKillerFileTest, SavedValuesReloadAndUnsavedOnesDoNot)
{
    {
        Store store(path());
        ASSERT_TRUE(store.setInt("Global", "ProductCode", 21826400, true));
        ASSERT_TRUE(store.setBool("Global", "Flag", true, true));
        // This setter has to come last. A save writes the document as it stands, so a saving call
        // after it would carry Mask into the file too.
        ASSERT_TRUE(store.setUInt("Global", "Mask", 0xABCDu, false));   // destructor never saves
    }
    const Store reloaded(path());
    int code = 0;
    bool flag = false;
    unsigned mask = 1;
    EXPECT_TRUE(reloaded.getInt("Global", "ProductCode", code));
    EXPECT_TRUE(reloaded.getBool("Global", "Flag", flag));
    EXPECT_FALSE(reloaded.getUInt("Global", "Mask", mask));
    EXPECT_EQ(code, 21826400);
    EXPECT_TRUE(flag);
    EXPECT_EQ(mask, 1u);
}

TEST_F(CRegistryKillerFileTest, FileWithVersionOtherThanOursIsStillAccepted)
{
    // The content is plain 8-bit text without declaration or byte-order mark, so the test also
    // shows that a file need not be UTF-16 to be read.
    writeBytes(path(), R"(<KqConfigData Version="7"><K><V Type="INT32">5</V></K></KqConfigData>)");
    const Store store(path());
    int value = 0;
    EXPECT_TRUE(store.getInt("K", "V", value));
    EXPECT_EQ(value, 5);
    // A backup would mean that the file had been rejected and replaced by an empty store.
    EXPECT_FALSE(QFile::exists(path() + ".bak"));
}

TEST_F(CRegistryKillerFileTest, BrokenFileIsKeptAsBackupAndStoreStartsEmpty)
{
    struct sBrokenCase { const char *name; QByteArray content; };
    // Well-formed files can be unusable too: a different root, a root that differs in case, a
    // document type or too many levels are handled like text that does not parse.
    const sBrokenCase cases[] = {
        {"notXml", "just some text"},
        {"otherRoot", R"(<Settings><K><V Type="INT32">5</V></K></Settings>)"},
        {"rootCase", R"(<kqconfigdata><K><V Type="INT32">5</V></K></kqconfigdata>)"},
        {"truncated", R"(<KqConfigData><K><V Type="INT32">5</V>)"},
        {"emptyFile", ""},
        {"nestedTooDeep", nested("KqConfigData", Store::MAX_DOCUMENT_DEPTH + 1).toUtf8()},
        {"documentType", "<!DOCTYPE KqConfigData [<!ENTITY e \"5\">]>"
                         R"(<KqConfigData><K><V Type="INT32">&e;</V></K></KqConfigData>)"},
    };
    for (const sBrokenCase &c : cases) {
        // Puts an older backup in the way, to show that the new one replaces it and is not given
        // up because the name is taken.
        writeBytes(path() + ".bak", "an older backup");
        writeBytes(path(), c.content);
        const Store store(path());

        EXPECT_EQ(readBytes(path() + ".bak"), c.content) << c.name;
        QStringList entries = {"stale"};
        EXPECT_TRUE(store.getEntryList("", &entries)) << c.name;
        EXPECT_TRUE(entries.isEmpty()) << c.name;
        // Opening the path again reads the fresh file that the first store wrote. If that file
        // were missing or unusable the backup would be at risk, so its content is checked once
        // more.
        const Store reloaded(path());
        EXPECT_TRUE(reloaded.getEntryList("", &entries)) << c.name << ": fresh file written";
        EXPECT_EQ(readBytes(path() + ".bak"), c.content) << c.name << ": good file kept no .bak";
    }
}

TEST_F(CRegistryKillerFileTest, FailedSaveReturnsFalseAndKeepsTheValueInMemory)
{
    // A plain file takes the place of the directory, so the path below it cannot be created,
    // whatever rights the user running the test has.
    writeBytes(path("plain"), "a file, not a directory");
    Store store(path("plain/settings.xml"));
    EXPECT_FALSE(store.saveDocument());
    EXPECT_FALSE(store.setInt("K", "V", 7, true));
    // The value remains usable in memory after the failed save, as it does in a store without a
    // file.
    int value = 0;
    EXPECT_TRUE(store.getInt("K", "V", value));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(readBytes(path("plain")), "a file, not a directory");
}

TEST_F(CRegistryKillerFileTest, FailedSaveLeavesTheOldFileWhole)
{
    const QString name = QStringLiteral("settings.xml");
    // These bytes are not what the store would write, which is UTF-16 with a declaration. Even a
    // rewrite with the old value would therefore differ from them.
    const QByteArray before = R"(<KqConfigData><K><V Type="INT32">1</V></K></KqConfigData>)";
    writeBytes(path(name), before);
    Store store(path(name));
    {
        // the temporary file cannot take the new document
        const CFileSizeLimit limit(16);
        // Without a working limit the save would succeed and the test would say nothing about a
        // failed one. The limit ends with this scope, before the directory is inspected.
        ASSERT_TRUE(limit.isActive());
        EXPECT_FALSE(store.setInt("K", "V", 2, true));
    }
    EXPECT_EQ(readBytes(path(name)), before);
    EXPECT_FALSE(QFile::exists(path(name) + ".bak"));
    // Hidden files are listed too, so a temporary file left behind by the failed save would appear
    // beside settings.xml.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

// --- lock ---------------------------------------------------------------------------------

TEST(CRegistryKiller, FailedReadOfEmptyNumberLeavesNoLockHeld)
{
    Store store;
    loadBody(store, R"(<K><I Type="INT32"/><D Type="REAL64"></D><S Type="STRING">x</S></K>)");
    int number = 0;
    double real = 0.0;
    EXPECT_FALSE(store.getInt("K", "I", number));
    EXPECT_FALSE(store.getDouble("K", "D", real));
    // The read runs in another thread because a lock that lets its own thread in again would not
    // show from here. If one of the failed reads still held it, this read would block and the wait
    // below would run out.
    auto other = std::async(std::launch::async, [&store] {
        QString text;
        return store.getString("K", "S", text) && text == "x";
    });
    ASSERT_EQ(other.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(other.get());
}

TEST_F(CRegistryKillerFileTest, TwoThreadsWritingAndReadingOneStoreLoseNothing)
{
    constexpr int VALUES_PER_THREAD = 300;
    Store store(path());
    // Each thread works below its own key, so it can predict its results exactly while both change
    // the same document. The flag collects failures because it is written by one thread alone and
    // read after the join.
    const auto work = [&store](const QString &key, bool &allRead) {
        allRead = true;
        for (int i = 0; i < VALUES_PER_THREAD; ++i) {
            const QString name = QStringLiteral("V%1").arg(i);
            // Saves at 0, 50, 100, 150, 200 and 250, six times for each thread, so that saving
            // also overlaps with the writes of the other one.
            allRead &= store.setInt(key, name, i, i % 50 == 0);
            int read = -1;
            allRead &= store.getInt(key, name, read) && read == i;
            QStringList list;
            // After value i the key holds i + 1 entries, so a lost or doubled element shows in the
            // very round it happens.
            allRead &= store.getEntryList(key, &list) && list.size() == i + 1;
        }
    };
    bool firstOk = false;
    bool secondOk = false;
    const QStringList keys = {QStringLiteral("First\\Values"), QStringLiteral("Second\\Values")};
    std::thread first(work, keys[0], std::ref(firstOk));
    std::thread second(work, keys[1], std::ref(secondOk));
    // Both joins have to come before the flags are read; until then the threads may still be
    // writing them.
    first.join();
    second.join();
    EXPECT_TRUE(firstOk);
    EXPECT_TRUE(secondOk);

    // The last save inside the loop is at 250, so the values up to 299 need this one to be certain
    // of reaching the file.
    ASSERT_TRUE(store.saveDocument());
    const Store reloaded(path());
    for (const QString &key : keys) {
        for (int i = 0; i < VALUES_PER_THREAD; ++i) {
            int read = -1;
            EXPECT_TRUE(reloaded.getInt(key, QStringLiteral("V%1").arg(i), read));
            EXPECT_EQ(read, i);
        }
    }
}
