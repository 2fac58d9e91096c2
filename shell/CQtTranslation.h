#pragma once

#include "EGLanguage.h"

#include <QTranslator>

// Qt's own texts (its dialogs and standard buttons) in the program's language: the qtbase
// translation of Qt's translation folder, installed while this object lives. English, and a
// language Qt ships no translation for, keep Qt's built-in English texts.
class CQtTranslation
{
public:
    CQtTranslation() = default;
    ~CQtTranslation();
    CQtTranslation(const CQtTranslation &) = delete;
    CQtTranslation &operator=(const CQtTranslation &) = delete;

    /// false: Qt's texts stay English (English chosen, or no translation installed).
    bool switchTo(EGLanguage language);

    /// "qtbase_de.qm" and the like; empty for English and the languages the program does not
    /// offer.
    static QString fileName(EGLanguage language);
    /// Qt's translation folder.
    static QString folder();

private:
    void _remove();

    QTranslator m_translator;
    bool m_installed = false;
};
