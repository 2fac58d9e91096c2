#pragma once

#include "platform_export.h"

#include <QByteArray>
#include <QString>

// Windows-1252, the one-byte code of the device's texts and of the predecessor's files.
namespace NCodePage1252
{
/// One byte per character; a character the code page cannot hold becomes '?'.
PLATFORM_EXPORT QByteArray encode(QStringView text);
/// Bytes without a character in the code page (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to U+FFFD.
PLATFORM_EXPORT QString decode(QByteArrayView bytes);
PLATFORM_EXPORT QChar fromByte(quint8 byte);
} // namespace NCodePage1252

namespace NTextDecode
{
/// Text file contents: UTF-8 (a byte-order mark is dropped), or Windows-1252 when the bytes
/// are not valid UTF-8, so older files stay readable.
PLATFORM_EXPORT QString decodeTextFile(const QByteArray &bytes);
} // namespace NTextDecode
