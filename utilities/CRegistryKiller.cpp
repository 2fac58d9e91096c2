#include "CRegistryKiller.h"

#include "CEditValue.h"
#include "NNumberParse.h"
#include "NSafeFile.h"
#include "NSystem.h"

#include <QDomProcessingInstruction>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QXmlStreamReader>

#include <array>
#include <charconv>
#include <utility>
#include <vector>

namespace
{
constexpr int XML_INDENT = 2;
constexpr qint64 INT16_MINIMUM = -32768;
constexpr qint64 INT16_MAXIMUM = 32767;
constexpr int REAL64_DIGITS = 15;
// Written in front of the document's text; the document itself holds no declaration, which
// would make every serialisation look for its encoding.
const QString XML_DECLARATION =
    QStringLiteral(R"(<?xml version="1.0" encoding="UTF-16" standalone="yes"?>)") + u'\n';
const QString BACKUP_SUFFIX = QStringLiteral(".bak");
const QChar DIRECTORY_SEPARATOR = u'/';

using Lock = std::lock_guard<std::recursive_mutex>;

// An empty document that is not null, so that it serialises (to no text) like a created one.
QDomDocument preparedDocument()
{
    return QDomDocument{QDomDocumentType()};
}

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
    return inRanges(c, {{'A', 'Z'}, {'_', '_'}, {'a', 'z'}, {0xC0, 0xD6}, {0xD8, 0xF6},
                        {0xF8, 0x2FF}, {0x370, 0x37D}, {0x37F, 0x1FFF}, {0x200C, 0x200D},
                        {0x2070, 0x218F}, {0x2C00, 0x2FEF}, {0x3001, 0xD7FF}, {0xF900, 0xFDCF},
                        {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF}});
}

bool isNameChar(char32_t c)
{
    return isNameStartChar(c)
           || inRanges(c, {{'-', '.'}, {'0', '9'}, {0xB7, 0xB7}, {0x300, 0x36F},
                           {0x203F, 0x2040}});
}

// Characters an XML 1.0 document can hold; anything else would make the file unreadable.
// Calls holdable(position, length) for each character or surrogate pair it can hold and
// unholdable(position) for each code unit it cannot.
template <typename Holdable, typename Unholdable>
void scanXmlText(const QString &text, Holdable holdable, Unholdable unholdable)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            holdable(i, 2);
            ++i;
            continue;
        }
        const char16_t u = c.unicode();
        if (c.isSurrogate() || (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r')
            || u == 0xFFFE || u == 0xFFFF)
            unholdable(i);
        else
            holdable(i, 1);
    }
}

bool isXmlBlank(QStringView text)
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
        if (child.nodeType() == QDomNode::TextNode && isXmlBlank(child.nodeValue()))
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

// The document as QDom builds it, except that an element without child elements keeps a text
// of blanks. Stops at the first element deeper than the bound, before anything of it is built.
CRegistryKiller::EParseResult buildDocument(QXmlStreamReader &reader, QDomDocument &document)
{
    using EParseResult = CRegistryKiller::EParseResult;
    reader.setNamespaceProcessing(false);
    QDomDocument built = preparedDocument();
    std::vector<sOpenElement> open;                     // innermost last
    open.reserve(CRegistryKiller::MAX_DOCUMENT_DEPTH);
    std::vector<QString> attributeTexts;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        QDomNode &parent = open.empty() ? static_cast<QDomNode &>(built) : open.back().element;
        switch (token) {
        case QXmlStreamReader::StartElement: {
            if (open.size() >= size_t(CRegistryKiller::MAX_DOCUMENT_DEPTH))
                return EParseResult::TooDeep;
            if (!open.empty() && !open.back().hasChildElements) {
                open.back().hasChildElements = true;
                dropBlankTexts(parent);
            }
            QDomElement element = built.createElement(reader.qualifiedName().toString());
            const QXmlStreamAttributes attributes = reader.attributes();   // const: no copy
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
            if (open.empty())
                break;                                  // blanks around the root
            if (reader.isCDATA())
                parent.appendChild(built.createCDATASection(reader.text().toString()));
            else if (!open.back().hasChildElements || !isXmlBlank(reader.text()))
                parent.appendChild(built.createTextNode(reader.text().toString()));
            break;
        case QXmlStreamReader::Comment:
            parent.appendChild(built.createComment(reader.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            parent.appendChild(built.createProcessingInstruction(
                reader.processingInstructionTarget().toString(),
                reader.processingInstructionData().toString()));
            break;
        case QXmlStreamReader::EntityReference:
            parent.appendChild(built.createEntityReference(reader.name().toString()));
            break;
        default:                // the declaration; the reader resolves a DTD's own entities
            break;
        }
    }
    if (reader.hasError())
        return EParseResult::Malformed;
    document = built;
    return EParseResult::Parsed;
}

// The text of a document as QDom's toString writes it, for documents of elements, attributes,
// texts and CDATA sections (what the store writes), without QDom's stream machinery, which
// costs more than the rest of a data file's save. False for anything else, which QDom writes;
// the text is then incomplete.

// QDom's escapes; in an attribute also the quote and the blanks a reader would normalise.
void appendEscaped(QString &out, const QString &text, bool attribute)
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
        out.append(QStringView(text).sliced(start, i - start));
        out.append(QLatin1String(replacement));
        start = i + 1;
    }
    out.append(QStringView(text).sliced(start));
}

bool appendElement(QString &out, const QDomNode &element, int depth, int indent)
{
    if (!element.namespaceURI().isNull())
        return false;
    const QString name = element.nodeName();
    out.resize(out.size() + depth * indent, u' ');
    out.append(u'<');
    out.append(name);
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {          // in QDom's own order
        const QDomNode attribute = attributes.item(i);
        if (!attribute.namespaceURI().isNull())
            return false;
        out.append(u' ');
        out.append(attribute.nodeName());
        out.append(QLatin1String("=\""));
        appendEscaped(out, attribute.nodeValue(), true);
        out.append(u'"');
    }
    QDomNode child = element.firstChild();
    if (child.isNull()) {
        out.append(QLatin1String("/>\n"));
        return true;
    }
    if (child.isElement()) {
        out.append(QLatin1String(">\n"));
        for (; !child.isNull(); child = child.nextSibling()) {
            if (!child.isElement() || !appendElement(out, child, depth + 1, indent))
                return false;                           // mixed content or other nodes
        }
        out.resize(out.size() + depth * indent, u' ');
    } else {
        out.append(u'>');
        for (; !child.isNull(); child = child.nextSibling()) {
            if (child.isCDATASection()) {
                out.append(QLatin1String("<![CDATA["));
                out.append(child.nodeValue());
                out.append(QLatin1String("]]>"));
            } else if (child.isText()) {
                appendEscaped(out, child.nodeValue(), false);
            } else {
                return false;
            }
        }
    }
    out.append(QLatin1String("</"));
    out.append(name);
    out.append(QLatin1String(">\n"));
    return true;
}

bool appendDocument(QString &out, const QDomDocument &document, int indent)
{
    if (!document.doctype().name().isEmpty())
        return false;
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement() || !appendElement(out, node, 0, indent))
            return false;
    }
    return true;
}

bool isCreatablePath(QString path, const QString &name)
{
    while (!path.isEmpty()) {
        const qsizetype separator = path.indexOf(CRegistryKiller::PATH_SEPARATOR);
        const QString part = separator < 0 ? path : path.left(separator);
        if (!CRegistryKiller::isXmlName(part))
            return false;
        path = separator < 0 ? QString() : path.mid(separator + 1);
    }
    return CRegistryKiller::isXmlName(name);
}
} // namespace

// Without a colon: the document is read without namespaces.
bool CRegistryKiller::isXmlName(const QString &name)
{
    const QList<uint> codePoints = name.toUcs4();
    if (codePoints.isEmpty() || !isNameStartChar(codePoints.front()))
        return false;
    for (const uint c : codePoints) {
        if (!isNameChar(c))
            return false;
    }
    return true;
}

CRegistryKiller::CRegistryKiller(const QString &fileName)
    : m_fileName(fileName), m_document(preparedDocument())
{
    const QFileInfo file(m_fileName);
    if (file.exists()) {
        if (_loadFile())
            return;
        _keepBrokenFile();
    }
    createEmptyDocument();
    (void)saveDocument();
}

CRegistryKiller::CRegistryKiller() = default;

CRegistryKiller::~CRegistryKiller() = default;

int CRegistryKiller::createNewDocument(QString *xmlText, const QString &rootName)
{
    const Lock lock(m_lock);
    if (createDocument(rootName) != 0 || saveDocumentToXML(xmlText) != 0) {
        NSystem::beep();
        return 1;
    }
    return 0;
}

int CRegistryKiller::createDocument(const QString &rootName)
{
    const Lock lock(m_lock);
    m_document = preparedDocument();
    if (!isXmlName(rootName))
        return 1;
    QDomElement root = m_document.createElement(rootName);
    root.setAttribute(QLatin1String(ATTR_VERSION), QLatin1String(VERSION_VALUE));
    m_document.appendChild(root);
    return 0;
}

int CRegistryKiller::loadDocumentFromXML(QString *xmlText, const QString &rootName,
                                         bool *tooDeep)
{
    const Lock lock(m_lock);
    m_document = preparedDocument();
    if (tooDeep)
        *tooDeep = false;
    if (!xmlText || xmlText->isEmpty())
        return 1;
    QDomDocument parsed;
    const EParseResult result = parseDocument(*xmlText, parsed);
    if (tooDeep)
        *tooDeep = result == EParseResult::TooDeep;
    if (result != EParseResult::Parsed)
        return 1;
    m_document = parsed;
    const QDomElement root = m_document.documentElement();
    return !root.isNull() && root.tagName() == rootName ? 0 : 1;
}

int CRegistryKiller::saveDocumentToXML(QString *xmlText)
{
    const Lock lock(m_lock);
    if (!xmlText || m_document.isNull())
        return 1;
    *xmlText = _xmlText();
    return 0;
}

bool CRegistryKiller::saveDocument()
{
    const Lock lock(m_lock);
    if (m_fileName.isEmpty() || m_document.isNull() || m_saveBlocked)
        return false;
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray bytes = encoder(_xmlText());
    return NSafeFile::writeWhole(m_fileName, bytes);
}

void CRegistryKiller::createEmptyDocument()
{
    const Lock lock(m_lock);
    m_document = preparedDocument();
    QDomElement root = m_document.createElement(QLatin1String(KEY_ROOT));
    root.setAttribute(QLatin1String(ATTR_VERSION), QLatin1String(VERSION_VALUE));
    m_document.appendChild(root);
    if (m_document.documentElement().isNull())
        NSystem::beep();
}

bool CRegistryKiller::getInt(const QString &path, const QString &name, int &value) const
{
    const Lock lock(m_lock);
    QString text;
    int result = 0;
    if (!_readText(path, name, TYPE_INT32, text) || !StringToInt(text, result))
        return false;
    value = result;
    return true;
}

bool CRegistryKiller::getString(const QString &path, const QString &name, QString &value) const
{
    const Lock lock(m_lock);
    QString text;
    if (!_readText(path, name, TYPE_STRING, text))
        return false;
    value = text;
    return true;
}

bool CRegistryKiller::getBool(const QString &path, const QString &name, bool &value) const
{
    const Lock lock(m_lock);
    QString text;
    bool result = false;
    if (!_readText(path, name, TYPE_BOOLEAN, text) || !StringToBool(text, result))
        return false;
    value = result;
    return true;
}

bool CRegistryKiller::getWord(const QString &path, const QString &name, short &value) const
{
    const Lock lock(m_lock);
    QString text;
    short result = 0;
    if (!_readText(path, name, TYPE_INT16, text) || !StringToWord(text, result))
        return false;
    value = result;
    return true;
}

bool CRegistryKiller::getDouble(const QString &path, const QString &name, double &value) const
{
    const Lock lock(m_lock);
    QString text;
    double result = 0.0;
    if (!_readText(path, name, TYPE_REAL64, text) || !StringToDouble(text, result))
        return false;
    value = result;
    return true;
}

bool CRegistryKiller::getUInt(const QString &path, const QString &name, unsigned &value) const
{
    const Lock lock(m_lock);
    QString text;
    unsigned result = 0;
    if (!_readText(path, name, TYPE_UINT32, text) || !StringToU32(text, result))
        return false;
    value = result;
    return true;
}

bool CRegistryKiller::getPath(const QString &path, const QString &name, QString &value) const
{
    const Lock lock(m_lock);
    QString text;
    if (!getString(path, name, text))
        return false;
    if (!text.isEmpty() && !text.endsWith(DIRECTORY_SEPARATOR))
        text += DIRECTORY_SEPARATOR;
    value = text;
    return true;
}

bool CRegistryKiller::setInt(const QString &path, const QString &name, int value, bool save)
{
    return _writeText(path, name, TYPE_INT32, IntToString(value), save);
}

bool CRegistryKiller::setString(const QString &path, const QString &name, const QString &value,
                                bool save)
{
    return _writeText(path, name, TYPE_STRING, value, save);
}

bool CRegistryKiller::setBool(const QString &path, const QString &name, bool value, bool save)
{
    return _writeText(path, name, TYPE_BOOLEAN, boolToString(value), save);
}

bool CRegistryKiller::setWord(const QString &path, const QString &name, short value, bool save)
{
    return _writeText(path, name, TYPE_INT16, IntToString(value), save);
}

bool CRegistryKiller::setDouble(const QString &path, const QString &name, double value,
                                bool save)
{
    return _writeText(path, name, TYPE_REAL64, doubleToString(value), save);
}

bool CRegistryKiller::setUInt(const QString &path, const QString &name, unsigned value,
                              bool save)
{
    return _writeText(path, name, TYPE_UINT32, U32ToString(value), save);
}

bool CRegistryKiller::setPath(const QString &path, const QString &name, const QString &value,
                              bool save)
{
    const qsizetype separator = value.lastIndexOf(DIRECTORY_SEPARATOR);
    return _writeText(path, name, TYPE_STRING, value.left(separator + 1), save);
}

bool CRegistryKiller::getValue(const QString &path, const QString &name,
                               CEditValue &value) const
{
    const Lock lock(m_lock);
    QDomElement node;
    if (!_findValue(path, name, node))
        return false;
    const QString type = node.attribute(QLatin1String(ATTR_TYPE));
    const QString text = node.text();
    if (type == QLatin1String(TYPE_INT32)) {
        int number = 0;
        if (!StringToInt(text, number))
            return false;
        value = CEditValue(number);
    } else if (type == QLatin1String(TYPE_STRING)) {
        value = CEditValue(text);
    } else if (type == QLatin1String(TYPE_BOOLEAN)) {
        bool flag = false;
        if (!StringToBool(text, flag))
            return false;
        value = CEditValue(flag ? 1 : 0);
    } else if (type == QLatin1String(TYPE_INT16)) {
        short number = 0;
        if (!StringToWord(text, number))
            return false;
        value = CEditValue(number);
    } else if (type == QLatin1String(TYPE_REAL64)) {
        double number = 0.0;
        if (!StringToDouble(text, number))
            return false;
        value = CEditValue(number);
    } else if (type == QLatin1String(TYPE_UINT32)) {
        unsigned number = 0;
        if (!StringToU32(text, number))
            return false;
        value = CEditValue(qint32(number));
    } else {
        return false;
    }
    return true;
}

bool CRegistryKiller::getEntryList(const QString &path, QStringList *list) const
{
    if (!list)
        return false;
    list->clear();
    const Lock lock(m_lock);
    QDomElement node;
    if (!findSubPath(path, node))
        return false;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        list->append(child.nodeName());
    return true;
}

QString CRegistryKiller::getNextSubPath(QString &path)
{
    const qsizetype separator = path.indexOf(PATH_SEPARATOR);
    if (separator < 0)
        return std::exchange(path, QString());
    const QString name = path.left(separator);
    path.remove(0, separator + 1);
    return name;
}

bool CRegistryKiller::findNodeInPath(const QString &path, const QString &name, QDomElement &node,
                                     bool create)
{
    node = m_document.documentElement();
    if (node.isNull())
        return false;
    QString rest = path;
    while (!rest.isEmpty()) {
        if (!findChildNode(getNextSubPath(rest), node, create))
            return false;
    }
    return findChildNode(name, node, create);
}

bool CRegistryKiller::findChildNode(const QString &name, QDomElement &node, bool create)
{
    if (name.isEmpty())
        return false;                   // an empty name would match any element
    const QDomElement child = node.firstChildElement(name);
    if (!child.isNull()) {
        node = child;
        return true;
    }
    if (!create || !isXmlName(name))
        return false;
    QDomElement created = node.ownerDocument().createElement(name);
    if (created.isNull() || node.appendChild(created).isNull())
        return false;
    node = created;
    return true;
}

bool CRegistryKiller::findSubPath(const QString &path, QDomElement &node) const
{
    node = m_document.documentElement();
    if (node.isNull())
        return false;
    QString rest = path;
    while (!rest.isEmpty()) {
        if (!findChildNode(getNextSubPath(rest), node, false))
            return false;
    }
    return true;
}

bool CRegistryKiller::StringToInt(const QString &text, int &value)
{
    const NNumberParse::sParsed32 parsed = NNumberParse::strtol32(text, 10);
    if (parsed.consumed == 0 || parsed.consumed != text.size())
        return false;
    value = int(parsed.value);
    return true;
}

bool CRegistryKiller::StringToWord(const QString &text, short &value)
{
    const NNumberParse::sParsed32 parsed = NNumberParse::strtol32(text, 10);
    if (parsed.consumed == 0 || parsed.consumed != text.size())
        return false;
    if (parsed.value < INT16_MINIMUM || parsed.value > INT16_MAXIMUM)
        return false;
    value = short(parsed.value);
    return true;
}

bool CRegistryKiller::StringToU32(const QString &text, unsigned &value)
{
    const NNumberParse::sParsed32 parsed = NNumberParse::strtoul32(text, 0);
    if (parsed.consumed == 0 || parsed.consumed != text.size())
        return false;
    value = unsigned(parsed.value);
    return true;
}

bool CRegistryKiller::StringToDouble(const QString &text, double &value)
{
    const NNumberParse::sParsedDouble parsed = NNumberParse::strtodC(text);
    if (parsed.consumed == 0 || parsed.consumed != text.size())
        return false;
    value = parsed.value;
    return true;
}

bool CRegistryKiller::StringToBool(const QString &text, bool &value)
{
    if (text == QLatin1String(BOOL_TRUE))
        value = true;
    else if (text == QLatin1String(BOOL_FALSE))
        value = false;
    else
        return false;
    return true;
}

QString CRegistryKiller::IntToString(int value)
{
    return QString::number(value);
}

QString CRegistryKiller::U32ToString(unsigned value)
{
    constexpr int DIGITS = 8;
    constexpr char16_t HEX[] = u"0123456789abcdef";
    std::array<char16_t, DIGITS + 2> text{u'0', u'x'};
    for (int digit = DIGITS + 1; digit >= 2; --digit, value >>= 4)
        text[digit] = HEX[value & 0xFu];
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

QString CRegistryKiller::doubleToString(double value)
{
    std::array<char, 64> buffer{};
    const std::to_chars_result written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                      std::chars_format::general, REAL64_DIGITS);
    QString text = QString::fromLatin1(buffer.data(), written.ptr - buffer.data()).toUpper();
    // "1E+20" and "1E-05" become "1E20" and "1E-5"
    const qsizetype exponent = text.indexOf(u'E');
    if (exponent < 0)
        return text;
    QString digits = text.mid(exponent + 1);
    const bool negative = digits.startsWith(u'-');
    if (negative || digits.startsWith(u'+'))
        digits.remove(0, 1);
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    return text.left(exponent + 1) + (negative ? QStringLiteral("-") : QString()) + digits;
}

bool CRegistryKiller::isXmlText(const QString &text)
{
    bool holdable = true;
    scanXmlText(text, [](qsizetype, qsizetype) {}, [&holdable](qsizetype) { holdable = false; });
    return holdable;
}

QString CRegistryKiller::xmlHoldableText(const QString &text)
{
    QString holdable = text;
    scanXmlText(text, [](qsizetype, qsizetype) {},
                [&holdable](qsizetype position) { holdable[position] = u'?'; });
    return holdable;
}

CRegistryKiller::EParseResult CRegistryKiller::parseDocument(const QString &text,
                                                             QDomDocument &document)
{
    QXmlStreamReader reader(text);
    return buildDocument(reader, document);
}

CRegistryKiller::EParseResult CRegistryKiller::parseDocument(const QByteArray &bytes,
                                                             QDomDocument &document)
{
    QXmlStreamReader reader(bytes);
    return buildDocument(reader, document);
}

QString CRegistryKiller::boolToString(bool value)
{
    return QLatin1String(value ? BOOL_TRUE : BOOL_FALSE);
}

bool CRegistryKiller::_loadFile()
{
    QByteArray bytes;
    if (!NSafeFile::readWhole(m_fileName, bytes))
        return false;
    QDomDocument parsed;
    if (parseDocument(bytes, parsed) != EParseResult::Parsed)
        return false;
    if (parsed.documentElement().tagName() != QLatin1String(KEY_ROOT))
        return false;
    m_document = parsed;
    return true;
}

void CRegistryKiller::_keepBrokenFile()
{
    if (!QFileInfo(m_fileName).isFile())
        return;                         // a directory in the way makes every save fail anyway
    const QString backup = m_fileName + BACKUP_SUFFIX;
    if (QFileInfo(backup).isFile())
        QFile::remove(backup);
    if (!QFile::rename(m_fileName, backup))
        m_saveBlocked = true;           // never write over a file we could not keep
}

bool CRegistryKiller::_findValue(const QString &path, const QString &name,
                                 QDomElement &node) const
{
    if (!findSubPath(path, node) || !findChildNode(name, node, false))
        return false;
    return node.hasAttribute(QLatin1String(ATTR_TYPE)) && node.firstChildElement().isNull();
}

bool CRegistryKiller::_readText(const QString &path, const QString &name, const char *type,
                                QString &text) const
{
    const Lock lock(m_lock);
    QDomElement node;
    if (!_findValue(path, name, node)
        || node.attribute(QLatin1String(ATTR_TYPE)) != QLatin1String(type))
        return false;
    text = node.text();
    return true;
}

bool CRegistryKiller::_writeText(const QString &path, const QString &name, const char *type,
                                 const QString &text, bool save)
{
    const Lock lock(m_lock);
    if (!isCreatablePath(path, name) || !isXmlText(text))
        return false;                   // checked first, so a refused write creates nothing
    QDomElement node;
    if (!findNodeInPath(path, name, node, true))
        return false;
    node.setAttribute(QLatin1String(ATTR_TYPE), QLatin1String(type));
    while (node.hasChildNodes())
        node.removeChild(node.firstChild());
    if (!text.isEmpty())
        node.appendChild(textNode(m_document, text));
    return save ? saveDocument() : true;
}

QDomNode CRegistryKiller::textNode(QDomDocument &document, const QString &text)
{
    // Blanks alone go into CDATA, which QDom-based readers keep as well; CDATA turns a carriage
    // return into a line feed, so a text with one stays a text node, where it is written as a
    // character reference.
    if (isXmlBlank(text) && !text.contains(u'\r'))
        return document.createCDATASection(text);
    return document.createTextNode(text);
}

QString CRegistryKiller::_xmlText()
{
    QString text = XML_DECLARATION;
    if (!appendDocument(text, m_document, XML_INDENT))
        text = XML_DECLARATION + m_document.toString(XML_INDENT);
    return text;
}
