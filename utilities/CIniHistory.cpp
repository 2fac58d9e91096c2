/*
 * Keeps a list of file names, newest first, in one INI section. An update reads the whole list,
 * reorders it in memory and writes the section back renumbered from zero, so list positions and
 * key numbers agree after a successful write. No entries are cached between calls.
 */
#include "CIniHistory.h"

#include "CIniFile.h"

#include <QFileInfo>

namespace
{
// Doubles as the default for an absent key, so a stored entry reading "error" in any letter case
// also counts as missing.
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
    // Without a '=' indexOf gives -1, so mid(0) keeps the whole line.
    for (const QString &line : ini.readSectionValues(m_section))
        list->append(line.mid(line.indexOf(u'=') + 1));
    return true;
}

int CIniHistory::setLatestFile(const QString &file)
{
    QStringList entries;
    if (!getHistoryList(&entries))
        return 0;
    const qsizetype found = entries.indexOf(file);      // names differing in case: two files
    if (found > 0) {
        entries.move(found, 0);
    } else if (found < 0) {
        entries.prepend(file);
        if (entries.size() > m_maximum)
            entries.removeLast();
    }

    QList<sIniEntry> written;
    for (qsizetype i = 0; i < entries.size(); ++i)
        written.append({_entryName(int(i)), entries[i]});
    // one write of the file: a failed one leaves the history as it was
    return CIniFile(m_iniFile).replaceSection(m_section, written) ? 0 : 1;
}

bool CIniHistory::getFileByIndex(quint8 index, QString &file) const
{
    if (!_fileExists())
        return false;
    const CIniFile ini(m_iniFile);
    file = ini.readString(m_section, _entryName(index), ENTRY_MISSING);
    return file.compare(ENTRY_MISSING, Qt::CaseInsensitive) != 0;
}
