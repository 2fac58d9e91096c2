#pragma once

#include "CEditValue.h"
#include "CRegistryKiller.h"
#include "NSDataConst.h"
#include "qvndata_export.h"
#include "sChangedText.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <iterator>
#include <vector>

class CCustomData;
class CXmlStoreWriter;
class QFile;

/// FctResult codes of the data and motor files; 130 is not used.
enum EDataFileResult : int
{
    E_FILE_VERSION_LINE_MISSING = 128,  ///< legacy files only
    E_FILE_WRONG_TYPE = 129,            ///< wrong file type or extension
    E_FILE_CANNOT_OPEN = 131,
    E_FILE_CANNOT_CREATE = 132,         ///< legacy files only
    E_FILE_SECTION_MISSING = 133,
    E_FILE_FORMAT_ERROR = 134,
    E_FILE_WRITE_ERROR = 135,
    E_FILE_NEWER_VERSION = 136,
    E_FILE_OLDER_VERSION = 137,
    E_FILE_OTHER_GENERATION = 138,      ///< motor file of another device generation
};

// The storage layer of the data file (".qvn") and the motor file (".mqv"): XML kept on disk as
// scrambled UTF-16LE text. A load parses it into a document; single values move between the
// data set and the document as typed items, and the data file's save writes its text straight
// from the data set. One object serves one load or one save, in one thread.
class QVNDATA_EXPORT CBaseDataFile : public CRegistryKiller
{
public:
    static constexpr const char *FILE_ROOT_NODE = "quorivanthdata";
    static constexpr const char *MOTOR_ROOT_NODE = "quorivanthmotor";
    static constexpr const char *FILE_HEADER = "header";
    static constexpr const char *FILE_SECT_BASICDEV = "data\\basicdevice";
    static constexpr const char *FILE_SECT_MOTORPAR = "data\\motor\\motor";
    static constexpr const char *FILE_SECT_WDUPAR = "data\\wdu";
    static constexpr double FILE_VERSION = 1.0;
    /// The scramble key, a constant of the file format (not a secret).
    static constexpr char16_t KEY_STRING[] = u"qV7rK2mX9tL4wB8nZ3pH6sJdF";
    static constexpr int KEY_LENGTH = int(std::size(KEY_STRING)) - 1;
    static constexpr int SCRAMBLE_MODULUS = 256;

    static constexpr const char *HEADER_VERSION = "version";
    static constexpr const char *HEADER_PROGRAM_VERSION = "programversion";
    static constexpr const char *HEADER_PROGRAM_DATE = "programdate";
    static constexpr const char *HEADER_KNOWHOW = "knowhowprotect";
    static constexpr const char *HEADER_WRITE_PROTECT = "protect_wr";
    static constexpr const char *HEADER_READ_PROTECT = "protect_rd";
    static constexpr const char *HEADER_KEY = "key";
    static constexpr const char *HEADER_GENERATION = "generation";
    static constexpr const char *HEADER_FILE_TYPE = "filetype";
    static constexpr const char *HEADER_FILE_NAME = "filename";
    static constexpr const char *FILE_TYPE_DATA = "wdu";
    static constexpr const char *FILE_TYPE_MOTOR = "motor";
    static constexpr const char *VERSION_TEXT = "1.0";
    /// What the viewer shows in place of the know-how password.
    static constexpr const char *MASKED_KEY = "********";

    /// Results of the item reads beside 0 (read) and 1 (missing).
    static constexpr int ITEM_UNREADABLE = E_FILE_FORMAT_ERROR;
    static constexpr qint64 MAX_FILE_BYTES = NSDataConst::MAX_DATA_FILE_BYTES;

    /// The data set is borrowed; the file name is kept for information only.
    CBaseDataFile(CCustomData *data, const QString &fileName);
    ~CBaseDataFile() override;

    QString getDataFileName() const { return m_dataFileName; }

    /// Reads, unscrambles and parses a file into the document; a file larger than
    /// MAX_FILE_BYTES, or nested deeper than the store allows, is a format error.
    [[nodiscard]] int loadfromFile(const QString &path, NSDataConst::EDataFileType kind);
    /// A new document holding only the root element of the kind.
    [[nodiscard]] int createFileBase(NSDataConst::EDataFileType kind);
    /// Serialises, scrambles and writes the document through a temporary file.
    [[nodiscard]] int saveToFile(const QString &path);
    /// The header items of the kind from the data set; 1 without version information or
    /// when the password holds a character that XML cannot (passwordRefused() tells).
    [[nodiscard]] int setHeader(NSDataConst::EDataFileType kind);
    /// Reads and tests the header; a data file's protection items go into the data set.
    [[nodiscard]] int getHeader(NSDataConst::EDataFileType kind);

    /// One device parameter as an item: 0 written, 1 not.
    int setToFile(const QString &path, const QString &name, CWduData id);
    /// One motor parameter of set 0 to 7 as an item: 0 written, 1 not.
    int setToFile(const QString &path, const QString &name, CMotorData id, int set);
    /// One item into a device parameter: 0 read, 1 missing (the parameter becomes the
    /// integer 0), ITEM_UNREADABLE when the item is there but holds no readable value.
    int getFromFile(const QString &path, const QString &name, CWduData id);
    /// One item into a motor parameter: 0 read, 1 missing (the parameter is kept),
    /// ITEM_UNREADABLE when the item is there but holds no readable value (the parameter
    /// becomes the integer 0).
    int getFromFile(const QString &path, const QString &name, CMotorData id, int set);

    /// The unscrambled text of a file as lines, the know-how password masked. 0;
    /// E_FILE_CANNOT_OPEN when the file cannot be opened or read; 1 for any other failure.
    [[nodiscard]] int getqvnDataFileStr(const QString &path, NSDataConst::EDataFileType kind,
                                        QStringList *list);
    /// The text held since the last load.
    QString xmlText() const { return m_xmlText; }
    /// Texts written since the document was created, each character that XML cannot hold
    /// replaced by '?'.
    const ChangedTexts &changedTexts() const { return m_changedTexts; }
    /// The header was refused because the know-how password holds such a character: a
    /// changed password would no longer be the device's.
    bool passwordRefused() const { return m_passwordRefused; }
    /// The system's reason when the last save could not write its file; empty otherwise.
    QString writeError() const { return m_writeError; }
    /// Section items since the last load that were there but held no readable value, and
    /// motor items that were missing; each gave its parameter the integer 0.
    int unreadableItems() const { return m_unreadableItems; }

    /// The UTF-16LE bytes of text, scrambled, into output. 0.
    static int encode(QByteArray &output, QStringView text);
    /// Unscrambles every byte in place. 0.
    static int decode(QByteArray &bytes);
    /// The text with the content of the header's "key" element replaced by MASKED_KEY.
    static QString maskKnowHowKey(const QString &xmlText);
    int emptyXMLBuffer();
    /// Size in bytes, the read position unchanged; 0 for no file.
    static qint64 _getFileSize(const QFile *file);

protected:
    /// One header item: its name and value.
    struct sHeaderItem
    {
        const char *name;
        CEditValue value;
    };
    /// A value as an item holds it: the type (empty for none) and the text.
    struct sItemText
    {
        QLatin1String type;
        QString text;
    };

    /// One section's element and its items by name (the first of each name), so that a whole
    /// item list is written or read in one pass. Valid while nothing else changes the section.
    struct sSection
    {
        QString path;
        QDomElement element;            ///< null when the section is missing
        QDomDocument document;          ///< the element's, null with it
        QHash<QString, QDomElement> items;
    };

    /// True when an element of that name lies below the path, readable or not.
    bool _hasItem(const QString &path, const QString &name) const;
    /// The section at path with its items; created with its path when asked.
    sSection _section(const QString &path, bool create);
    /// What setToFile writes for the value, into a section found once: 0 written, 1 not.
    /// motorSet is the set of a motor value, sChangedText::DEVICE_PARAMETER for a device one.
    int _setToSection(sSection &section, const QString &name, const CEditValue &value,
                      int motorSet);
    /// What the store's typed read gives for an item of a section found once: 0 read,
    /// 1 missing, ITEM_UNREADABLE.
    static int _getFromSection(const sSection &section, const QString &name, CEditValue &value);
    /// The store's typed read of one item element.
    static bool _itemValue(const QDomElement &item, CEditValue &value);

    /// Forgets what the last save noted.
    void _beginSave();
    /// The header items of the kind in file order; 1 as setHeader refuses.
    int _headerItems(NSDataConst::EDataFileType kind, std::vector<sHeaderItem> &items);
    /// What an item holds for the value; a text as XML can hold it, a change noted.
    sItemText _itemText(const CEditValue &value, int motorSet);
    /// The value as an item of the writer's open path: 0 written, 1 not.
    int _writeItem(CXmlStoreWriter &writer, const QString &name, const CEditValue &value,
                   int motorSet);
    /// Scrambles the text and writes it whole through a temporary file: 0, or 1.
    int _saveText(const QString &path, const QString &text);

    CCustomData *m_data = nullptr;          // borrowed: the manager's caller owns it
    int m_unreadableItems = 0;

private:
    static QString _rootOf(NSDataConst::EDataFileType kind);
    int _writeValue(const QString &path, const QString &name, const CEditValue &value,
                    int motorSet);
    /// The text as XML can hold it; a change is noted.
    QString _holdableText(const QString &text, int motorSet);
    int _testVersion() const;

    QString m_xmlText;
    QString m_dataFileName;
    ChangedTexts m_changedTexts;
    bool m_passwordRefused = false;
    QString m_writeError;
};
