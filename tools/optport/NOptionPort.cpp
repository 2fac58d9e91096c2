/*
 * Looks up, replaces and puts back one key of an INI file. A port given in either form goes
 * through NPortNames to a device path and from there to the setting's spelling, so both forms end
 * up stored alike. A write checks the port first, then the file, then saves the old value and only
 * then stores the new one; a failed check leaves the file untouched.
 */
#include "NOptionPort.h"

#include "CIniFile.h"
#include "NPortNames.h"

#include <QFileInfo>

namespace
{
const QString SECTION_COMM = QStringLiteral("Comm");
const QString KEY_COM_PORT = QStringLiteral("ComPort");

void setError(QString *errorText, const QString &text)
{
    if (errorText)
        *errorText = text;
}

bool isOptionFile(const QString &optionFile, QString *errorText)
{
    if (QFileInfo(optionFile).isFile())
        return true;
    setError(errorText, QStringLiteral("%1: no such option file").arg(optionFile));
    return false;
}
} // namespace

namespace NOptionPort
{
QString readSetting(const QString &optionFile)
{
    return CIniFile(optionFile).readString(SECTION_COMM, KEY_COM_PORT, QString());
}

QString settingForPort(const QString &port)
{
    return NPortNames::settingForPath(NPortNames::devicePathForPort(port));
}

bool writePort(const QString &optionFile, const QString &port, QString *previous,
               QString *errorText)
{
    const QString setting = settingForPort(port);
    if (setting.isEmpty()) {
        setError(errorText,
                 QStringLiteral("%1 is no serial port the program can name").arg(port));
        return false;
    }
    if (!isOptionFile(optionFile, errorText))
        return false;
    // Has to come before the write, which replaces the value.
    if (previous)
        *previous = readSetting(optionFile);
    return CIniFile(optionFile).writeString(SECTION_COMM, KEY_COM_PORT, setting, errorText);
}

bool restorePort(const QString &optionFile, const QString &written, const QString &previous,
                 QString *errorText)
{
    if (!isOptionFile(optionFile, errorText))
        return false;
    // Another value in the file counts as success: with written COM3 and COM5 in the file, nothing
    // changes and the result is true.
    if (readSetting(optionFile) != written)
        return true;
    CIniFile file(optionFile);
    return previous.isEmpty() ? file.deleteKey(SECTION_COMM, KEY_COM_PORT, errorText)
                              : file.writeString(SECTION_COMM, KEY_COM_PORT, previous, errorText);
}
} // namespace NOptionPort
