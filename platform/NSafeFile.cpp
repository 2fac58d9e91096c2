#include "NSafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace NSafeFile
{
bool writeWhole(const QString &path, const QByteArray &bytes, QString *errorText)
{
    QSaveFile file(path);
    // never fall back to writing in place: a failed write must leave the old file whole
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (errorText)
            *errorText = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    return true;
}

bool readWhole(const QString &path, QByteArray &bytes, QString *errorText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    return true;
}
} // namespace NSafeFile
