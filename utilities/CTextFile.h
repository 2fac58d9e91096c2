#pragma once

#include "torvibase_export.h"

#include <QList>
#include <QString>
#include <QStringList>

// A language text file in memory: named sections of numbered texts. Look-ups never fail; a
// text that cannot be found yields a visible failure text.
class TORVIBASE_EXPORT CTextFile
{
public:
    static constexpr const char *LANG_EXT_GERMAN = ".GER";
    static constexpr const char *LANG_EXT_ENGLISH = ".ENG";
    /// Escape flag values of the loading by short name.
    static constexpr bool YES_KEEP_BACKSLASH_N = true;
    static constexpr bool NO_KEEP_BACKSLASH_N = false;

    /// Results of loadFile and _loadTextFile.
    static constexpr int LOAD_OK = 0;
    static constexpr int LOAD_MISSING = 1;      ///< empty path or no such file; sections kept
    static constexpr int LOAD_READ_ERROR = 2;   ///< exists but unreadable; no sections left

    static constexpr const char *TEXT_NO_FILE = "<#no text file loaded#>";
    static constexpr const char *TEXT_NO_SECTION = "<#section not found#>";
    static constexpr const char *TEXT_INDEX_EXCEEDED = "<#index exceeded#>";
    static constexpr const char *TEXT_UNKNOWN_ERROR = "<#unknown text error#>";

    CTextFile() = default;
    /// The registry application key of the loading by short name.
    explicit CTextFile(const QString &applicationKey);
    ~CTextFile();

    /// Loads the file at the full path with escape decoding: LOAD_OK, LOAD_MISSING or
    /// LOAD_READ_ERROR. The extension is matched without regard to case.
    [[nodiscard]] int loadFile(const QString &path);
    /// Loads the file named by the registry's text directory and language extension, without
    /// escape decoding; true when loaded.
    bool loadTextFile(const QString &shortName);
    bool loadTextFile(const QString &shortName, bool escapeFlag);

    QString getText(const QString &section, int index) const;
    /// found is true only when a real text was returned.
    QString getText(const QString &section, int index, bool &found) const;
    /// The text cut before its last character that is one of the delimiters.
    QString getTextToDelimiter(const QString &section, int index,
                               const QString &delimiters) const;
    /// The name of the first "name=number" text whose number equals value, the name
    /// untrimmed; "<#index exceeded#>" when there is none.
    QString getIdentStringByValue(const QString &section, int value) const;
    /// 0 when the section is missing.
    int getTextCount(const QString &section) const;
    /// Replaces the list's contents with the texts of the section; false (list untouched)
    /// for an empty name, a missing section or a null list.
    bool getSectionStrings(const QString &section, QStringList *list) const;

    QString getApplicationKey() const { return m_applicationKey; }
    /// The path computed by the last loading by short name.
    QString getFullFileName() const { return m_fullFileName; }

    // Internal steps.
    [[nodiscard]] int _loadTextFile(const QString &path, bool escapeFlag);
    /// Empty when the registry names no text directory.
    QString getCompleteTextFilename(const QString &shortName) const;
    /// 0 and the text between the first and the last double quote, when there are two.
    static int getMarkedText(const QString &line, QString &text);
    static void doInterpretControlChars(QString &text);
    /// Replaces count characters at the 1-based position by one character; nothing when
    /// fewer than count characters remain there.
    static void replace(QString &text, QChar character, int position, int count);
    /// The value of a hexadecimal digit, 0 for any other character.
    static char ToHex(QChar digit);
    /// 0 found, 1 no sections at all, 2 not found.
    unsigned char getSectionIndex(const QString &section, unsigned &index) const;
    void clearSectionList();

private:
    const QStringList *_findSection(const QString &section) const;

    QString m_applicationKey;
    QString m_fullFileName;
    QList<QStringList> m_sections;       // entry 0 of each: the section name
};
