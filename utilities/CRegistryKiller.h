#pragma once

#include "NXmlDocument.h"
#include "torvibase_export.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>

#include <mutex>

class CEditValue;

// A key path and a value name of one item of the settings store.
class TORVIBASE_EXPORT CRegKillKeyList
{
public:
    CRegKillKeyList(const QString &keyPath, const QString &name)
        : m_keyPath(keyPath), m_name(name) {}

    QString sKeyVal() const { return m_keyPath; }
    QString sNameVal() const { return m_name; }

private:
    QString m_keyPath;
    QString m_name;
};

// Typed values in an XML document, addressed by a key path of nested elements ("a\b\c") and a
// value name. The file form is bound to one XML file; the in-memory form has none and hands
// the XML text to its user. Each store has a re-entrant lock held by every operation on its
// document, so one store may be used from several threads.
class TORVIBASE_EXPORT CRegistryKiller
{
public:
    static constexpr const char *KEY_ROOT = "KqConfigData";
    static constexpr const char *ATTR_TYPE = "Type";
    static constexpr const char *ATTR_VERSION = "Version";
    static constexpr const char *VERSION_VALUE = "1.0";
    static constexpr const char *TYPE_INT32 = "INT32";
    static constexpr const char *TYPE_STRING = "STRING";
    static constexpr const char *TYPE_BOOLEAN = "BOOLEAN";
    static constexpr const char *TYPE_INT16 = "INT16";
    static constexpr const char *TYPE_REAL64 = "REAL64";
    static constexpr const char *TYPE_UINT32 = "UINT32";
    static constexpr const char *BOOL_TRUE = "TRUE";
    static constexpr const char *BOOL_FALSE = "FALSE";

    /// Written in front of the document's text, which holds no declaration itself.
    static constexpr const char *XML_DECLARATION =
        "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"yes\"?>\n";
    static constexpr int XML_INDENT = 2;

    static constexpr QChar PATH_SEPARATOR = u'\\';
    static constexpr int MAX_DOCUMENT_DEPTH = NXmlDocument::MAX_DEPTH;

    using EParseResult = NXmlDocument::EParseResult;
    using sBadBytes = NXmlDocument::sBadBytes;

    /// The file form: loads the file; a missing one is created, an unreadable one or one that
    /// is not a store is kept as "<name>.bak" and replaced by an empty store.
    explicit CRegistryKiller(const QString &fileName);
    /// The in-memory form, without document and file.
    CRegistryKiller();
    /// Never saves.
    virtual ~CRegistryKiller();

    CRegistryKiller(const CRegistryKiller &) = delete;
    CRegistryKiller &operator=(const CRegistryKiller &) = delete;

    QString getFilename() const { return m_fileName; }

    /// A new document holding only the root element; its XML text goes to xmlText. 0 or 1.
    [[nodiscard]] int createNewDocument(QString *xmlText, const QString &rootName);
    /// 0 when the text parses and its root element is named exactly rootName, 1 otherwise;
    /// tooDeep tells a text nested deeper than MAX_DOCUMENT_DEPTH from other failures.
    [[nodiscard]] int loadDocumentFromXML(QString *xmlText, const QString &rootName,
                                          bool *tooDeep = nullptr);
    /// Takes a document parsed already (parseDocument) as the store's: 0 when its root
    /// element is named exactly rootName, 1 otherwise.
    [[nodiscard]] int takeDocument(const QDomDocument &document, const QString &rootName);
    /// The document's XML text, starting with the XML declaration. 0 or 1.
    [[nodiscard]] int saveDocumentToXML(QString *xmlText);
    /// Writes the file of the file form; false for the in-memory form.
    [[nodiscard]] bool saveDocument();
    /// The empty document of the file form.
    void createEmptyDocument();

    [[nodiscard]] bool getInt(const QString &path, const QString &name, int &value) const;
    [[nodiscard]] bool getString(const QString &path, const QString &name,
                                 QString &value) const;
    [[nodiscard]] bool getBool(const QString &path, const QString &name, bool &value) const;
    [[nodiscard]] bool getWord(const QString &path, const QString &name, short &value) const;
    [[nodiscard]] bool getDouble(const QString &path, const QString &name,
                                 double &value) const;
    [[nodiscard]] bool getUInt(const QString &path, const QString &name,
                               unsigned &value) const;
    /// A STRING value with a trailing '/' added when it is not empty.
    [[nodiscard]] bool getPath(const QString &path, const QString &name, QString &value) const;

    bool setInt(const QString &path, const QString &name, int value, bool save);
    bool setString(const QString &path, const QString &name, const QString &value, bool save);
    bool setBool(const QString &path, const QString &name, bool value, bool save);
    bool setWord(const QString &path, const QString &name, short value, bool save);
    bool setDouble(const QString &path, const QString &name, double value, bool save);
    bool setUInt(const QString &path, const QString &name, unsigned value, bool save);
    /// Stores the directory part of value: everything up to and including its last '/'.
    bool setPath(const QString &path, const QString &name, const QString &value, bool save);

    bool setUInt(const CRegKillKeyList &key, unsigned value, bool save)
    {
        return setUInt(key.sKeyVal(), key.sNameVal(), value, save);
    }
    bool setDouble(const CRegKillKeyList &key, double value, bool save)
    {
        return setDouble(key.sKeyVal(), key.sNameVal(), value, save);
    }
    bool setString(const CRegKillKeyList &key, const QString &value, bool save)
    {
        return setString(key.sKeyVal(), key.sNameVal(), value, save);
    }

    /// The REAL64 text: up to 15 significant digits, exponents as in "1E20" and "1E-5".
    static QString doubleToString(double value);
    /// Whether text can name an element of a store: an XML name without a colon.
    static bool isXmlName(const QString &name);
    /// Whether an XML document can hold every character of text.
    static bool isXmlText(const QString &text);
    /// The text with each character that an XML document cannot hold replaced by '?'.
    static QString xmlHoldableText(const QString &text);

    /// Parses XML text, or bytes in the encoding their declaration or byte-order mark names.
    /// Unlike QDomDocument::setContent, the text of an element without child elements is
    /// kept when it is all blanks; blanks between elements are dropped. A document type, an
    /// entity reference, a name or a character that XML does not allow make it Malformed;
    /// bytes that their encoding does not have make it BadBytes, and badBytes says where.
    /// Where Malformed text has its first fault: faultLine, or badBytes without an encoding.
    static EParseResult parseDocument(const QString &text, QDomDocument &document,
                                      qint64 *faultLine = nullptr);
    static EParseResult parseDocument(const QByteArray &bytes, QDomDocument &document,
                                      sBadBytes *badBytes = nullptr);

    /// A value of any type as a typed value; unchanged on failure.
    [[nodiscard]] bool getValue(const QString &path, const QString &name,
                                CEditValue &value) const;
    /// The node names of the children of the element at path (the empty path is the root).
    bool getEntryList(const QString &path, QStringList *list) const;

protected:
    /// A new document holding only the root element, without its text. 0 or 1.
    int createDocument(const QString &rootName);
    /// The node that holds a value's text (not empty, holdable) so that it reads back exactly.
    static QDomNode textNode(QDomDocument &document, const QString &text);
    /// The first name of path; path keeps the rest.
    static QString getNextSubPath(QString &path);
    /// The value element name below the key path, created with the path when asked.
    bool findNodeInPath(const QString &path, const QString &name, QDomElement &node,
                        bool create);
    /// Moves node to its first child element of that name, appended when asked.
    static bool findChildNode(const QString &name, QDomElement &node, bool create);
    /// The element at the key path, without creating anything.
    bool findSubPath(const QString &path, QDomElement &node) const;

    [[nodiscard]] static bool StringToInt(const QString &text, int &value);
    [[nodiscard]] static bool StringToWord(const QString &text, short &value);
    [[nodiscard]] static bool StringToU32(const QString &text, unsigned &value);
    [[nodiscard]] static bool StringToDouble(const QString &text, double &value);
    [[nodiscard]] static bool StringToBool(const QString &text, bool &value);
    static QString IntToString(int value);
    static QString U32ToString(unsigned value);
    static QString boolToString(bool value);

private:
    bool _loadFile();
    void _keepBrokenFile();
    /// The value element at path and name, with a Type and no child elements.
    bool _findValue(const QString &path, const QString &name, QDomElement &node) const;
    /// The text of a value element of that type; false when it is missing or of another type.
    bool _readText(const QString &path, const QString &name, const char *type,
                   QString &text) const;
    bool _writeText(const QString &path, const QString &name, const char *type,
                    const QString &text, bool save);
    QString _xmlText();

    QString m_fileName;
    mutable std::recursive_mutex m_lock;
    QDomDocument m_document;             // null until the in-memory form creates or loads one
    bool m_saveBlocked = false;          // a broken file could not be kept aside
};
