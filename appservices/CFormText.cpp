/*
 * Finds and loads a window's text file for one language. The overloads all end in the one that
 * takes a QString name and a language; the char forms first convert the name from UTF-8. That one
 * builds the path from text directory, name and extension, and checks that the file exists before
 * loading it, because the two failures leave different things in the caller's pointer.
 */
#include "CFormText.h"

#include "NStoredLanguage.h"

#include "CPath.h"
#include "CTextFile.h"

#include "NFileLookup.h"

#include <QFileInfo>

#include <exception>

namespace
{
/// A language's extension as the shipped text files spell it (".eng": ".ENG"); any other as
/// it is.
QString shippedSpelling(const QString &extension)
{
    // LANGUAGE_OF_OPTIONS must stay out of this list: its extension comes from the option file, so
    // a stored value would match itself and keep its own spelling.
    for (const EGLanguage language :
         {LANGUAGE_GERMAN, LANGUAGE_ENGLISH, LANGUAGE_JAPANESE, LANGUAGE_CHINESE}) {
        const QString shipped = CFormText::languageExtension(language);
        if (extension.compare(shipped, Qt::CaseInsensitive) == 0)
            return shipped;
    }
    return extension;
}
} // namespace

int CFormText::getFormTextFile(std::unique_ptr<CTextFile> &file, const QString &name) const
{
    return getFormTextFile(file, name, LANGUAGE_OF_OPTIONS);
}

int CFormText::getFormTextFile(std::unique_ptr<CTextFile> &file, const QString &name,
                               EGLanguage language) const
{
    // Dropped before anything can fail, so no return leaves the texts of an earlier window or
    // language behind.
    file.reset();
    try {
        auto textFile = std::make_unique<CTextFile>();
        // the shipped name is found as it stands; one in another case by a listing
        const QString path =
            CPath().getKQTxtPath() + name + shippedSpelling(languageExtension(language));
        if (!QFileInfo::exists(NFileLookup::resolve(path))) {
            file = std::move(textFile);           // look-ups show failure texts
            return 1;
        }
        // A file that exists but does not load leaves the pointer null, since textFile is
        // destroyed here without being handed over; callers must be ready for null when the result
        // is 1.
        if (textFile->loadFile(path) != CTextFile::LOAD_OK)
            return 1;
        file = std::move(textFile);
        return 0;
    } catch (const std::exception &) {
        file.reset();
        return 1;
    }
}

int CFormText::getFormTextFile(std::unique_ptr<CTextFile> &file, const char *name) const
{
    return getFormTextFile(file, QString::fromUtf8(name));
}

int CFormText::getFormTextFile(std::unique_ptr<CTextFile> &file, const char *name,
                               EGLanguage language) const
{
    return getFormTextFile(file, QString::fromUtf8(name), language);
}

QString CFormText::languageExtension(EGLanguage language)
{
    switch (language) {
    case LANGUAGE_GERMAN:
        return QString::fromLatin1(CTextFile::LANG_EXT_GERMAN);
    case LANGUAGE_JAPANESE:
        return QStringLiteral(".JPN");
    case LANGUAGE_CHINESE:
        return QStringLiteral(".CHS");
    case LANGUAGE_OF_OPTIONS:
        return NStoredLanguage::extension();
    default:
        return QString::fromLatin1(CTextFile::LANG_EXT_ENGLISH);
    }
}
