/*
 * Lays out a program directory under the base: copied input folders, empty working folders, the
 * option file, and last the executable path pointed into it. The first failing step ends the
 * install, so the path is overridden only for a complete tree.
 */
#include "NBenchInstallation.h"

#include "NExecutable.h"
#include "NPortNames.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdio>

bool NBenchInstallation::install(const QString &base, const QString &port, int maximumBaud)
{
    for (const char *name : {"KQ_Ini", "KQ_Txt", "KQ_Img"}) {
        const QString source = QStringLiteral(QVN_BUILD_BASE "/") + QString::fromLatin1(name);
        const QString target = base + u'/' + QString::fromLatin1(name);
        if (!QDir().mkpath(target))
            return false;
        for (const QString &entry : QDir(source).entryList(QDir::Files)) {
            // QFile::copy does not overwrite, so a base that already holds one of these files
            // fails here.
            if (!QFile::copy(source + u'/' + entry, target + u'/' + entry)) {
                std::fprintf(stderr, "cannot copy %s\n", qPrintable(entry));
                return false;
            }
        }
    }
    for (const char *name : {"KQ_Data", "KQ_Hlp", "KQ_Exe"}) {
        if (!QDir().mkpath(base + u'/' + QString::fromLatin1(name)))
            return false;
    }
    QFile program(base + QStringLiteral("/KQ_Exe/linkbench"));
    QFile options(base + QStringLiteral("/KQ_Ini/quorivanthOpt.ini"));
    // A port path with no setting of its own is written to the option file unchanged.
    QString setting = NPortNames::settingForPath(port);
    if (setting.isEmpty())
        setting = port;
    const QByteArray text = "[Options]\nLangID=1\nLangExt=.eng\nStartoption=0\n[Comm]\nComPort="
                            + setting.toUtf8() + "\nCbr=" + QByteArray::number(maximumBaud)
                            + '\n';
    (void)options.remove();
    // Opening for writing creates linkbench as an empty file, so the path set below exists.
    if (!program.open(QIODevice::WriteOnly) || !options.open(QIODevice::WriteOnly)
        || options.write(text) != text.size()) {
        std::fprintf(stderr, "cannot write the temporary installation\n");
        return false;
    }
    // Outlasts this call; CManagedDrive's destructor resets it with an empty path.
    NExecutable::setFilePathOverride(program.fileName());
    return true;
}
