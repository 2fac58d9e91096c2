#pragma once

#include "CBaseHistory.h"
#include "torvibase_export.h"

class CGlobalDataFile;

// A history in the XML settings file: the STRING values "File1" (newest) to
// "File<maximum>" under a key path. Every write saves the file.
class TORVIBASE_EXPORT CXmlHistory : public CBaseHistory
{
public:
    /// The store is not owned and must outlive the history.
    CXmlHistory(const QString &path, quint8 maximum, CGlobalDataFile *store);

    int setLatestFile(const QString &file) override;
    [[nodiscard]] bool getFileByIndex(quint8 index, QString &file) const override;

private:
    bool _read(int position, QString &file) const;

    QString m_path;
    quint8 m_maximum = 0;
    CGlobalDataFile *m_store = nullptr;   // borrowed
};
