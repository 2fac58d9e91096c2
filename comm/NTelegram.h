#pragma once

#include "qvncomm_export.h"

#include <QByteArray>
#include <QByteArrayView>

// Framing of the device telegrams: [L, counter, DEST, SRC, IDNT, index, data..., checksum],
// L = data length + 6. Pure functions.
namespace NTelegram
{
constexpr quint8 DEST = 0x6B;
constexpr quint8 SRC = 0x01;
constexpr quint8 IDNT = 0x66;
constexpr int DATAOFFSET = 6;
constexpr int DATAHEADER_LENGTH = 7;       ///< header and checksum around the payload
constexpr int DATABUFFER_LENGTH = 255;
constexpr int MAX_DATA_LENGTH = 121;       ///< L is sent as a signed byte
constexpr quint8 ACK = 0x06;
constexpr quint8 NAK = 0x15;

enum class ETelegramCheck
{
    Ok,
    Incomplete,     ///< fewer bytes than the length byte announced
    WrongLength,    ///< L differs from the expected payload length + 6
    WrongAddress,   ///< byte 2 neither SRC nor 0, or byte 3 not DEST
    WrongCounter,
    WrongChecksum,
};

/// Two's complement of the byte sum, so the telegram and its checksum add up to 0.
QVNCOMM_EXPORT quint8 checksum(QByteArrayView bytes);
/// The request telegram; the caller refuses data longer than MAX_DATA_LENGTH.
QVNCOMM_EXPORT QByteArray build(quint8 counter, quint8 command, QByteArrayView data);
/// Checks an answer telegram against the request's counter and the expected payload length.
QVNCOMM_EXPORT ETelegramCheck checkAnswer(QByteArrayView answer, quint8 counter,
                                          int expectedLength);
/// Bytes 6 to L-1 of a checked answer.
QVNCOMM_EXPORT QByteArray payload(QByteArrayView answer);
} // namespace NTelegram
