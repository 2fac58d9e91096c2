#include "CCurrentDataFile.h"

void CCurrentDataFile::set(const QString &path, const QString &article)
{
    m_path = path;
    m_article = _key(article);
}

void CCurrentDataFile::clear()
{
    m_path.clear();
    m_article.clear();
}

bool CCurrentDataFile::releaseFor(const QString &article)
{
    if (m_path.isEmpty() || _key(article) == m_article)
        return false;
    clear();
    return true;
}

QString CCurrentDataFile::_key(const QString &article)
{
    // surrounding blanks and the case of the letters make no other article
    return article.trimmed().toUpper();
}
