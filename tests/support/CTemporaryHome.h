#pragma once

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>
#include <QTemporaryDir>

// The user's home for one test: a temporary folder, with the XDG folders below it. It has no
// documents folder until makeDocuments().
class CTemporaryHome
{
public:
    CTemporaryHome()
    {
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("HOME", m_home.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
    }
    ~CTemporaryHome()
    {
        for (const sSaved &saved : m_saved) {
            if (saved.set)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }
    CTemporaryHome(const CTemporaryHome &) = delete;
    CTemporaryHome &operator=(const CTemporaryHome &) = delete;

    QString path() const { return m_home.path() + u'/'; }
    /// The documents folder, made; with '/'.
    QString makeDocuments() const
    {
        const QString documents = path() + QStringLiteral("Documents/");
        (void)QDir().mkpath(documents);
        return documents;
    }

private:
    struct sSaved
    {
        const char *name;
        QByteArray value;
        bool set;
    };
    QTemporaryDir m_home;
    QList<sSaved> m_saved;
};
