#pragma once

#include "torvibase_export.h"

#include <QString>
#include <QStringList>

#include <memory>

class CIniFile;

// The language selection file "Language.Ini" in the directory that the registry value
// "IniDefaultPath" names: the available languages with their text-file extensions and the
// language in use. Every operation gives 0 on success and 1 otherwise, 1 at once when the
// file was not found.
class TORVIBASE_EXPORT CLanguageIni
{
public:
    static constexpr const char *INI_FILE_NAME = "Language.Ini";
    static constexpr const char *REG_GLOBAL = "Global";
    static constexpr const char *REG_INI_DEFAULT_PATH = "IniDefaultPath";
    static constexpr const char *SEC_ACT_LANGUAGE = "ActLanguage";
    static constexpr const char *SEC_LANGUAGES = "Languages";
    static constexpr const char *INIKEY_TEXT = "Text";
    static constexpr const char *INIKEY_EXT = "Ext";
    static constexpr const char *DEFAULT_LANGUAGE = "English";
    static constexpr const char *DEFAULT_EXTENSION = ".ENG";
    static constexpr const char *EXTENSION_ERROR = "ExtensionError";

    /// Shows an error box when the file cannot be found through the registry.
    explicit CLanguageIni(const QString &applicationKey);
    ~CLanguageIni();

    CLanguageIni(const CLanguageIni &) = delete;
    CLanguageIni &operator=(const CLanguageIni &) = delete;

    /// Both are set in every case; 0 when the name is not empty and the extension valid.
    int getActLanguage(QString &name, QString &extension) const;
    /// Makes a listed language with a valid extension the one in use.
    int setActLanguage(const QString &name);
    /// The language names in file order.
    int getAllLanguages(QStringList *list) const;
    /// extension is set in every case.
    int getExtensionByLanguage(const QString &name, QString &extension) const;
    /// Without a match, name holds the last language looked at.
    int getLanguageByExtension(const QString &extension, QString &name) const;

    /// At least two characters, beginning with '.'.
    static bool isValidExtension(const QString &extension);

private:
    std::unique_ptr<CIniFile> m_iniFile;   // none when the file was not found
};
