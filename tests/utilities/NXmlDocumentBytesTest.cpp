#include "NXmlDocument.h"

#include "CXmlSettingsFixture.h"

#include "CRegistry.h"
#include "CRegistryKiller.h"

#include <QDomDocument>
#include <QDomElement>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
using NXmlDocument::EParseResult;

const QChar REPLACEMENT = QChar(0xFFFD);

/// A document whose value element, on line 3, holds the bytes given, behind a declaration of
/// that encoding; lines end as given.
QByteArray declared(const char *encoding, const QByteArray &value, const char *lineEnd = "\n")
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>" + lineEnd + "<r>"
           + lineEnd + "<v>" + value + "</v>" + lineEnd + "</r>" + lineEnd;
}

/// The document of declared() in UTF-16 or UTF-32 with a byte-order mark, the value's code
/// units given raw (in the byte order of the encoding).
QByteArray unicodeDocument(QStringConverter::Encoding encoding, const char *declaredName,
                           const QByteArray &valueUnits)
{
    const QByteArray marker("#");
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    QByteArray bytes = encoder(QString::fromLatin1(declared(declaredName, marker)));
    QStringEncoder plain(encoding);
    const QByteArray encodedMarker = plain(QString::fromLatin1(marker));
    return bytes.replace(bytes.indexOf(encodedMarker), encodedMarker.size(), valueUnits);
}

QByteArray utf16Le(const QString &value)
{
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return encoder(value);
}

/// One UTF-16LE code unit, a lone surrogate too.
QByteArray utf16LeUnit(char16_t unit)
{
    return QByteArray(1, char(unit & 0xFF)) + char(unit >> 8);
}

QByteArray utf32LeUnit(quint32 unit)
{
    QByteArray bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((unit >> shift) & 0xFF));
    return bytes;
}

struct sBytesCase
{
    const char *name;
    QByteArray bytes;
    EParseResult result;
    QString value;                      ///< of the value element, when it parses
    qint64 line = 0;                    ///< of the bad bytes
    const char *encoding = "";          ///< as the parse tells it, with bad bytes
};

sBytesCase parsedCase(const char *name, const QByteArray &bytes, const QString &value)
{
    return {name, bytes, EParseResult::Parsed, value};
}

sBytesCase badCase(const char *name, const QByteArray &bytes, qint64 line, const char *encoding)
{
    return {name, bytes, EParseResult::BadBytes, QString(), line, encoding};
}

sBytesCase unknownCase(const char *name, const char *encoding)
{
    return {name, declared(encoding, "a"), EParseResult::UnknownEncoding, QString(), 0, encoding};
}

void PrintTo(const sBytesCase &c, std::ostream *os)
{
    *os << c.name;
}

class NXmlDocumentBytes : public testing::TestWithParam<sBytesCase>
{
};

// Every byte sequence a declared encoding does not have refuses the document with its line,
// where the reader made it a replacement character that a save would write for good. A
// refused parse leaves the document as it was.
TEST_P(NXmlDocumentBytes, TakesTheEncodingsOwnBytesAndTellsTheLineOfOthers)
{
    const sBytesCase &c = GetParam();
    QDomDocument document;
    ASSERT_EQ(NXmlDocument::parse(QStringLiteral("<before/>"), document), EParseResult::Parsed);
    NXmlDocument::sBadBytes badBytes;
    ASSERT_EQ(NXmlDocument::parse(c.bytes, document, &badBytes), c.result);
    EXPECT_EQ(badBytes.line, c.line);
    EXPECT_EQ(badBytes.encoding, QLatin1String(c.encoding));
    if (c.result == EParseResult::Parsed)
        EXPECT_EQ(document.documentElement().firstChildElement().text(), c.value);
    else
        EXPECT_EQ(document.documentElement().tagName(), QStringLiteral("before"));
}

INSTANTIATE_TEST_SUITE_P(
    UsAscii, NXmlDocumentBytes,
    testing::Values(
        parsedCase("asciiText", declared("US-ASCII", "Daten a"), QStringLiteral("Daten a")),
        badCase("utf8Bytes", declared("US-ASCII", "Daten \xC3\xA4 \xE2\x82\xAC"), 3,
                "US-ASCII"),
        badCase("highByte", declared("US-ASCII", "\x80"), 3, "US-ASCII"),
        badCase("crLfLineEnds", declared("US-ASCII", "\xC3\xA4", "\r\n"), 3, "US-ASCII"),
        badCase("crLineEnds", declared("US-ASCII", "\xC3\xA4", "\r"), 3, "US-ASCII"),
        badCase("inTheDeclarationsLine",
                "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><!-- \xE4 -->\n<r/>", 1,
                "US-ASCII"),
        unknownCase("encodingIconvDoesNotKnow", "x-unknown")),
    [](const auto &info) { return std::string(info.param.name); });

// A file in an encoding that iconv does not know is no malformed file: its encoding is named.
// Qt reads the first names below with tables of its own, and "Locale" in the locale's.
INSTANTIATE_TEST_SUITE_P(
    Unknown, NXmlDocumentBytes,
    testing::Values(unknownCase("windows950", "windows-950"),
                    unknownCase("utf8WithUnderscore", "UTF_8"),
                    unknownCase("locale", "Locale"),
                    unknownCase("madeUpName", "x-no-such-encoding")),
    [](const auto &info) { return std::string(info.param.name); });

// EUC-KR as KS X 1001 has it since 2002, as glibc's iconv and libxml2 read it, with the pairs
// A2E6, A2E7 and A2E8 added in 1998 and 2002; a pair that looks like one of them across two
// characters is not one.
INSTANTIATE_TEST_SUITE_P(
    EucKr, NXmlDocumentBytes,
    testing::Values(
        parsedCase("hangul", declared("EUC-KR", "\xB0\xA1"), QString::fromUtf8("\uac00")),
        parsedCase("euroAndRegistered", declared("EUC-KR", "\xA2\xE6 \xA2\xE7"),
                   QString::fromUtf8("\u20ac \u00ae")),
        parsedCase("circledIeungU", declared("EUC-KR", "\xA2\xE8"), QString::fromUtf8("\u327e")),
        parsedCase("addedPairsBetweenHangul", declared("EUC-KR", "\xB0\xA1\xA2\xE6\xB0\xA2x"),
                   QString::fromUtf8("\uac00\u20ac\uac01x")),
        parsedCase("trailAndLeadLikeAnAddedPair", declared("EUC-KR", "\xB0\xA2\xE6\xA1"),
                   QString::fromUtf8("\uac01\uf983")),
        parsedCase("aliasOfTheDeclaration", declared("csEUCKR", "\xA2\xE6"),
                   QString::fromUtf8("\u20ac")),
        badCase("undefinedPairInTheSameRow", declared("EUC-KR", "\xA2\xE9"), 3, "EUC-KR"),
        badCase("undefinedPairBehindAnAddedOne", declared("EUC-KR", "\xA2\xE6\n\xA2\xE9"), 4,
                "EUC-KR"),
        badCase("leadBeforeMarkup", declared("EUC-KR", "\xA2"), 3, "EUC-KR"),
        // the Windows code page's Hangul beyond KS X 1001, in either letter case; GBK's are
        // other characters
        parsedCase("cp949ExtendedHangul", declared("CP949", "\x81\x41\xC6\x52"),
                   QString::fromUtf8("\uac02\ud7a3")),
        parsedCase("cp949LowerCase", declared("cp949", "\xA2\xE6\x81\x41"),
                   QString::fromUtf8("\u20ac\uac02")),
        badCase("cp949UndefinedPair", declared("CP949", "\xB0\xA1\n\xA2\xE9"), 4, "CP949"),
        // Windows' names of the table, which iconv does not know
        parsedCase("windows949", declared("windows-949", "\x81\x41\xB0\xA1"),
                   QString::fromUtf8("\uac02\uac00")),
        badCase("ksC5601UndefinedPair", declared("KS_C_5601-1987", "\xB0\xA1\n\xA2\xE9"), 4,
                "KS_C_5601-1987"),
        parsedCase("gbkSameBytes", declared("GBK", "\xA2\xE6\xA2\xE9"),
                   QString::fromUtf8("\u3221\u3224"))),
    [](const auto &info) { return std::string(info.param.name); });

// Single bytes as iconv reads them: every byte is a character of ISO-8859-1 and ISO-8859-16;
// windows-1252's five undefined bytes (81, 8D, 8F, 90, 9D) are no characters, and CP874's A0
// is the no-break space.
INSTANTIATE_TEST_SUITE_P(
    SingleByte, NXmlDocumentBytes,
    testing::Values(
        parsedCase("latin1EveryHighByte", declared("ISO-8859-1", "\xE4\x80\x9F\xA0\xFF"),
                   QString::fromUtf8("\u00e4\u0080\u009f\u00a0\u00ff")),
        parsedCase("latin1Utf8Bytes", declared("ISO-8859-1", "\xC3\xA4"),
                   QString::fromUtf8("\u00c3\u00a4")),
        parsedCase("iso885916", declared("ISO-8859-16", "\xA4\xAA\xBA"),
                   QString::fromUtf8("\u20ac\u0218\u0219")),
        parsedCase("windows1252Defined", declared("windows-1252", "\x80 \x84\x93 \x9F \xE4"),
                   QString::fromUtf8("\u20ac \u201e\u201c \u0178 \u00e4")),
        badCase("windows1252Undefined", declared("windows-1252", "\xE4\n\x81"), 4,
                "windows-1252"),
        parsedCase("cp874NoBreakSpace", declared("CP874", "\xA1\xA0\xA1"),
                   QString::fromUtf8("\u0e01\u00a0\u0e01")),
        // a table that joins a letter and the tone mark after it into one character
        parsedCase("windows1258ToneMark", declared("windows-1258", "a\xEC"),
                   QString::fromUtf8("\u00e1"))),
    [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    MultiByte, NXmlDocumentBytes,
    testing::Values(
        parsedCase("gbkPairs", declared("GBK", "\xC4\xE3\xBA\xC3"),
                   QString::fromUtf8("\u4f60\u597d")),
        badCase("gbkLeadBeforeMarkup", declared("GBK", "\xC4"), 3, "GBK"),
        badCase("gbkLeadBeforeBlank", declared("GBK", "\x81 x"), 3, "GBK"),
        badCase("gbkLeadAtTheEnd", declared("GBK", "x") + "\n\xC4", 6, "GBK"),
        parsedCase("shiftJisPairAndHalfWidth", declared("Shift_JIS", "\x82\xA0\xB1"),
                   QString::fromUtf8("\u3042\uff71")),
        badCase("shiftJisLeadBeforeBlank", declared("Shift_JIS", "\x82 x"), 3, "Shift_JIS"),
        badCase("shiftJisUndefinedByte", declared("Shift_JIS", "\xA0"), 3, "Shift_JIS")),
    [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Utf8, NXmlDocumentBytes,
    testing::Values(
        parsedCase("declared", declared("UTF-8", "Daten \xC3\xA4 \xE2\x82\xAC"),
                   QString::fromUtf8("Daten \u00e4 \u20ac")),
        parsedCase("replacementCharacterItself", declared("UTF-8", "\xEF\xBF\xBD"),
                   QString(REPLACEMENT)),
        badCase("leadWithoutFollower", declared("UTF-8", "0.3\xC3" "7"), 3, "UTF-8"),
        badCase("withoutDeclaration", "<r>\n<v>\xFF</v></r>", 2, "UTF-8"),
        badCase("cutAtTheEnd", declared("UTF-8", "x") + "\xE2\x82", 5, "UTF-8")),
    [](const auto &info) { return std::string(info.param.name); });

// A last odd byte of UTF-16 was always ignored, and stays so.
INSTANTIATE_TEST_SUITE_P(
    Utf16And32, NXmlDocumentBytes,
    testing::Values(
        parsedCase("utf16Pair",
                   unicodeDocument(QStringConverter::Utf16LE, "UTF-16",
                                   utf16Le(QString::fromUtf8("\u00e4\U0001F600"))),
                   QString::fromUtf8("\u00e4\U0001F600")),
        parsedCase("utf16BigEndian",
                   unicodeDocument(QStringConverter::Utf16BE, "UTF-16", QByteArray("\x20\xAC")),
                   QString::fromUtf8("\u20ac")),
        badCase("utf16LoneHigh",
                unicodeDocument(QStringConverter::Utf16LE, "UTF-16",
                                utf16LeUnit(0xD800) + utf16LeUnit(u'x')),
                3, "UTF-16"),
        badCase("utf16LoneLow",
                unicodeDocument(QStringConverter::Utf16LE, "UTF-16", utf16LeUnit(0xDC00)), 3,
                "UTF-16"),
        parsedCase("utf16LastOddByte",
                   unicodeDocument(QStringConverter::Utf16LE, "UTF-16", utf16LeUnit(u'x')) + 'X',
                   QStringLiteral("x")),
        parsedCase("utf32Character",
                   unicodeDocument(QStringConverter::Utf32LE, "UTF-32", utf32LeUnit(0x1F600)),
                   QString::fromUtf8("\U0001F600")),
        badCase("utf32BeyondUnicodeLikeAPair",
                unicodeDocument(QStringConverter::Utf32LE, "UTF-32", utf32LeUnit(0x04010000)), 3,
                "UTF-32"),
        badCase("utf32Surrogate",
                unicodeDocument(QStringConverter::Utf32LE, "UTF-32", utf32LeUnit(0xD800)), 3,
                "UTF-32")),
    [](const auto &info) { return std::string(info.param.name); });

// ---- the stores keep such a file as it is ----------------------------------------------------

/// A folder in UTF-8 bytes, in a file declared US-ASCII.
const QByteArray FOLDER_BYTES("Daten \xC3\xA4 \xE2\x82\xAC");

class NXmlDocumentBadBytesFile : public CXmlSettingsFixture
{
protected:
    /// No replacement character in the file, whatever its encoding.
    static void expectNoReplacement(const QString &path)
    {
        const QString text = decoded(readBytes(path));
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.contains(REPLACEMENT)) << qPrintable(text);
    }
};

TEST_F(NXmlDocumentBadBytesFile, XmlStoreKeepsTheFileAsideAndNeverWritesReplacements)
{
    const QString path = m_dir.filePath(QStringLiteral("settings.xml"));
    const QByteArray original = "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>\n"
                                "<KqConfigData Version=\"1.0\">\n<Global>\n"
                                "<Folder Type=\"STRING\">"
                                + FOLDER_BYTES + "</Folder>\n</Global>\n</KqConfigData>\n";
    ASSERT_NO_FATAL_FAILURE(writeBytes(path, original));
    {
        CRegistryKiller store(path);
        QString folder;
        EXPECT_FALSE(store.getString("Global", "Folder", folder)) << qPrintable(folder);
        ASSERT_TRUE(store.setString("Global", "Other", QStringLiteral("x"), true));
    }
    EXPECT_EQ(readBytes(path + QStringLiteral(".bak")), original);
    expectNoReplacement(path);
    const CRegistryKiller reloaded(path);
    QString other;
    EXPECT_TRUE(reloaded.getString("Global", "Other", other));
    EXPECT_EQ(readBytes(path + QStringLiteral(".bak")), original);
}

TEST_F(NXmlDocumentBadBytesFile, RegistryKeepsTheFileAsideAndNeverWritesReplacements)
{
    const QByteArray original =
        "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>\n<Registry>"
        "<Key Name=\"HKEY_CURRENT_USER\"><Key Name=\"Software\"><Key Name=\"VANDRELUX\">"
        "<Key Name=\"RegApp\"><Key Name=\"Global\">\n<Value Name=\"Folder\" Kind=\"SZ\">"
        + FOLDER_BYTES + "</Value></Key></Key></Key></Key></Key></Registry>\n";
    const QString path = CRegistry::fileName();
    ASSERT_NO_FATAL_FAILURE(writeBytes(path, original));
    CRegistry registry(CRegistry::CURRENT_USER);
    const QString app = QStringLiteral("RegApp");
    const QString sub = QStringLiteral("Global");
    QString folder;
    EXPECT_FALSE(registry.getString(app, sub, QStringLiteral("Folder"), folder, false))
        << qPrintable(folder);
    EXPECT_EQ(readBytes(path), original);
    ASSERT_TRUE(registry.setInt(app, sub, QStringLiteral("Other"), 7));
    EXPECT_EQ(readBytes(path + QStringLiteral(".bak")), original);
    expectNoReplacement(path);
    EXPECT_FALSE(registry.getString(app, sub, QStringLiteral("Folder"), folder, false));
}
} // namespace
