/*
 * Gives the base class's numbering a reader and a writer over the store's string values, both
 * using the same entry names under m_path.
 */
#include "CXmlHistory.h"

#include "CGlobalDataFile.h"

CXmlHistory::CXmlHistory(const QString &path, quint8 maximum, CGlobalDataFile *store)
    : m_path(path), m_maximum(maximum), m_store(store)
{
}

bool CXmlHistory::_read(int position, QString &file) const
{
    return m_store && m_store->getString(m_path, _entryName(position), file);
}

int CXmlHistory::setLatestFile(const QString &file)
{
    if (!m_store)
        return 1;
    return _setLatestNumbered(
        file, m_maximum,
        [this](int position, QString &entry) { return _read(position, entry); },
        [this](int position, const QString &entry) {
            return m_store->setString(m_path, _entryName(position), entry, true);
        });
}

bool CXmlHistory::getFileByIndex(quint8 index, QString &file) const
{
    // An entry that exists but is empty counts as no file; without a store _read already gives
    // false.
    return _read(index, file) && !file.isEmpty();
}
