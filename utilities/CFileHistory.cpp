/*
 * Chooses one of three history stores by constructor and forwards each call to it through the
 * common base, so index base and list support depend on the store chosen.
 */
#include "CFileHistory.h"

#include "CIniHistory.h"
#include "CRegHistory.h"
#include "CXmlHistory.h"

namespace
{
constexpr unsigned LOW_BYTE = 0xFFu;
} // namespace

CFileHistory::CFileHistory(const QString &application, const QString &subKey, quint8 maximum,
                           CRegistry::ERegKeys rootKey)
    : m_history(std::make_unique<CRegHistory>(application, subKey, maximum, rootKey))
{
}

CFileHistory::CFileHistory(const QString &path, quint8 maximum, CGlobalDataFile *store)
    : m_history(std::make_unique<CXmlHistory>(path, maximum, store))
{
}

// The maximum is masked, not clamped: 256 becomes 0 and 300 becomes 44.
CFileHistory::CFileHistory(const QString &section, unsigned maximum, const QString &iniFile)
    : m_history(std::make_unique<CIniHistory>(section, quint8(maximum & LOW_BYTE), iniFile))
{
}

// Defined here because unique_ptr needs the complete history type to delete it.
CFileHistory::~CFileHistory() = default;

int CFileHistory::setLatestFile(const QString &file)
{
    return m_history->setLatestFile(file);
}

bool CFileHistory::getFileByIndex(quint8 index, QString &file) const
{
    return m_history->getFileByIndex(index, file);
}

bool CFileHistory::getHistoryList(QStringList *list) const
{
    return m_history->getHistoryList(list);
}
