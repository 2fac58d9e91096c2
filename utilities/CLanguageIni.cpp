/*
 * Looks up and switches the language in use through an INI file that is located once, in the
 * constructor. The file object exists only if the application key, the registry value and the file
 * itself were all found. Each operation tests for it first, so an object whose construction failed
 * can still be called. An extension looked up by language name goes through one validity check,
 * which also turns the default for an unlisted language into a failure.
 */
#include "CLanguageIni.h"

#include "CMessages.h"
#include "CRegistry.h"

#include "CIniFile.h"
#include "NFileLookup.h"

#include <QFileInfo>

namespace
{
const QString ERROR_CAPTION = QStringLiteral("Error CLanguageIni!");
const QString ERROR_NO_APPLICATION_KEY = QStringLiteral("Application Registry Key missing!");
const QString ERROR_NO_INI_PATH = QStringLiteral("Registry IniDefaultPath missing!");
const QString ERROR_NO_FILE = QStringLiteral("Ini file not exists!");
// The dot and one character after it: ".E" passes, "." does not.
constexpr qsizetype MINIMUM_EXTENSION_LENGTH = 2;

QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}
} // namespace

CLanguageIni::CLanguageIni(const QString &applicationKey)
{
    if (applicationKey.isEmpty()) {
        CMessages::showStdError(ERROR_CAPTION, ERROR_NO_APPLICATION_KEY);
        return;
    }
    QString directory;
    if (!CRegistry(CRegistry::LOCAL_MACHINE)
             .getPath(applicationKey, text(REG_GLOBAL), text(REG_INI_DEFAULT_PATH), directory,
                      false)) {
        CMessages::showStdError(ERROR_CAPTION, ERROR_NO_INI_PATH);
        return;
    }
    // No separator is added here, so the directory must already end with one.
    const QString path = NFileLookup::resolve(directory + text(INI_FILE_NAME));
    if (!QFileInfo(path).isFile()) {
        CMessages::showStdError(ERROR_CAPTION, ERROR_NO_FILE);
        return;
    }
    m_iniFile = std::make_unique<CIniFile>(path);
}

CLanguageIni::~CLanguageIni() = default;

bool CLanguageIni::isValidExtension(const QString &extension)
{
    return extension.size() >= MINIMUM_EXTENSION_LENGTH && extension.startsWith(u'.');
}

int CLanguageIni::getActLanguage(QString &name, QString &extension) const
{
    if (!m_iniFile)
        return 1;
    name = m_iniFile->readString(text(SEC_ACT_LANGUAGE), text(INIKEY_TEXT),
                                 text(DEFAULT_LANGUAGE));
    extension = m_iniFile->readString(text(SEC_ACT_LANGUAGE), text(INIKEY_EXT),
                                      text(DEFAULT_EXTENSION));
    // An extension such as "ENG" without its dot gives 1, though both outputs keep what was read.
    return !name.isEmpty() && isValidExtension(extension) ? 0 : 1;
}

int CLanguageIni::setActLanguage(const QString &name)
{
    if (!m_iniFile || name.isEmpty())
        return 1;
    // An unlisted name yields EXTENSION_ERROR, which lacks the leading '.' and so fails the check
    // below before anything is written.
    const QString extension =
        m_iniFile->readString(text(SEC_LANGUAGES), name, text(EXTENSION_ERROR));
    if (!isValidExtension(extension))
        return 1;
    // The extension is written only after the name was; a failure of either gives 1.
    const bool written =
        m_iniFile->writeString(text(SEC_ACT_LANGUAGE), text(INIKEY_TEXT), name)
        && m_iniFile->writeString(text(SEC_ACT_LANGUAGE), text(INIKEY_EXT), extension);
    return written ? 0 : 1;
}

int CLanguageIni::getAllLanguages(QStringList *list) const
{
    if (!m_iniFile || !list)
        return 1;
    *list = m_iniFile->readSection(text(SEC_LANGUAGES));
    return 0;
}

int CLanguageIni::getExtensionByLanguage(const QString &name, QString &extension) const
{
    if (!m_iniFile)
        return 1;
    extension = m_iniFile->readString(text(SEC_LANGUAGES), name, text(EXTENSION_ERROR));
    return isValidExtension(extension) ? 0 : 1;
}

int CLanguageIni::getLanguageByExtension(const QString &extension, QString &name) const
{
    if (!m_iniFile)
        return 1;
    // The first match in file order wins; ".eng" finds a language stored with ".ENG".
    for (const QString &language : m_iniFile->readSection(text(SEC_LANGUAGES))) {
        name = language;
        const QString stored =
            m_iniFile->readString(text(SEC_LANGUAGES), language, text(EXTENSION_ERROR));
        if (stored.compare(extension, Qt::CaseInsensitive) == 0)
            return 0;
    }
    return 1;
}
