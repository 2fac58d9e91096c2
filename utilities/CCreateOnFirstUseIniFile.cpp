/*
 * Rebuilds the full path on each call and, under the lock, replaces the kept file object when that
 * path differs; shared ownership lets an earlier object outlive the swap.
 */
#include "CCreateOnFirstUseIniFile.h"

#include "CPath.h"

#include "CIniFile.h"

CCreateOnFirstUseIniFile::CCreateOnFirstUseIniFile(const QString &fileName)
    : m_fileName(fileName)
{
}

CCreateOnFirstUseIniFile::~CCreateOnFirstUseIniFile() = default;

std::shared_ptr<const CIniFile> CCreateOnFirstUseIniFile::iniFile()
{
    const QString path = CPath().getKQIniPath() + m_fileName;
    const std::scoped_lock lock(m_lock);
    if (!m_iniFile || m_iniFile->fileName() != path)
        m_iniFile = std::make_shared<const CIniFile>(path);
    return m_iniFile;
}
