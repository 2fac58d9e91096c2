#include "CIniHistory.h"

#include "CIniFile.h"

#include <QFileInfo>

namespace
{
const QString ENTRY_MISSING = QStringLiteral("Error");
} // namespace

CIniHistory::CIniHistory(const QString &section, quint8 maximum, const QString &iniFile)
    : m_iniFile(iniFile), m_section(section), m_maximum(maximum)
{
}

bool CIniHistory::_fileExists() const
{
    return !m_iniFile.isEmpty() && QFileInfo(m_iniFile).isFile();
}

bool CIniHistory::getHistoryList(QStringList *list) const
{
    if (!list || !_fileExists())
        return false;
    list->clear();
    const CIniFile ini(m_iniFile);
    for (const QString &line : ini.readSectionValues(m_section))
        list->append(line.mid(line.indexOf(u'=') + 1));
    return true;
}

int CIniHistory::setLatestFile(const QString &file)
{
    QStringList entries;
    if (!getHistoryList(&entries))
        return 0;
    qsizetype found = -1;
    for (qsizetype i = 0; i < entries.size() && found < 0; ++i) {
        if (entries[i].compare(file, Qt::CaseInsensitive) == 0)
            found = i;
    }
    if (found > 0) {
        entries.move(found, 0);
    } else if (found < 0) {
        entries.prepend(file);
        if (entries.size() > m_maximum)
            entries.removeLast();
    }

    CIniFile ini(m_iniFile);
    if (ini.sectionExists(m_section))
        (void)ini.eraseSection(m_section);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!ini.writeString(m_section, _entryName(int(i)), entries[i]))
            break;
    }
    return 0;
}

bool CIniHistory::getFileByIndex(quint8 index, QString &file) const
{
    if (!_fileExists())
        return false;
    const CIniFile ini(m_iniFile);
    file = ini.readString(m_section, _entryName(index), ENTRY_MISSING);
    return file.compare(ENTRY_MISSING, Qt::CaseInsensitive) != 0;
}
