#include "NXmlDocument.h"

#include <QDomDocument>
#include <QDomElement>
#include <QStringList>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Every byte, and in an encoding of pairs every lead and trail byte, reads in a declared
// encoding as glibc's iconv (and with it libxml2 and xmllint) reads that name, or is refused
// where iconv refuses it: a table of other characters would change a file's text unseen.
namespace
{
using NXmlDocument::EParseResult;

struct sTable
{
    const char *encoding;
    bool pairs;                         ///< a lead byte and a trail byte make a character
    const char *iconvName = nullptr;    ///< the table's name where iconv does not know the one
                                        ///< declared; null: the same
};

void PrintTo(const sTable &table, std::ostream *os)
{
    *os << table.encoding;
}

constexpr int FIRST_LEAD = 0x80;
constexpr int BYTE_VALUES = 256;
constexpr int VALUE_LINE = 3;
constexpr std::size_t SHOWN_DIFFERENCES = 8;

/// The text iconv reads from a byte sequence alone, or nothing where it refuses it.
class CIconvReference
{
public:
    explicit CIconvReference(const char *encoding)
        : m_converter(iconv_open(QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE"
                                                                                 : "UTF-16BE",
                                 encoding))
    {
    }
    ~CIconvReference()
    {
        if (isOpen())
            iconv_close(m_converter);
    }
    CIconvReference(const CIconvReference &) = delete;
    CIconvReference &operator=(const CIconvReference &) = delete;

    bool isOpen() const { return m_converter != reinterpret_cast<iconv_t>(-1); }

    std::optional<QString> read(const QByteArray &bytes)
    {
        char16_t units[16];
        char *in = const_cast<char *>(bytes.data());
        size_t inLeft = size_t(bytes.size());
        char *out = reinterpret_cast<char *>(units);
        size_t outLeft = sizeof(units);
        iconv(m_converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(m_converter, &in, &inLeft, &out, &outLeft) == size_t(-1)
            || iconv(m_converter, nullptr, nullptr, &out, &outLeft) == size_t(-1))
            return std::nullopt;
        return QString(reinterpret_cast<const QChar *>(units),
                       qsizetype((sizeof(units) - outLeft) / sizeof(char16_t)));
    }

private:
    iconv_t m_converter;
};

/// A document whose value element, on line 3, holds the bytes in a CDATA section.
QByteArray document(const char *encoding, const QByteArray &value)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>\n<r>\n<v><![CDATA["
           + value + "]]></v>\n</r>\n";
}

/// Whether the text goes into a line of the shared document as it is: characters XML holds,
/// no line end (which would split lines or be normalised).
bool isPlain(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20)
            return false;
    }
    return NXmlDocument::isText(text);
}

/// The text as an XML reader gives it: each CR LF and lone CR a line feed.
QString lineEndsNormalised(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

/// How the program reads the bytes alone, before a line end (which no lead byte takes as its
/// trail): their text, or nothing where it refuses them.
std::optional<QString> programRead(const char *encoding, const QByteArray &bytes,
                                   EParseResult *result)
{
    QDomDocument parsed;
    NXmlDocument::sBadBytes badBytes;
    *result = NXmlDocument::parse(document(encoding, bytes + '\n'), parsed, &badBytes);
    if (*result != EParseResult::Parsed)
        return std::nullopt;
    return parsed.documentElement().firstChildElement().text().chopped(1);
}

class NXmlDocumentTables : public testing::TestWithParam<sTable>
{
};

TEST_P(NXmlDocumentTables, ReadEveryByteAndPairAsIconvReadsTheName)
{
    const sTable &table = GetParam();
    CIconvReference reference(table.iconvName != nullptr ? table.iconvName : table.encoding);
    ASSERT_TRUE(reference.isOpen()) << table.encoding;
    std::vector<QByteArray> sequences;
    for (int byte = 0; byte < BYTE_VALUES; ++byte)
        sequences.emplace_back(1, char(byte));
    for (int lead = FIRST_LEAD; table.pairs && lead < BYTE_VALUES; ++lead) {
        for (int trail = 0; trail < BYTE_VALUES; ++trail)
            sequences.push_back(QByteArray(1, char(lead)) + char(trail));
    }

    // the sequences of plain text, one a line, in one document; the others each alone
    QByteArray shared;
    QStringList sharedTexts;
    std::vector<QByteArray> sharedSequences;
    std::vector<std::pair<QByteArray, std::optional<QString>>> alone;
    for (const QByteArray &sequence : sequences) {
        std::optional<QString> text = reference.read(sequence);
        if (text && isPlain(*text)) {
            shared += sequence + '\n';
            sharedTexts.append(*text);
            sharedSequences.push_back(sequence);
        } else {
            alone.emplace_back(sequence, std::move(text));
        }
    }

    int otherCharacters = 0;
    int refused = 0;                    // by the program, read by iconv
    int readRefused = 0;                // read by the program, refused by iconv
    QStringList shown;
    const auto show = [&shown](const QByteArray &sequence, const QString &what) {
        if (std::size_t(shown.size()) < SHOWN_DIFFERENCES)
            shown.append(hex(sequence) + QStringLiteral(": ") + what);
    };

    QDomDocument parsed;
    NXmlDocument::sBadBytes badBytes;
    const EParseResult sharedResult =
        NXmlDocument::parse(document(table.encoding, shared), parsed, &badBytes);
    if (sharedResult == EParseResult::Parsed) {
        QStringList lines = parsed.documentElement().firstChildElement().text().split(u'\n');
        lines.removeLast();                             // after the last line end
        ASSERT_EQ(lines.size(), sharedTexts.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i] != sharedTexts[i]) {
                ++otherCharacters;
                show(sharedSequences[std::size_t(i)],
                     QStringLiteral("read as \"%1\", iconv \"%2\"").arg(lines[i], sharedTexts[i]));
            }
        }
    } else {
        // the first line refused tells its sequence; each is then read alone
        const auto line = std::size_t(badBytes.line - VALUE_LINE);
        if (sharedResult == EParseResult::BadBytes && badBytes.line >= VALUE_LINE
            && line < sharedSequences.size())
            show(sharedSequences[line],
                 QStringLiteral("refused in a document of the others"));
        for (std::size_t i = 0; i < sharedSequences.size(); ++i)
            alone.emplace_back(sharedSequences[i], sharedTexts[qsizetype(i)]);
    }

    for (const auto &[sequence, text] : alone) {
        EParseResult result = EParseResult::Parsed;
        const std::optional<QString> read = programRead(table.encoding, sequence, &result);
        if (!text) {
            if (result != EParseResult::BadBytes) {
                ++readRefused;
                show(sequence, QStringLiteral("read as \"%1\", iconv refuses it")
                                   .arg(read.value_or(QStringLiteral("(not well formed)"))));
            }
        } else if (!NXmlDocument::isText(*text)) {
            if (result != EParseResult::Malformed) {
                ++otherCharacters;
                show(sequence, QStringLiteral("taken, iconv reads a character XML cannot hold"));
            }
        } else if (!read) {
            ++refused;
            show(sequence, QStringLiteral("refused, iconv reads \"%1\"").arg(*text));
        } else if (*read != lineEndsNormalised(*text + u'\n').chopped(1)) {
            ++otherCharacters;
            show(sequence, QStringLiteral("read as \"%1\", iconv \"%2\"").arg(*read, *text));
        }
    }
    EXPECT_EQ(otherCharacters, 0) << "other characters";
    EXPECT_EQ(refused, 0) << "refused where iconv reads them";
    EXPECT_EQ(readRefused, 0) << "read where iconv refuses them";
    EXPECT_TRUE(shown.isEmpty()) << qPrintable(shown.join(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(
    MultiByte, NXmlDocumentTables,
    testing::Values(sTable{"CP949", true}, sTable{"cp949", true}, sTable{"EUC-KR", true},
                    sTable{"windows-949", true, "CP949"},
                    sTable{"ks_c_5601-1987", true, "CP949"},
                    sTable{"CP950", true}, sTable{"BIG5", true}, sTable{"BIG5-HKSCS", true},
                    sTable{"GBK", true}, sTable{"GB2312", true}, sTable{"GB18030", true},
                    sTable{"Shift_JIS", true}, sTable{"CP932", true}, sTable{"EUC-JP", true}),
    [](const auto &info) { return QString::fromLatin1(info.param.encoding)
                                      .replace(u'-', u'_').toStdString(); });

INSTANTIATE_TEST_SUITE_P(
    SingleByte, NXmlDocumentTables,
    testing::Values(sTable{"CP874", false}, sTable{"windows-874", false},
                    sTable{"TIS-620", false}, sTable{"US-ASCII", false},
                    sTable{"ISO-8859-1", false}, sTable{"ISO-8859-2", false},
                    sTable{"ISO-8859-5", false}, sTable{"ISO-8859-7", false},
                    sTable{"ISO-8859-8", false}, sTable{"ISO-8859-15", false},
                    sTable{"ISO-8859-16", false}, sTable{"windows-1250", false},
                    sTable{"windows-1251", false}, sTable{"windows-1252", false},
                    sTable{"windows-1253", false}, sTable{"windows-1254", false},
                    sTable{"windows-1255", false}, sTable{"windows-1256", false},
                    sTable{"windows-1257", false}, sTable{"windows-1258", false},
                    sTable{"KOI8-R", false}, sTable{"KOI8-U", false}, sTable{"IBM437", false},
                    sTable{"IBM850", false}, sTable{"IBM866", false},
                    sTable{"MACINTOSH", false}),
    [](const auto &info) { return QString::fromLatin1(info.param.encoding)
                                      .replace(u'-', u'_').toStdString(); });
} // namespace
