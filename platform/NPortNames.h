#pragma once

#include "platform_export.h"

#include <QString>

// Port settings "COMn" (n = 1 to 255) and the device paths they stand for: 1-32 /dev/ttyS,
// 33-64 /dev/ttyUSB, 65-96 /dev/ttyACM, 128-255 /dev/pts (pseudo-terminals); other numbers
// name no port.
namespace NPortNames
{
/// The device path of a "COMn" setting (empty when n names no port); a path stays as it is.
PLATFORM_EXPORT QString devicePathForPort(const QString &setting);
/// n of "COMn", or the number of a device path under the mapping; 0 when there is none.
PLATFORM_EXPORT int portNumberForSetting(const QString &setting);
/// "COMn" for a device path under the mapping, else empty.
PLATFORM_EXPORT QString settingForPath(const QString &devicePath);
/// "COM" followed by anything but decimal digits: no number at all, unlike "COM0" (no port)
/// or "COM300" (a number that names no port).
PLATFORM_EXPORT bool lacksPortNumber(const QString &setting);
} // namespace NPortNames
