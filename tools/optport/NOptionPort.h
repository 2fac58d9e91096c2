#pragma once

#include <QString>

// The port setting of an option file ([Comm] ComPort), read and written with the program's
// port names and INI file, so the run command names ports exactly as the program does.
namespace NOptionPort
{
/// The setting the file holds; empty when it holds none.
QString readSetting(const QString &optionFile);
/// "COMn" for a port given as "COMn" or a device path; empty when it names no port.
QString settingForPort(const QString &port);
/// Stores the setting of a port in an existing option file; previous receives the setting
/// it held (empty for none). A port that names no port leaves the file as it was.
[[nodiscard]] bool writePort(const QString &optionFile, const QString &port, QString *previous,
                             QString *errorText = nullptr);
/// Puts previous back (empty: no setting) only while the file still holds written, so a port
/// chosen in the meantime stays.
[[nodiscard]] bool restorePort(const QString &optionFile, const QString &written,
                               const QString &previous, QString *errorText = nullptr);
} // namespace NOptionPort
