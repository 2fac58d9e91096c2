#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// A sample text left in a language file: "<section> <index>", as "Main 16", where the section
// is one of the shipped language files'.
namespace NSampleText
{
/// The section names of the shipped language files.
inline const QStringList &shippedSections()
{
    static const QStringList sections = [] {
        QStringList names;
        const QDir texts(QStringLiteral(QVN_RESOURCE_DIR "/Txt"));
        for (const QString &name : texts.entryList(QDir::Files)) {
            QFile file(texts.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &line : file.readAll().split('\n')) {
                const QByteArray trimmed = line.trimmed();
                if (trimmed.startsWith('[') && trimmed.endsWith(']'))
                    names << QString::fromUtf8(trimmed.mid(1, trimmed.size() - 2));
            }
        }
        names.removeDuplicates();
        return names;
    }();
    return sections;
}

inline bool isSampleText(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\S+) [0-9]+\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    return match.hasMatch() && shippedSections().contains(match.captured(1), Qt::CaseInsensitive);
}
} // namespace NSampleText
