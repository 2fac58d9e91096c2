#pragma once

#include <QString>

// The data file the main window names, and the article number of the data set it holds, so
// that a parameter set of another device read into the window is not saved over it.
class CCurrentDataFile
{
public:
    QString path() const { return m_path; }
    bool isEmpty() const { return m_path.isEmpty(); }
    void set(const QString &path, const QString &article);
    void clear();
    /// Lets the file go when the data set now holds another article: true when it did.
    bool releaseFor(const QString &article);

private:
    static QString _key(const QString &article);

    QString m_path;
    QString m_article;          ///< as _key gives it
};
