#pragma once

#include "EGLanguage.h"
#include "qvnutilities_export.h"

#include <QString>

#include <memory>

class CTextFile;

// Loads a window's language text file: text directory + name + the language's extension.
// The file held before is always destroyed. Afterwards the variable holds the loaded file
// (result 0), an empty text file when there is no such file (1; its look-ups give failure
// texts), or null when the file could not be read (1).
class QVNUTILITIES_EXPORT CFormText
{
public:
    /// In the language stored in the option file.
    int getFormTextFile(std::unique_ptr<CTextFile> &file, const QString &name) const;
    /// LANGUAGE_OF_OPTIONS behaves like the form without a language.
    int getFormTextFile(std::unique_ptr<CTextFile> &file, const QString &name,
                        EGLanguage language) const;
    int getFormTextFile(std::unique_ptr<CTextFile> &file, const char *name) const;
    int getFormTextFile(std::unique_ptr<CTextFile> &file, const char *name,
                        EGLanguage language) const;

    /// The file-name extension of a language, dot included; LANGUAGE_OF_OPTIONS gives the
    /// option file's LangExt (".eng" without it), see NStoredLanguage.
    static QString languageExtension(EGLanguage language);
};
