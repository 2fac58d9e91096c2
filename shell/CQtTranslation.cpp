/*
 * Swaps Qt's own translation through a single translator object that is reused for each language.
 * m_installed records whether the application currently holds it, so _remove can be called at any
 * time, also twice.
 */
#include "CQtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcQtTranslation, "qvn.shell.translation")

CQtTranslation::~CQtTranslation()
{
    _remove();
}

bool CQtTranslation::switchTo(EGLanguage language)
{
    // Comes before the early returns, so that English or a failed load does not leave the previous
    // language installed.
    _remove();
    const QString name = fileName(language);
    if (name.isEmpty())
        return false;
    if (!m_translator.load(name, folder())) {
        qCWarning(lcQtTranslation) << "no Qt translation" << name << "in" << folder();
        return false;
    }
    m_installed = QCoreApplication::installTranslator(&m_translator);
    return m_installed;
}

QString CQtTranslation::fileName(EGLanguage language)
{
    switch (language) {
    case LANGUAGE_GERMAN:
        return QStringLiteral("qtbase_de.qm");
    case LANGUAGE_JAPANESE:
        return QStringLiteral("qtbase_ja.qm");
    case LANGUAGE_CHINESE:
        return QStringLiteral("qtbase_zh_CN.qm");
    // The empty name makes switchTo return before it tries a load or logs a warning.
    default:
        return {};
    }
}

QString CQtTranslation::folder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

void CQtTranslation::_remove()
{
    if (m_installed)
        (void)QCoreApplication::removeTranslator(&m_translator);
    m_installed = false;
}
