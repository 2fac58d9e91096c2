#pragma once

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

// The user's Qt settings in a folder of their own while it lives; a file dialog keeps its
// state there.
class CTemporaryQtSettings
{
public:
    CTemporaryQtSettings()
        : m_previous(QFileInfo(QSettings(QSettings::UserScope, QStringLiteral("QtProject"))
                                   .fileName())
                         .absolutePath())
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_directory.path());
    }
    ~CTemporaryQtSettings()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_previous);
    }
    CTemporaryQtSettings(const CTemporaryQtSettings &) = delete;
    CTemporaryQtSettings &operator=(const CTemporaryQtSettings &) = delete;

    /// The side bar the file dialogs saved, as paths; empty when they saved none.
    QStringList savedSidebar() const
    {
        const QSettings saved(m_directory.path() + QStringLiteral("/QtProject.conf"),
                              QSettings::IniFormat);
        const QStringList urls = saved.value(QStringLiteral("FileDialog/shortcuts")).toStringList();
        QStringList paths;
        for (const QString &url : urls)
            paths << QDir::cleanPath(QUrl(url).toLocalFile());
        return paths;
    }

private:
    QTemporaryDir m_directory;
    QString m_previous;
};
