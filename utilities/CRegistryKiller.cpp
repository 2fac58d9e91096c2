/*
 * Keeps typed values in an XML document, where a path of nested element names leads to an element
 * holding a type attribute and the value as text. Setters turn a value into text and go through
 * _writeText(), which creates missing elements and saves on request; typed getters go through
 * _readText(), which demands the same type, then parse the text. A save writes the whole document
 * to the file. The document is shared state under a recursive lock, because locking methods call
 * each other; the element search functions take no lock and rely on their callers to hold it.
 */
#include "CRegistryKiller.h"

#include "CEditValue.h"
#include "NNumberParse.h"
#include "NSafeFile.h"
#include "NSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringEncoder>

#include <array>
#include <charconv>
#include <utility>

namespace
{
Q_LOGGING_CATEGORY(lcXmlStore, "quorivanth.xmlstore")

constexpr qint64 INT16_MINIMUM = -32768;
constexpr qint64 INT16_MAXIMUM = 32767;
// A decimal number of up to 15 significant digits survives the way into a double and back, so a
// typed 0.1 is written as 0.1 and not with a tail of rounding digits.
constexpr int REAL64_DIGITS = 15;
const QString BACKUP_SUFFIX = QStringLiteral(".bak");
const QChar DIRECTORY_SEPARATOR = u'/';

using Lock = std::lock_guard<std::recursive_mutex>;

// Checks each part before anything is created. An empty path passes, as the value then sits
// directly below the root element. One separator at the end passes too, because nothing is left
// after it and the loop ends.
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
    return NXmlDocument::isName(name, false);
}

// Loads an existing file or starts an empty document and writes it at once. An existing file that
// can't be loaded has to be moved aside before that save, which would otherwise overwrite it. If
// the move fails, m_saveBlocked makes the save refuse, and the object goes on in memory only.
CRegistryKiller::CRegistryKiller(const QString &fileName)
    : m_fileName(fileName), m_document(NXmlDocument::emptyDocument())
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

// Returns 0 for success and 1 for failure, the opposite of the bool methods. The lock spans both
// steps, so the text belongs to the document created here even when other threads use the object.
int CRegistryKiller::createNewDocument(QString *xmlText, const QString &rootName)
{
    const Lock lock(m_lock);
    if (createDocument(rootName) != 0 || saveDocumentToXML(xmlText) != 0) {
        NSystem::beep();
        return 1;
    }
    return 0;
}

// The old document is gone before the name is checked: a refused root name leaves a document
// without a root element, in which searches fail.
int CRegistryKiller::createDocument(const QString &rootName)
{
    const Lock lock(m_lock);
    m_document = NXmlDocument::emptyDocument();
    if (!isXmlName(rootName))
        return 1;
    QDomElement root = m_document.createElement(rootName);
    root.setAttribute(QLatin1String(ATTR_VERSION), QLatin1String(VERSION_VALUE));
    m_document.appendChild(root);
    return 0;
}

// The held document is dropped first, so missing, empty or unparsable text leaves an empty one
// behind. tooDeep is optional and tells excessive nesting apart from the other parse failures,
// which also return 1.
int CRegistryKiller::loadDocumentFromXML(QString *xmlText, const QString &rootName,
                                         bool *tooDeep)
{
    const Lock lock(m_lock);
    m_document = NXmlDocument::emptyDocument();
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
    return takeDocument(parsed, rootName);
}

// The document is taken over even when the root name doesn't match and 1 is returned. QDomDocument
// copies share their nodes, so later changes made here also show in the caller's object.
int CRegistryKiller::takeDocument(const QDomDocument &document, const QString &rootName)
{
    const Lock lock(m_lock);
    m_document = document;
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
    // UTF-16 needs the byte order mark at the front so that a reader can tell the byte order. The
    // encoder emits it with the first output, hence a new encoder for each save.
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    // The type must be spelled out: the encoder returns a lazy object that refers to the temporary
    // text and encodes only on conversion to QByteArray. With auto, it would outlive that text.
    const QByteArray bytes = encoder(_xmlText());
    return bool(NSafeFile::writeWhole(m_fileName, bytes));
}

void CRegistryKiller::createEmptyDocument()
{
    const Lock lock(m_lock);
    m_document = NXmlDocument::emptyDocument();
    QDomElement root = m_document.createElement(QLatin1String(KEY_ROOT));
    root.setAttribute(QLatin1String(ATTR_VERSION), QLatin1String(VERSION_VALUE));
    m_document.appendChild(root);
    if (m_document.documentElement().isNull())
        NSystem::beep();
}

// Fails unless the stored type is exactly the 32-bit integer type; a value written by setWord() is
// not widened. As in the other typed getters, parsing goes into a local, so value keeps the
// caller's default on failure.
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

// Adds a '/' when the text lacks one: "/data/maps" gives "/data/maps/". Empty text stays empty,
// since a lone '/' would name the root directory. getString() takes the lock a second time, which
// the recursive mutex permits.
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

// The setters need no lock of their own: the conversion touches no shared state, and _writeText()
// locks for the change and the save together.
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

// Keeps the text up to and including its last '/': "/data/maps/a.txt" is stored as "/data/maps/",
// but "/data/maps" as "/data/". Without any '/', lastIndexOf() gives -1, left(0) is empty, and an
// empty string is stored.
bool CRegistryKiller::setPath(const QString &path, const QString &name, const QString &value,
                              bool save)
{
    const qsizetype separator = value.lastIndexOf(DIRECTORY_SEPARATOR);
    return _writeText(path, name, TYPE_STRING, value.left(separator + 1), save);
}

// Lets the stored type attribute choose the conversion, for callers that don't know the type
// beforehand. Booleans arrive as the numbers 1 and 0. An unknown type or unparsable text returns
// false and leaves value untouched.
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
        // The 32 bits are handed over as a signed number, so values above 2147483647 turn
        // negative: 0xffffffff becomes -1.
        value = CEditValue(qint32(number));
    } else {
        return false;
    }
    return true;
}

// Lists the direct children in document order, sub keys and values alike; an empty path lists
// those of the root. The list is cleared before the search, so an unknown path leaves it empty.
bool CRegistryKiller::getEntryList(const QString &path, QStringList *list) const
{
    if (!list)
        return false;
    list->clear();
    const Lock lock(m_lock);
    QDomElement node;
    if (!findSubPath(path, node))
        return false;
    // This walks nodes, not just elements: for a path that leads to a value, its text shows up as
    // the entry "#text".
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        list->append(child.nodeName());
    return true;
}

// Cuts the first part off path and returns it, so callers loop until path is empty. With | as the
// separator, "a|b|c" returns "a" and leaves "b|c". The last part is returned whole and empties
// path, which ends the loop. A leading separator yields an empty name, which findChildNode()
// refuses.
QString CRegistryKiller::getNextSubPath(QString &path)
{
    const qsizetype separator = path.indexOf(PATH_SEPARATOR);
    if (separator < 0)
        return std::exchange(path, QString());
    const QString name = path.left(separator);
    path.remove(0, separator + 1);
    return name;
}

// node serves as the cursor: it starts at the root element and each findChildNode() call moves it
// one level down. On failure it stays at the last element reached, so it is meaningful only after
// true. With create, levels added before a failure remain in the document.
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
    // Among several children of the same name the first one counts, for reading as well as for
    // writing; later ones are never reached by name.
    const QDomElement child = node.firstChildElement(name);
    if (!child.isNull()) {
        node = child;
        return true;
    }
    // The name is checked here because QDomDocument by default accepts names that are not valid
    // XML, and the saved file could then not be parsed again.
    if (!create || !isXmlName(name))
        return false;
    QDomElement created = node.ownerDocument().createElement(name);
    if (created.isNull() || node.appendChild(created).isNull())
        return false;
    node = created;
    return true;
}

// The read-only counterpart of findNodeInPath(): it never creates, and an empty path yields the
// root element itself.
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
    // Both tests are needed. "12a" fails because only 2 of 3 characters were consumed; empty text
    // consumes 0 of 0 and would pass the second test alone.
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
    // The range must be tested before the cast, which would silently wrap: 40000 would come out as
    // -25536.
    if (parsed.value < INT16_MINIMUM || parsed.value > INT16_MAXIMUM)
        return false;
    value = short(parsed.value);
    return true;
}

bool CRegistryKiller::StringToU32(const QString &text, unsigned &value)
{
    // Base 0 lets the prefix of the text decide the base, so the "0x" form written by
    // U32ToString() is accepted.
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

// Only the two exact spellings that boolToString() writes are accepted, with case counting; other
// text fails and leaves value as it was.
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

// Always gives ten characters: 255 becomes "0x000000ff". The loop fills from the last position
// back to index 2, taking the lowest four bits each time, so small numbers get their leading zeros
// by themselves.
QString CRegistryKiller::U32ToString(unsigned value)
{
    constexpr int DIGITS = 8;
    constexpr char16_t HEX[] = u"0123456789abcdef";
    std::array<char16_t, DIGITS + 2> text{u'0', u'x'};
    for (int digit = DIGITS + 1; digit >= 2; --digit, value >>= 4)
        text[digit] = HEX[value & 0xFu];
    // The length is passed explicitly because the array has no terminating zero.
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

// std::to_chars ignores the locale, so the decimal separator is a point everywhere. Digits beyond
// the fifteenth are rounded away: 1.0 / 3 is written as 0.333333333333333 and does not read back
// as exactly the same double. The exponent form starts at 1E15 and below 0.0001; 1E14 is still
// written out in full.
QString CRegistryKiller::doubleToString(double value)
{
    std::array<char, 64> buffer{};
    const std::to_chars_result written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                      std::chars_format::general, REAL64_DIGITS);
    QString text = QString::fromLatin1(buffer.data(), written.ptr - buffer.data()).toUpper();
    // "1E+20" and "1E-05" become "1E20" and "1E-5"
    const qsizetype exponent = text.indexOf(u'E');
    // Plain numbers end here, and so do infinities and NaN, whose upper-case texts contain no E.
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
    return NXmlDocument::isText(text);
}

QString CRegistryKiller::xmlHoldableText(const QString &text)
{
    return NXmlDocument::holdableText(text);
}

CRegistryKiller::EParseResult CRegistryKiller::parseDocument(const QString &text,
                                                             QDomDocument &document,
                                                             qint64 *faultLine)
{
    return NXmlDocument::parse(text, document, faultLine);
}

CRegistryKiller::EParseResult CRegistryKiller::parseDocument(const QByteArray &bytes,
                                                             QDomDocument &document,
                                                             sBadBytes *badBytes)
{
    return NXmlDocument::parse(bytes, document, badBytes);
}

QString CRegistryKiller::boolToString(bool value)
{
    return QLatin1String(value ? BOOL_TRUE : BOOL_FALSE);
}

// Parses into a local document and replaces m_document only when the text is well-formed and has
// the expected root element, so a false return changes nothing. Encoding faults are logged here in
// detail; the constructor then has the file moved aside.
bool CRegistryKiller::_loadFile()
{
    QByteArray bytes;
    if (!NSafeFile::readWhole(m_fileName, bytes))
        return false;
    QDomDocument parsed;
    sBadBytes badBytes;
    const EParseResult result = parseDocument(bytes, parsed, &badBytes);
    if (result == EParseResult::BadBytes || result == EParseResult::UnknownEncoding)
        qCWarning(lcXmlStore).noquote() << m_fileName << NXmlDocument::logText(badBytes);
    if (result != EParseResult::Parsed)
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
    // QFile::rename() does not replace an existing file, so the old backup has to go first. Only
    // the latest unreadable file is therefore kept. If the removal fails, the rename fails as well
    // and saving is blocked.
    if (QFileInfo(backup).isFile())
        QFile::remove(backup);
    if (!QFile::rename(m_fileName, backup)) {
        m_saveBlocked = true;           // never write over a file we could not keep
        qCWarning(lcXmlStore) << "cannot keep the unreadable" << m_fileName << "aside";
        return;
    }
    qCWarning(lcXmlStore) << "unreadable" << m_fileName << "kept as" << backup;
}

// An element counts as a value only if it has a type attribute and no child elements, which tells
// it from a sub key. The caller must hold the lock, and node may have moved even when the result
// is false.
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

// Creates missing levels and replaces both type and text, so a value may change its type:
// setString() on a former integer makes it a string. False means either a refused write or, with
// save, a failed save; in the latter case the new value is already in the document in memory.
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
    // Removes child elements too, not just the old text: writing a value to the name of a sub key
    // drops everything below it. If they stayed, _findValue() would not accept the element as a
    // value.
    while (node.hasChildNodes())
        node.removeChild(node.firstChild());
    // Empty text leaves the element without children, and node.text() reads that back as an empty
    // string.
    if (!text.isEmpty())
        node.appendChild(textNode(m_document, text));
    return save ? saveDocument() : true;
}

QDomNode CRegistryKiller::textNode(QDomDocument &document, const QString &text)
{
    return NXmlDocument::textNode(document, text);
}

QString CRegistryKiller::_xmlText()
{
    // a declaration in the document would make every serialisation look for its encoding
    return QLatin1String(XML_DECLARATION) + NXmlDocument::text(m_document, XML_INDENT);
}
