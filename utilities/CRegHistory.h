/*
 * Ties a file history to one registry key: application, sub key and root key are fixed at
 * construction and used for every later read and write.
 */
#pragma once

#include "CBaseHistory.h"
#include "CRegistry.h"
#include "torvibase_export.h"

#include <memory>

// A history in a registry key: the string values "File1" (newest) to "File<maximum>".
class TORVIBASE_EXPORT CRegHistory : public CBaseHistory
{
public:
    CRegHistory(const QString &application, const QString &subKey, quint8 maximum,
                CRegistry::ERegKeys rootKey);
    ~CRegHistory() override;

    int setLatestFile(const QString &file) override;
    [[nodiscard]] bool getFileByIndex(quint8 index, QString &file) const override;

private:
    // Const, yet it can write to the registry, which is reached through a pointer.
    bool _read(int position, QString &file) const;

    QString m_application;
    QString m_subKey;
    quint8 m_maximum = 0;
    std::unique_ptr<CRegistry> m_registry;
};
