#pragma once

#include "platform_export.h"

#include <QList>
#include <QString>
#include <QStringList>

// A key and its value, for writing several keys of a section at once.
struct sIniEntry
{
    QString key;
    QString value;
};

// An INI file with the class library's semantics: section and key names match without
// regard to case and the first match wins; ';' starts a comment line; values lose
// surrounding blanks and one pair of enclosing quotes. No copy of the file is kept: every
// read reads it anew, every write is a read-modify-write under a per-path lock, written to a
// temporary file and renamed, so several objects on one file see each other's writes.
class PLATFORM_EXPORT CIniFile
{
public:
    explicit CIniFile(const QString &fileName);

    QString fileName() const { return m_fileName; }

    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue) const;
    /// Signed 32-bit decimal, or hexadecimal after '$' or '0x'; anything else gives the default.
    qint32 readInteger(const QString &section, const QString &key, qint32 defaultValue) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    /// A section, key or value with a line end is refused: it would write lines of its own.
    [[nodiscard]] bool writeString(const QString &section, const QString &key,
                                   const QString &value, QString *errorText = nullptr);
    [[nodiscard]] bool writeInteger(const QString &section, const QString &key, qint32 value,
                                    QString *errorText = nullptr);
    [[nodiscard]] bool writeBool(const QString &section, const QString &key, bool value,
                                 QString *errorText = nullptr);

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList readSections() const;
    /// The keys of a section in file order.
    QStringList readSection(const QString &section) const;
    /// The "key=value" lines of a section in file order, values as read.
    QStringList readSectionValues(const QString &section) const;

    /// The section erased and the entries written in their order, as eraseSection and one
    /// writeString each would leave the file, in one write of it: afterwards the section holds
    /// exactly the entries.
    [[nodiscard]] bool replaceSection(const QString &section, const QList<sIniEntry> &entries,
                                      QString *errorText = nullptr);
    /// Erases every section of that name, in whatever case the file writes it.
    [[nodiscard]] bool eraseSection(const QString &section, QString *errorText = nullptr);
    [[nodiscard]] bool deleteKey(const QString &section, const QString &key,
                                 QString *errorText = nullptr);

private:
    QString m_fileName;
};
