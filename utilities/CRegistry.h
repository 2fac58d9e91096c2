#pragma once

#include "EGLanguage.h"
#include "torvibase_export.h"

#include <QString>
#include <QStringList>

// Names a value: application key, sub key and value name.
struct CRegKeyList
{
    QString application;
    QString subKey;
    QString name;
};

// Typed values under "Software\VANDRELUX\<application>[\<sub key>]" of a root hive. On this
// system the registry is a settings file of the user ("registry.xml" in the configuration
// directory below); every hive is a top-level key of it. Every operation reads the file anew
// and every write replaces it whole, so several objects see each other's values. The file is
// read and written as the XML stores' documents are (NXmlDocument): nesting is bounded and
// every text and name reads back exactly.
class TORVIBASE_EXPORT CRegistry
{
public:
    enum ERegKeys : int
    {
        CLASSES_ROOT = 0,
        CURRENT_USER = 1,
        LOCAL_MACHINE = 2,
        USERS = 3,
        CURRENT_CONFIG = 4,
    };

    enum ERegType : int
    {
        TYPE_BOOL = 0,      ///< kept as a 32-bit number, 1 or 0
        TYPE_CHAR = 1,      ///< kept as a 32-bit number, sign-extended
        TYPE_WORD = 2,      ///< kept as a 32-bit number, sign-extended
        TYPE_INT = 3,       ///< kept as a 32-bit number
        TYPE_REAL = 4,      ///< kept as 8 binary bytes
        TYPE_STRING = 5,    ///< kept as text of at most MAX_TEXT_LENGTH characters
    };

    static constexpr int MAX_TEXT_LENGTH = 255;
    static constexpr const char *KEY_BASE = "Software\\VANDRELUX";
    static constexpr const char *FILE_NAME = "registry.xml";

    /// One value of any type; the member of the type in use counts.
    struct URegValue
    {
        bool boolValue = false;
        char charValue = 0;
        short wordValue = 0;
        int intValue = 0;
        double realValue = 0.0;
        QString text;
    };

    CRegistry() = default;
    explicit CRegistry(ERegKeys hive);
    virtual ~CRegistry();

    /// The directory of the settings file, ending with '/': the override when one is set,
    /// else "quorivanth/" in the user's configuration directory ($XDG_CONFIG_HOME).
    static QString baseDirectory();
    /// Points every registry object at another directory; empty restores the default.
    static void setBaseDirectory(const QString &directory);
    static QString fileName();

    /// False for a value outside 0 to 4, which leaves the root unchanged.
    bool setRootKey(ERegKeys hive);
    ERegKeys rootKey() const { return m_hive; }

    bool setToRegistry(const QString &app, const QString &sub, const QString &name,
                       ERegType type, const URegValue &value);
    /// With create, a missing value (or key) is written with value's contents and the read
    /// reports success, leaving value as it was.
    [[nodiscard]] bool getFromRegistry(const QString &app, const QString &sub,
                                       const QString &name, ERegType type, URegValue &value,
                                       bool create);

    bool setBool(const QString &app, const QString &sub, const QString &name, bool value);
    bool setChar(const QString &app, const QString &sub, const QString &name, char value);
    bool setWord(const QString &app, const QString &sub, const QString &name, short value);
    bool setInt(const QString &app, const QString &sub, const QString &name, int value);
    bool setReal(const QString &app, const QString &sub, const QString &name, double value);
    bool setString(const QString &app, const QString &sub, const QString &name,
                   const QString &value);
    /// Stores the directory of the text without a trailing '/': a text without a file
    /// extension is a directory, otherwise its directory part is taken.
    bool setPath(const QString &app, const QString &sub, const QString &name,
                 const QString &value);

    bool setBool(const CRegKeyList &key, bool value);
    bool setChar(const CRegKeyList &key, char value);
    bool setWord(const CRegKeyList &key, short value);
    bool setInt(const CRegKeyList &key, int value);
    bool setReal(const CRegKeyList &key, double value);
    bool setString(const CRegKeyList &key, const QString &value);
    bool setPath(const CRegKeyList &key, const QString &value);

    // A read passes value as the default for creation and sets it only on success.
    [[nodiscard]] bool getBool(const QString &app, const QString &sub, const QString &name,
                               bool &value, bool create);
    [[nodiscard]] bool getChar(const QString &app, const QString &sub, const QString &name,
                               char &value, bool create);
    [[nodiscard]] bool getWord(const QString &app, const QString &sub, const QString &name,
                               short &value, bool create);
    [[nodiscard]] bool getInt(const QString &app, const QString &sub, const QString &name,
                              int &value, bool create);
    [[nodiscard]] bool getReal(const QString &app, const QString &sub, const QString &name,
                               double &value, bool create);
    [[nodiscard]] bool getString(const QString &app, const QString &sub, const QString &name,
                                 QString &value, bool create);
    /// A string with a trailing '/' added when it is not empty.
    [[nodiscard]] bool getPath(const QString &app, const QString &sub, const QString &name,
                               QString &value, bool create);
    /// ".GER" (any case) gives German, any other text English; unchanged on failure.
    [[nodiscard]] bool getLanguage(const QString &app, const QString &sub, const QString &name,
                                   EGLanguage &language);

    // The forms by key list never create.
    [[nodiscard]] bool getBool(const CRegKeyList &key, bool &value);
    [[nodiscard]] bool getChar(const CRegKeyList &key, char &value);
    [[nodiscard]] bool getWord(const CRegKeyList &key, short &value);
    [[nodiscard]] bool getInt(const CRegKeyList &key, int &value);
    [[nodiscard]] bool getReal(const CRegKeyList &key, double &value);
    [[nodiscard]] bool getString(const CRegKeyList &key, QString &value);
    [[nodiscard]] bool getPath(const CRegKeyList &key, QString &value);
    [[nodiscard]] bool getLanguage(const CRegKeyList &key, EGLanguage &language);

    /// Reads with the default true and creation on: the value, true when it was just
    /// created, false when reading fails.
    bool getBool(const QString &app, const QString &sub, const QString &name);
    /// The names of the key's sub keys; false (list untouched) for a missing key.
    bool getSubKeyNameList(const QString &app, const QString &sub, QStringList *list);

    /// The key of a value relative to the hive.
    static QString keyPath(const QString &app, const QString &sub);

private:
    ERegKeys m_hive = LOCAL_MACHINE;
};
