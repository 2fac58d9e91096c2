/*
 * Keeps typed settings in one XML file laid out like a registry: hives, nested keys and named
 * values. The typed setters and getters wrap their value in a URegValue and go through
 * setToRegistry or getFromRegistry, while toStored and fromStored translate between it and the
 * stored kind and text. Each of these operations loads the whole file into a CRegistryDocument
 * under the file lock and saves it again if it wrote something, so no settings are cached between
 * calls. The base directory is shared by all objects and has its own lock, which is released
 * before the file lock is taken.
 */
#include "CRegistry.h"

#include "NXmlDocument.h"

#include "NSafeFile.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <array>
#include <cstring>
#include <mutex>

namespace
{
Q_LOGGING_CATEGORY(lcRegistry, "quorivanth.registry")

const QString ROOT_ELEMENT = QStringLiteral("Registry");
const QString KEY_ELEMENT = QStringLiteral("Key");
const QString VALUE_ELEMENT = QStringLiteral("Value");
const QString ATTR_NAME = QStringLiteral("Name");
const QString ATTR_KIND = QStringLiteral("Kind");
const QString KIND_DWORD = QStringLiteral("DWORD");
const QString KIND_BINARY = QStringLiteral("BINARY");
const QString KIND_TEXT = QStringLiteral("SZ");
const QString CONFIG_FOLDER = QStringLiteral("quorivanth");
const QString XML_DECLARATION =
    QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>)") + u'\n';
const QString BACKUP_SUFFIX = QStringLiteral(".bak");
constexpr QChar KEY_SEPARATOR = u'\\';
constexpr QChar DIRECTORY_SEPARATOR = u'/';
constexpr int XML_INDENT = 2;
constexpr int REAL_BYTES = 8;
constexpr quint32 CHAR_MASK = 0xFFu;
constexpr quint32 WORD_MASK = 0xFFFFu;

// Indexed by the hive number in key(), so another order here would send existing settings to a
// different hive.
const std::array<QString, 5> HIVE_NAMES = {
    QStringLiteral("HKEY_CLASSES_ROOT"), QStringLiteral("HKEY_CURRENT_USER"),
    QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("HKEY_USERS"),
    QStringLiteral("HKEY_CURRENT_CONFIG")};

// One read-modify-write of the settings file at a time.
std::mutex &fileLock()
{
    static std::mutex lock;
    return lock;
}

std::mutex &directoryLock()
{
    // Guards directoryOverride() alone. fileName() takes and releases it before an operation takes
    // the file lock, so the two are not held together.
    static std::mutex lock;
    return lock;
}

QString &directoryOverride()
{
    // Handed out by reference so that setBaseDirectory can assign to it; use it only under
    // directoryLock. Empty means the default directory.
    static QString directory;
    return directory;
}

QString withSeparator(QString directory)
{
    // An empty text would become "/", which is why baseDirectory tests for empty before it calls
    // this.
    if (!directory.endsWith(DIRECTORY_SEPARATOR))
        directory += DIRECTORY_SEPARATOR;
    return directory;
}

QString defaultDirectory()
{
    return withSeparator(
               QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
           + CONFIG_FOLDER + DIRECTORY_SEPARATOR;
}

// A registry value as kind and text.
struct sStored
{
    QString kind;
    QString text;
};

// Numbers become an unsigned 32-bit decimal, a real its bytes in hex and a string itself.
// fromStored undoes it, so the two have to change together.
sStored toStored(CRegistry::ERegType type, const CRegistry::URegValue &value)
{
    switch (type) {
    case CRegistry::TYPE_BOOL:
        return {KIND_DWORD, QString::number(value.boolValue ? 1 : 0)};
    case CRegistry::TYPE_CHAR:
        // Sign-extended to 32 bits before it turns unsigned: -1 is stored as 4294967295, and
        // fromStored gets it back from the low 8 bits.
        return {KIND_DWORD, QString::number(quint32(qint32(qint8(value.charValue))))};
    case CRegistry::TYPE_WORD:
        return {KIND_DWORD, QString::number(quint32(qint32(value.wordValue)))};
    case CRegistry::TYPE_INT:
        return {KIND_DWORD, QString::number(quint32(value.intValue))};
    case CRegistry::TYPE_REAL: {
        // The eight bytes are taken as they lie in memory, so no digit is lost to decimal
        // rounding; 1.0 gives 000000000000f03f on a little-endian machine.
        QByteArray bytes(REAL_BYTES, '\0');
        std::memcpy(bytes.data(), &value.realValue, REAL_BYTES);
        return {KIND_BINARY, QString::fromLatin1(bytes.toHex())};
    }
    case CRegistry::TYPE_STRING:
        return {KIND_TEXT, value.text.left(CRegistry::MAX_TEXT_LENGTH)};
    }
    // An empty kind marks an unknown type; both callers test for it before they write.
    return {};
}

bool readDword(const QString &text, quint32 &number)
{
    bool ok = false;
    // Parsed in 64 bits, so that 4294967296 is seen as too large and refused instead of wrapping
    // to 0.
    const qulonglong parsed = text.toULongLong(&ok, 10);
    if (!ok || parsed > 0xFFFFFFFFull)
        return false;
    number = quint32(parsed);
    return true;
}

// The stored kind has to fit the wanted type, or the result is false and value stays as it was.
// The integer types share one kind, so a value written as one of them can be read as another.
bool fromStored(const sStored &stored, CRegistry::ERegType type, CRegistry::URegValue &value)
{
    if (type == CRegistry::TYPE_STRING) {
        if (stored.kind != KIND_TEXT)
            return false;
        value.text = stored.text.left(CRegistry::MAX_TEXT_LENGTH);
        return true;
    }
    if (type == CRegistry::TYPE_REAL) {
        const QByteArray hex = stored.text.toLatin1();
        const QByteArray bytes = QByteArray::fromHex(hex);
        // fromHex skips characters that are not hex digits: sixteen characters with one stray
        // among them still give eight bytes. Turning the bytes back into hex and comparing catches
        // that; toLower lets upper-case digits pass.
        if (stored.kind != KIND_BINARY || hex.size() != 2 * REAL_BYTES
            || bytes.size() != REAL_BYTES || bytes.toHex() != hex.toLower())
            return false;
        std::memcpy(&value.realValue, bytes.constData(), REAL_BYTES);
        return true;
    }
    quint32 number = 0;
    if (stored.kind != KIND_DWORD || !readDword(stored.text, number))
        return false;
    switch (type) {
    case CRegistry::TYPE_BOOL: value.boolValue = number != 0; return true;
    // Only the low 8 bits count: 321 is read as 65, and 4294967295 as the char with all bits set.
    case CRegistry::TYPE_CHAR: value.charValue = char(number & CHAR_MASK); return true;
    // The low 16 bits as a signed number: 4294967294 gives -2.
    case CRegistry::TYPE_WORD: value.wordValue = short(number & WORD_MASK); return true;
    case CRegistry::TYPE_INT: value.intValue = qint32(number); return true;
    default: return false;
    }
}

// The settings file in memory, for one operation under the file lock.
class CRegistryDocument
{
public:
    // Loads at once, so the file lock has to be held from before construction until after save();
    // otherwise a change made by another thread in between would be overwritten.
    explicit CRegistryDocument(const QString &fileName) : m_fileName(fileName) { _load(); }

    bool broken() const { return m_broken; }

    // The key element below the hive; a null element when it is missing and not created.
    QDomElement key(int hive, const QString &keyPath, bool create)
    {
        if (create && !NXmlDocument::isText(keyPath))
            return {};                  // the file could not be read back
        // at() throws for a number outside the table; the constructor and setRootKey let only
        // valid hives into m_hive.
        QDomElement node = _child(m_document.documentElement(), KEY_ELEMENT,
                                  HIVE_NAMES.at(size_t(hive)), create);
        // Each part is one level deeper, so a separator inside an application or sub key name
        // opens a further level. Empty parts are dropped, so doubled or trailing separators lead
        // to the same key.
        for (const QString &part : keyPath.split(KEY_SEPARATOR, Qt::SkipEmptyParts)) {
            if (node.isNull())
                break;
            node = _child(node, KEY_ELEMENT, part, create);
        }
        return node;
    }

    static QDomElement value(const QDomElement &key, const QString &name)
    {
        return _child(key, VALUE_ELEMENT, name, false);
    }

    bool write(QDomElement &key, const QString &name, const sStored &stored)
    {
        // Both texts are tested before the tree is touched, so a refused write changes nothing.
        if (!NXmlDocument::isText(stored.text) || !NXmlDocument::isText(name))
            return false;
        QDomElement node = _child(key, VALUE_ELEMENT, name, true);
        // Set on existing values too, so a value can change its kind when it is written again.
        node.setAttribute(ATTR_KIND, stored.kind);
        // The old content goes first; otherwise the new text would be appended to it and read back
        // as one.
        while (!node.firstChild().isNull())
            node.removeChild(node.firstChild());
        if (!stored.text.isEmpty())
            node.appendChild(NXmlDocument::textNode(m_document, stored.text));
        return true;
    }

    bool save()
    {
        // An unreadable file has to be moved aside before anything is written; if that fails, it
        // stays where it is and the save is given up.
        if (m_broken && !_keepBrokenFile())
            return false;
        // Encoded as UTF-8 to agree with the declaration put in front.
        const QByteArray bytes =
            (XML_DECLARATION + NXmlDocument::text(m_document, XML_INDENT)).toUtf8();
        QString errorText;
        // The folder may not exist before the first save; mkpath also succeeds when it does.
        if (!QDir().mkpath(QFileInfo(m_fileName).absolutePath())
            || !NSafeFile::writeWhole(m_fileName, bytes, &errorText)) {
            qCWarning(lcRegistry) << "cannot write" << m_fileName << errorText;
            return false;
        }
        // The file now holds a valid registry, so a further save must not move it aside.
        m_broken = false;
        return true;
    }

private:
    // Looks at direct children only and takes the first whose name matches without regard to case,
    // so "App" and "app" are one key. A QDomElement is a handle to a shared node, so a child
    // appended to this copy of parent lands in the document itself. With create set, a new child
    // keeps the spelling it was asked for with.
    static QDomElement _child(QDomElement parent, const QString &tag, const QString &name,
                              bool create)
    {
        for (QDomElement child = parent.firstChildElement(tag); !child.isNull();
             child = child.nextSiblingElement(tag)) {
            if (child.attribute(ATTR_NAME).compare(name, Qt::CaseInsensitive) == 0)
                return child;
        }
        // A null parent gives a null child, which lets lookups be chained without a test at each
        // level.
        if (!create || parent.isNull())
            return {};
        QDomElement child = parent.ownerDocument().createElement(tag);
        child.setAttribute(ATTR_NAME, name);
        return parent.appendChild(child).toElement();
    }

    void _load()
    {
        QByteArray bytes;
        // A missing file is not broken: it simply starts an empty registry.
        if (QFileInfo::exists(m_fileName)) {
            QDomDocument parsed;
            NXmlDocument::sBadBytes badBytes;
            // Failing to read, failing to parse and having another root element all count as
            // broken. The order matters, since the root can be looked at only after a successful
            // parse.
            if (NSafeFile::readWhole(m_fileName, bytes)
                && NXmlDocument::parse(bytes, parsed, &badBytes)
                       == NXmlDocument::EParseResult::Parsed
                && parsed.documentElement().tagName() == ROOT_ELEMENT) {
                m_document = parsed;
                return;
            }
            m_broken = true;
            if (!badBytes.encoding.isEmpty())
                m_brokenReason = NXmlDocument::logText(badBytes);
        }
        // Reached for a missing and for a broken file alike; lookups then find nothing, and
        // broken() tells the two apart.
        m_document = NXmlDocument::emptyDocument();
        m_document.appendChild(m_document.createElement(ROOT_ELEMENT));
    }

    // A file that is no registry is kept beside the new one, never overwritten.
    bool _keepBrokenFile()
    {
        const QString backup = m_fileName + BACKUP_SUFFIX;
        // QFile::rename does not replace an existing file, so an earlier backup has to go first;
        // only the latest one is kept.
        QFile::remove(backup);
        if (!QFile::rename(m_fileName, backup)) {
            qCWarning(lcRegistry) << "cannot keep the unreadable" << m_fileName << "aside";
            return false;
        }
        qCWarning(lcRegistry) << "unreadable" << m_fileName << "kept as" << backup
                              << qUtf8Printable(m_brokenReason);
        return true;
    }

    QString m_fileName;
    QDomDocument m_document;
    bool m_broken = false;
    QString m_brokenReason;             // for the log, where the parse tells it
};

bool isValidHive(int hive)
{
    // Takes an int, so that a number cast to the enumeration from elsewhere is tested as well.
    return hive >= CRegistry::CLASSES_ROOT && hive <= CRegistry::CURRENT_CONFIG;
}

// A text without an extension, or naming an existing directory, is a directory itself.
QString directoryOf(const QString &path)
{
    QString text = path;
    text.replace(KEY_SEPARATOR, DIRECTORY_SEPARATOR);
    // Without a separator this is -1, so the search for a dot starts at 0 and "report.txt" ends up
    // as an empty directory.
    const qsizetype separator = text.lastIndexOf(DIRECTORY_SEPARATOR);
    const bool hasExtension = text.indexOf(u'.', separator + 1) >= 0;
    // "C:\data\report.txt" becomes "C:/data". A name like "/data/v1.2" stays whole if it is an
    // existing directory and otherwise becomes "/data".
    if (hasExtension && !QFileInfo(text).isDir())
        text = text.left(separator + 1);
    // The length test keeps the root "/" from being cut to nothing.
    if (text.size() > 1 && text.endsWith(DIRECTORY_SEPARATOR))
        text.chop(1);
    return text;
}
} // namespace

// An unknown hive falls back to LOCAL_MACHINE here, whereas setRootKey refuses it and keeps the
// current one.
CRegistry::CRegistry(ERegKeys hive) : m_hive(isValidHive(hive) ? hive : LOCAL_MACHINE) {}

CRegistry::~CRegistry() = default;

QString CRegistry::baseDirectory()
{
    const std::scoped_lock lock(directoryLock());
    // Copied under the lock, so the rest works on a text that no other thread can change.
    const QString directory = directoryOverride();
    return directory.isEmpty() ? defaultDirectory() : withSeparator(directory);
}

void CRegistry::setBaseDirectory(const QString &directory)
{
    const std::scoped_lock lock(directoryLock());
    // Takes effect from the next operation on, as each one asks fileName() anew; an empty text
    // brings back the default.
    directoryOverride() = directory;
}

QString CRegistry::fileName()
{
    return baseDirectory() + QLatin1String(FILE_NAME);
}

bool CRegistry::setRootKey(ERegKeys hive)
{
    if (!isValidHive(hive))
        return false;
    m_hive = hive;
    return true;
}

QString CRegistry::keyPath(const QString &app, const QString &sub)
{
    QString path = QLatin1String(KEY_BASE) + KEY_SEPARATOR + app;
    // Without a sub key the values lie directly in the application's key.
    if (!sub.isEmpty())
        path += KEY_SEPARATOR + sub;
    return path;
}

// Loads, changes and saves under one lock, so two threads setting different values do not lose
// each other's change. The result is true only once the file has been written.
bool CRegistry::setToRegistry(const QString &app, const QString &sub, const QString &name,
                              ERegType type, const URegValue &value)
{
    const sStored stored = toStored(type, value);
    if (stored.kind.isEmpty())
        return false;
    const QString fileName = CRegistry::fileName();
    const std::scoped_lock lock(fileLock());
    CRegistryDocument document(fileName);
    QDomElement key = document.key(m_hive, keyPath(app, sub), true);
    // The chain stops at the first failure, so a refused key or text never reaches save().
    return !key.isNull() && document.write(key, name, stored) && document.save();
}

// On entry value holds the default: with create set, a missing entry is written with it, and value
// stays as it is. The result is then true only if that write succeeded.
bool CRegistry::getFromRegistry(const QString &app, const QString &sub, const QString &name,
                                ERegType type, URegValue &value, bool create)
{
    const QString fileName = CRegistry::fileName();
    const std::scoped_lock lock(fileLock());
    CRegistryDocument document(fileName);
    // Looked up without creating, so a plain read leaves the file alone.
    QDomElement key = document.key(m_hive, keyPath(app, sub), false);
    if (!key.isNull()) {
        const QDomElement node = CRegistryDocument::value(key, name);
        if (!node.isNull()) {
            // Decoded into a copy, so a failed conversion leaves the caller's value untouched. An
            // entry of the wrong kind is reported as false and not replaced by the default, even
            // with create set.
            URegValue read = value;
            if (!fromStored({node.attribute(ATTR_KIND), node.text()}, type, read))
                return false;
            value = read;
            return true;
        }
    }
    // A read must not replace an unreadable file with a registry of defaults; only an explicit set
    // does that, after moving the file aside.
    if (!create || document.broken())
        return false;
    const sStored stored = toStored(type, value);
    key = document.key(m_hive, keyPath(app, sub), true);
    return !stored.kind.isEmpty() && !key.isNull() && document.write(key, name, stored)
           && document.save();
}

bool CRegistry::setBool(const QString &app, const QString &sub, const QString &name, bool value)
{
    // Only the member that belongs to the type passed along is filled; toStored reads no other.
    URegValue stored;
    stored.boolValue = value;
    return setToRegistry(app, sub, name, TYPE_BOOL, stored);
}

bool CRegistry::setChar(const QString &app, const QString &sub, const QString &name, char value)
{
    URegValue stored;
    stored.charValue = value;
    return setToRegistry(app, sub, name, TYPE_CHAR, stored);
}

bool CRegistry::setWord(const QString &app, const QString &sub, const QString &name,
                        short value)
{
    URegValue stored;
    stored.wordValue = value;
    return setToRegistry(app, sub, name, TYPE_WORD, stored);
}

bool CRegistry::setInt(const QString &app, const QString &sub, const QString &name, int value)
{
    URegValue stored;
    stored.intValue = value;
    return setToRegistry(app, sub, name, TYPE_INT, stored);
}

bool CRegistry::setReal(const QString &app, const QString &sub, const QString &name,
                        double value)
{
    URegValue stored;
    stored.realValue = value;
    return setToRegistry(app, sub, name, TYPE_REAL, stored);
}

bool CRegistry::setString(const QString &app, const QString &sub, const QString &name,
                          const QString &value)
{
    URegValue stored;
    stored.text = value.left(MAX_TEXT_LENGTH);
    return setToRegistry(app, sub, name, TYPE_STRING, stored);
}

bool CRegistry::setPath(const QString &app, const QString &sub, const QString &name,
                        const QString &value)
{
    // Stored without a trailing separator, which getPath puts back: "/data/out/" is kept as
    // "/data/out" and read as "/data/out/".
    return setString(app, sub, name, directoryOf(value));
}

bool CRegistry::setBool(const CRegKeyList &key, bool value)
{
    // The CRegKeyList forms take application, sub key and value name from one object and otherwise
    // act like the long forms.
    return setBool(key.application, key.subKey, key.name, value);
}

bool CRegistry::setChar(const CRegKeyList &key, char value)
{
    return setChar(key.application, key.subKey, key.name, value);
}

bool CRegistry::setWord(const CRegKeyList &key, short value)
{
    return setWord(key.application, key.subKey, key.name, value);
}

bool CRegistry::setInt(const CRegKeyList &key, int value)
{
    return setInt(key.application, key.subKey, key.name, value);
}

bool CRegistry::setReal(const CRegKeyList &key, double value)
{
    return setReal(key.application, key.subKey, key.name, value);
}

bool CRegistry::setString(const CRegKeyList &key, const QString &value)
{
    return setString(key.application, key.subKey, key.name, value);
}

bool CRegistry::setPath(const CRegKeyList &key, const QString &value)
{
    return setPath(key.application, key.subKey, key.name, value);
}

bool CRegistry::getBool(const QString &app, const QString &sub, const QString &name,
                        bool &value, bool create)
{
    URegValue read;
    // Carries the caller's value in as the default that create would store; the other typed
    // getters do the same.
    read.boolValue = value;
    if (!getFromRegistry(app, sub, name, TYPE_BOOL, read, create))
        return false;
    value = read.boolValue;
    return true;
}

bool CRegistry::getChar(const QString &app, const QString &sub, const QString &name,
                        char &value, bool create)
{
    URegValue read;
    read.charValue = value;
    if (!getFromRegistry(app, sub, name, TYPE_CHAR, read, create))
        return false;
    value = read.charValue;
    return true;
}

bool CRegistry::getWord(const QString &app, const QString &sub, const QString &name,
                        short &value, bool create)
{
    URegValue read;
    read.wordValue = value;
    if (!getFromRegistry(app, sub, name, TYPE_WORD, read, create))
        return false;
    value = read.wordValue;
    return true;
}

bool CRegistry::getInt(const QString &app, const QString &sub, const QString &name,
                       int &value, bool create)
{
    URegValue read;
    read.intValue = value;
    if (!getFromRegistry(app, sub, name, TYPE_INT, read, create))
        return false;
    value = read.intValue;
    return true;
}

bool CRegistry::getReal(const QString &app, const QString &sub, const QString &name,
                        double &value, bool create)
{
    URegValue read;
    read.realValue = value;
    if (!getFromRegistry(app, sub, name, TYPE_REAL, read, create))
        return false;
    value = read.realValue;
    return true;
}

bool CRegistry::getString(const QString &app, const QString &sub, const QString &name,
                          QString &value, bool create)
{
    URegValue read;
    // Cut to the length that can be stored, so a default that has just been created equals what a
    // later read returns.
    read.text = value.left(MAX_TEXT_LENGTH);
    if (!getFromRegistry(app, sub, name, TYPE_STRING, read, create))
        return false;
    value = read.text;
    return true;
}

bool CRegistry::getPath(const QString &app, const QString &sub, const QString &name,
                        QString &value, bool create)
{
    // Works on a copy, so the caller's path survives a failed read.
    QString text = value;
    if (!getString(app, sub, name, text, create))
        return false;
    // An empty path stays empty; with a separator it would name the root directory.
    if (!text.isEmpty() && !text.endsWith(DIRECTORY_SEPARATOR))
        text += DIRECTORY_SEPARATOR;
    value = text;
    return true;
}

bool CRegistry::getLanguage(const QString &app, const QString &sub, const QString &name,
                            EGLanguage &language)
{
    QString text;
    if (!getString(app, sub, name, text, false))
        return false;
    // ".GER" in either case means German, and every other text, even an empty one, English. A
    // missing entry returns false before this and leaves language unchanged.
    language = text.compare(QLatin1String(".GER"), Qt::CaseInsensitive) == 0
                   ? LANGUAGE_GERMAN
                   : LANGUAGE_ENGLISH;
    return true;
}

bool CRegistry::getBool(const CRegKeyList &key, bool &value)
{
    // The getters by CRegKeyList never create: a missing entry gives false and leaves the value as
    // it was.
    return getBool(key.application, key.subKey, key.name, value, false);
}

bool CRegistry::getChar(const CRegKeyList &key, char &value)
{
    return getChar(key.application, key.subKey, key.name, value, false);
}

bool CRegistry::getWord(const CRegKeyList &key, short &value)
{
    return getWord(key.application, key.subKey, key.name, value, false);
}

bool CRegistry::getInt(const CRegKeyList &key, int &value)
{
    return getInt(key.application, key.subKey, key.name, value, false);
}

bool CRegistry::getReal(const CRegKeyList &key, double &value)
{
    return getReal(key.application, key.subKey, key.name, value, false);
}

bool CRegistry::getString(const CRegKeyList &key, QString &value)
{
    return getString(key.application, key.subKey, key.name, value, false);
}

bool CRegistry::getPath(const CRegKeyList &key, QString &value)
{
    return getPath(key.application, key.subKey, key.name, value, false);
}

bool CRegistry::getLanguage(const CRegKeyList &key, EGLanguage &language)
{
    return getLanguage(key.application, key.subKey, key.name, language);
}

bool CRegistry::getBool(const QString &app, const QString &sub, const QString &name)
{
    // The default for a missing entry, which is created as true and answered with true. A false
    // result can mean a stored false or a failed read or write.
    bool value = true;
    return getBool(app, sub, name, value, true) && value;
}

bool CRegistry::getSubKeyNameList(const QString &app, const QString &sub, QStringList *list)
{
    if (!list)
        return false;
    const QString fileName = CRegistry::fileName();
    const std::scoped_lock lock(fileLock());
    CRegistryDocument document(fileName);
    const QDomElement key = document.key(m_hive, keyPath(app, sub), false);
    if (key.isNull())
        return false;
    // Emptied only once the key is found, so a failure leaves the caller's list as it was. A key
    // without sub keys gives true and an empty list.
    list->clear();
    // Lists the direct sub keys in file order; values have another tag and are passed over, and
    // deeper levels are not entered.
    for (QDomElement child = key.firstChildElement(KEY_ELEMENT); !child.isNull();
         child = child.nextSiblingElement(KEY_ELEMENT))
        list->append(child.attribute(ATTR_NAME));
    return true;
}
