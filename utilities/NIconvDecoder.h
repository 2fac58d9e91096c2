#pragma once

#include "torvibase_export.h"

#include <QByteArrayView>
#include <QString>

// Text in the encodings other than Unicode, decoded by the C library's iconv: the tables that
// libxml2 and the system's tools read a name with, where Qt's decoders read several names with
// tables of other vendors.
namespace NIconvDecoder
{
struct sDecoded
{
    bool known = false;                 ///< whether the C library knows the encoding's name
    QString text;                       ///< every character before the first bad sequence
    qsizetype badAt = -1;               ///< the offset of a sequence the encoding does not have
                                        ///< or that the end cuts off; -1: none
};

/// Whether the C library knows the encoding's name.
[[nodiscard]] TORVIBASE_EXPORT bool knows(const char *encoding);
/// The bytes as the C library reads them in the encoding, up to the first sequence that the
/// encoding does not have.
[[nodiscard]] TORVIBASE_EXPORT sDecoded decode(const char *encoding, QByteArrayView bytes);
} // namespace NIconvDecoder
