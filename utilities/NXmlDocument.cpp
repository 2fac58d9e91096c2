#include "NXmlDocument.h"

#include "NIconvDecoder.h"

#include <QDomElement>
#include <QDomProcessingInstruction>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QSysInfo>
#include <QVarLengthArray>
#include <QXmlStreamReader>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <utility>
#include <vector>

namespace
{
using NXmlDocument::EParseResult;

bool inRanges(char32_t c, std::initializer_list<std::pair<char32_t, char32_t>> ranges)
{
    for (const auto &[first, last] : ranges) {
        if (c >= first && c <= last)
            return true;
    }
    return false;
}

bool isNameStartChar(char32_t c)
{
    if (c < 0x80)                       // the usual case, without the table
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    return inRanges(c, {{'A', 'Z'}, {'_', '_'}, {'a', 'z'}, {0xC0, 0xD6}, {0xD8, 0xF6},
                        {0xF8, 0x2FF}, {0x370, 0x37D}, {0x37F, 0x1FFF}, {0x200C, 0x200D},
                        {0x2070, 0x218F}, {0x2C00, 0x2FEF}, {0x3001, 0xD7FF}, {0xF900, 0xFDCF},
                        {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF}});
}

bool isNameChar(char32_t c)
{
    if (c < 0x80)
        return isNameStartChar(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    return isNameStartChar(c)
           || inRanges(c, {{'-', '.'}, {'0', '9'}, {0xB7, 0xB7}, {0x300, 0x36F},
                           {0x203F, 0x2040}});
}

/// The first code unit of text from position on that XML cannot hold, or -1.
qsizetype firstUnholdable(QStringView text, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() >= 0x20 && c.unicode() < 0xD800)
            continue;                   // the usual character
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        const char16_t u = c.unicode();
        if (c.isSurrogate() || (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r')
            || u == 0xFFFE || u == 0xFFFF)
            return i;
    }
    return -1;
}

bool isBlank(QStringView text)
{
    for (const QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
    }
    return true;
}

// The blank texts that an element got before its first child element: indentation.
void dropBlankTexts(QDomNode &element)
{
    for (QDomNode child = element.firstChild(); !child.isNull();) {
        const QDomNode next = child.nextSibling();
        if (child.nodeType() == QDomNode::TextNode && isBlank(child.nodeValue()))
            element.removeChild(child);
        child = next;
    }
}

struct sOpenElement
{
    QDomElement element;
    bool hasChildElements = false;
};

// The string of a text that the document holds many times (an attribute's name or value), made
// once and shared by every node that holds it.
QString sharedString(QStringView text, std::vector<QString> &strings)
{
    constexpr std::size_t MAX_SHARED = 16;
    for (const QString &string : strings) {
        if (string == text)
            return string;
    }
    if (strings.size() == MAX_SHARED)
        strings.pop_back();
    strings.insert(strings.begin(), text.toString());
    return strings.front();
}

bool isWellFormedElement(QStringView name, const QXmlStreamAttributes &attributes)
{
    if (!NXmlDocument::isName(name, true))
        return false;
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (!NXmlDocument::isName(attribute.qualifiedName(), true)
            || !NXmlDocument::isText(attribute.value()))
            return false;
    }
    return true;
}

/// The line that follows text, as XML counts line ends (CR LF, CR, LF).
qint64 lineAfter(QStringView text)
{
    qint64 line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n'
            || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')))
            ++line;
    }
    return line;
}

// The document as QDom builds it, except that an element without child elements keeps a text
// of blanks. Stops at the first element deeper than the bound, before anything of it is built,
// and at the first thing that is not well formed or that the stores' files never hold: a
// document type, whose entities the reader would expand, or an entity reference.
EParseResult buildElements(QXmlStreamReader &reader, QDomDocument &document)
{
    reader.setNamespaceProcessing(false);
    QDomDocument built = NXmlDocument::emptyDocument();
    std::vector<sOpenElement> open;                     // innermost last
    open.reserve(NXmlDocument::MAX_DEPTH);
    std::vector<QString> attributeTexts;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        QDomNode &parent = open.empty() ? static_cast<QDomNode &>(built) : open.back().element;
        switch (token) {
        case QXmlStreamReader::StartElement: {
            if (open.size() >= size_t(NXmlDocument::MAX_DEPTH))
                return EParseResult::TooDeep;
            const QXmlStreamAttributes attributes = reader.attributes();   // const: no copy
            if (!isWellFormedElement(reader.qualifiedName(), attributes))
                return EParseResult::Malformed;
            if (!open.empty() && !open.back().hasChildElements) {
                open.back().hasChildElements = true;
                dropBlankTexts(parent);
            }
            QDomElement element = built.createElement(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute &attribute : attributes) {
                element.setAttribute(sharedString(attribute.qualifiedName(), attributeTexts),
                                     sharedString(attribute.value(), attributeTexts));
            }
            parent.appendChild(element);
            open.push_back({std::move(element)});
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!NXmlDocument::isText(reader.text()))
                return EParseResult::Malformed;
            if (open.empty())
                break;                                  // blanks around the root
            if (reader.isCDATA())
                parent.appendChild(built.createCDATASection(reader.text().toString()));
            else if (!open.back().hasChildElements || !isBlank(reader.text()))
                parent.appendChild(built.createTextNode(reader.text().toString()));
            break;
        case QXmlStreamReader::Comment:
            if (!NXmlDocument::isText(reader.text()))
                return EParseResult::Malformed;
            parent.appendChild(built.createComment(reader.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (!NXmlDocument::isName(reader.processingInstructionTarget(), true)
                || !NXmlDocument::isText(reader.processingInstructionData()))
                return EParseResult::Malformed;
            parent.appendChild(built.createProcessingInstruction(
                reader.processingInstructionTarget().toString(),
                reader.processingInstructionData().toString()));
            break;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return EParseResult::Malformed;
        default:                                        // the declaration
            break;
        }
    }
    if (reader.hasError())
        return EParseResult::Malformed;
    document = built;
    return EParseResult::Parsed;
}

// As buildElements; on a failure, line tells the line the reader had reached.
EParseResult buildDocument(QXmlStreamReader &reader, QDomDocument &document, qint64 *line)
{
    const EParseResult result = buildElements(reader, document);
    if (result != EParseResult::Parsed && line != nullptr)
        *line = reader.lineNumber() > 0 ? reader.lineNumber() : 1;
    return result;
}

EParseResult parseText(const QString &text, QDomDocument &document, qint64 *line)
{
    // the reader takes text as UTF-8, where a lone surrogate would become a character
    if (const qsizetype unholdable = firstUnholdable(text, 0); unholdable >= 0) {
        if (line != nullptr)
            *line = lineAfter(QStringView(text).first(unholdable));
        return EParseResult::Malformed;
    }
    QXmlStreamReader reader(text);
    return buildDocument(reader, document, line);
}

// Bytes become text here rather than in the reader, which replaces a byte sequence that the
// declared encoding does not have without a word.

constexpr qsizetype DECLARATION_BYTES = 1024;       // a declaration's bytes, in UTF-32 too
constexpr qsizetype UTF16_UNIT_BYTES = 2;
constexpr qsizetype UTF32_UNIT_BYTES = 4;
constexpr quint32 LAST_CODE_POINT = 0x10FFFF;
constexpr quint32 FIRST_SURROGATE = 0xD800;
constexpr quint32 LAST_SURROGATE = 0xDFFF;
const QByteArray UTF32BE_BOM("\0\0\xFE\xFF", 4);
const QByteArray UTF32LE_BOM("\xFF\xFE\0\0", 4);

/// The encoding as the reader takes it: the one the declaration names, else the one the
/// byte-order mark or the first character '<' shows, else UTF-8. A decoder of one byte order
/// keeps the byte-order mark.
QByteArray encodingName(const QByteArray &bytes)
{
    static const QRegularExpression declared(QStringLiteral(
        R"(^\x{FEFF}?<\?xml\s[^>]*?\bencoding\s*=\s*(["'])([A-Za-z][A-Za-z0-9._-]*)\1)"));
    const QStringConverter::Encoding shown =
        QStringConverter::encodingForData(bytes, u'<').value_or(QStringConverter::Utf8);
    QStringDecoder decoder(shown);
    const QString start = decoder(QByteArrayView(bytes).first(
        std::min(bytes.size(), DECLARATION_BYTES)));
    // the expression matches no text with a lone surrogate, as may follow the declaration
    const QRegularExpressionMatch match =
        declared.match(QStringView(start).first(start.indexOf(u'>') + 1));
    if (match.hasMatch())
        return match.captured(2).toLatin1();
    return QStringConverter::nameForEncoding(shown);
}

/// Bytes per code unit: 2 or 4 for UTF-16 and UTF-32, whose last incomplete unit the reader
/// always ignored; 1 otherwise.
qsizetype unitBytes(const QByteArray &name)
{
    switch (QStringConverter::encodingForName(name.constData())
                .value_or(QStringConverter::System)) {
    case QStringConverter::Utf16:
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE:
        return UTF16_UNIT_BYTES;
    case QStringConverter::Utf32:
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE:
        return UTF32_UNIT_BYTES;
    default:
        return 1;
    }
}

/// The line of the first sequence that the Unicode decoder reports. The shortest start of
/// the bytes whose decoding reports it ends inside the sequence, after every character before
/// it; a sequence cut off by the end of the bytes follows every character.
qint64 reportedSequenceLine(QByteArrayView bytes, const QByteArray &name)
{
    const auto decodes = [&bytes, &name](qsizetype count, QString *text = nullptr) {
        QStringDecoder decoder(name.constData());
        const QString decoded = decoder(bytes.first(count));
        if (text != nullptr)
            *text = decoded;
        return !decoder.hasError();
    };
    qsizetype good = 0;
    qsizetype bad = bytes.size();
    if (decodes(bad))
        good = bad;
    while (bad - good > 1) {
        const qsizetype middle = good + (bad - good) / 2;
        if (decodes(middle))
            good = middle;
        else
            bad = middle;
    }
    QString before;
    (void)decodes(good, &before);
    return lineAfter(before);
}

/// The first surrogate of text that is not part of a pair, or -1: what Qt's UTF-16 and UTF-32
/// decoders make of a unit that is no character.
qsizetype firstLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text[i].isSurrogate())
            continue;
        if (!text[i].isHighSurrogate() || i + 1 == text.size() || !text[i + 1].isLowSurrogate())
            return i;
        ++i;
    }
    return -1;
}

/// The offset of the first UTF-32 unit beyond Unicode or in the surrogates, or -1: Qt's decoder
/// turns some of them into a pair that passes for a character.
qsizetype firstBadUtf32Unit(QByteArrayView bytes, const QByteArray &name)
{
    const auto encoding = QStringConverter::encodingForName(name.constData());
    bool bigEndian = encoding == QStringConverter::Utf32BE;
    if (encoding == QStringConverter::Utf32) {
        bigEndian = bytes.startsWith(UTF32BE_BOM)
                    || (!bytes.startsWith(UTF32LE_BOM)
                        && QSysInfo::ByteOrder == QSysInfo::BigEndian);
    }
    for (qsizetype at = 0; at + UTF32_UNIT_BYTES <= bytes.size(); at += UTF32_UNIT_BYTES) {
        const char *unitStart = bytes.data() + at;
        const quint32 unit = bigEndian ? qFromBigEndian<quint32>(unitStart)
                                       : qFromLittleEndian<quint32>(unitStart);
        if (unit > LAST_CODE_POINT || (unit >= FIRST_SURROGATE && unit <= LAST_SURROGATE))
            return at;
    }
    return -1;
}

struct sDecoded
{
    EParseResult result = EParseResult::Parsed;
    QString text;
    NXmlDocument::sBadBytes badBytes;
};

/// Whether the encoding is UTF-8, UTF-16 or UTF-32, which Qt's decoders read as the C library
/// does; only UTF-16 and UTF-32 without a byte-order mark, which XML does not allow, are read
/// in the machine's byte order there, where iconv takes big-endian.
bool isUnicode(const QByteArray &name)
{
    return QStringConverter::encodingForName(name.constData()) == QStringConverter::Utf8
           || unitBytes(name) > 1;
}

/// The bytes in UTF-8, UTF-16 or UTF-32: Qt's decoders, which leave a lone surrogate or a
/// unit beyond Unicode to the checks here.
void decodeUnicode(const QByteArray &bytes, const QByteArray &name, sDecoded &decoded)
{
    QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless);
    const qsizetype unit = unitBytes(name);
    const QByteArrayView whole = QByteArrayView(bytes).first(bytes.size() - bytes.size() % unit);
    decoded.text = decoder(whole);
    qint64 line = 0;
    if (decoder.hasError()) {
        line = reportedSequenceLine(whole, name);
    } else if (const qsizetype lone = firstLoneSurrogate(decoded.text); lone >= 0) {
        line = lineAfter(QStringView(decoded.text).first(lone));
    } else if (unit == UTF32_UNIT_BYTES) {
        if (const qsizetype at = firstBadUtf32Unit(whole, name); at >= 0) {
            QStringDecoder before(name.constData());
            line = lineAfter(QString(before(whole.first(at))));
        }
    }
    if (line > 0) {
        decoded.result = EParseResult::BadBytes;
        decoded.badBytes = {QString::fromLatin1(name), line};
    }
}

/// The C library's name of the table an encoding is read with. Windows names Korean text
/// "windows-949" and "ks_c_5601-1987", which the C library does not know: its CP949 is that
/// table, and reads every pair of EUC-KR as EUC-KR does.
QByteArray tableName(const QByteArray &name)
{
    static const QByteArray KOREAN_WINDOWS_NAMES[] = {"windows-949", "ks_c_5601-1987"};
    for (const QByteArray &windowsName : KOREAN_WINDOWS_NAMES) {
        if (name.compare(windowsName, Qt::CaseInsensitive) == 0)
            return "CP949";
    }
    return name;
}

// Every other encoding is read with the C library's table of that name, as libxml2 and the
// system's tools read it: Qt's tables of several names are other vendors' (CP949 is IBM's
// code page there, not the Windows one), and one that differs would change text unseen.
sDecoded decodeBytes(const QByteArray &bytes)
{
    sDecoded decoded;
    const QByteArray name = encodingName(bytes);
    const bool unicode = isUnicode(name);
    NIconvDecoder::sDecoded read;
    if (unicode)
        read.known = NIconvDecoder::knows(name.constData());
    else
        read = NIconvDecoder::decode(tableName(name).constData(), bytes);
    if (!read.known) {
        decoded.result = EParseResult::UnknownEncoding;
        decoded.badBytes = {QString::fromLatin1(name), 0};
        return decoded;
    }
    if (unicode) {
        decodeUnicode(bytes, name, decoded);
        return decoded;
    }
    decoded.text = std::move(read.text);
    if (read.badAt >= 0) {
        decoded.result = EParseResult::BadBytes;
        decoded.badBytes = {QString::fromLatin1(name), lineAfter(decoded.text)};
    }
    return decoded;
}

// The text of a document laid out as QDom's toString lays it out, for documents of elements,
// attributes, texts, CDATA sections, comments and processing instructions (what the stores
// parse and write), without QDom's stream machinery, which costs more than the rest of a data
// file's save. Line ends and indentation go only where parse drops them again: between nodes
// that are not texts, inside the document or an element with child elements and no text. An
// element without child elements gets none, since its blanks are part of its value, and nor
// does one with text beside its child elements: its content goes out as parsed. Attributes go
// in the order of their names, since QDom keeps them in no order of its own. A processing
// instruction without data gets no blank after its target: with one, the reader checks the
// target by stricter rules than without. False for anything else (namespaces, a document type,
// entity references: nothing parse builds), which QDom writes; the text is then incomplete.

bool appendNode(QString &out, const QDomNode &node, int depth, int indent);

void appendIndentation(QString &out, int depth, int indent)
{
    out.resize(out.size() + depth * indent, u' ');
}

bool appendChildren(QString &out, const QDomNode &parent, int depth, int indent, bool laidOut)
{
    bool afterText = false;
    for (QDomNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const bool text = child.isText();               // CDATA sections too
        if (laidOut && !text && !afterText)
            appendIndentation(out, depth, indent);
        if (!appendNode(out, child, depth, indent))
            return false;
        if (laidOut && !text && !child.nextSibling().isText())
            out.append(u'\n');
        afterText = text;
    }
    return true;
}

/// Whether the element's children go on lines of their own: it has child elements and no text.
bool isLaidOut(const QDomNode &element)
{
    if (element.firstChildElement().isNull())
        return false;
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText())                             // CDATA sections too
            return false;
    }
    return true;
}

/// The element's attributes in the order of their names.
QVarLengthArray<QDomNode, 4> sortedAttributes(const QDomNode &element)
{
    const QDomNamedNodeMap map = element.attributes();
    QVarLengthArray<QDomNode, 4> attributes;
    for (int i = 0; i < map.count(); ++i)
        attributes.append(map.item(i));
    std::sort(attributes.begin(), attributes.end(), [](const QDomNode &a, const QDomNode &b) {
        return a.nodeName() < b.nodeName();
    });
    return attributes;
}

bool appendElement(QString &out, const QDomNode &element, int depth, int indent)
{
    if (!element.namespaceURI().isNull())
        return false;
    const QString name = element.nodeName();
    out.append(u'<');
    out.append(name);
    for (const QDomNode &attribute : sortedAttributes(element)) {
        if (!attribute.namespaceURI().isNull())
            return false;
        out.append(u' ');
        out.append(attribute.nodeName());
        out.append(QLatin1String("=\""));
        NXmlDocument::appendEscaped(out, attribute.nodeValue(), true);
        out.append(u'"');
    }
    if (!element.hasChildNodes()) {
        out.append(QLatin1String("/>"));
        return true;
    }
    out.append(u'>');
    const bool laidOut = isLaidOut(element);
    if (laidOut)
        out.append(u'\n');
    if (!appendChildren(out, element, depth + 1, indent, laidOut))
        return false;
    if (laidOut)
        appendIndentation(out, depth, indent);
    out.append(QLatin1String("</"));
    out.append(name);
    out.append(u'>');
    return true;
}

bool appendNode(QString &out, const QDomNode &node, int depth, int indent)
{
    switch (node.nodeType()) {
    case QDomNode::ElementNode:
        return appendElement(out, node, depth, indent);
    case QDomNode::TextNode:
        NXmlDocument::appendEscaped(out, node.nodeValue(), false);
        return true;
    case QDomNode::CDATASectionNode:
        out.append(QLatin1String("<![CDATA["));
        out.append(node.nodeValue());
        out.append(QLatin1String("]]>"));
        return true;
    case QDomNode::CommentNode:
        out.append(QLatin1String("<!--"));
        out.append(node.nodeValue());
        if (node.nodeValue().endsWith(u'-'))
            out.append(u' ');                           // "--->" would end no comment
        out.append(QLatin1String("-->"));
        return true;
    case QDomNode::ProcessingInstructionNode: {
        const QDomProcessingInstruction instruction = node.toProcessingInstruction();
        out.append(QLatin1String("<?"));
        out.append(instruction.target());
        if (!instruction.data().isEmpty()) {
            out.append(u' ');
            out.append(instruction.data());
        }
        out.append(QLatin1String("?>"));
        return true;
    }
    default:
        return false;
    }
}

bool appendDocument(QString &out, const QDomDocument &document, int indent)
{
    if (!document.doctype().name().isEmpty())
        return false;
    return appendChildren(out, document, 0, indent, true);
}
std::atomic<quint64> parses{0};
} // namespace

namespace NXmlDocument
{
QDomDocument emptyDocument()
{
    return QDomDocument{QDomDocumentType()};
}

bool isName(QStringView text, bool colonAllowed)
{
    if (text.isEmpty())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool first = i == 0;
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        } else if (text[i].isSurrogate()) {
            return false;
        }
        const bool allowed = c == u':' ? colonAllowed
                                       : (first ? isNameStartChar(c) : isNameChar(c));
        if (!allowed)
            return false;
    }
    return true;
}

bool isText(QStringView text)
{
    return firstUnholdable(text, 0) < 0;
}

QString holdableText(const QString &text)
{
    QString holdable = text;
    for (qsizetype i = firstUnholdable(text, 0); i >= 0; i = firstUnholdable(text, i + 1))
        holdable[i] = u'?';
    return holdable;
}

EParseResult parse(const QString &text, QDomDocument &document, qint64 *faultLine)
{
    ++parses;
    return parseText(text, document, faultLine);
}

EParseResult parse(const QByteArray &bytes, QDomDocument &document, sBadBytes *badBytes)
{
    ++parses;
    const sDecoded decoded = decodeBytes(bytes);
    if (decoded.result != EParseResult::Parsed && badBytes != nullptr)
        *badBytes = decoded.badBytes;
    if (decoded.result != EParseResult::Parsed)
        return decoded.result;
    qint64 line = 0;
    const EParseResult result = parseText(decoded.text, document, &line);
    if (result == EParseResult::Malformed && badBytes != nullptr)
        *badBytes = {QString(), line};
    return result;
}

QString logText(const sBadBytes &badBytes)
{
    if (badBytes.line == 0)
        return QStringLiteral("the encoding %1 is not supported").arg(badBytes.encoding);
    return QStringLiteral("line %1 holds bytes that %2 does not have")
        .arg(QString::number(badBytes.line), badBytes.encoding);
}

quint64 parseCount()
{
    return parses;
}

QDomNode textNode(QDomDocument &document, const QString &text)
{
    // Blanks alone go into CDATA, which QDom-based readers keep as well; CDATA turns a carriage
    // return into a line feed, so a text with one stays a text node, where it is written as a
    // character reference.
    if (isCDataText(text))
        return document.createCDATASection(text);
    return document.createTextNode(text);
}

bool isCDataText(QStringView text)
{
    return isBlank(text) && !text.contains(u'\r');
}

// QDom's escapes.
void appendEscaped(QString &out, QStringView text, bool attribute)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char *replacement = nullptr;
        switch (text[i].unicode()) {
        case u'<':
            replacement = "&lt;";
            break;
        case u'&':
            replacement = "&amp;";
            break;
        case u'>':
            if (i >= 2 && text[i - 1] == u']' && text[i - 2] == u']')
                replacement = "&gt;";
            break;
        case u'"':
            replacement = attribute ? "&quot;" : nullptr;
            break;
        case u'\r':
            replacement = "&#xd;";
            break;
        case u'\n':
            replacement = attribute ? "&#xa;" : nullptr;
            break;
        case u'\t':
            replacement = attribute ? "&#x9;" : nullptr;
            break;
        default:
            break;
        }
        if (replacement == nullptr)
            continue;
        out.append(text.sliced(start, i - start));
        out.append(QLatin1String(replacement));
        start = i + 1;
    }
    out.append(text.sliced(start));
}

QString text(const QDomDocument &document, int indent)
{
    QString text;
    if (!appendDocument(text, document, indent))
        text = document.toString(indent);
    return text;
}
} // namespace NXmlDocument
