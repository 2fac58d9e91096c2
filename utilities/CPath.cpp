/*
 * Derives the installation's directories from where the running program lies, and searches
 * directories for files by extension. Each directory getter works out the base anew and appends a
 * fixed name; it neither creates the directory nor checks that it exists. The search does not use
 * the base and gathers its results by recursion into one shared list.
 */
#include "CPath.h"

#include "CStringUtil.h"

#include "NExecutable.h"

#include <QDir>
#include <QFileInfo>

namespace
{
const QString SEPARATOR = QStringLiteral("/");
} // namespace

CPath::~CPath() = default;

QString CPath::_getBasePath()
{
    const QString program = NExecutable::filePath();
    // For "/opt/kq/KQ_Exe/prog" this gives "/opt/kq/KQ_Exe/", and the steps below cut it to
    // "/opt/kq/".
    QString base = program.left(program.lastIndexOf(u'/') + 1);   // its directory, with '/'
    if (!base.isEmpty()) {
        // The trailing '/' has to go first, or lastIndexOf would find it again and nothing would
        // be cut.
        base.chop(1);
        base.truncate(base.lastIndexOf(u'/') + 1);
    }
    return base.isEmpty() ? SEPARATOR : base;        // a program at the root: the root itself
}

QString CPath::getInstallPath() const
{
    return _getBasePath();
}

QString CPath::getKQExePath() const
{
    return _getBasePath() + QStringLiteral("KQ_Exe/");
}

QString CPath::getKQIniPath() const
{
    return _getBasePath() + QStringLiteral("KQ_Ini/");
}

QString CPath::getKQTxtPath() const
{
    return _getBasePath() + QStringLiteral("KQ_Txt/");
}

QString CPath::getKQMotPath() const
{
    return _getBasePath() + QStringLiteral("KQ_Mot/");
}

QString CPath::getKQHlpPath() const
{
    return _getBasePath() + QStringLiteral("KQ_Hlp/");
}

QString CPath::getKQParPath() const
{
    return _getBasePath() + QStringLiteral("KQ_Par/");
}

QString CPath::getKQDataPath() const
{
    return _getBasePath() + QStringLiteral("KQ_Data/");
}

QString CPath::getKQImagePath() const
{
    return _getBasePath() + QStringLiteral("KQ_Img/");
}

QString CPath::getKQProjectPath() const
{
    return _getBasePath() + QStringLiteral("KQ_Smp/");
}

QString CPath::getKQSysPath()
{
    return _getBasePath() + QStringLiteral("KQ_Sys/");
}

bool CPath::doesFilenameContainPath(const QString &name) const
{
    return name.contains(u'/') || name.contains(u'\\');
}

QString CPath::toNativePathDelimiter(const QString &path) const
{
    QString nativePath = path;
    CStringUtil::replaceParts(nativePath, QStringLiteral("\\"), SEPARATOR);
    return nativePath;
}

void CPath::findFiles(const QString &directory, const QString &extensions, bool recursive,
                      QStringList *list)
{
    if (list == nullptr || !QFileInfo(directory).isDir())
        return;
    const QString prefix = directory.endsWith(u'/') ? directory : directory + SEPARATOR;
    // Hidden entries are included. The order is unspecified, so a caller that needs one has to
    // sort the list.
    const QFileInfoList entries = QDir(prefix).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (recursive && entry.isDir()) {
            if (!entry.isSymLink())                   // a linked directory could loop
                findFiles(prefix + name + SEPARATOR, extensions, recursive, list);
            continue;
        }
        // The extension starts at the last dot: "a.tar.gz" is tested as ".gz". The test is
        // case-sensitive and by substring, so ".htm" also passes when extensions holds ".html".
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot >= 0 && extensions.contains(name.mid(dot)))
            list->append(prefix + name);
    }
}
