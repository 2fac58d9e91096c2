/*
 * Keeps the entries of a file history as strings in a registry key. Both public methods reach the
 * entries through _read, and setLatestFile hands the base class one callback to read a numbered
 * entry and one to write it.
 */
#include "CRegHistory.h"

CRegHistory::CRegHistory(const QString &application, const QString &subKey, quint8 maximum,
                         CRegistry::ERegKeys rootKey)
    : m_application(application)
    , m_subKey(subKey)
    , m_maximum(maximum)
    , m_registry(std::make_unique<CRegistry>(rootKey))
{
}

CRegHistory::~CRegHistory() = default;

// A missing entry is created empty, so a read never stores a stray text.
bool CRegHistory::_read(int position, QString &file) const
{
    QString entry;
    if (!m_registry->getString(m_application, m_subKey, _entryName(position), entry, true))
        return false;
    file = entry;
    return true;
}

int CRegHistory::setLatestFile(const QString &file)
{
    return _setLatestNumbered(
        file, m_maximum,
        [this](int position, QString &entry) { return _read(position, entry); },
        [this](int position, const QString &entry) {
            return m_registry->setString(m_application, m_subKey, _entryName(position), entry);
        });
}

bool CRegHistory::getFileByIndex(quint8 index, QString &file) const
{
    // An empty entry counts as no file: the result is false, though file has then been emptied.
    return _read(index, file) && !file.isEmpty();
}
