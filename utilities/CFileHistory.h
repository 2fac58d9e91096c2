#pragma once

#include "CRegistry.h"
#include "torvibase_export.h"

#include <QString>
#include <QStringList>

#include <memory>

class CBaseHistory;
class CGlobalDataFile;

// A list of recently used files, newest first and of limited length, kept in a section of an
// INI file, a registry key or the XML settings file. The history lives in its store; create
// one object per operation.
class TORVIBASE_EXPORT CFileHistory
{
public:
    /// Registry form: the string values "File1" (newest) to "File<maximum>" of the key.
    CFileHistory(const QString &application, const QString &subKey, quint8 maximum,
                 CRegistry::ERegKeys rootKey);
    /// XML form: the string values "File1" (newest) ... under path. The store is not owned
    /// and must outlive the history; every write saves it.
    CFileHistory(const QString &path, quint8 maximum, CGlobalDataFile *store);
    /// INI form: the keys "File0" (newest) ... of the section; only the lowest 8 bits of the
    /// maximum count. Nothing is written to a file that does not exist.
    CFileHistory(const QString &section, unsigned maximum, const QString &iniFile);
    ~CFileHistory();

    CFileHistory(const CFileHistory &) = delete;
    CFileHistory &operator=(const CFileHistory &) = delete;

    /// 0, or 1 when the registry or XML form could not write the newest entry.
    int setLatestFile(const QString &file);
    /// The entry at index (INI form: 0 is the newest, the other forms: 1).
    [[nodiscard]] bool getFileByIndex(quint8 index, QString &file) const;
    /// The entries newest first (INI form only; the other forms give false).
    bool getHistoryList(QStringList *list) const;

private:
    std::unique_ptr<CBaseHistory> m_history;
};
