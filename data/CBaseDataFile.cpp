/*
 * Moves the parameters of a data set to and from XML text that lies on disk as scrambled
 * little-endian UTF-16. A load reads the bytes, takes the shifts off, cuts the text at the first
 * zero unit and parses it into the inherited document, from which header and items then go into
 * the data set. A save runs the other way and needs its order: createFileBase clears the notes of
 * the previous save, the header and item writers fill the document and note each text they had to
 * change, and saveToFile serialises, scrambles and writes. Motor sets, device parameters and
 * header items share the typed encoding of _itemText and _writeValue.
 */
#include "CBaseDataFile.h"

#include "CArticleNum.h"
#include "CCustomData.h"

#include "CStringUtil.h"
#include "CXmlStoreWriter.h"

#include "NExecutable.h"
#include "NNumberParse.h"
#include "NSafeFile.h"

#include <QDate>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTextStream>

#include <array>
#include <cmath>
#include <vector>

using namespace NSDataConst;

namespace
{
Q_LOGGING_CATEGORY(lcDataFile, "qvn.datafile")

constexpr quint32 LOW_BYTE = 0xFFu;
constexpr quint32 LOW_WORD = 0xFFFFu;
constexpr int BYTES_PER_UNIT = 2;
constexpr int DEVICE_PARAMETER = sChangedText::DEVICE_PARAMETER;

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

// The shift of each key position: the key character's code reduced by the modulus.
constexpr std::array<quint8, CBaseDataFile::KEY_LENGTH> SHIFTS = [] {
    std::array<quint8, CBaseDataFile::KEY_LENGTH> shifts{};
    for (int i = 0; i < CBaseDataFile::KEY_LENGTH; ++i)
        shifts[i] = quint8(CBaseDataFile::KEY_STRING[i] % CBaseDataFile::SCRAMBLE_MODULUS);
    return shifts;
}();

// The shift of the next byte; the key index runs per byte and starts at 0 for every file.
quint8 shift(int &keyIndex)
{
    // The wrap is tested before the read, so the index may rest at KEY_LENGTH between two calls.
    // The key has 25 characters, an odd number, so its start falls alternately on low and high
    // bytes: unit 12 takes shifts 24 and 0.
    if (keyIndex == CBaseDataFile::KEY_LENGTH)
        keyIndex = 0;
    return SHIFTS[keyIndex++];
}

// Lines as a string list takes a whole text: a final line break opens no empty line.
QStringList splitLines(const QString &text)
{
    // CR, LF and CR LF each count as one break. "a\r\nb\n" gives "a" and "b", while "a\n\nb" keeps
    // the empty line in the middle.
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

// An element name of letters, digits and '_' (a letter or '_' first): valid without further
// checks. Anything else goes through the store's own checks.
bool isPlainName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

struct sTextRange
{
    qsizetype first = 0;
    qsizetype last = 0;                 ///< behind the range
};

bool isKeyElement(const QStringList &path)
{
    constexpr int KEY_DEPTH = 3;        // root, header, key
    // The root's name is not compared, so data and motor files are treated alike.
    return path.size() == KEY_DEPTH && path.at(1) == latin(CBaseDataFile::FILE_HEADER)
           && path.at(2) == latin(CBaseDataFile::HEADER_KEY);
}

// The content of every element root/header/key of a well-formed text. False for a text with
// a document type declaration, which this scan does not follow.
bool keyContentRanges(const QString &text, std::vector<sTextRange> &ranges)
{
    // The names of the elements open at position i, root first. Start tags push and end tags pop,
    // which is why the text must be well-formed.
    QStringList path;
    qsizetype contentStart = -1;        // of the key element open now
    qsizetype i = 0;
    // Leaves i at -1 when the end mark is missing, so a caller has to return at once and not go on
    // scanning.
    const auto skipPast = [&text, &i](QStringView end) {
        const qsizetype found = text.indexOf(end, i);
        i = found < 0 ? -1 : found + end.size();
        return found >= 0;
    };
    while (i < text.size()) {
        if (text.at(i) != u'<') {
            ++i;
            continue;
        }
        const QStringView rest = QStringView(text).sliced(i);
        // Comments and CDATA sections may hold '<' and '>' that are no tags, so they are skipped
        // whole. Both begin with "<!" as well and must be tested before the branch that gives up
        // on a document type.
        if (rest.startsWith(u"<!--")) {
            if (!skipPast(u"-->"))
                return false;
        } else if (rest.startsWith(u"<![CDATA[")) {
            if (!skipPast(u"]]>"))
                return false;
        } else if (rest.startsWith(u"<?")) {
            if (!skipPast(u"?>"))
                return false;
        } else if (rest.startsWith(u"<!")) {
            return false;
        } else if (rest.startsWith(u"</")) {
            // Tested before the name is popped, since the key is still the last entry here. An
            // element nested in the key makes the path longer, so its end tag does not close the
            // range. In "<r><header><key>ab</key>" the content starts at 16 and this tag at 18,
            // which gives the range 16 to 18.
            if (contentStart >= 0 && isKeyElement(path)) {
                ranges.push_back({contentStart, i});
                contentStart = -1;
            }
            if (!path.isEmpty())
                path.removeLast();
            if (!skipPast(u">"))
                return false;
        } else {
            qsizetype end = i + 1;
            while (end < text.size() && !text.at(end).isSpace() && text.at(end) != u'>'
                   && text.at(end) != u'/')
                ++end;
            path.append(text.mid(i + 1, end - i - 1));
            // Null outside an attribute value, otherwise the quote character that closes it.
            // Without it the '>' in a="x>y" would end the tag too early and shift the start of the
            // content.
            QChar quote;
            for (; end < text.size(); ++end) {
                const QChar c = text.at(end);
                if (!quote.isNull()) {
                    if (c == quote)
                        quote = QChar();
                } else if (c == u'"' || c == u'\'') {
                    quote = c;
                } else if (c == u'>') {
                    break;
                }
            }
            if (end >= text.size())
                return false;
            // end stands on the '>' here, so a '/' just before it marks an empty element. That one
            // has no end tag to pop its name later, so the name goes now.
            if (text.at(end - 1) == u'/')
                path.removeLast();      // an empty element: nothing to hide
            else if (isKeyElement(path))
                contentStart = end + 1;
            i = end + 1;
        }
    }
    return true;
}

// The document written anew, without a document type and with the key's text masked: for
// texts the scan does not follow.
QString maskedBySerialising(const QString &text)
{
    constexpr int INDENT = 2;
    QDomDocument document;
    // A text that does not parse gives an empty result, so no unmasked text is handed back.
    if (!document.setContent(text, false))
        return QString();
    const QDomElement header =
        document.documentElement().firstChildElement(latin(CBaseDataFile::FILE_HEADER));
    for (QDomElement key = header.firstChildElement(latin(CBaseDataFile::HEADER_KEY));
         !key.isNull(); key = key.nextSiblingElement(latin(CBaseDataFile::HEADER_KEY))) {
        // All children go first, so that the mask is the key's whole content and not an addition
        // to it.
        while (key.hasChildNodes())
            key.removeChild(key.firstChild());
        key.appendChild(document.createTextNode(latin(CBaseDataFile::MASKED_KEY)));
    }
    QString masked;
    QTextStream stream(&masked);
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isDocumentType())     // its entities could spell the password
            node.save(stream, INDENT);
    }
    stream.flush();
    return masked;
}
} // namespace

CBaseDataFile::CBaseDataFile(CCustomData *data, const QString &fileName)
    : m_data(data)
    , m_dataFileName(fileName)
{
}

CBaseDataFile::~CBaseDataFile() = default;

int CBaseDataFile::loadfromFile(const QString &path, EDataFileType kind)
{
    (void)emptyXMLBuffer();
    m_unreadableItems = 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCInfo(lcDataFile) << "cannot open" << path << file.errorString();
        return E_FILE_CANNOT_OPEN;
    }
    const qint64 size = _getFileSize(&file);
    // Tested before the read, so an oversized file is never taken into memory.
    if (size > MAX_FILE_BYTES) {
        qCInfo(lcDataFile) << "too large for a data file:" << path << size;
        return E_FILE_FORMAT_ERROR;
    }
    // A file of 7 bytes gives 3 units and 6 bytes are read. An empty file or one of a single byte
    // gives 0 units and ends with result 1.
    const qint64 units = size / BYTES_PER_UNIT;         // an odd last byte is ignored
    if (units == 0)
        return 1;
    QByteArray bytes = file.read(units * BYTES_PER_UNIT);
    if (bytes.size() != units * BYTES_PER_UNIT) {
        qCInfo(lcDataFile) << "cannot read" << path << file.errorString();
        return E_FILE_CANNOT_OPEN;
    }
    if (decode(bytes) != 0)
        return E_FILE_FORMAT_ERROR;
    // little-endian code units; the text ends at the first zero, as a C string would
    const auto *data = reinterpret_cast<const quint8 *>(bytes.constData());
    // The characters start uninitialised and the loop fills only the first length of them, so the
    // truncation below must stay.
    QString text(units, Qt::Uninitialized);
    QChar *characters = text.data();
    qsizetype length = 0;
    for (; length < units; ++length) {
        const char16_t code = char16_t(data[length * BYTES_PER_UNIT]
                                       | data[length * BYTES_PER_UNIT + 1] << 8);
        if (code == 0)
            break;
        characters[length] = QChar(code);
    }
    text.truncate(length);
    // Kept before the kind is checked and the text is parsed, so xmlText() holds the unscrambled
    // text even when one of these fails.
    m_xmlText = text;
    if (kind != E_DATA_FILE && kind != E_MOTOR_FILE)
        return E_FILE_WRONG_TYPE;
    bool tooDeep = false;
    const int result = loadDocumentFromXML(&m_xmlText, _rootOf(kind), &tooDeep);
    // Nesting beyond the store's limit is reported as a format error, whatever result came with
    // it.
    if (tooDeep) {
        qCInfo(lcDataFile) << "nested too deeply for a data file:" << path;
        return E_FILE_FORMAT_ERROR;
    }
    return result;
}

int CBaseDataFile::createFileBase(EDataFileType kind)
{
    // Refused before _beginSave, so an unknown kind leaves the notes of the last save as they
    // were.
    if (kind != E_DATA_FILE && kind != E_MOTOR_FILE)
        return 1;
    _beginSave();
    return createDocument(_rootOf(kind));
}

int CBaseDataFile::saveToFile(const QString &path)
{
    (void)emptyXMLBuffer();
    // Filled only for the time of the write: after a save, failed or not, xmlText() is empty,
    // while the document itself is not touched by the clearing.
    int result = 1;
    if (saveDocumentToXML(&m_xmlText) == 0)
        result = _saveText(path, m_xmlText);
    (void)emptyXMLBuffer();
    return result;
}

int CBaseDataFile::setHeader(EDataFileType kind)
{
    // All items are collected before the first is written, so a refusal leaves the document's
    // header as it was. An item that fails later does not stop the rest, but the result becomes 1.
    std::vector<sHeaderItem> items;
    if (_headerItems(kind, items) != 0)
        return 1;
    const QString header = latin(FILE_HEADER);
    int result = 0;
    for (const sHeaderItem &item : items) {
        if (_writeValue(header, latin(item.name), item.value, DEVICE_PARAMETER) != 0)
            result = 1;
    }
    return result;
}

// The braced list below is evaluated from left to right, so its order is the order in which the
// data set receives the protection items. They are stored before the file type is judged: a file
// of the wrong type has already changed these parameters when the method returns 1.
int CBaseDataFile::getHeader(EDataFileType kind)
{
    const QString header = latin(FILE_HEADER);
    QString fileType;
    if (!getString(header, latin(HEADER_FILE_TYPE), fileType))
        fileType.clear();
    int result = 1;
    if (kind == E_DATA_FILE) {
        if (m_data == nullptr)
            return 1;
        // parameter 3 first: the data set sets 4, 2 and 1 with it, then 1 and 2 get their own
        const int reads[] = {
            getFromFile(header, latin(HEADER_KNOWHOW), E_WDU_KNOWHOW_PROTECTION),
            getFromFile(header, latin(HEADER_WRITE_PROTECT), E_WDU_WRITE_PROTECTION),
            getFromFile(header, latin(HEADER_READ_PROTECT), E_WDU_READ_PROTECTION),
            getFromFile(header, latin(HEADER_KEY), E_WDU_PASSWORD),
        };
        if (fileType == latin(FILE_TYPE_DATA)) {
            result = 0;
            // A missing item (1) is accepted, its parameter now being 0. Only an item that is
            // there but cannot be read makes the header a format error.
            for (const int read : reads) {
                if (read == ITEM_UNREADABLE)
                    result = E_FILE_FORMAT_ERROR;
            }
        }
    } else if (kind == E_MOTOR_FILE) {
        if (fileType == latin(FILE_TYPE_MOTOR)) {
            QString generation;
            if (!getString(header, latin(HEADER_GENERATION), generation))
                generation.clear();
            const QString article =
                m_data != nullptr ? m_data->getData(E_WDUGL_CODE_ART_NUMBER).getText() : QString();
            // The generation in the file must equal the series of the article number in the data
            // set, so that number has to be set before a motor file's header is read.
            result = generation == CArticleNum(article).getSeries() ? 0 : E_FILE_OTHER_GENERATION;
        }
    } else {
        return E_FILE_WRONG_TYPE;
    }
    // The version is looked at only when everything else fits, so a wrong type or generation is
    // reported in preference to a wrong version.
    return result == 0 ? _testVersion() : result;
}

int CBaseDataFile::setToFile(const QString &path, const QString &name, CWduData id)
{
    if (m_data == nullptr)
        return 1;
    return _writeValue(path, name, m_data->getData(id), DEVICE_PARAMETER);
}

int CBaseDataFile::setToFile(const QString &path, const QString &name, CMotorData id, int set)
{
    if (m_data == nullptr || set < 0 || set >= MOTOR_SETS)
        return 1;
    return _writeValue(path, name, m_data->getData(id, set), set);
}

int CBaseDataFile::getFromFile(const QString &path, const QString &name, CWduData id)
{
    if (m_data == nullptr)
        return 1;
    CEditValue value(0);
    // When the item can be read, the result is that of the data set's own setData, so a value
    // refused there shows up here too. When it cannot, _hasItem tells a missing item from an
    // unreadable one, which getValue alone does not.
    if (getValue(path, name, value))
        return m_data->setData(id, value);
    (void)m_data->setData(id, CEditValue(0));
    return _hasItem(path, name) ? ITEM_UNREADABLE : 1;
}

int CBaseDataFile::getFromFile(const QString &path, const QString &name, CMotorData id, int set)
{
    if (m_data == nullptr)
        return 1;
    CEditValue value(0);
    if (getValue(path, name, value))
        return m_data->setData(id, value, set);
    // Unlike a device parameter, a motor parameter keeps its value when the item is missing, so
    // this test has to come before the reset to 0.
    if (!_hasItem(path, name))
        return 1;
    (void)m_data->setData(id, CEditValue(0), set);
    return ITEM_UNREADABLE;
}

int CBaseDataFile::getqvnDataFileStr(const QString &path, EDataFileType kind, QStringList *list)
{
    if (list == nullptr)
        return 1;
    const int result = loadfromFile(path, kind);
    // Only this code is passed on; every other failure becomes 1, and the list stays untouched.
    // Masking runs after a successful load because its scan relies on text that has been parsed.
    if (result == E_FILE_CANNOT_OPEN)
        return result;
    if (result != 0)
        return 1;
    *list = splitLines(maskKnowHowKey(m_xmlText));
    return 0;
}

int CBaseDataFile::encode(QByteArray &output, QStringView text)
{
    output.resize(text.size() * BYTES_PER_UNIT);
    auto *bytes = reinterpret_cast<quint8 *>(output.data());
    int key = 0;
    // Low byte first, each byte with its own shift, modulo 256. The first two shifts are 113 and
    // 86 ('q' and 'V'), so a leading 'A' (65, 0) becomes 178, 86. A sum above 255 wraps: 200 + 113
    // gives 57, and decode gets 200 back from 57 - 113.
    for (qsizetype unit = 0; unit < text.size(); ++unit) {
        const char16_t code = text.at(unit).unicode();
        *bytes++ = quint8((code & LOW_BYTE) + shift(key));
        *bytes++ = quint8((code >> 8) + shift(key));
    }
    return 0;
}

int CBaseDataFile::decode(QByteArray &bytes)
{
    auto *data = reinterpret_cast<quint8 *>(bytes.data());
    // The key starts at 0 in each call, so a file has to be passed whole; a second block decoded
    // by itself would get the wrong shifts.
    int key = 0;
    for (qsizetype position = 0; position < bytes.size(); ++position)
        data[position] = quint8(data[position] - shift(key));
    return 0;
}

QString CBaseDataFile::maskKnowHowKey(const QString &xmlText)
{
    std::vector<sTextRange> ranges;
    if (!keyContentRanges(xmlText, ranges))
        return maskedBySerialising(xmlText);
    QString masked = xmlText;
    // From the last range to the first, since a replacement changes the length of what follows.
    // Masking a password of two characters adds six, which would shift each later range.
    for (auto range = ranges.crbegin(); range != ranges.crend(); ++range)
        masked.replace(range->first, range->last - range->first, latin(MASKED_KEY));
    return masked;
}

int CBaseDataFile::emptyXMLBuffer()
{
    m_xmlText.clear();
    return 0;
}

qint64 CBaseDataFile::_getFileSize(const QFile *file)
{
    return file != nullptr ? file->size() : 0;
}

bool CBaseDataFile::_hasItem(const QString &path, const QString &name) const
{
    QDomElement node;
    // The test for an empty name is needed because firstChildElement takes an empty name as a
    // match for any element.
    return findSubPath(path, node) && !name.isEmpty() && !node.firstChildElement(name).isNull();
}

CBaseDataFile::sSection CBaseDataFile::_section(const QString &path, bool create)
{
    sSection section;
    section.path = path;
    if (create) {
        // The last part of the path names the section and the rest its parent. Without a separator
        // the index is -1, so the parent is empty and mid(0) takes the whole path as the name.
        const qsizetype separator = path.lastIndexOf(PATH_SEPARATOR);
        const QString parent = separator < 0 ? QString() : path.left(separator);
        if (!findNodeInPath(parent, path.mid(separator + 1), section.element, true))
            section.element = QDomElement();
    } else if (!findSubPath(path, section.element)) {
        section.element = QDomElement();
    }
    section.document = section.element.ownerDocument();
    // The first element of a name wins, as with firstChildElement. The entries are handles on the
    // nodes of the document, so a change through the map is a change in the tree. A null section
    // gives an empty map.
    for (QDomElement item = section.element.firstChildElement(); !item.isNull();
         item = item.nextSiblingElement()) {
        const QString name = item.tagName();
        if (!section.items.contains(name))
            section.items.insert(name, item);
    }
    return section;
}

int CBaseDataFile::_setToSection(sSection &section, const QString &name, const CEditValue &value,
                                 int motorSet)
{
    static const QString TYPE_ATTRIBUTE = latin(ATTR_TYPE);
    const auto [type, text] = _itemText(value, motorSet);
    // unusual names take the store's own checks; every text here is one XML can hold
    if (type.isEmpty() || section.element.isNull() || !isPlainName(name)) {
        const bool isText = value.type() == CEditValue::TYPE_TEXT;
        const CEditValue written = isText ? CEditValue(text) : value;    // noted once
        const int result = _writeValue(section.path, name, written, motorSet);
        // Enters an item that _writeValue has just added, so that a later write of the same name
        // finds it and does not append a second one.
        if (result == 0 && !section.items.contains(name) && !section.element.isNull())
            section.items.insert(name, section.element.lastChildElement(name));
        return result;
    }
    QDomElement item = section.items.value(name);
    QDomDocument &document = section.document;
    if (item.isNull()) {
        item = document.createElement(name);
        section.element.appendChild(item);
        section.items.insert(name, item);
    } else {
        // An item already there keeps its place among its siblings and loses only its content; the
        // type is overwritten below, as the new value may have another one.
        while (item.hasChildNodes())
            item.removeChild(item.firstChild());
    }
    item.setAttribute(TYPE_ATTRIBUTE, QString(type));
    if (!text.isEmpty())
        item.appendChild(textNode(document, text));
    return 0;
}

int CBaseDataFile::_getFromSection(const sSection &section, const QString &name,
                                   CEditValue &value)
{
    const QDomElement item = section.items.value(name);
    if (item.isNull())
        return 1;
    return _itemValue(item, value) ? 0 : ITEM_UNREADABLE;
}

bool CBaseDataFile::_itemValue(const QDomElement &item, CEditValue &value)
{
    static const QString TYPE_ATTRIBUTE = latin(ATTR_TYPE);
    // attributeNode is not a const method, hence the copy, which is only a handle on the same
    // node. An item without a type or with child elements counts as unreadable, and the caller's
    // value stays as it was.
    const QDomAttr typeAttribute = QDomElement(item).attributeNode(TYPE_ATTRIBUTE);
    if (typeAttribute.isNull() || !item.firstChildElement().isNull())
        return false;
    const QString type = typeAttribute.value();
    // the usual item holds one text node; anything else is read as QDom joins it
    const QDomNode content = item.firstChild();
    const QString text = content.isText() && content.nextSibling().isNull() ? content.nodeValue()
                                                                             : item.text();
    if (type == QLatin1String(TYPE_UINT32)) {
        unsigned number = 0;
        if (!StringToU32(text, number))
            return false;
        // Keeps the bit pattern, the reverse of _itemText: -1 is stored as 4294967295 and read as
        // -1 again. A value of 8 bits was masked before, so its -1 is stored as 255 and comes back
        // as 255.
        value = CEditValue(qint32(number));
    } else if (type == QLatin1String(TYPE_REAL64)) {
        double number = 0.0;
        if (!StringToDouble(text, number))
            return false;
        value = CEditValue(number);
    } else if (type == QLatin1String(TYPE_STRING)) {
        value = CEditValue(text);
    } else if (type == QLatin1String(TYPE_INT32)) {
        // This type and the two after it are accepted on reading only; _itemText produces none of
        // them.
        int number = 0;
        if (!StringToInt(text, number))
            return false;
        value = CEditValue(number);
    } else if (type == QLatin1String(TYPE_INT16)) {
        short number = 0;
        if (!StringToWord(text, number))
            return false;
        value = CEditValue(number);
    } else if (type == QLatin1String(TYPE_BOOLEAN)) {
        bool flag = false;
        if (!StringToBool(text, flag))
            return false;
        value = CEditValue(flag ? 1 : 0);
    } else {
        return false;
    }
    return true;
}

void CBaseDataFile::_beginSave()
{
    m_changedTexts.clear();
    m_passwordRefused = false;
    (void)emptyXMLBuffer();             // the text comes with the save
}

int CBaseDataFile::_headerItems(EDataFileType kind, std::vector<sHeaderItem> &items)
{
    CStringUtil::sVersionNum version;
    SDate date;
    // The version and date are those of the running executable. Without them there is no header at
    // all, and so setHeader fails.
    if (CStringUtil::getVersion(NExecutable::filePath(), version, date) != 0)
        return 1;
    const QDate buildDate(date.year, date.month, date.day);
    items = {
        {HEADER_VERSION, CEditValue(latin(VERSION_TEXT))},
        {HEADER_PROGRAM_VERSION,
         CEditValue(QStringLiteral("%1.%2.%3").arg(version.major).arg(version.minor)
                        .arg(version.build))},
        {HEADER_PROGRAM_DATE,
         CEditValue(buildDate.isValid() ? QLocale::system().toString(buildDate,
                                                                     QLocale::ShortFormat)
                                        : QString())},
    };
    if (kind == E_DATA_FILE && m_data != nullptr) {
        // Only the low byte of a protection parameter goes into the file: 0x0103 is written as 3.
        const auto lowByte = [this](CWduData id) {
            return CEditValue(int(unsigned(m_data->getData(id).getInt()) & LOW_BYTE));
        };
        items.push_back({HEADER_KNOWHOW, lowByte(E_WDU_KNOWHOW_PROTECTION)});
        items.push_back({HEADER_WRITE_PROTECT, lowByte(E_WDU_WRITE_PROTECTION)});
        items.push_back({HEADER_READ_PROTECT, lowByte(E_WDU_READ_PROTECTION)});
        // protected data without its password could be unlocked by anyone: no file then
        const QString password = m_data->getData(E_WDU_PASSWORD).getText();
        // On this return the items are already partly filled, so a caller must drop them when the
        // result is 1.
        if (!isXmlText(password)) {
            m_passwordRefused = true;
            return 1;
        }
        items.push_back({HEADER_KEY, CEditValue(password)});
    } else if (kind == E_MOTOR_FILE && m_data != nullptr) {
        const CArticleNum article(m_data->getData(E_WDUGL_CODE_ART_NUMBER).getText());
        items.push_back({HEADER_GENERATION, CEditValue(article.getSeries())});
    }
    // Without a data set the items taken from it are left out, but the file type is still
    // appended.
    const char *fileType = kind == E_MOTOR_FILE ? FILE_TYPE_MOTOR : FILE_TYPE_DATA;
    items.push_back({HEADER_FILE_TYPE, CEditValue(latin(fileType))});
    return 0;
}

CBaseDataFile::sItemText CBaseDataFile::_itemText(const CEditValue &value, int motorSet)
{
    switch (value.type()) {
    case CEditValue::TYPE_INT8:
        // The masks stop the sign from spreading: as an 8-bit value -1 is written as 255, as a
        // 16-bit value 65535, where an unmasked conversion would give 4294967295 for both.
        return {QLatin1String(TYPE_UINT32), U32ToString(unsigned(value.getInt()) & LOW_BYTE)};
    case CEditValue::TYPE_INT16:
        return {QLatin1String(TYPE_UINT32), U32ToString(unsigned(value.getInt()) & LOW_WORD)};
    case CEditValue::TYPE_INT32:
        return {QLatin1String(TYPE_UINT32), U32ToString(unsigned(value.getInt()))};
    case CEditValue::TYPE_DOUBLE:
        return {QLatin1String(TYPE_REAL64), doubleToString(value.getDouble())};
    case CEditValue::TYPE_TEXT:
        // Notes a changed text as a side effect, so calling this twice for one value would list
        // the change twice.
        return {QLatin1String(TYPE_STRING), _holdableText(value.getText(), motorSet)};
    }
    return {};
}

int CBaseDataFile::_writeItem(CXmlStoreWriter &writer, const QString &name,
                              const CEditValue &value, int motorSet)
{
    const auto [type, text] = _itemText(value, motorSet);
    if (!type.isEmpty() && writer.item(name, type, text))
        return 0;
    qCWarning(lcDataFile) << "item not written:" << name;
    return 1;
}

int CBaseDataFile::_saveText(const QString &path, const QString &text)
{
    QByteArray bytes;
    if (encode(bytes, text) != 0)
        return E_FILE_WRITE_ERROR;
    // Cleared before each write, so a reason from an earlier save does not outlive one that
    // succeeds.
    m_writeError.clear();
    if (!NSafeFile::writeWhole(path, bytes, &m_writeError)) {
        qCWarning(lcDataFile) << "cannot write" << path << m_writeError;
        return 1;
    }
    return 0;
}

QString CBaseDataFile::_rootOf(EDataFileType kind)
{
    // Any kind but the motor file gets the data root, so callers check the kind first.
    return latin(kind == E_MOTOR_FILE ? MOTOR_ROOT_NODE : FILE_ROOT_NODE);
}

int CBaseDataFile::_writeValue(const QString &path, const QString &name, const CEditValue &value,
                               int motorSet)
{
    bool written = false;
    // Must encode each type exactly as _itemText does, because _setToSection uses either way
    // depending on the item's name and section. A type without a case leaves written false and is
    // logged.
    switch (value.type()) {
    case CEditValue::TYPE_INT8:
        written = setUInt(CRegKillKeyList(path, name), unsigned(value.getInt()) & LOW_BYTE, false);
        break;
    case CEditValue::TYPE_INT16:
        written = setUInt(CRegKillKeyList(path, name), unsigned(value.getInt()) & LOW_WORD, false);
        break;
    case CEditValue::TYPE_INT32:
        written = setUInt(CRegKillKeyList(path, name), unsigned(value.getInt()), false);
        break;
    case CEditValue::TYPE_DOUBLE:
        written = setDouble(CRegKillKeyList(path, name), value.getDouble(), false);
        break;
    case CEditValue::TYPE_TEXT:
        written = setString(CRegKillKeyList(path, name), _holdableText(value.getText(), motorSet),
                            false);
        break;
    }
    if (!written)
        qCWarning(lcDataFile) << "item not written:" << path << name;
    return written ? 0 : 1;
}

QString CBaseDataFile::_holdableText(const QString &text, int motorSet)
{
    QString holdable = xmlHoldableText(text);
    if (holdable != text)
        m_changedTexts.append({motorSet, text, holdable});
    return holdable;
}

int CBaseDataFile::_testVersion() const
{
    QString text;
    if (!getString(latin(FILE_HEADER), latin(HEADER_VERSION), text))
        return E_FILE_FORMAT_ERROR;
    const NNumberParse::sParsedDouble parsed = NNumberParse::strtodC(text);
    // The whole text must be a number: "1.0" is consumed completely, "1.0a" only up to the third
    // character. The test for 0 catches an empty text, whose size is 0 too. NaN has to be refused
    // here, since both comparisons below are false for it and it would pass as the current
    // version.
    if (parsed.consumed == 0 || parsed.consumed != text.size() || std::isnan(parsed.value))
        return E_FILE_FORMAT_ERROR;
    if (parsed.value < FILE_VERSION)
        return E_FILE_OLDER_VERSION;
    if (parsed.value > FILE_VERSION)
        return E_FILE_NEWER_VERSION;
    return 0;
}
