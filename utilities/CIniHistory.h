#pragma once

#include "CBaseHistory.h"
#include "torvibase_export.h"

// A history in a section of an INI file: the keys "File0" (newest), "File1", ...
class TORVIBASE_EXPORT CIniHistory : public CBaseHistory
{
public:
    CIniHistory(const QString &section, quint8 maximum, const QString &iniFile);

    /// 0, also without INI file; 1 when the history could not be written.
    int setLatestFile(const QString &file) override;
    [[nodiscard]] bool getFileByIndex(quint8 index, QString &file) const override;
    /// The values of the section's keys in file order, whatever the keys are called.
    bool getHistoryList(QStringList *list) const override;

private:
    bool _fileExists() const;

    QString m_iniFile;
    QString m_section;
    quint8 m_maximum = 0;
};
